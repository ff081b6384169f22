// Posting and reversal of pay runs: the frame of a call (clone, transaction, choice of runs,
// failure), the treatment of one run and the field mapping into the payroll account.
#include "abrechnung/Verbuchen.h"

#include "abrechnung/VerbuchenZuordnung.h"
#include "konstanten/JahresKonstanten.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/dao/Zuruecksetzen.h"

#include <QStringList>
#include <array>
#include <vector>

namespace abrechnung {

namespace testhaken {
std::function<void(int lauf)> nachVerbuchtemLauf;
}

const std::array<KontoZuordnung, AnzahlKontoFelder>& LohnkontoZuordnung()
{
    static constexpr std::array<KontoZuordnung, AnzahlKontoFelder> z{{
        {u"Lohnsteuer", u"Lohnsteuer"},
        {u"Kirchensteuer", u"Kirchensteuer"},
        {u"KiSt Ehegattenanteil", u"KiSt Ehegattenanteil"},
        {u"Solidaritätszuschlag", u"Solidaritätszuschlag"},
        {u"Krankenversicherung", u"Krankenversicherung"},
        {u"Rentenversicherung", u"Rentenversicherung"},
        {u"Arbeitslosenversicherung", u"Arbeitslosenversicherung"},
        {u"Pflegeversicherung", u"Pflegeversicherung"},
        {u"Akkordbetrag", u"Akkordbetrag"},
        {u"Akkordstunden", u"Akkordstunden"},
        {u"Urlaubstage", u"Urlaub genommen"},
        {u"Kindergeld", u"Kindergeld"},
        {u"VWL", u"VWL"},
        {u"VWL AGAnteil", u"VWL AGAnteil"},
        {u"KV AGAnteil", u"KV AGAnteil"},
        {u"RV AGAnteil", u"RV AGAnteil"},
        {u"AV AGAnteil", u"AV AGAnteil"},
        {u"PV AGAnteil", u"PflegeversicherungAGAnteil"},
        {u"KVPV-Brutto", u"Brutto KV"},
        {u"RVAV-Brutto", u"Brutto SV"},
        {u"Gesamt-Brutto", u"Brutto Gesamt"},
        {u"LSt-Brutto", u"Brutto LSt"},
        {u"Netto Bezüge", u"Netto Bezüge"},
        {u"Auszahlung", u"Auszahlungsbetrag"},
        {u"Pauschale LSt", u"Pauschale LSt"},
        {u"Pauschale KiSt", u"Pauschale KiSt"},
        {u"Pauschale SolZ", u"Pauschale SolZ"},
        {u"Steuerfreie AG-Leistungen Fahrten", u"Steuerfreie AG-Leistungen Fahrten"},
        {u"Pauschale AG-Leistungen Fahrten", u"Pauschale AG-Leistungen Fahrten"},
        {u"Steuerfreie AG-Zuschüsse freiwillige KVPV", u"Steuerfreie AG-Zuschüsse freiwillige KVPV"},
        {u"Steuerfreie AG-Leistungen Doppelter Haushalt", u"Steuerfreie AG-Leistungen Doppelter Haushalt"},
        {u"Steuerfreie AG-Leistungen Auswärtstätigkeit", u"Steuerfreie AG-Leistungen Auswärtstätigkeit"},
        {u"Pauschale AG-Leistungen Verpflegung", u"Pauschale AG-Leistungen Verpflegung"},
        {u"Kurzarbeitergeld", u"Kurzarbeitergeld"},
        {u"Direktversicherung", u"Direktversicherung"},
        {u"Gesamtbeitrag freiwillige KV", u"Gesamtbeitrag freiwillige KV"},
        {u"Gesamtbeitrag freiwillige PV", u"Gesamtbeitrag freiwillige PV"},
        {u"Umlage1", u"Umlage1"},
        {u"Umlage2", u"Umlage2"},
        {u"Pauschale Steuern AN-Abzug", u"Pauschale Steuern AN-Abzug"},
        {u"Kammerbeitrag", u"Kammerbeitrag"},
        {u"EZ Brutto", u"EZ Brutto"},
        {u"EZ LSt", u"EZ LSt"},
        {u"EZ KiSt", u"EZ KiSt"},
        {u"EZ SolZ", u"EZ SolZ"},
        {u"SV-Tage", u"SV-Tage"},
        {u"Dienstwagen", u"Dienstwagen"},
        {u"Pauschal Geringfügig", u"Pauschal Geringfügig"},
        {u"Pauschal KV", u"Pauschal KV"},
        {u"Pauschal RV", u"Pauschal RV"},
        {u"Pauschal RV-Aufstockung", u"Pauschal RV-Aufstockung"},
        {u"Minijob GesamtBrutto", u"Minijob GesamtBrutto"},
        {u"Minijob KV", u"Minijob KV"},
        {u"Minijob RV", u"Minijob RV"},
        {u"Minijob RVAufstockung", u"Minijob RVAufstockung"},
        {u"Minijob PauschSteuer", u"Minijob PauschSteuer"},
        {u"Minijob U1Betrag", u"Minijob U1Betrag"},
        {u"Minijob U2Betrag", u"Minijob U2Betrag"},
        {u"Niedriglohn Fiktiver Verdienst", u"Niedriglohn Fiktiver Verdienst"},
        {u"Niedriglohn ohne Gleitzoneneinfluss", u"Niedriglohn ohne Gleitzoneneinfluss"},
        {u"Insolvenzgeldumlage", u"Insolvenzgeldumlage"},
        {u"KuGFiktivEntgelt", u"KuGFiktivEntgelt"},
        {u"KuGFiktivKV", u"KuGFiktivKV"},
        {u"KuGFiktivRV", u"KuGFiktivRV"},
        {u"KuGFiktivPV", u"KuGFiktivPV"},
        {u"Pauschale LSt aus Sachzuwendung", u"Pauschale LSt aus Sachzuwendung"},
        {u"Freiwillige KV AN Anteil", u"Freiwillige KV AN Anteil"},
        {u"Freiwillige PV AN Anteil", u"Freiwillige PV AN Anteil"},
        {u"SteuerfreiAGZuschussFreiwilligGesetzlichKV", u"SteuerfreiAGZuschussFreiwilligGesetzlichKV"},
        {u"SteuerfreiAGZuschussPrivatKV", u"SteuerfreiAGZuschussPrivatKV"},
        {u"SteuerfreiAGZuschussPV", u"SteuerfreiAGZuschussPV"},
        {u"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV", u"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV"},
        {u"KVZusatzBetragAN", u"KVZusatzBetragAN"},
        {u"KVZusatzBetragFreiwilligAN", u"KVZusatzBetragFreiwilligAN"},
        {u"KVZusatzBetragAG", u"KVZusatzBetragAG"},
        {u"EFZGFeiertagKurzarbeit", u"EFZGFeiertagKurzarbeit"},
        {u"ZuschussMutterschaftsgeld", u"ZuschussMutterschaftsgeld"},
        {u"KrankengeldinHöheKuG", u"KrankengeldinHöheKuG"},
    }};
    return z;
}

dao::Wert PauschalGeringfuegigImKonto(const dao::Wert& pauschalGeringfuegig, const dao::Wert& rvAufstockung,
                                      const dao::Wert& svTage, basis::Currency mindestBemessungsgrundlage)
{
    if (dao::alsCurrency(rvAufstockung) <= basis::Currency())
        return pauschalGeringfuegig;
    basis::Currency minimum = mindestBemessungsgrundlage;
    const long tage = svTage.isNull() ? 0 : svTage.toLongLong();
    if (tage >= 1 && tage <= 29)
        minimum = minimum.geteilt(std::int64_t{30}) * tage;
    if (dao::alsCurrency(pauschalGeringfuegig) < minimum)
        return QVariant::fromValue(minimum);
    return pauschalGeringfuegig;
}

QString VerbuchenFehlerText(long nummer, const QString& beschreibung)
{
    return QStringLiteral("Beim Verbuchen der Abrechnung ist ein Fehler aufgetreten!\r\rNr: ") + QString::number(nummer)
           + QStringLiteral("\rBeschreibung: ") + beschreibung;
}

namespace {

// A run of a year without wage-tax rules met by a posting: the call fails before the run is
// touched, with the message of those years instead of the posting's failure message.
struct JahrOhneLohnsteuer {};

// The statements of a posting. Their texts never change, so the database layer prepares each
// once and every run only binds its values.
struct Anweisungen {
    QString kontoAendern;      // the value fields, then the key
    QString kontoEinfuegen;    // the same values in the same order
    QString kontoLoeschen;
    QString kontoNurSchluessel;
    QString portalLoeschen;
    QString urlaubSumme;
    QString jahreswerteAendern;
    QString jahreswerteEinfuegen;
};

const Anweisungen& anweisungen()
{
    static const Anweisungen a = [] {
        Anweisungen a;
        QStringList setzen;
        QStringList namen;
        QStringList fragen;
        for (const KontoZuordnung& z : LohnkontoZuordnung()) {
            const QString name = QString::fromUtf16(z.konto);
            setzen << QStringLiteral("[%1] = ?").arg(name);
            namen << QStringLiteral("[%1]").arg(name);
            fragen << QStringLiteral("?");
        }
        namen << QStringLiteral("PersonalNr") << QStringLiteral("Jahr") << QStringLiteral("Monat");
        fragen << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
        a.kontoAendern = QStringLiteral("UPDATE Lohnkonto SET %1 WHERE PersonalNr = ? AND Jahr = ? AND Monat = ?")
                             .arg(setzen.join(QStringLiteral(", ")));
        a.kontoEinfuegen = QStringLiteral("INSERT INTO Lohnkonto (%1) VALUES (%2)")
                               .arg(namen.join(QStringLiteral(", ")), fragen.join(QStringLiteral(", ")));
        a.kontoLoeschen = QStringLiteral("DELETE * FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = ? AND Monat = ?");
        a.kontoNurSchluessel = QStringLiteral("INSERT INTO Lohnkonto (PersonalNr, Jahr, Monat) VALUES (?, ?, ?)");
        a.portalLoeschen = QStringLiteral("DELETE * From SVMeldeportal WHERE PersonalNr = ? AND Jahr = ? AND Monat = ?");
        a.urlaubSumme = QStringLiteral("SELECT SUM(Urlaubstage) AS Summenwert FROM Lohnkonto "
                                       "WHERE PersonalNr = ? AND Jahr = ? AND Monat BETWEEN 0 AND 12");
        a.jahreswerteAendern = QStringLiteral(
            "UPDATE Jahreswerte SET [Urlaub genommen] = ?, "
            "[Urlaub Rest] = IIf(IsNull([Resturlaub Vorjahr]), 0, [Resturlaub Vorjahr]) "
            "+ IIf(IsNull(Urlaubsanspruch), 0, Urlaubsanspruch) - ? WHERE PersonalNr = ? AND Jahr = ?");
        a.jahreswerteEinfuegen = QStringLiteral("INSERT INTO Jahreswerte (PersonalNr, Jahr) VALUES (?, ?)");
        return a;
    }();
    return a;
}

// One call: the clone's fields resolved once, the statements and the values of the call.
class Buchung {
public:
    Buchung(data::Mandant& m, dao::Recordset& klon, bool storno)
        : db_(*m.MandantDB()), klon_(klon), storno_(storno), urlaub_(m.UrlaubsVerbuchung),
          mindestBasis_(konstanten::aktuell().RVMindestBemessungsgrundlage), a_(anweisungen()),
          personalNr_(klon.Fields(QStringLiteral("PersonalNr"))), jahr_(klon.Fields(QStringLiteral("Abrechnungsjahr"))),
          monat_(klon.Fields(QStringLiteral("Abrechnungsmonat"))), verbucht_(klon.Fields(QStringLiteral("Verbucht")))
    {
        // Field handles are kept (a Field assigned to a Field would copy its value).
        if (!storno) {
            quelle_.reserve(AnzahlKontoFelder);
            for (const KontoZuordnung& z : LohnkontoZuordnung())
                quelle_.push_back(klon.Fields(QString::fromUtf16(z.journal)));
            // Most months are posted for the first time: a seek on the account's key tells whether
            // its row is there before some eighty values are bound to an UPDATE that finds nothing.
            // Without the key (a damaged file) the UPDATE itself tells, as before.
            try {
                konto_ = db_.OpenRecordset(QStringLiteral("Lohnkonto"), dao::dbOpenTable);
                konto_.SetIndex(QStringLiteral("PrimaryKey"));
                kontoSuchen_ = true;
            } catch (const basis::Fehler&) {
                kontoSuchen_ = false;
            }
        }
        werte_.reserve(AnzahlKontoFelder + 3);
    }

