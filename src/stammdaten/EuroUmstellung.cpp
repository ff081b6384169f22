/*
 * Converts a client's stored DM amounts to euro once. EuroUmstellungMoeglich refuses years before
 * 1999 and any year that already has rows in Lohnjournal. EuroUmstellen asks for confirmation and
 * refuses when EuroDatum is already set, as read by EuroDatumLesen. In one transaction it then
 * divides the listed columns of Personal and, when asked, Lohngruppe, and writes EuroDatum.
 * EuroBetrag is the rule applied to each amount.
 */
#include "stammdaten/EuroUmstellung.h"

#include "data/Mandant.h"
#include "konstanten/Waehrung.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/StammBefehle.h"

namespace stammdaten {

namespace {

const QString CR = QStringLiteral("\r");

// Names that the table does not have are skipped by tabelleUmstellen, so a table lacking some of
// these columns still converts the rest.
const char* const PersonalFelder[] = {
    "Kindergeld",
    "Stundenlohn",
    "Monatslohn",
    "AG-Zuschuß freiwillige KV",
    "AG-Zuschuß freiwillige PV",
    "Gesamtbetrag freiwillige KV",
    "Gesamtbetrag freiwillige PV",
    "Freibetrag monatlich",
    "Freibetrag jährlich",
    "Freibetrag wöchentlich",
    "Freibetrag täglich",
};
const char* const LohngruppeFelder[] = {"Stundenlohn", "Monatslohn"};

// The array size is taken as a template parameter, so each list is passed with its length.
template <std::size_t N>
void tabelleUmstellen(dao::Database& db, const char* tabelle, const char* const (&felder)[N])
{
    // A dynaset, so the rows can be edited in place.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + QString::fromUtf8(tabelle), dao::dbOpenDynaset);
    const dao::Fields vorhanden = rs.Fields();
    QStringList namen;
    for (const char* f : felder)
        if (vorhanden.enthaelt(QString::fromUtf8(f)))
            namen << QString::fromUtf8(f);
    // Every row is edited and updated, including rows where all listed fields are Null.
    while (!rs.Eof()) {
        rs.Edit();
        for (const QString& n : namen) {
            dao::Field f = rs[n];
            // Null amounts stay Null; each other amount is replaced by its euro value.
            if (!f.istNull())
                f = EuroBetrag(f.alsCurrency());
        }
        rs.Update();
        rs.MoveNext();
    }
    rs.Close();
}

} // namespace

basis::Currency EuroBetrag(basis::Currency dm)
{
    // Divides by the same DMKurs that EuroUmstellungErklaerung shows, then rounds to two decimal
    // places with the pay-tax rounding.
    return lohnsteuer::Runden(dm.alsDouble() / konstanten::DMKurs, 2);
}

QDate EuroDatumLesen(data::Mandant& m)
{
    try {
        dao::Recordset* mrs = m.GlobaleRecordsets(data::Mandant::TabMandanten);
        if (!mrs)
            return {};
        // Requery makes an EuroDatum written earlier in this session visible here.
        mrs->Requery();
        if (mrs->Eof())
            return {};
        return konstanten::EuroDatumAlsDatum((*mrs)["EuroDatum"].Value());
    } catch (const basis::Fehler&) {
        // A read failure, a missing recordset or an empty Mandanten table all give an invalid
        // date, which callers read as "not yet converted".
        return {};
    }
}

bool EuroUmstellungMoeglich(data::Mandant& m)
{
    // The year is checked before the database is touched.
    if (m.AbrJahr < 1999) {
        dialoge::MsgBox(QStringLiteral("Die Euro-Umstellung ist erst ab 1999 möglich!") + CR +
                            QStringLiteral("Die Jahreseinstellung erfolgt mit Abrechnung / Jahreswechsel."),
                        dialoge::vbNurOK);
        return false;
    }
    dao::Database* db = m.MandantDB();
    if (!db)
        return false;
    long n = 0;
    try {
        dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS Anzahl FROM Lohnjournal WHERE Abrechnungsjahr = ?"),
                                              dao::Parameter{m.AbrJahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        n = rs["Anzahl"].alsLong();
    } catch (const basis::Fehler& f) {
        // Without the count the conversion could run over a year with pay runs.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler bei der Euro-Umstellung!"), f, true), dialoge::vbNurOK);
        return false;
    }
    // A single pay run in the year is enough to block the conversion.
    if (n > 0) {
        dialoge::MsgBox(QStringLiteral("Die Euro-Umstellung kann nur dann erfolgen,") + CR +
                            QStringLiteral("wenn im laufenden Jahr noch keine Abrechnungen vorhanden sind!") + CR + CR +
                            QStringLiteral("Es sind momentan ") + QString::number(n) + QStringLiteral(" Abrechnungen aus ") +
                            QString::number(m.AbrJahr) + QStringLiteral(" vorhanden.") + CR + CR +
                            QStringLiteral("Beachten Sie bitte auch die Ausführungen im Handbuch") + CR +
                            QStringLiteral("bzw. der Online-Hilfe zur Euro-Umstellung."),
                        dialoge::vbNurOK);
        return false;
    }
    return true;
}

QString EuroUmstellungTitel(int abrJahr)
{
    return QStringLiteral("Euro-Umstellung ab dem Jahr: ") + QString::number(abrJahr);
}

QString EuroUmstellungErklaerung()
{
    // The rate in this text is the same constant that EuroBetrag divides by.
    return QStringLiteral("Grundlage für die Umrechnung ist der Euro-Kurs von: ") + basis::CStr(konstanten::DMKurs) + CR +
           QStringLiteral("Die vorhandenen Daten werden durch den Kurs dividiert.") + CR + CR +
           QStringLiteral("Beachten Sie bitte, daß die Umwandlung nicht rückgängig gemacht werden kann. ") +
           QStringLiteral("Falls noch nicht erledigte Abrechnungen aus dem Vorjahr vorliegen sollten, ") +
           QStringLiteral("sollte jetzt abgebrochen werden.") + CR + CR +
           QStringLiteral("Beachten Sie bitte auch die Ausführung im Handbuch bzw. der Online-Hilfe zur Euro-Umstellung.");
}

EuroErgebnis EuroUmstellen(data::Mandant& m, bool personendaten, bool lohngruppen)
{
    if (dialoge::MsgBox(QStringLiteral("Möchten Sie jetzt die Euro-Umstellung vornehmen?"),
                        dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2, QStringLiteral("Euro-Umstellung")) != dialoge::vbJa)
        return EuroErgebnis::Abgebrochen;
    dao::Database* db = m.MandantDB();
    if (!db)
        return EuroErgebnis::Abgebrochen;
    // Refusing here stops a second run from dividing amounts that are already in euro.
    if (EuroDatumLesen(m).isValid()) {
        dialoge::MsgBox(QStringLiteral("Die Euro-Umstellung wurde bereits durchgeführt!"), dialoge::vbNurOK);
        return EuroErgebnis::Abgebrochen;
    }

    // All amounts and the euro date change together: a client is never marked as kept in euro while
    // some of its amounts are still DM amounts, nor the other way round.
    dao::Workspace& ws = m.Arbeitsbereich();
    try {
        ws.BeginTrans();
        try {
            if (personendaten)
                tabelleUmstellen(*db, "Personal", PersonalFelder);
            if (lohngruppen)
                tabelleUmstellen(*db, "Lohngruppe", LohngruppeFelder);
            // Sets EuroDatum to 1 January of the pay year on every row of Mandanten;
            // EuroDatumLesen reads this back.
            db->Execute(QStringLiteral("UPDATE Mandanten SET EuroDatum = ?"), dao::Parameter{QDate(m.AbrJahr, 1, 1)},
                        dao::dbFailOnError);
            ws.CommitTrans();
        } catch (...) {
            try {
                // A rollback failure is swallowed so the conversion's own error reaches the outer
                // handler.
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
            throw;
        }
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler bei der Euro-Umstellung! Es wurden keine Daten umgestellt."), f, true),
                        dialoge::vbNurOK);
        return EuroErgebnis::Fehlgeschlagen;
    }
    return EuroErgebnis::Umgestellt;
}

} // namespace stammdaten
