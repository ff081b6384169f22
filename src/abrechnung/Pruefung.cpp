// The plausibility check of a period's pay runs: wage lines against runs, runs against accounts.
#include "abrechnung/Pruefung.h"

#include "abrechnung/AbrechnungIntern.h"
#include "abrechnung/VerbuchenZuordnung.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/dao/Dao.h"

#include <QDate>
#include <QHash>

#include <array>

namespace abrechnung {

using basis::Currency;

QStringList PruefungZeitraeume()
{
    QStringList l;
    for (int n = 1; n <= 17; ++n)
        l << hilfen::Monatsname(n, true);
    return l;
}

QString PruefungJahrText(int abrJahr)
{
    return QStringLiteral("Geprüft wird das aktuelle Abrechnungsjahr: ") + QLatin1Char(' ') + QString::number(abrJahr);
}

namespace {

// The compared sums, account field and run field: the posting's mapping up to "Pauschal
// RV-Aufstockung" without Kammerbeitrag, SV-Tage and Dienstwagen; the Minijob, Gleitzone and
// short-time work fields after it are not compared.
constexpr int IndexKammerbeitrag = 40;
constexpr int IndexDienstwagen = 46;
constexpr std::size_t AnzahlPaare = IndexPauschalRVAufstockung + 1 - 3;

const std::array<KontoZuordnung, AnzahlPaare>& Paare()
{
    static const std::array<KontoZuordnung, AnzahlPaare> paare = [] {
        std::array<KontoZuordnung, AnzahlPaare> p{};
        std::size_t n = 0;
        for (int i = 0; i <= IndexPauschalRVAufstockung; ++i)
            if (i != IndexKammerbeitrag && i != IndexSVTage && i != IndexDienstwagen)
                p[n++] = LohnkontoZuordnung()[static_cast<std::size_t>(i)];
        return p;
    }();
    return paare;
}
constexpr std::size_t PaarPauschalGeringfuegig = 44;
constexpr std::size_t PaarPauschalRVAufstockung = 47;

// The month condition of the period for the runs and for the account rows. The year takes every
// month of the runs but leaves out the accounts' carried-forward row of month 0.
struct Bedingung {
    QString journal;
    QString konto;
};

Bedingung bedingung(int zeitraum)
{
    if (zeitraum >= 0 && zeitraum <= 11) {
        const QString m = QString::number(zeitraum + 1);
        return {QStringLiteral(" AND Abrechnungsmonat = ") + m, QStringLiteral(" AND Monat = ") + m};
    }
    if (zeitraum >= 12 && zeitraum <= 15) {
        const QString von = QString::number((zeitraum - 12) * 3 + 1);
        const QString bis = QString::number((zeitraum - 12) * 3 + 3);
        return {QStringLiteral(" AND Abrechnungsmonat >= %1 AND Abrechnungsmonat <= %2").arg(von, bis),
                QStringLiteral(" AND Monat >= %1 AND Monat <= %2").arg(von, bis)};
    }
    return {QString(), QStringLiteral(" AND Monat > 0")};
}

// The character at position pos (from 1) of a key; none when the key is shorter.
QChar zeichen(const QString& s, int pos) { return s.size() >= pos ? s.at(pos - 1) : QChar(); }

QString fehlerText(const basis::Fehler& f, const char* wobei)
{
    return QStringLiteral(" Fehler ") + f.beschreibung() + QLatin1Char(' ') + QString::fromUtf8(wobei);
}

class Pruefer {
public:
    Pruefer(dao::Database& db, int abrJahr, int zeitraum, const PruefungFortschritt& f)
        : db_(db), jahr_(abrJahr), b_(bedingung(zeitraum)), fortschritt_(f)
    {
    }

    PruefungErgebnis pruefen()
    {
        melden(1, 0);
        melden(2, 0);
        PruefungErgebnis e;
        e.Einzelabrechnungen = einzelabrechnungen();
        e.LohnkontenVerbuchung = lohnkonten();
        e.Beitragssaetze = beitragssaetze(e.OhneBeitragssatz);
        melden(1, 0);
        melden(2, 0);
        return e;
    }

private:
    void melden(int panel, int prozent)
    {
        if (fortschritt_)
            fortschritt_(panel, prozent);
    }

