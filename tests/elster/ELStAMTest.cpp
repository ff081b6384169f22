// The ELStAM table behind the window: entries and their refusals, the eight lists, the sending of
// one kind into the outbox (and, with the simulated server, the move of exactly the sent rows), the
// direct entry and its take-over by the pay run.
#include "abrechnung/MandantFixture.h"
#include "elster/Elster.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/ElsterSimServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;
using abrechnungtest::geld;

namespace {

// Each test works on the MandantFixture database with two employees, its own registry folder and a
// file opener that only records paths.
class ELStAMTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        // The previous registry folder and file opener are kept so that TearDown can restore them
        // for later tests.
        vorherRegistry_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        // Instead of opening a file in an editor, the opener records each path in geoeffnet_ and
        // reports success.
        vorherOeffner_ = elster::setzeDateiOeffner([this](const QString& p) {
            geoeffnet_ << p;
            return true;
        });
        // The ERiC layer starts with the application folder and the data path; TearDown ends it
        // before restoring the opener and the registry.
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        // Employee 1 has the full master data that the registration tests rely on; employee 2 has
        // only an IdNr and a birth date.
        mitarbeiter(1, {{"Identifikationsnummer", u"86095742719"_s}, {"Geburtsdatum", QDate(1980, 4, 2)},
                        {"Eintrittsdatum", QDate(2020, 1, 1)}, {"Steuerklasse", 1}, {"Konfession", 0}});
        mitarbeiter(2, {{"Identifikationsnummer", u"47036892816"_s}, {"Geburtsdatum", QDate(1975, 9, 30)}});
    }
    void TearDown() override
    {
        eric::EricBeende();
        elster::setzeDateiOeffner(vorherOeffner_);
        registry::setzeOrdner(vorherRegistry_);
        MandantFixture::TearDown();
    }

    // Enters a registration with the given reference and entry dates, both 1 May 2024 by default,
    // and returns the refusal text, which is empty when the row was stored.
    QString anmelden(int nr, QDate ref = QDate(2024, 5, 1), QDate eintritt = QDate(2024, 5, 1))
    {
        elster::ELStAMNeueingabe e;
        e.PersonalNr = nr;
        e.ReferenzdatumAG = ref;
        e.Eintrittsdatum = eintritt;
        return elster::ELStAMNeuEingeben(db(), e);
    }
    // Encodes each row of a list as PersonalNr * 100 + Status, so employee 1 in status 11 reads as
    // 111 and a whole list compares as one flat list of numbers.
    QList<int> status(elster::ELStAMListe l)
    {
        QList<int> s;
        for (const auto& z : elster::ELStAMListeLesen(db(), l))
            s << z.PersonalNr * 100 + z.Status;
        return s;
    }
    // Stores a row directly with the given status and validity date and tax class 3 by default;
    // the assertion ends the test on any refusal.
    void bestaetigt(int nr, int st, QDate ab, int klasse = 3)
    {
        elster::ELStAMZeile z;
        z.PersonalNr = nr;
        z.Status = st;
        z.gueltigAb = ab;
        z.Steuerklasse = klasse;
        ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());
    }
    // The name holds &, <, > and non-ASCII letters, to check escaping and encoding in the sent
    // document.
    const elster::ELStAMArbeitgeber ag_{u"Größe & Söhne <é>"_s, u"9181081508155"_s, u"9181"_s};
    // A fixed time: a successful sending builds the ticket 20240515101112 and the receipt date
    // from it.
    const QDateTime jetzt_{QDate(2024, 5, 15), QTime(10, 11, 12)};
    QString vorherRegistry_;
    elster::DateiOeffner vorherOeffner_;
    QStringList geoeffnet_;
};

