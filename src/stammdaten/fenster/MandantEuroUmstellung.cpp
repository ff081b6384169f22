#include "stammdaten/fenster/MandantEuroUmstellung.h"

#include "data/Mandant.h"
#include "stammdaten/EuroUmstellung.h"

#include <QCheckBox>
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
    auto* text = new QLabel(EuroUmstellungErklaerung().replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    text->setWordWrap(true);
    personen_ = new QCheckBox(QStringLiteral("Personendaten (Gehalt, Beiträge etc.)"), this);
    gruppen_ = new QCheckBox(QStringLiteral("Lohngruppen"), this);
    personen_->setChecked(true);
    gruppen_->setChecked(true);
    durchfuehren_ = new QPushButton(QStringLiteral("Euro-Umstellung durchführen..."), this);
    schliessen_ = new QPushButton(QStringLiteral("Schließen"), this);
    durchfuehren_->setAutoDefault(false);
    schliessen_->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(durchfuehren_);
    knoepfe->addWidget(schliessen_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addWidget(personen_);
    l->addWidget(gruppen_);
    l->addLayout(knoepfe);
    connect(durchfuehren_, &QPushButton::clicked, this, &MandantEuroUmstellung::durchfuehren);
    connect(schliessen_, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 260);
}

void MandantEuroUmstellung::durchfuehren()
{
    if (EuroUmstellen(m_, personen_->isChecked(), gruppen_->isChecked()) == EuroErgebnis::Umgestellt)
        accept();
}

} // namespace stammdaten::fenster
