#pragma once
// The password prompt: one masked field of at most five characters, no buttons. The entry ends with
// Enter, or with any character key (Backspace and Esc included) pressed while the field already
// holds four or more characters; that key still takes effect.
#include <QDialog>

class QLineEdit;

namespace frame {

class PasswortFenster : public QDialog {
    Q_OBJECT
public:
    explicit PasswortFenster(int mandantNr, QWidget* eltern = nullptr);
    QString eingabe() const;
    QLineEdit* feld() const { return feld_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* feld_;
    bool durchlass_ = false;
};

// Shows the prompt modally over the main window and returns the typed text.
QString PasswortAbfragen(int mandantNr);

} // namespace frame
