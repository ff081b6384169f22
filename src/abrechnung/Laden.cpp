// Loading a pay run from the employee: master data and ELStAM attributes, the fund's contribution
// rates and the levy rates.
#include "abrechnung/AbrechnungIntern.h"
#include "data/KinderGeburtsdaten.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"

namespace abrechnung {

using intern::feld;

namespace {

// A rate the run stored in its Single or Double column, back as its decimal; a value outside any
// rate's range gives 0 as a missing one does.
konstanten::Satz gespeicherterSatz(double d)
{
    try {
        return konstanten::Satz::ausDouble(d);
    } catch (const basis::Fehler&) {
        return {};
    }
}

} // namespace

dao::Recordset* Abrechnung::personalTab()
{
    return m_.GlobaleRecordsets(data::Mandant::TabPersonal);
}

// A seek on the primary key finds the row without the recordset's row list; the bookmark is
// compared, not set: setting it makes the table recordset rebuild its whole row list after any
// write to the database, which costs a full pass over Personal for every stored run. Only when the
// seek lands elsewhere (another index, the number changed) is the bookmark itself set.
void Abrechnung::zurPersonalPosition(dao::Recordset& rs, std::int32_t personalNr)
{
    try {
        rs.Seek(QStringLiteral("="), personalNr);
        if (!rs.NoMatch() && rs.GetBookmark() == PersonalPosition)
            return;
    } catch (const basis::Fehler&) {
    }
    rs.SetBookmark(PersonalPosition);
}

bool Abrechnung::personalLesen(dao::Recordset& rs)
{
    Mitarbeiter p;
    auto w = [&](const char* name) { return d_->personalFelder(rs, name); };
    auto geld = [&](const char* name) { return intern::geld(w(name)); };
    auto geldOpt = [&](const char* name) { return intern::geldOpt(w(name)); };
    auto ja = [&](const char* name) { return intern::boolesch(w(name)); };
    auto ganz = [&](const char* name) { return intern::ganzOpt(w(name)).value_or(0); };
    auto text = [&](const char* name) { const dao::Wert v = w(name); return v.isNull() ? QString() : v.toString(); };

    p.Nr = ganz("Nr");
    p.Umlage1 = ja("Umlage1");
    p.Umlage2 = ja("Umlage2");
    p.MinijobU1 = ja("Minijob U1");
    p.MinijobU2 = ja("Minijob U2");
    p.KeinPVKinderzuschlag = ja("KeinPVKinderzuschlag");
    p.BestandsschutzGleitzone = ja("BestandsschutzGleitzone");
    p.BestandsschutzGleitzone2022 = ja("BestandsschutzGleitzone2022");
    p.BesondereSteuertabelle = ja("Besondere Steuertabelle");
    p.NiedriglohnAnwenden = ja("Niedriglohn anwenden");
    p.NiedriglohnVerzichtRVReduzierung = ja("Niedriglohn VerzichtRVReduzierung");
    p.NiedriglohnNurbeiAVanwenden = ja("Niedriglohn NurbeiAVanwenden");
    p.SonderfallAVkeinAGAnteil = ja("Sonderfall AVkeinAGAnteil");
    p.ELStAMSperre = ja("ELStAMSperre");
    p.Geburtsdatum = intern::datum(w("Geburtsdatum"));
    p.Eintrittsdatum = intern::datum(w("Eintrittsdatum"));
    p.Austrittsdatum = intern::datum(w("Austrittsdatum"));
    p.KrankenkassenNr = intern::ganzOpt(w("Krankenkassen-Nr"));
    p.UmlagenKKNr = ganz("UmlagenKKNr");
    p.Kammerbeitraege = ganz("Kammerbeiträge");
    p.Steuerklasse = ganz("Steuerklasse");
    p.Konfession = ganz("Konfession");
    p.KonfessionEhegatte = ganz("Konfession Ehegatte");
    p.KonfessionskuerzelAN = intern::ganzOpt(w("KonfessionskürzelAN"));
    p.KonfessionskuerzelEhegatte = intern::ganzOpt(w("KonfessionskürzelEhegatte"));
    p.Pflegeversicherung = ganz("Pflegeversicherung");
    p.KiStBeiPauschalenLohnarten = ganz("KiSt bei pauschalen Lohnarten");
    p.GeringfuegigVersteuerung = ganz("Geringfügig Versteuerung");
    p.GeringfuegigKVBeitrag = ganz("Geringfügig KV-Beitrag");
    p.GeringfuegigRVBeitrag = ganz("Geringfügig RV-Beitrag");
    p.GeringfuegigAVBeitrag = ganz("Geringfügig AV-Beitrag");
    p.MinijobPauschalLSt = ganz("Minijob PauschalLSt");
    p.MinijobPauschalKV = ganz("Minijob PauschalKV");
    p.MinijobPauschalRV = ganz("Minijob PauschalRV");
    p.LohngruppeStundenlohn = intern::ganzOpt(w("Lohngruppe Stundenlohn"));
    p.LohngruppeMonatslohn = intern::ganzOpt(w("Lohngruppe Monatslohn"));
    p.LohngruppeAkkordfaktor = intern::ganzOpt(w("Lohngruppe Akkordfaktor"));
    p.Faktor = intern::zahlOpt(w("Faktor")).value_or(0);
    p.FreibetragJaehrlich = geld("Freibetrag jährlich");
    p.FreibetragMonatlich = geld("Freibetrag monatlich");
    p.FreibetragWoechentlich = geld("Freibetrag wöchentlich");
    p.FreibetragTaeglich = geld("Freibetrag täglich");
    p.AnzahlKinderfreibetraege = static_cast<float>(intern::zahlOpt(w("Anzahl Kinderfreibeträge")).value_or(0));
    p.HinzurechnungJaehrlich = geld("Hinzurechnung jährlich");
    p.HinzurechnungMonatlich = geld("Hinzurechnung monatlich");
    p.HinzurechnungWoechentlich = geld("Hinzurechnung wöchentlich");
    p.HinzurechnungTaeglich = geld("Hinzurechnung täglich");
    p.NiedriglohnHinzurechnung = geld("Niedriglohn Hinzurechnung");
    p.NormallohnHinzurechnung = geld("Normallohn Hinzurechnung");
    p.NachgewieseneANZahlungenPrivatKVoderPflichtPV = geld("Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV");
    p.AGZuschussFreiwilligeKV = geldOpt("AG-Zuschuß freiwillige KV");
    p.AGZuschussFreiwilligePV = geldOpt("AG-Zuschuß freiwillige PV");
    p.GesamtbetragFreiwilligeKV = geldOpt("Gesamtbetrag freiwillige KV");
    p.GesamtbetragFreiwilligePV = geldOpt("Gesamtbetrag freiwillige PV");
    p.KVZusatzBetragFreiwilligAN = geld("KVZusatzBetragFreiwilligAN");
    p.GeringfuegigZusatzeinkommen = geld("Geringfügig Zusatzeinkommen");
    p.Stundenlohn = geldOpt("Stundenlohn");
    p.Monatslohn = geldOpt("Monatslohn");
    p.Akkordfaktor = intern::zahlOpt(w("Akkordfaktor"));
    p.Kindergeld = geldOpt("Kindergeld");
    p.KindergeldNr = text("Kindergeld-Nr");
    p.SVInternerSchluessel = text("SV-Interner Schlüssel");
    p.TaetigkeitsschluesselB = text("Tätigkeitsschlüssel B");
    p.Personengruppe = text("Personengruppe");
    p.PVKinderGeburtsdaten = text("PVKinderGeburtsdaten");
    P = std::move(p);
    personalGeladen = true;
    return true;
}

void Abrechnung::PersonalDatenLaden(int NeueAbrechnung)
{
    const int jahr = m_.AbrJahr;
    const int monat = GewaehlterMonat;
    const int land = m_.MandantBundesland;

    // 1. Nothing of the previous employee survives this load, whatever path it takes.
    {
        const std::array<Currency, 11> anteile = BruttoAnteile;
        ArbeitswerteZuruecksetzen();
        BruttoAnteile = anteile;   // the window clears them itself before a run
    }

    // 2. and 3. The employee's row and its position.
    dao::Recordset* rs = personalTab();
    if (!rs)
        return;
    try {
        rs->Seek(QStringLiteral("="), J.PersonalNr);
        if (rs->NoMatch())
            return;
        PersonalPosition = rs->GetBookmark();
        personalLesen(*rs);
    } catch (const basis::Fehler&) {
        return;
    }

    // 4. to 6. Flags taken from the employee in every month.
    U1Pflicht = P.Umlage1;
    U2Pflicht = P.Umlage2;
    MinijobU1Pflicht = P.MinijobU1;
    MinijobU2Pflicht = P.MinijobU2;
    AltersgrenzeJahr = 0;
    // The age relief is due from the year after the one in which the 64th year was completed; a
    // person born on 1 January completes it on 31 December, a year earlier than the birth year says.
    AltersgrenzeErreicht = P.Geburtsdatum.isValid() && data::JahreVollendetBisMonatsende(P.Geburtsdatum, 64, jahr, 0);
    if (AltersgrenzeErreicht)
        AltersgrenzeJahr = P.Geburtsdatum.addYears(64).addDays(-1).year() + 1;
    KeinPVKinderzuschlag = P.KeinPVKinderzuschlag;

    const QDate ersterTag(jahr, monat, 1);

    // 7. Closed or locked month: the run's stored copies count.
    if (!MonatOffen) {
        KVSatzKasse = gespeicherterSatz(J.KKProzent);
        KVZusatzSatz = gespeicherterSatz(lohnsteuer::RundenDouble(J.KVZusatzProzentAN, 2));
        KVZusatzBetragFreiwillig = J.KVZusatzBetragFreiwilligAN;
        SVSchluessel = (J.SVInternerSchluessel + QStringLiteral("   ")).left(3);
        KiStPflicht = J.KiStVerteilung;
        KiStPauschalArt = J.KiStBeiPauschalenLohnarten;
        // The tax step needs the proven private payments and the employer subsidies as well: the
        // run keeps the payments; the subsidies are kept nowhere in the run, so the employee's
        // present values stand in.
        NachgewieseneANZahlungen = J.NachgewieseneANZahlungenPrivatKVoderPflichtPV * 100;
        AGZuschussFreiwilligeKVPV = (P.AGZuschussFreiwilligeKV.value_or(Currency()) + P.AGZuschussFreiwilligePV.value_or(Currency())) * 100;
        if (U1Pflicht || U2Pflicht) {
            const QChar c = SVSchluessel.at(0);
            const int g = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0;
            KKBeitragssaetzeLaden(std::nullopt, g, ersterTag);
        }
        return;
    }

    // 8.
    KVZusatzSatz = konstanten::Satz();

    // 9. to 14. The period of a new run and its days.
    if (NeueAbrechnung != 0) {
        const QDate letzterTag(jahr, monat, ersterTag.daysInMonth());
        J.Von = ersterTag;
        if (P.Eintrittsdatum.isValid() && P.Eintrittsdatum.year() == jahr && P.Eintrittsdatum.month() == monat)
            J.Von = P.Eintrittsdatum;
        J.Bis = letzterTag;
        if (P.Austrittsdatum.isValid() && P.Austrittsdatum.year() == jahr && P.Austrittsdatum.month() == monat)
            J.Bis = P.Austrittsdatum;
        if (J.Von.day() > 1 || J.Bis.day() < letzterTag.day())
            J.SVTage = static_cast<int>(J.Von.daysTo(J.Bis)) + 1;
        if (J.SVTage > 30)
            J.SVTage = 30;
        if (dao::Recordset* ds = m_.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte)) {
            try {
                ds->Seek(QStringLiteral("="), J.PersonalNr, jahr, monat);
                if (!ds->NoMatch()) {
                    const std::optional<int> tage = intern::ganzOpt(feld(*ds, QStringLiteral("SV-Tage")));
                    if (tage && *tage >= 1 && *tage <= 29)
                        J.SVTage = *tage;
                }
            } catch (const basis::Fehler&) {
            }
        }
        J.SteuerTage = J.SVTage;
    }

