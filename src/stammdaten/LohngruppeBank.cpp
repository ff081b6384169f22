/*
 * Holds the settings of the two grid modes, wage groups and banks, and builds on them. It checks a
 * row before it is written, builds a sorted SELECT and a bound filter condition, proposes the next
 * number, and deletes with a count of the rows that use the record. Each entry point first looks
 * up its mode through GrpModusVon, so any datArt other than the bank value behaves as wage groups.
 * tabellenFeld matches names against the table's own definition, so a sort field from the stored
 * list state or a filter field reaches the SQL only when the table defines it.
 */
#include "stammdaten/LohngruppeBank.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/Bank.h"

namespace stammdaten {

namespace {

// The field of the table as stored (its own spelling), or empty when the table has no such field.
QString tabellenFeld(dao::Database& db, const QString& tabelle, const QString& feld)
{
    // The table definition's fields are read again on each call. The match ignores case, but the
    // definition's own spelling is returned, so the SQL uses the stored name.
    const dao::Fields felder = db.TableDefs()[tabelle].Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const QString name = felder[i].Name();
        if (name.compare(feld, Qt::CaseInsensitive) == 0)
            return name;
    }
    // Both callers take an empty result to mean an unknown field.
    return {};
}

} // namespace

const GrpModus& GrpModusVon(int datArt)
{
    // These statics are built once, on the first call, and returned by reference. Wage groups skip
    // the bank-code check and let the calculator hand over from column 2.
    static const GrpModus lohngruppen{DatArtLohngruppen,
                                      QStringLiteral("Lohngruppe"),
                                      QStringLiteral("Lohngruppen bearbeiten"),
                                      QStringLiteral("Lohngruppen Suche: aus"),
                                      5,
                                      QStringLiteral("LohngruppenListe"),
                                      230,
                                      QStringLiteral("Lohngruppen"),
                                      QStringLiteral("Suchname"),
                                      data::Mandant::TabLohngruppe,
                                      false,
                                      2};
    // Banks run the bank-code check, and the calculator never hands over to them (-1).
    static const GrpModus banken{DatArtBanken,
                                 QStringLiteral("Banken"),
                                 QStringLiteral("Bankverbindungen bearbeiten"),
                                 QStringLiteral("Bankverbindungen Suche: aus"),
                                 4,
                                 QStringLiteral("BankListe"),
                                 260,
                                 QStringLiteral("Banken"),
                                 QStringLiteral("Bezeichnung"),
                                 data::Mandant::TabBanken,
                                 true,
                                 -1};
    // Only DatArtBanken selects banks; 0, 1 or any other value gives the wage groups.
    return datArt == DatArtBanken ? banken : lohngruppen;
}

GrpZeilenPruefung GrpZeilePruefen(int datArt, const QVariant& nr, const QVariant& blz)
{
    GrpZeilenPruefung p;
    // The bank-code check runs only in bank mode; its message makes column 2 current.
    if (GrpModusVon(datArt).blzPruefen) {
        const QString m = BLZPruefen(blz);
        if (!m.isEmpty()) {
            p.meldungen << m;
            p.spalte = 2;
        }
    }
    // A Null number and one of only spaces both count as missing. This check runs last, so a row
    // that fails both checks ends with spalte 0.
    if ((nr.isNull() ? QString() : nr.toString()).trimmed().isEmpty()) {
        p.meldungen << QStringLiteral("Die Datensatz-Nr fehlt noch! Bitte eintragen.");
        p.spalte = 0;
    }
    return p;
}

bool GrpZeilePruefenMelden(int datArt, const QVariant& nr, const QVariant& blz, int* spalte)
{
    const GrpZeilenPruefung p = GrpZeilePruefen(datArt, nr, blz);
    // All messages are shown in check order. spalte is written even when every check passes, and
    // is then -1.
    for (const QString& m : p.meldungen)
        dialoge::MsgBox(m, dialoge::vbNurOK);
    if (spalte)
        *spalte = p.spalte;
    return p.ok();
}

QString GrpDatenquelle(dao::Database& db, int datArt, const QString& sortierfeld, const QString& sortierfolge)
{
    const GrpModus& mo = GrpModusVon(datArt);
    QString feld;
    // A lookup that throws is treated like an unknown field, so the source still opens, sorted by
    // Nr.
    try {
        feld = tabellenFeld(db, mo.tabelle, sortierfeld.trimmed());
    } catch (const basis::Fehler&) {
        feld.clear();
    }
    // A name containing ']' would end the bracketed identifier early, so it also falls back to Nr.
    if (feld.isEmpty() || feld.contains(QLatin1Char(']')))
        feld = QStringLiteral("Nr");
    // Anything other than DESC, including an empty text, sorts ascending.
    const QString folge = sortierfolge.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral(" DESC")
                              : QStringLiteral(" ASC");
    // Example: banks by BLZ descending give "SELECT * FROM Banken ORDER BY Banken.[BLZ]  DESC",
    // with two spaces because folge begins with one.
    return QStringLiteral("SELECT * FROM ") + mo.tabelle + QStringLiteral(" ORDER BY ") + mo.tabelle + QStringLiteral(".[") + feld +
           QStringLiteral("] ") + folge;
}

