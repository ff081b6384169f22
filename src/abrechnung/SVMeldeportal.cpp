// The reporting-portal summary row of a pay run.
#include "abrechnung/SVMeldeportal.h"

#include "abrechnung/Abrechnung.h"
#include "data/Mandant.h"
#include "plattform/dao/Dao.h"

namespace abrechnung {

using basis::Currency;

// Worked example: beitrag 93.00, basisLfd 3000.00 and basisEZ 1000.00 give a share of 1000 × 100 /
// 4000 = 25 percent, so the one-off part is 93.00 × 25 / 100 = 23.25.
Currency EinmalAnteil(Currency beitrag, Currency basisLfd, Currency basisEZ)
{
    if (basisEZ <= Currency())
        return Currency();
    const Currency summe = basisEZ + basisLfd;
    // This catches a positive one-off base that a negative current base cancels (e.g. 500 and
    // −500), which would otherwise divide by zero.
    if (summe.istNull())
        return Currency();
    const double prozent = (basisEZ.alsDouble() * 100) / summe.alsDouble();
    return Currency::ausDouble(beitrag.alsDouble() * prozent / 100);
}

SVMeldeportalWerte SVMeldeportalBerechnen(const Abrechnung& a, int jahr)
{
    const Lohnjournal& J = a.J;
    // BruttoAnteile by index: 0 and 2 are the current and one-off pension/unemployment bases, 1
    // and 3 the current and one-off health/care bases, and 4 to 7 the flat-taxed gross amounts.
    const auto& mb = a.BruttoAnteile;
    SVMeldeportalWerte w;
    w.PersonalNr = J.PersonalNr;
    w.Jahr = jahr;
    w.Monat = a.GewaehlterMonat;
    w.Steuertage = J.SteuerTage;
    w.SVTage = J.SVTage;
    w.SVBruttoLfdUngekuerzt = J.BruttoSVRechenwert;
    w.SVBruttoKVLfd = w.SVBruttoPVLfd = mb[1];
    w.SVBruttoRVLfd = w.SVBruttoAVLfd = mb[0];
    w.SVBruttoEZUngekuerzt = J.EZSVBrutto;
    w.SVBruttoKVEZ = w.SVBruttoPVEZ = mb[3];
    w.SVBruttoRVEZ = w.SVBruttoAVEZ = mb[2];
    // The current taxable gross is the taxable total less the one-off gross. For example,
    // BruttoLSt 3500 and EZBrutto 500 give 3000.
    w.StBruttoLfd = J.BruttoLSt - J.EZBrutto;
    w.StBruttoEZ = J.EZBrutto;
    w.StBruttoPauschal37b = mb[4];
    w.StBruttoPauschal40Abs2 = mb[5];
    w.StBruttoPauschal40a = mb[6];
    w.StBruttoPauschal40b = mb[7];
    w.AbzLfdLSt = J.Lohnsteuer;
    w.AbzLfdSoli = J.Solidaritaetszuschlag;
    w.AbzLfdKiSt = J.Kirchensteuer;
    w.AbzEZLSt = J.EZLSt;
    w.AbzEZSoli = J.EZSolZ;
    w.AbzEZKiSt = J.EZKiSt;

    // The current part is always the total less the one-off part, so both add up exactly.
    w.AbzEZRVAN = EinmalAnteil(J.Rentenversicherung, mb[0], mb[2]);
    w.AbzLfdRVAN = J.Rentenversicherung - w.AbzEZRVAN;
    // Unemployment insurance is split by the same pension/unemployment bases (indices 0 and 2);
    // health and care below use indices 1 and 3.
    w.AbzEZAVAN = EinmalAnteil(J.Arbeitslosenversicherung, mb[0], mb[2]);
    w.AbzLfdAVAN = J.Arbeitslosenversicherung - w.AbzEZAVAN;
    w.AbzEZKVAN = EinmalAnteil(J.Krankenversicherung, mb[1], mb[3]);
    w.AbzLfdKVAN = J.Krankenversicherung - w.AbzEZKVAN;
    w.AbzEZPVAN = EinmalAnteil(J.Pflegeversicherung, mb[1], mb[3]);
    w.AbzLfdPVAN = J.Pflegeversicherung - w.AbzEZPVAN;

    w.GesamtBrutto = J.BruttoGesamt;
    w.Nettoentgelt = J.Netto;
    w.ANBeitragFreiwKV = J.FreiwilligeKVANAnteil;
    w.ANBeitragFreiwPV = J.FreiwilligePVANAnteil;
    return w;
}

SVMeldeportalTabelle::SVMeldeportalTabelle(dao::Database& db)
{
    try {
        // The recordset reaches rs_ only after SetIndex succeeds. If either call throws, the local
        // pointer frees it and rs_ stays empty.
        auto rs = std::make_unique<dao::Recordset>(db.OpenRecordset(QStringLiteral("SVMeldeportal"), dao::dbOpenTable));
        // Seek in SVMeldeportalSchreiben needs this index, whose key is employee, year and month.
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs_ = std::move(rs);
    } catch (const basis::Fehler&) {
        rs_.reset();
    }
}

SVMeldeportalTabelle::~SVMeldeportalTabelle() { Schliessen(); }

bool SVMeldeportalTabelle::offen() const { return rs_ != nullptr; }

// Closing twice is harmless because of the early return. Errors from Close are ignored. The cached
// fields are dropped together with the recordset they came from.
void SVMeldeportalTabelle::Schliessen()
{
    if (!rs_)
        return;
    try {
        rs_->Close();
    } catch (const basis::Fehler&) {
    }
    rs_.reset();
    felder_.clear();
}

bool SVMeldeportalTabelle::SVMeldeportalSchreiben(Abrechnung& a)
{
    if (!rs_)
        return false;
    // The key year comes from the client's payroll year, not from the run itself.
    const SVMeldeportalWerte w = SVMeldeportalBerechnen(a, a.mandant().AbrJahr);
    dao::Recordset& rs = *rs_;
    try {
        // A matching key means the existing row is edited and overwritten. Without a match a new
        // row is appended.
        rs.Seek(QStringLiteral("="), w.PersonalNr, w.Jahr, w.Monat);
        if (rs.NoMatch())
            rs.AddNew();
        else
            rs.Edit();
        // From index 5 on, felder_ follows this array's order, because the lookup below walks the
        // same array. Any entry added here is picked up on the first write.
        const std::pair<const char*, Currency> geld[] = {
            {"SVBruttoLfdUngekuerzt", w.SVBruttoLfdUngekuerzt}, {"SVBruttoKVLfd", w.SVBruttoKVLfd},
            {"SVBruttoPVLfd", w.SVBruttoPVLfd}, {"SVBruttoRVLfd", w.SVBruttoRVLfd}, {"SVBruttoAVLfd", w.SVBruttoAVLfd},
            {"SVBruttoEZUngekuerzt", w.SVBruttoEZUngekuerzt}, {"SVBruttoKVEZ", w.SVBruttoKVEZ},
            {"SVBruttoPVEZ", w.SVBruttoPVEZ}, {"SVBruttoRVEZ", w.SVBruttoRVEZ}, {"SVBruttoAVEZ", w.SVBruttoAVEZ},
            {"StBruttoLfd", w.StBruttoLfd}, {"StBruttoEZ", w.StBruttoEZ}, {"StBruttoPauschal37b", w.StBruttoPauschal37b},
            {"StBruttoPauschal40Abs2", w.StBruttoPauschal40Abs2}, {"StBruttoPauschal40a", w.StBruttoPauschal40a},
            {"StBruttoPauschal40b", w.StBruttoPauschal40b}, {"AbzLfdLSt", w.AbzLfdLSt}, {"AbzLfdSoli", w.AbzLfdSoli},
            {"AbzLfdKiSt", w.AbzLfdKiSt}, {"AbzEZLSt", w.AbzEZLSt}, {"AbzEZSoli", w.AbzEZSoli},
            {"AbzEZKiSt", w.AbzEZKiSt}, {"AbzEZRVAN", w.AbzEZRVAN}, {"AbzLfdRVAN", w.AbzLfdRVAN},
            {"AbzEZAVAN", w.AbzEZAVAN}, {"AbzLfdAVAN", w.AbzLfdAVAN}, {"AbzEZKVAN", w.AbzEZKVAN},
            {"AbzLfdKVAN", w.AbzLfdKVAN}, {"AbzEZPVAN", w.AbzEZPVAN}, {"AbzLfdPVAN", w.AbzLfdPVAN},
            {"GesamtBrutto", w.GesamtBrutto}, {"Nettoentgelt", w.Nettoentgelt},
            {"ANBeitragFreiwKV", w.ANBeitragFreiwKV}, {"ANBeitragFreiwPV", w.ANBeitragFreiwPV},
        };
        // The names are looked up once for the table; a missing one fails the write as before.
        if (felder_.empty()) {
            // A name missing from the table throws before felder_ is filled, so the cache stays
            // empty and the next write tries the lookup again.
            std::vector<dao::Field> f;
            for (const char* name : {"PersonalNr", "Jahr", "Monat", "Steuertage", "SVTage"})
                f.push_back(rs[name]);
            for (const auto& g : geld)
                f.push_back(rs[g.first]);
            felder_ = std::move(f);
        }
        // Indices 0 to 4 are the five key and day fields named at the start of the lookup, in that
        // order.
        felder_[0] = static_cast<long>(w.PersonalNr);
        felder_[1] = w.Jahr;
        felder_[2] = w.Monat;
        felder_[3] = w.Steuertage;
        felder_[4] = w.SVTage;
        std::size_t i = 5;
        for (const auto& g : geld)
            felder_[i++] = g.second;
        rs.Update();
        return true;
    } catch (const basis::Fehler&) {
        // A pending AddNew or Edit is cancelled, so the recordset is not left in edit mode for the
        // next run's write. A failure of the cancel itself is ignored.
        try {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        return false;
    }
}

} // namespace abrechnung
