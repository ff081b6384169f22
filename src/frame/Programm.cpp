/*
 * Reads and writes the frame's program-wide values in the settings section "Window State" and
 * holds the single Programm instance. EinstellungenLesen fills a Programm from the stored texts
 * with a default for each missing value, and EinstellungenSchreiben writes the same keys back, so
 * each key name must be spelled identically in both, umlauts included ("ReportdateiNichtÄnderbar",
 * "LöschsperreStammdaten"). ZahlAmAnfang and SchriftgroesseAusText turn stored text into numbers
 * for the window rectangle and the font size.
 */
#include "frame/Programm.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/registry/Registry.h"

#include <QRegularExpression>
#include <cmath>

namespace frame {

namespace {
// Every read goes to registry::App, section AbschnittFenster; vorgabe comes back when the key is
// missing.
QString lies(const QString& name, const QString& vorgabe = QString())
{
    return registry::GetSetting(registry::App, AbschnittFenster, name, vorgabe);
}

// A flag: the default text stands for a missing value; a text that is no Boolean leaves it off.
bool liesFlag(const QString& name, bool vorgabe)
{
    return registry::LiesBool(lies(name, vorgabe ? QStringLiteral("-1") : QStringLiteral("0")), false);
}

// A missing or empty value gives nullopt, which leaves the window default; otherwise the leading
// number is rounded: "1234.6" gives 1235, "abc" gives 0.
std::optional<int> liesTwips(const QString& name)
{
    const QString t = lies(name);
    if (t.isEmpty())
        return std::nullopt;
    return static_cast<int>(std::lround(ZahlAmAnfang(t)));
}

void schreibe(const QString& name, const QString& wert) { registry::SaveSetting(registry::App, AbschnittFenster, name, wert); }
} // namespace

Programm& programm()
{
    // Function-local static, created on the first call and shared by every caller.
    static Programm p;
    return p;
}

QString BankProgrammNameFuer(bool sepa)
{
    return QStringLiteral("ZQ-") + (sepa ? QStringLiteral("SEPA") : QStringLiteral("DTA")) + QStringLiteral(" für Windows");
}

double ZahlAmAnfang(const QString& text)
{
    // Accepts leading blanks, an optional sign, digits with an optional point or a point with
    // digits, and an optional exponent; text after the number is ignored. Example: " -12.5e2cm"
    // gives -1250, ".5" gives 0.5, "abc" gives 0.
    static const QRegularExpression zahl(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const auto m = zahl.match(text);
    if (!m.hasMatch())
        return 0;
    return m.captured(0).trimmed().toDouble();
}

double SchriftgroesseAusText(const QString& text)
{
    bool ok = false;
    // An empty text is read as "10"; "3" and "31" fall outside 4..30 and give 10, "12" gives 12.
    const double g = basis::ZahlAusText(text.isEmpty() ? QStringLiteral("10") : text, &ok);
    if (!ok || g < 4 || g > 30)
        return 10;
    return g;
}

void EinstellungenLesen(Programm& p)
{
    // Reset first, so rectangle parts from an earlier read do not survive when this read skips
    // them.
    p.fenster = HauptfensterPlatz{};
    bool ok = false;
    const int zustand = lies(QStringLiteral("State"), QStringLiteral("0")).trimmed().toInt(&ok);
    // An unreadable State becomes -1; the rectangle is read only for state 0, so a minimised,
    // maximised or unreadable state leaves all four parts nullopt.
    p.fenster.zustand = ok ? zustand : -1;
    if (ok && zustand == 0) {
        p.fenster.oben = liesTwips(QStringLiteral("Top"));
        p.fenster.links = liesTwips(QStringLiteral("Left"));
        p.fenster.hoehe = liesTwips(QStringLiteral("Height"));
        p.fenster.breite = liesTwips(QStringLiteral("Width"));
    }

    Optionen& o = p.opt;
    // "Child State" defaults to true and is stored in the -1/0 form.
    o.KindFensterStatus = liesFlag(QStringLiteral("Child State"), true) ? -1 : 0;
    o.ErweiterteBuchstabensuche = liesFlag(QStringLiteral("ErweiterteBuchstabensuche"), false);
    o.FeldbeschriftunginKlein = liesFlag(QStringLiteral("FeldbeschriftunginKlein"), false);
    o.VariableSchriften = liesFlag(QStringLiteral("VariableSchriften"), true);
    o.ReportdateiNichtAenderbar = liesFlag(QStringLiteral("ReportdateiNichtÄnderbar"), false);
    o.LoeschsperreStammdaten = liesFlag(QStringLiteral("LöschsperreStammdaten"), false);
    o.LohnkontoOhneVortragswerte = liesFlag(QStringLiteral("LohnkontoOhneVortragswerte"), false);
    o.DruckKopienManuell = liesFlag(QStringLiteral("DruckKopienManuell"), false);
    o.DruckZielNichtSpeichern = liesFlag(QStringLiteral("DruckZielNichtSpeichern"), false);
    o.EingabefelderHervorheben = liesFlag(QStringLiteral("EingabefelderHervorheben"), false);
    o.TabellenOhneZebramuster = liesFlag(QStringLiteral("TabellenOhneZebramuster"), false);
    o.SEPAstattDTAVerwenden = liesFlag(QStringLiteral("ZQSEPAstattZQDTAVerwenden"), false);
    o.VorschauSofortAnzeige = liesFlag(QStringLiteral("VorschauSofortAnzeige"), true);
    o.Statuszeile = liesFlag(QStringLiteral("Statuszeile"), true);
    o.Funktionsleiste = liesFlag(QStringLiteral("Funktionsleiste"), true);
    // Recomputed so BankProgrammName matches the SEPA flag just read.
    p.BankProgrammName = BankProgrammNameFuer(o.SEPAstattDTAVerwenden);

    const QString name = lies(QStringLiteral("Schriftart"));
    p.ProgrammSchrift = dialoge::Schrift{};
    // A missing font name falls back to Tahoma; bold is always reset to false.
    p.ProgrammSchrift.name = name.isEmpty() ? QStringLiteral("Tahoma") : name;
    p.ProgrammSchrift.groesse = SchriftgroesseAusText(lies(QStringLiteral("Schriftpoint")));
    p.ProgrammSchrift.fett = false;
}

int AktivenMandantenLesen()
{
    bool ok = false;
    const int nr = lies(QStringLiteral("Aktiver Mandant"), QStringLiteral("0")).trimmed().toInt(&ok);
    // Values outside 0..999 or not whole numbers give 0.
    return ok && nr >= 0 && nr <= 999 ? nr : 0;
}

void EinstellungenSchreiben(const Programm& p, int mandantNr)
{
    const auto zahl = [](int n) { return QString::number(n); };
    const auto b = registry::BoolText;
    const Optionen& o = p.opt;
    schreibe(QStringLiteral("State"), zahl(p.fenster.zustand));
    // The rectangle is written only in state 0; a missing part is written as "0", which the next
    // read takes as a stored 0 rather than a missing value.
    if (p.fenster.zustand == 0) {
        schreibe(QStringLiteral("Top"), zahl(p.fenster.oben.value_or(0)));
        schreibe(QStringLiteral("Left"), zahl(p.fenster.links.value_or(0)));
        schreibe(QStringLiteral("Height"), zahl(p.fenster.hoehe.value_or(0)));
        schreibe(QStringLiteral("Width"), zahl(p.fenster.breite.value_or(0)));
    }
    // Normalised to -1 or 0 whatever KindFensterStatus holds.
    schreibe(QStringLiteral("Child State"), zahl(o.KindFensterStatus != 0 ? -1 : 0));
    schreibe(QStringLiteral("ErweiterteBuchstabensuche"), b(o.ErweiterteBuchstabensuche));
    schreibe(QStringLiteral("ReportdateiNichtÄnderbar"), b(o.ReportdateiNichtAenderbar));
    schreibe(QStringLiteral("LöschsperreStammdaten"), b(o.LoeschsperreStammdaten));
    schreibe(QStringLiteral("LohnkontoOhneVortragswerte"), b(o.LohnkontoOhneVortragswerte));
    schreibe(QStringLiteral("Schriftart"), p.ProgrammSchrift.name);
    // QString::number writes 10 as "10" and 10.5 as "10.5", forms SchriftgroesseAusText reads
    // back.
    schreibe(QStringLiteral("Schriftpoint"), QString::number(p.ProgrammSchrift.groesse));
    schreibe(QStringLiteral("Funktionsleiste"), b(o.Funktionsleiste));
    schreibe(QStringLiteral("Statuszeile"), b(o.Statuszeile));
    schreibe(QStringLiteral("VariableSchriften"), b(o.VariableSchriften));
    schreibe(QStringLiteral("Aktiver Mandant"), zahl(mandantNr));
    schreibe(QStringLiteral("FeldbeschriftunginKlein"), b(o.FeldbeschriftunginKlein));
    schreibe(QStringLiteral("DruckKopienManuell"), b(o.DruckKopienManuell));
    schreibe(QStringLiteral("DruckZielNichtSpeichern"), b(o.DruckZielNichtSpeichern));
    schreibe(QStringLiteral("EingabefelderHervorheben"), b(o.EingabefelderHervorheben));
    schreibe(QStringLiteral("TabellenOhneZebramuster"), b(o.TabellenOhneZebramuster));
    schreibe(QStringLiteral("ZQSEPAstattZQDTAVerwenden"), b(o.SEPAstattDTAVerwenden));
    schreibe(QStringLiteral("VorschauSofortAnzeige"), b(o.VorschauSofortAnzeige));
}

} // namespace frame
