// The social-insurance step: its frame and order, the reset of its outputs, the contribution base
// of pension and unemployment insurance with the one-off payment rule, and the fictive income of
// the Gleitzone and Übergangsbereich.
#include "abrechnung/Sozialversicherung.h"
#include "abrechnung/SozialversicherungAbfragen.h"
#include "abrechnung/SozialversicherungIntern.h"
#include "data/KinderGeburtsdaten.h"
#include "data/Mandant.h"

#include <cmath>

namespace abrechnung {

using namespace sv;

namespace {

// A section that fails (an amount leaving the money range) is left where it failed; its fields keep
// what they held and the next section runs.
template <typename F>
void abschnitt(F&& f)
{
    try {
        f();
    } catch (const basis::Fehler&) {
    }
}

} // namespace

void Sozialversicherung::SozialversicherungBerechnen(Abrechnung& a)
{
    w_ = SVArbeitswerte{};
    w_.SatzPV = a.K.SatzPV;

    abschnitt([&] { zuruecksetzen(a); });
    abschnitt([&] { beitragsgrundlageRVAV(a); });
    abschnitt([&] { gleitzone(a); });
    abschnitt([&] { rentenversicherung(a); });
    abschnitt([&] { kurzarbeitRV(a); });
    abschnitt([&] { arbeitslosenversicherung(a); });
    abschnitt([&] { krankenversicherung(a); });
    // Care insurance only on a positive health and care base; a missing health rate of the fund
    // skips health insurance alone.
    if (a.J.BruttoKV > Currency())
        abschnitt([&] { pflegeversicherung(a); });
    abschnitt([&] { personengruppen(a); });
    abschnitt([&] { pauschaleSteuern(a); });
    abschnitt([&] { umlagen(a); });
    abschnitt([&] { kurzarbeitKVPV(a); });
    abschnitt([&] { kammerbeitrag(a); });
    abschnitt([&] { minijob(a); });
    abschnitt([&] { netto(a); });
}

// Everything the step writes starts from 0, so that no value of an earlier execution survives a
// branch that does not write it. The employee's pension top-ups were taken off "Netto Bezüge" by
// the previous execution; they are given back first.
void Sozialversicherung::zuruecksetzen(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    J.NettoBezuege += J.PauschalRVAufstockung;
    J.PauschalRVAufstockung = Currency();
    J.NettoBezuege += J.MinijobRVAufstockung;
    J.MinijobRVAufstockung = Currency();

    for (Currency* f : {&J.BruttoSV, &J.NiedriglohnFiktiverVerdienst, &J.Rentenversicherung, &J.RVAGAnteil,
                        &J.Arbeitslosenversicherung, &J.AVAGAnteil, &J.BruttoKV, &J.Krankenversicherung, &J.KVAGAnteil,
                        &J.KVZusatzBetragAN, &J.KVZusatzBetragAG, &J.Pflegeversicherung, &J.PflegeversicherungAGAnteil,
                        &J.PauschaleKiSt, &J.PauschaleSolZ, &J.PauschaleSteuernANAbzug, &J.Umlage1, &J.Umlage2,
                        &J.Insolvenzgeldumlage, &J.KuGFiktivRV, &J.KuGFiktivKV, &J.KuGFiktivPV, &J.Kammerbeitrag,
                        &J.PauschalKV, &J.PauschalRV, &J.MinijobKV, &J.MinijobRV, &J.MinijobU1Betrag,
                        &J.MinijobU2Betrag, &J.Netto, &J.Auszahlungsbetrag})
        *f = Currency();
    J.PVKinderUnter25 = 0;
    a.MinijobPSV = Currency();
    a.Abzuege = Currency();
    for (int i = 0; i < 4; ++i)
        a.BruttoAnteile[static_cast<std::size_t>(i)] = Currency();
}

// --- Contribution base of pension and unemployment insurance -------------------------------------

void Sozialversicherung::beitragsgrundlageRVAV(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;

    w_.FeiertagKurzarbeit = J.EFZGFeiertagKurzarbeit > Currency();
    w_.GleitzoneAktiv = J.NiedriglohnAnwenden;
    w_.SVTage = J.SVTage;

    Currency C = M(D(K.BemessungsgrenzeRVAV) / 12);
    w_.Monatsgrenze = C;
    Currency N = J.NormallohnHinzurechnung;
    if (w_.SVTage == 30 && J.BruttoSVRechenwert + N > C) {
        // Another employment: the ceiling is shared in proportion to both pays, each first cut to it.
        Currency B = J.BruttoSVRechenwert;
        if (B > C)
            B = C;
        if (N > C)
            N = C;
        const Currency S = B + N;
        if (!S.istNull())
            J.BruttoSV = M(D(mal(B, C)) / D(S));
    } else {
        if (teilmonat(w_.SVTage)) {
            C = M(D(K.BemessungsgrenzeRVAV) / 12.0 / 30.0 * w_.SVTage);
            w_.Monatsgrenze = C;
        }
        J.BruttoSV = J.BruttoSVRechenwert > C ? C : J.BruttoSVRechenwert;
    }
    a.BruttoAnteile[0] = J.BruttoSV;
    a.BruttoAnteile[2] = Currency();
    if (!J.EZSVBrutto.istNull()) {
        const Currency T = einmalzahlung(a, J.EZSVBrutto, true);
        w_.BruttoSVOhneEZ = J.BruttoSV;
        J.BruttoSV += T;
        a.BruttoAnteile[2] = T;
    }
    J.NiedriglohnFiktiverVerdienst = Currency();
}

Currency Sozialversicherung::einmalzahlung(Abrechnung& a, Currency betrag, bool rvav)
{
    const konstanten::JahresKonstanten& K = a.K;
    int tage = a.J.SVTage;
    Currency B = rvav ? a.J.BruttoSV : a.J.BruttoKV;
    const double Y = D(rvav ? K.BemessungsgrenzeRVAV : K.BemessungsgrenzeKVPV);
    Currency L = M(Y / 360.0 * tage);
    // The whole payment fits under this month's share of the yearly ceiling.
    if (B + betrag <= L)
        return betrag;

    if (a.GewaehlterMonat >= 2) {
        VormonateAusLohnkonto ausDatenbank;
        VormonatsQuelle& quelle = vormonate_ ? *vormonate_ : static_cast<VormonatsQuelle&>(ausDatenbank);
        const int bis = a.GewaehlterMonat - 1;
        if (const auto s = quelle.Summe(a, KontoSpalte::SVTage, bis))
            tage += static_cast<int>(std::nearbyint(*s));
        if (const auto s = quelle.Summe(a, rvav ? KontoSpalte::RVAVBrutto : KontoSpalte::KVPVBrutto, bis))
            B += M(*s);
    }
    L = M(Y / 360.0 * tage);
    if (L <= Currency())
        return betrag;
    const Currency rest = L - B;
    if (rest <= Currency())
        return Currency();
    return rest > betrag ? betrag : rest;
}

std::optional<double> VormonateAusLohnkonto::Summe(Abrechnung& a, KontoSpalte spalte, int bisMonat)
{
    QString name;
    switch (spalte) {
    case KontoSpalte::SVTage: name = QStringLiteral("SV-Tage"); break;
    case KontoSpalte::RVAVBrutto: name = QStringLiteral("RVAV-Brutto"); break;
    case KontoSpalte::KVPVBrutto: name = QStringLiteral("KVPV-Brutto"); break;
    }
    const dao::Wert w = LohnkontoSumme(a.mandant(), name, a.J.PersonalNr, 0, bisMonat);
    if (w.isNull())
        return std::nullopt;
    if (w.userType() == qMetaTypeId<basis::Currency>())
        return w.value<basis::Currency>().alsDouble();
    bool ok = false;
    const double d = w.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// --- Gleitzone and Übergangsbereich ---------------------------------------------------------------

void Sozialversicherung::gleitzone(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::GleitzoneParameter& mp = a.K.MinijobParameter;
    const int jahr = a.mandant().AbrJahr;
    const int monat = a.GewaehlterMonat;
    const int tage = w_.SVTage;

    const Currency von = mp.NiedriglohnVon;
    const Currency bis = mp.NiedriglohnBis;
    const Currency G = von - Currency::ausCent(1);
    const Satz F = mp.GleitzoneFaktorF;
    const Satz FB = mp.GleitzoneFaktorFBisher;
    const Currency K = J.NiedriglohnOhneGleitzoneneinfluss;
    const Currency H = J.NiedriglohnHinzurechnung;

    // The reduced base (A - g) x (og / (og - g) - g / (og - g) x f) + g x f as one exact fraction:
    // its cent must not depend on how a binary number rounds the factor or the quotients.
    auto formel = [](Currency A, Currency g, Currency og, Satz f) {
        using Zahl = Anteil::Zahl;
        const Zahl S = Satz::Skala;
        const Zahl a = static_cast<Zahl>(A.roh()) - g.roh();
        const Zahl gf = static_cast<Zahl>(g.roh()) * f.roh();
        const Zahl spanne = static_cast<Zahl>(og.roh()) - g.roh();
        return Anteil::bruch(a * (static_cast<Zahl>(og.roh()) * S - gf) + gf * spanne, S * spanne);
    };
    auto phi400 = [&](Currency A) { return (A - Currency::ausGanzzahl(400)) * (Satz(2) - F) + Currency::ausGanzzahl(400) * F; };
    auto phi = [&](Currency A) { return formel(A, G, bis, F); };
    auto phi450 = [&](Currency A) { return formel(A, Currency::ausGanzzahl(450), bis, F); };
    auto phi2022 = [&](Currency A) { return formel(A, Currency::ausGanzzahl(450), Currency::ausGanzzahl(1300), FB); };

    // The employee's own share of the fictive income of all low-pay jobs; nothing when A is 0.
    auto anteil = [&](Currency A, Anteil wert) -> std::optional<Currency> {
        if (A.istNull())
            return std::nullopt;
        return R2(wert.mal(A - H, A));
    };
    auto setze = [&](std::optional<Currency> v) {
        if (v)
            J.NiedriglohnFiktiverVerdienst = *v;
    };
    auto anteilig = [&] {
        if (teilmonat(tage))
            J.NiedriglohnFiktiverVerdienst = R2(Anteil(J.NiedriglohnFiktiverVerdienst) * tage / 30);
    };
    // The pay raised to a whole 30-day month for the range test.
    auto monatsEntgelt = [&] {
        Currency R = J.BruttoSV - K;
        if (teilmonat(tage))
            R = R2(Anteil(R) * 30 / tage);
        return R;
    };
    const bool zeitraum2022 = (jahr == 2022 && monat >= 10) || jahr == 2023;
    auto schutz2022 = [&](Currency A) {
        return A >= Currency::ausCent(45001) && A <= Currency::ausGanzzahl(520) && zeitraum2022
            && a.BestandsschutzGleitzone2022;
    };
    auto schutz2013 = [&](Currency A) {
        return A >= Currency::ausCent(40001) && A <= Currency::ausGanzzahl(450) && (jahr == 2013 || jahr == 2014)
            && a.BestandsschutzGleitzone;
    };

    if (w_.GleitzoneAktiv) {
        w_.UebergangsbereichNeu = (jahr == 2022 && monat >= 10) || jahr >= 2023;
        Currency A = monatsEntgelt() + H;
        if (A >= von && A <= bis) {
            A += K;
            if (jahr < 2013)
                setze(H.istNull() ? std::optional<Currency>(R2(phi400(A))) : anteil(A, phi400(A)));
            else
                setze(H.istNull() ? std::optional<Currency>(R2(phi(A))) : anteil(A, phi(A)));
            anteilig();
        } else if (schutz2022(A)) {
            A += K;
            w_.UebergangsbereichNeu = false;
            w_.Bestandsschutz2022Aktiv = true;
            setze(H.istNull() ? std::optional<Currency>(R2(phi2022(A))) : anteil(A, phi2022(A)));
            anteilig();
        } else if (schutz2013(A)) {
            A += K;
            setze(R2(phi400(A)));
            anteilig();
        } else if (A < von) {
            A += K;
            if (H.istNull())
                setze(R2(A * F));
            else if (jahr < 2013)
                setze(anteil(A, phi400(A)));
            else
                setze(anteil(A, phi450(A)));
            anteilig();
        } else {
            w_.GleitzoneAktiv = false;
        }
    }

    // The reduction for unemployment insurance alone, tested without the other jobs' pay.
    if (!w_.GleitzoneAktiv && J.NiedriglohnNurbeiAVanwenden) {
        Currency A = monatsEntgelt();
        if (A >= von && A <= bis) {
            A += K;
            setze(R2(jahr < 2013 ? phi400(A) : phi(A)));
            anteilig();
            w_.GleitzoneNurAV = true;
        } else if (schutz2013(A)) {
            setze(R2(phi400(A)));
            anteilig();
            w_.GleitzoneNurAV = true;
        } else if (A < von) {
            A += K;
            setze(R2(A * F));
            anteilig();
            w_.GleitzoneNurAV = true;
        }
    }

    if (!Neuregelung2003(jahr, monat)) {
        J.NiedriglohnFiktiverVerdienst = Currency();
        w_.GleitzoneAktiv = false;
        w_.GleitzoneNurAV = false;
    }
    if (J.NiedriglohnFiktiverVerdienst.istNull())
        w_.GleitzoneAktiv = false;
}

// --- The children's care rate ---------------------------------------------------------------------

int PVKinderZaehlen(const QString& geburtsdaten, int jahr, int monat)
{
    int anzahl = 0;
    for (const QDate& geburt : data::KinderGeburtsdatenLesen(geburtsdaten)) {
        if (anzahl >= 5)
            break;
        // A child born after the pay month does not count yet.
        if (geburt.year() > jahr || (geburt.year() == jahr && geburt.month() > monat))
            continue;
        // It counts up to the end of the month in which it completes its 25th year.
        if (!data::JahreVollendetBisMonatsende(geburt, 25, jahr, monat - 1))
            ++anzahl;
    }
    return anzahl;
}

void Sozialversicherung::PVSatzNachKindern(Abrechnung& a)
{
    w_.SatzPVBisher = Satz();
    w_.SatzPVReduzierung = Satz();
    const int jahr = a.mandant().AbrJahr;
    const int monat = a.GewaehlterMonat;
    if (!((jahr == 2023 && monat >= 7) || jahr >= 2024))
        return;
    // Without the employee's row no child can be counted.
    if (!a.personalGeladen)
        return;
    const int anzahl = PVKinderZaehlen(a.P.PVKinderGeburtsdaten, jahr, monat);
    a.J.PVKinderUnter25 = anzahl;
    if (anzahl < 2)
        return;
    static constexpr Satz saetze[] = {3.15, 2.9, 2.65, 2.4};
    w_.SatzPVBisher = w_.SatzPV;
    w_.SatzPV = saetze[anzahl - 2];
    w_.SatzPVReduzierung = w_.SatzPVBisher - w_.SatzPV;
}

} // namespace abrechnung