    // 15. ELStAM attributes into the employee's row, then the row is read again when they changed
    //     it (nothing else writes the row during the load).
    d_->personalGeschrieben = false;
    ELStAMMerkmaleLaden(J.PersonalNr, J.Bis);
    try {
        zurPersonalPosition(*rs, J.PersonalNr);
        if (d_->personalGeschrieben)
            personalLesen(*rs);
    } catch (const basis::Fehler&) {
    }

    // 16. Funds.
    J.KrankenkassenNr = P.KrankenkassenNr.value_or(0);
    if (J.KrankenkassenNr < 1)
        J.KrankenkassenNr = static_cast<std::int32_t>(m_.FirmenKrankenkasseNr);
    J.UmlagenKKNr = P.UmlagenKKNr;
    if (J.UmlagenKKNr < 1 && (U1Pflicht || U2Pflicht))
        J.UmlagenKKNr = static_cast<std::int32_t>(m_.FirmenKrankenkasseNr);

    // 17. The chamber fee exists only in Bremen and Saarland.
    J.KammerNr = (land == 5 || land == 12) ? P.Kammerbeitraege : 0;

    // 18. Tax class before its factor.
    J.Steuerklasse = P.Steuerklasse;
    J.Faktor = J.Steuerklasse == 4 ? P.Faktor : 0;