    // Treats the run the clone stands on.
    void laufVerbuchen()
    {
        const dao::Wert pnr = personalNr_.Value();
        const dao::Wert jahr = jahr_.Value();
        const dao::Wert monat = monat_.Value();
        // Its amounts were never computed by the rules of its year: such a run is not posted. A
        // reversal stays possible, so that a run stored before can be taken out of the account.
        if (!storno_ && !lohnsteuer::JahrAbrechenbar(jahr.isNull() ? 0 : jahr.toInt()))
            throw JahrOhneLohnsteuer{};
        schluessel_ = {pnr, jahr, monat};

        // The run's values are read before its mark is written (the write drops the row cache).
        werte_.clear();
        if (!storno_) {
            for (int i = 0; i < AnzahlKontoFelder; ++i)
                werte_ << (i == IndexPauschalGeringfuegig ? dao::Wert() : quelle_[i].Value());
            werte_[IndexPauschalGeringfuegig] =
                PauschalGeringfuegigImKonto(quelle_[IndexPauschalGeringfuegig].Value(), quelle_[IndexPauschalRVAufstockung].Value(),
                                            quelle_[IndexSVTage].Value(), mindestBasis_);
            werte_ << pnr << jahr << monat;
        }

        klon_.Edit();
        verbucht_ = !storno_;
        klon_.Update();

        if (storno_) {
            // A reversed month keeps a row with only its key.
            db_.Execute(a_.kontoLoeschen, schluessel_);
            db_.Execute(a_.kontoNurSchluessel, schluessel_);
        } else {
            bool neu = false;
            if (kontoSuchen_) {
                konto_.Seek(QStringLiteral("="), pnr, jahr, monat);
                neu = konto_.NoMatch();
            }
            if (neu || db_.Execute(a_.kontoAendern, werte_) == 0)
                db_.Execute(a_.kontoEinfuegen, werte_);
        }

        if (urlaub_)
            urlaubVerbuchen(pnr, jahr);

        if (storno_)
            db_.Execute(a_.portalLoeschen, schluessel_, dao::dbFailOnError);
    }

