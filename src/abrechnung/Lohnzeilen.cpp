// Wage lines: completing a line from its wage type, the wage-type formulas, and the fixed pay items
// and deductions of a new run.
#include "abrechnung/AbrechnungIntern.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/dialoge/Dialoge.h"

#include <array>
#include <cmath>

namespace abrechnung {

using intern::feld;

// --- Wage lines from and to the table -------------------------------------------------------------

Lohnzeile intern::zeileLesen(const dao::Recordset& rs)
{
    // Null key and counter fields become 0 through value_or. The nullable fields keep Null as an
    // empty optional, so later code can tell a value that was never set from an actual 0.
    Lohnzeile z;
    z.JournalLfdNr = intern::ganzOpt(feld(rs, QStringLiteral("JournalLfdNr"))).value_or(0);
    z.Zeile = intern::ganzOpt(feld(rs, QStringLiteral("Zeile"))).value_or(0);
    z.Lohnart = intern::ganzOpt(feld(rs, QStringLiteral("Lohnart")));
    z.Text = feld(rs, QStringLiteral("Text")).toString();
    z.Menge = intern::zahlOpt(feld(rs, QStringLiteral("Menge")));
    z.Einheit = feld(rs, QStringLiteral("Einheit")).toString();
    z.Faktor = intern::zahlOpt(feld(rs, QStringLiteral("Faktor")));
    // AkkordStunden is not optional: Null reads as 0, and the double from the table is narrowed to
    // float.
    z.AkkordStunden = static_cast<float>(intern::zahlOpt(feld(rs, QStringLiteral("AkkordStunden"))).value_or(0));
    z.AkkordProzent = intern::zahlOpt(feld(rs, QStringLiteral("AkkordProzent")));
    z.Sozialversicherungspflicht = intern::boolOpt(feld(rs, QStringLiteral("Sozialversicherungspflicht")));
    // The tax-treatment code is kept as raw text. lstCode turns it into a character only when it
    // is exactly one character long.
    z.Lohnsteuerpflicht = feld(rs, QStringLiteral("Lohnsteuerpflicht")).toString();
    z.Betrag = intern::geldOpt(feld(rs, QStringLiteral("Betrag")));
    z.Art = intern::boolOpt(feld(rs, QStringLiteral("Art")));
    z.Kennzeichen = intern::ganzOpt(feld(rs, QStringLiteral("Kennzeichen")));
    z.Lohnzahlungszeitraum = intern::ganzOpt(feld(rs, QStringLiteral("Lohnzahlungszeitraum")));
    z.FestbezugLfdNr = intern::ganzOpt(feld(rs, QStringLiteral("FestbezugLfdNr"))).value_or(0);
    return z;
}

// Built once. The sixteen placeholders are bound by position, so their order must match the
// parameter order in zeileWerte exactly.
const QString& intern::zeileEinfuegenSql()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Lohnzeilen (JournalLfdNr, Zeile, Lohnart, [Text], Menge, Einheit, Faktor, AkkordStunden, "
        "AkkordProzent, Sozialversicherungspflicht, Lohnsteuerpflicht, Betrag, Art, Kennzeichen, "
        "Lohnzahlungszeitraum, FestbezugLfdNr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

dao::Parameter intern::zeileWerte(const Lohnzeile& z)
{
    // An empty optional becomes a null QVariant, so the nullable columns receive Null instead of a
    // default value.
    auto opt = [](const auto& o) { return o ? QVariant(*o) : QVariant(); };
    // Yes/No columns hold no Null: a flag the line never got is stored as the summing reads it (no
    // social insurance; an earning), so a reloaded run sums to what it did before it was saved.
    auto janein = [](const std::optional<bool>& o, bool leer) { return QVariant(o.value_or(leer)); };
    // A Zeile of 0 or less is stored as Null. For example, a line that has not been numbered yet
    // (Zeile 0) writes Null in that column. Betrag goes through QVariant::fromValue because
    // Currency is a custom type.
    return dao::Parameter{
        static_cast<int>(z.JournalLfdNr), z.Zeile > 0 ? QVariant(z.Zeile) : QVariant(), opt(z.Lohnart), z.Text, opt(z.Menge), z.Einheit, opt(z.Faktor),
        z.AkkordStunden, opt(z.AkkordProzent), janein(z.Sozialversicherungspflicht, false), z.Lohnsteuerpflicht,
        z.Betrag ? QVariant::fromValue(*z.Betrag) : QVariant(), janein(z.Art, true), opt(z.Kennzeichen),
        opt(z.Lohnzahlungszeitraum), static_cast<int>(z.FestbezugLfdNr)};
}

// --- Taking a wage type over into a line ---------------------------------------------------------

void Abrechnung::LohnartUebernehmen(int zeile)
{
    // An index outside the lines returns at once, leaving the line and the sums unchanged.
    if (zeile < 0 || zeile >= static_cast<int>(Lohnzeilen.size()))
        return;
    const auto idx = static_cast<std::size_t>(zeile);

    // 1. and 2.
    const std::optional<std::int32_t> nr = Lohnzeilen[idx].Lohnart;
    // No wage type, a number of 0 or less, a missing table, no match, or an error in the seek all
    // return before step 3. In each case the line keeps its old codes and its effect on the sums.
    if (!nr || *nr <= 0)
        return;
    dao::Recordset* la = m_.GlobaleRecordsets(data::Mandant::TabLohnart);
    if (!la)
        return;
    try {
        la->Seek(QStringLiteral("="), *nr);
        if (la->NoMatch())
            return;
    } catch (const basis::Fehler&) {
        return;
    }

    // 3. The line's old effect leaves the sums under its old codes.
    ZeilenBetragBerechnen(zeile, Lohnzeilen[idx].Menge, Lohnzeilen[idx].Faktor, false);

    // 4. The employee's values as the load read them; a line completed without a load reads them now.
    if (!personalGeladen) {
        // Only the employee row for J.PersonalNr is read. A failed seek or an exception leaves P
        // as it was before, and the completion continues with those values.
        if (dao::Recordset* pers = personalTab()) {
            try {
                pers->Seek(QStringLiteral("="), J.PersonalNr);
                if (!pers->NoMatch()) {
                    PersonalPosition = pers->GetBookmark();
                    personalLesen(*pers);
                }
            } catch (const basis::Fehler&) {
            }
        }
    }

    // 5. The wage type's codes.
    QVariant formel;
    {
        // Every code is overwritten from the wage type, and a Null there clears the line's value.
        // FestbezugLfdNr is reset to 0, which is why FestbezuegeEinfuegen sets it only after this
        // call returns.
        Lohnzeile& z = Lohnzeilen[idx];
        const dao::Wert text = d_->lohnartFelder(*la, "Bezeichnung");
        z.Text = text.isNull() ? QString() : text.toString();
        const dao::Wert einheit = d_->lohnartFelder(*la, "Einheit");
        z.Einheit = einheit.isNull() ? QString() : einheit.toString();
        z.Lohnzahlungszeitraum = intern::ganzOpt(d_->lohnartFelder(*la, "Lohnzahlungszeitraum"));
        const dao::Wert lst = d_->lohnartFelder(*la, "Lohnsteuerpflicht");
        z.Lohnsteuerpflicht = lst.isNull() ? QString() : lst.toString();
        z.Sozialversicherungspflicht = intern::boolOpt(d_->lohnartFelder(*la, "Sozialversicherungspflicht"));
        z.Art = intern::boolOpt(d_->lohnartFelder(*la, "Art"));
        z.Kennzeichen = intern::ganzOpt(d_->lohnartFelder(*la, "Kennzeichen"));
        z.FestbezugLfdNr = 0;
        formel = d_->lohnartFelder(*la, "Formel");
    }

    // 6. The factor from the formula, else 1.
    if (!formel.isNull() && !formel.toString().trimmed().isEmpty())
        FormelBerechnen(formel, zeile);
    else
        Lohnzeilen[idx].Faktor = 1.0;

    // 7. Amounts the employee's record holds for some special kinds.
    {
        // For these special kinds, an amount stored on the employee becomes the line's Faktor,
        // with Menge set to 1. If the employee has no amount (an empty optional), the line keeps
        // what the formula step gave it.
        Lohnzeile& z = Lohnzeilen[idx];
        auto uebernehmen = [&z](const std::optional<Currency>& betrag) {
            if (!betrag)
                return;
            z.Faktor = betrag->alsDouble();
            z.Menge = 1.0;
        };
        switch (z.Kennzeichen.value_or(0)) {
        case 5:
            // Child benefit is taken over only when an amount exists and the child-benefit number
            // is not blank or whitespace only.
            if (P.Kindergeld && !P.KindergeldNr.trimmed().isEmpty())
                uebernehmen(P.Kindergeld);
            break;
        case 16: uebernehmen(P.AGZuschussFreiwilligeKV); break;
        case 17: uebernehmen(P.AGZuschussFreiwilligePV); break;
        case 18:
            // Kind 18 also copies KVZusatzBetragFreiwillig into the row, but only when a total
            // amount is present.
            if (P.GesamtbetragFreiwilligeKV) {
                uebernehmen(P.GesamtbetragFreiwilligeKV);
                J.KVZusatzBetragFreiwilligAN = KVZusatzBetragFreiwillig;
            }
            break;
        case 19: uebernehmen(P.GesamtbetragFreiwilligePV); break;
        default: break;
        }
    }

    // 8. An other payment needs the expected yearly wage without it.
    if (Lohnzeilen[idx].Lohnsteuerpflicht == QStringLiteral("S")) {
        // Runs only for lines whose code is exactly "S". The calculation value is filled only when
        // istNull holds. It is the monthly wage × 12, for example 2500 → 30000; failing that, it
        // is the wage group's monthly wage × 12. Table errors are swallowed, and the prompt still
        // follows.
        try {
            if (J.EZSteuerRechenwert.istNull()) {
                if (P.Monatslohn)
                    J.EZSteuerRechenwert = *P.Monatslohn * 12;
                if (J.EZSteuerRechenwert.istNull() && P.LohngruppeMonatslohn) {
                    if (dao::Recordset* lg = m_.GlobaleRecordsets(data::Mandant::TabLohngruppe)) {
                        lg->Seek(QStringLiteral("="), *P.LohngruppeMonatslohn);
                        if (!lg->NoMatch()) {
                            if (const auto ml = intern::geldOpt(feld(*lg, QStringLiteral("Monatslohn"))))
                                J.EZSteuerRechenwert = *ml * 12;
                        }
                    }
                }
            }
        } catch (const basis::Fehler&) {
        }
        // The prompt appears for every "S" line, including each fixed item taken over, prefilled
        // with the current value with its point turned into a comma. Cancelling or giving an empty
        // answer keeps the value.
        const std::optional<QString> antwort = dialoge::InputBox(
            QStringLiteral("Bei Sonstigen Bezügen wird ein Rechenwert benötigt,\r"
                           "um die korrekten Steuerabzüge zu ermitteln.\r\r"
                           "Bitte geben Sie den Wert des voraussichtlichen\r"
                           "Jahres-Steuer-Bruttos (ohne Sonstige Bezüge) ein:"),
            QStringLiteral("Sonstige Bezüge"), J.EZSteuerRechenwert.text().replace(QLatin1Char('.'), QLatin1Char(',')));
        if (antwort && !antwort->isEmpty()) {
            try {
                J.EZSteuerRechenwert = Currency::ausText(*antwort);
            } catch (const basis::Fehler&) {
                // An answer that is no amount leaves the value as it was.
            }
        }
    }

    // 9. The line's new effect.
    ZeilenBetragBerechnen(zeile, Lohnzeilen[idx].Menge, Lohnzeilen[idx].Faktor, true);
}

// --- Formulas ------------------------------------------------------------------------------------

namespace {

// A number as a formula value: plain decimals with a point, no grouping, no exponent, at most
// fifteen significant digits, no trailing zeros.
QString zahlText(double d)
{
    // A NaN or infinite value gives an empty text, so the placeholder it replaces simply
    // disappears from the formula.
    if (!std::isfinite(d))
        return QString();
    const double betrag = std::fabs(d);
    // Counts the digits before the decimal point, so that at most 15 significant digits remain.
    // For example, 1234.5 → floor(log10) 3 + 1 = 4 digits → 11 decimals. Values below 1 get 15
    // decimals, and values of 1e15 or more get none.
    const int ganzStellen = betrag >= 1 ? static_cast<int>(std::floor(std::log10(betrag))) + 1 : 0;
    const int nachkomma = std::clamp(15 - ganzStellen, 0, 15);
    QString s = QString::number(d, 'f', nachkomma);
    // Trailing zeros are cut only when there is a point, so "100" stays "100" while
    // "1234.50000000000" becomes "1234.5".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value rounds to "-0.000…", which trims down to "-0", so it is normalised to
    // "0".
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

// A float widened to double, such as 7.30000019073486, is first rounded to 7 significant digits,
// so it prints as "7.3".
QString singleText(double d)
{
    // A single-precision value written with the seven digits it holds.
    return zahlText(QString::number(d, 'g', 7).toDouble());
}

// VB's Val on the start of a text: an optional sign, digits and a decimal point.
double fuehrendeZahl(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
        ++i;
    bool ok = false;
    const double d = s.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

// Placeholders are replaced by values, and the resulting text is then evaluated into the line's
// Faktor. An empty formula or an index out of range leaves the line untouched.
void Abrechnung::FormelBerechnen(const QVariant& Formel, int zeile)
{
    if (zeile < 0 || zeile >= static_cast<int>(Lohnzeilen.size()))
        return;
    const auto idx = static_cast<std::size_t>(zeile);
    QString f = Formel.isNull() ? QString() : Formel.toString();
    if (f.isEmpty())
        return;

    const int jahr = m_.AbrJahr;
    const int monat = GewaehlterMonat;

    // Replaces every occurrence of the placeholder, ignoring case.
    auto ersetzen = [&f](const QString& p, const QString& wert) { f.replace(p, wert, Qt::CaseInsensitive); };
    // A monthly wage prorated by the SV days of a part month.
    auto anteilig = [this](Currency monatslohn) {
        // Only part months with 1 to 29 SV days are prorated: 3000 × 15 / 30 = 1500. With 0 or
        // with 30 or more days, the full monthly wage is used.
        if (J.SVTage > 0 && J.SVTage < 30)
            return (monatslohn * J.SVTage).geteilt(std::int64_t{30});
        return monatslohn;
    };
    auto lohngruppe = [this](const std::optional<std::int32_t>& nr, const char* spalte) -> dao::Wert {
        if (!nr)
            return {};
        dao::Recordset* lg = m_.GlobaleRecordsets(data::Mandant::TabLohngruppe);
        if (!lg)
            return {};
        lg->Seek(QStringLiteral("="), *nr);
        if (lg->NoMatch())
            return {};
        return feld(*lg, QString::fromUtf8(spalte));
    };
    // Personal number -1 selects the general target values, which cases 8 and 10 use. A Null or 0
    // target gives an empty text.
    auto sollwert = [this, jahr, monat](std::int32_t personalNr, const char* spalte) -> QString {
        dao::Recordset* ds = m_.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte);
        if (!ds)
            return {};
        ds->Seek(QStringLiteral("="), personalNr, jahr, monat);
        if (ds->NoMatch())
            return {};
        const std::optional<double> w = intern::zahlOpt(feld(*ds, QString::fromUtf8(spalte)));
        if (!w || *w == 0)
            return {};
        return singleText(*w);
    };
    // The column name is put into the SQL text. Only the two fixed names of cases 11 and 12 reach
    // it.
    auto stunden = [this, jahr, monat](const char* spalte) {
        dao::Database* db = m_.MandantDB();
        if (!db)
            return 0.0;
        dao::Recordset rs = db->OpenRecordset(
            QStringLiteral("SELECT Sum([%1]) AS Summe FROM Stunden WHERE PersonalNr = ? AND Year(Datum) = ? AND Month(Datum) = ?")
                .arg(QString::fromUtf8(spalte)),
            dao::Parameter{J.PersonalNr, jahr, monat}, dao::dbOpenDynaset, dao::dbReadOnly);
        const double summe = rs.Eof() ? 0.0 : intern::zahlOpt(rs.Fields(0).Value()).value_or(0);
        rs.Close();
        return summe;
    };

    // 2. The simple placeholders, each looked up only when the formula holds it.
    struct Platzhalter {
        const char16_t* text;
        int art;
    };
    static const Platzhalter platzhalter[] = {
        {u"{StundenlohnLohngruppe}", 1}, {u"{MonatslohnLohngruppe}", 2}, {u"{AkkordfaktorLohngruppe}", 3},
        {u"{Stundenlohn}", 4},           {u"{Monatslohn}", 5},           {u"{Akkordfaktor}", 6},
        {u"{SollStunden}", 7},           {u"{SollStundenAllgemein}", 8}, {u"{SollTage}", 9},
        {u"{SollTageAllgemein}", 10},    {u"{NormalStunden}", 11},       {u"{ÜberStunden}", 12},
    };
    // A placeholder missing from the formula causes no lookup. One that is present is always
    // replaced, with an empty text if the lookup finds nothing.
    for (const Platzhalter& p : platzhalter) {
        if (!f.contains(QStringView(p.text), Qt::CaseInsensitive))
            continue;
        const QString name = QString::fromUtf16(p.text);
        QString wert;
        try {
            switch (p.art) {
            case 1:
                if (const auto w = intern::geldOpt(lohngruppe(P.LohngruppeStundenlohn, "Stundenlohn")))
                    wert = w->text();
                break;
            case 2:
                if (const auto w = intern::geldOpt(lohngruppe(P.LohngruppeMonatslohn, "Monatslohn")))
                    wert = anteilig(*w).text();
                break;
            case 3:
                if (const auto w = intern::zahlOpt(lohngruppe(P.LohngruppeAkkordfaktor, "Akkordfaktor")))
                    wert = zahlText(*w);
                break;
            case 4:
                if (P.Stundenlohn)
                    wert = P.Stundenlohn->text();
                break;
            case 5:
                if (P.Monatslohn)
                    wert = anteilig(*P.Monatslohn).text();
                break;
            case 6:
                if (P.Akkordfaktor)
                    wert = zahlText(*P.Akkordfaktor);
                break;
            case 7: wert = sollwert(J.PersonalNr, "SollStunden"); break;
            case 8: wert = sollwert(-1, "SollStunden"); break;
            case 9: wert = sollwert(J.PersonalNr, "SollTage"); break;
            case 10: wert = sollwert(-1, "SollTage"); break;
            // These two placeholders add no value to the formula; the placeholder is removed. When
            // the month's summed hours are non-zero, they become the line's Menge instead.
            case 11:
            case 12: {
                const double summe = stunden(p.art == 11 ? "Normalstunden" : "Überstunden");
                if (summe != 0)
                    Lohnzeilen[idx].Menge = summe;
                break;
            }
            default: break;
            }
        } catch (const basis::Fehler&) {
            // An exception discards any partial value, so the placeholder is replaced by nothing.
            wert.clear();
        }
        ersetzen(name, wert);
    }

    // 3. Averages over earlier months of the payroll account.
    const QString anfang = QStringLiteral("{Durchschnitt.");
    // Each pass replaces the placeholder it found, so the loop moves on. A "{Durchschnitt." with
    // no closing "}" stops the loop and leaves the rest of the text unchanged.
    for (;;) {
        const int a = f.indexOf(anfang, 0, Qt::CaseInsensitive);
        if (a < 0)
            break;
        const int e = f.indexOf(QLatin1Char('}'), a);
        if (e < 0)
            break;
        const QString platz = f.mid(a, e - a + 1);
        // The expected form is {Durchschnitt.Column(n)}. Without a "(", the value stays empty and
        // the placeholder is removed.
        const int klammer = f.indexOf(QLatin1Char('('), a + anfang.size());
        QString wert;
        if (klammer >= 0) {
            const QString spalte = f.mid(a + anfang.size(), klammer - a - anfang.size());
            const double nRoh = fuehrendeZahl(f.mid(klammer + 1));
            // nearbyint uses the current rounding mode, round-half-even by default, so "2.5" gives
            // 2. A missing or non-positive n reads no month.
            const long n = std::lround(std::nearbyint(nRoh));
            double summe = 0;
            int gezaehlt = 0;
            // The column comes from text the user typed: only a payroll-account column that holds
            // amounts or single-precision numbers is read.
            if (n >= 1 && durchschnittsSpalteErlaubt(spalte)) {
                dao::Recordset* lk = m_.GlobaleRecordsets(data::Mandant::TabLohnkonto);
                // Walks back k months, wrapping into the previous year. With monat 2 and k = 3, m
                // = -1 + 12 = 11 and the year is jahr - 1. Steps before January of the previous
                // year are skipped.
                for (long k = 1; lk && k <= n; ++k) {
                    int m = monat - static_cast<int>(k);
                    int y = jahr;
                    if (m < 1) {
                        m += 12;
                        y = jahr - 1;
                    }
                    if (m < 1)
                        continue;   // before January of the previous year there is no row
                    try {
                        lk->Seek(QStringLiteral("="), J.PersonalNr, y, m);
                        if (lk->NoMatch())
                            continue;
                        const std::optional<double> w = intern::zahlOpt(lk->Fields(spalte).Value());
                        // Null and 0 months are not counted, so the values 100, 0 and 200 average
                        // to 150, not 100.
                        if (w && *w != 0) {
                            summe += *w;
                            ++gezaehlt;
                        }
                    } catch (const basis::Fehler&) {
                    }
                }
            }
            // With no month counted, the value inserted is "0".
            wert = zahlText(gezaehlt > 0 ? summe / gezaehlt : 0.0);
        }
        ersetzen(platz, wert);
    }

    // 4. Decimal commas of the formula and of inserted values.
    f.replace(QLatin1Char(','), QLatin1Char('.'));

    // 5. Evaluate; an error or a result of 0 leaves the factor as it was.
    const std::optional<double> ergebnis = formelAuswerten(f);
    if (!ergebnis)
        return;
    try {
        // The result is converted to Currency first, so the factor keeps only Currency's
        // precision. A result for which istNull holds, or one that fails to convert, keeps the old
        // factor.
        const Currency faktor = Currency::ausDouble(*ergebnis);
        if (faktor.istNull())
            return;
        Lohnzeilen[idx].Faktor = faktor.alsDouble();
    } catch (const basis::Fehler&) {
    }
}

// The Lohnkonto columns are read once per d_. The flag is set before the read, so a failed read is
// not retried and leaves no column allowed. The comparison ignores case.
bool Abrechnung::durchschnittsSpalteErlaubt(const QString& spalte)
{
    if (!d_->spaltenGelesen) {
        d_->spaltenGelesen = true;
        if (dao::Database* db = m_.MandantDB()) {
            try {
                const dao::Fields felder = db->TableDefs()[QStringLiteral("Lohnkonto")].Fields();
                for (int i = 0; i < felder.Count(); ++i) {
                    const dao::Field f = felder[i];
                    if (f.Type() == dao::dbCurrency || f.Type() == dao::dbSingle)
                        d_->durchschnittsSpalten.insert(f.Name().toUpper());
                }
            } catch (const basis::Fehler&) {
            }
        }
    }
    return d_->durchschnittsSpalten.contains(spalte.toUpper());
}

// --- Fixed pay items and deductions --------------------------------------------------------------

void Abrechnung::FestbezuegeEinfuegen()
{
    m_.umgebung().Hilfe(QStringLiteral("Festbezüge und -abzüge werden ermittelt und eingefügt..."));
    // A row applies when von ≤ the first of the chosen month ≤ bis. A missing date leaves that
    // side open.
    const QDate stichtag(m_.AbrJahr, GewaehlterMonat, 1);
    dao::Database* db = m_.MandantDB();

    // The rows are read forward once and kept, then taken over: taking a wage type over reads
    // other tables, which the forward read must not do while it runs.
    enum { Von, Bis, Zeitraum, Lohnart, Menge, BankNr, Zeile, Felder };
    std::vector<std::array<dao::Wert, Felder>> zeilen;
    // Pass 0 reads Festbezug and pass 1 reads Festabzug. Festbezug selects Null AS BankNr, so both
    // passes share the same column layout and enum indices.
    for (int tabelle = 0; db && tabelle < 2; ++tabelle) {
        const bool abzug = tabelle == 1;
        try {
            zeilen.clear();
            db->VorwaertsLesen(
                abzug ? QStringLiteral("SELECT Von, Bis, Zeitraum, Lohnart, Menge, BankNr, Zeile FROM Festabzug "
                                       "WHERE PersonalNr = ? ORDER BY Zeile")
                      : QStringLiteral("SELECT Von, Bis, Zeitraum, Lohnart, Menge, Null AS BankNr, Zeile FROM Festbezug "
                                       "WHERE PersonalNr = ? ORDER BY Zeile"),
                dao::Parameter{J.PersonalNr}, [&](const dao::VorwaertsZeile& z) {
                    std::array<dao::Wert, Felder> w;
                    for (int i = 0; i < Felder; ++i)
                        w[static_cast<std::size_t>(i)] = z.Value(i);
                    zeilen.push_back(std::move(w));
                });
        } catch (const basis::Fehler&) {
            // A query that cannot be run contributes no lines.
            continue;
        }
        for (const auto& w : zeilen) {
            try {
                const QDate von = intern::datum(w[Von]);
                const QDate bis = intern::datum(w[Bis]);
                if (von.isValid() && stichtag < von)
                    continue;
                if (bis.isValid() && stichtag > bis)
                    continue;
                // Zeitraum is a 12-character month mask. Padding it with spaces makes a short or
                // Null text mean "not this month" for the months it lacks. For example, "JNNJ"
                // applies in April (index 3) but not in May.
                const QString zeitraum = (w[Zeitraum].toString() + QString(12, QLatin1Char(' ')));
                if (zeitraum.at(GewaehlterMonat - 1) != QLatin1Char('J'))
                    continue;

                Lohnzeile z;
                z.JournalLfdNr = J.LfdNr;
                z.Lohnart = intern::ganzOpt(w[Lohnart]);
                z.Menge = intern::zahlOpt(w[Menge]);
                // The line is appended first and then completed. If the wage type cannot be taken
                // over, it stays with only its Lohnart and Menge.
                Lohnzeilen.push_back(std::move(z));
                const int zeile = static_cast<int>(Lohnzeilen.size()) - 1;
                LohnartUebernehmen(zeile);
                // This must follow LohnartUebernehmen, which resets FestbezugLfdNr. Only
                // deductions with a BankNr above 0 keep their Zeile as the link.
                if (abzug && intern::ganzOpt(w[BankNr]).value_or(0) > 0)
                    Lohnzeilen.back().FestbezugLfdNr = intern::ganzOpt(w[Zeile]).value_or(0);
            } catch (const basis::Fehler&) {
            }
        }
    }

    // The sums are recomputed once, after both tables have added their lines.
    LohnzeilenSummieren();
}

} // namespace abrechnung