    // 19. to 21.
    J.NachgewieseneANZahlungenPrivatKVoderPflichtPV = P.NachgewieseneANZahlungenPrivatKVoderPflichtPV;
    NachgewieseneANZahlungen = P.NachgewieseneANZahlungenPrivatKVoderPflichtPV * 100;
    try {
        AGZuschussFreiwilligeKVPV = (P.AGZuschussFreiwilligeKV.value_or(Currency()) + P.AGZuschussFreiwilligePV.value_or(Currency())) * 100;
    } catch (const basis::Fehler&) {
    }
    KVZusatzBetragFreiwillig = P.KVZusatzBetragFreiwilligAN;

    // 22.
    J.BesondereSteuertabelle = P.BesondereSteuertabelle;
    J.FreibetragJaehrlich = P.FreibetragJaehrlich;
    J.FreibetragMonatlich = P.FreibetragMonatlich;
    J.FreibetragWoechentlich = P.FreibetragWoechentlich;
    J.FreibetragTaeglich = P.FreibetragTaeglich;
    J.AnzahlKinderfreibetraege = P.AnzahlKinderfreibetraege;
    J.HinzurechnungJaehrlich = P.HinzurechnungJaehrlich;
    J.HinzurechnungMonatlich = P.HinzurechnungMonatlich;
    J.HinzurechnungWoechentlich = P.HinzurechnungWoechentlich;
    J.HinzurechnungTaeglich = P.HinzurechnungTaeglich;

