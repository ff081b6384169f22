#pragma once
// The report designer: the layout text in an editor, beside it the names the print announced with
// their sample values (a double click inserts the placeholder), and a live preview rendered from
// the text with those samples. A missing file is created from a template when the designer opens.
#include "plattform/bericht/Job.h"

#include <QDialog>
#include <QTemporaryDir>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;

namespace bericht::fenster {

class Designer : public QDialog {
    Q_OBJECT
public:
    explicit Designer(const DesignerAufruf& aufruf, QWidget* eltern = nullptr);
    ~Designer() override;

    QPlainTextEdit* editor() const { return editor_; }
    QTreeWidget* namen() const { return namen_; }
    QLabel* meldung() const { return meldung_; }
    QPdfDocument* vorschau() const { return dokument_; }
    // Writes the text to the file (the previous version kept as backup ".~LST"/".~CRD"/".~LBL").
    bool speichern();
    // Renders the preview now (otherwise shortly after the last change).
    void vorschauAktualisieren();

protected:
    void reject() override;

private:
    DesignerAufruf aufruf_;
    QPlainTextEdit* editor_;
    QTreeWidget* namen_;
    QLabel* meldung_;
    QPdfView* ansicht_;
    QPdfDocument* dokument_;
    QTimer* zeitgeber_;
    QTemporaryDir tmp_;
    bool geaendert_ = false;
};

} // namespace bericht::fenster
