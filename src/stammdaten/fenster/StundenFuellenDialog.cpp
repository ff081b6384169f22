/*
 * Builds the modal hours fill dialog: seven weekday rows, each a check box with a normal-hours and
 * an overtime input limited to 0 to 24, then three option boxes and the two buttons. The
 * constructor fills the controls from StundenMusterLaden before any employee is known;
 * DatenUebernahme then sets the header and the employee, year and month that speichern passes on.
 * "Speichern" runs bereichePruefen, hands the pattern from muster() to StundenAusfuellen and
 * accepts. Every close goes through done, which stores the pattern once, so the next opening
 * starts from the last pattern.
 */
#include "stammdaten/fenster/StundenFuellenDialog.h"

#include "data/Mandant.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/Eingaben.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stammdaten::fenster {

namespace {
const char* const Tage[7] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

// An empty input counts as 0 hours, so the pattern never carries a null value.
float stunden(const steuerelemente::RealEingabe* e)
{
    const QVariant w = e->wert();
    return w.isNull() ? 0.0f : static_cast<float>(w.toDouble());
}
} // namespace

StundenAusfuellhilfe::StundenAusfuellhilfe(data::Mandant& m, QWidget* eltern) : steuerelemente::Fensterbasis(eltern), m_(m)
{
    setObjectName(QStringLiteral("StundenAusfüllhilfe"));
    setWindowTitle(QStringLiteral("Ausfüllhilfe Stundendaten"));
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);
    setzePlatzSpeichern(false);

    kopf_ = new QLabel(this);
    kopf_->setObjectName(QStringLiteral("ElasticOne2"));
    kopf_->setFrameShape(QFrame::StyledPanel);
    kopf_->setMargin(6);

    auto* tageRahmen = new QGroupBox(this);
    auto* tageLayout = new QVBoxLayout(tageRahmen);
    auto* normalRahmen = new QGroupBox(QStringLiteral("Normalstunden"), this);
    auto* normalLayout = new QVBoxLayout(normalRahmen);
    auto* ueberRahmen = new QGroupBox(QStringLiteral("Überstunden"), this);
    auto* ueberLayout = new QVBoxLayout(ueberRahmen);
    // Object names follow one numbering: day boxes _0 to _6, normal inputs _0 to _6, overtime
    // inputs _7 to _13 (Sunday's overtime, i = 6, is MhRealInput1_13), option boxes _7 to _9.
    for (size_t i = 0; i < 7; ++i) {
        tage_[i] = new QCheckBox(QString::fromUtf8(Tage[i]), tageRahmen);
        tage_[i]->setObjectName(QStringLiteral("Mh3dCheck1_%1").arg(i));
        tageLayout->addWidget(tage_[i]);
        normal_[i] = new steuerelemente::RealEingabe(normalRahmen);
        normal_[i]->setObjectName(QStringLiteral("MhRealInput1_%1").arg(i));
        normal_[i]->setToolTip(QStringLiteral("Stundenwert Normalstunden"));
        normal_[i]->setzeBereich(0, 24);
        // Each input is bound with the bounds 0 and 24, matching setzeBereich, and with its
        // group's name as the label.
        feldBinden({QString(), normal_[i], 0.0, 24.0, {}, QStringLiteral("Normalstunden")});
        normalLayout->addWidget(normal_[i]);
        ueber_[i] = new steuerelemente::RealEingabe(ueberRahmen);
        ueber_[i]->setObjectName(QStringLiteral("MhRealInput1_%1").arg(i + 7));
        ueber_[i]->setToolTip(QStringLiteral("Stundenwert Überstunden"));
        ueber_[i]->setzeBereich(0, 24);
        feldBinden({QString(), ueber_[i], 0.0, 24.0, {}, QStringLiteral("Überstunden")});
        ueberLayout->addWidget(ueber_[i]);
    }
    // Normal hours of the week in a row, then the overtime: the order Enter walks.
    for (size_t i = 0; i + 1 < 7; ++i)
        setTabOrder(tage_[i], tage_[i + 1]);
    // The tab chain runs day boxes, then the normal hours Monday to Sunday, then the overtime,
    // then the options (continued below the option loop).
    setTabOrder(tage_[6], normal_[0]);
    for (size_t i = 0; i + 1 < 7; ++i)
        setTabOrder(normal_[i], normal_[i + 1]);
    setTabOrder(normal_[6], ueber_[0]);
    for (size_t i = 0; i + 1 < 7; ++i)
        setTabOrder(ueber_[i], ueber_[i + 1]);

    const char* optionen[3] = {"Bemerkung 'Ausfüllhilfe' einsetzen", "Feiertage nicht berücksichtigen",
                               "Vorhandene Einträge überspringen"};
    const char* tipps[3] = {"Den Text 'Ausfüllhilfe' als Bemerkung einsetzen lassen",
                            "Feiertage nicht berücksichtigen (nur gesetzliche feste u. bundeseinheitliche Feiertage)",
                            "Feiertage nicht berücksichtigen (nur gesetzliche feste u. bundeseinheitliche Feiertage)"};
    auto* optionenLayout = new QVBoxLayout;
    for (size_t i = 0; i < 3; ++i) {
        optionen_[i] = new QCheckBox(QString::fromUtf8(optionen[i]), this);
        optionen_[i]->setObjectName(QStringLiteral("Mh3dCheck1_%1").arg(i + 7));
        optionen_[i]->setToolTip(QString::fromUtf8(tipps[i]));
        optionenLayout->addWidget(optionen_[i]);
    }
    setTabOrder(ueber_[6], optionen_[0]);
    setTabOrder(optionen_[0], optionen_[1]);
    setTabOrder(optionen_[1], optionen_[2]);

    speichern_ = new QPushButton(QStringLiteral("Speichern"), this);
    speichern_->setObjectName(QStringLiteral("Command1_1"));
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setObjectName(QStringLiteral("Command1_0"));
    // With autoDefault off, neither button becomes the default when it gets the focus, so Enter is
    // not taken as a click on it.
    speichern_->setAutoDefault(false);
    abbruch_->setAutoDefault(false);

    auto* muster = new QHBoxLayout;
    muster->addWidget(tageRahmen);
    muster->addWidget(normalRahmen);
    muster->addWidget(ueberRahmen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(kopf_);
    haupt->addLayout(muster);
    haupt->addLayout(optionenLayout);
    haupt->addLayout(knoepfe);
    connect(speichern_, &QPushButton::clicked, this, &StundenAusfuellhilfe::speichern);
    // "Abbruch" rejects, and reject also ends in done, so the pattern is stored even then.
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 420);

    // The stored pattern is shown as soon as the dialog is built; DatenUebernahme does not change
    // it.
    setzeMuster(StundenMusterLaden(m_));
}

