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
// total is the month's wage extrapolated to 30 days. Empty when that total is 0.
std::optional<Currency> uebergangsBasis(Currency brutto, Currency hinzurechnung, int svTage, const konstanten::JahresKonstanten& K)
{
    const double G = D(K.MinijobParameter.NiedriglohnVon - Currency::ausCent(1));
    const double OG = D(K.MinijobParameter.NiedriglohnBis);
    const double Q = OG / (OG - G);
    const double b = D(brutto);
    auto anteil = [&](Currency gesamt) -> std::optional<Currency> {
        if (gesamt.istNull())
            return std::nullopt;
        return R2(b * ((D(gesamt) - G) * Q) / D(gesamt));
    };
    if (hinzurechnung > Currency())
        return anteil(R2(brutto + hinzurechnung));
    if (teilmonat(svTage)) {
        if (const auto t = anteil(R2(30 * b / svTage)))
            return t;
    }
    return R2((b - G) * Q);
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
    const double F = D(J.NiedriglohnFiktiverVerdienst);
    const Currency H = J.NiedriglohnHinzurechnung;
    const double h = D(K.SatzRV) * 0.5;

    if (v == 0) {
        J.Rentenversicherung = Currency();
        J.RVAGAnteil = Currency();
        return;
    }
    if (v == 1 || v == 2) {
        J.Rentenversicherung = R2(M(D(B - E) * h / 100));
        J.RVAGAnteil = J.Rentenversicherung;
        if (w_.GleitzoneAktiv && !J.NiedriglohnVerzichtRVReduzierung) {
            const Currency T = R2(D(R2(F * (h / 100)) * 2));
            if (w_.UebergangsbereichNeu) {
                J.RVAGAnteil = T;
                if (const auto basis = uebergangsBasis(B, H, w_.SVTage, K))
                    J.Rentenversicherung = R2(D(*basis) * (h / 100));
                J.RVAGAnteil = J.RVAGAnteil - J.Rentenversicherung;
            } else {
                J.Rentenversicherung = T - J.RVAGAnteil;
                if (w_.Bestandsschutz2022Aktiv) {
                    // Protected like a Minijob: the employer's flat rate, the employee's top-up.
                    const Currency V = R2(D(R2(D(B) * (h / 100)) * 2));
                    const Currency W = R2(D(B) * (D(K.MinijobParameter.MinijobSatzRV) / 100));
                    const char16_t c = zeichen(J.MinijobPauschalschluessel, 2);
                    J.Rentenversicherung = (c == u'3' || c == u'4') ? V - W : Currency();
                    J.RVAGAnteil = W;
                }
            }
        }
        if (w_.FeiertagKurzarbeit)
            J.RVAGAnteil += R2(M(D(E) * D(K.SatzRV) / 100));
        return;
    }
    if (v == 3 || v == 4) {
        J.Rentenversicherung = Currency();
        J.RVAGAnteil = R2(M(D(B) * h / 100));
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
        J.KuGFiktivRV = R2(M(D(F) * D(a.K.SatzRV) / 100));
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
    const double F = D(J.NiedriglohnFiktiverVerdienst);
    const double h = D(K.SatzAV) * 0.5;
    const bool reduziert = w_.GleitzoneAktiv || w_.GleitzoneNurAV;
    auto T = [&] { return R2(D(R2(F * (h / 100)) * 2)); };

    if (d == 0) {
        J.Arbeitslosenversicherung = Currency();
        J.AVAGAnteil = Currency();
        return;
    }
    if (d == 1) {
        J.Arbeitslosenversicherung = R2(M(D(B - E) * h / 100));
        J.AVAGAnteil = J.Arbeitslosenversicherung;
        if (reduziert && w_.UebergangsbereichNeu) {
            J.AVAGAnteil = T();
            if (const auto basis = uebergangsBasis(B, J.NiedriglohnHinzurechnung, w_.SVTage, K))
                J.Arbeitslosenversicherung = R2(D(*basis) * (h / 100));
            J.AVAGAnteil = J.AVAGAnteil - J.Arbeitslosenversicherung;
        }
        if (reduziert && !w_.UebergangsbereichNeu)
            J.Arbeitslosenversicherung = T() - J.AVAGAnteil;
        if (E > Currency())
            J.AVAGAnteil += R2(M(D(E) * D(K.SatzAV) / 100));
        return;
    }
    if (d == 2) {
        J.Arbeitslosenversicherung = Currency();
        J.AVAGAnteil = R2(M(D(B) * h / 100));
        if (J.SonderfallAVkeinAGAnteil) {
            if (reduziert)
                J.AVAGAnteil = T() - J.AVAGAnteil;
            J.Arbeitslosenversicherung = J.AVAGAnteil;
            J.AVAGAnteil = Currency();
        }
        if (w_.GleitzoneAktiv && w_.UebergangsbereichNeu) {
            J.AVAGAnteil = R2(F * (h / 100));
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
    const float r = a.KVSatzKasse;
    if (r <= 0)
        return true;

    const Currency Kb = J.BruttoKV;
    const Currency E = J.EFZGFeiertagKurzarbeit;
    const double F = D(J.NiedriglohnFiktiverVerdienst);
    const double Z = a.KVZusatzSatz;
    const double rd = D(r);

    J.KVAGAnteil = R2(M(D(M(D(Kb - E) * rd)) / 100));
    if (jahr < 2015) {
        const float satz = r + K.SatzKVZusatzDurchschnitt;
        J.Krankenversicherung = R2(M(D(Kb) * D(satz) / 100));
    } else if (jahr <= 2018) {
        J.KVZusatzBetragAN = R2(M(D(Kb) * Z / 100));
        J.Krankenversicherung = J.KVAGAnteil + J.KVZusatzBetragAN;
    } else {
        J.KVZusatzBetragAN = R2(M(D(M(D(Kb - E) * (Z * 0.5))) / 100));
        J.KVZusatzBetragAG = J.KVZusatzBetragAN;
        J.Krankenversicherung = J.KVAGAnteil + J.KVZusatzBetragAN;
        if (E > Currency()) {
            const float doppelt = 2 * r;
            J.KVAGAnteil += R2(M(D(E) * D(doppelt) / 100));
            J.KVZusatzBetragAG += R2(M(D(E) * Z / 100));
        }
    }

    if (!w_.GleitzoneAktiv)
        return true;
    const Currency T = R2(D(R2(F * (rd / 100)) * 2));
    if (jahr < 2015) {
        J.Krankenversicherung = (T + R2(F * (D(K.SatzKVZusatzDurchschnitt) / 100))) - J.KVAGAnteil;
    } else if (jahr <= 2018) {
        J.KVZusatzBetragAN = R2(M(F * Z / 100));
        J.Krankenversicherung = (T + J.KVZusatzBetragAN) - J.KVAGAnteil;
    } else if (!w_.UebergangsbereichNeu) {
        const Currency z = R2(R3T(F * (Z * 0.5) / 100));
        J.KVZusatzBetragAN = R2(z * 2 - J.KVZusatzBetragAG);
        J.Krankenversicherung = (T + J.KVZusatzBetragAN) - J.KVAGAnteil;
    } else {
        const Currency b = uebergangsBasis(Kb, J.NiedriglohnHinzurechnung, w_.SVTage, K).value_or(Currency());
        J.KVZusatzBetragAN = R2(R3T(D(b) * (Z * 0.5) / 100));
        J.KVZusatzBetragAG = R2(R2(R3T(F * (Z * 0.5) / 100)) * 2) - J.KVZusatzBetragAN;
        const Currency anteil = R2(D(b) * (rd / 100));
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
    const double F = D(J.NiedriglohnFiktiverVerdienst);
    const float A = K.SatzPVAGAnteil;
    const float Z = K.PVKinderlosZuschlag;
    const bool ohneZuschlag = a.KeinPVKinderzuschlag;

    // The ordinary formulas take the product of amount and rate as money before dividing by 100.
    auto anteil = [](Currency betrag, float satz) { return R2(D(M(D(betrag) * D(satz))) / 100); };

    if (jahr < 2005) {
        J.Pflegeversicherung = anteil(B, w_.SatzPV - A);
    } else if (ohneZuschlag) {
        PVSatzNachKindern(a);
        J.Pflegeversicherung = anteil(B - E, w_.SatzPV - A);
    } else {
        J.Pflegeversicherung = anteil(B - E, w_.SatzPV - A) + anteil(B - E, Z);
    }
    const float S = w_.SatzPV;
    J.PflegeversicherungAGAnteil = anteil(B - E, A);
    if (w_.FeiertagKurzarbeit)
        J.PflegeversicherungAGAnteil += anteil(E, S + (ohneZuschlag ? 0.0f : Z));

    if (!w_.GleitzoneAktiv)
        return;
    auto T = [&](float s) { return R2(D(R2(F * D(s) * 0.5 / 100)) * 2); };
    if (jahr < 2005) {
        J.Pflegeversicherung = T(S) - J.PflegeversicherungAGAnteil;
    } else if (w_.UebergangsbereichNeu) {
        const Currency P = uebergangsBasis(B, J.NiedriglohnHinzurechnung, w_.SVTage, K).value_or(Currency());
        const Currency AN = R2(D(P) * D(S - A) / 100);
        Currency gesamt;
        if (ohneZuschlag) {
            gesamt = w_.SatzPVReduzierung > 0 ? T(w_.SatzPVBisher) - R2(D(P) * D(w_.SatzPVReduzierung) / 100) : T(S);
            J.Pflegeversicherung = AN;
        } else {
            const Currency W = R2(F * D(Z) / 100);
            gesamt = T(S) + W;
            J.Pflegeversicherung = AN + W;
        }
        J.PflegeversicherungAGAnteil = gesamt - J.Pflegeversicherung;
    } else {
        J.Pflegeversicherung = T(S) - J.PflegeversicherungAGAnteil;
        if (!ohneZuschlag)
            J.Pflegeversicherung += R2(F * D(Z) / 100);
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
            J.KVZusatzBetragAN = R2(M(D(J.BruttoKV) * D(a.K.SatzKVZusatzDurchschnitt) / 100));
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
    const float r = a.KVSatzKasse;
    if (r > 0) {
        const float doppelt = 2 * r;
        if (a.mandant().AbrJahr < 2015) {
            J.KuGFiktivKV = R2(M(D(F) * D(doppelt) / 100)) + R2(M(D(F) * D(a.K.SatzKVZusatzDurchschnitt) / 100));
        } else {
            J.KuGFiktivKV = R2(M(D(F) * D(doppelt) / 100));
            J.KVZusatzBetragAG += R2(M(D(F) * a.KVZusatzSatz / 100));
        }
        J.KVAGAnteil = R2(J.KVAGAnteil + J.KuGFiktivKV);
    }
    if (J.PV == 0) {
        J.KuGFiktivPV = R2(M(D(F) * D(w_.SatzPV) / 100));
        J.PflegeversicherungAGAnteil = R2(J.PflegeversicherungAGAnteil + J.KuGFiktivPV);
    }
}

} // namespace abrechnung
