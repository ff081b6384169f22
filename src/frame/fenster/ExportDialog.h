#pragma once
// The dialog "Datenexport" asking for the parameters of a text export: file name, field names as
// the first line, values in quotation marks, the separator. The caller reads them after the modal
// show; an empty name (Abbruch, Esc, or only blanks) means nothing is to be exported. Every use
// starts from "Export.TXT", names on, quotes off and ";".
#include "plattform/steuerelemente/Fensterbasis.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace frame {

class ExportDialog : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* eltern = nullptr);
    ~ExportDialog() override;

    QString dateiName() const;
    bool feldnamenZeile() const;
    bool anfuehrungszeichen() const;
    QString trennzeichen() const;

    QLineEdit* nameFeld() const { return name_; }
    QCheckBox* feldnamenKasten() const { return feldnamen_; }
    QCheckBox* anfuehrungKasten() const { return anfuehrung_; }
    QComboBox* trennerAuswahl() const { return trenner_; }
    QPushButton* okKnopf() const { return ok_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

protected:
    void showEvent(QShowEvent* e) override;
    void escape() override;

private:
    void knopf(int i);
    QLineEdit* name_;
    QCheckBox* feldnamen_;
    QCheckBox* anfuehrung_;
    QComboBox* trenner_;
    QPushButton* ok_;
    QPushButton* abbruch_;
};

} // namespace frame
