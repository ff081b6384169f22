// The list print of the notification form to a file-backed printer and the switching off of the
// print marks afterwards: only for the forms that reached the printer, only after Yes.
#include "auswertungen/SVMeldungDruck.h"
#include "druck/DruckFixture.h"

#include <QPdfWriter>
#include <functional>
#include <map>

namespace {

// Report surface whose printer is a QPdfWriter on the file datei, so whatever the print sends to
// the printer is written there. With erreichbar false it hands back nullptr, which the list test
// treats as a printer that cannot be reached.
struct DateiDrucker : bericht::Oberflaeche {
    QString datei;
    bool erreichbar = true;
    std::unique_ptr<QPagedPaintDevice> drucker(const QString&, int, bool& kannKopien) override
    {
        // Copies are reported as unsupported on both paths, before the reachability check.
        kannKopien = false;
        if (!erreichbar)
            return nullptr;
        return std::make_unique<QPdfWriter>(datei);
    }
};

class SVMeldungDruckTest : public drucktest::DruckFixture {
protected:
    // Sets every existing Personal row to the registration mark, SV key '111' and care-insurance
    // value 0, then sets up employees 2 and 3 with their own fields. The UPDATE runs first, so it
    // only touches rows that exist at that moment. The print tests then work on three rows
    // numbered 1 to 3.
    void SetUp() override
    {
        DruckFixture::SetUp();
        periode(2024, 12, 7);
        db().Execute(QStringLiteral("UPDATE Personal SET Anmeldungdrucken = True, [SV-Schlüssel] = '111', Pflegeversicherung = 0"),
                     dao::dbFailOnError);
        mitarbeiter(2, {{"Suchname", QStringLiteral("Öztürk, Ayşe")}, {"Adresse 1", QStringLiteral("Ayşe Öztürk")},
                        {"Anmeldungdrucken", true}, {"Krankenkassen-Nr", 7}, {"Eintrittsdatum", QDate(2024, 9, 1)}});
        mitarbeiter(3, {{"Suchname", QStringLiteral("Brandt, Uwe")}, {"Adresse 1", QStringLiteral("Uwe Brandt")},
                        {"Anmeldungdrucken", true}, {"Abmeldungdrucken", true}});
        // The printer file lies in the fixture's folder, and pdf_ is pointed at the same path, so
        // the fixture's output file is the one the printer writes.
        drucker_.datei = ordner() + QStringLiteral("/drucker.pdf");
        job_.setzeOberflaeche(&drucker_);
        pdf_ = drucker_.datei;
    }
    // The pointer to drucker_ is removed from job_ before the base teardown. drucker_ belongs to
    // this derived fixture and is destroyed before anything the base class owns.
    void TearDown() override
    {
        job_.setzeOberflaeche(nullptr);
        DruckFixture::TearDown();
    }
    // Opens every row with the registration mark set, as a dynaset ordered by Nr. The 0-based
    // positions in Fall::markiert count in this order, so position 2 is Nr 3.
    dao::Recordset liste()
    {
        return db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Anmeldungdrucken = True ORDER BY Nr"), dao::dbOpenDynaset);
    }
    // Encodes the two marks of each Personal row in Nr order: 'A' or '-' for Anmeldungdrucken,
    // then 'B' or '-' for Abmeldungdrucken. Rows are joined by spaces and the trailing space is
    // trimmed. Rows 1 and 2 with only the first mark and row 3 with both give 'A- A- AB'.
    QString marken()
    {
        QString s;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Anmeldungdrucken, Abmeldungdrucken FROM Personal ORDER BY Nr"));
        for (; !rs.Eof(); rs.MoveNext())
            s += QString(rs[0].Value().toBool() ? "A" : "-") + QString(rs[1].Value().toBool() ? "B " : "- ");
        return s.trimmed();
    }
    DateiDrucker drucker_;
};

// The exact question expected before the marks are switched off. The check only needs it to appear
// among the shown dialog texts, and carriage returns separate its lines.
const QString Frage = QStringLiteral("Möchen Sie die Personaldaten aktualisieren?\r\r(Die Eigenschaften An- bzw. Abmeldung drucken werden "
                                     "dabei ausgeschaltet)");

// One case of the mark test: the selected list positions, whether the printer is reachable, the
// print target, the aktualisieren switch, the reason, whether the question must appear, and the
// marks expected afterwards in the marken() format.
struct Fall {
    const char* name;
    std::vector<int> markiert;   // list positions (0-based) of the selected rows
    bool druckerDa;
    int ziel;
    bool aktualisieren;
    auswertungen::Meldegrund grund;
    bool frage;
    const char* marken;
};

TEST_F(SVMeldungDruckTest, AktualisierungNurNachGedrucktenFormularen)
{
    using auswertungen::Meldegrund;
    // Traced for 'Auswahl gedruckt, Ja': positions 0 and 2 are Nr 1 and Nr 3, so only their
    // registration marks go off after Yes, and Nr 2 keeps its own, giving '-- A- -B'. An empty
    // selection clears all three, and the Abmeldung case with position 2 clears only the B of Nr
    // 3. Every case without the question expects the starting marks 'A- A- AB' unchanged.
    const Fall faelle[] = {
        {"alle gedruckt, Ja", {}, true, bericht::ZielDrucker, true, Meldegrund::Anmeldung, true, "-- -- -B"},
        {"Auswahl gedruckt, Ja", {0, 2}, true, bericht::ZielDrucker, true, Meldegrund::Anmeldung, true, "-- A- -B"},
        {"Abmeldung setzt die Abmeldemarke zurück", {2}, true, bericht::ZielDrucker, true, Meldegrund::Abmeldung, true, "A- A- A-"},
        {"Drucker nicht erreichbar: keine Frage", {}, false, bericht::ZielDrucker, true, Meldegrund::Anmeldung, false, "A- A- AB"},
        {"PDF-Datei: keine Frage", {}, true, bericht::ZielPdfDatei, true, Meldegrund::Anmeldung, false, "A- A- AB"},
        {"Jahresmeldung: keine Frage", {}, true, bericht::ZielDrucker, true, Meldegrund::Jahresmeldung, false, "A- A- AB"},
        {"ohne Aktualisieren: keine Frage", {}, true, bericht::ZielDrucker, false, Meldegrund::Anmeldung, false, "A- A- AB"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Restores the same start for each case: all three registration marks on, and the
        // deregistration mark only on Nr 3.
        db().Execute(QStringLiteral("UPDATE Personal SET Anmeldungdrucken = True, Abmeldungdrucken = (Nr = 3)"), dao::dbFailOnError);
        // Deletes the previous case's output so no earlier PDF is left at the printer path.
        QFile::remove(drucker_.datei);
        drucker_.erreichbar = f.druckerDa;
        // Answers are queued only for the dialogs a case expects: Yes for the question and OK for
        // the missing-printer message. unerwartet() must stay empty afterwards.
        dialoge_.leeren();
        if (f.frage)
            dialoge_.antworte(dialoge::vbJa);
        if (!f.druckerDa)
            dialoge_.antworte(dialoge::vbOK);   // the print path reports the missing printer
        dao::Recordset rs = liste();
        auswertungen::SVListenDruck d;
        d.grund = f.grund;
        d.aktualisieren = f.aktualisieren;
        d.ziel = f.ziel;
        d.projektdatei = druck::kontext().ReportPfad + QStringLiteral("KKMeldeformular.CRD");
        // Bookmarks are taken in list order so that each selected position maps to a row. The walk
        // ends at Eof, hence the MoveFirst before the recordset is handed on.
        std::vector<dao::Bookmark> alle;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            alle.push_back(rs.GetBookmark());
        for (int i : f.markiert)
            d.markiert.push_back(alle[static_cast<std::size_t>(i)]);
        rs.MoveFirst();
        auswertungen::SVListeDrucken(m_, job_, rs, d, fenster_);
        EXPECT_EQ(dialoge_.texte().contains(Frage), f.frage);
        EXPECT_TRUE(dialoge_.unerwartet().empty());
        EXPECT_EQ(marken(), QString::fromUtf8(f.marken));
        // The DruckSVMeldung flag of the print context has to be off again after every path, the
        // unreachable printer included.
        EXPECT_FALSE(druck::kontext().DruckSVMeldung);
    }
}

// Prints the deregistration form for all three listed rows, one page each in Nr order, and checks
// texts on the first two pages.
TEST_F(SVMeldungDruckTest, FormularZeigtWerteUndKasse)
{
    dao::Recordset rs = liste();
    auswertungen::SVListenDruck d;
    d.grund = auswertungen::Meldegrund::Abmeldung;
    d.ziel = bericht::ZielDrucker;
    d.projektdatei = druck::kontext().ReportPfad + QStringLiteral("KKMeldeformular.CRD");
    auswertungen::SVListeDrucken(m_, job_, rs, d, fenster_);
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Meldung zur Sozialversicherung")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("Jörg Schäfer")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("12150380S123")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("Kasse 7")));
    // The pay run of May: the period, and the contribution group with care insurance.
    EXPECT_TRUE(s[0].contains(QStringLiteral("01.05.2024")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("31.05.2024")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("1111")));
    // Entered in September without a pay run: notified from the entry date.
    EXPECT_TRUE(s[1].contains(QStringLiteral("Ayşe Öztürk")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("01.09.2024")));
}

} // namespace

namespace {

// The single notification: the window's fields, overridden by reason and special forms.
TEST_F(SVMeldungDruckTest, EinzelmeldungUeberschreibtNachAbgabegrundUndSonderform)
{
    // An accident-insurance row for Nr 3 in 2024. Its tariff position '12' and carrier number
    // '44556677' show up at positions 26 and 29.
    einfuegen("Unfallversicherung", {{"PersonalNr", 3}, {"Jahr", 2024}, {"Gefahrtarifstelle", QStringLiteral("12")},
                                     {"Arbeitsentgelt", 4000.0}, {"Arbeitsstunden", 300.0},
                                     {"BetriebsNrUnfallversicherungsträger", QStringLiteral("44556677")}});
    // The base notification: reason 30 for Nr 3 over the first half of 2024. Each case copies it
    // and changes one thing.
    auswertungen::SVEinzelMeldung basis;
    basis.personalNr = 3;
    basis.grund = 30;
    basis.von = QDate(2024, 1, 1);
    basis.bis = QDate(2024, 6, 30);
    basis.beitragsgruppe = QStringLiteral("1211");
    basis.taetigkeitsschluessel = QStringLiteral("12345");
    basis.laenderschluessel = QStringLiteral("000");
    basis.bruttoentgelt = QStringLiteral("012345");
    basis.rentenEntgelt = QStringLiteral("012000");
    basis.gleitzone = 2;
    basis.geburtsname = QStringLiteral("Brandt");
    basis.bisherigerName = QStringLiteral("Alt");
    // One case: a change applied to the copy of basis, and the expected value for each position of
    // the vector SVEinzelVariablen returns.
    struct Fall {
        const char* name;
        std::function<void(auswertungen::SVEinzelMeldung&)> aendern;
        std::map<int, QVariant> erwartet;
    };
    const QString leer;
    // In the first case position 9 expects '1111' although basis.beitragsgruppe is '1211', while
    // the 2004 call below keeps '1211'. Position 14 stays empty until namensaenderung is set. The
    // birth name at 16 disappears once a social-security number is given.
    const Fall faelle[] = {
        {"Abmeldung druckt Bis, Entgelt, Gleitzone und Rentenentgelt", [](auto&) {},
         {{1, QStringLiteral("30")}, {3, QDate(2024, 6, 30)}, {13, QStringLiteral("012345")}, {25, QStringLiteral("2")},
          {30, QStringLiteral("012000")}, {9, QStringLiteral("1111")}, {4, QStringLiteral("T")}, {14, leer},
          {16, QStringLiteral("Brandt")}, {26, QStringLiteral("12")}, {29, QStringLiteral("44556677")}}},
        {"Anmeldung: kein Bis, kein Entgelt", [](auto& e) { e.grund = 10; },
         {{1, QStringLiteral("10")}, {2, QDate(2024, 1, 1)}, {3, QVariant()}, {13, leer}, {25, leer}, {30, leer},
          {26, QStringLiteral("12")}}},
        {"ohne Abgabegrund", [](auto& e) { e.grund = 0; }, {{1, leer}, {3, QVariant()}, {13, leer}}},
        {"mit Versicherungsnummer keine Geburtsdaten",
         [](auto& e) { e.sozialversicherungsNr = QStringLiteral("12150380S123"); }, {{16, leer}, {18, QVariant()}, {19, QStringLiteral("F")}}},
        {"Namensänderung leert Daten, Schlüssel und Entgelt",
         [](auto& e) { e.namensaenderung = true; },
         {{7, QStringLiteral("T")}, {2, QVariant()}, {3, QVariant()}, {9, leer}, {10, leer}, {11, leer}, {13, leer}, {16, leer},
          {30, leer}, {14, QStringLiteral("Alt")}}},
        {"Kontrollmeldung ohne Bis und Entgelt", [](auto& e) { e.kontrollmeldung = true; },
         {{5, QStringLiteral("T")}, {2, QDate(2024, 1, 1)}, {3, QVariant()}, {13, leer}, {30, leer}, {25, QStringLiteral("2")}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auswertungen::SVEinzelMeldung e = basis;
        f.aendern(e);
        const std::vector<druck::DruckVariable> v = auswertungen::SVEinzelVariablen(db(), 2024, e);
        for (const auto& [pos, wert] : f.erwartet) {
            SCOPED_TRACE(pos);
            // A null expectation is compared as a date, so it requires an invalid date at that
            // position; other values are compared as text.
            if (wert.isNull() || wert.typeId() == QMetaType::QDate)
                EXPECT_EQ(v[pos].Wert.toDate(), wert.toDate());
            else
                EXPECT_EQ(v[pos].Wert.toString(), wert.toString());
        }
    }
    EXPECT_EQ(auswertungen::SVEinzelVariablen(db(), 2004, basis)[9].Wert.toString(), QStringLiteral("1211"));

    // Printed with the fund chosen for the value determination, not the employee's own one.
    kasse(8);
    // The last row of the Nr-ordered list is Nr 3, the employee the notification belongs to.
    dao::Recordset rs = liste();
    rs.MoveLast();
    // With fund 8 and namensaenderung set, the page must show 'Kasse 8' and the old name 'Alt' but
    // neither the gross '012345' nor the start '01.01.2024', matching what the name-change case
    // empties.
    basis.kasse = 8;
    basis.namensaenderung = true;
    auswertungen::SVEinzelDrucken(m_, job_, rs, basis, bericht::ZielDrucker,
                                  druck::kontext().ReportPfad + QStringLiteral("KKMeldeformular.CRD"), fenster_);
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Uwe Brandt")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("Kasse 8")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("Alt")));
    EXPECT_FALSE(s[0].contains(QStringLiteral("012345")));
    EXPECT_FALSE(s[0].contains(QStringLiteral("01.01.2024")));
}

} // namespace