    // The shared recordsets stand on the last rows written, as callers of the posting expect.
    void positionieren(data::Mandant& m)
    {
        if (schluessel_.isEmpty())
            return;
        m.GlobaleRecordsets(data::Mandant::TabLohnkonto)->Seek(QStringLiteral("="), schluessel_[0], schluessel_[1], schluessel_[2]);
        if (urlaub_)
            m.GlobaleRecordsets(data::Mandant::TabJahreswerte)->Seek(QStringLiteral("="), schluessel_[0], schluessel_[1]);
    }

private:
    // Leave taken is the sum over the employee's account rows of the run's year, months 0 to 12,
    // including the month just written; the remaining leave follows from the year row's
    // carry-over and entitlement (empty counting as 0).
    void urlaubVerbuchen(const dao::Wert& pnr, const dao::Wert& jahr)
    {
        dao::Recordset rs = db_.OpenRecordset(a_.urlaubSumme, dao::Parameter{pnr, jahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        const dao::Wert summe = rs.Fields(0).Value();
        rs.Close();
        const double genommen = summe.isNull() ? 0.0 : summe.toDouble();
        const dao::Parameter p{genommen, genommen, pnr, jahr};
        if (db_.Execute(a_.jahreswerteAendern, p) == 0) {
            db_.Execute(a_.jahreswerteEinfuegen, dao::Parameter{pnr, jahr});
            db_.Execute(a_.jahreswerteAendern, p);
        }
    }

    dao::Database& db_;
    dao::Recordset& klon_;
    const bool storno_;
    const bool urlaub_;
    const basis::Currency mindestBasis_;
    const Anweisungen& a_;
    dao::Field personalNr_, jahr_, monat_, verbucht_;
    std::vector<dao::Field> quelle_;
    dao::Recordset konto_;
    bool kontoSuchen_ = false;
    dao::Parameter werte_;
    dao::Parameter schluessel_;
};

// Undoes the levels this call opened.
void zuruecksetzen(dao::Workspace* ws, int tiefeVorher)
{
    if (!ws || tiefeVorher < 0)
        return;
    dao::ZuruecksetzenAuf(*ws, tiefeVorher);
}

} // namespace

void Verbuchen(data::Mandant& m, dao::Recordset& Journal, bool NurAktuelle, const QList<dao::Bookmark>& Liste,
               bool Storno, bool& Fehler)
{
    data::MandantUmgebung& u = m.umgebung();
    u.Sanduhr(true);
    u.Hilfe(QStringLiteral("Verbuchung wird durchgeführt! Bitte warten..."));

    dao::Recordset klon;
    dao::Workspace* ws = nullptr;
    int tiefeVorher = -1;
    try {
        if (!m.MandantDB())
            throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
        klon = Journal.Clone();
        ws = &m.Arbeitsbereich();
        tiefeVorher = ws->TransaktionsTiefe();
        // On its own the call is one transaction. Inside a caller's transaction each run gets a level
        // of its own instead of one level around the whole call: SQLite keeps a level's journal in
        // memory and walks it at the end of every statement inside, so one level over a month of
        // 50,000 runs made each run slower than the one before. Every run still equals its posting;
        // the caller's own rollback undoes the runs posted before a failure.
        const bool jeLauf = tiefeVorher > 0;
        if (!jeLauf)
            ws->BeginTrans();

        Buchung b(m, klon, Storno);
        int lauf = 0;
        auto behandeln = [&] {
            if (jeLauf)
                ws->BeginTrans();
            b.laufVerbuchen();
            ++lauf;
            if (testhaken::nachVerbuchtemLauf)
                testhaken::nachVerbuchtemLauf(lauf);
            if (jeLauf)
                ws->CommitTrans();
        };
        if (NurAktuelle) {
            klon.SetBookmark(Journal.GetBookmark());
            behandeln();
        } else if (Liste.size() < 2) {
            if (klon.RecordCount() > 0) {
                for (klon.MoveFirst(); !klon.Eof(); klon.MoveNext())
                    behandeln();
            }
        } else {
            for (qsizetype i = 1; i < Liste.size(); ++i) {
                klon.SetBookmark(Liste[i]);
                behandeln();
            }
        }
        b.positionieren(m);
        if (!jeLauf)
            ws->CommitTrans();
    } catch (const JahrOhneLohnsteuer&) {
        zuruecksetzen(ws, tiefeVorher);
        try {
            lohnsteuer::JahrOhneLohnsteuerMelden();
        } catch (const basis::Fehler&) {
        }
        Fehler = true;
    } catch (const std::exception& e) {
        // Undo everything of this call first, so that nothing stays locked while the message waits.
        zuruecksetzen(ws, tiefeVorher);
        const auto* f = dynamic_cast<const basis::Fehler*>(&e);
        const long nummer = f ? f->nummer() : dao::fehler::Allgemein;
        const QString beschreibung = f ? f->beschreibung() : QString::fromUtf8(e.what());
        try {
            dialoge::MsgBox(VerbuchenFehlerText(nummer, beschreibung), dialoge::vbNurOK, u.AnwendungsTitel());
        } catch (const basis::Fehler&) {
            // no dialog service: the failure still comes back through Fehler
        }
        Fehler = true;
    }

    if (klon.istGesetzt())
        klon.Close();
    u.Hilfe(QString());
    u.Sanduhr(false);
}

void AbrechnungenVerbuchen(data::Mandant& m, dao::Recordset& Monatsliste, const QList<dao::Bookmark>& markiert,
                           WelcheDaten daten, WelcheAction aktion,
                           const std::function<void(const dao::Bookmark&)>& neuBerechnen, bool& Fehler)
{
    if (daten == WelcheDaten::Abbruch || aktion == WelcheAction::Abbruch)
        return;
    if (aktion == WelcheAction::NeuBerechnenUndVerbuchen && neuBerechnen) {
        for (qsizetype i = 1; i < markiert.size(); ++i) {
            try {
                Monatsliste.SetBookmark(markiert[i]);
            } catch (const basis::Fehler&) {
                continue;   // the posting below stops at this bookmark and reports it
            }
            neuBerechnen(markiert[i]);
        }
    }
    const bool nurAktuelle = daten == WelcheDaten::NurAktuelle;
    Verbuchen(m, Monatsliste, nurAktuelle, nurAktuelle ? QList<dao::Bookmark>{dao::Bookmark()} : markiert, false, Fehler);
}

} // namespace abrechnung
