// Summing the wage lines into the run's gross fields, the special kinds of a line with their
// flat-rate taxes, and the incremental update of the sums when one line changes.
#include "abrechnung/Abrechnung.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"

#include <cmath>

namespace abrechnung {

namespace {

// The pay period of a regularly taxed line: Null or a value outside 1 to 4 counts as monthly.
int zeitraum(const std::optional<int>& lzz)
{
    // A missing period gives 2, as does 0 or 5. A value of 3 gives 3.
    return (lzz && *lzz >= 1 && *lzz <= 4) ? *lzz : 2;
}

// The first character of a key as a number; a blank, a non-digit or a missing character gives 0.
int ziffer(const QString& s, int pos)
{
    // For example, `ziffer("25", 1)` gives 5, while `ziffer("2", 1)` and `ziffer("2a", 1)` give 0.
    if (pos >= s.size())
        return 0;
    const QChar c = s.at(pos);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0;
}

bool ersterIst(const QString& s, char16_t c)
{
    // An empty key is never equal to the character.
    return !s.isEmpty() && s.at(0).unicode() == c;
}

using konstanten::Anteil;
using konstanten::Satz;

// A percentage as the factor the flat-tax rule works with (5.5 % is 0.055), taken as money.
Currency prozentFaktor(Satz satz) { return konstanten::alsFaktor(satz); }

// The flat tax of an amount, four decimals.
Currency prozentVon(Currency betrag, Satz satz) { return konstanten::M(konstanten::prozent(betrag, satz)); }

} // namespace

Currency Abrechnung::pauschal(Currency betrag, Satz satz, bool anTraegt, Currency solz, Currency kirche) const
{
    // From the 1999 rule on, or when the employer bears the tax, the flat tax is the plain
    // percentage of the amount.
    if (Neuregelung1999 || !anTraegt)
        return prozentVon(betrag, satz);
    // Before April 1999 an employee-borne flat tax is levied on the amount net of the flat taxes
    // themselves: the combined burden of wage tax, solidarity surcharge and church tax grosses it down.
    const Currency eins = Currency::ausGanzzahl(1);
    const Currency hundert = Currency::ausGanzzahl(100);
    // `solz` and `kirche` are factors (0.055 for 5.5 %). With a rate of 20, a surcharge factor of
    // 0.055 and no church tax, `last` is 1.1 + 20 + 0 = 21.1.
    const Currency last = konstanten::M(solz * satz + eins * satz + kirche * satz);
    // The amount is scaled by 100 over 100 plus the burden. With the numbers above, 121.10 becomes
    // 100.00, and the flat tax is 20.00.
    const Currency basis = konstanten::M(Anteil(betrag).mal(hundert, hundert + last));
    return prozentVon(basis, satz);
}

Currency Abrechnung::PauschalLStBerechnen(Currency Betrag, Satz satz, bool ANTraegt) const
{
    Currency kirche;
    // The same church-tax switch appears in `LohnzeilenSummieren` and `ZeilenBetragBerechnen`, so
    // a change must be made in all three. For kind 3 the factor stays zero when no
    // land-and-forestry rate is set.
    switch (KiStPauschalArt) {
    case 1: kirche = prozentFaktor(K.SatzKiStPauschal); break;
    case 2: kirche = prozentFaktor(K.SatzKiStNormal); break;
    case 3: if (K.SatzKiStPauschalLandForst > Satz()) kirche = prozentFaktor(K.SatzKiStPauschalLandForst); break;
    default: break;
    }
    return pauschal(Betrag, satz, ANTraegt, prozentFaktor(K.SolZSatz), kirche);
}

// `betrag`, `steuer`, `anTraegt` and `urlaubGesehen` are in-out parameters. The caller has already
// added the unchanged amount to the gross fields and uses the returned tax and the employee-borne
// flag after this call.
void Abrechnung::Sonderbehandlung(Currency& betrag, char16_t code, bool svPflicht, int kennz, int lzz,
                                  const Lohnzeile& z, Currency& steuer, bool& anTraegt, Currency solz,
                                  Currency kirche, int steuerZiffer, bool& urlaubGesehen)
{
    const int jahr = m_.AbrJahr;
    // The shared steps of the flat-rate kinds: tax, Pauschale LSt, base element.
    auto pauschalArt = [&](Satz satz, int element, bool immerStufe1) {
        // With `immerStufe1` the plain percentage is used without the gross-down. Otherwise the
        // employee-borne flag decides. `element` selects the `BruttoAnteile` slot.
        steuer = immerStufe1 ? prozentVon(betrag, satz) : pauschal(betrag, satz, anTraegt, solz, kirche);
        J.PauschaleLSt += steuer;
        BruttoAnteile[element] += betrag;
    };
    // Marginal employment from April 1999 to 2003: the run's key decides whether the line is taxed
    // by the wage tax card, not at all, or at the flat rate.
    auto geringfuegigSchluessel = [&] {
        // The line counts as marginal pay before the key decides.
        J.PauschalGeringfuegig += betrag;
        switch (steuerZiffer) {
        // Digits 0 and 1 zero the amount, so the flat tax that follows for kinds 6 and 8 is zero.
        case 0:
        case 1:
            betrag = Currency();
            break;
        // Digit 2 moves the amount into the line's period gross, which `SteuernBerechnen` taxes
        // normally, and zeroes the flat-tax amount.
        case 2:
            J.BrLStLZZ(lzz) += betrag;
            betrag = Currency();
            break;
        case 3:
            // With social insurance and key digits 2 and 3 equal to '2' and '5', the line is taken
            // out of the marginal sum again but still taxed at the flat rate.
            if (svPflicht && ziffer(J.PauschalSchluessel, 1) == 2 && ziffer(J.PauschalSchluessel, 2) == 5)
                J.PauschalGeringfuegig -= betrag;
            break;
        default:
            break;
        }
    };

    switch (kennz) {
    case 1:
        J.Akkordstunden += z.AkkordStunden;
        J.Akkordbetrag += betrag;
        break;
    case 2:
        urlaubGesehen = true;
        // A holiday line without a quantity adds 0 days but still marks holidays as seen.
        J.UrlaubGenommen += static_cast<float>(z.Menge.value_or(0));
        break;
    case 3: J.Kurzarbeitergeld += betrag; break;
    case 4:
        J.Direktversicherung += betrag;
        // A line with code 'F' is counted as direct insurance without flat tax.
        if (code != u'F')
            pauschalArt(K.PauschSteuerDirektversicherung, 7, true);
        break;
    case 5: J.Kindergeld += betrag; break;
    case 6:
    case 8:
        if (Neuregelung1999 && jahr < 2004)
            geringfuegigSchluessel();
        if (jahr >= 2004)
            anTraegt = ersterIst(J.MinijobPauschalschluessel, u'4');
        pauschalArt(kennz == 6 ? K.PauschLStGeringfuegig : K.PauschLStLandForst, 6, false);
        break;
    case 22:
        // Kind 22 is taxed like kind 7 but always as employee-borne.
        anTraegt = true;
        [[fallthrough]];
    case 7: pauschalArt(K.PauschLStKurzfristig, 6, false); break;
    case 9: J.VWL += betrag; break;
    case 10: J.VWLAGAnteil += betrag; break;
    case 11: J.SteuerfreieAGLeistungenFahrten += betrag; break;
    case 12:
        J.PauschaleAGLeistungenFahrten += betrag;
        pauschalArt(K.PauschSteuerFahrgeld, 5, false);
        break;
    case 13: J.SteuerfreieAGLeistungenDoppelterHaushalt += betrag; break;
    case 14: J.SteuerfreieAGLeistungenAuswaertstaetigkeit += betrag; break;
    case 15:
        J.PauschaleAGLeistungenVerpflegung += betrag;
        pauschalArt(K.PauschSteuerMahlzeiten, 5, false);
        break;
    case 16:
        J.SteuerfreieAGZuschuesseFreiwilligeKVPV += betrag;
        J.FreiwilligeKVANAnteil += betrag;
        if (jahr >= 2012) {
            // Key digit 4 or 5 counts the subsidy as statutory voluntary health insurance, and 6
            // as private. Other digits add it to neither split field.
            const int kv = ziffer(SVSchluessel, 0);
            if (kv == 4 || kv == 5)
                J.SteuerfreiAGZuschussFreiwilligGesetzlichKV += betrag;
            else if (kv == 6)
                J.SteuerfreiAGZuschussPrivatKV += betrag;
        }
        break;
    case 17:
        J.SteuerfreieAGZuschuesseFreiwilligeKVPV += betrag;
        J.FreiwilligePVANAnteil += betrag;
        if (jahr >= 2012)
            J.SteuerfreiAGZuschussPV += betrag;
        break;
    // The contribution is summed as an absolute value, so a negative line adds the same as a
    // positive one.
    case 18: J.GesamtbeitragFreiwilligeKV += betrag < Currency() ? -betrag : betrag; break;
    case 19: J.GesamtbeitragFreiwilligePV += betrag < Currency() ? -betrag : betrag; break;
    case 20: J.Dienstwagen += betrag; break;
    case 21: J.NiedriglohnOhneGleitzoneneinfluss += betrag; break;
    case 23:
        // The plain percentage is used with no gross-down. From 2009 the tax is also kept apart as
        // tax on benefits in kind.
        steuer = prozentVon(betrag, K.PauschLSt37b);
        J.PauschaleLSt += steuer;
        if (jahr >= 2009)
            J.PauschaleLStAusSachzuwendung += steuer;
        BruttoAnteile[4] += betrag;
        break;
    case 24: J.KuGFiktivEntgelt += betrag; break;
    case 25: pauschalArt(K.PauschSteuerJobticket, 5, false); break;
    case 26: pauschalArt(K.PauschLStKurzfristigAusland, 6, false); break;
    case 27: J.EFZGFeiertagKurzarbeit += betrag; break;
    case 28: J.KrankengeldinHoeheKuG += betrag; break;
    case 29: J.ZuschussMutterschaftsgeld += betrag; break;
    case 30:
        // The flag is read by `DatensatzFuellen` for the 2022 energy allowance. In other years the
        // line has no effect here.
        if (jahr == 2022)
            EnergiepreispauschaleVorhanden = true;
        break;
    default:
        break;
    }
}

void Abrechnung::LohnzeilenSummieren()
{
    data::MandantUmgebung& umgebung = m_.umgebung();

    // 1. Factors of the flat-tax rule.
    const Currency solz = prozentFaktor(K.SolZSatz);
    // The factors are computed once per run and passed to every line. They match the switch in
    // `PauschalLStBerechnen`.
    Currency kirche;
    switch (KiStPauschalArt) {
    case 1: kirche = prozentFaktor(K.SatzKiStPauschal); break;
    case 2: kirche = prozentFaktor(K.SatzKiStNormal); break;
    case 3: if (K.SatzKiStPauschalLandForst > Satz()) kirche = prozentFaktor(K.SatzKiStPauschalLandForst); break;
    default: break;
    }
    // 2. The taxation digit of the marginal-employment key.
    const int steuerZiffer = Neuregelung1999 ? ziffer(J.PauschalSchluessel, 0) : 0;
    // 3. Holidays typed into the run.
    const float urlaubVorher = J.UrlaubGenommen;
    // Holiday lines set this flag. A holiday count typed before summing is restored afterwards
    // only if no holiday line was seen and the client does not require holidays to come from
    // lines.
    bool urlaubGesehen = false;

    // 4. Reset.
    static_cast<LohnjournalBetraege&>(J) = LohnjournalBetraege{};
    Abzuege = SteuernEZ = MinijobPSt = MinijobPSV = Currency();
    // Only slots 4 to 7 are cleared, because the loop writes only these.
    BruttoAnteile[4] = BruttoAnteile[5] = BruttoAnteile[6] = BruttoAnteile[7] = Currency();
    SteuerbaresBrutto = Currency();
    // The flag starts false each run, so only a kind-30 line in 2022 can set it.
    EnergiepreispauschaleVorhanden = false;

    // 5. Without lines nothing is computed.
    if (!Lohnzeilen.empty()) {
        // 6.
        umgebung.Hilfe(QStringLiteral("Es wird berechnet! Bitte warten..."));
        // The hourglass is switched off again after the taxes are computed.
        umgebung.Sanduhr(true);

        // 7. Every line once, in the order of the grid.
        const std::size_t anzahl = Lohnzeilen.size();
        for (std::size_t i = 0; i < anzahl; ++i) {
            const Lohnzeile& z = Lohnzeilen[i];
            // Lines without an amount add nothing, not even holidays or piece-work hours.
            if (!z.Betrag)
                continue;
            try {
                // Art false (a deduction) negates the amount. A missing Art counts as an addition.
                Currency betrag = z.Art.value_or(true) ? *z.Betrag : -*z.Betrag;
                Currency steuer;
                bool anTraegt = false;
                const char16_t code = z.lstCode();
                const int kennz = z.Kennzeichen.value_or(0);
                const int lzz = zeitraum(z.Lohnzahlungszeitraum);
                const bool svPflicht = z.Sozialversicherungspflicht.value_or(false);

                switch (code) {
                case u'L': J.BrLStLZZ(lzz) += betrag; break;
                case u'S': J.EZBrutto += betrag; break;
                // Code 'p' only marks the line's flat tax as employee-borne. The amount goes into
                // the gross totals below but into no tax gross.
                case u'p': anTraegt = true; break;
                case u'M': {
                    J.MinijobGesamtBrutto += betrag;
                    const QString& mj = J.MinijobPauschalschluessel;
                    const char16_t c = mj.isEmpty() ? 0 : mj.at(0).unicode();
                    // Key '2' taxes the Minijob pay individually through the line's period gross.
                    if (c == u'2') {
                        J.BrLStLZZ(lzz) += betrag;
                    } else if (c == u'3' || c == u'4') {
                        anTraegt = (c == u'4');
                        // Kind 0 lines get the Minijob flat tax here. Lines with a kind compute
                        // their tax in `Sonderbehandlung` instead.
                        if (kennz == 0) {
                            steuer = pauschal(betrag, K.PauschLStGeringfuegig, anTraegt, solz, kirche);
                            J.PauschaleLSt += steuer;
                        }
                        BruttoAnteile[6] += betrag;
                    } else if (c == u'1') {
                        // Key '1' only counts the amount here. Its flat tax is computed on the
                        // Minijob total in `SteuernBerechnen`.
                        BruttoAnteile[6] += betrag;
                    }
                    break;
                }
                default: break;
                }

                if (svPflicht) {
                    // Social-insurance gross is split into other payments ('S') and current pay.
                    if (code == u'S')
                        J.EZSVBrutto += betrag;
                    else
                        J.BruttoSVRechenwert += betrag;
                }

                // Code 'N' is net pay outside the gross. Code 'F' is in the gross but not in the
                // taxable gross.
                if (code != u'N') {
                    J.BruttoGesamt += betrag;
                    if (code != u'F')
                        SteuerbaresBrutto += betrag;
                } else {
                    J.NettoBezuege += betrag;
                }

                // This may zero `betrag`, but the gross fields above were already updated with the
                // full amount.
                Sonderbehandlung(betrag, code, svPflicht, kennz, lzz, z, steuer, anTraegt, solz, kirche,
                                 steuerZiffer, urlaubGesehen);

                // Employee-borne flat tax is also recorded as a deduction from the employee.
                if (anTraegt && !steuer.istNull())
                    J.PauschaleLStANAbzug += steuer;
            } catch (const basis::Fehler&) {
                // An amount that cannot be added (overflow) leaves the rest of this line out.
            }
        }

        // 9. Taxes, then the social-insurance and net-pay step.
        SteuernBerechnen();

        // 10. The spouse's share of the church tax.
        try {
            // With church-tax liability 2, half of the church tax on current pay and other
            // payments is recorded as the spouse's share.
            if ((J.Kirchensteuer > Currency() || J.EZKiSt > Currency()) && KiStPflicht == 2)
                J.KiStEhegattenanteil = (J.Kirchensteuer + J.EZKiSt).geteilt(std::int64_t{2});
        } catch (const basis::Fehler&) {
        }
        // 11. The employee's own voluntary health and care contributions: the loop collected the
        // employer's tax-free subsidies in these fields.
        if (J.GesamtbeitragFreiwilligeKV > Currency() && J.FreiwilligeKVANAnteil > Currency())
            J.FreiwilligeKVANAnteil = J.GesamtbeitragFreiwilligeKV - J.FreiwilligeKVANAnteil;
        // For example, a total contribution of 400.00 and employer subsidies of 150.00 leave
        // 250.00 for the employee. Without a total the subsidy stays in the field.
        if (J.GesamtbeitragFreiwilligePV > Currency() && J.FreiwilligePVANAnteil > Currency())
            J.FreiwilligePVANAnteil = J.GesamtbeitragFreiwilligePV - J.FreiwilligePVANAnteil;

        // 12.
        umgebung.Hilfe(HilfeAlt);
        // The help text saved before the run is restored before the hourglass is switched off.
        umgebung.Sanduhr(false);
    }

    // 13. A typed holiday count survives unless holiday lines exist or must be the only source.
    if (!urlaubGesehen && urlaubVorher != 0 && !m_.UrlaubVerbuchungNurmitLohnzeile)
        J.UrlaubGenommen = urlaubVorher;

    // 14.
    NeuBerechnen = false;
}

void Abrechnung::ZeilenBetragBerechnen(int zeile, std::optional<double> Menge, std::optional<double> Faktor,
                                       bool Hinzufuegen)
{
    // An index outside the lines returns without changing anything.
    if (zeile < 0 || zeile >= static_cast<int>(Lohnzeilen.size()))
        return;
    Lohnzeile& z = Lohnzeilen[static_cast<std::size_t>(zeile)];
    const int jahr = m_.AbrJahr;

    // 1.
    const bool a = Neuregelung1999;
    const int steuerZiffer = a ? ziffer(J.PauschalSchluessel, 0) : 0;
    bool e = false;
    Currency solz;
    Currency kirche;

    // 2. The line's amount: the product to the cent, halves away from zero.
    z.Betrag.reset();
    // The amount is cleared first. If quantity or factor is missing, or the product overflows, the
    // line keeps no amount and no sums change.
    if (Menge && Faktor) {
        try {
            z.Betrag = lohnsteuer::Runden(*Menge * *Faktor, 2);
        } catch (const basis::Fehler&) {
        }
    }

    if (z.Betrag) {
        try {
            // 3. Sign: deductions and removals subtract.
            Currency betrag = *z.Betrag;
            if (!z.Art.value_or(true))
                betrag = -betrag;
            // A removal negates once more. A removed deduction therefore adds back.
            if (!Hinzufuegen)
                betrag = -betrag;

            const char16_t code = z.lstCode();
            // The period is chosen as in the full summing, so the same period's gross is changed.
            const int lzz = zeitraum(z.Lohnzahlungszeitraum);
            // 4.
            switch (code) {
            // Unlike the full summing, this path updates `BruttoLSt` directly, because
            // `SteuernBerechnen` recomputes it only from the per-period fields.
            case u'L':
                J.BruttoLSt += betrag;
                J.BrLStLZZ(lzz) += betrag;
                break;
            case u'S':
                J.BruttoLSt += betrag;
                J.EZBrutto += betrag;
                break;
            case u'p':
                // Only code 'p' sets the employee-borne flag and the surcharge and church factors.
                // For other codes `f` gets zero factors.
                e = true;
                solz = prozentFaktor(K.SolZSatz);
                switch (KiStPauschalArt) {
                case 1: kirche = prozentFaktor(K.SatzKiStPauschal); break;
                case 2: kirche = prozentFaktor(K.SatzKiStNormal); break;
                case 3: if (K.SatzKiStPauschalLandForst > Satz()) kirche = prozentFaktor(K.SatzKiStPauschalLandForst); break;
                default: break;
                }
                break;
            case u'M': J.MinijobGesamtBrutto += betrag; break;
            default: break;
            }
            // 5.
            if (z.Sozialversicherungspflicht.value_or(false))
                J.BruttoSVRechenwert += betrag;
            // 6.
            if (code != u'N')
                J.BruttoGesamt += betrag;
            else
                J.NettoBezuege += betrag;

            // 7. Special kinds.
            const float richtung = Hinzufuegen ? 1.0f : -1.0f;
            // `f` captures `betrag` and `e` by reference, so it uses their values at the time of
            // the call, after the kind cases change them.
            auto f = [&](Satz satz) { return pauschal(betrag, satz, e, solz, kirche); };
            // From 2004 kinds 6, 7 and 8 take the employee-borne flag from the Minijob key instead
            // of the line's code.
            const bool minijobAN = ersterIst(J.MinijobPauschalschluessel, u'4');
            const int kennz = z.Kennzeichen.value_or(0);
            switch (kennz) {
            case 1:
                // Hours and holidays are not money, so `richtung` gives them the sign of the
                // addition or removal without regard to the line's Art.
                J.Akkordstunden += richtung * z.AkkordStunden;
                J.Akkordbetrag += betrag;
                break;
            case 2:
                if (Menge)
                    J.UrlaubGenommen += richtung * static_cast<float>(*Menge);
                break;
            case 4:
                if (e)
                    J.PauschaleLStANAbzug += prozentVon(betrag, K.PauschSteuerDirektversicherung);
                break;
            case 6:
            case 8:
                if (a && jahr < 2004) {
                    J.PauschalGeringfuegig += betrag;
                    // Digits 0 to 2 zero the amount as in the full summing. Digit 2 first moves it
                    // into the period gross.
                    if (steuerZiffer == 0 || steuerZiffer == 1) {
                        betrag = Currency();
                    } else if (steuerZiffer == 2) {
                        J.BrLStLZZ(lzz) += betrag;
                        betrag = Currency();
                    }
                }
                if (jahr >= 2004)
                    e = minijobAN;
                if (e)
                    J.PauschaleLStANAbzug += f(kennz == 6 ? K.PauschLStGeringfuegig : K.PauschLStLandForst);
                break;
            case 7:
                if (jahr >= 2004)
                    e = minijobAN;
                if (e)
                    J.PauschaleLStANAbzug += f(K.PauschLStKurzfristig);
                break;
            case 12:
                if (e)
                    J.PauschaleLStANAbzug += f(K.PauschSteuerFahrgeld);
                break;
            case 15:
                if (e)
                    J.PauschaleLStANAbzug += f(K.PauschSteuerMahlzeiten);
                break;
            // Jobticket and foreign short-term tax are added to the employer's flat tax whatever
            // the flag.
            case 25: J.PauschaleLSt += f(K.PauschSteuerJobticket); break;
            case 26: J.PauschaleLSt += f(K.PauschLStKurzfristigAusland); break;
            default: break;
            }
        } catch (const basis::Fehler&) {
        }
    }

    // 8. Only the addition recomputes the taxes.
    if (Hinzufuegen)
        SteuernBerechnen();

    // 9. Piece-work percentage of the line.
    if (z.AkkordStunden != 0) {
        // For example, a quantity of 90 with 1 piece-work hour gives 90 / 1 * 100 / 60 = 150.00. A
        // line without a quantity keeps its old percentage.
        if (z.Menge)
            z.AkkordProzent = lohnsteuer::RundenDouble(*z.Menge / static_cast<double>(z.AkkordStunden) * 100.0 / 60.0, 2);
    } else {
        // Zero hours clear the percentage, which also avoids dividing by zero.
        z.AkkordProzent.reset();
    }
}

} // namespace abrechnung