void StundenAusfuellhilfe::DatenUebernahme(long personalNr, const QString& suchname, int jahr, int monat, const QString& monatsname)
{
    // The header uses the month's name only; the month number is kept for speichern alone.
    kopf_->setText(dialoge::zeilenumbrueche(StundenKopfText(personalNr, suchname, jahr, monatsname)));
    nr_ = personalNr;
    jahr_ = jahr;
    monat_ = monat;
}

StundenMuster StundenAusfuellhilfe::muster() const
{
    StundenMuster s;
    for (size_t i = 0; i < 7; ++i) {
        s.tag[i] = tage_[i]->isChecked();
        s.normalstunden[i] = stunden(normal_[i]);
        s.ueberstunden[i] = stunden(ueber_[i]);
    }
    s.bemerkung = optionen_[0]->isChecked();
    s.feiertageAuslassen = optionen_[1]->isChecked();
    s.vorhandeneUeberspringen = optionen_[2]->isChecked();
    return s;
}

void StundenAusfuellhilfe::setzeMuster(const StundenMuster& s)
{
    for (size_t i = 0; i < 7; ++i) {
        tage_[i]->setChecked(s.tag[i]);
        // The float hours are widened to double for the input; muster() narrows them back through
        // stunden().
        normal_[i]->setzeWert(QVariant(static_cast<double>(s.normalstunden[i])));
        ueber_[i]->setzeWert(QVariant(static_cast<double>(s.ueberstunden[i])));
    }
    optionen_[0]->setChecked(s.bemerkung);
    optionen_[1]->setChecked(s.feiertageAuslassen);
    optionen_[2]->setChecked(s.vorhandeneUeberspringen);
}

void StundenAusfuellhilfe::speichern()
{
    // When the check fails, the dialog stays open, nothing is written and geschrieben_ keeps its
    // earlier value.
    if (!bereichePruefen())
        return;
    // The controls are read again at this point, so the rows follow what is shown at the moment of
    // the click.
    geschrieben_ = StundenAusfuellen(m_, nr_, jahr_, monat_, muster());
    accept();
}

void StundenAusfuellhilfe::done(int r)
{
    // The pattern is remembered however the dialog closes, also after "Abbruch".
    if (!gemerkt_) {
        // The flag is set before the write, so a second pass through done cannot store the pattern
        // again.
        gemerkt_ = true;
        StundenMusterSpeichern(m_, muster());
    }
    steuerelemente::Fensterbasis::done(r);
}

void StundenAusfuellhilfe::zeigen(data::Mandant& m, QWidget* eltern, long personalNr, const QString& suchname, int jahr, int monat,
                                  const QString& monatsname)
{
    // The dialog lives on the stack and exec blocks until it closes; the row count from
    // geschrieben() is not passed back to the caller.
    StundenAusfuellhilfe d(m, eltern);
    d.DatenUebernahme(personalNr, suchname, jahr, monat, monatsname);
    d.exec();
}

} // namespace stammdaten::fenster
