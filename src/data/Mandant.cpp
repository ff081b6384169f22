/*
 * Keeps one client database open: a private Intern holds the workspace, the database, the settings
 * table and one table recordset per name in GlobaleTabellen, each on its PrimaryKey index, and
 * loslassen drops them together. MandantOeffnen builds that state: it creates a missing file from
 * the template, upgrades the schema, asks for the password and offers repair and retry on errors.
 * It then fills the public period and setting members, with fallbacks where a read fails. While
 * open, the year constants read the client row's EuroDatum through a hook this object sets and
 * removes. Prompts and status output go through MandantUmgebung.
 */
#include "data/Mandant.h"

#include "data/Aenderungsmelder.h"
#include "data/Reparatur.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/Vorlage.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Version.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "plattform/hilfen/Texte.h"

#include <array>

namespace data {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// MandantOeffnen opens these names in this order, so a name's position is its index into
// Intern::rs, GlobaleRecordsets and NaechsteNr, and indices such as TabMandanten must match it.
// TabellenPruefen checks the same names together with Einstellungen.
const std::array<const char*, Mandant::AnzahlGlobaleRecordsets> GlobaleTabellen = {
    "Personal", "Lohnart", "Krankenkassen", "Banken", "Lohngruppe", "Lohnkonto", "DurchschnittsSollwerte", "Mandanten",
    "Jahreswerte"};

// Leading and trailing blanks only, as the settings have always been trimmed.
QString ohneBlanks(const QString& s)
{
    // Only the space character is stripped, unlike QString::trimmed. For two spaces, 'a', a tab
    // and a space, a stops at 2 and e at 4, giving 'a' followed by the tab.
    int a = 0;
    int e = s.size();
    while (a < e && s.at(a) == QLatin1Char(' '))
        ++a;
    while (e > a && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(a, e - a);
}

// Sizes as "###,###,###,###,###": grouped by the locale, nothing for 0.
QString groesseText(qint64 n)
{
    if (n == 0)
        return QString();
    QLocale l;
    // Clearing OmitGroupSeparator forces the separators whatever the default locale's options are;
    // in a German locale 1234567 becomes 1.234.567.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(n);
}

class StandardUmgebung final : public MandantUmgebung {};

} // namespace

// ---- MandantUmgebung defaults ----

bool MandantUmgebung::BereichsPasswort(Mandant& m, int bereich)
{
    (void)m;
    (void)bereich;
    // The default grants every area without asking, so MandantOeffnen refuses no password unless
    // an environment overrides this.
    return true;
}

void MandantUmgebung::JahresParameterSetzen(Mandant& m, bool mitWaehrung)
{
    if (mitWaehrung)
        m.WaehrungSetzen(m.AbrJahr, m.AbrMonat);
}

int MandantUmgebung::VersionHaupt() const { return basis::VersionHaupt; }
int MandantUmgebung::VersionNeben() const { return basis::VersionNeben; }
int MandantUmgebung::VersionRevision() const { return basis::VersionRevision; }

// ---- Mandant ----

struct Mandant::Intern {
    dao::Workspace ws = dao::Workspace::Standard();
    dao::Database db;
    dao::Recordset einstellungen;
    std::array<dao::Recordset, AnzahlGlobaleRecordsets> rs;
    // True only while this object has installed its lambda, so an object that never set the hook
    // leaves it alone when unhooking.
    bool euroHaken = false;
    Aenderungsmelder melder;

    // The lambda captures this; removing it here keeps the global hook from calling into a
    // destroyed object.
    ~Intern() { euroHakenLoesen(); }

    // The year constants read the euro date of the open client through this hook, so that every
    // period's currency (the pay run's month included) follows the client row.
    void euroHakenSetzen()
    {
        // Each call reads the current row of the Mandanten recordset, so the hook is only usable
        // while rs holds that recordset open; loslassen removes the hook before dropping the
        // handles.
        konstanten::waehrungsAnbindung().EuroDatumLesen = [this] { return rs[TabMandanten]["EuroDatum"].Value(); };
        euroHaken = true;
    }
    void euroHakenLoesen()
    {
        if (euroHaken)
            konstanten::waehrungsAnbindung().EuroDatumLesen = nullptr;
        euroHaken = false;
    }

