/*
 * Describes the booking-account window and stores what it changes. FiBuZeilen gives the rows with
 * the client-row field names for text, debit and credit account and cost centre. SkrKonten gives
 * the default accounts of the two standard charts, and BuchDatenbankVorschlag finds a bookkeeping
 * database to propose. The window hands its changed fields to MandantenFelderSchreiben, which
 * writes only those.
 */
#include "abschluss/FiBuKonten.h"

#include "abschluss/BuchExport.h"
#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/hilfen/Dateien.h"

using namespace Qt::StringLiterals;

namespace abschluss {

const QList<FiBuZeile>& FiBuZeilen()
{
    // Built once on the first call and shared afterwards. Empty braces leave a side without
    // account and cost centre, so only the levy row and the Minijob row carry both sides.
    static const QList<FiBuZeile> z{
        {u"Auszahlungsbetrag"_s, u"FiBuText Auszahlung"_s, {}, {}, u"FiBuKonto Auszahlung"_s, u"FiBuKosten Auszahlung"_s},
        {u"AG-Anteil SV"_s, u"FiBuText AGAnteil SV"_s, u"FiBuKonto AGAnteil SV"_s, u"FiBuKosten AGAnteil SV"_s, {}, {}},
        {u"Gesamtbetrag SV"_s, u"FiBuText Gesamt SV"_s, {}, {}, u"FiBuKonto Gesamt SV"_s, u"FiBuKosten Gesamt SV"_s},
        {u"Steuern Gesamt"_s, u"FiBuText Steuern Gesamt"_s, {}, {}, u"FiBuKonto Steuern Gesamt"_s, u"FiBuKosten Steuern Gesamt"_s},
        {u"Steuern Pauschal AG"_s, u"FiBuText Steuern Pauschal AG"_s, u"FiBuKonto Steuern Pauschal AG"_s,
         u"FiBuKosten Steuern Pauschal AG"_s, {}, {}},
        {u"Steuern Pauschal AN-Abzug"_s, u"FiBuText Steuern Pauschal AN-Abzug"_s, {}, {}, u"FiBuKonto Steuern Pauschal AN-Abzug"_s,
         u"FiBuKosten Steuern Pauschal AN-Abzug"_s},
        {u"Umlagen 1 u. 2 KV u. Insolvenzgeld"_s, u"FiBuText Umlagen"_s, u"FiBuKonto UmlagenSoll"_s, u"FiBuKosten UmlagenSoll"_s,
         u"FiBuKonto UmlagenHaben"_s, u"FiBuKosten UmlagenHaben"_s},
        {u"Lohnart ohne FiBu-Konto Bezüge"_s, u"FiBuText Lohnart Bezug"_s, u"FiBuKonto Lohnart Bezug"_s, u"FiBuKosten Lohnart Bezug"_s,
         {}, {}},
        {u"Lohnart ohne FiBu-Konto Abzüge"_s, u"FiBuText Lohnart Abzug"_s, {}, {}, u"FiBuKonto Lohnart Abzug"_s,
         u"FiBuKosten Lohnart Abzug"_s},
        {u"Minijob Pauschalsteuer"_s, u"FiBuText MinijobPauschalsteuer"_s, u"FiBuKonto MinijobPauschalsteuerSoll"_s,
         u"FiBuKosten MinijobPauschalsteuerSoll"_s, u"FiBuKonto MinijobPauschalsteuerHaben"_s, u"FiBuKosten MinijobPauschalsteuerHaben"_s},
    };
    return z;
}

QList<std::pair<QString, QString>> SkrKonten(int chart)
{
    // Only chart 2 selects the SKR 04 numbers; any other value, 1 included, yields the SKR 03
    // ones. The Minijob row's accounts are not part of the list.
    const bool skr04 = chart == 2;
    return {
        {u"FiBuKonto Auszahlung"_s, skr04 ? u"3720"_s : u"1740"_s},
        {u"FiBuKonto AGAnteil SV"_s, skr04 ? u"6110"_s : u"4130"_s},
        {u"FiBuKonto Gesamt SV"_s, skr04 ? u"3740"_s : u"1742"_s},
        {u"FiBuKonto Steuern Gesamt"_s, skr04 ? u"3730"_s : u"1741"_s},
        {u"FiBuKonto Steuern Pauschal AG"_s, skr04 ? u"6040"_s : u"4199"_s},
        {u"FiBuKonto Steuern Pauschal AN-Abzug"_s, skr04 ? u"3725"_s : u"1748"_s},
        {u"FiBuKonto UmlagenSoll"_s, skr04 ? u"6110"_s : u"4130"_s},
        {u"FiBuKonto UmlagenHaben"_s, skr04 ? u"3740"_s : u"1742"_s},
        {u"FiBuKonto Lohnart Bezug"_s, skr04 ? u"6000"_s : u"4100"_s},
        {u"FiBuKonto Lohnart Abzug"_s, skr04 ? u"3725"_s : u"1748"_s},
    };
}

QString BuchDatenbankVorschlag(data::Mandant& m)
{
    // The client number is padded to three digits, so client 7 gives a name ending in 007.MDB.
    // Existence is tested on the mapped path, while the unmapped form is what gets returned.
    const QString eigene = u"C:\\RIZEVIR\\ZQBU%1.MDB"_s.arg(m.MandantNr, 3, 10, QLatin1Char('0'));
    if (hilfen::DateiExistiert(FremdPfad(m, eigene)))
        return eigene;
    const QString gemeinsam = u"C:\\RIZEVIR\\RIZO000.MDB"_s;
    if (hilfen::DateiExistiert(FremdPfad(m, gemeinsam)))
        return gemeinsam;
    return {};
}

void MandantenFelderSchreiben(data::Mandant& m, const QMap<QString, QVariant>& felder)
{
    // An empty map begins no edit at all.
    if (felder.isEmpty())
        return;
    dao::Recordset& rs = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
    rs.Edit();
    try {
        for (auto it = felder.cbegin(); it != felder.cend(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
    } catch (const basis::Fehler&) {
        // Cancelling takes the shared client recordset out of edit mode before the error goes on
        // to the caller, so a later edit of the row can start.
        rs.CancelUpdate();
        throw;
    }
}

} // namespace abschluss
