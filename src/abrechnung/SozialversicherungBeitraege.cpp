// The contributions of the four branches: pension, unemployment, health (with the additional
// contribution and the KV/PV base) and care insurance, the fictive contributions of short-time work
// and the special person groups whose employee shares the employer bears.
#include "abrechnung/SozialversicherungIntern.h"
#include "data/Mandant.h"

#include <optional>

namespace abrechnung {

using namespace sv;

namespace {

// The employee's contribution base in the transition zone (from October 2022), rounded to the cent.
// One base for all four branches: pension and unemployment once took it with four decimals while
// health and care rounded it, and a wage like 1,206.00 then lost a cent in one branch only. With
// further earnings (hinzurechnung) the base is the share of the total's base; in a part month the
// total is the month's wage extrapolated to 30 days. Empty when that total is 0. The base
// (A - G) x OG / (OG - G) is one exact fraction up to its cent.
std::optional<Currency> uebergangsBasis(Currency brutto, Currency hinzurechnung, int svTage, const konstanten::JahresKonstanten& K)
{
    using Zahl = Anteil::Zahl;
    const Zahl G = (K.MinijobParameter.NiedriglohnVon - Currency::ausCent(1)).roh();
    const Zahl OG = K.MinijobParameter.NiedriglohnBis.roh();
    const Zahl b = brutto.roh();
    // This job's share b / A of the base of the total A.
    auto anteil = [&](Currency gesamt) -> std::optional<Currency> {
        if (gesamt.istNull())
            return std::nullopt;
        const Zahl A = gesamt.roh();
        return R2(Anteil::bruch(b * (A - G) * OG, (OG - G) * A));
    };
    if (hinzurechnung > Currency())
        return anteil(R2(brutto + hinzurechnung));
    if (teilmonat(svTage)) {
        if (const auto t = anteil(R2(Anteil(brutto) * 30 / svTage)))
            return t;
    }
    return R2(Anteil::bruch((b - G) * OG, OG - G));
}

} // namespace

// --- Pension insurance ----------------------------------------------------------------------------

void Sozialversicherung::rentenversicherung(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;
    const int v = ziffer(a.SVSchluessel, 1);
    const Currency B = J.BruttoSV;
    const Currency E = J.EFZGFeiertagKurzarbeit;
    const Currency F = J.NiedriglohnFiktiverVerdienst;
    const Currency H = J.NiedriglohnHinzurechnung;
    const Satz S = K.SatzRV; // each side bears half: amount x S / 200

    if (v == 0) {
        J.Rentenversicherung = Currency();
        J.RVAGAnteil = Currency();
        return;
    }
    if (v == 1 || v == 2) {
        J.Rentenversicherung = haelfte(B - E, S);
        J.RVAGAnteil = J.Rentenversicherung;
        if (w_.GleitzoneAktiv && !J.NiedriglohnVerzichtRVReduzierung) {
            const Currency T = haelfte(F, S) * 2;
            if (w_.UebergangsbereichNeu) {
                J.RVAGAnteil = T;
                if (const auto basis = uebergangsBasis(B, H, w_.SVTage, K))
                    J.Rentenversicherung = haelfte(*basis, S);
                J.RVAGAnteil = J.RVAGAnteil - J.Rentenversicherung;
            } else {
                J.Rentenversicherung = T - J.RVAGAnteil;
                if (w_.Bestandsschutz2022Aktiv) {
                    // Protected like a Minijob: the employer's flat rate, the employee's top-up.
                    const Currency V = haelfte(B, S) * 2;
                    const Currency W = beitrag(B, K.MinijobParameter.MinijobSatzRV);
                    const char16_t c = zeichen(J.MinijobPauschalschluessel, 2);
                    J.Rentenversicherung = (c == u'3' || c == u'4') ? V - W : Currency();
                    J.RVAGAnteil = W;
                }
            }
        }
        if (w_.FeiertagKurzarbeit)
            J.RVAGAnteil += beitrag(E, K.SatzRV);
        return;
    }
    if (v == 3 || v == 4) {
        J.Rentenversicherung = Currency();
        J.RVAGAnteil = haelfte(B, S);
    }
}

void Sozialversicherung::kurzarbeitRV(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    if (J.KuGFiktivEntgelt <= Currency())
        return;
    Currency F = J.KuGFiktivEntgelt;
    if (J.BruttoSVRechenwert + F > w_.Monatsgrenze)
        F = R2(w_.Monatsgrenze - J.BruttoSVRechenwert);
    const int v = ziffer(a.SVSchluessel, 1);
    if (F > Currency() && v >= 1 && v <= 9) {
        J.KuGFiktivRV = beitrag(F, a.K.SatzRV);
        J.RVAGAnteil = R2(J.RVAGAnteil + J.KuGFiktivRV);
    }
}

// --- Unemployment insurance -----------------------------------------------------------------------

void Sozialversicherung::arbeitslosenversicherung(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;
    const int d = ziffer(a.SVSchluessel, 2);
    const Currency B = J.BruttoSV;
    const Currency E = J.EFZGFeiertagKurzarbeit;
    const Currency F = J.NiedriglohnFiktiverVerdienst;
    const Satz S = K.SatzAV; // each side bears half: amount x S / 200
    const bool reduziert = w_.GleitzoneAktiv || w_.GleitzoneNurAV;
    auto T = [&] { return haelfte(F, S) * 2; };

    if (d == 0) {
        J.Arbeitslosenversicherung = Currency();
        J.AVAGAnteil = Currency();
        return;
    }
    if (d == 1) {
        J.Arbeitslosenversicherung = haelfte(B - E, S);
        J.AVAGAnteil = J.Arbeitslosenversicherung;
        if (reduziert && w_.UebergangsbereichNeu) {
            J.AVAGAnteil = T();
            if (const auto basis = uebergangsBasis(B, J.NiedriglohnHinzurechnung, w_.SVTage, K))
                J.Arbeitslosenversicherung = haelfte(*basis, S);
            J.AVAGAnteil = J.AVAGAnteil - J.Arbeitslosenversicherung;
        }
        if (reduziert && !w_.UebergangsbereichNeu)
            J.Arbeitslosenversicherung = T() - J.AVAGAnteil;
        if (E > Currency())
            J.AVAGAnteil += beitrag(E, K.SatzAV);
        return;
    }
    if (d == 2) {
        J.Arbeitslosenversicherung = Currency();
        J.AVAGAnteil = haelfte(B, S);
        if (J.SonderfallAVkeinAGAnteil) {
            if (reduziert)
                J.AVAGAnteil = T() - J.AVAGAnteil;
            J.Arbeitslosenversicherung = J.AVAGAnteil;
            J.AVAGAnteil = Currency();
        }
        if (w_.GleitzoneAktiv && w_.UebergangsbereichNeu) {
            J.AVAGAnteil = haelfte(F, S);
            J.Arbeitslosenversicherung = Currency();
        }
    }
}

// --- Health insurance and additional contribution -------------------------------------------------

bool Sozialversicherung::krankenversicherung(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;
    const int jahr = a.mandant().AbrJahr;

    // The KV/PV base under the monthly ceiling.
    Currency C = M(D(K.BemessungsgrenzeKVPV) / 12);
    w_.Monatsgrenze = C;
    if (J.BruttoSVRechenwert + J.NormallohnHinzurechnung > C && w_.SVTage == 30) {
        Currency A = J.BruttoSVRechenwert;
        Currency H = J.NormallohnHinzurechnung;
        if (A > C)
            A = C;
        if (H > C)
            H = C;
        if (!(A + H).istNull())
            J.BruttoKV = M(D(mal(A, C)) / D(A + H));
    } else {
        if (teilmonat(w_.SVTage)) {
            C = M(D(K.BemessungsgrenzeKVPV) / 12.0 / 30.0 * w_.SVTage);
            w_.Monatsgrenze = C;
        }
        J.BruttoKV = J.BruttoSVRechenwert > C ? C : J.BruttoSVRechenwert;
    }
    a.BruttoAnteile[1] = J.BruttoKV;
    a.BruttoAnteile[3] = Currency();
    if (!J.EZSVBrutto.istNull()) {
        const Currency P = einmalzahlung(a, J.EZSVBrutto, false);
        J.BruttoKV += P;
        a.BruttoAnteile[3] = P;
    }

    J.Krankenversicherung = J.KVAGAnteil = J.Pflegeversicherung = J.PflegeversicherungAGAnteil = Currency();
    if (J.BruttoKV <= Currency())
        return false;
    // The fund's rate is the half rate each side bears.
    const Satz r = a.KVSatzKasse;
    if (r <= Satz())
        return true;

    const Currency Kb = J.BruttoKV;
    const Currency E = J.EFZGFeiertagKurzarbeit;
    const Currency F = J.NiedriglohnFiktiverVerdienst;
    const Satz Z = a.KVZusatzSatz;

    // r is the rate of one side; the additional rate Z from 2019 is shared half and half.
    J.KVAGAnteil = beitrag(Kb - E, r);
    if (jahr < 2015) {
        J.Krankenversicherung = beitrag(Kb, r + K.SatzKVZusatzDurchschnitt);
    } else if (jahr <= 2018) {
        J.KVZusatzBetragAN = beitrag(Kb, Z);
        J.Krankenversicherung = J.KVAGAnteil + J.KVZusatzBetragAN;
    } else {
        J.KVZusatzBetragAN = haelfte(Kb - E, Z);
        J.KVZusatzBetragAG = J.KVZusatzBetragAN;
        J.Krankenversicherung = J.KVAGAnteil + J.KVZusatzBetragAN;
        if (E > Currency()) {
            J.KVAGAnteil += beitrag(E, r * 2);
            J.KVZusatzBetragAG += beitrag(E, Z);
        }
    }

    if (!w_.GleitzoneAktiv)
        return true;
    const Currency T = beitrag(F, r) * 2;
    if (jahr < 2015) {
        J.Krankenversicherung = (T + beitrag(F, K.SatzKVZusatzDurchschnitt)) - J.KVAGAnteil;
    } else if (jahr <= 2018) {
        J.KVZusatzBetragAN = beitrag(F, Z);
        J.Krankenversicherung = (T + J.KVZusatzBetragAN) - J.KVAGAnteil;
    } else if (!w_.UebergangsbereichNeu) {
        // The cut after the third decimal of the exact value leaves the cent as R2 alone gives it.
        const Currency z = R2(R3T(F * Z / 200));
        J.KVZusatzBetragAN = R2(z * 2 - J.KVZusatzBetragAG);
        J.Krankenversicherung = (T + J.KVZusatzBetragAN) - J.KVAGAnteil;
    } else {
        const Currency b = uebergangsBasis(Kb, J.NiedriglohnHinzurechnung, w_.SVTage, K).value_or(Currency());
        J.KVZusatzBetragAN = R2(R3T(b * Z / 200));
        J.KVZusatzBetragAG = R2(R2(R3T(F * Z / 200)) * 2) - J.KVZusatzBetragAN;
        const Currency anteil = beitrag(b, r);
        J.Krankenversicherung = anteil + J.KVZusatzBetragAN;
        J.KVAGAnteil = T - anteil;
    }
    return true;
}

// --- Care insurance -------------------------------------------------------------------------------

void Sozialversicherung::pflegeversicherung(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;
    const int jahr = a.mandant().AbrJahr;

    J.PVKinderUnter25 = 0;
    if (J.PV != 0)
        return;
    const Currency B = J.BruttoKV;
    const Currency E = J.EFZGFeiertagKurzarbeit;
    const Currency F = J.NiedriglohnFiktiverVerdienst;
    const Satz A = K.SatzPVAGAnteil;
    const Satz Z = K.PVKinderlosZuschlag;
    const bool ohneZuschlag = a.KeinPVKinderzuschlag;

    if (jahr < 2005) {
        J.Pflegeversicherung = beitrag(B, w_.SatzPV - A);
    } else if (ohneZuschlag) {
        PVSatzNachKindern(a);
        J.Pflegeversicherung = beitrag(B - E, w_.SatzPV - A);
    } else {
        // The surcharge for the childless is rounded by itself.
        J.Pflegeversicherung = beitrag(B - E, w_.SatzPV - A) + beitrag(B - E, Z);
    }
    const Satz S = w_.SatzPV;
    J.PflegeversicherungAGAnteil = beitrag(B - E, A);
    if (w_.FeiertagKurzarbeit)
        J.PflegeversicherungAGAnteil += beitrag(E, S + (ohneZuschlag ? Satz() : Z));

    if (!w_.GleitzoneAktiv)
        return;
    auto T = [&](Satz s) { return haelfte(F, s) * 2; };
    if (jahr < 2005) {
        J.Pflegeversicherung = T(S) - J.PflegeversicherungAGAnteil;
    } else if (w_.UebergangsbereichNeu) {
        const Currency P = uebergangsBasis(B, J.NiedriglohnHinzurechnung, w_.SVTage, K).value_or(Currency());
        const Currency AN = beitrag(P, S - A);
        Currency gesamt;
        if (ohneZuschlag) {
            gesamt = w_.SatzPVReduzierung > Satz() ? T(w_.SatzPVBisher) - beitrag(P, w_.SatzPVReduzierung) : T(S);
            J.Pflegeversicherung = AN;
        } else {
            const Currency W = beitrag(F, Z);
            gesamt = T(S) + W;
            J.Pflegeversicherung = AN + W;
        }
        J.PflegeversicherungAGAnteil = gesamt - J.Pflegeversicherung;
    } else {
        J.Pflegeversicherung = T(S) - J.PflegeversicherungAGAnteil;
        if (!ohneZuschlag)
            J.Pflegeversicherung += beitrag(F, Z);
    }
}

// --- Special person groups ------------------------------------------------------------------------

void Sozialversicherung::personengruppen(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    if (J.BruttoSVRechenwert <= Currency())
        return;
    auto verschieben = [](Currency& ag, Currency& an) {
        ag += an;
        an = Currency();
    };
    auto alleVerschieben = [&](bool mitZusatz) {
        verschieben(J.RVAGAnteil, J.Rentenversicherung);
        verschieben(J.AVAGAnteil, J.Arbeitslosenversicherung);
        if (mitZusatz && a.mandant().AbrJahr > 2014) {
            // The trainee's health share carries the additional contribution at the average rate.
            J.KVZusatzBetragAN = beitrag(J.BruttoKV, a.K.SatzKVZusatzDurchschnitt);
            J.Krankenversicherung = J.KVAGAnteil + J.KVZusatzBetragAN;
            // That share holds the whole additional contribution and goes to the employer below;
            // the employer's half computed by the health section would count a second time in
            // the fund statement and the booking list.
            if (a.mandant().AbrJahr > 2018)
                J.KVZusatzBetragAG = Currency();
        }
        verschieben(J.KVAGAnteil, J.Krankenversicherung);
        verschieben(J.PflegeversicherungAGAnteil, J.Pflegeversicherung);
    };

    // A test that cannot be evaluated counts as not met: without the employee's row neither the
    // activity key nor the person group is known, and nothing moves (before April 1999 every
    // employee within the limit counts, whatever the key).
    bool azubi = !a.Neuregelung1999;
    if (!azubi && a.personalGeladen) {
        const QString& t = a.P.TaetigkeitsschluesselB;
        azubi = !t.isEmpty() && t.at(0) == QLatin1Char('0');
    }
    if (azubi) {
        const Currency zusatz = a.personalGeladen ? a.P.GeringfuegigZusatzeinkommen : Currency();
        Currency W = J.BruttoSVRechenwert;
        if (teilmonat(J.SVTage))
            W = M(D(W) / J.SVTage * 30);
        if (!(W + zusatz > a.K.Geringverdienergrenze))
            alleVerschieben(true);
    }
    if (a.personalGeladen && QStringView(a.P.Personengruppe).trimmed() == u"123")
        alleVerschieben(false);
}

// --- Short-time work: fictive health and care contributions ---------------------------------------

void Sozialversicherung::kurzarbeitKVPV(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    if (J.KuGFiktivEntgelt <= Currency())
        return;
    Currency F = J.KuGFiktivEntgelt;
    if (J.BruttoKV + F > w_.Monatsgrenze)
        F = R2(w_.Monatsgrenze - J.BruttoKV);
    if (F <= Currency())
        return;
    const Satz r = a.KVSatzKasse;
    if (r > Satz()) {
        if (a.mandant().AbrJahr < 2015) {
            J.KuGFiktivKV = beitrag(F, r * 2) + beitrag(F, a.K.SatzKVZusatzDurchschnitt);
        } else {
            J.KuGFiktivKV = beitrag(F, r * 2);
            J.KVZusatzBetragAG += beitrag(F, a.KVZusatzSatz);
        }
        J.KVAGAnteil = R2(J.KVAGAnteil + J.KuGFiktivKV);
    }
    if (J.PV == 0) {
        J.KuGFiktivPV = beitrag(F, w_.SatzPV);
        J.PflegeversicherungAGAnteil = R2(J.PflegeversicherungAGAnteil + J.KuGFiktivPV);
    }
}

} // namespace abrechnung