    // The sums of a run's wage lines, compared with the run's own fields. True when they disagree.
    bool laufFalsch(const dao::Wert& lfdNr, const QString& pSchluessel, const QString& mSchluessel, Currency svSoll,
                    Currency steuerSoll, Currency nettoSoll, Currency pauschalGeringfuegig, Currency pauschalRVAufstockung,
                    Currency minijobGesamtBrutto, Currency minijobRVAufstockung)
    {
        Currency sv, steuer, netto;
        dao::Recordset zeilen = db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen WHERE JournalLfdNr = ?"),
                                                  dao::Parameter{lfdNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        if (zeilen.RecordCount() > 0) {
            const dao::Field betrag = zeilen[QStringLiteral("Betrag")];
            const dao::Field art = zeilen[QStringLiteral("Art")];
            const dao::Field svPflicht = zeilen[QStringLiteral("Sozialversicherungspflicht")];
            const dao::Field lstPflicht = zeilen[QStringLiteral("Lohnsteuerpflicht")];
            for (zeilen.MoveFirst(); !zeilen.Eof(); zeilen.MoveNext()) {
                Currency b = betrag.alsCurrency();
                if (!art.istNull() && !art.alsBool())
                    b = -b;
                if (svPflicht.alsBool())
                    sv += b;
                // The codes are compared as written: "l" is no wage-tax code.
                const QString code = lstPflicht.alsText();
                if (code == u"L" || code == u"S")
                    steuer += b;
                else if (code == u"N")
                    netto += b;
                else if ((code == u"p" || code == u"P") && zeichen(pSchluessel, 1) == u'2')
                    steuer += b;
                else if (code == u"M" && zeichen(mSchluessel, 1) == u'2')
                    steuer += b;
            }
        }
        zeilen.Close();

        bool falsch = sv != svSoll;
        falsch = steuer != steuerSoll || falsch;
        if (netto != nettoSoll) {
            // The employee's pension top-ups of a marginal employment are deducted after net pay.
            const QChar p3 = zeichen(pSchluessel, 3);
            if (pauschalGeringfuegig > Currency() && (p3 == u'3' || p3 == u'4'))
                netto -= pauschalRVAufstockung;
            const QChar m3 = zeichen(mSchluessel, 3);
            if (minijobGesamtBrutto > Currency() && (m3 == u'3' || m3 == u'4'))
                netto -= minijobRVAufstockung;
            falsch = netto != nettoSoll || falsch;
        }
        return falsch;
    }

    // Check 1: every run of the period against its wage lines; the first faulty run is named and
    // ends the check.
    QString einzelabrechnungen()
    {
        QString text = QStringLiteral("Einzelabrechnungen: ");
        try {
            dao::Recordset runs = db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = ?")
                                                        + b_.journal + QStringLiteral(" ORDER BY PersonalNr"),
                                                    dao::Parameter{jahr_}, dao::dbOpenSnapshot, dao::dbReadOnly);
            const long n = runs.RecordCount();
            if (n == 0)
                return QStringLiteral("Einzelabrechnungen: sind keine vorhanden");
            text += QString::number(n);

            const dao::Field lfdNr = runs[QStringLiteral("LfdNr")];
            const dao::Field personalNr = runs[QStringLiteral("PersonalNr")];
            const dao::Field monat = runs[QStringLiteral("Abrechnungsmonat")];
            const dao::Field pauschalSchluessel = runs[QStringLiteral("Pauschalschlüssel")];
            const dao::Field minijobSchluessel = runs[QStringLiteral("Minijob Pauschalschlüssel")];
            const dao::Field svRechenwert = runs[QStringLiteral("BruttoSVRechenwert")];
            const dao::Field ezSVBrutto = runs[QStringLiteral("EZ SV Brutto")];
            const dao::Field bruttoLSt = runs[QStringLiteral("Brutto LSt")];
            const dao::Field nettoBezuege = runs[QStringLiteral("Netto Bezüge")];
            const dao::Field pauschalGeringfuegig = runs[QStringLiteral("Pauschal Geringfügig")];
            const dao::Field pauschalRVAufstockung = runs[QStringLiteral("Pauschal RV-Aufstockung")];
            const dao::Field minijobGesamtBrutto = runs[QStringLiteral("Minijob GesamtBrutto")];
            const dao::Field minijobRVAufstockung = runs[QStringLiteral("Minijob RVAufstockung")];

            bool fehler = false;
            long k = 0;
            for (runs.MoveFirst(); !runs.Eof(); runs.MoveNext()) {
                ++k;
                melden(1, static_cast<int>(k * 100 / n));
                bool falsch = false;
                try {
                    falsch = laufFalsch(lfdNr.Value(), pauschalSchluessel.alsText(), minijobSchluessel.alsText(),
                                        svRechenwert.alsCurrency() + ezSVBrutto.alsCurrency(), bruttoLSt.alsCurrency(),
                                        nettoBezuege.alsCurrency(), pauschalGeringfuegig.alsCurrency(),
                                        pauschalRVAufstockung.alsCurrency(), minijobGesamtBrutto.alsCurrency(),
                                        minijobRVAufstockung.alsCurrency());
                } catch (const basis::Fehler& f) {
                    return text + fehlerText(f, "bei der Datenermittlung (Lohnzeilen)");
                }
                if (falsch) {
                    text += QLatin1Char('\r') + QStringLiteral("Abrg für Personal-Nr: ") + personalNr.alsText()
                            + QStringLiteral("  Monat: ") + monat.alsText();
                    fehler = true;
                    break;
                }
            }
            runs.Close();
            return text + QStringLiteral("    Status: ") + (fehler ? QStringLiteral(" Fehler") : QStringLiteral(" OK"));
        } catch (const basis::Fehler& f) {
            return text + fehlerText(f, "bei der Datenermittlung (Lohnjournal)");
        }
    }

