#pragma once
// A client with the booking accounts filled in and a golden month (March 2024): netting of earnings
// and deductions on one account, a correction line, wage types with their own account, cost centre
// or text only, a wage type that does not exist, separate Minijob flat tax and a kind (flat-rate tax
// passed on to the employee) whose total is negative. Plus helpers for the outside databases.
#include "abrechnung/MandantFixture.h"
#include "abschluss/Buchungsliste.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <functional>
#include <sqlite3.h>
#include "plattform/dao/Intern.h"

// Texts and amounts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
#include "testhilfe/CurrencyAusgabe.h"

namespace abschlusstest {

using abrechnungtest::geld;

// Runs a program and returns its standard output; fails the test when it does not end with 0.
inline QByteArray programm(const QString& name, const QStringList& args, const QByteArray& eingabe = {})
{
    QProcess p;
    p.start(name, args);
    if (!eingabe.isEmpty())
        p.write(eingabe);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000)) << name.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << name.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

inline void fremddatenbank(const QString& art, const QString& pfad, const QStringList& optionen = {})
{
    programm(QStringLiteral(ZQ_FREMDDATENBANK_ANLEGEN), QStringList{art, pfad} + optionen);
}

// The whole content of a database file (schema and every row of every table) as text, to compare
// before and after. Read through a connection of its own, as another program would.
inline QByteArray dump(const QString& pfad)
{
    sqlite3* db = nullptr;
    QByteArray r;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << pfad.toStdString();
        sqlite3_close(db);
        return r;
    }
    // The client file's indexes use the program's collation.
    dao::detail::registriereFunktionen(db);
    const auto abfrage = [&](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& zeile) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << " " << sql.toStdString();
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            zeile(st);
        sqlite3_finalize(st);
    };
    QList<QByteArray> tabellen;
    abfrage("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt* st) {
        const QByteArray typ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        r += typ + ' ' + reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) + '\n';
        if (typ == "table")
            tabellen << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    });
    for (const QByteArray& t : tabellen)
        abfrage("SELECT * FROM \"" + t + "\"", [&](sqlite3_stmt* st) {
            r += t + ':';
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                r += '|' + (v ? QByteArray(v) : QByteArray("NULL"));
            }
            r += '\n';
        });
    sqlite3_close(db);
    return r;
}

// One query through the stock sqlite3 shell, rows separated by newlines, columns by '|'.
inline QString sqlite(const QString& pfad, const QString& sql)
{
    return QString::fromUtf8(programm(QStringLiteral("sqlite3"), {pfad, sql})).trimmed();
}

