#pragma once
// Inside the certificate document: the rows it is built from and the builder itself, apart from
// the reading so that the check of many rows can read each table once (LStBPruefung.cpp).
#include "elster/LStB.h"
#include "plattform/basis/Wert.h"

#include <vector>

namespace dao {
class Recordset;
class VorwaertsZeile;
}

namespace elster::lstb {

struct Person {
    std::int32_t Nr = 0;
    QString Suchname;
    QString Adresse1, Adresse2, Adresse3;
    basis::Wert Geburtsdatum;
    QString IdNr;
    QString AGSKarte;      // "Amtlicher Gemeindeschlüssel"
    QString AGSWohnsitz;   // "AGS Wohnsitzbundesland"
    bool ELStAMSperre = false;
    bool BesondereLStB = false;
};

// The tax attributes, as a pay run and an ELStAM row both hold them (same field names).
struct Merkmale {
    std::optional<int> Steuerklasse;
    double Faktor = 0;
    double Kinder = 0;
    basis::Currency FreibetragJahr, FreibetragMonat, HinzurechnungJahr, HinzurechnungMonat;
    std::optional<int> KonfAN, KonfEheg;
    // Equal when the certificate shows them alike: the same text of an ELStAM entry (so Null, 0 and
    // -1 of a denomination are one value, a factor counts only in class 4, and so on).
    bool operator==(const Merkmale&) const;
};

struct Lauf {
    std::int32_t PersonalNr = 0;
    QDate Von, Bis;
    basis::Currency MinijobPauschSteuer;
    std::vector<basis::Currency> Werte;   // by SummenFelder()
    bool BesondereTabelle = false;
    Merkmale m;
};

struct ELStAMEintrag {
    std::int32_t PersonalNr = 0;
    QDate gueltigAb;
    Merkmale m;
};

struct Jahreswerte {
    int Unterbrechungen = 0;
    QString Grossbuchstaben;
};

// The pay-run fields the amounts add up (the mapping table's fields and the chamber fee).
const QStringList& SummenFelder();

Person PersonLesen(dao::Recordset& rs);
Lauf LaufLesen(dao::Recordset& rs);
Lauf LaufLesen(const dao::VorwaertsZeile& z);   // a row of "SELECT " + LaufSpalten()
ELStAMEintrag ELStAMLesen(dao::Recordset& rs);
Jahreswerte JahreswerteLesen(dao::Recordset& rs);

// The columns each reader needs.
const QString& PersonSpalten();
const QString& LaufSpalten();
const QString& ELStAMSpalten();

// The condition on Lohnjournal that keeps the individually taxed runs: flat-taxed wages are not
// certified (a run with the Minijob flat tax, or with a flat wage tax and no individually taxed wage).
const QString& SqlEinzelnBesteuert();

// The statements of the single reading (bound: PersonalNr and dates).
extern const QString SqlPerson;
extern const QString SqlLaeufe;
extern const QString SqlELStAM;
extern const QString SqlJahreswerte;

// The history text of the entries valid within the period (entries oldest first): the newest one
// valid at Von and every later one up to Bis. An invalid Von sets no lower bound.
QString ELStAMVerlaufText(const QList<ELStAMEintrag>& eintraege, const QDate& Von, const QDate& Bis);

// Builds the document from what was read (laeufe: the period's runs, oldest first).
LStBXmlErgebnis Erzeugen(const Person& p, const QList<Lauf>& laeufe, const QString& elstamVerlauf, const Jahreswerte& j,
                         const LStBXmlEingabe& e);

} // namespace elster::lstb