    // The 48 sums of one side in the order of Paare; a sum over no value stays empty.
    std::array<dao::Wert, AnzahlPaare> summen(bool konto)
    {
        QStringList teile;
        for (std::size_t i = 0; i < AnzahlPaare; ++i)
            teile << QStringLiteral("SUM([%1]) AS Summe%2")
                         .arg(QString::fromUtf16(konto ? Paare()[i].konto : Paare()[i].journal))
                         .arg(i + 1);
        const QString sql = QStringLiteral("SELECT ") + teile.join(QStringLiteral(", "))
                            + (konto ? QStringLiteral(" FROM Lohnkonto WHERE Jahr = ?") + b_.konto
                                     : QStringLiteral(" FROM Lohnjournal WHERE Verbucht = TRUE AND Abrechnungsjahr = ?")
                                           + b_.journal);
        dao::Recordset rs = db_.OpenRecordset(sql, dao::Parameter{jahr_}, dao::dbOpenSnapshot, dao::dbReadOnly);
        std::array<dao::Wert, AnzahlPaare> w;
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            for (std::size_t i = 0; i < AnzahlPaare; ++i)
                w[i] = rs.Fields(static_cast<int>(i)).Value();
        }
        rs.Close();
        return w;
    }

    // Check 2: the totals of the period's posted runs against those of its account rows; the
    // first difference ends the comparison.
    QString lohnkonten()
    {
        QString text = QStringLiteral("Lohnkonten-Verbuchung: ");
        std::array<dao::Wert, AnzahlPaare> lauf;
        try {
            lauf = summen(false);
        } catch (const basis::Fehler& f) {
            return text + fehlerText(f, "bei der Summenbildung (Lohnjournal)");
        }
        melden(2, 50);
        bool differenz = false;
        std::array<dao::Wert, AnzahlPaare> konto;
        try {
            konto = summen(true);
        } catch (const basis::Fehler& f) {
            text += fehlerText(f, "bei der Summenbildung (Lohnkonten)");
            differenz = true;
        }
        // An empty sum counts as 0: a posted run without its account values, or account values
        // without a posted run, is a difference and never passes as equal.
        for (std::size_t i = 0; i < AnzahlPaare && !differenz; ++i) {
            if (dao::alsCurrency(lauf[i]) == dao::alsCurrency(konto[i]))
                continue;
            // The account keeps Pauschal Geringfügig raised to the minimum pension base of an
            // employee who tops up the pension contribution, so its sum may exceed the runs'.
            if (i == PaarPauschalGeringfuegig && dao::alsCurrency(konto[PaarPauschalRVAufstockung]) != Currency())
                continue;
            differenz = true;
        }
        return text + QStringLiteral("    Status: ") + (differenz ? QStringLiteral(" Fehler ") : QStringLiteral(" OK"));
    }

