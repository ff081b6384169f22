// The closing sections of the social-insurance step: church tax and solidarity surcharge on
// flat-rate taxes, the levies U1, U2 and insolvency levy, the chamber fee, the flat rates of
// marginal employment with the employee's pension top-up, and the deductions, net pay and payout.
#include "abrechnung/SozialversicherungAbfragen.h"
#include "abrechnung/SozialversicherungIntern.h"
#include "data/Mandant.h"
#include "plattform/dialoge/Dialoge.h"

namespace abrechnung {

using namespace sv;

// --- Church tax and solidarity surcharge on flat-rate taxes ---------------------------------------

void Sozialversicherung::pauschaleSteuern(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;

    if (J.PauschaleLSt > Currency()) {
        // The surcharge on the employer's flat tax stays at four decimals.
        J.PauschaleSolZ = M(prozent(J.PauschaleLSt, K.SolZSatz));
        switch (a.KiStPauschalArt) {
        case 0: J.PauschaleKiSt = Currency(); break;
        case 1: J.PauschaleKiSt = beitrag(J.PauschaleLSt, K.SatzKiStPauschal); break;
        case 2: J.PauschaleKiSt = beitrag(J.PauschaleLSt, K.SatzKiStNormal); break;
        case 3:
            if (K.SatzKiStPauschalLandForst > Satz())
                J.PauschaleKiSt = beitrag(J.PauschaleLSt, K.SatzKiStPauschalLandForst);
            break;
        default: break;
        }
    } else {
        J.PauschaleSolZ = Currency();
        J.PauschaleKiSt = Currency();
    }

    const Currency X = J.PauschaleLStANAbzug;
    if (X > Currency()) {
        Currency summe = X + beitrag(X, K.SolZSatz);
        switch (a.KiStPauschalArt) {
        case 1: summe += beitrag(X, K.SatzKiStPauschal); break;
        case 2: summe += beitrag(X, K.SatzKiStNormal); break;
        case 3:
            if (K.SatzKiStPauschalLandForst > Satz())
                summe += beitrag(X, K.SatzKiStPauschalLandForst);
            break;
        default: break;
        }
        J.PauschaleSteuernANAbzug = summe;
    } else {
        J.PauschaleSteuernANAbzug = Currency();
    }
}

// --- Levies U1, U2 and insolvency levy ------------------------------------------------------------

void Sozialversicherung::umlagen(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const int jahr = a.mandant().AbrJahr;
    const bool gleitzone = w_.GleitzoneAktiv && !J.NiedriglohnVerzichtRVReduzierung;
    auto umlage = [](Currency basis, Satz satz) { return M(prozent(basis, satz)); };

    // Since the levy act of 2006 U1 and U2 are due on the actual pay also in the Gleitzone and the
    // Übergangsbereich; only the insolvency levy keeps the reduced base.
    const bool u1u2Gleitzone = gleitzone && jahr < 2006;
    auto u1u2 = [&](bool pflicht, Satz satz, Currency& feld) {
        if (!pflicht || satz <= Satz())
            return;
        if (u1u2Gleitzone) {
            feld = umlage(J.NiedriglohnFiktiverVerdienst, satz);
        } else if (J.BruttoSV > Currency()) {
            feld = umlage(J.BruttoSV, satz);
            // From 2006 one-off payments bear no U1 and U2.
            if (w_.BruttoSVOhneEZ > Currency() && jahr >= 2006)
                feld = umlage(w_.BruttoSVOhneEZ, satz);
        } else {
            feld = umlage(J.BruttoGesamt, satz);
        }
    };
    u1u2(a.U1Pflicht, a.SatzU1, J.Umlage1);
    u1u2(a.U2Pflicht, a.SatzU2, J.Umlage2);

    const Satz satz = a.K.SatzInsolvenzgeldumlage;
    if (satz > Satz()) {
        if (gleitzone)
            J.Insolvenzgeldumlage = umlage(J.NiedriglohnFiktiverVerdienst, satz);
        else if (J.BruttoSV > Currency())
            J.Insolvenzgeldumlage = umlage(J.BruttoSV, satz);
    }
}

// --- Chamber fee ----------------------------------------------------------------------------------

void Sozialversicherung::kammerbeitrag(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    auto gebuehr = [](Currency basis) { return M(prozent(basis, 0.15)); };
    switch (J.KammerNr) {
    case 1:   // Saarland: on the health and care base
        J.Kammerbeitrag = gebuehr(J.BruttoKV);
        break;
    case 2:
    case 3: { // Bremen: on the taxable gross from 250 euro (500 DM)
        const Currency schwelle = Currency::ausGanzzahl(a.K.EuroAktiv ? 250 : 500);
        if (a.SteuerbaresBrutto >= schwelle)
            J.Kammerbeitrag = gebuehr(a.SteuerbaresBrutto);
        break;
    }
    default:
        break;
    }
}

// --- Flat rates of marginal employment and the pension top-up -------------------------------------

namespace {

void warnung(Abrechnung& a, const QString& text)
{
    dialoge::MsgBox(text, dialoge::vbNurOK, a.mandant().umgebung().AnwendungsTitel());
}

} // namespace

void Sozialversicherung::minijob(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    const konstanten::JahresKonstanten& K = a.K;
    const konstanten::GleitzoneParameter& mp = K.MinijobParameter;
    const bool minijobRegeln = MinijobZentraleAktiv(a.mandant().AbrJahr, a.GewaehlterMonat);

    // The minimum pension base, prorated for a part month: exact until the contribution is rounded.
    auto mindestbasis = [&] {
        Anteil m = K.RVMindestBemessungsgrundlage;
        if (teilmonat(J.SVTage))
            m = m * J.SVTage / 30;
        return m;
    };

    // 1. to 3. The scheme before April 2003 (its earlier top-up was given back at the start).
    J.PauschalKV = Currency();
    J.PauschalRV = Currency();
    if (J.PauschalGeringfuegig > Currency()) {
        const char16_t kv = zeichen(J.PauschalSchluessel, 1);
        const char16_t rv = zeichen(J.PauschalSchluessel, 2);
        if (minijobRegeln) {
            if (kv == u'1' || (rv >= u'1' && rv <= u'4'))
                warnung(a, QStringLiteral("Achtung! Ab April 2003 sind die pauschalen SV-Beiträge\r"
                                          "nur noch über die neuen Minijob-Regelungen möglich!\r\r"
                                          "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                                          "und die neue Lohnart für Minijobs anwenden."));
        } else {
            const Currency PG = J.PauschalGeringfuegig;
            if (kv == u'1')
                J.PauschalKV = M(prozent(PG, 10));
            if (rv == u'1' || rv == u'2')
                J.PauschalRV = M(prozent(PG, 12));
            if (rv == u'3' || rv == u'4') {
                const Currency Cmin = M(mindestbasis() * K.SatzRV / 100);
                J.PauschalRV = M(prozent(PG, 12));
                Currency C = M(prozent(PG, K.SatzRV));
                if (Cmin > C)
                    C = Cmin;
                J.PauschalRVAufstockung = C - J.PauschalRV;
                J.PauschalRV = C;
            }
        }
    }
    J.NettoBezuege -= J.PauschalRVAufstockung;

    // 4. to 6. The Minijob scheme.
    J.MinijobKV = J.MinijobRV = J.MinijobU1Betrag = J.MinijobU2Betrag = Currency();
    a.MinijobPSV = Currency();
    if (J.MinijobGesamtBrutto > Currency()) {
        if (!minijobRegeln) {
            warnung(a, QStringLiteral("Achtung! Vor April 2003 sind die pauschalen SV-Beiträge\r"
                                      "über die Minijob-Regelungen nicht möglich!\r\r"
                                      "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                                      "und die ältere Lohnart für solche pauschale Bezüge anwenden."));
        } else {
            const Currency MG = J.MinijobGesamtBrutto;
            const char16_t kv = zeichen(J.MinijobPauschalschluessel, 1);
            const char16_t rv = zeichen(J.MinijobPauschalschluessel, 2);
            if (kv == u'1')
                J.MinijobKV = beitrag(MG, mp.MinijobSatzKV);
            if (rv == u'1' || rv == u'2') {
                J.MinijobRV = beitrag(MG, mp.MinijobSatzRV);
            } else if (rv == u'3' || rv == u'4') {
                J.MinijobRV = beitrag(MG, mp.MinijobSatzRV);
                Currency Cmin = R2(mindestbasis() * K.SatzRV / 100);
                const Currency zusatz = a.personalGeladen ? a.P.GeringfuegigZusatzeinkommen : Currency();
                if (MG + zusatz > K.RVMindestBemessungsgrundlage)
                    Cmin = Currency();
                Currency C = beitrag(MG, K.SatzRV);
                if (Cmin > C)
                    C = Cmin;
                J.MinijobRVAufstockung = C - J.MinijobRV;
            }
            a.MinijobPSV = J.MinijobKV + J.MinijobRV;
            if (a.MinijobU1Pflicht)
                J.MinijobU1Betrag = beitrag(MG, mp.MinijobSatzU1);
            if (a.MinijobU2Pflicht)
                J.MinijobU2Betrag = beitrag(MG, mp.MinijobSatzU2);
            // A Minijob run bears the Minijob levies instead of the ordinary ones.
            J.Umlage1 = Currency();
            J.Umlage2 = Currency();
            if (K.SatzInsolvenzgeldumlage > Satz())
                J.Insolvenzgeldumlage = M(prozent(MG, K.SatzInsolvenzgeldumlage));
        }
    }
    J.NettoBezuege -= J.MinijobRVAufstockung;
}

// --- Deductions, net pay and payout ---------------------------------------------------------------

void Sozialversicherung::netto(Abrechnung& a)
{
    Lohnjournal& J = a.J;
    a.Abzuege = J.Lohnsteuer + J.Kirchensteuer + J.Solidaritaetszuschlag + J.Krankenversicherung + J.Rentenversicherung
        + J.Arbeitslosenversicherung + J.Pflegeversicherung + J.PauschaleSteuernANAbzug + a.SteuernEZ + J.Kammerbeitrag;
    J.Netto = J.BruttoGesamt - a.Abzuege;
    J.Auszahlungsbetrag = J.Netto + J.NettoBezuege;
}

} // namespace abrechnung