TEST_F(ELStAMTest, NeueingabeUndIhreAblehnungen)
{
    ASSERT_EQ(anmelden(1), QString());
    EXPECT_EQ(status(elster::ELStAMListe::AnmeldungenZuSenden), QList<int>{111});
    // The stored row takes IdNr, birth date and search name from the master data and is marked as
    // main employer.
    const auto z = elster::ELStAMListeLesen(db(), elster::ELStAMListe::AnmeldungenZuSenden).value(0);
    EXPECT_EQ(z.Identifikationsnummer, u"86095742719"_s);
    EXPECT_EQ(z.Geburtsdatum, QDate(1980, 4, 2));
    EXPECT_EQ(z.Suchname, u"Person 1"_s);
    EXPECT_TRUE(z.istHauptarbeitgeber);

    struct Fall {
        const char* name;
        QVariant idNr;
        QVariant geburt;
        QDate ref;
        QDate eintritt;
        QString meldung;
    };
    // Each case has one defect; the 2012 case puts the reference date one day before 2013-01-01,
    // and the last case one day before entry.
    const Fall faelle[] = {
        {"ungültige IdNr", u"86095742718"_s, QDate(1980, 1, 1), QDate(2024, 5, 1), QDate(2024, 5, 1),
         u"Die Identifikationsnummer \"86095742718\" des Mitarbeiters ist ungültig."_s},
        {"fehlende IdNr", QVariant(), QDate(1980, 1, 1), QDate(2024, 5, 1), QDate(2024, 5, 1),
         u"Die Identifikationsnummer des Mitarbeiters fehlt. Bitte tragen Sie sie in den Personalstamm ein."_s},
        {"kein Geburtsdatum", u"65929970489"_s, QVariant(), QDate(2024, 5, 1), QDate(2024, 5, 1),
         u"Das Geburtsdatum des Mitarbeiters fehlt. Bitte tragen Sie es in den Personalstamm ein."_s},
        {"2012", u"65929970489"_s, QDate(1980, 1, 1), QDate(2012, 12, 31), QDate(2012, 1, 1),
         u"Das Referenzdatum Arbeitgeber darf nicht vor dem 01.01.2013 liegen."_s},
        {"vor Eintritt", u"65929970489"_s, QDate(1980, 1, 1), QDate(2024, 4, 30), QDate(2024, 5, 1),
         u"Das Referenzdatum Arbeitgeber darf nicht vor dem Eintrittsdatum liegen."_s},
    };
    // Numbers start above the fixture's employees, so each case gets a new employee, 11 to 15.
    int nr = 10;
    for (const Fall& f : faelle) {
        mitarbeiter(++nr, {{"Identifikationsnummer", f.idNr}, {"Geburtsdatum", f.geburt}});
        EXPECT_EQ(anmelden(nr, f.ref, f.eintritt), f.meldung) << f.name;
    }
    EXPECT_EQ(anmelden(99), u"Der Mitarbeiter 99 ist nicht vorhanden."_s);
    EXPECT_EQ(status(elster::ELStAMListe::AnmeldungenZuSenden), QList<int>{111});   // nothing else stored

    // A deregistration proposes the newest registration's reference date and carries its end as gueltigAb.
    EXPECT_EQ(elster::ELStAMAbmeldungReferenzdatum(db(), 2, QDate(2024, 5, 15)), QDate(2024, 5, 15));
    elster::ELStAMNeueingabe ab;
    ab.art = elster::ELStAMArt::Abmeldung;
    ab.PersonalNr = 2;
    ab.ReferenzdatumAG = QDate(2023, 1, 1);
    ab.Austrittsdatum = QDate(2024, 6, 30);
    ASSERT_EQ(elster::ELStAMNeuEingeben(db(), ab), QString());
    const auto a = elster::ELStAMListeLesen(db(), elster::ELStAMListe::AbmeldungenZuSenden).value(0);
    // Deregistrations wait in their own list, with status 13.
    EXPECT_EQ(a.Status, 13);
    EXPECT_EQ(a.gueltigAb, QDate(2024, 6, 30));

    // Deleting: only unsent rows and errors; marking read only for unread errors.
    bestaetigt(2, 31, QDate(2023, 1, 1));
    const auto best = elster::ELStAMListeLesen(db(), elster::ELStAMListe::Angemeldet).value(0);
    // The confirmed row in status 31 cannot be deleted, while the unsent deregistration can.
    EXPECT_FALSE(elster::ELStAMLoeschen(db(), best.LfdNr));
    EXPECT_TRUE(elster::ELStAMLoeschen(db(), a.LfdNr));
    // A row stored directly in status 41; lfd receives its running number for the calls below.
    elster::ELStAMZeile f;
    f.PersonalNr = 2;
    f.Status = 41;
    std::int32_t lfd = 0;
    ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), f, &lfd), QString());
    // Marking it read moves it from 41 to 51 and returns true; the second call finds no unread
    // error and returns false.
    EXPECT_TRUE(elster::ELStAMFehlerGelesen(db(), lfd));
    EXPECT_FALSE(elster::ELStAMFehlerGelesen(db(), lfd));   // 51 stays 51
    EXPECT_EQ(status(elster::ELStAMListe::FehlerGelesen), QList<int>{251});
    EXPECT_TRUE(status(elster::ELStAMListe::FehlerUngelesen).isEmpty());
}

