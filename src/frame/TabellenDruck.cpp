/*
 * Converts the grid print's page set-up to and from a ";"-separated text and keeps that text in
 * the application settings under one section and value. Reading tolerates short or malformed text:
 * missing parts are padded and unreadable numbers become 0. The header and footer texts carry
 * "\p", "\P" and "\t" markers, which TabellenDruckAbschnitte fills in and splits at print time.
 */
#include "frame/TabellenDruck.h"

#include "plattform/basis/Konvertierung.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/registry/Registry.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace frame {

namespace {

const QString Abschnitt = QStringLiteral("AlleMandanten");
const QString Wert = QStringLiteral("TabellenDruckSeitenaufbau");

// The part is read numerically and rounded. It gives 0 when the read raises, when the result is
// not finite, or when it lies outside T's range, e.g. 40000 for std::int16_t.
template <typename T>
T ganz(const QString& teil)
{
    double d = 0;
    try {
        d = basis::RundeHalbGerade(basis::Val(teil));
    } catch (const basis::Fehler&) {
        return 0;
    }
    if (!std::isfinite(d) || d < std::numeric_limits<T>::min() || d > std::numeric_limits<T>::max()) return 0;
    return static_cast<T>(d);
}

} // namespace

Seitenaufbau SeitenaufbauAusText(const QString& text)
{
    QStringList t;
    hilfen::Teilen(text, QStringLiteral(";"), t);
    while (t.size() < 7) t << QString();
    Seitenaufbau s;
    s.links = ganz<std::int32_t>(t[1]);
    s.rechts = ganz<std::int32_t>(t[2]);
    s.oben = ganz<std::int32_t>(t[3]);
    s.unten = ganz<std::int32_t>(t[4]);
    s.ausrichtung = ganz<std::int16_t>(t[5]);
    s.papier = t[6];
    return s;
}

QString SeitenaufbauText(const Seitenaufbau& s)
{
    return QStringList{QString::number(s.links), QString::number(s.rechts), QString::number(s.oben), QString::number(s.unten),
                       QString::number(s.ausrichtung), s.papier}
        .join(QLatin1Char(';'));
}

QString SeitenaufbauGespeichert() { return registry::GetSetting(registry::App, Abschnitt, Wert, QString()); }

std::optional<Seitenaufbau> SeitenaufbauLesen()
{
    const QString t = SeitenaufbauGespeichert();
    // An empty stored text means no set-up has been written yet.
    if (t.isEmpty()) return std::nullopt;
    return SeitenaufbauAusText(t);
}

void SeitenaufbauSchreiben(const Seitenaufbau& s) { registry::SaveSetting(registry::App, Abschnitt, Wert, SeitenaufbauText(s)); }

QString TabellenDruckKopf(const QString& titel, const QDate& reportDatum)
{
    // "\\t" and "\\p" are two-character markers (backslash and letter), not a tab;
    // TabellenDruckAbschnitte replaces and splits them.
    return titel + QStringLiteral("\\t\\t") + reportDatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Seite:\\p");
}

QStringList TabellenDruckAbschnitte(const QString& text, int seite, int seiten)
{
    QString t = text;
    // The replacement is case-sensitive, so "\p" leaves "\P" alone; "Seite \p von \P" with 3 and
    // 10 gives the single section "Seite 3 von 10".
    t.replace(QStringLiteral("\\p"), QString::number(seite));
    t.replace(QStringLiteral("\\P"), QString::number(seiten));
    return t.split(QStringLiteral("\\t"));
}

} // namespace frame
