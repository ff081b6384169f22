/*
 * Hands out the program's shared icons from the compiled-in resources by key. Bild1 serves the
 * 32-pixel set and Bild2 the 20-pixel set, and each accepts only the keys of its own list; Logo
 * serves the 32-pixel logo. Every public getter first calls sicherstellen, which registers the
 * resource bundle once per process, so the ":/symbole/icons/" paths resolve before the first
 * lookup.
 */
#include "frame/fenster/Symbole.h"

#include <QFile>

static void symboleLaden()
{
    // The resources live in a static library; they must be registered by hand.
    Q_INIT_RESOURCE(icons);
}

namespace frame {

namespace {
// Runs symboleLaden once per process. The function-local static is initialised only on the first
// call, and C++ makes that initialisation thread-safe, so concurrent first calls still register
// the resources a single time.
void sicherstellen()
{
    static const bool geladen = [] {
        symboleLaden();
        return true;
    }();
    (void)geladen;
}

// Keys with umlauts are kept under a plain file name.
QString dateiName(const QString& schluessel)
{
    QString n = schluessel;
    // Only ß and Ä are replaced. For example, "Schließen" becomes "Schliessen" and "Ändern"
    // becomes "Aendern"; every other character passes through unchanged.
    n.replace(QStringLiteral("ß"), QStringLiteral("ss")).replace(QStringLiteral("Ä"), QStringLiteral("Ae"));
    return n;
}

QIcon bild(const QString& groesse, const QStringList& schluessel, const QString& key)
{
    sicherstellen();
    // A key missing from the given list yields a default-constructed null QIcon without touching
    // the resources. The check is case-sensitive, so "plus" is refused where "Plus" is accepted.
    if (!schluessel.contains(key))
        return {};
    // Example: size "20" and key "Schließen" give ":/symbole/icons/20/Schliessen.png".
    return QIcon(QStringLiteral(":/symbole/icons/") + groesse + QLatin1Char('/') + dateiName(key) + QStringLiteral(".png"));
}
} // namespace

const QStringList& Bild1Schluessel()
{
    // This list decides which keys Bild1 accepts. A key may also stand in Bild2Schluessel, as
    // "Abrechnung" does, and then exists in both sizes.
    static const QStringList l = {
        QStringLiteral("Sichern"), QStringLiteral("Journal"), QStringLiteral("Schrift"), QStringLiteral("Ende"),
        QStringLiteral("Lohnart"), QStringLiteral("Personal"), QStringLiteral("Abrechnung"), QStringLiteral("Briefe"),
        QStringLiteral("Texte"), QStringLiteral("Meldewesen"), QStringLiteral("Report"), QStringLiteral("Optionen"),
        QStringLiteral("Lohngruppen"), QStringLiteral("Banken"), QStringLiteral("Krankenkassen"), QStringLiteral("LohnkontoAlt"),
        QStringLiteral("PersonalListe"), QStringLiteral("LohnartListe"), QStringLiteral("KKListe"), QStringLiteral("BankListe"),
        QStringLiteral("LohngruppenListe"), QStringLiteral("Lohnkonto"), QStringLiteral("KKAbrechnung"), QStringLiteral("ELStAM")};
    return l;
}

const QStringList& Bild2Schluessel()
{
    static const QStringList l = {
        QStringLiteral("Plus"), QStringLiteral("SammelRg"), QStringLiteral("Minus"), QStringLiteral("Suchen"),
        QStringLiteral("Schließen"), QStringLiteral("Drucken"), QStringLiteral("Lohnkonto"), QStringLiteral("Abrechnung"),
        QStringLiteral("Pfeilunten"), QStringLiteral("Pfeillinks"), QStringLiteral("Pfeilrechts"), QStringLiteral("Pfeiloben"),
        QStringLiteral("Grafik"), QStringLiteral("Meldewesen"), QStringLiteral("Clipboard"), QStringLiteral("Export"),
        QStringLiteral("Ändern"), QStringLiteral("Info")};
    return l;
}

QIcon Bild1(const QString& schluessel) { return bild(QStringLiteral("32"), Bild1Schluessel(), schluessel); }
QIcon Bild2(const QString& schluessel) { return bild(QStringLiteral("20"), Bild2Schluessel(), schluessel); }

QPixmap Logo()
{
    sicherstellen();
    // The logo is checked against no key list; only the resources are made sure of first.
    return QPixmap(QStringLiteral(":/symbole/icons/32/Logo.png"));
}

} // namespace frame
