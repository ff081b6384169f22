/*
 * Builds and runs the print of a list window. ListeDrucken repeats passes of report choice and
 * printing; each pass takes the report kind from DruckArt and the variables, data sources, flags
 * and bookmarks from DruckDatenVon, and copies them into the shared print context. The vectors in
 * DruckDaten are used from element 1, so each one begins with an empty placeholder that is skipped
 * when copied or kept as element 0. The list supplies the selection texts, the sort order and the
 * recordset, and a selective print adds the bookmarks of the marked rows. A payment list goes to
 * the banking export through a callback held in a function-local static.
 */
#include "listen/ListenDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "frame/Rahmen.h"
#include "listen/ListenArten.h"
#include "listen/Liste.h"
#include "plattform/bericht/Job.h"
#include "plattform/hilfen/Texte.h"

namespace listen {

namespace {

ZahlungsUebergabe& uebergabe()
{
    // Empty until setzeZahlungsUebergabe installs a hand-over, and ZahlungenUebergeben checks for
    // that.
    static ZahlungsUebergabe f;
    return f;
}

druck::DruckDatenquelle quelle(const char* name, const char* feld, int nr)
{
    return druck::DruckDatenquelle{QString::fromUtf8(name), QString::fromUtf8(feld), nr, false};
}

} // namespace

// Without an active special list, the report kind is returned unchanged.
QString DruckArt(const QString& ListenReportArt, bool SonderlisteAktiv, int sonderliste)
{
    QString art = ListenReportArt;
    if (SonderlisteAktiv)
        hilfen::Ersetzen(art, QStringLiteral("Liste"), QStringLiteral("Sonder") + QString::number(sonderliste) + QStringLiteral("Liste"));
    return art;
}

DruckDaten DruckDatenVon(Liste& l, const QString& reportDatei, const QList<dao::Bookmark>& markiert)
{
    DruckDaten d;
    d.ohneSortierung = !l.FesteSortierung.isEmpty();
    // This changes the list itself, so later passes and later prints see the text without the "&".
    l.SelektionSpeziellText.remove(QLatin1Char('&'));
    const bool auf = l.Reihenfolge == QLatin1String(" ASC");
    QString sortierung = (auf ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend")) + QStringLiteral(" nach ");
    if (l.FesteSortierung.isEmpty()) {
        sortierung += l.Combo1.text();
    } else {
        QString feste = l.FesteSortierung;
        // Takes the window's direction out of the fixed order so the sort text names only the
        // fields. For example, "Nr ASC" with Reihenfolge " ASC" becomes "Nr".
        hilfen::Ersetzen(feste, l.Reihenfolge, QString());
        sortierung += feste;
    }
    if (l.Selektivdruck && !markiert.isEmpty()) {
        // The empty bookmark fills element 0, and the marked rows follow from element 1.
        d.lesezeichen.push_back(dao::Bookmark());
        d.lesezeichen.insert(d.lesezeichen.end(), markiert.begin(), markiert.end());
        d.ohneSortierung = true;
        sortierung = QStringLiteral("Selektivdruck nach Einzelauswahl");
    }
    // Placeholder for element 0, since the variables are used from element 1.
    d.variablen.push_back({});
    d.variablen.push_back({QStringLiteral("Allgemeines.SelektionAllgemein"), l.Combo2[0].text(), druck::LL_TEXT});
    d.variablen.push_back({QStringLiteral("Allgemeines.SelektionSpeziell"), l.SelektionSpeziellText, druck::LL_TEXT});
    d.variablen.push_back({QStringLiteral("Allgemeines.SortierungReihenfolge"), sortierung, druck::LL_TEXT});

    // Placeholder for element 0, like the variables.
    d.quellen.push_back({});
    switch (l.ListenArt) {
    case ArtPersonal:
        // A Lohnkonto report sets only the job flag and adds no related sources.
        if (reportDatei.contains(QLatin1String("Lohnkonto"), Qt::CaseInsensitive)) {
            d.lohnkonto = true;
        } else if (l.sonderliste() == 6) {
            // If the count fails or no database is open, the printed number stays 0.
            long anzahl = 0;
            try {
                if (dao::Database* db = l.mandant().MandantDB())
                    anzahl = db->OpenRecordsetNurLesen(QStringLiteral("SELECT DISTINCT PersonalNr FROM Unfallversicherung WHERE Jahr = ")
                                                       + QString::number(l.AbrJahr))
                                 .RecordCount();
            } catch (const basis::Fehler&) {
            }
            d.variablen.push_back({QStringLiteral("Allgemeines.UnfallversicherungAnzahlderVersicherten"), QVariant::fromValue(anzahl),
                                   druck::LL_NUMERIC});
        } else {
            // Special list 2 uses the table-qualified bank field, while the other lists use the
            // plain name.
            d.quellen.push_back(quelle("Bank", l.sonderliste() == 2 ? "Personal.BankNr" : "BankNr", 3));
            d.quellen.push_back(quelle("Krankenkasse", "Krankenkassen-Nr", 2));
            d.quellen.push_back(quelle("Urlaubstage", "Nr", -1));
            d.quellen.push_back(quelle("Lohnkonto", "Nr", -1));
            d.quellen.push_back(quelle("LStKarte", "Nr", -1));
            d.quellen.push_back(quelle("KrankenkasseUmlagen", "UmlagenKKNr", 2));
        }
        break;
    case ArtKrankenkassen: d.quellen.push_back(quelle("Bank", "BankNr", 3)); break;
    case ArtJournal:
        d.quellen.push_back(quelle("Krankenkasse", "KrankenkassenNr", 2));
        d.quellen.push_back(quelle("KrankenkasseUmlagen", "Lohnjournal.UmlagenKKNr", 2));
        if (l.IstZahlungsliste) {
            d.quellen.push_back(quelle("Bank", "BankNr", 3));
            d.variablen.push_back({QStringLiteral("Zahlung.BetragalsText"), QStringLiteral("***Eins-Zwei-Drei***"), druck::LL_TEXT});
            d.zahlungBetragText = true;
        } else {
            d.quellen.push_back(quelle("SVMeldeportal", "", -1));
        }
        break;
    case ArtFestabzug: d.quellen.push_back(quelle("Bank", "Festabzug.BankNr", 3)); break;
    default: break;
    }
    return d;
}

void ListeDrucken(Liste& l, bericht::Job& job, const QList<dao::Bookmark>& markiert, const QString& fensterTitel)
{
    druck::DruckKontext& k = druck::kontext();
    data::Mandant& m = l.mandant();
    // A pass runs once. Further passes follow only while k.ReportWiederholen stays set after
    // printing.
    do {
        k.ReportArtWaehlbar = true;
        const QString art = DruckArt(l.ListenReportArt, l.SonderlisteAktiv, l.sonderliste());
        if (!l.FesteSortierung.isEmpty())
            k.OhneSortierung = true;
        k.ReportArtVorgabe = bericht::LL_PROJECT_LIST;
        // Starts as true, so the pass stops unless ReportdateiWaehlen clears it.
        bool abbruch = true;
        druck::ReportdateiWaehlen(m, art, abbruch);
        if (abbruch)
            break;
        DruckDaten d = DruckDatenVon(l, k.ReportDatei, markiert);
        // The OR keeps the flag already set from the fixed order.
        k.OhneSortierung = k.OhneSortierung || d.ohneSortierung;
        k.FelderDefinieren = true;
        // Keeps element 0 of the context and drops the sources of the previous pass. The new
        // sources are then appended without this pass's placeholder.
        k.DruckDatenquellen.resize(1);
        k.DruckDatenquellen.insert(k.DruckDatenquellen.end(), d.quellen.begin() + 1, d.quellen.end());
        k.DruckLohnkonto = d.lohnkonto;
        k.DruckZahlungBetragText = d.zahlungBetragText;
        dao::Recordset* rs = l.Data1.Recordset();
        // With no recordset there is nothing to print, so the run is ended and the loop is left.
        if (!rs) {
            k.LaufBeenden();
            break;
        }
        // Only the placeholder remains here, so size() > 1 below is true only for a selective
        // print with marked rows.
        if (d.lesezeichen.empty())
            d.lesezeichen.push_back(dao::Bookmark());
        druck::DruckFenster fenster;
        fenster.Caption = fensterTitel;
        job.erlaubeOrdner(k.ReportPfad);
        job.erlaubeOrdner(m.DatenPfad);
        int kopien = k.DruckKopien;
        const bool entwerfen = k.ReportWiederholen;
        druck::ReportDrucken(m, job, *rs, k.ReportProjektTyp, d.lesezeichen.size() > 1, d.lesezeichen, entwerfen, k.ReportDatei, k.AusgabeZiel,
                             d.variablen, kopien, fenster);
        k.ReportWiederholen = entwerfen;
    } while (k.ReportWiederholen);
    // Clears the help line once all passes are done.
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(QString());
}

void setzeZahlungsUebergabe(ZahlungsUebergabe f) { uebergabe() = std::move(f); }

void ZahlungenUebergeben(Liste& l, QWidget* eltern)
{
    // Without an open recordset there are no payments to hand over.
    dao::Recordset* rs = l.Data1.Recordset();
    if (!rs)
        return;
    try {
        // The banking export works on its own cursor, so the list's current row does not move.
        const dao::Recordset kopie = rs->Clone();
        // With no hand-over installed, the frame opens the export window by its name instead.
        // Errors from cloning or from the export are swallowed.
        if (uebergabe())
            uebergabe()(eltern, kopie);
        else if (frame::Rahmen* r = frame::rahmen())
            r->fensterOeffnen(frame::FensterAufruf{QStringLiteral("ZQDTAExport"), true, false, {}});
    } catch (const basis::Fehler&) {
    }
}

} // namespace listen
