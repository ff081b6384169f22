/*
 * Writes the client window's values into the client row, and on close copies the stored row back
 * into the open client and the status bar. Saving first turns a blank bank or fund choice into
 * Null. It then compares each value with the stored one through gleich, and writes only when one
 * differs, inside SpeichernMitMeldung. The closing step wraps each assignment in einzeln, so a
 * field that fails leaves the earlier value and does not stop the rest.
 */
#include "stammdaten/MandantDaten.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/hilfen/Texte.h"

namespace stammdaten {

namespace {

bool gleich(const dao::Wert& a, const dao::Wert& b)
{
    // An invalid variant counts as Null. Two Nulls are equal; a Null and a value are not.
    const bool na = a.isNull() || !a.isValid();
    const bool nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb;
    try {
        // When both values are numeric they compare as numbers, so 2 and 2.0 are equal; otherwise
        // they compare as text. A conversion error counts as a difference, so the row gets
        // written.
        if (basis::IsNumeric(a) && basis::IsNumeric(b))
            return basis::CDbl(a) == basis::CDbl(b);
        return basis::CStr(a) == basis::CStr(b);
    } catch (const basis::Fehler&) {
        return false;
    }
}

template <typename F>
void einzeln(F&& f)
{
    // Only basis::Fehler is swallowed; any other exception still leaves the function.
    try {
        f();
    } catch (const basis::Fehler&) {
    }
}

} // namespace

bool MandantSpeichern(dao::Recordset& zeile, const std::vector<FeldWert>& werte, const QString& bankText,
                      const QString& kassenText)
{
    std::vector<FeldWert> neu = werte;
    // Every entry naming the field, matched without regard to case, is set to Null. When no entry
    // names it, a Null entry is appended.
    auto leerAlsNull = [&neu](const QString& feld, const QString& text) {
        if (!text.trimmed().isEmpty())
            return;
        bool gefunden = false;
        for (FeldWert& w : neu)
            if (w.first.compare(feld, Qt::CaseInsensitive) == 0) {
                w.second = dao::Wert();
                gefunden = true;
            }
        if (!gefunden)
            neu.emplace_back(feld, dao::Wert());
    };
    leerAlsNull(QStringLiteral("BankNr"), bankText);
    leerAlsNull(QStringLiteral("Krankenkassen-Nr"), kassenText);

    return SpeichernMitMeldung(
        [&] {
            bool geaendert = false;
            // The || stops comparing after the first difference.
            for (const FeldWert& w : neu)
                geaendert = geaendert || !gleich(zeile[w.first].Value(), w.second);
            if (!geaendert)
                return;
            // Edit and Update run only when something differs, so an unchanged row is not
            // rewritten.
            zeile.Edit();
            for (const FeldWert& w : neu)
                zeile[w.first] = w.second;
            zeile.Update();
        },
        QString::fromUtf8(MandantFensterTitel), &zeile);
}

std::optional<ListenTreffer> KassenSuchen(dao::Database& db, const QString& text)
{
    return ErsterTreffer(db, QStringLiteral("Krankenkassen"), QStringLiteral("Suchname"), text);
}

void MandantFensterSchliessen(data::Mandant& m)
{
    // Without the client table's recordset, nothing is set.
    dao::Recordset* mrs = m.GlobaleRecordsets(data::Mandant::TabMandanten);
    data::MandantUmgebung& u = m.umgebung();
    if (!mrs)
        return;
    // The requery comes before MoveFirst so the values just saved by the window are the ones read.
    einzeln([&] { mrs->Requery(); });
    einzeln([&] { mrs->MoveFirst(); });
    auto feld = [mrs](const char* name) { return (*mrs)[QString::fromUtf8(name)].Value(); };
    // The state list has 17 entries; 17 ("Berlin-Ost") computes with its own values, as at the open.
    einzeln([&] { m.MandantBundesland = hilfen::Begrenzen(hilfen::NullAlsNull(feld("Bundesland")), 1, 17); });
    einzeln([&] { m.AbrMonat = hilfen::Begrenzen(hilfen::NullAlsNull(feld("Aktueller Abrechnungsmonat")), 1, 12); });
    einzeln([&] { m.AbrJahr = hilfen::Begrenzen(hilfen::NullAlsNull(feld("Aktuelles Abrechnungsjahr")), 1997, 2100); });
    einzeln([&] {
        const dao::Wert b = feld("InsolvenzgeldUmlageBefreiung");
        if (!b.isNull())
            m.InsolvenzgeldUmlageBefreit = basis::CBool(b);
    });
    // This runs after the state, month, year and exemption have been read from the row.
    einzeln([&] { u.JahresParameterSetzen(m, true); });
    einzeln([&] { m.FirmenKrankenkasseNr = basis::CLng(hilfen::NullAlsNull(feld("Krankenkassen-Nr"))); });
    einzeln([&] {
        const dao::Wert s = feld("Suchname");
        if (!s.isNull())
            u.StatusPanel(4, s.toString(), QString());
    });
    // The panel uses m.AbrMonat and m.AbrJahr as set above; if those reads failed, the earlier
    // values are shown.
    einzeln([&] { u.StatusPanel(2, hilfen::Monatsname(m.AbrMonat, false) + QStringLiteral(" - ") + QString::number(m.AbrJahr), QString()); });
    einzeln([&] { u.Hilfe(QString()); });
    einzeln([&] {
        const dao::Wert b = feld("BetriebsNrUnfallversicherungsträger");
        if (!b.isNull())
            m.BetriebsNrUVTraeger = b.toString();
    });
}

} // namespace stammdaten