    // 23.
    SVSchluessel = (P.SVInternerSchluessel + QStringLiteral("   ")).left(3);
    J.SVInternerSchluessel = SVSchluessel;

    // 24. Flat-rate keys.
    if (Neuregelung1999)
        J.PauschalSchluessel = (QString::number(P.GeringfuegigVersteuerung) + QString::number(P.GeringfuegigKVBeitrag)
                                + QString::number(P.GeringfuegigRVBeitrag) + QString::number(P.GeringfuegigAVBeitrag)
                                + QStringLiteral("    ")).left(4);
    J.MinijobPauschalschluessel = (QString::number(P.MinijobPauschalLSt) + QString::number(P.MinijobPauschalKV)
                                   + QString::number(P.MinijobPauschalRV) + QStringLiteral("   ")).left(3);

    // 25.
    J.NiedriglohnAnwenden = P.NiedriglohnAnwenden;
    J.NiedriglohnVerzichtRVReduzierung = P.NiedriglohnVerzichtRVReduzierung;
    J.NiedriglohnNurbeiAVanwenden = P.NiedriglohnNurbeiAVanwenden;
    J.SonderfallAVkeinAGAnteil = P.SonderfallAVkeinAGAnteil;
    J.NiedriglohnHinzurechnung = P.NiedriglohnHinzurechnung;
    BestandsschutzGleitzone = P.BestandsschutzGleitzone;
    BestandsschutzGleitzone2022 = P.BestandsschutzGleitzone2022;

    // 26. Health-insurance rate by the KV contribution group.
    const QChar c = SVSchluessel.at(0);
    const int g = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0;
    if (g >= 1 && g <= 3) {
        KVSatzKasse = KKBeitragssaetzeLaden(P.KrankenkassenNr, g, ersterTag);
        if (KVSatzKasse == konstanten::Satz())
            meldung(QStringLiteral("Achtung! Es ist kein Prozentwert für die Berechnung\r"
                                   "der Krankenversicherung vorhanden!\r\r"
                                   "Bitte prüfen Sie die Krankenkassen-Beitragssätze\r"
                                   "und die Zuordnung der Krankenkasse zu dem Mitarbeiter!"));
    } else if (g == 5) {
        KVSatzKasse = KKBeitragssaetzeLaden(P.KrankenkassenNr, g, ersterTag);
    }
    // The run keeps the rates in their columns as they always were (Single and Double).
    J.KKProzent = static_cast<float>(KVSatzKasse.alsDouble());

    // 27. Levy rates from the run's levy fund.
    if (U1Pflicht || U2Pflicht)
        KKBeitragssaetzeLaden(std::nullopt, g, ersterTag);

