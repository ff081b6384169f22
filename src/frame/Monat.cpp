/*
 * Maps the month-lock letters to the dialog's check boxes and back, then stores them as a client
 * setting. MonatWechseln writes the month to the client row before it updates AbrMonat, the panel
 * and the year constants. A failed write leaves every part untouched.
 */
#include "frame/Monat.h"
#include "data/Mandant.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Recordset.h"


namespace frame {

QString MonatsStatusSchluessel(int jahr)
{
    // Example: 2024 gives "AbgeschlosseneMonate2024", 999 gives "AbgeschlosseneMonate0999".
    return QStringLiteral("AbgeschlosseneMonate") + QStringLiteral("%1").arg(jahr, 4, 10, QLatin1Char('0'));
}

// Example: "JJS" gets nine blanks appended; a 13-letter text loses its last letter.
QString MonatsStatusAuffuellen(const QString& gespeichert) { return (gespeichert + QString(12, QLatin1Char(' '))).left(12); }

MonatsKaestchenListe MonatsKaestchenAus(const QString& monatsStatus)
{
    const QString s = MonatsStatusAuffuellen(monatsStatus);
    MonatsKaestchenListe k;
    for (int i = 0; i < 12; ++i) {
        const QChar c = s.at(i);
        auto& b = k[static_cast<std::size_t>(i)];
        // Example: "J" gives ticked and disabled, "S" ticked and enabled, and " " or "j" clear and
        // enabled. So a blank is saved back as "N".
        b.gesetzt = c == QLatin1Char('J') || c == QLatin1Char('S');
        b.aktiv = c != QLatin1Char('J');
    }
    return k;
}

QString MonatsStatusAus(const MonatsKaestchenListe& kaestchen)
{
    QString s;
    for (const auto& b : kaestchen)
        s += !b.aktiv ? QLatin1Char('J') : b.gesetzt ? QLatin1Char('S') : QLatin1Char('N');
    return s;
}

void MonatsSperrenSpeichern(data::Mandant& m, const MonatsKaestchenListe& kaestchen)
{
    m.MonatsStatus = MonatsStatusAus(kaestchen);
    // A failed write goes unreported; the letters in memory hold until the client is opened again.
    m.EinstellungSchreiben(MonatsStatusSchluessel(m.AbrJahr), m.MonatsStatus);
}

QString MonatsPanelText(int monat, int jahr)
{
    return hilfen::Monatsname(monat, false) + QStringLiteral(" - ") + QString::number(jahr);
}

bool MonatWechseln(data::Mandant& m, int neuerMonat)
{
    // Months above 12 are refused as well.
    if (neuerMonat < 1 || neuerMonat > 12 || neuerMonat == m.AbrMonat)
        return false;
    try {
        dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten);
        if (!rs)
            return false;
        rs->Edit();
        (*rs)["Aktueller Abrechnungsmonat"] = neuerMonat;
        rs->Update();
    } catch (const basis::Fehler&) {
        // Undoing the edit has its own try, so a second failure can't escape; AbrMonat keeps its
        // old value.
        try {
            if (auto* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten))
                rs->CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        return false;
    }
    m.AbrMonat = neuerMonat;
    m.umgebung().StatusPanel(2, MonatsPanelText(m.AbrMonat, m.AbrJahr), QString());
    // The constants change within a year (rates, limits); the new month must not run on the old ones.
    m.umgebung().JahresParameterSetzen(m, true);
    return true;
}

} // namespace frame
