/*
 * Reads and writes the general target hours and days of a year: the rows of DurchschnittsSollwerte
 * with PersonalNr PersonalNrAlle. Both functions work on the client's shared global recordset and
 * find a row by Seek on PersonalNr, year and month. Loading fills the months that have a row and
 * leaves the others empty. Saving converts both cells first, then adds or edits the row.
 */
#include "stammdaten/Durchschnittswerte.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/StammBefehle.h"

namespace stammdaten {

namespace {

std::optional<double> zahl(const dao::Field& f)
{
    // Null becomes nullopt, so an absent value stays apart from a stored 0.
    if (f.istNull())
        return std::nullopt;
    return f.alsDouble();
}

dao::Wert zelle(const QVariant& w)
{
    // A missing or blank cell becomes a default Wert, which is stored as Null.
    if (w.isNull() || !w.isValid() || w.toString().trimmed().isEmpty())
        return dao::Wert();
    // CDbl raises for text such as "abc", and it does so before the row is sought or edited.
    return dao::Wert(static_cast<float>(basis::CDbl(w)));
}

} // namespace

QString DurchschnittswerteTitel(int jahr)
{
    return QStringLiteral("Durchschnittswerte für das Jahr: ") + QString::number(jahr) +
           QStringLiteral("  -  Gültig für: Alle Arbeitnehmer");
}

std::array<Sollwert, 12> DurchschnittswerteLaden(data::Mandant& m, int jahr)
{
    // Value-initialised, so each month starts with both values empty.
    std::array<Sollwert, 12> werte{};
    dao::Recordset* ds = m.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte);
    if (!ds)
        return werte;
    for (int monat = 1; monat <= 12; ++monat) {
        // A month whose Seek or read fails is left empty; the other months still load.
        try {
            ds->Seek(QStringLiteral("="), static_cast<qlonglong>(PersonalNrAlle), jahr, monat);
            if (ds->NoMatch())
                continue;
            // Month 1 goes to index 0 and month 12 to index 11.
            werte[static_cast<std::size_t>(monat - 1)] = {zahl((*ds)["SollStunden"]), zahl((*ds)["SollTage"])};
        } catch (const basis::Fehler&) {
        }
    }
    return werte;
}

bool DurchschnittswertSpeichern(data::Mandant& m, int jahr, int monat, const QVariant& sollStunden, const QVariant& sollTage)
{
    dao::Recordset* ds = m.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte);
    if (!ds)
        return false;
    try {
        // The cells are read first: a value the column cannot take leaves the row untouched.
        const dao::Wert stunden = zelle(sollStunden);
        const dao::Wert tage = zelle(sollTage);
        ds->Seek(QStringLiteral("="), static_cast<qlonglong>(PersonalNrAlle), jahr, monat);
        if (ds->NoMatch())
            ds->AddNew();
        else
            ds->Edit();
        (*ds)["PersonalNr"] = PersonalNrAlle;
        (*ds)["Jahr"] = jahr;
        (*ds)["Monat"] = monat;
        (*ds)["SollStunden"] = stunden;
        (*ds)["SollTage"] = tage;
        ds->Update();
        return true;
    } catch (const basis::Fehler& f) {
        try {
            // A pending AddNew or Edit is cancelled so the shared recordset is not left in edit
            // mode for the next save. A failure while cancelling is ignored so the original error
            // is the one shown.
            if (ds->EditMode() != dao::dbEditNone)
                ds->CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Durchschnittswerte!"), f, true), dialoge::vbNurOK);
        return false;
    }
}

} // namespace stammdaten
