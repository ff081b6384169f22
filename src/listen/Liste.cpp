/*
 * Keeps the state of one list window and turns changes to its controls into record sources for
 * Data1. daten builds the default query into StandardQuelle: BasisSQL, BasisBedingung and an ORDER
 * BY checked against the list's real columns. laden opens that query and fills the sort, selection
 * and special-list controls. aktivieren sets FensterBereit; until then every click handler returns
 * at once. Combo2_Click is the central step: it joins the selection, from/to, search and base
 * conditions with AND, picks the order and swaps in the new source, falling back to StandardQuelle
 * on any failure; Combo3_Click, suchen and vonBisGeaendert all end in it.
 */
#include "listen/Liste.h"

#include "data/Mandant.h"
#include "frame/ListenSql.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/Rahmen.h"
#include "listen/ListenArten.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

namespace listen {

namespace {

// Line break between the parts of the selection error message.
const QString CR = QStringLiteral("\r");

frame::ListenDefinition* definition(data::Mandant& m, int nr)
{
    // When the list definitions are not yet loaded and the client is open, ListenZustand runs
    // first, so ListenDefinitionVon has something to return; otherwise the result may be null and
    // callers fall back to defaults.
    if (!frame::ListenDefinitionenGeladen() && m.offen())
        frame::ListenZustand(m, true);
    return frame::ListenDefinitionVon(nr);
}

// Joins condition parts with AND. An empty part is skipped, so no dangling " AND " is left when a
// selection adds nothing.
void und(QString& bedingung, const QString& teil)
{
    if (teil.isEmpty())
        return;
    if (!bedingung.isEmpty())
        bedingung += QStringLiteral(" AND ");
    bedingung += teil;
}

} // namespace

Liste::Liste(data::Mandant& m) : Data1(m.MandantDB()), m_(m)
{
    // Copied here, but daten copies them again on its first call (ListenArt still 0).
    AbrJahr = m.AbrJahr;
    AbrMonat = m.AbrMonat;
}

QString Liste::tabelle() const
{
    // A table named in the stored definition wins over the kind's default table.
    if (const frame::ListenDefinition* d = frame::ListenDefinitionVon(ListenArt); d && !d->Tabelle.isEmpty())
        return d->Tabelle;
    return frame::ListenTabelle(ListenArt);
}

void Liste::hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

QString Liste::hilfe() const
{
    const frame::Rahmen* r = frame::rahmen();
    return r ? r->hilfe() : QString();
}

QString Liste::suchAnzeige() const { return Suche.SuchSQL.isEmpty() ? QStringLiteral("aus") : QStringLiteral("ein"); }

void Liste::daten(int ZusatzJournal, int Art)
{
    // The payroll year and month are read once, with the first input, and kept for the window's life.
    if (ListenArt == 0) {
        // ListenArt is 0 only before the first daten call; the later call from Combo3_Click keeps
        // the year and month the window started with.
        AbrJahr = m_.AbrJahr;
        AbrMonat = m_.AbrMonat;
    }
    ListenArt = Art;
    BasisBedingung.clear();
    frame::ListenDefinition* d = definition(m_, Art);
    QString standardSpalte = QStringLiteral("Nr");
    if (Art == ArtJournal) {
        IstZahlungsliste = ZusatzJournal != 0;
        // PeriodenIndex turns the month into a period position, so month 3 of 2001 gives position
        // 2 and "Abrechnungsjahr = 2001 AND Abrechnungsmonat = 3".
        BasisBedingung = JournalBedingung(Art, IstZahlungsliste, PeriodenIndex(AbrMonat), AbrJahr);
        if (IstZahlungsliste)
            FesteSortierung = ZahlungslisteSortierung;
        BasisSQL = JournalSql;
        standardSpalte = QStringLiteral("PersonalNr");
    } else if (Art == ArtFestabzug) {
        IstZahlungsliste = true;
        BasisSQL = FestabzugSql;
        BasisBedingung = JournalBedingung(Art, true, PeriodenIndex(AbrMonat), AbrJahr);
        standardSpalte = QStringLiteral("Lohnjournal.PersonalNr");
    } else {
        BasisSQL = QStringLiteral("SELECT * FROM ") + tabelle();
    }
    // A blank stored sort field is replaced in the shared definition itself, so laden later finds
    // the default column in Combo1.
    if (d && d->Sortierfeld.trimmed().isEmpty())
        d->Sortierfeld = standardSpalte;
    const QString sortierfeld = d ? d->Sortierfeld : standardSpalte;
    // The stored direction and column come from the settings: only a known direction and a field of
    // the list reach the ORDER BY.
    Reihenfolge = Richtung(d ? d->Sortierfolge : QString());
    if (!FesteSortierung.isEmpty())
        FesteSortierung = RichtungAnwenden(FesteSortierung, Reihenfolge);
    const QString wo = BasisBedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + BasisBedingung;
    QString ordnung;
    if (!FesteSortierung.isEmpty()) {
        ordnung = FesteSortierung;
    } else if (dao::Database* db = m_.MandantDB()) {
        try {
            // The query is run with a condition that is never true, only to learn the list's field
            // names. SortierAusdruck accepts the sort field only if it is one of them; a failing
            // query or an unknown field leaves the list unsorted instead of breaking
            // StandardQuelle.
            const dao::Recordset leer = db->OpenRecordsetNurLesen(BasisSQL + QStringLiteral(" WHERE 0 = 1"));
            if (const auto a = SortierAusdruck(sortierfeld, leer.Fields()))
                ordnung = *a + Reihenfolge;
        } catch (const basis::Fehler&) {
        }
    }
    StandardQuelle = BasisSQL + wo + (ordnung.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordnung);
}

void Liste::laden()
{
    const frame::ListenDefinition* d = definition(m_, ListenArt);
    Reihenfolge = Richtung(d ? d->Sortierfolge : QString());
    // The option buttons follow the stored direction; only " DESC" counts as descending.
    Option1Aufsteigend = Reihenfolge != QLatin1String(" DESC");
    if (!FesteSortierung.isEmpty())
        FesteSortierung = RichtungAnwenden(FesteSortierung, Reihenfolge);

    Data1.setzeRecordSource(StandardQuelle);
    try {
        Data1.Refresh();
    } catch (const basis::Fehler&) {
        // If the sorted default query fails, the unsorted one is tried and its failure is ignored.
        // The record source text is then set back to StandardQuelle, so later refreshes and
        // restores keep using the default query.
        Data1.setzeRecordSource(BasisSQL + (BasisBedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + BasisBedingung));
        try {
            Data1.Refresh();
        } catch (const basis::Fehler&) {
        }
        Data1.setzeRecordSource(StandardQuelle);
    }

    Combo1 = Auswahlliste{};
    if (dao::Recordset* rs = Data1.Recordset())
        Combo1.eintraege = frame::FeldnamenFuellen(*rs);
    // Preselects the stored sort column, ignoring case. Without a match the index stays -1, so
    // Combo1.text() is empty and Combo1_Click only refreshes.
    if (d)
        for (qsizetype i = 0; i < Combo1.eintraege.size(); ++i)
            if (Combo1.eintraege[i].compare(d->Sortierfeld, Qt::CaseInsensitive) == 0) {
                Combo1.index = static_cast<int>(i);
                break;
            }

    const ArtDaten a = DatenDerArt(ListenArt, IstZahlungsliste);
    Symbol = a.symbol;
    VonBisFeld = a.vonBisFeld;
    ListenReportArt = a.reportArt;
    Hilfekontext = a.hilfekontext;
    for (int i = 0; i < 2; ++i) {
        Combo2[i] = Auswahlliste{};
        Combo2[i].eintraege = AuswahlEintraege(ListenArt, IstZahlungsliste, i, AbrJahr);
    }
    Combo2[0].beschriftung = QStringLiteral("A&llgemeine Selektion");
    Combo2[1].beschriftung = QStringLiteral("S&pezielle Selektion");
    // For personnel and health-insurance lists the special selection holds the periods. It is
    // preset to the payroll month but hidden further down, and appears only when a special list
    // with periods is chosen.
    const bool perioden1 = ListenArt == ArtPersonal || ListenArt == ArtKrankenkassen;
    if (perioden1) {
        Combo2[1].index = PeriodenIndex(AbrMonat);
        Combo2[1].beschriftung = QStringLiteral("&Zeitraum ") + QString::number(AbrJahr);
    }
    if (ListenArt == ArtJournal || ListenArt == ArtFestabzug) {
        Combo2[0].index = PeriodenIndex(AbrMonat);
        Combo2[0].beschriftung = QStringLiteral("&Zeitraum");
        if (IstZahlungsliste)
            Combo2[1].beschriftung = QStringLiteral("Za&hlungsart");
    }
    Combo3 = Auswahlliste{};
    Combo3.eintraege = SonderlistenEintraege(ListenArt, AbrJahr);
    Combo3.beschriftung = QStringLiteral("S&onderliste");
    Text1Beschriftung[0] = QStringLiteral("&von ") + a.nummerName;
    Text1Beschriftung[1] = QStringLiteral("b&is ") + a.nummerName;
    // A combo without entries is hidden; a visible one without a choice starts on its first entry
    // ("Alle" or the first period).
    for (Auswahlliste& c : Combo2) {
        c.sichtbar = !c.eintraege.isEmpty();
        if (c.sichtbar && c.index < 0)
            c.index = 0;
    }
    Combo3.sichtbar = !Combo3.eintraege.isEmpty();
    // Entry 0 is "Keine", so the window opens without a special list.
    if (Combo3.sichtbar)
        Combo3.index = 0;
    if (perioden1)
        Combo2[1].sichtbar = false;
    SelektionSpeziellText = Combo2[1].sichtbar ? Combo2[1].text() : QStringLiteral("Alle");
    ListenTitelSetzen(AbrMonat);
}

void Liste::aktivieren()
{
    if (FensterBereit)
        return;
    // A fixed order (payment list) replaces the user's choice of sort column.
    Combo1.aktiv = FesteSortierung.isEmpty();
    FensterBereit = true;
}

void Liste::ListenTitelSetzen(int Periode)
{
    QString titel;
    // Periode is one more than the period position, so the title can name a month, a quarter or
    // the year.
    if (SonderlisteAktiv && ListenArt == ArtPersonal) {
        titel = QStringLiteral("Personal-Sonderliste ") + Combo3.text();
        if (Combo2[1].sichtbar)
            titel += QLatin1Char(' ') + Combo2[1].text();
    } else if (SonderlisteAktiv && ListenArt == ArtKrankenkassen) {
        titel = QStringLiteral("Krankenkassen-Sonderliste ") + Combo3.text();
    } else if (ListenArt == ArtFestabzug) {
        titel = QStringLiteral("Festabzugszahlungs-Liste ") + hilfen::Monatsname(Periode, true);
    } else {
        titel = IstZahlungsliste && ListenArt == ArtJournal ? QStringLiteral("Zahlungs-Liste") : tabelle() + QStringLiteral("-Liste");
        if (ListenArt == ArtJournal)
            titel += QLatin1Char(' ') + hilfen::Monatsname(Periode, true);
    }
    // The indicator follows the search in force, so a selection made during a search keeps "ein".
    GitterTitel = titel + QStringLiteral("  Suche: ") + suchAnzeige();
    Titel = titel;
}

void Liste::AktuelleZeileMarkieren()
{
    // No row is marked while the selective print is switched on.
    if (Selektivdruck)
        return;
    if (zeileMarkieren)
        zeileMarkieren();
}

void Liste::Combo1_Click()
{
    if (!FensterBereit)
        return;
    // An empty Combo1 text with no fixed order means no usable column was chosen.
    if (FesteSortierung.isEmpty() && Combo1.text().isEmpty()) {
        // No column chosen (a saved one the list lacks): the list stays as it is.
        auffrischen();
        return;
    }
    frame::ListeSortieren(Data1, ListenArt, BuchstabenFilter, Combo1.text(), Reihenfolge, StandardQuelle, FesteSortierung);
    AktuelleZeileMarkieren();
}

void Liste::Option1_Click(int Index)
{
    if (!FensterBereit)
        return;
    Option1Aufsteigend = Index == 0;
    Reihenfolge = Index == 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    Combo1_Click();
}

void Liste::naechsteSortierspalte()
{
    // Does nothing while sorting is disabled by a fixed order or a special list. From -1 or the
    // last entry it wraps to the first.
    if (!Combo1.aktiv || Combo1.eintraege.isEmpty())
        return;
    Combo1.index = Combo1.index < 0 || Combo1.index + 1 >= Combo1.eintraege.size() ? 0 : Combo1.index + 1;
    Combo1_Click();
}

void Liste::auffrischen()
{
    try {
        Data1.Refresh();
    } catch (const basis::Fehler&) {
    }
}

void Liste::Combo2_Click(int Index)
{
    if (!FensterBereit)
        return;
    // The help text is restored at the end on every path. Clearing FensterBereit blocks nested
    // handler calls while the query is rebuilt.
    const QString hilfeVorher = hilfe();
    hilfe(QStringLiteral("Es wird selektiert! Bitte warten..."));
    FensterBereit = false;
    QString bedingung;
    const bool journal = ListenArt == ArtJournal || ListenArt == ArtFestabzug;
    for (int pass = 0; pass < 2; ++pass) {
        // The clicked combo is handled first, then the other one: Index 1 gives the order 1, 0;
        // any other Index gives 0, 1.
        const int combo = pass == 0 ? (Index == 1 ? 1 : 0) : (Index == 1 ? 0 : 1);
        const int pos = Combo2[combo].index;
        // Position 0 is "Alle" in a plain list and adds no condition. In a special list or a
        // journal, position 0 is a real period and must be applied.
        if (pos < 1 && !SonderlisteAktiv && !journal)
            continue;
        // For journals the first combo is the period, so it replaces the base condition rather
        // than adding to the selection.
        if (journal && combo == 0) {
            BasisBedingung = JournalBedingung(ListenArt, IstZahlungsliste, pos, AbrJahr);
            ListenTitelSetzen(pos + 1);
            continue;
        }
        und(bedingung, AuswahlBedingung(ListenArt, IstZahlungsliste, sonderliste(), combo, pos, AbrJahr));
    }
    if (ListenArt == ArtJournal) {
        // Quarter, year and per-person-year journals get a fixed order; then the sort-column combo
        // is disabled.
        FesteSortierung = JournalSortierung(IstZahlungsliste, Combo2[0].index, Combo2[1].index);
        Combo1.aktiv = FesteSortierung.isEmpty();
    }
    SelektionSpeziellText = Combo2[1].sichtbar ? Combo2[1].text() : QStringLiteral("Alle");
    if (SonderlisteAktiv)
        SelektionSpeziellText = QStringLiteral("Sonderliste: ") + Combo3.text() + QLatin1Char(' ') + SelektionSpeziellText;

    std::optional<basis::Fehler> fehler;
    try {
        for (int i = 0; i < 2; ++i) {
            if (Text1[i].isEmpty())
                continue;
            // Only a whole number reaches the SQL text, as a number literal.
            und(bedingung, VonBisFeld + (i == 0 ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + GanzzahlLiteral(Text1[i]));
            SelektionSpeziellText += QLatin1Char(' ') + Text1Beschriftung[i] + QStringLiteral(": ") + Text1[i];
        }
    } catch (const basis::Fehler& f) {
        fehler = f;
    }
    if (!Suche.SuchSQL.isEmpty())
        und(bedingung, QLatin1Char('(') + Suche.SuchSQL + QLatin1Char(')'));
    und(bedingung, BasisBedingung);
    const QString wo = bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung;

    Reihenfolge = Option1Aufsteigend ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // A special list without a selectable direction keeps its fixed order's own ASC/DESC.
    if (!FesteSortierung.isEmpty() && OptionenAktiv)
        FesteSortierung = RichtungAnwenden(FesteSortierung, Reihenfolge);
    QString quelle;
    if (!fehler) {
        try {
            if (!FesteSortierung.isEmpty())
                quelle = BasisSQL + wo + QStringLiteral(" ORDER BY ") + FesteSortierung;
            else if (Combo1.text().isEmpty())
                quelle = BasisSQL + wo;
            else
                quelle = frame::SortierteQuelle(BasisSQL + wo, Data1.Recordset(), Combo1.text(), Reihenfolge, QString());
        } catch (const basis::Fehler& f) {
            fehler = f;
        }
    }
    ListenTitelSetzen(Combo2[0].index + 1);
    if (!fehler) {
        try {
            Data1.setzeRecordSource(quelle);
            Data1.Refresh();
        } catch (const basis::Fehler& f) {
            fehler = f;
        }
    }
    if (fehler) {
        // Any failure while building or opening the query is shown with its number and text. The
        // window then goes back to the default query.
        dialoge::MsgBox(QStringLiteral("Fehler bei der Datenselektion") + CR + CR + QStringLiteral("Nr: ") + QString::number(fehler->nummer()) + CR
                            + QStringLiteral("Beschreibung: ") + fehler->beschreibung(),
                        dialoge::vbNurOK);
        Data1.setzeRecordSource(StandardQuelle);
        auffrischen();
    } else {
        BuchstabenFilter.clear();
        AktuelleZeileMarkieren();
    }
    FensterBereit = true;
    hilfe(hilfeVorher);
}

void Liste::Combo3_Click()
{
    if (!FensterBereit)
        return;
    Suche.Suchunterart = 0;
    Suche.Suchwert.clear();
    Suche.SuchSQL.clear();
    // Index 0 is "Keine"; any other entry switches the special list on.
    SonderlisteAktiv = Combo3.index > 0;
    Combo2[1].sichtbar = false;
    Combo1.aktiv = !SonderlisteAktiv;
    OptionenAktiv = true;
    // Cleared so the window rebuilds the grid's columns for the new query.
    SpaltenAufgebaut = false;
    if (SonderlisteAktiv) {
        // An entry without a special list leaves the previous query state in place.
        if (const auto s = SonderlisteVon(ListenArt, Combo3.index)) {
            BasisSQL = s->basisSql;
            BasisBedingung = s->basisBedingung;
            FesteSortierung = s->festeSortierung;
            Combo2[1].sichtbar = s->periode;
            OptionenAktiv = s->richtungWaehlbar;
        }
    } else {
        FesteSortierung.clear();
        // With the special list off, the plain default query is rebuilt; ZusatzJournal 0 is enough
        // because special lists exist only for personnel and health-insurance lists.
        daten(0, ListenArt);
        Data1.setzeRecordSource(StandardQuelle);
        auffrischen();
    }
    // The current selection is reapplied on top of the new base query.
    Combo2_Click(0);
}

void Liste::vonBisGeaendert() { Combo2_Click(0); }

void Liste::suchen(const frame::SuchDialogOeffnen& zeigen)
{
    // A special list is searched within its own query, not within the plain list of the kind.
    const QString quelle = SonderlisteAktiv ? BasisSQL + QStringLiteral(" ORDER BY ") + FesteSortierung : StandardQuelle;
    frame::ListeSuchen(Suche, Data1, quelle, GitterTitel, BasisBedingung, Titel, &m_, zeigen);
    // A SuchArt of -1 reapplies the current sort.
    if (Suche.SuchArt == -1)
        Combo1_Click();
    // A special list counts as a selection: the search must not take the plain list's rows back.
    const bool auswahl = Combo2[0].index > 0 || Combo2[1].index > 0 || !Text1[0].isEmpty() || !Text1[1].isEmpty() || SonderlisteAktiv;
    if (auswahl)
        Combo2_Click(0);
    AktuelleZeileMarkieren();
}

bool Liste::zahlungenUebergeben() const
{
    // True when the last entry of the payment-type combo is chosen, e.g. index 4 of the journal
    // payment list's five entries, or index 1 of the fixed-deduction payment list's two.
    return IstZahlungsliste && !Combo2[1].eintraege.isEmpty() && Combo2[1].index == Combo2[1].eintraege.size() - 1;
}

} // namespace listen