    // 28. to 30.
    J.KVZusatzProzentAN = KVZusatzSatz.alsDouble();
    KiStPauschalArt = P.KiStBeiPauschalenLohnarten;
    J.KiStBeiPauschalenLohnarten = KiStPauschalArt;
    J.PV = P.Pflegeversicherung;
    J.KonfessionskuerzelAN = P.KonfessionskuerzelAN.value_or(0);
    J.KonfessionskuerzelEhegatte = P.KonfessionskuerzelEhegatte.value_or(-1);
    const int k = P.Konfession;
    KiStPflicht = k;
    if (k > 0) {
        const int s = P.KonfessionEhegatte;
        if (s < 1 || s == k)
            KiStPflicht = 1;
        else
            KiStPflicht = (land == 2 || land == 5 || land == 9) ? 1 : 2;
    }
    J.KiStVerteilung = KiStPflicht;
    J.NormallohnHinzurechnung = P.NormallohnHinzurechnung;
}

bool Abrechnung::gueltigeBeitragszeile(std::int32_t kasse, const QDate& stichtag)
{
    dao::Recordset* kk = m_.GlobaleRecordsets(data::Mandant::TabKrankenkassen);
    if (!kk)
        return false;
    kk->Seek(QStringLiteral("="), kasse);
    if (kk->NoMatch())
        return false;
    if (!d_->kkGeoeffnet) {
        dao::Database* db = m_.MandantDB();
        if (!db)
            return false;
        d_->kkBeitragssaetze = db->OpenRecordset(QStringLiteral("KKBeitragssätze"), dao::dbOpenTable, dao::dbReadOnly);
        d_->kkBeitragssaetze.SetIndex(QStringLiteral("KKNr"));
        d_->kkGeoeffnet = true;
    }
    dao::Recordset& rs = d_->kkBeitragssaetze;
    rs.Seek(QStringLiteral("="), kasse);
    if (rs.NoMatch())
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("Nr")).alsLong() != kasse)
            return false;
        const QDate von = intern::datum(d_->beitragsFelder(rs, "Von"));
        const QDate bis = intern::datum(d_->beitragsFelder(rs, "Bis"));
        const QDate anfang = von.isValid() ? von : stichtag;
        const QDate ende = bis.isValid() ? bis : stichtag;
        if (anfang <= stichtag && stichtag <= ende)
            return true;
    }
    return false;
}

konstanten::Satz Abrechnung::KKBeitragssaetzeLaden(std::optional<std::int32_t> KassenNr, int Beitragsgruppe, const QDate& Stichtag)
{
    using konstanten::Satz;
    const int jahr = m_.AbrJahr;
    Satz satz;
    if (KassenNr) {
        try {
            if (jahr < 2009) {
                if (gueltigeBeitragszeile(*KassenNr, Stichtag)) {
                    const dao::Recordset& rs = d_->kkBeitragssaetze;
                    const char* spalte = Beitragsgruppe == 1 ? "Normal" : Beitragsgruppe == 2 ? "Erhöht" : Beitragsgruppe == 3 ? "Ermäßigt" : nullptr;
                    if (spalte)
                        satz = Satz::ausDouble(intern::zahlOpt(d_->beitragsFelder(rs, spalte)).value_or(0));
                }
            } else {
                satz = Beitragsgruppe == 1 ? K.SatzKVNormal : Beitragsgruppe == 3 ? K.SatzKVErmaessigt : Satz();
                KVZusatzSatz = Satz();
                if (jahr <= 2014) {
                    KVZusatzSatz = K.SatzKVZusatzDurchschnitt;
                } else if (gueltigeBeitragszeile(*KassenNr, Stichtag)) {
                    const double z = intern::zahlOpt(d_->beitragsFelder(d_->kkBeitragssaetze, "KVZusatzProzentAN")).value_or(0);
                    KVZusatzSatz = Satz::ausDouble(lohnsteuer::RundenDouble(z, 2));
                }
            }
        } catch (const basis::Fehler&) {
        }
    }

    // Levy rates, on every call, from the run's levy fund.
    SatzU1 = SatzU2 = Satz();
    const std::int32_t u = J.UmlagenKKNr;
    if (u > 0) {
        try {
            if (gueltigeBeitragszeile(u, Stichtag)) {
                const dao::Recordset& rs = d_->kkBeitragssaetze;
                SatzU1 = Satz::ausDouble(intern::zahlOpt(d_->beitragsFelder(rs, "Umlage 1")).value_or(0));
                SatzU2 = Satz::ausDouble(intern::zahlOpt(d_->beitragsFelder(rs, "Umlage 2")).value_or(0));
            }
        } catch (const basis::Fehler&) {
        }
    }
    return satz;
}

