// The pay-run object: the window's month, the clearing of the working values, and loading and
// saving a run with its wage lines.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/AbrechnungIntern.h"
#include "konstanten/Waehrung.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/dao/Dao.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace abrechnung {

Abrechnung::Abrechnung(data::Mandant& mandant) : m_(mandant), d_(std::make_unique<Intern>()) {}

Abrechnung::~Abrechnung() = default;

void Abrechnung::MonatWaehlen(int monat)
{
    GewaehlterMonat = std::clamp(monat, 1, 12);
    const int jahr = m_.AbrJahr;
    // A month whose status cannot be read counts as not open.
    const QString& status = m_.MonatsStatus;
    if (GewaehlterMonat <= status.size()) {
        const QChar c = status.at(GewaehlterMonat - 1);
        MonatOffen = c != QLatin1Char('J') && c != QLatin1Char('S');
    } else {
        MonatOffen = false;
    }
    Neuregelung1999 = (jahr > 1998 && GewaehlterMonat > 3) || jahr > 1999;
    K = konstanten::JahresParameter(jahr, GewaehlterMonat, m_.MandantBundesland, m_.InsolvenzgeldUmlageBefreit);
    try {
        konstanten::WaehrungSetzen(K, jahr, GewaehlterMonat);
    } catch (const basis::Fehler&) {
        // The currency stays as the constants gave it.
    }
}

void Abrechnung::ArbeitswerteZuruecksetzen()
{
    NeuBerechnen = false;
    BruttoAnteile.fill(Currency());
    PersonalPosition.clear();
    U1Pflicht = U2Pflicht = MinijobU1Pflicht = MinijobU2Pflicht = false;
    KeinPVKinderzuschlag = false;
    AltersgrenzeErreicht = false;
    AltersgrenzeJahr = 0;
    BestandsschutzGleitzone = BestandsschutzGleitzone2022 = false;
    SVSchluessel = QStringLiteral("   ");
    KVSatzKasse = 0;
    KVZusatzSatz = 0;
    SatzU1 = SatzU2 = 0;
    KVZusatzBetragFreiwillig = Currency();
    NachgewieseneANZahlungen = Currency();
    AGZuschussFreiwilligeKVPV = Currency();
    KiStPauschalArt = 0;
    KiStPflicht = 0;
    SteuerbaresBrutto = Currency();
    EnergiepreispauschaleVorhanden = false;
    SteuernEZ = MinijobPSt = MinijobPSV = Abzuege = Currency();
    P = Mitarbeiter{};
    personalGeladen = false;
}

void Abrechnung::NeuAnlegen(std::int32_t personalNr)
{
    ArbeitswerteZuruecksetzen();
    J = Lohnjournal{};
    Lohnzeilen.clear();
    J.PersonalNr = personalNr;
    J.Abrechnungsjahr = m_.AbrJahr;
    J.Abrechnungsmonat = GewaehlterMonat;
}

namespace {

void spalteLesen(Lohnjournal& j, const Spalte<Lohnjournal>& s, const dao::Wert& w)
{
    switch (s.typ) {
    case SpaltenTyp::Geld: j.*s.geld = intern::geld(w); break;
    case SpaltenTyp::Ganzzahl:
        if (s.ganz)
            j.*s.ganz = w.isNull() ? 0 : w.toInt();
        else
            j.*s.lang = w.isNull() ? 0 : w.toInt();
        break;
    case SpaltenTyp::Boolean: j.*s.boolesch = intern::boolesch(w); break;
    case SpaltenTyp::Single: j.*s.single = w.isNull() ? 0.0f : static_cast<float>(w.toDouble()); break;
    case SpaltenTyp::Double: j.*s.doppelt = w.isNull() ? 0.0 : w.toDouble(); break;
    case SpaltenTyp::Datum: j.*s.datum = intern::datum(w); break;
    case SpaltenTyp::Text: j.*s.text = w.isNull() ? QString() : w.toString(); break;
    }
}

// The same value bound straight into a statement (a run's 131 values without a Wert each).
void spalteBinden(const Lohnjournal& j, const Spalte<Lohnjournal>& s, dao::Bindung& b)
{
    switch (s.typ) {
    case SpaltenTyp::Geld: b.Geld(j.*s.geld); return;
    case SpaltenTyp::Ganzzahl: b.Ganzzahl(s.ganz ? j.*s.ganz : static_cast<int>(j.*s.lang)); return;
    case SpaltenTyp::Boolean: b.Boolean(j.*s.boolesch); return;
    case SpaltenTyp::Single: b.Zahl(j.*s.single); return;
    case SpaltenTyp::Double: b.Zahl(j.*s.doppelt); return;
    case SpaltenTyp::Datum: b.Datum(j.*s.datum); return;
    case SpaltenTyp::Text: b.Text(j.*s.text); return;
    }
    b.Null();
}

} // namespace

