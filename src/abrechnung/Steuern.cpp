// The tax step of a pay run: wage tax, solidarity surcharge and church tax of current pay per pay
// period and of other payments, the health and care amounts the wage tax allowed for, and the
// Minijob flat tax; it ends with the social-insurance step.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/Sozialversicherung.h"
#include "data/Mandant.h"
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/dialoge/Dialoge.h"

#include <algorithm>

namespace abrechnung {

using lohnsteuer::LohnsteuerDaten;

namespace {

// The Minijob rules of April 2003 apply to the month.
bool minijobRegelung(int jahr, int monat)
{
    // The rule starts with April 2003: every month of 2002 gives false, March 2003 gives false,
    // April 2003 gives true, and any month from 2004 on gives true.
    if (jahr < 2003)
        return false;
    return jahr > 2003 || monat > 3;
}

} // namespace

void Abrechnung::meldung(const QString& text) const
{
    // The message box offers only an OK button and carries the application title of the client's
    // environment.
    dialoge::MsgBox(text, dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
}

// Every caller in this document passes the three amounts already multiplied by 100. `mitMonat` is
// false only in the pre-2002 comparison run, which leaves the month of the fresh record unset.
void Abrechnung::DatensatzFuellen(LohnsteuerDaten& d, int lzz, Currency re4, Currency freibetrag, Currency hinzu,
                                  bool mitMonat) const
{
    const int jahr = m_.AbrJahr;
    const int land = m_.MandantBundesland;
    // Flags in the record are -1 for yes and 0 for no. The year the age limit was reached is
    // passed only when the limit is reached.
    d.ALTER1 = AltersgrenzeErreicht ? -1 : 0;
    if (AltersgrenzeErreicht)
        d.AJAHR = static_cast<lohnsteuer::Integer>(AltersgrenzeJahr);
    d.GekuerzteVorsorgepauschale = J.BesondereSteuertabelle ? -1 : 0;
    d.R = static_cast<lohnsteuer::Integer>(KiStPflicht);
    // The clamp keeps the tax class in 1 to 6. A stored 0 is computed as class 1, and a 7 as class
    // 6.
    d.STKL = static_cast<lohnsteuer::Integer>(std::clamp(J.Steuerklasse, 1, 6));
    // No pension payments are passed, whatever the line kinds were.
    d.VBEZ = Currency();
    d.LZZ = static_cast<lohnsteuer::Integer>(lzz);
    d.RE4 = re4;
    d.Freibetrag = freibetrag;
    // Before 2001 the add-back amount is not written, so the record keeps its initial value.
    if (jahr >= 2001)
        d.Hinzurechnungsbetrag = hinzu;
    d.ZKF = Currency::ausDouble(static_cast<double>(J.AnzahlKinderfreibetraege));
    d.Jahr = static_cast<lohnsteuer::Integer>(jahr);
    if (mitMonat)
        d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(GewaehlterMonat);
    if (jahr >= 2010) {
        // The pension-insurance case is 2 for the special tax table, otherwise 1 for a state in
        // the east group and 0 for the rest.
        d.KRV = J.BesondereSteuertabelle ? 2 : (konstanten::Ostgruppe(land) ? 1 : 0);
        // Factor method: the factor replaces the allowance of the period.
        if (d.STKL == 4 && J.Faktor > 0) {
            // With class 4 and a positive factor, the factor is passed and any period allowance is
            // cleared. The allowance then has no effect on the factor computation.
            d.f = J.Faktor;
            if (!d.Freibetrag.istNull())
                d.Freibetrag = Currency();
        }
        d.PKPV = NachgewieseneANZahlungen;
        // An empty social-insurance key gives a null character, which matches neither '4' nor '6'.
        // PKV then stays 0.
        const QChar kv = SVSchluessel.isEmpty() ? QChar() : SVSchluessel.at(0);
        // With a health key of '4' or '6', PKV is 2 when the employer pays a positive subsidy to
        // voluntary health and care insurance, otherwise 1.
        if (kv == QLatin1Char('4') || kv == QLatin1Char('6'))
            d.PKV = AGZuschussFreiwilligeKVPV > Currency() ? 2 : 1;
        else
            d.PKV = 0;
        if (land == konstanten::BundeslandSachsen)
            d.PVS = 1;
        // PV values 0 and 3 get the childless surcharge unless the run marks it off.
        if ((J.PV == 0 || J.PV == 3) && !KeinPVKinderzuschlag)
            d.PVZ = 1;
    }
    if (jahr >= 2015)
        d.KVZ = KVZusatzSatz.alsDouble(); // the flow chart reads it as the shortest decimal: exact
    // The 300.00 energy allowance (30000 in the record's hundredfold scale) is passed only for
    // 2022, and only when a line of kind 30 set the flag during summing.
    d.JRE4ENT = (jahr == 2022 && EnergiepreispauschaleVorhanden) ? Currency::ausGanzzahl(30000) : Currency();
    // The reduction is reset for every year, so years before 2024 never pass one.
    d.PVA = 0;
    if (jahr >= 2024) {
        // The social-insurance step, which stores the count of children under 25, runs after the
        // tax step; count them here too, or a new run would miss the reduction until recalculated.
        const int k = personalGeladen ? PVKinderZaehlen(P.PVKinderGeburtsdaten, jahr, GewaehlterMonat) : J.PVKinderUnter25;
        // The reduction is the count of children minus one, capped at 4. Counts 0 and 1 give 0, 2
        // gives 1, 4 gives 3, and 5 or 6 give 4. With staff data loaded the children are counted
        // from birth dates; otherwise the stored count is used.
        d.PVA = k >= 5 ? 4 : (k >= 2 ? static_cast<lohnsteuer::Integer>(k - 1) : 0);
    }
}

void Abrechnung::SteuernBerechnen()
{
    const int jahr = m_.AbrJahr;
    const int land = m_.MandantBundesland;
    // The procedures of 1999 to 2001 compute in Pfennig; they must know whether this month's
    // amounts are euro.
    const lohnsteuer::EuroAktivFuer euro(K.EuroAktiv);

    // 1.
    NeuBerechnen = true;
    // The three totals are cleared because the period loop only adds to them. Rerunning without
    // the reset would double them.
    J.Lohnsteuer = J.Solidaritaetszuschlag = J.Kirchensteuer = Currency();
    try {
        // If the sum throws `basis::Fehler`, the assignment does not happen and `BruttoLSt` keeps
        // its previous value.
        J.BruttoLSt = J.BrLStLZZ1 + J.BrLStLZZ2 + J.BrLStLZZ3 + J.BrLStLZZ4 + J.EZBrutto;
    } catch (const basis::Fehler&) {
    }
    // Both the period loop and the other-payments branch add to this field, so it is cleared once
    // before either runs.
    J.BeruecksichtigteANZahlungenPrivatKVoderPflichtPV = Currency();

    // 2. Current pay, one fresh record per pay period that has a regular tax gross.
    for (int p = 1; p <= 4; ++p) {
        const Currency brutto = J.BrLStLZZ(p);
        // A period with zero or negative tax gross is skipped without a message.
        if (brutto <= Currency())
            continue;
        const int tage = J.SteuerTage;
        // From the message text, period 3 is weekly pay and period 4 is daily pay.
        if ((p == 3 || p == 4) && tage <= 0) {
            // Weekly or daily pay is divided by the tax days; without them no tax can be computed.
            meldung(QStringLiteral("Für den Lohnzahlungszeitraum \"%1\" sind keine Steuer-Tage angegeben!\r\r"
                                   "Die Steuern dieses Zeitraums werden nicht berechnet.\r"
                                   "Bitte tragen Sie die Steuer-Tage der Abrechnung ein.")
                        .arg(p == 3 ? QStringLiteral("Woche") : QStringLiteral("Tag")));
            continue;
        }
        try {
            // A fresh record per period keeps one period's outputs from leaking into the next
            // computation.
            LohnsteuerDaten d{};
            DatensatzFuellen(d, p, brutto * 100, J.Freibetrag(p) * 100, J.Hinzurechnung(p) * 100, true);
            float wochen = 0;
            if (p == 3) {
                // The wage is reduced to one week and the tax scaled back. For example, 10 tax
                // days give about 1.4286 weeks: a weekly gross of 1000.00 is computed as 700.00
                // per week, and the weekly tax is multiplied by 1.4286.
                wochen = static_cast<float>(static_cast<double>(tage) / 7.0);
                d.RE4 = Currency::ausDouble(d.RE4.alsDouble() / static_cast<double>(wochen));
            } else if (p == 4) {
                // Daily pay is computed per day. For example, 7 tax days with 700.00 gross compute
                // the tax of 100.00 and multiply the results by 7.
                d.RE4 = Currency::ausDouble(d.RE4.alsDouble() / static_cast<double>(tage));
            }
            lohnsteuer::LohnsteuerBerechnen(d);
            if (p == 3) {
                const double w = static_cast<double>(wochen);
                d.LSTLZZ = Currency::ausDouble(d.LSTLZZ.alsDouble() * w);
                d.SOLZLZZ = Currency::ausDouble(d.SOLZLZZ.alsDouble() * w);
                d.BK = Currency::ausDouble(d.BK.alsDouble() * w);
            } else if (p == 4) {
                d.LSTLZZ = d.LSTLZZ * tage;
                d.SOLZLZZ = d.SOLZLZZ * tage;
                d.BK = d.BK * tage;
            }
            // Results come back in the hundredfold scale and are divided by 100. Only positive
            // amounts are added to the run's totals.
            if (d.LSTLZZ > Currency())
                J.Lohnsteuer += d.LSTLZZ.geteilt(std::int64_t{100});
            if (d.SOLZLZZ > Currency())
                J.Solidaritaetszuschlag += d.SOLZLZZ.geteilt(std::int64_t{100});
            // Church tax is the assessment base times the normal rate, divided by 10000, then
            // rounded by R2Ab.
            if (d.BK > Currency())
                J.Kirchensteuer += konstanten::R2Ab(d.BK * K.SatzKiStNormal / 10000);
            // From 2012 the health and care amount allowed for is brought back from the
            // hundredfold scale and rounded to cents.
            if (jahr >= 2012 && d.VKVLZZ > Currency())
                J.BeruecksichtigteANZahlungenPrivatKVoderPflichtPV += lohnsteuer::Runden(d.VKVLZZ.alsDouble() / 100.0, 2);
        } catch (const basis::Fehler&) {
        }
    }

    // 3. Minimum church tax, compared with the run's sum over all periods.
    if (K.KiStMindestMonatsbetrag > Currency() && J.Lohnsteuer > Currency() && J.Kirchensteuer > Currency()
        && J.Kirchensteuer < K.KiStMindestMonatsbetrag) {
        // In states 13, 14 and 16 the minimum applies only to confession code 1. In other states
        // it applies to every church-tax payer.
        const bool nurEvangelisch = (land == 13 || land == 14 || land == 16);
        if (!nurEvangelisch || J.KonfessionskuerzelAN == 1)
            J.Kirchensteuer = K.KiStMindestMonatsbetrag;
    }

    // 4. Other payments.
    J.EZLSt = J.EZKiSt = J.EZSolZ = Currency();
    // Other payments are taxed only when their gross is positive. Otherwise the three amounts stay
    // zero from the reset above.
    if (J.EZBrutto > Currency()) {
        if (J.EZSteuerRechenwert <= Currency()) {
            // Without the expected yearly wage the tax on the payment cannot be computed.
            meldung(QStringLiteral("Für den Sonstigen Bezug ist kein Rechenwert (voraussichtliches "
                                   "Jahres-Steuer-Brutto) angegeben!\r\r"
                                   "Die Steuern auf den Sonstigen Bezug werden nicht berechnet.\r"
                                   "Bitte geben Sie den Rechenwert der Abrechnung ein."));
        } else {
            try {
                if (jahr >= 2002) {
                    LohnsteuerDaten d{};
                    int lzz = 0;
                    // The first period with a positive regular gross supplies the allowances. For
                    // example, pay only in period 3 uses the weekly allowances. Without regular
                    // pay, period 0 and zero amounts are used.
                    for (int p = 1; p <= 4; ++p) {
                        if (J.BrLStLZZ(p) > Currency()) {
                            lzz = p;
                            break;
                        }
                    }
                    if (lzz > 0)
                        DatensatzFuellen(d, lzz, J.BrLStLZZ(lzz) * 100, J.Freibetrag(lzz) * 100,
                                         J.Hinzurechnung(lzz) * 100, true);
                    else
                        DatensatzFuellen(d, 0, Currency(), Currency(), Currency(), true);
                    // The payment, the yearly allowances and the expected yearly wage are passed
                    // in the hundredfold scale like the other amounts.
                    d.SONSTB = J.EZBrutto * 100;
                    d.JFREIB = J.FreibetragJaehrlich * 100;
                    d.JHINZU = J.HinzurechnungJaehrlich * 100;
                    d.JRE4 = J.EZSteuerRechenwert * 100;
                    lohnsteuer::LohnsteuerBerechnen(d);
                    if (d.STS > Currency())
                        J.EZLSt = d.STS.geteilt(std::int64_t{100});
                    if (d.SOLZS > Currency())
                        J.EZSolZ = d.SOLZS.geteilt(std::int64_t{100});
                    if (d.BKS > Currency())
                        J.EZKiSt = konstanten::R2Ab(d.BKS * K.SatzKiStNormal / 10000);
                    // This adds to the sum that the period loop already built for this run.
                    if (jahr >= 2012 && d.VKVSONST > Currency())
                        J.BeruecksichtigteANZahlungenPrivatKVoderPflichtPV += lohnsteuer::Runden(d.VKVSONST.alsDouble() / 100.0, 2);
                } else {
                    // Before 2002: the difference of the yearly tax with and without the payment.
                    LohnsteuerDaten d{};
                    // The first yearly run, as period 1, includes the payment in the yearly wage.
                    DatensatzFuellen(d, 1, (J.EZSteuerRechenwert + J.EZBrutto) * 100, J.FreibetragJaehrlich * 100,
                                     J.HinzurechnungJaehrlich * 100, true);
                    lohnsteuer::LohnsteuerBerechnen(d);
                    Currency t;
                    if (d.LSTLZZ > Currency()) {
                        t = d.LSTLZZ.geteilt(std::int64_t{100});
                        LohnsteuerDaten d2{};
                        // The second run leaves the payment out. For example, 5000.00 yearly tax
                        // with the payment and 4200.00 without gives 800.00 on the payment.
                        DatensatzFuellen(d2, 1, J.EZSteuerRechenwert * 100, J.FreibetragJaehrlich * 100,
                                         J.HinzurechnungJaehrlich * 100, false);
                        lohnsteuer::LohnsteuerBerechnen(d2);
                        t -= d2.LSTLZZ.geteilt(std::int64_t{100});
                    }
                    // If the first run yields no tax, `t` stays zero and the comparison run is
                    // skipped.
                    J.EZLSt = t;
                    if (t > Currency()) {
                        // Before 2002 the surcharge and church tax are percentages of the
                        // difference. Church tax applies only when the employee is liable.
                        J.EZSolZ = konstanten::M(konstanten::prozent(t, K.SolZSatz));
                        if (KiStPflicht > 0)
                            J.EZKiSt = konstanten::M(konstanten::prozent(t, K.SatzKiStNormal));
                    }
                }
            } catch (const basis::Fehler&) {
            }
        }
    }

    // 5.
    try {
        // On an overflow `SteuernEZ` keeps its previous value, unlike `MinijobPSt` below, which is
        // reset first.
        SteuernEZ = J.EZLSt + J.EZKiSt + J.EZSolZ;
    } catch (const basis::Fehler&) {
    }

    // 6. Minijob flat tax.
    J.MinijobPauschSteuer = Currency();
    MinijobPSt = Currency();
    if (J.MinijobGesamtBrutto > Currency()) {
        if (minijobRegelung(jahr, GewaehlterMonat)) {
            // Only a Minijob key starting with '1' gets the flat tax here, as a percentage of the
            // whole Minijob gross. Keys '3' and '4' were taxed per line during summing.
            if (!J.MinijobPauschalschluessel.isEmpty() && J.MinijobPauschalschluessel.at(0) == QLatin1Char('1')) {
                try {
                    J.MinijobPauschSteuer = konstanten::M(konstanten::prozent(J.MinijobGesamtBrutto, K.MinijobParameter.MinijobPauschalLSt));
                    MinijobPSt = J.MinijobPauschSteuer;
                } catch (const basis::Fehler&) {
                }
            }
        } else {
            // Before April 2003 a positive Minijob gross gets a warning and no tax.
            meldung(QStringLiteral("Achtung! Vor April 2003 ist die einheitliche Pauschsteuer\r"
                                   "über die Minijob-Regelungen nicht möglich!\r\r"
                                   "Sie sollten daher die Abrechnung auf diesen Sachverhalt anpassen\r"
                                   "und die ältere Lohnart für solche pauschale Bezüge anwenden."));
        }
    }

    // 7.
    if (sv_)
        sv_->SozialversicherungBerechnen(*this);
}

} // namespace abrechnung