TEST_F(ELStAMTest, AngemeldetNurWennDieNeuesteBestaetigteZeileKeineAbmeldungIst)
{
    bestaetigt(1, 31, QDate(2023, 1, 1));
    bestaetigt(1, 34, QDate(2024, 1, 1));
    bestaetigt(2, 31, QDate(2023, 1, 1));
    bestaetigt(2, 33, QDate(2024, 3, 31));
    // Employee 1's newest confirmed row is not a deregistration, so both of his rows count as
    // registered; employee 2's newest is status 33, so he appears only as deregistered.
    EXPECT_EQ(status(elster::ELStAMListe::Angemeldet), (QList<int>{131, 134}));
    EXPECT_EQ(status(elster::ELStAMListe::Abgemeldet), QList<int>{233});
    // A new registration confirmed after the deregistration registers the employee again.
    bestaetigt(2, 31, QDate(2024, 6, 1));
    // Once the newest row is a registration again, all of employee 2's rows appear, the old status
    // 33 included.
    EXPECT_EQ(status(elster::ELStAMListe::Angemeldet), (QList<int>{131, 134, 231, 233, 231}));
    // The display lists one employee's rows by gueltigAb.
    QList<QDate> ab;
    for (const auto& z : elster::ELStAMAngemeldeteZeilen(db(), 2))
        ab << z.gueltigAb;
    EXPECT_EQ(ab, (QList<QDate>{QDate(2023, 1, 1), QDate(2024, 3, 31), QDate(2024, 6, 1)}));
}

TEST_F(ELStAMTest, SendenLegtEinDokumentInDenAusgangUndLaesstDenStatus)
{
    ASSERT_EQ(anmelden(1), QString());
    ASSERT_EQ(anmelden(2), QString());
    // Without a simulated server nothing is delivered: the code is NichtUebermittelt, both rows
    // are included, and the document still lands in the outbox.
    const elster::ELStAMSendung s = elster::ELStAMSenden(mandant(), elster::ELStAMArt::Anmeldung, ag_, jetzt_);
    EXPECT_EQ(s.Code, eric::NichtUebermittelt) << s.Meldung.toStdString();
    EXPECT_FALSE(s.Uebermittelt);
    EXPECT_EQ(s.LfdNrn.size(), 2);
    ASSERT_TRUE(QFile::exists(s.Datei)) << s.Meldung.toStdString();
    // Owner-only file: no permission bits for group or others.
    EXPECT_EQ(QFile(s.Datei).permissions() & 0x0077, 0);
    // An undelivered sending leaves both rows in status 11.
    EXPECT_EQ(status(elster::ELStAMListe::AnmeldungenZuSenden), (QList<int>{111, 211}));

    // xmllint validates the document against the local schema next to the application; --nonet
    // stops it from fetching anything over the network, and the wait is bounded by 30 seconds.
    const QString xsd = QCoreApplication::applicationDirPath() + u"/elster/ELStAM_Lokal_1.xsd"_s;
    QProcess x;
    x.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, xsd, s.Datei});
    ASSERT_TRUE(x.waitForFinished(30000));
    EXPECT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();
    const QByteArray dok = [&] {
        QFile f(s.Datei);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // One request element for each included row.
    EXPECT_EQ(dok.count("<Anfrage art=\"Anmeldung\">"), 2);
    // The employer name appears escaped in the document.
    EXPECT_TRUE(dok.contains("Größe &amp; Söhne &lt;é&gt;"));

    QFile log(s.Protokoll);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());   // the action log is an ANSI text file
    EXPECT_TRUE(text.contains(s.Datei));
    EXPECT_TRUE(text.contains(u"nicht übermittelt"_s)) << text.toStdString();
    // The action log is the first path handed to the opener.
    EXPECT_EQ(geoeffnet_.value(0), s.Protokoll);

    // Nothing of another kind to send: nothing handed over.
    const auto leer = elster::ELStAMSenden(mandant(), elster::ELStAMArt::Ummeldung, ag_, jetzt_);
    // When no row of the kind waits, no running numbers are sent and the message names the kind.
    EXPECT_TRUE(leer.LfdNrn.isEmpty());
    EXPECT_EQ(leer.Meldung, u"Es sind keine Daten zum Senden vorhanden (Ummeldung)."_s);
}

