/*
 * Supplies the three certificate lists of the window: captions, buttons and hints, column titles
 * and widths, cell texts, and the rows read from the database. LStBListeLesen dispatches by list:
 * the unsent list comes from payroll runs without a covering certificate, merged into contiguous
 * periods by LStBZeitraeumeZusammenfassen, while the protocol and done lists read certificate rows
 * by status. LStBZeilenLoeschen removes certificate rows by LfdNr within one transaction.
 */
#include "elster/LStB.h"

#include "elster/LStBXml.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"

using namespace Qt::StringLiterals;

namespace elster {

LStBListenKopf LStBListenKopfDaten(LStBListe liste)
{
    LStBListenKopf k;
    switch (liste) {
    case LStBListe::Senden:
        k.GitterTitel = u"Mitarbeiter ohne Lohnsteuerbescheinigung"_s;
        k.Knopf1 = u"Bescheinigung senden..."_s;
        k.Knopf2 = u"Druckvorschau"_s;
        k.Knopf2Tipp = u"Druckvorschau für noch nicht gesendete Daten"_s;
        k.StatusText = u"Die aufgelisteten Daten können gesendet werden. "
                       u"Vor dem Senden erfolgt eine Prüfung auf korrekte Daten. Bitte markieren "
                       u"Sie die zu sendenden Daten per Maus oder Schalter 'Alle markieren'."_s;
        break;
    case LStBListe::Protokoll:
        k.GitterTitel = u"Versandte Lohnsteuerbescheinigungen ohne Bestätigung"_s;
        k.Knopf1 = u"Protokoll anfordern"_s;
        k.Knopf2 = u"Nachforschung"_s;
        k.Knopf2Tipp = u"Nachforschung für eine Sendung"_s;
        k.StatusText = u"Die aufgelisteten Daten wurden gesendet, aber nicht bestätigt. "
                       u"Durch die Protokoll-Anforderung kann der Status "
                       u"ermittelt werden (in der Regel frühestens 1 Tag nach dem Sendedatum). "
                       u"Bitte markieren Sie die zu prüfende Sendung."_s;
        // The protocol list allows one marked row and no select-all, matching a protocol request
        // for a single sending.
        k.Mehrfachmarkierung = false;
        k.AlleMarkierenAktiv = false;
        break;
    case LStBListe::Erledigt:
        k.GitterTitel = u"Versandte Lohnsteuerbescheinigungen mit Bestätigung"_s;
        k.Knopf1 = u"Bescheinigung ausdrucken"_s;
        k.Knopf2 = u"Stornierung senden"_s;
        k.Knopf2Tipp = u"Stornierung einer bereits übermittelten Sendung senden"_s;
        k.StatusText = u"Die aufgelisteten Daten wurden gesendet und verarbeitet. "
                       u"Sie können dafür einen Selektiv-Ausdruck (AN) anfertigen oder eine "
                       u"Einzel-Stornierung veranlassen. Bitte markieren "
                       u"Sie die zu bearbeitenden Daten."_s;
        break;
    }
    return k;
}

QStringList LStBSpaltenTitel()
{
    // The position of each title is the column index LStBZellenText switches on.
    return {u"Nr"_s, u"Suchname"_s, u"Von"_s, u"Bis"_s, u"Status"_s, u"LfdNr"_s};
}

QList<double> LStBSpaltenAnteile()
{
    // Shares in the same column order; the LfdNr column gets 0 and so no width, and the shares add
    // up to 0.95.
    return {0.05, 0.2, 0.11, 0.11, 0.48, 0.0};
}

namespace {

QString datumText(const QDate& d) { return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString(); }
QString zeitText(const QDateTime& d) { return d.isValid() ? d.toString(u"dd.MM.yyyy hh:mm:ss"_s) : QString(); }

// The sending information of a certificate row (tabs 1 and 2).
QString versandText(const LStBListenZeile& z)
{
    // A row in the cancelled status shows the cancellation's date and ticket; any other row shows
    // the sending's.
    if (z.ZeilenStatus == LStBStatusStorniert)
        return u"Storno: "_s + zeitText(z.StornoVersandDatum) + u" Ticket: "_s + z.StornoTransferTicket;
    return u"Versand: "_s + zeitText(z.VersandDatum) + u" Ticket: "_s + z.TransferTicket;
}

} // namespace

QString LStBZellenText(const LStBListenZeile& z, int spalte)
{
    switch (spalte) {
    case 0: return QString::number(z.PersonalNr);
    case 1: return z.Suchname;
    case 2: return datumText(z.Von);
    case 3: return datumText(z.Bis);
    case 4: return z.StatusText;
    // Rows built from payroll runs never set LfdNr, so their cell stays empty.
    case 5: return z.LfdNr ? QString::number(*z.LfdNr) : QString();
    // Any column index outside 0 to 5 yields an empty text.
    default: return {};
    }
}

QString LStBListeWirdErmittelt() { return u"Daten werden ermittelt. Bitte warten..."_s; }

QString LStBAllgemeineAngabenText()
{
    return u"Allgemeine Angaben eingeben, Adressangaben bearbeiten, Zertifikat erstellen"_s;
}

QList<LStBListenZeile> LStBZeitraeumeZusammenfassen(const QList<LStBLaufZeile>& laeufe)
{
    QList<LStBListenZeile> zeilen;
    zeilen.reserve(laeufe.size());
    // Relies on the runs being sorted by employee and month, as sendenLesen orders them; only
    // neighbouring runs are compared.
    for (qsizetype i = 0; i < laeufe.size(); ++i) {
        const LStBLaufZeile& l = laeufe[i];
        // A run that begins the day after the run before it of the same employee continues the row
        // that run belongs to (the last row so far), compared with that run's own last day.
        if (i > 0) {
            const LStBLaufZeile& vorher = laeufe[i - 1];
            // Example: runs 01.01.–31.01. and 01.02.–28.02. of one employee give one row
            // 01.01.–28.02.; a following run from 01.04. starts a new row. Overlapping runs and
            // invalid dates never merge.
            if (l.PersonalNr == vorher.PersonalNr && l.Von.isValid() && vorher.Bis.isValid()
                && vorher.Bis.daysTo(l.Von) == 1) {
                zeilen.last().Bis = l.Bis;
                continue;
            }
        }
        LStBListenZeile z;
        z.PersonalNr = l.PersonalNr;
        z.Suchname = l.Suchname;
        z.Von = l.Von;
        z.Bis = l.Bis;
        zeilen.append(z);
    }
    return zeilen;
}

namespace {

QList<LStBListenZeile> sendenLesen(dao::Database& db, int AbrJahr)
{
    // Print previews leave temporary rows; the list of unsent certificates must not count them.
    try {
        // A failed delete is swallowed so the list can still be read.
        db.Execute(u"DELETE FROM LStBescheinigung WHERE Status = ?"_s, {LStBStatusVorschau}, dao::dbFailOnError);
    } catch (const basis::Fehler&) {
        // Left in place; they only hide their runs until the next switch succeeds.
    }
    QList<LStBLaufZeile> laeufe;
    {
        // Only individually taxed runs belong on a certificate; flat-taxed wages are not certified.
        dao::Recordset rs = db.OpenRecordset(
            u"SELECT PersonalNr, (SELECT Suchname FROM Personal WHERE Nr = Lohnjournal.PersonalNr) AS Suchname, Von, Bis"
            " FROM Lohnjournal WHERE Abrechnungsjahr = ? AND "_s + lstb::SqlEinzelnBesteuert() +
            u" AND (SELECT Count(*) FROM LStBescheinigung AS Anz WHERE Anz.PersonalNr = Lohnjournal.PersonalNr"
            " AND Lohnjournal.Von BETWEEN Anz.Von AND Anz.Bis) < 1"
            " ORDER BY PersonalNr, Abrechnungsmonat"_s,
            {AbrJahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            LStBLaufZeile l;
            l.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
            l.Suchname = rs["Suchname"].alsText();
            l.Von = rs["Von"].alsDatum();
            l.Bis = rs["Bis"].alsDatum();
            laeufe.append(l);
            rs.MoveNext();
        }
    }
    return LStBZeitraeumeZusammenfassen(laeufe);
}

QList<LStBListenZeile> zertifikateLesen(dao::Database& db, int AbrJahr, bool erledigt)
{
    QList<LStBListenZeile> zeilen;
    {
        // Confirmed rows (2) ordered by period start; open sendings (1) and open cancellations (3)
        // ordered by send date. Both keep only periods beginning in the payroll year.
        const QString bedingung = erledigt ? u" AND Status = 2 ORDER BY PersonalNr, Von"_s
                                           : u" AND (Status = 1 OR Status = 3) ORDER BY PersonalNr, VersandDatum"_s;
        dao::Recordset rs = db.OpenRecordset(
            u"SELECT LStBescheinigung.*, (SELECT Suchname FROM Personal WHERE Nr = LStBescheinigung.PersonalNr) AS Suchname"
            " FROM LStBescheinigung WHERE Year(Von) = ?"_s + bedingung,
            {AbrJahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            LStBListenZeile z;
            z.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
            z.Suchname = rs["Suchname"].alsText();
            z.Von = rs["Von"].alsDatum();
            z.Bis = rs["Bis"].alsDatum();
            z.LfdNr = static_cast<std::int32_t>(rs["LfdNr"].alsLong());
            z.ZeilenStatus = static_cast<int>(rs["Status"].alsLong());
            z.VersandDatum = rs["VersandDatum"].alsDatumZeit();
            z.TransferTicket = rs["TransferTicket"].alsText();
            z.StornoVersandDatum = rs["StornoVersandDatum"].alsDatumZeit();
            z.StornoTransferTicket = rs["StornoTransferTicket"].alsText();
            // Derived after all other fields, since versandText reads status, dates and tickets.
            z.StatusText = versandText(z);
            zeilen.append(z);
            rs.MoveNext();
        }
    }
    return zeilen;
}

} // namespace

QList<LStBListenZeile> LStBListeLesen(dao::Database& db, LStBListe liste, int AbrJahr)
{
    switch (liste) {
    case LStBListe::Senden: return sendenLesen(db, AbrJahr);
    case LStBListe::Protokoll: return zertifikateLesen(db, AbrJahr, false);
    case LStBListe::Erledigt: return zertifikateLesen(db, AbrJahr, true);
    }
    // Reached only with a value outside the enumeration; yields an empty list.
    return {};
}

int LStBZeilenLoeschen(dao::Database& db, const QList<std::int32_t>& LfdNrn)
{
    int n = 0;
    // All deletes run in one transaction of the database's workspace; n sums the affected rows, so
    // an LfdNr that is gone, or repeated in the list, adds 0.
    db.Workspace().Transaktion([&] {
        for (std::int32_t nr : LfdNrn)
            n += static_cast<int>(db.Execute(u"DELETE FROM LStBescheinigung WHERE LfdNr = ?"_s, {nr}, dao::dbFailOnError));
    });
    return n;
}

} // namespace elster
