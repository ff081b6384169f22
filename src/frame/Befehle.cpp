/*
 * Defines the static tables of menus, submenus and toolbar buttons for the main window and
 * dispatches their clicks. Items are built by e, which makes a "-" caption never need an open
 * client; sub adds a submenu index. Menueleiste and Untermenues build their tables on first call
 * and return the same static vectors, so pointers from MenueEintragSuchen stay valid.
 * Befehle::ausfuehren checks erlaubt against these tables, then hands the index to one handler per
 * menu. The handlers mostly ask an area password through the client's environment and open a named
 * window through the frame.
 */
#include "frame/Befehle.h"
#include "data/Mandant.h"
#include "frame/Mandantendateien.h"
#include "frame/Monat.h"
#include "frame/Passwort.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Recordset.h"
#include "plattform/dialoge/Dialoge.h"

namespace frame {

namespace {
const QString CR = QStringLiteral("\r");

// By default an item has no password area, no close-all and needs an client. A separator is forced
// to need none: e(M::Datei, 1, "-") yields brauchtMandant false although the default is true.
MenueEintrag e(Menue m, int i, const char* text, int bereich = -1, bool alleSchliessen = false, bool brauchtMandant = true)
{
    MenueEintrag x;
    x.menue = m;
    x.index = i;
    x.text = QString::fromUtf8(text);
    x.bereich = bereich;
    x.alleSchliessen = alleSchliessen;
    x.brauchtMandant = brauchtMandant && x.text != QLatin1String("-");
    return x;
}

// A submenu item keeps e's defaults, so it needs an open client. untermenue is a position in the
// list built by baueUntermenues.
MenueEintrag sub(Menue m, int i, const char* text, int untermenue)
{
    MenueEintrag x = e(m, i, text);
    x.untermenue = untermenue;
    return x;
}

std::vector<MenueDefinition> baueLeiste()
{
    using M = Menue;
    // The indices are the handlers' case numbers, and separators take their own index, so datei's
    // case 9 is "&Ende". "&Ende" passes brauchtMandant false, so the program can be quit with no
    // client open.
    MenueDefinition datei{M::Datei, QStringLiteral("&Datei"),
                          {e(M::Datei, 0, "&Allgemeine Einstellungen", 1), e(M::Datei, 1, "-"), e(M::Datei, 2, "&Datensicherung", 2, true),
                           e(M::Datei, 3, "Datenr&ücksicherung", 3, true), e(M::Datei, 4, "-"), e(M::Datei, 5, "Daten-&Laufwerk", 4, true),
                           e(M::Datei, 6, "-"), sub(M::Datei, 7, "&Reparatur", 0), e(M::Datei, 8, "-"),
                           e(M::Datei, 9, "&Ende", -1, false, false)}};
    MenueDefinition stamm{M::Stammdaten, QStringLiteral("&Stammdaten"),
                          {e(M::Stammdaten, 0, "&Personal", 6), e(M::Stammdaten, 1, "&Lohnarten", 7),
                           e(M::Stammdaten, 2, "Lohn&gruppen", 8), e(M::Stammdaten, 3, "&Krankenkassen", 10),
                           e(M::Stammdaten, 4, "&Banken", 11), e(M::Stammdaten, 5, "-"), e(M::Stammdaten, 6, "P&ersonal-Lohnkonten", 12),
                           e(M::Stammdaten, 7, "&Firmen-Lohnkonto", 13), e(M::Stammdaten, 8, "-"),
                           e(M::Stammdaten, 9, "&Mandanten-Angaben", 14), e(M::Stammdaten, 10, "FiB&u-Konten", 15),
                           e(M::Stammdaten, 11, "&Neuen Mandanten anlegen", 16, true),
                           e(M::Stammdaten, 12, "&Vorhandenen Mandanten löschen", 17, true), e(M::Stammdaten, 13, "-"),
                           e(M::Stammdaten, 14, "Mandanten-Daten umk&opieren", 18, true),
                           e(M::Stammdaten, 15, "Beispiel-Mandant &installieren", 19, true),
                           e(M::Stammdaten, 16, "Mandanten-&Wechsel", 20, true),
                           e(M::Stammdaten, 17, "Archivierung (GDPdU / DLS)", 38, true)}};
    // The ELStAM item, index 11, carries no password area, and abrechnung asks no password for it.
    MenueDefinition abr{M::Abrechnung, QStringLiteral("&Abrechnung"),
                        {e(M::Abrechnung, 0, "&Bearbeiten", 21), e(M::Abrechnung, 1, "-"), e(M::Abrechnung, 2, "&Lohnjournal", 22),
                         e(M::Abrechnung, 3, "&Zahlungsliste", 23), e(M::Abrechnung, 4, "&Festabzugs-Zahlungen", 24),
                         sub(M::Abrechnung, 5, "Lohn&steuer-Meldungen", 1), sub(M::Abrechnung, 6, "&Krankenkassen-Meldungen", 2),
                         e(M::Abrechnung, 7, "-"), e(M::Abrechnung, 8, "Monat &einstellen", 27),
                         e(M::Abrechnung, 9, "&Monatsabschluß/Buchungsliste", 28, true), e(M::Abrechnung, 10, "&Jahreswechsel", 29, true),
                         e(M::Abrechnung, 11, "Elektronische Lohnsteuerkarte (ELStAM)"), e(M::Abrechnung, 12, "-"),
                         e(M::Abrechnung, 13, "&Prüfen", 30)}};
    MenueDefinition listen{M::Listen, QStringLiteral("&Listen"),
                           {e(M::Listen, 0, "&Personal", 31), e(M::Listen, 1, "&Krankenkassen", 32), e(M::Listen, 2, "&Banken", 33),
                            e(M::Listen, 3, "&Lohnarten", 34), e(M::Listen, 4, "Lohn&gruppen", 35), e(M::Listen, 5, "-"),
                            e(M::Listen, 6, "Lohn&steuertabellen", 36), e(M::Listen, 7, "&Gehalts-Rechner", 37)}};
    // The last Listen item, index 7, is hidden. erlaubt refuses hidden items, so neither the menu
    // nor a direct ausfuehren call reaches listen with it.
    listen.eintraege.back().sichtbar = false;
    // Window and help commands pass brauchtMandant false, so they work with no client open.
    MenueDefinition fenster{M::Fenster, QStringLiteral("Fenster"),
                            {e(M::Fenster, 0, "Überlappend", -1, false, false), e(M::Fenster, 1, "Untereinander", -1, false, false),
                             e(M::Fenster, 2, "Nebeneinander", -1, false, false), e(M::Fenster, 3, "Symbole anordnen", -1, false, false),
                             e(M::Fenster, 4, "Alle schließen", -1, false, false)}};
    // Index 3, the web update, is the only item of this menu that asks to close all windows.
    MenueDefinition info{M::Info, QStringLiteral("?"),
                         {e(M::Info, 0, "&Hilfethemen...", -1, false, false), e(M::Info, 1, "&Suchen in der Hilfe...", -1, false, false),
                          e(M::Info, 2, "-"), e(M::Info, 3, "Update im Web suchen...", -1, true, false),
                          e(M::Info, 4, "Info über...", -1, false, false)}};
    // Only the first help item gets a shortcut key.
    info.eintraege[0].kurztaste = QStringLiteral("F1");
    return {datei, stamm, abr, listen, fenster, info};
}

std::vector<MenueDefinition> baueUntermenues()
{
    using M = Menue;
    // The order of this list is the untermenue index used by sub: 0 is Reparatur, 1 is
    // LStMeldungen and 2 is KKMeldungen. Every Reparatur entry carries area 5 and close-all.
    return {MenueDefinition{M::Reparatur, QStringLiteral("&Reparatur"),
                            {e(M::Reparatur, 0, "&Komprimieren/Reparieren", 5, true), e(M::Reparatur, 1, "&Alle Mandanten reparieren", 5, true),
                             e(M::Reparatur, 2, "-"), e(M::Reparatur, 3, "&Interne Abfragen löschen", 5, true)}},
            MenueDefinition{M::LStMeldungen, QStringLiteral("Lohn&steuer-Meldungen"),
                            {e(M::LStMeldungen, 0, "Lohnsteueranmeldung", 25), e(M::LStMeldungen, 1, "Lohnsteuerbescheinigung", 25)}},
            MenueDefinition{M::KKMeldungen, QStringLiteral("&Krankenkassen-Meldungen"),
                            {e(M::KKMeldungen, 0, "&Abrechnungen", 26), e(M::KKMeldungen, 1, "&Meldewesen", 26)}}};
}

// Each entry maps a toolbar key to a menu item, so toolbar clicks pass the same erlaubt check and
// handler as the menu.
struct WerkzeugZiel {
    const char* schluessel;
    Menue menue;
    int index;
};
// "Ende" and "Schrift" have no menu item of their own.
const WerkzeugZiel werkzeugZiele[] = {
    {"Personal", Menue::Stammdaten, 0},     {"Lohnart", Menue::Stammdaten, 1},        {"Abrechnung", Menue::Abrechnung, 0},
    {"Lohnjournal", Menue::Abrechnung, 2},  {"Sichern", Menue::Datei, 2},              {"Optionen", Menue::Datei, 0},
    {"Personalliste", Menue::Listen, 0},    {"Lohnartliste", Menue::Listen, 3},        {"Meldewesen", Menue::KKMeldungen, 1},
    {"Krankenkassen", Menue::Stammdaten, 3}, {"Banken", Menue::Stammdaten, 4},         {"Lohngruppen", Menue::Stammdaten, 2},
    {"Lohnkonto", Menue::Stammdaten, 6},    {"Zahlungsliste", Menue::Abrechnung, 3},   {"Festabzugsliste", Menue::Abrechnung, 4},
    {"Lohnsteueranmeldung", Menue::LStMeldungen, 0}, {"Beitragsnachweis", Menue::KKMeldungen, 0}, {"ELStAM", Menue::Abrechnung, 11},
};

// A linear search over the 18 entries. An unknown key gives nullptr, which werkzeug ignores and
// werkzeugErlaubt treats as not allowed.
const WerkzeugZiel* werkzeugZiel(const QString& schluessel)
{
    for (const auto& z : werkzeugZiele)
        if (schluessel == QLatin1String(z.schluessel))
            return &z;
    return nullptr;
}
} // namespace

const std::vector<MenueDefinition>& Menueleiste()
{
    // Built on the first call; the local static is initialised once and the reference stays valid
    // for the rest of the run.
    static const auto l = baueLeiste();
    return l;
}

const std::vector<MenueDefinition>& Untermenues()
{
    static const auto l = baueUntermenues();
    return l;
}

// The bar is searched before the submenus, and the first item that matches both menu and index is
// returned. For example, (Menue::KKMeldungen, 1) is found in the submenu list as "&Meldewesen".
const MenueEintrag* MenueEintragSuchen(Menue menue, int index)
{
    for (const auto* liste : {&Menueleiste(), &Untermenues()})
        for (const auto& d : *liste)
            if (d.menue == menue)
                for (const auto& x : d.eintraege)
                    if (x.index == index)
                        return &x;
    return nullptr;
}

const std::vector<Werkzeug>& Werkzeugleiste()
{
    // The second field of each entry, schluessel, is the value werkzeug and werkzeugErlaubt look
    // up in werkzeugZiele. It covers those 18 keys plus "Ende" and "Schrift".
    static const std::vector<Werkzeug> w = {
        {QStringLiteral("Personal"), QStringLiteral("Personal"), QStringLiteral("Personalmaske aufrufen"), QStringLiteral("Personaldaten bearbeiten"), QStringLiteral("Personal")},
        {QStringLiteral("Lohnart"), QStringLiteral("Lohnart"), QStringLiteral("Lohnartenmaske aufrufen"), QStringLiteral("Lohnarten bearbeiten"), QStringLiteral("Lohnart")},
        {QStringLiteral("Abrechg"), QStringLiteral("Abrechnung"), QStringLiteral("Abrechnungsmaske aufrufen"), QStringLiteral("Abrechnungen bearbeiten"), QStringLiteral("Abrechnung")},
        {QStringLiteral("Journal"), QStringLiteral("Lohnjournal"), QStringLiteral("Lohnjournal aufrufen"), QStringLiteral("Lohnjournal aufrufen"), QStringLiteral("Journal")},
        {QStringLiteral("Sichern"), QStringLiteral("Sichern"), QStringLiteral("Datensicherung"), QStringLiteral("Datensicherung durchführen"), QStringLiteral("Sichern")},
        {QStringLiteral("Ende"), QStringLiteral("Ende"), QStringLiteral("Programmende"), QStringLiteral("Programm beenden"), QStringLiteral("Ende")},
        {QStringLiteral("Schrift"), QStringLiteral("Schrift"), QStringLiteral("Schriftart einstellen"), QStringLiteral("Schriftart für die Arbeitsfenster einstellen"), QStringLiteral("Schrift")},
        {QStringLiteral("Optionen"), QStringLiteral("Optionen"), QStringLiteral("Allgemeine Einstellungen"), QStringLiteral("Allgemeine Einstellungen bearbeiten"), QStringLiteral("Optionen")},
        {QStringLiteral("ListPers"), QStringLiteral("Personalliste"), QStringLiteral("Personal-Liste"), QStringLiteral("Personal-Liste"), QStringLiteral("PersonalListe")},
        {QStringLiteral("ListLohn"), QStringLiteral("Lohnartliste"), QStringLiteral("Lohnart-Liste"), QStringLiteral("Lohnart-Liste"), QStringLiteral("LohnartListe")},
        {QStringLiteral("Meldg"), QStringLiteral("Meldewesen"), QStringLiteral("KK-Meldewesen"), QStringLiteral("KK-Meldewesen"), QStringLiteral("Meldewesen")},
        {QStringLiteral("KK"), QStringLiteral("Krankenkassen"), QStringLiteral("Krankenkassen"), QStringLiteral("Krankenkassen bearbeiten"), QStringLiteral("Krankenkassen")},
        {QStringLiteral("Banken"), QStringLiteral("Banken"), QStringLiteral("Banken"), QStringLiteral("Banken bearbeiten"), QStringLiteral("Banken")},
        {QStringLiteral("LohnGrp"), QStringLiteral("Lohngruppen"), QStringLiteral("Lohngruppen"), QStringLiteral("Lohngruppen bearbeiten"), QStringLiteral("Lohngruppen")},
        {QStringLiteral("Lohnkto"), QStringLiteral("Lohnkonto"), QStringLiteral("Lohnkonto"), QStringLiteral("Lohnkonto anzeigen"), QStringLiteral("Lohnkonto")},
        {QStringLiteral("ListZahlg"), QStringLiteral("Zahlungsliste"), QStringLiteral("Zahlungsliste"), QStringLiteral("Zahlungsliste"), QStringLiteral("Report")},
        {QStringLiteral("ListFAbzg"), QStringLiteral("Festabzugsliste"), QStringLiteral("Festabzugs-Zahlungsliste"), QStringLiteral("Festabzugs-Zahlungsliste"), QStringLiteral("Report")},
        {QStringLiteral("LStAnm"), QStringLiteral("Lohnsteueranmeldung"), QStringLiteral("Lohnsteuer-Anmeldung"), QStringLiteral("Lohnsteuer-Anmeldung"), QStringLiteral("Report")},
        {QStringLiteral("KKBeitrag"), QStringLiteral("Beitragsnachweis"), QStringLiteral("Beitragsnachweis"), QStringLiteral("Krankenkassen-Beitragsnachweis"), QStringLiteral("KKAbrechnung")},
        {QStringLiteral("ELStAM"), QStringLiteral("ELStAM"), QStringLiteral("Elektronische Lohnsteuerkarte"), QStringLiteral("Elektronische Lohnsteuerkarte"), QStringLiteral("ELStAM")},
    };
    return w;
}

bool Befehle::erlaubt(Menue menue, int index) const
{
    const MenueEintrag* x = MenueEintragSuchen(menue, index);
    // Unknown items, separators and hidden items are never allowed.
    if (!x || x->text == QLatin1String("-") || !x->sichtbar)
        return false;
    // An item needs an open client only when brauchtMandant is set. For example, (Datei, 9)
    // "&Ende" is allowed with no client, while (Stammdaten, 0) is allowed only while m_.offen().
    return !x->brauchtMandant || m_.offen();
}

bool Befehle::werkzeugErlaubt(const QString& schluessel) const
{
    // "Ende" and "Schrift" are always enabled because they have no menu item to check.
    if (schluessel == QLatin1String("Ende") || schluessel == QLatin1String("Schrift"))
        return true;
    const WerkzeugZiel* z = werkzeugZiel(schluessel);
    return z && erlaubt(z->menue, z->index);
}

void Befehle::werkzeug(const QString& schluessel)
{
    if (schluessel == QLatin1String("Ende"))
        r_.beenden();
    else if (schluessel == QLatin1String("Schrift"))
        r_.schriftartEinstellen();
    else if (const WerkzeugZiel* z = werkzeugZiel(schluessel))
        ausfuehren(z->menue, z->index);
}

void Befehle::panelKlick(int panel)
{
    // Panel 2 runs "Monat einstellen" (Abrechnung 8), and panels 3 and 4 run the client switch
    // (Stammdaten 16). Both go through ausfuehren, so erlaubt still applies; other panels do
    // nothing.
    if (panel == 2)
        ausfuehren(Menue::Abrechnung, 8);
    else if (panel == 3 || panel == 4)
        ausfuehren(Menue::Stammdaten, 16);
}

void Befehle::ausfuehren(Menue menue, int index)
{
    // Commands that work on the client database wait for one to be open.
    if (!erlaubt(menue, index))
        return;
    // Each Menue value has its own handler, which receives only the item index.
    switch (menue) {
    case Menue::Datei: datei(index); break;
    case Menue::Reparatur: reparatur(index); break;
    case Menue::Stammdaten: stammdaten(index); break;
    case Menue::Abrechnung: abrechnung(index); break;
    case Menue::LStMeldungen: lstMeldungen(index); break;
    case Menue::KKMeldungen: kkMeldungen(index); break;
    case Menue::Listen: listen(index); break;
    case Menue::Fenster: fenster(index); break;
    case Menue::Info: info(index); break;
    }
    // The wait text stands only while a part loads; a window that set its own help line keeps it.
    if (r_.hilfe() == WarteText)
        r_.hilfe(QString());
}

// Through the client's environment, which asks the frame's gate (and which tests replace).
bool Befehle::passwort(int bereich) { return m_.umgebung().BereichsPasswort(m_, bereich); }

void Befehle::oeffnen(const QString& name, bool modal, bool einzeln, const QVariantMap& eingaben)
{
    // The arguments are bundled into one request for the frame, which opens the named window with
    // these start values.
    r_.fensterOeffnen(FensterAufruf{name, modal, einzeln, eingaben});
}

void Befehle::datei(int i)
{
    // The wait text is shown only for indices below 7; "&Ende" (9) does not set it.
    if (i < 7)
        r_.hilfe(WarteText);
    switch (i) {
    case 0:
        if (passwort(1))
            r_.optionenZeigen();
        break;
    case 2:
    case 3:
        // All windows must close first, and because of && the password is asked only after they
        // did. Here the item index is also the password area, 2 or 3. Sicherung gets true for
        // backup (2) and false for restore (3).
        if (r_.alleFensterSchliessen() && passwort(i))
            Sicherung(m_, r_, i == 2);
        break;
    case 5:
        if (r_.alleFensterSchliessen() && passwort(4))
            DatenLaufwerk(m_, r_);
        break;
    case 9: r_.beenden(); break;
    default: break;
    }
}

void Befehle::reparatur(int i)
{
    // Every repair item needs all windows closed and area 5. The help line is cleared at the end
    // whether or not anything ran.
    if (r_.alleFensterSchliessen() && passwort(5)) {
        switch (i) {
        case 0: MandantKomprimieren(m_, r_); break;
        case 1: AlleMandantenReparieren(m_, r_); break;
        case 3: InterneAbfragenLoeschen(m_); break;
        default: break;
        }
    }
    r_.hilfe(QString());
}

void Befehle::stammdaten(int i)
{
    r_.hilfe(WarteText);
    switch (i) {
    case 0:
        // A new window is opened only when fensterAktivieren returns false, so an already open
        // window is reused rather than duplicated.
        if (passwort(6) && !r_.fensterAktivieren(QStringLiteral("Personal"), QString()))
            oeffnen(QStringLiteral("Personal"), false, true);
        break;
    case 1:
        if (passwort(7) && !r_.fensterAktivieren(QStringLiteral("LohnMask"), QString()))
            oeffnen(QStringLiteral("LohnMask"), false, true);
        break;
    case 2:
        // The Lohngruppen and Banken items share the window LGrpMask. They are told apart by the
        // second argument of fensterAktivieren and by DatArt 1 or 2, and are opened with einzeln
        // false.
        if (passwort(8) && !r_.fensterAktivieren(QStringLiteral("LGrpMask"), QStringLiteral("Lohn")))
            oeffnen(QStringLiteral("LGrpMask"), false, false, {{QStringLiteral("DatArt"), 1}});
        break;
    case 3:
        if (passwort(10) && !r_.fensterAktivieren(QStringLiteral("KKMask"), QString()))
            oeffnen(QStringLiteral("KKMask"), false, true);
        break;
    case 4:
        if (passwort(11) && !r_.fensterAktivieren(QStringLiteral("LGrpMask"), QStringLiteral("Bank")))
            oeffnen(QStringLiteral("LGrpMask"), false, false, {{QStringLiteral("DatArt"), 2}});
        break;
    case 6:
    case 7: {
        dao::Recordset* rs = m_.GlobaleRecordsets(data::Mandant::TabPersonal);
        long anzahl = 0;
        try {
            // A missing recordset or a failing count counts as zero staff records.
            anzahl = rs ? rs->RecordCount() : 0;
        } catch (const basis::Fehler&) {
        }
        if (anzahl == 0) {
            // The help line is cleared before the message, so the wait text does not stay behind
            // it.
            r_.hilfe(QString());
            dialoge::MsgBox(KeinePersonalDatenText, dialoge::vbNurOK);
            break;
        }
        // The area is i + 6: 12 for "P&ersonal-Lohnkonten" and 13 for "&Firmen-Lohnkonto".
        if (!passwort(i + 6))
            break;
        // The company account (7) is passed -1. The staff accounts (6) get the "Nr" of the first
        // record, and -1 stays if reading it fails.
        QVariant nr = -1;
        if (i == 6) {
            try {
                rs->MoveFirst();
                nr = (*rs)["Nr"].Value();
            } catch (const basis::Fehler&) {
            }
        }
        oeffnen(QStringLiteral("LohnKonto"), false, false, {{QStringLiteral("PersonalNummer"), nr}});
        break;
    }
    case 9:
        if (passwort(14))
            oeffnen(QStringLiteral("Mandant"), false, true);
        break;
    case 10:
        if (passwort(15))
            oeffnen(QStringLiteral("FiBuKonten"), true);
        break;
    case 11:
    case 12:
    case 16:
        // The password area depends on the item: 11 gives 16, 12 gives 17 and 16 gives 20.
        // MandantenDialog receives i - 11, so 0, 1 and 5, while item 14 passes -1.
        if (r_.alleFensterSchliessen() && passwort(i == 11 ? 16 : i == 12 ? 17 : 20))
            MandantenDialog(m_, r_, i - 11);
        break;
    case 14:
        if (r_.alleFensterSchliessen() && passwort(18))
            MandantenDialog(m_, r_, -1);
        break;
    case 15:
        if (r_.alleFensterSchliessen() && passwort(19))
            BeispielMandant(m_, r_);
        break;
    case 17:
        if (r_.alleFensterSchliessen() && passwort(38))
            oeffnen(QStringLiteral("Archivierung"), true);
        break;
    default: break;
    }
}

void Befehle::abrechnung(int i)
{
    r_.hilfe(WarteText);
    // Opens the list window with the pair zusatz and art. The journal and the payment list share
    // art 7 and differ only in zusatz, 0 or -1; fixed-deduction payments use art 8.
    const auto liste = [this](int zusatz, int art) {
        oeffnen(QStringLiteral("ListeFrm"), false, false, {{QStringLiteral("daten"), QVariantList{zusatz, art}}});
    };
    switch (i) {
    case 0:
        if (passwort(21) && !r_.fensterAktivieren(QStringLiteral("AbrgMask"), QString()))
            oeffnen(QStringLiteral("AbrgMask"), false, true);
        break;
    case 2:
        if (passwort(22))
            liste(0, 7);
        break;
    case 3:
        if (passwort(23))
            liste(-1, 7);
        break;
    case 4:
        if (passwort(24))
            liste(0, 8);
        break;
    case 8:
        if (passwort(27))
            MonatWechseln(m_, r_.monatWaehlen(m_.AbrMonat));
        break;
    case 9:
        if (r_.alleFensterSchliessen() && passwort(28))
            oeffnen(QStringLiteral("MonAbschluss"), true);
        break;
    case 10:
        // The year parameters are set and EuroHinweis is called, with a flag starting false, only
        // after the request to open the year-change window.
        if (r_.alleFensterSchliessen() && passwort(29)) {
            oeffnen(QStringLiteral("JahresWechsel"), true);
            m_.umgebung().JahresParameterSetzen(m_, true);
            bool gezeigt = false;
            m_.EuroHinweis(gezeigt);
        }
        break;
    case 11:
        // ELStAM asks no password; for years before 2013 only the message appears. Otherwise the
        // window receives the program font and the accounting year, and the frame is activated
        // afterwards.
        if (m_.AbrJahr < 2013) {
            dialoge::MsgBox(QStringLiteral("Die elektronische Lohnsteuerkarte (ELStAM) ist") + CR +
                                QStringLiteral("erst ab 2013 im Programm enthalten!"),
                            dialoge::vbNurOK);
            break;
        }
        oeffnen(QStringLiteral("mElsterELStAM"), true, true,
                {{QStringLiteral("daten"), QVariantList{QVariant::fromValue(programm().ProgrammSchrift), m_.AbrJahr}}});
        r_.aktivieren();
        break;
    case 13:
        if (passwort(30))
            oeffnen(QStringLiteral("Prfg"), true);
        break;
    default: break;
    }
}

void Befehle::lstMeldungen(int i)
{
    // Both items share area 25, which is asked before either runs.
    if (!passwort(25))
        return;
    if (i == 0) {
        oeffnen(QStringLiteral("LStAnm"));
    } else if (i == 1) {
        // Only 2004 to 2024 inclusive are accepted. For example, an accounting year of 2025 shows
        // the message and opens nothing.
        if (m_.AbrJahr < 2004 || m_.AbrJahr > 2024) {
            dialoge::MsgBox(QStringLiteral("Die elektronische Lohnsteuerbescheinigung ist") + CR +
                                QStringLiteral("momentan für die Jahre 2004 bis 2024 enthalten!") + CR + CR +
                                QStringLiteral("Künftige Jahre werden von uns in einem Update bereitgestellt."),
                            dialoge::vbNurOK);
            return;
        }
        oeffnen(QStringLiteral("mElsterLStBescheinigung"), true, true,
                {{QStringLiteral("daten"), QVariantList{QVariant::fromValue(programm().ProgrammSchrift), m_.AbrJahr}}});
        r_.aktivieren();
    }
}

void Befehle::kkMeldungen(int i)
{
    // The password comes before the wait text, so a refused password leaves the help line
    // unchanged.
    if (!passwort(26))
        return;
    r_.hilfe(WarteText);
    // Index 0 opens the statements; index 1 opens the notification window with a fixed four-value
    // PersonalNummer list.
    if (i == 0)
        oeffnen(QStringLiteral("KKAbrg"));
    else if (i == 1)
        oeffnen(QStringLiteral("KKMeldewesen"), false, false, {{QStringLiteral("PersonalNummer"), QVariantList{0, 0, 0, -1}}});
}

void Befehle::listen(int i)
{
    r_.hilfe(WarteText);
    // Item index to list art: Personal 1, Krankenkassen 3, Banken 4, Lohnarten 2, Lohngruppen 5.
    static constexpr int arten[] = {1, 3, 4, 2, 5};
    if (i >= 0 && i <= 4) {
        // The password area is i + 31, that is 31 to 35. Index 5 is the separator and index 7 the
        // hidden item, and neither is handled here.
        if (passwort(i + 31))
            oeffnen(QStringLiteral("ListeFrm"), false, false, {{QStringLiteral("daten"), QVariantList{0, arten[i]}}});
    } else if (i == 6) {
        if (passwort(36))
            oeffnen(QStringLiteral("LStTab"));
    }
}

void Befehle::fenster(int i)
{
    // Indices 0 to 3 are passed on as the arrangement; index 4 unloads every window.
    if (i >= 0 && i <= 3)
        r_.fensterAnordnen(i);
    else if (i == 4)
        r_.alleFensterEntladen();
}

void Befehle::info(int i)
{
    switch (i) {
    case 0:
    // Help items 0 and 1 open the help file with 1 and 2.
    case 1: r_.hilfeDateiOeffnen(i + 1); break;
    case 3:
        // The web update opens only after all windows have closed.
        if (r_.alleFensterSchliessen())
            oeffnen(QStringLiteral("WebUpdate"), true, true);
        break;
    case 4: r_.infoZeigen(); break;
    default: break;
    }
}

} // namespace frame