TEST_F(ELStAMTest, ErfolgBewegtNurDieGesendetenZeilen)
{
    // The simulated server lives for the whole test; while it runs, the sending is accepted.
    testhilfe::ElsterSimServer server;
    ASSERT_EQ(anmelden(1), QString());
    const elster::ELStAMSendung s = elster::ELStAMSenden(mandant(), elster::ELStAMArt::Anmeldung, ag_, jetzt_);
    ASSERT_TRUE(s.Uebermittelt) << s.Meldung.toStdString();
    // A row entered after the document was built is not moved by that sending.
    ASSERT_EQ(anmelden(2), QString());
    // The sent row moves to status 21, while employee 2's later row stays at 11.
    EXPECT_EQ(status(elster::ELStAMListe::GesendetNichtBestaetigt), QList<int>{121});
    EXPECT_EQ(status(elster::ELStAMListe::AnmeldungenZuSenden), QList<int>{211});
    const auto g = elster::ELStAMListeLesen(db(), elster::ELStAMListe::GesendetNichtBestaetigt).value(0);
    // The server's receipt number, the ticket built from jetzt_ and its date are stored on the
    // sent row.
    EXPECT_EQ(g.TTMeldung, u"SIM-000001"_s);
    EXPECT_EQ(g.NDTicket, u"20240515101112"_s);
    EXPECT_EQ(g.Eingangsdatum, QDate(2024, 5, 15));

    // A refused transmission moves nothing.
    server.thCode = 610101210;
    server.thText = u"Abgelehnt (simuliert)."_s;
    const auto f = elster::ELStAMSenden(mandant(), elster::ELStAMArt::Anmeldung, ag_, jetzt_);
    EXPECT_FALSE(f.Uebermittelt);
    // After the refusal, employee 2's row still waits at 11.
    EXPECT_EQ(status(elster::ELStAMListe::AnmeldungenZuSenden), QList<int>{211});
}

TEST_F(ELStAMTest, DirekteingabePrueftUndGehtInDieAbrechnung)
{
    elster::ELStAMZeile z;
    z.PersonalNr = 1;
    z.Status = 31;
    // The missing date is reported first, although status 31 itself is accepted further down.
    EXPECT_EQ(elster::ELStAMDirektSpeichern(db(), z), u"Bitte geben Sie das Datum \"gültig ab\" ein."_s);
    z.gueltigAb = QDate(2024, 3, 1);
    // Status 36 is not among the allowed values; the message asks the user to pick from the list.
    z.Status = 36;
    EXPECT_EQ(elster::ELStAMDirektSpeichern(db(), z),
              u"Der Status 36 ist nicht zulässig. Bitte wählen Sie einen Status aus der Liste."_s);
    z.Status = 31;
    // 20 is refused as the employee's religion code, while 1 is accepted below.
    z.KonfessionskuerzelAN = 20;
    EXPECT_EQ(elster::ELStAMDirektSpeichern(db(), z),
              u"Das Konfessionskürzel AN 20 ist nicht zulässig. Bitte wählen Sie einen Eintrag aus der Liste."_s);
    // The employee check comes after the field checks: number 77 is reported only once the other
    // values pass.
    z.PersonalNr = 77;
    z.KonfessionskuerzelAN = 1;
    EXPECT_EQ(elster::ELStAMDirektSpeichern(db(), z),
              u"Der Mitarbeiter mit der Personalnummer 77 ist nicht vorhanden. Die Zeile wurde nicht gespeichert."_s);

    z.PersonalNr = 1;
    // A complete row with tax class 3, 1.5 child allowances and a monthly allowance of 250 is
    // stored without complaint.
    z.Steuerklasse = 3;
    z.AnzahlKinderfreibetraege = 1.5;
    z.FreibetragMonatlich = basis::Currency::ausDouble(250);
    ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());

    // Opening a pay record for employee 1 in May 2024 and loading its personnel data takes the
    // stored values over.
    periode(2024, 5, 7);
    a_.NeuAnlegen(1);
    a_.PersonalDatenLaden(-1);
    EXPECT_EQ(a_.J.Steuerklasse, 3);
    EXPECT_EQ(a_.J.FreibetragMonatlich, basis::Currency::ausDouble(250));
    // Compared as the float 1.5f, which is exact in binary.
    EXPECT_EQ(a_.J.AnzahlKinderfreibetraege, 1.5f);
    EXPECT_EQ(a_.J.KonfessionskuerzelAN, 1);
}

} // namespace