    // Drops the handles by assigning empty objects; where the file must be closed, callers call
    // Close first and then this.
    void loslassen()
    {
        euroHakenLoesen();
        db = dao::Database();
        einstellungen = dao::Recordset();
        for (auto& r : rs)
            r = dao::Recordset();
    }
};

Mandant::Mandant(MandantUmgebung* umgebung) : d(std::make_unique<Intern>()), umgebung_(umgebung) {}

Mandant::~Mandant() = default;

void Mandant::setzeUmgebung(MandantUmgebung* umgebung) { umgebung_ = umgebung; }

MandantUmgebung& Mandant::umgebung()
{
    static StandardUmgebung standard;
    return umgebung_ ? *umgebung_ : standard;
}

// A client counts as open exactly while the database handle is set; MandantDB and EinstellungenTab
// return null otherwise.
bool Mandant::offen() const { return d->db.istGesetzt(); }

dao::Database* Mandant::MandantDB() { return d->db.istGesetzt() ? &d->db : nullptr; }

dao::Workspace& Mandant::Arbeitsbereich() { return d->ws; }

Aenderungsmelder& Mandant::melder() { return d->melder; }

dao::Recordset* Mandant::EinstellungenTab() { return d->einstellungen.istGesetzt() ? &d->einstellungen : nullptr; }

dao::Recordset* Mandant::GlobaleRecordsets(int index)
{
    if (index < 0 || index >= AnzahlGlobaleRecordsets)
        return nullptr;
    return &d->rs[static_cast<std::size_t>(index)];
}

QString Mandant::DateiName(int nummer)
{
    // Pads to at least three digits: 7 gives DUDE007.MDB, and 1234 gives DUDE1234.MDB.
    return QStringLiteral("DUDE%1.MDB").arg(nummer, 3, 10, QLatin1Char('0'));
}

QString Mandant::DateiPfad(const QString& datenPfad, int nummer)
{
    QString pfad = datenPfad;
    // A separator is added only when missing, so "data" and 5 give data/DUDE005.MDB; an empty path
    // stays empty and yields the bare file name.
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/')) && !pfad.endsWith(QLatin1Char('\\')))
        pfad += QLatin1Char('/');
    return pfad + DateiName(nummer);
}

// Opens and closes each required table on its PrimaryKey index. Returns the message of the first
// table that fails, or the empty text when all of them open.
QString Mandant::TabellenPruefen(dao::Database& db)
{
    // The tables the open reads by their key; without one of them no client can be worked with.
    QStringList namen{QStringLiteral("Einstellungen")};
    for (const char* t : GlobaleTabellen)
        namen << QString::fromUtf8(t);
    for (const QString& t : namen) {
        try {
            dao::Recordset rs = db.OpenRecordset(t, dao::dbOpenTable);
            rs.SetIndex(QStringLiteral("PrimaryKey"));
            rs.Close();
        } catch (const basis::Fehler& f) {
            return QStringLiteral("Tabelle '") + t + QStringLiteral("': ") + f.beschreibung();
        }
    }
    return {};
}

// ---- Opening ----

bool Mandant::MandantOeffnen(bool& Ok)
{
    // On entry Ok says whether to ask for the password; on return it says whether the client
    // opened.
    const bool passwortFragen = Ok;
    MandantUmgebung& u = umgebung();

    // Anything open before is released first, so calling this again switches or reopens the
    // client.
    d->loslassen();
    MandantDatei = DateiPfad(DatenPfad, MandantNr);
    // A missing file is copied from the template and emptied; when that fails, MandantAnlegen
    // shows its own message.
    if (!QFileInfo::exists(MandantDatei))
        MandantAnlegen(MandantNr, true);

    // Until the shared recordsets are open, an error offers a repair and a new attempt.
    bool passwortGeprueft = false;
    // The loop ends only by break: after success, a refused password, a declined repair or a
    // failed repair. A successful repair starts another attempt, as often as the user agrees.
    for (;;) {
        // Reset on each attempt, so a check passed in an earlier attempt does not count for this
        // one.
        passwortGeprueft = false;
        try {
            d->db = d->ws.OpenDatabase(MandantDatei, dao::Modus::Geteilt);
            // The upgrade writes even when the password is refused afterwards: the password
            // itself lies in the settings of this database.
            SchemaAktualisieren(d->db);
            d->einstellungen = d->db.OpenRecordset(QStringLiteral("Einstellungen"), dao::dbOpenTable);
            d->einstellungen.SetIndex(QStringLiteral("PrimaryKey"));
            // On a refused password the database is closed and released, so Ok comes out false
            // without the repair question.
            if (passwortFragen && !u.BereichsPasswort(*this, 0)) {
                try {
                    d->db.Close();
                } catch (const basis::Fehler&) {
                }
                d->loslassen();
                break;
            }
            // Set before the shared recordsets open, so an error there leads to the repair offer
            // and not to the unchecked-password message below.
            passwortGeprueft = true;
            for (int i = 0; i < AnzahlGlobaleRecordsets; ++i) {
                dao::Recordset& r = d->rs[static_cast<std::size_t>(i)];
                r = d->db.OpenRecordset(QString::fromUtf8(GlobaleTabellen[static_cast<std::size_t>(i)]), dao::dbOpenTable);
                r.SetIndex(QStringLiteral("PrimaryKey"));
            }
            break;
        } catch (const basis::Fehler& f) {
            const QString text = QStringLiteral("Fehler beim Öffnen der Mandanten-Datenbank") + CrLf + MandantDatei + CrLf
                                 + QStringLiteral("Fehler: ") + QString::number(f.nummer()) + CrLf
                                 + QStringLiteral("Beschreibung: ") + f.beschreibung() + CrLf + CrLf
                                 + QStringLiteral("Möchten Sie jetzt eine Reparatur versuchen?");
            if (dialoge::MsgBox(text, dialoge::vbJaNein | dialoge::vbFrage, u.AnwendungsTitel()) != dialoge::vbJa)
                break;
            // The file must be closed for the repair; the retry opens it again.
            if (d->db.istGesetzt()) {
                try {
                    d->db.Close();
                } catch (const basis::Fehler&) {
                }
            }
            d->loslassen();
            long fehler = 0;
            // MandantReparieren reports success or a wrong file name itself. A nonzero Fehler ends
            // the loop with nothing open, so Ok turns false.
            MandantReparieren(fehler);
            if (fehler != 0) {
                dialoge::MsgBox(QStringLiteral("Die Reparatur konnte nicht erfolgreich durchgeführt werden!"), dialoge::vbNurOK,
                                u.AnwendungsTitel());
                break;
            }
        }
    }

    // A client whose password was wanted but never checked must not open, or a failing settings
    // table would be a way around the password.
    if (passwortFragen && !passwortGeprueft && d->db.istGesetzt()) {
        // Reached when the schema upgrade or the settings table failed and the repair was
        // declined, leaving the database set. loslassen drops the handle even if Close fails, so
        // Ok turns false.
        try {
            d->db.Close();
        } catch (const basis::Fehler&) {
        }
        d->loslassen();
        dialoge::MsgBox(QStringLiteral("Das Mandanten-Passwort konnte nicht geprüft werden.") + CrLf + CrLf
                            + QStringLiteral("Der Mandant wird nicht geöffnet!"),
                        dialoge::vbNurOK | dialoge::vbAusruf, u.AnwendungsTitel());
    }

    Ok = d->db.istGesetzt();
    if (!Ok)
        return false;

    // From here on a failing step is skipped: its value keeps the rule's fallback.
    auto einzeln = [](auto&& f) {
        try {
            f();
        } catch (const basis::Fehler&) {
        }
    };

    dao::Recordset& mrs = d->rs[TabMandanten];
    // Set before the first read of the client row, so the year constants read this client's
    // EuroDatum from here on.
    d->euroHakenSetzen();
    einzeln([&] {
        // An empty Mandanten table gets one row built from today's date: the current month and
        // year as pay period, the year also as start year of the accounts, month 1 as start month
        // and Bundesland 1. EuroDatum is set only when today's year is 2002 or later.
        if (mrs.RecordCount() == 0) {
            const QDate h = heute();
            mrs.AddNew();
            mrs["Nr"] = MandantNr;
            mrs["Suchname"] = QStringLiteral("Neuer Mandant ") + QString::number(MandantNr);
            mrs["Aktueller Abrechnungsmonat"] = h.month();
            mrs["Aktuelles Abrechnungsjahr"] = h.year();
            mrs["Startjahr Lohnkonten"] = h.year();
            mrs["Startmonat Lohnkonten"] = 1;
            mrs["Bundesland"] = 1;
            if (h.year() >= 2002)
                mrs["EuroDatum"] = QDate(1999, 1, 1);
            mrs.Update();
            // The bookmark makes the new row current, so the reads below see it rather than the
            // position before AddNew.
            mrs.SetBookmark(mrs.LastModified());
        } else {
            // The first row is taken as the client row. A Nr that differs from the file's number
            // is rewritten, so the file number wins; a null Nr is left as it is.
            mrs.MoveFirst();
            const dao::Field nr = mrs["Nr"];
            if (!nr.istNull() && nr.alsLong() != MandantNr) {
                mrs.Edit();
                mrs["Nr"] = MandantNr;
                mrs.Update();
                mrs.SetBookmark(mrs.LastModified());
            }
        }
    });

    einzeln([&] {
        const dao::Field nr = mrs["Nr"];
        if (!nr.istNull())
            MandantNr = static_cast<int>(nr.alsLong());
    });
    // These fixed fallbacks are set before the reads, so a failing read leaves these values and
    // not those of a client opened earlier.
    AbrMonat = 1;
    AbrJahr = 1997;
    MandantBundesland = 1;
    FirmenKrankenkasseNr = 0;
    BetriebsNrUVTraeger.clear();
    InsolvenzgeldUmlageBefreit = false;
    // Each field is read in its own step, so one missing column does not stop the others; each
    // stored value passes through hilfen::Begrenzen with the bounds shown.
    einzeln([&] { AbrMonat = hilfen::Begrenzen(mrs["Aktueller Abrechnungsmonat"].Value(), 1, 12); });
    einzeln([&] { AbrJahr = hilfen::Begrenzen(mrs["Aktuelles Abrechnungsjahr"].Value(), 1997, 2100); });
    einzeln([&] { MandantBundesland = hilfen::Begrenzen(mrs["Bundesland"].Value(), 1, 17); });
    einzeln([&] { FirmenKrankenkasseNr = mrs["Krankenkassen-Nr"].alsLong(); });
    AkkordAusblenden = registry::LiesBool(EinstellungLesen(QStringLiteral("AkkordAusblenden"), QStringLiteral("0")));
    // The key carries the pay year, so a year of 2005 reads AbgeschlosseneMonate2005. The text is
    // padded with spaces or cut to exactly 12 characters, so "XX" gets ten trailing spaces.
    MonatsStatus = EinstellungLesen(QStringLiteral("AbgeschlosseneMonate") + QString::number(AbrJahr))
                       .leftJustified(12, QLatin1Char(' '), true);
    UrlaubsVerbuchung = registry::LiesBool(EinstellungLesen(QStringLiteral("UrlaubsVerbuchung"), QStringLiteral("0")));
    UrlaubVerbuchungNurmitLohnzeile =
        registry::LiesBool(EinstellungLesen(QStringLiteral("UrlaubVerbuchungNurmitLohnzeile"), QStringLiteral("0")));
    einzeln([&] { BetriebsNrUVTraeger = mrs[QStringLiteral("BetriebsNrUnfallversicherungsträger")].alsText(); });
    einzeln([&] { InsolvenzgeldUmlageBefreit = mrs["InsolvenzgeldUmlageBefreiung"].alsBool(); });

    // The levy-fund column of the pay runs, filled with the client's levy fund in every run.
    einzeln([&] {
        // Adds the column to Lohnjournal only while it is missing and fills every existing row
        // with FirmenKrankenkasseNr, which must therefore be read before this step.
        dao::TableDef td = d->db.TableDefs()[QStringLiteral("Lohnjournal")];
        if (td.Fields().enthaelt(QString::fromUtf8(schema::UmlagenKKNrFeld)))
            return;
        d->ws.BeginTrans();
        try {
            // The SQL below names the column UmlagenKKNr literally, so schema::UmlagenKKNrFeld
            // must hold that same name.
            td.Fields().Append(td.CreateField(QString::fromUtf8(schema::UmlagenKKNrFeld), dao::dbLong));
            d->db.Execute(QStringLiteral("UPDATE Lohnjournal SET UmlagenKKNr = ?"),
                          dao::Parameter{static_cast<qlonglong>(FirmenKrankenkasseNr)});
            d->ws.CommitTrans();
        } catch (...) {
            d->ws.Rollback();
            throw;
        }
    });

    // A sample client at its first open: its January run and account row get the columns the lines
    // above added empty.
    BeispielmandantVervollstaendigen(d->db);

    // With true, the default sets the currency from AbrJahr and AbrMonat, so this call must follow
    // the reads above.
    einzeln([&] { u.JahresParameterSetzen(*this, true); });

    einzeln([&] {
        u.StatusPanel(2, hilfen::Monatsname(AbrMonat, false) + QStringLiteral(" - ") + QString::number(AbrJahr), QString());
        const QString tip = QStringLiteral("Mandant-Nr: ") + QString::number(MandantNr) + QStringLiteral("  Datenbank: ")
                            + MandantDatei;
        u.StatusPanel(3, QString::number(MandantNr), tip);
        QString suchname;
        einzeln([&] { suchname = mrs["Suchname"].alsText(); });
        u.StatusPanel(4, suchname, tip);
    });

    einzeln([&] { u.ListenZustand(*this, true); });

    bool gezeigt = false;
    // Runs after the currency was set above, because the notice is skipped once EuroAktiv is true.
    EuroHinweis(gezeigt);

    if (AbrJahr > 2024) {
        const QString text =
            QStringLiteral("Achtung!") + CrLf
            + QStringLiteral("Im Programm sind diverse jahresabhängige Sozialversicherungswerte wie ")
            + QStringLiteral("Bemessungsgrenzen etc. und die gesetzlich festgelegten Lohnsteuertabellen ")
            + QStringLiteral("nur bis einschließlich 2024 enthalten!") + CrLf + CrLf
            + QStringLiteral("Eine korrekte Erstellung von Abrechnungen ist daher in der Regel nicht mehr ")
            + QStringLiteral("möglich! Bitte erkundigen Sie sich bei uns nach einem aktualisierten Update.");
        einzeln([&] {
            dialoge::MsgBox(text, dialoge::vbNurOK | dialoge::vbAusruf,
                            u.ProduktName() + QLatin1Char(' ') + QString::number(u.VersionHaupt())
                                + QStringLiteral(" / Jahreshinweis"));
        });
    }
    return Ok;
}

// Warns only from pay year 2002 on, and only while EuroAktiv is still false. Gezeigt is set only
// after the message was shown; otherwise it keeps the value the caller passed.
void Mandant::EuroHinweis(bool& Gezeigt)
{
    if (AbrJahr < 2002 || EuroAktiv)
        return;
    const QString text = QStringLiteral("Achtung! Euro-Umstellung ist notwendig!") + CrLf + CrLf
                         + QStringLiteral("Ab 2002 sind Abrechnungen und damit verbundene Auswertungen nur noch") + CrLf
                         + QStringLiteral("in Euro möglich. Die Lohnsteuertabellen und diverse Bemessungsgrenzen") + CrLf
                         + QStringLiteral("werden ebenfalls nur noch in Euro vom Gesetzgeber festgelegt.") + CrLf + CrLf
                         + QStringLiteral("Sie müssen daher mit Stammdaten / Mandanten-Angaben die Euro-Umstellung") + CrLf
                         + QStringLiteral("durchführen!");
    try {
        dialoge::MsgBox(text, dialoge::vbNurOK | dialoge::vbAusruf, QStringLiteral("ZQ-Lohn Euro-Hinweis"));
    } catch (const basis::Fehler&) {
        return;
    }
    Gezeigt = true;
}

// EuroAktiv is true when jahr is at least 1999 and the first day of the month is on or after
// EuroDatum. With EuroDatum on 15 March of year Y, March of Y stays DM and April turns EUR. An
// unset recordset, an invalid date or a read error gives DM.
void Mandant::WaehrungSetzen(int jahr, int monat)
{
    EuroAktiv = false;
    try {
        if (jahr >= 1999 && d->rs[TabMandanten].istGesetzt()) {
            const QDate euroDatum = d->rs[TabMandanten]["EuroDatum"].alsDatum();
            if (euroDatum.isValid() && QDate(jahr, monat, 1) >= euroDatum)
                EuroAktiv = true;
        }
    } catch (const basis::Fehler&) {
    }
    Waehrung = EuroAktiv ? QStringLiteral("EUR") : QStringLiteral("DM");
    if (d->db.istGesetzt()) {
        try {
            d->ws.BeginTrans();
            try {
                // Writes the currency into every Mandanten row. A failure is rolled back and
                // ignored, and panel 5 is updated either way, even with no database open.
                d->db.Execute(QStringLiteral("UPDATE Mandanten SET Währung = ?"), dao::Parameter{Waehrung});
                d->ws.CommitTrans();
            } catch (const basis::Fehler&) {
                d->ws.Rollback();
            }
        } catch (const basis::Fehler&) {
        }
    }
    umgebung().StatusPanel(5, Waehrung, QString());
}

// ---- Closing ----

void Mandant::MandantSchliessen()
{
    // Saves the list state and the version as "main.minor.revision", then closes. On an error the
    // message advises quitting and the handles are kept, so the client still counts as open.
    if (d->db.istGesetzt()) {
        MandantUmgebung& u = umgebung();
        try {
            u.ListenZustand(*this, false);
            EinstellungSchreiben(QStringLiteral("VersionsInfo"), QString::number(u.VersionHaupt()) + QLatin1Char('.')
                                                                     + QString::number(u.VersionNeben()) + QLatin1Char('.')
                                                                     + QString::number(u.VersionRevision()));
            d->db.Close();
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(QStringLiteral("Fehler beim Schließen der Hauptdatenbank") + CrLf + CrLf + QStringLiteral("Fehler: ")
                                + QString::number(f.nummer()) + CrLf + QStringLiteral("Beschreibung: ") + f.beschreibung()
                                + CrLf + CrLf + QStringLiteral("Abbruch des Programms wird empfohlen!"),
                            dialoge::vbNurOK, u.AnwendungsTitel());
            return;
        }
    }
    d->loslassen();
}

// ---- Settings ----

QString Mandant::EinstellungLesen(const QString& Schluessel, const std::optional<QString>& Vorgabe, bool Memo, bool Roh)
{
    // Looks the key up on the settings index. Memo reads memowert; otherwise Wert is read with
    // outer spaces removed, or untrimmed when Roh is set and the value is not null. Vorgabe
    // replaces an empty result, so a stored " 1 " gives "1", but a blank-only value without Roh
    // gives Vorgabe. A read error counts as not found.
    QString ergebnis;
    if (d->einstellungen.istGesetzt()) {
        try {
            dao::Recordset& t = d->einstellungen;
            t.Seek(QStringLiteral("="), Schluessel);
            if (!t.NoMatch()) {
                if (Memo) {
                    ergebnis = ohneBlanks(t["memowert"].alsText());
                } else {
                    const dao::Field wert = t["Wert"];
                    ergebnis = ohneBlanks(wert.alsText());
                    if (Roh && !wert.istNull())
                        ergebnis = wert.alsText();
                }
            }
        } catch (const basis::Fehler&) {
        }
    }
    if (ergebnis.isEmpty() && Vorgabe)
        ergebnis = *Vorgabe;
    return ergebnis;
}

// Returns false without a message when no database is open, and with message 3420 when the
// settings table is not open.
bool Mandant::EinstellungSchreiben(const QString& Schluessel, const QString& Inhalt, bool Memo)
{
    if (!d->db.istGesetzt())
        return false;
    auto melden = [&](long nummer, const QString& beschreibung) {
        dialoge::MsgBox(QStringLiteral("Die Einstellung „") + Schluessel + QStringLiteral("“ konnte nicht gespeichert werden!")
                            + CrLf + CrLf + QStringLiteral("Fehler: ") + QString::number(nummer) + CrLf
                            + QStringLiteral("Beschreibung: ") + beschreibung,
                        dialoge::vbNurOK | dialoge::vbKritisch, umgebung().AnwendungsTitel());
    };
    if (!d->einstellungen.istGesetzt()) {
        melden(3420, QStringLiteral("Die Tabelle „Einstellungen“ ist nicht geöffnet."));
        return false;
    }
    dao::Recordset& t = d->einstellungen;
    try {
        t.Seek(QStringLiteral("="), Schluessel);
        if (t.NoMatch()) {
            t.AddNew();
            t["Einstellung"] = Schluessel;
        } else {
            t.Edit();
        }
        t[Memo ? "memowert" : "Wert"] = Inhalt;
        t.Update();
        return true;
    } catch (const basis::Fehler& f) {
        // A pending AddNew or Edit is cancelled, so the next call on the shared recordset starts
        // without an open edit.
        try {
            if (t.EditMode() != dao::dbEditNone)
                t.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        melden(f.nummer(), f.beschreibung());
        return false;
    }
}

// ---- Next free key ----

QVariant Mandant::NaechsteNr(int TabellenIndex)
{
    // The candidate is the Nr of the last row in the order of the index set at open. An empty
    // table, an index outside the range or a read error gives "0", which then goes to
    // hilfen::NaechsterWert.
    QVariant kandidat;
    if (TabellenIndex >= 0 && TabellenIndex < AnzahlGlobaleRecordsets) {
        try {
            dao::Recordset& r = d->rs[static_cast<std::size_t>(TabellenIndex)];
            if (r.RecordCount() > 0) {
                r.MoveLast();
                kandidat = r["Nr"].Value();
            }
        } catch (const basis::Fehler&) {
        }
    }
    if (kandidat.isNull() || !kandidat.isValid())
        kandidat = QStringLiteral("0");
    return hilfen::NaechsterWert(kandidat);
}

// ---- Creating ----

bool Mandant::MandantAnlegen(int Nummer, bool Leer)
{
    // Copies the template from ProgrammPfad, or from the current folder when that is empty, to the
    // client file of Nummer. Leer empties the copy; otherwise the sample data stays. Returns true
    // only when the client was created.
    MandantUmgebung& u = umgebung();
    const QString titel = u.AnwendungsTitel();
    const QString vorlage = QDir(ProgrammPfad.isEmpty() ? QStringLiteral(".") : ProgrammPfad)
                                .filePath(QString::fromUtf8(VorlageDateiName));
    if (!QFileInfo::exists(vorlage)) {
        dialoge::MsgBox(QStringLiteral("Die Datenbank") + CrLf + vorlage + QStringLiteral(" ist nicht vorhanden!") + CrLf + CrLf
                            + QStringLiteral("Das Programm muss neu installiert werden, wobei die Komponente Muster-Datenbank")
                            + CrLf + QStringLiteral("einzuschalten ist! Erst danach können Sie einen neuen Mandanten erzeugen!"),
                        dialoge::vbNurOK, titel);
        return false;
    }

    u.Sanduhr(true);
    u.Hilfe(QStringLiteral("Mandanten-Datenbank wird umkopiert..."));
    const QString ziel = DateiPfad(DatenPfad, Nummer);
    bool erfolg = false;

    // An existing client database is never replaced.
    long nr = 0;
    QString beschreibung;
    // Checked in this order: existing target, missing folder, failed copy, each with its own
    // number in the message. A partial copy is removed.
    if (QFileInfo::exists(ziel)) {
        nr = 58;
        beschreibung = QStringLiteral("Datei existiert bereits");
    } else if (!QFileInfo(QFileInfo(ziel).absolutePath()).isDir()) {
        nr = 76;
        beschreibung = QStringLiteral("Pfad nicht gefunden");
    } else if (!QFile::copy(vorlage, ziel)) {
        nr = 75;
        beschreibung = QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
        QFile::remove(ziel);
    } else {
        // Payroll data: readable and writable by its user only, whatever the template's mode (the
        // program folder may even be read-only).
        QFile(ziel).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (nr != 0) {
        dialoge::MsgBox(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!") + CrLf + QStringLiteral("Quelldatei: ")
                            + vorlage + CrLf + QStringLiteral("Zieldatei: ") + ziel + CrLf + CrLf + QStringLiteral("Nr: ")
                            + QString::number(nr) + CrLf + QStringLiteral("Beschreibung: ") + beschreibung,
                        dialoge::vbNurOK, titel);
    } else if (Leer) {
        // Emptied with the file held exclusively; a copy that cannot be emptied completely is
        // removed again, so no client starts with the sample data by mistake.
        try {
            // Opened exclusively while it is emptied. All deletes run in one transaction, so a
            // failure rolls them back together.
            dao::Database db = dao::Database::Oeffnen(ziel, dao::Modus::Exklusiv);
            u.Hilfe(QStringLiteral("Mandanten-Datenbank wird bearbeitet..."));
            try {
                dao::Workspace ws = db.Workspace();
                ws.BeginTrans();
                try {
                    QStringList tabellen;
                    const dao::TableDefs tds = db.TableDefs();
                    for (int i = 0; i < tds.Count(); ++i) {
                        const dao::TableDef td = tds[i];
                        if ((td.Attributes() & dao::dbSystemObject) != 0 || !td.Updatable())
                            continue;
                        tabellen << td.Name();
                    }
                    // Relations may refuse a delete until the rows that hang on a table are gone:
                    // go round until every table is empty or a round achieves nothing.
                    QStringList offen = tabellen;
                    // Holds the last delete error of a round; it is thrown when a whole round
                    // fails. With tables A and B, where rows of B hang on A and A is listed first,
                    // round 1 fails on A and empties B, and round 2 empties A.
                    basis::Fehler letzter(0, QString());
                    while (!offen.isEmpty()) {
                        QStringList rest;
                        for (const QString& t : offen) {
                            try {
                                db.Execute(QStringLiteral("DELETE * FROM [") + t + QLatin1Char(']'), dao::dbFailOnError);
                            } catch (const basis::Fehler& f) {
                                letzter = f;
                                rest << t;
                            }
                        }
                        // A round that empties nothing ends the loop with an error instead of
                        // repeating forever.
                        if (rest.size() == offen.size())
                            throw letzter;
                        offen = rest;
                    }
                    for (const QString& t : tabellen) {
                        dao::Recordset n = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM [") + t + QLatin1Char(']'),
                                                            dao::dbOpenSnapshot);
                        if (n["n"].alsLong() != 0)
                            throw basis::Fehler(dao::fehler::VerknuepfteDatensaetze,
                                                QStringLiteral("Die Tabelle ") + t + QStringLiteral(" ist nicht leer."));
                    }
                    dao::QueryDefs qd = db.QueryDefs();
                    while (qd.Count() > 0) {
                        const int vorher = qd.Count();
                        qd.Delete(qd[0].Name());
                        if (qd.Count() >= vorher)
                            throw basis::Fehler(dao::fehler::Allgemein, QStringLiteral("Abfrage nicht löschbar"));
                    }
                    ws.CommitTrans();
                } catch (...) {
                    ws.Rollback();
                    throw;
                }
                db.Close();
            } catch (...) {
                try {
                    db.Close();
                } catch (const basis::Fehler&) {
                }
                throw;
            }
            MandantNr = Nummer;
            erfolg = true;
            dialoge::MsgBox(QStringLiteral("Der neue Mandant mit der Nr: ") + QString::number(Nummer)
                                + QStringLiteral(" wurde angelegt!") + CrLf + CrLf
                                + QStringLiteral("Bitte prüfen Sie die Mandanten-Einstellungen mit Stammdaten/Mandanten-Angaben!"),
                            dialoge::vbNurOK, titel);
        } catch (const basis::Fehler& f) {
            QFile::remove(ziel);
            dialoge::MsgBox(QStringLiteral("Die neue Mandanten-Datenbank konnte nicht geleert werden!") + CrLf
                                + QStringLiteral("Zieldatei: ") + ziel + CrLf + CrLf + QStringLiteral("Nr: ")
                                + QString::number(f.nummer()) + CrLf + QStringLiteral("Beschreibung: ") + f.beschreibung() + CrLf
                                + CrLf + QStringLiteral("Der Mandant wurde nicht angelegt."),
                            dialoge::vbNurOK, titel);
        }
    } else {
        MandantNr = Nummer;
        erfolg = true;
        dialoge::MsgBox(QStringLiteral("Der Beispiel-Mandant wurde angelegt!"), dialoge::vbNurOK, titel);
    }
    u.Sanduhr(false);
    u.Hilfe(QString());
    return erfolg;
}

// ---- Repairing ----

void Mandant::MandantReparieren(long& Fehler)
{
    // Repairs the file at MandantDatei and shows its progress as help text. A wrong extension and
    // a success are reported here; any other error is reported only through Fehler, for the caller
    // to handle.
    MandantUmgebung& u = umgebung();
    Fehler = 0;
    u.Hilfe(MandantDatei + QStringLiteral(" wird repariert..."));
    u.Sanduhr(true);
    const ReparaturErgebnis e = DateiReparieren(MandantDatei, [&u](const QString& t) { u.Hilfe(t); });
    if (e.nameFalsch) {
        u.Sanduhr(false);
        dialoge::MsgBox(QStringLiteral("Der Name der aktuellen Datenbank ist nicht korrekt! Die Endung muß .MDB sein"),
                        dialoge::vbNurOK, u.AnwendungsTitel());
    } else if (e.fehler == 0) {
        u.Sanduhr(false);
        dialoge::MsgBox(QStringLiteral("Die Mandanten-Datenbank") + CrLf + CrLf + MandantDatei + CrLf + CrLf
                            + QStringLiteral("wurde erfolgreich komprimiert/repariert!") + CrLf + CrLf
                            + QStringLiteral("Alte Größe: ") + groesseText(e.alteGroesse) + QStringLiteral(" Bytes") + CrLf
                            + QStringLiteral("Neue Größe: ") + groesseText(e.neueGroesse) + QStringLiteral(" Bytes"),
                        dialoge::vbNurOK, u.AnwendungsTitel());
    }
    Fehler = e.fehler;
    u.Sanduhr(false);
    u.Hilfe(QString());
}

// One process-wide client, built on the first call.
Mandant& aktuellerMandant()
{
    static Mandant m;
    return m;
}

} // namespace data