Bedingung GrpFilter(dao::Database& db, int datArt, const QString& feld, const QString& vergleich, const QVariant& wert)
{
    // Unlike the record source, the filter raises an error for an unknown field instead of falling
    // back.
    const QString name = tabellenFeld(db, GrpModusVon(datArt).tabelle, feld.trimmed());
    if (name.isEmpty())
        throw basis::Fehler(dao::fehler::SyntaxAusdruck, QStringLiteral("Unbekanntes Feld: ") + feld);
    static const QStringList erlaubt = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
    // The comparison is trimmed and upper-cased, so " like " is taken as LIKE. Operators outside
    // the list, such as "==" or "!=", raise an error.
    const QString v = vergleich.trimmed().toUpper();
    if (v == QLatin1String("LIKE"))
        return {Bezeichner(name) + QStringLiteral(" LIKE ?"), {LikePraefix(wert.isNull() ? QString() : wert.toString())}};
    if (!erlaubt.contains(v))
        throw basis::Fehler(dao::fehler::SyntaxAusdruck, QStringLiteral("Unbekannter Vergleich: ") + vergleich);
    // The value goes in as a bound parameter; only the checked field name and operator are written
    // into the SQL text.
    return {Bezeichner(name) + QLatin1Char(' ') + v + QStringLiteral(" ?"), {wert}};
}

long GrpNeueNr(data::Mandant& m, int datArt)
{
    try {
        // Any basis::Fehler from NaechsteNr or from the conversion gives 1.
        return basis::CLng(m.NaechsteNr(GrpModusVon(datArt).globalerIndex));
    } catch (const basis::Fehler&) {
        return 1;
    }
}

const LoeschArt& GrpLoeschArt(int datArt)
{
    // Wage groups are counted in Personal's three wage-group fields, each with its own caption in
    // the question.
    static const LoeschArt lohngruppen{
        QStringLiteral("Lohngruppe"),
        QStringLiteral("Nr"),
        {},
        {{{QStringLiteral("Personal"), QStringLiteral("Lohngruppe Stundenlohn")}, QStringLiteral("Mitarbeiter (Stundenlohn)")},
         {{QStringLiteral("Personal"), QStringLiteral("Lohngruppe Monatslohn")}, QStringLiteral("Mitarbeiter (Monatslohn)")},
         {{QStringLiteral("Personal"), QStringLiteral("Lohngruppe Akkordfaktor")}, QStringLiteral("Mitarbeiter (Akkordfaktor)")}},
    };
    // Banks are counted in four tables, each through its BankNr field.
    static const LoeschArt banken{
        QStringLiteral("Banken"),
        QStringLiteral("Nr"),
        {},
        {{{QStringLiteral("Personal"), QStringLiteral("BankNr")}, QStringLiteral("Mitarbeiter")},
         {{QStringLiteral("Krankenkassen"), QStringLiteral("BankNr")}, QStringLiteral("Krankenkassen")},
         {{QStringLiteral("Festabzug"), QStringLiteral("BankNr")}, QStringLiteral("feste Abzüge")},
         {{QStringLiteral("Mandanten"), QStringLiteral("BankNr")}, QStringLiteral("Mandant")}},
    };
    return datArt == DatArtBanken ? banken : lohngruppen;
}

LoeschErgebnis GrpLoeschen(data::Mandant& m, int datArt, const QVariant& nr, const QString& programmTitel)
{
    // Example caption: the program title, " - ", then "Bankverbindungen bearbeiten".
    return DatensatzLoeschen(m, GrpLoeschArt(datArt), nr, programmTitel + QStringLiteral(" - ") + GrpModusVon(datArt).fensterTitel);
}

LoeschErgebnis GrpLoeschen(data::Mandant& m, int datArt, const QList<QVariant>& nummern, const QString& programmTitel)
{
    // This form passes the whole list to DatensaetzeLoeschen, under the same caption as the single
    // delete.
    return DatensaetzeLoeschen(m, GrpLoeschArt(datArt), nummern, programmTitel + QStringLiteral(" - ") + GrpModusVon(datArt).fensterTitel);
}

} // namespace stammdaten