class AbschlussFixture : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        periode(2024, 3, 7);
        konten();
        for (int nr = 1; nr <= 4; ++nr)
            mitarbeiter(nr);
    }

    void konten()
    {
        const QList<std::pair<QString, QVariant>> felder = {
            {"FiBuKonto Auszahlung", "1740"},      {"FiBuText Auszahlung", "Netto"},
            {"FiBuKonto AGAnteil SV", "4130"},     {"FiBuText AGAnteil SV", "AG-Anteil SV"},
            {"FiBuKosten AGAnteil SV", 1.0},       {"FiBuKonto Gesamt SV", "1742"},
            {"FiBuText Gesamt SV", "SV gesamt"},   {"FiBuKonto Steuern Gesamt", "1741"},
            {"FiBuText Steuern Gesamt", "Steuern"}, {"FiBuKonto Steuern Pauschal AG", "4199"},
            {"FiBuText Steuern Pauschal AG", "Pausch AG"}, {"FiBuKonto Steuern Pauschal AN-Abzug", "1748"},
            {"FiBuText Steuern Pauschal AN-Abzug", "Pausch AN"}, {"FiBuKonto UmlagenSoll", "4131"},
            {"FiBuKonto UmlagenHaben", "1743"},    {"FiBuText Umlagen", "Umlagen"},
            {"FiBuKonto Lohnart Bezug", "4100"},   {"FiBuText Lohnart Bezug", "Bezug"},
            {"FiBuKonto Lohnart Abzug", "1749"},   {"FiBuText Lohnart Abzug", "Abzug"},
            {"FiBuText MinijobPauschalsteuer", "Minijob"}, {"FiBuKonto MinijobPauschalsteuerSoll", "4198"},
            {"FiBuKonto MinijobPauschalsteuerHaben", "1744"},
        };
        for (const auto& [feld, wert] : felder)
            mandantFeld(feld, wert);
    }

    void mandantFeld(const QString& feld, const QVariant& wert)
    {
        db().Execute(QStringLiteral("UPDATE Mandanten SET [%1] = ?").arg(feld), dao::Parameter{wert}, dao::dbFailOnError);
        m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
    }

    long lauf(int personal, int monat, const abrechnungtest::Werte& werte, bool verbucht = false)
    {
        abrechnungtest::Werte w{{"PersonalNr", personal}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat},
                                {"Verbucht", verbucht}, {"FiBuExport", false}};
        w.insert(w.end(), werte.begin(), werte.end());
        einfuegen("Lohnjournal", w);
        return db().OpenRecordset(QStringLiteral("SELECT MAX(LfdNr) AS n FROM Lohnjournal"))[QStringLiteral("n")].alsLong();
    }

    void zeile(long lfd, int lohnart, double betrag, bool bezug)
    {
        einfuegen("Lohnzeilen", {{"JournalLfdNr", static_cast<qlonglong>(lfd)}, {"Lohnart", lohnart}, {"Betrag", geld(betrag)},
                                 {"Art", bezug}, {"Text", QStringLiteral("Zeile")}});
    }

    void fibuLohnart(int nr, const QVariant& konto, const QVariant& kosten, const QVariant& text)
    {
        lohnart(nr, "L", true);
        db().Execute(QStringLiteral("UPDATE Lohnart SET [FiBu-Konto] = ?, [FiBu-Kostenstelle] = ?, [FiBu-Buchungstext] = ? WHERE Nr = ?"),
                     dao::Parameter{konto, kosten, text, nr}, dao::dbFailOnError);
    }

    // The golden month March 2024 (and a run of April that must not count).
    void goldenerMonat()
    {
        fibuLohnart(100, QStringLiteral("4110"), 5.0, QStringLiteral("Gehälter"));
        fibuLohnart(200, QVariant(), 7.0, QStringLiteral("Zulage"));
        fibuLohnart(300, QStringLiteral("4110 "), QVariant(), QVariant());
        lohnart(800, "N", false);
        const long a = lauf(1, 3, {{"Auszahlungsbetrag", geld(2000)}, {"KV AGAnteil", geld(150)}, {"RV AGAnteil", geld(180.5)},
                                   {"Krankenversicherung", geld(150)}, {"Rentenversicherung", geld(180.5)}, {"Lohnsteuer", geld(300)},
                                   {"Kirchensteuer", geld(27)}, {"Umlage1", geld(20)}, {"Pauschale LSt", geld(10)}});
        zeile(a, 100, 3000, true);
        zeile(a, 100, -20, true);
        zeile(a, 200, 100, true);
        zeile(a, 999, 50, true);
        zeile(a, 800, 450, false);
        zeile(a, 800, 167.5, false);
        const long b = lauf(2, 3, {{"Auszahlungsbetrag", geld(520)}, {"Minijob KV", geld(70)}, {"Minijob RV", geld(80)},
                                   {"Minijob PauschSteuer", geld(10.4)}, {"Minijob U1Betrag", geld(5)}});
        zeile(b, 100, 520, true);
        const long c = lauf(3, 3, {{"Auszahlungsbetrag", geld(-100)}, {"Pauschale Steuern AN-Abzug", geld(-15)}});
        zeile(c, 300, 0, true);
        zeile(c, 800, -30, false);
        const long april = lauf(1, 4, {{"Auszahlungsbetrag", geld(999)}});
        zeile(april, 100, 999, true);
    }

    abschluss::Buchungsliste liste(int monat = 3)
    {
        return abschluss::BuchungslisteBerechnen(m_, 2024, monat, hilfenMonat(monat));
    }
    static QString hilfenMonat(int monat)
    {
        static const QStringList n{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"};
        return n.value(monat - 1);
    }

    // The client file as the shell dumps it (the client is closed meanwhile and opened again).
    QByteArray mandantDump()
    {
        return dump(m_.MandantDatei);
    }
};

} // namespace abschlusstest