    // The rows of KKBeitragssätze of the funds that Krankenkassen holds, by fund, with the funds' names.
    struct Kasse {
        QString suchname;
        std::vector<std::pair<QDate, QDate>> zeilen;   // Von, Bis; an invalid date is open
    };

    // As the pay run's lookup: a row whose period contains the day.
    static bool gueltig(const QHash<std::int32_t, Kasse>& kassen, std::int32_t nr, const QDate& tag)
    {
        const auto it = kassen.constFind(nr);
        if (it == kassen.constEnd())
            return false;
        for (const auto& [von, bis] : it->zeilen)
            if ((von.isValid() ? von : tag) <= tag && tag <= (bis.isValid() ? bis : tag))
                return true;
        return false;
    }

    static QString kasseText(const QHash<std::int32_t, Kasse>& kassen, std::int32_t nr)
    {
        const auto it = kassen.constFind(nr);
        return QString::number(nr) + QStringLiteral(" (")
               + (it == kassen.constEnd() ? QStringLiteral("nicht vorhanden") : it->suchname) + QLatin1Char(')');
    }

    // Check 3: every run of the period whose fund or levy fund had no valid rates.
    QString beitragssaetze(std::vector<LaufOhneBeitragssatz>& liste)
    {
        const QString text = QStringLiteral("Krankenkassen-Beitragssätze: ");
        using intern::ganzOpt;
        QHash<std::int32_t, Kasse> kassen;
        long laeufe = 0;
        try {
            db_.VorwaertsLesen(QStringLiteral("SELECT Nr, Suchname FROM Krankenkassen"), {}, [&](const dao::VorwaertsZeile& z) {
                if (const std::optional<int> nr = ganzOpt(z.Value(0)))
                    kassen[*nr].suchname = z.istNull(1) ? QString() : z.Value(1).toString();
            });
            db_.VorwaertsLesen(QStringLiteral("SELECT Nr, Von, Bis FROM KKBeitragssätze"), {}, [&](const dao::VorwaertsZeile& z) {
                const std::optional<int> nr = ganzOpt(z.Value(0));
                if (!nr || !kassen.contains(*nr))
                    return;
                kassen[*nr].zeilen.emplace_back(intern::datum(z.Value(1)), intern::datum(z.Value(2)));
            });
            std::int32_t firmenKasse = 0;
            db_.VorwaertsLesen(QStringLiteral("SELECT [Krankenkassen-Nr] FROM Mandanten"), {},
                               [&](const dao::VorwaertsZeile& z) { firmenKasse = ganzOpt(z.Value(0)).value_or(0); });
            struct Person {
                QString suchname;
                bool umlage1 = false;
                bool umlage2 = false;
            };
            QHash<std::int32_t, Person> personal;
            db_.VorwaertsLesen(QStringLiteral("SELECT Nr, Suchname, Umlage1, Umlage2 FROM Personal"), {},
                               [&](const dao::VorwaertsZeile& z) {
                                   if (const std::optional<int> nr = ganzOpt(z.Value(0)))
                                       personal[*nr] = {z.istNull(1) ? QString() : z.Value(1).toString(),
                                                        intern::boolesch(z.Value(2)), intern::boolesch(z.Value(3))};
                               });
            // A database the open has not yet given the levy-fund column: every run's is the client's.
            const bool umlagenSpalte =
                db_.TableDefs()[QStringLiteral("Lohnjournal")].Fields().enthaelt(QStringLiteral("UmlagenKKNr"));
            const QString sql = QStringLiteral("SELECT LfdNr, PersonalNr, Abrechnungsjahr, Abrechnungsmonat, KrankenkassenNr, "
                                               "[SV-Interner Schlüssel], ")
                                + (umlagenSpalte ? QStringLiteral("UmlagenKKNr") : QStringLiteral("Null"))
                                + QStringLiteral(" FROM Lohnjournal WHERE Abrechnungsjahr = ?") + b_.journal
                                + QStringLiteral(" ORDER BY PersonalNr, Abrechnungsmonat");
            db_.VorwaertsLesen(sql, dao::Parameter{jahr_}, [&](const dao::VorwaertsZeile& z) {
                ++laeufe;
                LaufOhneBeitragssatz l;
                l.lfdNr = ganzOpt(z.Value(0)).value_or(0);
                l.personalNr = ganzOpt(z.Value(1)).value_or(0);
                l.jahr = ganzOpt(z.Value(2)).value_or(0);
                l.monat = ganzOpt(z.Value(3)).value_or(0);
                const QDate tag(l.jahr, l.monat, 1);
                if (!tag.isValid())
                    return;
                // The health-insurance key's first digit is the contribution group of the fund's rate.
                const QString schluessel = z.istNull(5) ? QString() : z.Value(5).toString();
                const QChar c = schluessel.isEmpty() ? QChar() : schluessel.at(0);
                const int gruppe = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0;
                const bool kassensatz = (l.jahr < 2009 && gruppe >= 1 && gruppe <= 3)
                                        || (l.jahr >= 2015 && ((gruppe >= 1 && gruppe <= 3) || gruppe == 5));
                const std::int32_t kk = ganzOpt(z.Value(4)).value_or(0);
                if (kassensatz && kk >= 1 && !gueltig(kassen, kk, tag))
                    l.krankenkasse = kk;
                const auto p = personal.constFind(l.personalNr);
                if (p != personal.constEnd()) {
                    l.suchname = p->suchname;
                    std::int32_t u = ganzOpt(z.Value(6)).value_or(0);
                    if (u < 1)
                        u = firmenKasse;
                    if ((p->umlage1 || p->umlage2) && u >= 1 && !gueltig(kassen, u, tag)) {
                        l.umlagenkasse = u;
                        l.umlage1 = p->umlage1;
                        l.umlage2 = p->umlage2;
                    }
                }
                if (l.krankenkasse != 0 || l.umlagenkasse != 0)
                    liste.push_back(std::move(l));
            });
        } catch (const basis::Fehler& f) {
            liste.clear();
            return text + fehlerText(f, "bei der Datenermittlung (Beitragssätze)");
        }
        if (laeufe == 0)
            return text + QStringLiteral("sind keine Abrechnungen vorhanden");
        if (liste.empty())
            return text + QString::number(laeufe) + QStringLiteral("    Status:  OK");
        // The status stands in the first line, before the list, so that a long list does not hide it.
        QString t = text + QString::number(laeufe) + QStringLiteral("    Status:  Fehler") + QLatin1Char('\r')
                    + QStringLiteral("Ohne gültige Beitragssätze der Krankenkasse gerechnet:");
        const int genannt = std::min(static_cast<int>(liste.size()), PruefungHoechstensGenannt);
        for (int i = 0; i < genannt; ++i) {
            const LaufOhneBeitragssatz& l = liste[static_cast<std::size_t>(i)];
            t += QLatin1Char('\r') + QStringLiteral("Abrg für Personal-Nr: ") + QString::number(l.personalNr);
            if (!l.suchname.isEmpty())
                t += QStringLiteral(" (") + l.suchname + QLatin1Char(')');
            t += QStringLiteral("  ") + hilfen::Monatsname(l.monat, true) + QLatin1Char(' ') + QString::number(l.jahr);
            // Which of the fund's rates the run took as 0: before 2009 the fund's own health rate,
            // from 2015 its additional rate beside the general rate of the year; the levies owed.
            if (l.krankenkasse != 0)
                t += QStringLiteral("  Krankenkasse: ") + kasseText(kassen, l.krankenkasse)
                     + (l.jahr < 2009 ? QStringLiteral(", Beitragssatz als 0 %") : QStringLiteral(", Zusatzbeitrag als 0 %"));
            if (l.umlagenkasse != 0)
                t += QStringLiteral("  Umlagen: ") + kasseText(kassen, l.umlagenkasse) + QStringLiteral(", ")
                     + (l.umlage1 && l.umlage2 ? QStringLiteral("U1 und U2") : l.umlage1 ? QStringLiteral("U1") : QStringLiteral("U2"))
                     + QStringLiteral(" als 0 %");
        }
        const int weitere = static_cast<int>(liste.size()) - genannt;
        if (weitere > 0)
            t += QLatin1Char('\r') + QStringLiteral("... und %1 weitere").arg(weitere);
        return t;
    }

    dao::Database& db_;
    const int jahr_;
    const Bedingung b_;
    const PruefungFortschritt& fortschritt_;
};

} // namespace

PruefungErgebnis AbrechnungenPruefen(dao::Database& db, int abrJahr, int zeitraum, const PruefungFortschritt& fortschritt)
{
    return Pruefer(db, abrJahr, zeitraum, fortschritt).pruefen();
}

} // namespace abrechnung