bool Abrechnung::Laden(std::int32_t lfdNr)
{
    ArbeitswerteZuruecksetzen();
    J = Lohnjournal{};
    Lohnzeilen.clear();
    dao::Database* db = m_.MandantDB();
    if (!db)
        return false;

    dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal WHERE LfdNr = ?"),
                                          dao::Parameter{lfdNr}, dao::dbOpenDynaset, dao::dbReadOnly);
    if (rs.Eof())
        return false;
    const dao::Fields felder = rs.Fields();
    J.LfdNr = static_cast<std::int32_t>(felder[QStringLiteral("LfdNr")].alsLong());
    for (const auto& s : LohnjournalSpalten()) {
        const QString name = QString::fromUtf16(s.name);
        if (felder.enthaelt(name))
            spalteLesen(J, s, felder[name].Value());
    }
    rs.Close();

    dao::Recordset zl = db->OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen WHERE JournalLfdNr = ? ORDER BY Zeile"),
                                          dao::Parameter{lfdNr}, dao::dbOpenDynaset, dao::dbReadOnly);
    for (; !zl.Eof(); zl.MoveNext())
        Lohnzeilen.push_back(intern::zeileLesen(zl));
    zl.Close();
    return true;
}

void Abrechnung::Speichern()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Es ist keine Mandanten-Datenbank geöffnet."));
    // The commands refuse such a year before they start; no other way may store a run whose wage
    // tax could not be computed.
    if (!lohnsteuer::JahrAbrechenbar(J.Abrechnungsjahr))
        throw basis::Fehler(dao::fehler::Allgemein, lohnsteuer::JahrOhneLohnsteuerText());

    // The statements are built once from the columns the table has; only values are bound.
    if (d_->einfuegenSql.isEmpty()) {
        const dao::Fields felder = db->TableDefs()[QStringLiteral("Lohnjournal")].Fields();
        QStringList namen;
        QStringList fragen;
        QStringList setzen;
        d_->journalSpalten.clear();
        for (const auto& s : LohnjournalSpalten()) {
            const QString name = QString::fromUtf16(s.name);
            if (!felder.enthaelt(name))
                continue;
            d_->journalSpalten.push_back(&s);
            namen << QStringLiteral("[%1]").arg(name);
            fragen << QStringLiteral("?");
            setzen << QStringLiteral("[%1] = ?").arg(name);
        }
        d_->einfuegenSql = QStringLiteral("INSERT INTO Lohnjournal (%1) VALUES (%2)").arg(namen.join(QLatin1Char(',')), fragen.join(QLatin1Char(',')));
        d_->aendernSql = QStringLiteral("UPDATE Lohnjournal SET %1 WHERE LfdNr = ?").arg(setzen.join(QLatin1Char(',')));
        auto autoWert = [](const dao::Fields& f, const QString& name) {
            return f.enthaelt(name) && f[name].Type() == dao::Typ::Long && (f[name].Attributes() & dao::dbAutoIncrField) != 0;
        };
        d_->journalNrAusEinfuegen = autoWert(felder, QStringLiteral("LfdNr"));
        d_->zeileAusEinfuegen = autoWert(db->TableDefs()[QStringLiteral("Lohnzeilen")].Fields(), QStringLiteral("Zeile"));
    }

    // The run's values, bound straight from J; the UPDATE binds the number last.
    std::int32_t lfd = J.LfdNr;
    const auto werte = [&](dao::Bindung& b) {
        for (const Spalte<Lohnjournal>* s : d_->journalSpalten)
            spalteBinden(J, *s, b);
    };

    // Outside a transaction the run gets one of its own. Inside one, the caller's level already holds
    // the run and is rolled back by the caller when this throws (the pay run keeps a level per
    // employee): a savepoint of its own here would only copy every page it touches once more.
    dao::Workspace& ws = m_.Arbeitsbereich();
    const bool eigeneTransaktion = ws.TransaktionsTiefe() == 0;
    if (eigeneTransaktion)
        ws.BeginTrans();
    try {
        bool neueNummer = false;   // a number the AutoIncrement field has never given before
        if (lfd == 0 || db->ExecuteGebunden(d_->aendernSql, [&](dao::Bindung& b) { werte(b); b.Ganzzahl(lfd); }, dao::dbFailOnError) == 0) {
            db->ExecuteGebunden(d_->einfuegenSql, werte, dao::dbFailOnError);
            if (d_->journalNrAusEinfuegen) {
                lfd = static_cast<std::int32_t>(db->LetzteNeueId());
                neueNummer = true;
            } else {
                dao::Recordset rs = db->OpenRecordset(
                QStringLiteral("SELECT LfdNr FROM Lohnjournal WHERE PersonalNr = ? AND Abrechnungsjahr = ? AND Abrechnungsmonat = ?"),
                dao::Parameter{J.PersonalNr, J.Abrechnungsjahr, J.Abrechnungsmonat}, dao::dbOpenDynaset, dao::dbReadOnly);
                lfd = static_cast<std::int32_t>(rs.Fields(0).alsLong());
                rs.Close();
            }
        }

        // A run under a new number has no lines yet: deleting a run deletes its lines with it.
        if (!neueNummer)
            db->Execute(QStringLiteral("DELETE FROM Lohnzeilen WHERE JournalLfdNr = ?"), dao::Parameter{lfd}, dao::dbFailOnError);
        // A line keeps its number; a new line gets its number from the AutoIncrement field (Null
        // is written), which never gives a number twice and numbers in the order of the inserts.
        QSet<int> alteNummern;
        std::vector<int> neueNummern;
        std::size_t neue = 0;
        for (Lohnzeile& z : Lohnzeilen) {
            z.JournalLfdNr = lfd;
            if (z.Zeile > 0)
                alteNummern.insert(z.Zeile);
            else
                ++neue;
            db->Execute(intern::zeileEinfuegenSql(), intern::zeileWerte(z), dao::dbFailOnError);
            // An AutoIncrement number is the insert's id; it is taken over after the loop, so that
            // a failing line leaves the run's numbers as they were.
            if (z.Zeile <= 0 && d_->zeileAusEinfuegen)
                neueNummern.push_back(static_cast<int>(db->LetzteNeueId()));
        }
        if (neue > 0 && d_->zeileAusEinfuegen) {
            auto nr = neueNummern.cbegin();
            for (Lohnzeile& z : Lohnzeilen)
                if (z.Zeile <= 0)
                    z.Zeile = *nr++;
        } else if (neue > 0) {
            // The numbers given now are those of the run's lines that no kept line has, ascending.
            std::vector<int> vergeben;
            dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Zeile FROM Lohnzeilen WHERE JournalLfdNr = ? ORDER BY Zeile"),
                                                  dao::Parameter{lfd}, dao::dbOpenDynaset, dao::dbReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                const int nr = static_cast<int>(rs.Fields(0).alsLong());
                if (!alteNummern.contains(nr))
                    vergeben.push_back(nr);
            }
            rs.Close();
            if (vergeben.size() != neue)
                throw basis::Fehler(dao::fehler::DatensatzGeloescht, QStringLiteral("Die neuen Lohnzeilen wurden nicht gespeichert."));
            auto nr = vergeben.cbegin();
            for (Lohnzeile& z : Lohnzeilen)
                if (z.Zeile <= 0)
                    z.Zeile = *nr++;
        }
        if (eigeneTransaktion)
            ws.CommitTrans();
        J.LfdNr = lfd;
    } catch (...) {
        if (eigeneTransaktion) {
            try {
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
        }
        throw;
    }
}

int Abrechnung::KonfessionUmsetzen(int Code) const
{
    const int s = m_.MandantBundesland;
    switch (Code) {
    case 1: case 2: case 3: case 4: return 1;
    case 5:
        if (s == 1 || s == 4) return 6;
        if (s == 2 || s == 6 || s == 10 || s == 12 || s == 15) return 4;
        if (s == 3 || s == 9 || s == 17) return 3;
        if (s == 7 || s == 11) return 7;
        return 0;
    case 6:
        if (s == 2 || s == 4 || s == 6 || s == 11 || s == 12 || s == 15 || s == 16) return 3;
        if (s == 7) return 5;
        return 0;
    case 7: return 4;
    case 8: return 3;
    case 9: return 5;
    case 10: return 4;
    case 11:
        if (s == 4 || s == 7) return 4;
        if (s == 11) return 5;
        return 0;
    case 12: return 3;
    case 13: return 6;
    case 14:
        if (s == 1) return 5;
        if (s == 7) return 6;
        return 0;
    case 15:
        if (s == 4) return 5;
        if (s == 10) return 3;
        return 0;
    case 16: return 2;
    case 18: return 3;
    default: return 0;   // 0 "--", 17 "na", 19 "ih" and every other value
    }
}

} // namespace abrechnung
