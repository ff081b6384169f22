/*
 * Modal dialog for a client's euro conversion. The user ticks personal data and/or wage groups,
 * and "durchführen" passes both choices to EuroUmstellen; the dialog closes with accept only when
 * the core reports Umgestellt, otherwise it stays open with the ticks kept. "Schließen" rejects
 * without converting.
 */
#include "stammdaten/fenster/MandantEuroUmstellung.h"

#include "data/Mandant.h"
#include "stammdaten/EuroUmstellung.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stammdaten::fenster {

MandantEuroUmstellung::MandantEuroUmstellung(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(QStringLiteral("EuroUmstellung"));
    setWindowTitle(EuroUmstellungTitel(m_.AbrJahr));
    setModal(true);
    // The conversion cannot be undone: the user ticks each kind of data to convert himself.
    rahmen_ = new QGroupBox(QStringLiteral("Datenumwandlung für diese Daten:"), this);
    rahmen_->setObjectName(QStringLiteral("Frame1"));
    personen_ = new QCheckBox(QStringLiteral("Personendaten (Gehalt, Beiträge etc.)"), rahmen_);
    gruppen_ = new QCheckBox(QStringLiteral("Lohngruppen"), rahmen_);
    // The explanation's carriage returns become line feeds so the label breaks its lines there.
    auto* text = new QLabel(EuroUmstellungErklaerung().replace(QLatin1Char('\r'), QLatin1Char('\n')), rahmen_);
    text->setWordWrap(true);
    auto* r = new QVBoxLayout(rahmen_);
    r->addWidget(personen_);
    r->addWidget(gruppen_);
    r->addWidget(text);
    durchfuehren_ = new QPushButton(QStringLiteral("Euro-Umstellung durchführen..."), this);
    schliessen_ = new QPushButton(QStringLiteral("Schließen"), this);
    // Neither button is pressed by Enter, so a keystroke cannot start the conversion or close the
    // dialog.
    durchfuehren_->setAutoDefault(false);
    schliessen_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(durchfuehren_);
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rahmen_);
    l->addLayout(knoepfe);
    connect(durchfuehren_, &QPushButton::clicked, this, &MandantEuroUmstellung::durchfuehren);
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 300);
}

void MandantEuroUmstellung::durchfuehren()
{
    // Any result other than Umgestellt keeps the dialog open.
    if (EuroUmstellen(m_, personen_->isChecked(), gruppen_->isChecked()) == EuroErgebnis::Umgestellt)
        accept();
}

} // namespace stammdaten::fenster
