/*
 * Routes every dialog of the program through one installable service. Until setzeDienst installs
 * one, dienst() hands out a local fallback whose methods all throw basis::Fehler with code 5 and
 * the dialog's text, so a dialog nobody answers surfaces as an error. MsgBox and InputBox are thin
 * wrappers over dienst(), and zeilenumbrueche prepares texts for display.
 */
#include "plattform/dialoge/Dialoge.h"
#include "plattform/basis/Fehler.h"

namespace dialoge {

namespace {
DialogDienst* g_dienst = nullptr;

class KeinDienst final : public DialogDienst {
    // Shared by all five overrides; being [[noreturn]] lets each of them compile without a return
    // statement.
    [[noreturn]] static void fehlt(const QString& was)
    {
        throw basis::Fehler(5, QStringLiteral("Kein Dialogdienst eingerichtet: ") + was);
    }
public:
    Antwort meldung(const QString& text, int, const QString&) override { fehlt(text); }
    std::optional<QString> eingabe(const QString& text, const QString&, const QString&, bool) override { fehlt(text); }
    QString datei(const DateiDialog& d) override { fehlt(d.titel); }
    QString ordner(const QString& text, const QString&) override { fehlt(text); }
    std::optional<Schrift> schrift(const Schrift&) override { fehlt(QStringLiteral("Schriftart")); }
};
} // namespace

DialogDienst& dienst()
{
    // Built on the first call and used whenever g_dienst is null, so callers always receive a
    // valid reference.
    static KeinDienst kein;
    return g_dienst ? *g_dienst : kein;
}

DialogDienst* setzeDienst(DialogDienst* d)
{
    // The previous pointer is handed back so a caller can reinstall it afterwards; the service
    // itself stays owned by whoever passed it in.
    DialogDienst* alt = g_dienst;
    g_dienst = d;
    return alt;
}

Antwort MsgBox(const QString& text, int stil, const QString& titel) { return dienst().meldung(text, stil, titel); }

std::optional<QString> InputBox(const QString& text, const QString& titel, const QString& vorgabe)
{
    // This shorthand never asks for hidden input; a masked entry needs dienst().eingabe with
    // verdeckt true.
    return dienst().eingabe(text, titel, vorgabe, false);
}

QString zeilenumbrueche(const QString& text)
{
    QString s = text;
    // "\r\n" must be replaced first, or the lone-"\r" pass would turn it into "\n\n"; "a\r\nb\rc"
    // becomes "a\nb\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace dialoge