void Abrechnung::ELStAMMerkmaleLaden(std::int32_t PersonalNr, const QDate& Stichtag)
{
    dao::Database* db = m_.MandantDB();
    dao::Recordset* pers = personalTab();
    if (!db || !pers)
        return;
    try {
        // The newest confirmed row valid before the day; number and date are bound, not written in.
        const QString sql = QStringLiteral("SELECT TOP 1 * FROM ELStAM WHERE Status IN(31, 32, 33, 34, 35) AND PersonalNr = ? "
                                           "AND GueltigAb < ? ORDER BY GueltigAb DESC");
        const dao::Parameter p{PersonalNr, Stichtag};
        // Most employees have no such row: a forward read finds that without a recordset's keys.
        bool gefunden = false;
        db->VorwaertsLesen(sql, p, [&](const dao::VorwaertsZeile&) { gefunden = true; });
        if (!gefunden)
            return;
        dao::Recordset rs = db->OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
        if (rs.Eof() || intern::ganzOpt(feld(rs, QStringLiteral("Status"))).value_or(0) == 33)
            return;

        if (!PersonalPosition.isEmpty()) {
            zurPersonalPosition(*pers, PersonalNr);
        } else {
            pers->Seek(QStringLiteral("="), PersonalNr);
            if (pers->NoMatch())
                return;
        }
        if (intern::boolesch(feld(*pers, QStringLiteral("ELStAMSperre"))))
            return;

        static const char* const felder[] = {
            "Steuerklasse", "Faktor", "Freibetrag jährlich", "Freibetrag monatlich", "Freibetrag wöchentlich",
            "Freibetrag täglich", "Hinzurechnung jährlich", "Hinzurechnung monatlich", "Hinzurechnung wöchentlich",
            "Hinzurechnung täglich", "Anzahl Kinderfreibeträge", "KonfessionskürzelAN", "KonfessionskürzelEhegatte",
        };
        // The values the employee's row takes (a field the ELStAM row lacks is left as it is), the
        // two church-tax codes last.
        std::vector<std::pair<QString, dao::Wert>> neu;
        neu.reserve(std::size(felder) + 2);
        for (const char* f : felder) {
            const QString name = QString::fromUtf8(f);
            try {
                neu.emplace_back(name, rs.Fields(name).Value());
            } catch (const basis::Fehler&) {
            }
        }
        neu.emplace_back(QStringLiteral("Konfession"),
                         KonfessionUmsetzen(intern::ganzOpt(feld(rs, QStringLiteral("KonfessionskürzelAN"))).value_or(0)));
        neu.emplace_back(QStringLiteral("Konfession Ehegatte"),
                         KonfessionUmsetzen(intern::ganzOpt(feld(rs, QStringLiteral("KonfessionskürzelEhegatte"))).value_or(0)));
        // Most months the row already holds them (taken over last month): then nothing is written
        // and the row need not be read again. Any doubt (another type, a field that does not read)
        // writes, as always.
        bool unveraendert = true;
        for (const auto& [name, wert] : neu) {
            try {
                unveraendert = pers->Fields(name).Value() == wert;
            } catch (const basis::Fehler&) {
                unveraendert = false;
            }
            if (!unveraendert)
                break;
        }
        if (!unveraendert) {
            pers->Edit();
            try {
                // A field that does not take its value is left; the two church-tax codes must.
                const size_t kuerzel = neu.size() - 2;
                for (size_t i = 0; i < kuerzel; ++i) {
                    try {
                        pers->Fields(neu[i].first).SetValue(neu[i].second);
                    } catch (const basis::Fehler&) {
                    }
                }
                for (size_t i = kuerzel; i < neu.size(); ++i)
                    pers->Fields(neu[i].first).SetValue(neu[i].second);
                pers->Update();
                d_->personalGeschrieben = true;
            } catch (const basis::Fehler&) {
                pers->CancelUpdate();
            }
        }
        if (!PersonalPosition.isEmpty())
            zurPersonalPosition(*pers, PersonalNr);
    } catch (const basis::Fehler&) {
        // A query that cannot be run counts as "no row".
    }
}

} // namespace abrechnung
