#pragma once
// The open client: its database, the settings table, the nine shared table recordsets and the
// client values that the whole program works with. One object of this class is the running
// program's client (aktuellerMandant); tests make their own.
//
// What the client needs of the frame (password prompt, status bar, help line, list states) and of
// the year constants reaches it through MandantUmgebung, which the frame fills and tests fake.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace dao {
class Database;
class Workspace;
class Recordset;
} // namespace dao

namespace data {

class Mandant;
class Aenderungsmelder;

// The neighbours of the client database. Every hook has a harmless default, so a test or a tool
// that has no window can run the open as it is.
class MandantUmgebung {
public:
    virtual ~MandantUmgebung() = default;

    // The password of a program area (0: the client password asked by the open). Reads the stored
    // password through m.EinstellungLesen("VGStatus" + n + ":") and asks the user; true when none is
    // stored or the typed one matched. Default: true.
    virtual bool BereichsPasswort(Mandant& m, int bereich);

    // Sets the year constants for m.AbrJahr, m.AbrMonat and m.MandantBundesland. With
    // mitWaehrung it ends with m.WaehrungSetzen(m.AbrJahr, m.AbrMonat), which sets EuroAktiv and
    // Waehrung, writes the currency into the client row and shows it in panel 5. The default only
    // does that last step.
    virtual void JahresParameterSetzen(Mandant& m, bool mitWaehrung);

    // Status-bar panel 2..5 of the main window; a null tooltip leaves the tooltip as it is.
    virtual void StatusPanel(int panel, const QString& text, const QString& tooltip) { (void)panel; (void)text; (void)tooltip; }
    // The help line (panel 1); the empty text shows "Bereit".
    virtual void Hilfe(const QString& text) { (void)text; }
    // Hourglass on or off.
    virtual void Sanduhr(bool an) { (void)an; }
    // Loads (true) or saves (false) the states of the list definitions through the settings.
    virtual void ListenZustand(Mandant& m, bool laden) { (void)m; (void)laden; }

    // The program's own version information, used in captions and in "VersionsInfo".
    virtual QString AnwendungsTitel() const { return QStringLiteral("ZQ-Lohn"); }
    virtual QString ProduktName() const { return QStringLiteral("ZQ-Lohn"); }
    virtual int VersionHaupt() const;
    virtual int VersionNeben() const;
    virtual int VersionRevision() const;
};

class Mandant {
public:
    // Indexes of GlobaleRecordsets.
    enum Tabelle {
        TabPersonal = 0,
        TabLohnart = 1,
        TabKrankenkassen = 2,
        TabBanken = 3,
        TabLohngruppe = 4,
        TabLohnkonto = 5,
        TabDurchschnittsSollwerte = 6,
        TabMandanten = 7,
        TabJahreswerte = 8,
    };
    static constexpr int AnzahlGlobaleRecordsets = 9;

    // umgebung is not owned; nullptr uses the defaults.
    explicit Mandant(MandantUmgebung* umgebung = nullptr);
    ~Mandant();
    Mandant(const Mandant&) = delete;
    Mandant& operator=(const Mandant&) = delete;

    void setzeUmgebung(MandantUmgebung* umgebung);
    MandantUmgebung& umgebung();

    // ---- Program-wide values the open reads (the frame copies them in before an open) ----
    QString DatenPfad;     // folder of the client databases (with or without a trailing separator)
    QString ProgrammPfad;  // folder of the template "ZQLOHN.MDB"
    int MandantNr = 0;     // 0..999; the open writes back the Nr of the client row

    // ---- Values the open sets ----
    QString MandantDatei;  // DatenPfad + "DUDE" + three digits + ".MDB"
    int AbrMonat = 1;
    int AbrJahr = 1997;
    int MandantBundesland = 1;  // 1..17 (17 "Berlin-Ost")
    long FirmenKrankenkasseNr = 0;
    bool AkkordAusblenden = false;
    QString MonatsStatus;  // twelve characters "J"/"S"/"N"/blank
    bool UrlaubsVerbuchung = false;
    bool UrlaubVerbuchungNurmitLohnzeile = false;
    QString BetriebsNrUVTraeger;
    bool InsolvenzgeldUmlageBefreit = false;
    // Currency of the period last passed to WaehrungSetzen.
    bool EuroAktiv = false;
    QString Waehrung = QStringLiteral("DM");

    // Today's date for new-row defaults; tests replace it.
    std::function<QDate()> heute = [] { return QDate::currentDate(); };

    // ---- Operations ----
    // Ok in: ask the client password (area 0). Ok out: the database is open. Returns Ok. When the
    // password was wanted but could not be checked (the open failed before it was asked and no
    // repair helped), the client is not opened and the user is told so.
    bool MandantOeffnen(bool& Ok);
    void MandantSchliessen();
    // Copies the template into the data folder as the client Nummer; Leer empties the copy.
    // Returns true when the new client file is there (and MandantNr is Nummer).
    bool MandantAnlegen(int Nummer, bool Leer);
    // Repairs and compacts MandantDatei (which must be closed). Fehler is 0 on success.
    void MandantReparieren(long& Fehler);
    // The key after the highest Nr of GlobaleRecordsets(TabellenIndex); 1 for an empty table.
    QVariant NaechsteNr(int TabellenIndex);

    QString EinstellungLesen(const QString& Schluessel, const std::optional<QString>& Vorgabe = std::nullopt,
                             bool Memo = false, bool Roh = false);
    // A write that fails (the settings table is missing while the client is open, or the row cannot
    // be stored) is reported through the dialog service and the earlier value stays; returns whether
    // the value was stored. With no client open nothing is written and false is returned.
    bool EinstellungSchreiben(const QString& Schluessel, const QString& Inhalt, bool Memo = false);

    // The notice that a client still kept in DM must be converted; Gezeigt becomes true when shown.
    void EuroHinweis(bool& Gezeigt);
    // Sets EuroAktiv and Waehrung for a period, writes the currency into the client row in one
    // transaction and shows it in panel 5.
    void WaehrungSetzen(int jahr, int monat);

    // ---- The open database ----
    bool offen() const;
    dao::Database* MandantDB();
    // The workspace in which the client database is opened and transactions run.
    dao::Workspace& Arbeitsbereich();
    // The settings table (index "PrimaryKey"); nullptr while none is open.
    dao::Recordset* EinstellungenTab();
    // One of the nine shared table recordsets (index "PrimaryKey"); nullptr only for an index
    // outside 0..8. A recordset that could not be opened is an unset one whose every call raises
    // basis::Fehler 3420, so a partly opened client fails loudly instead of crashing.
    dao::Recordset* GlobaleRecordsets(int index);

    // The change notifier of this client (see Aenderungsmelder.h).
    Aenderungsmelder& melder();

    // The file name of a client number inside a data folder: "DUDE007.MDB".
    static QString DateiName(int nummer);
    static QString DateiPfad(const QString& datenPfad, int nummer);
    // Whether a database has what the open needs to work with it as a client: the settings and the
    // nine shared tables, each with its key "PrimaryKey". Empty when so, else the first table missing
    // and why. Reads only.
    static QString TabellenPruefen(dao::Database& db);

private:
    struct Intern;
    std::unique_ptr<Intern> d;
    MandantUmgebung* umgebung_ = nullptr;
};

// The running program's client.
Mandant& aktuellerMandant();

} // namespace data
