// lohnsteueranmeldung DATENORDNER MANDANTNR JAHR ZEITRAUM (AUSGABE.pdf | --elster)
//
// The wage tax return of one period (ZEITRAUM: 01 to 12, 41 to 44, 19) through the same code as
// the window "Lohnsteuer-Anmeldung": the period sums, then either the approved form of the year
// printed into AUSGABE.pdf, or, with --elster, the hand-over as a send run with the client's stored
// ELSTER settings (sender, tax office, certificate and PIN). Warnings (church tax without a line,
// child benefit from 2024) go to the error output and do not stop the run. Prints the status of the
// run; exits with 1 and the message on any failure. With the local stand-in a send run never
// transmits: it ends with the document in the outbox and exit code 1.
#include "auswertungen/LStAKennzahlen.h"
#include "auswertungen/LStAnmeldung.h"
#include "auswertungen/LohnsteuerAnmeldungDruck.h"
#include "data/Mandant.h"
#include "elster/Elster.h"
#include "elster/LStADokument.h"
#include "elster/LStASenden.h"
#include "elster/LStAUebergabe.h"
#include "frame/Programm.h"
#include "konstanten/JahresKonstanten.h"
#include "konstanten/Waehrung.h"
#include "KonsolenDialoge.h"
#include "WerkzeugMandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QTextStream>

namespace {

// One stream on stderr shared by every warning and failure of the run, and handed to the console
// dialogs in main, so all of them go through the same buffer in the order they are written.
QTextStream& fehlerAusgabe()
{
    static QTextStream s(stderr);
    return s;
}

// Writes the message to the error stream and returns 1, so a caller can end with return
// abbrechen(...) and pass the exit code straight up to main.
int abbrechen(const QString& text)
{
    fehlerAusgabe() << dialoge::zeilenumbrueche(text) << Qt::endl;
    return 1;
}

// Fills the form's variable inputs from the client, the period and the sums, prints them through
// the same print job as the window into the file ausgabe, and returns 0 only when that file then
// loads as a PDF.
int drucken(data::Mandant& m, const auswertungen::LStAnmeldungSummen& s, int zeitraum, const QString& ausgabe)
{
    // Years before 1999 end here, before the output is touched.
    if (m.AbrJahr < 1999)
        return abbrechen(QStringLiteral("Das amtliches Formular Lohnsteueranmeldung ist erst ab 1999 enthalten. Für zurückliegende "
                                        "Jahremüssen Sie leider auf eine ältere Version zurückgreifen."));
    // main has already refused a period whose index is negative, so the index is valid for the
    // entry and kind lookups below.
    const int index = auswertungen::LStAListenIndexAusZeitraum(zeitraum);
    auswertungen::LStAVariablenEingaben e;
    e.Jahr = m.AbrJahr;
    e.Bundesland = m.MandantBundesland;
    e.ListenIndex = index;
    e.ZeitraumEintrag = auswertungen::LStAZeitraumEintrag(index, m.AbrJahr);
    e.FormularFreigabe = frame::programm().FormularFreigabe;
    // The amounts are marked as euro when EuroMonat gives "T" for the year and the period's
    // number.
    e.EuroBetrag = konstanten::EuroMonat(m.AbrJahr, auswertungen::LStAZeitraumNr(zeitraum)) == QStringLiteral("T");
    // Without the client table the tax number stays empty and the print goes on.
    if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten))
        e.SteuerNr = rs->Fields(QStringLiteral("Steuer-Nr")).Value().toString();
    auswertungen::LStADruckAuftrag auftrag;
    auftrag.jahr = m.AbrJahr;
    auftrag.variablen = auswertungen::LStAnmeldungVariablen(s, e);
    auftrag.zeitraumArt = auswertungen::LStAZeitraumArt(index);
    auftrag.pdfDatei = ausgabe;
    // The old output is removed first, so the load check below cannot pass on a file left by an
    // earlier run.
    QFile::remove(ausgabe);
    bericht::Job job;
    // A failed print returns 1 without a message of its own; it reports through the dialogs, whose
    // count main checks.
    if (!auswertungen::LStAnmeldungDrucken(m, job, auftrag))
        return 1;
    // Loading the written file proves that the print produced a readable PDF; its page count goes
    // into the status line.
    QPdfDocument pdf;
    if (pdf.load(ausgabe) != QPdfDocument::Error::None)
        return abbrechen(QStringLiteral("Die Ausgabe %1 wurde nicht geschrieben.").arg(ausgabe));
    QTextStream(stdout) << "Lohnsteuer-Anmeldung " << e.ZeitraumEintrag << ": " << pdf.pageCount() << " Seite(n) in " << ausgabe
                        << Qt::endl;
    return 0;
}

// Prepares the key figures, records the period, starts the ELSTER library, reads and checks the
// stored sender settings, opens the certificate and sends; returns 0 only when the send result's
// code is 0.
int uebergeben(data::Mandant& m, const auswertungen::LStAnmeldungSummen& s, int zeitraum)
{
    // Years before 2004 end here, before any setting is written.
    if (m.AbrJahr < 2004)
        return abbrechen(QStringLiteral("Die ELSTER-Datenübertragung steht erst ab 2004 in ZQ-Lohn zur Verfügung."));
    // Maps the period's line values and employee count onto the key-figure lines of the year and
    // state; zahlen must outlive the send, because v.WertArray points into it.
    auto zahlen = auswertungen::LStAElsterZahlenFuellen(s.Zeilenwerte, s.AnzahlAN, m.AbrJahr,
                                                        auswertungen::KennzahlZeilen(m.AbrJahr, m.MandantBundesland));
    // The period is recorded as by the window, whatever the hand-over's outcome.
    m.EinstellungSchreiben(QStringLiteral("DLSLohnsteuerAnmeldungZeitraum") + QString::number(m.AbrJahr),
                           auswertungen::LStAZeitraumArt(auswertungen::LStAListenIndexAusZeitraum(zeitraum)));

    // From here on, Beenden's destructor calls EricBeende on every return, including the early
    // aborts below.
    elster::EricStatus = eric::EricInitialisiere(QCoreApplication::applicationDirPath(), m.DatenPfad);
    struct Beenden {
        ~Beenden() { eric::EricBeende(); }
    } beenden;
    const auto laender = elster::FinanzamtLaenderHolen();
    const auto einstellungen = elster::ElsterAngabenLesen(m, laender);
    elster::LStAVorgang v;
    auto& a = v.Angaben;
    a.Jahr = m.AbrJahr;
    a.Zeitraum = zeitraum;
    a.MandantBundesland = m.MandantBundesland;
    a.Name = einstellungen.Name;
    a.Strasse = einstellungen.Strasse;
    a.PLZ = einstellungen.PLZ;
    a.Ort = einstellungen.Ort;
    a.SteuerNr = einstellungen.SteuerNr;
    a.BeraterName = einstellungen.BeraterName;
    a.BeraterBeruf = einstellungen.BeraterBeruf;
    a.BeraterVorwahl = einstellungen.BeraterVorwahl;
    a.BeraterTelefon = einstellungen.BeraterTelefon;
    a.LandNummer = einstellungen.LandNummer;
    a.BuFaNummer = einstellungen.BuFaNummer;
    // A failed check ends the run with the checker's message before the certificate is opened.
    const elster::LStAPruefung p = elster::AngabenPruefen(a, false);
    if (p.Fehler)
        return abbrechen(p.Meldung);

    // With no certificate path stored, r becomes ZertifikatFehlt without asking the library, and
    // the run ends with that number and its text.
    const QString pfad = m.EinstellungLesen(QStringLiteral("ElsterLStBeschDLL"));
    bool pinOk = false;
    v.ZertifikatPIN = elster::ElsterPinLesen(m, QStringLiteral("ElsterLStBeschPIN"), &pinOk);
    std::uint32_t pinInfo = 0;
    const std::int32_t r = pfad.isEmpty() ? eric::ZertifikatFehlt : eric::EricGetHandleToCertificate(v.ZertifikatHandle, pinInfo, pfad);
    if (r != 0)
        return abbrechen(QStringLiteral("Ohne korrekte und vollständige Angaben zur Authentifizierung können\rab 2013 leider keine "
                                        "Lohnsteueranmeldungen versandt werden.\rFehler-Nr: %1\r%2")
                             .arg(r)
                             .arg(elster::EricFehlerText(r)));
    elster::ElsterProxyLesen(v.ProxyServer, v.ProxyPort, v.ProxyBenutzer, v.ProxyPasswort);
    v.WertArray = &zahlen.WertArray;
    // Without a stored number of copies, one copy is made.
    v.Kopien = einstellungen.Kopien.value_or(1);
    // No PDF is shown and messages are hidden, since the run has no window.
    v.Anzeige = elster::LStAPdfAnzeige::Aus;
    v.MeldungenAusblenden = true;
    v.Titelzeile = elster::LStATitelzeile(zeitraum, m.AbrJahr, false);
    v.Fenstertitel = QStringLiteral("Elster-Datenübergabe");
    v.PdfBasisName = elster::LStAPdfBasisName(m.MandantNr, m.AbrJahr, elster::LStAZeitraumText(zeitraum));
    const elster::LStASendeErgebnis e = elster::LStASenden(m, v, false);
    // The certificate handle is closed after the send, whatever its result.
    eric::EricCloseHandleToCertificate(v.ZertifikatHandle);
    // The status goes to standard output on success and to the error output otherwise.
    QTextStream(e.Code == 0 ? stdout : stderr) << dialoge::zeilenumbrueche(e.Status) << Qt::endl;
    // A document that was not transmitted waits in the outbox; its file is named so it can be
    // found.
    if (e.Code == eric::NichtUebermittelt)
        fehlerAusgabe() << "Ausgang: " << eric::LetzteAusgangsDatei() << Qt::endl;
    return e.Code == 0 ? 0 : 1;
}

} // namespace

// Checks the arguments, opens the client, sets the year constants, computes the period sums and
// then prints or sends; the client is closed on every path once it has been opened.
int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the GUI application the print
    // needs starts without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Exactly five arguments after the program's name.
    if (a.size() != 6)
        return abbrechen(QStringLiteral("Aufruf: lohnsteueranmeldung DATENORDNER MANDANTNR JAHR ZEITRAUM (AUSGABE.pdf | --elster)"));
    bool okNr = false, okJahr = false, okZeitraum = false;
    const int nr = a[2].toInt(&okNr);
    const int jahr = a[3].toInt(&okJahr);
    const int zeitraum = a[4].toInt(&okZeitraum);
    // Client numbers 0 to 999 and years 1997 to 2100 pass.
    if (!okNr || nr < 0 || nr > 999 || !okJahr || jahr < 1997 || jahr > 2100)
        return abbrechen(QStringLiteral("Mandanten-Nr oder Jahr ist ungültig."));
    // The period must be written with two digits, "03" rather than "3", and be known to the
    // list-index mapping.
    if (!okZeitraum || a[4].size() != 2 || auswertungen::LStAListenIndexAusZeitraum(zeitraum) < 0)
        return abbrechen(QStringLiteral("Der Zeitraum %1 ist ungültig (01 bis 12, 41 bis 44 oder 19).").arg(a[4]));
    const bool elsterWeg = a[5] == QStringLiteral("--elster");
    // The output path is made absolute before the client is opened.
    const QString ausgabe = elsterWeg ? QString() : QFileInfo(a[5]).absoluteFilePath();

    // Dialogs print to the error stream and answer questions with No; registered as the service,
    // they are the ones the window's code reaches.
    KonsolenDialoge dialoge(fehlerAusgabe(), dialoge::vbNein);
    dialoge::setzeDienst(&dialoge);

    data::Mandant m;
    if (const QString fehler = WerkzeugMandantOeffnen(m, a[1], nr); !fehler.isEmpty())
        return abbrechen(fehler);
    // The notices of opening (the year notice after 2024, say) are no failure of the print.
    dialoge.meldungen = 0;
    // The year from the command line replaces the client's own, and the month is the second of the
    // period's month pair; the year constants are then set for that year, month and state.
    m.AbrJahr = jahr;
    const auto monate = auswertungen::LStAnmeldungMonate(zeitraum);
    m.AbrMonat = monate->second;
    konstanten::aktuellSetzen(konstanten::JahresParameter(jahr, m.AbrMonat, m.MandantBundesland, m.InsolvenzgeldUmlageBefreit));

    // Stays 1 if the sums throw.
    int rc = 1;
    try {
        // The sums may throw basis::Fehler, which becomes an abort message below.
        const auswertungen::LStAnmeldungSummen s = auswertungen::LStAnmeldungBerechnen(m, zeitraum);
        if (s.KindergeldWarnung)
            fehlerAusgabe() << dialoge::zeilenumbrueche(auswertungen::LStAKindergeldWarnung()) << Qt::endl;
        if (!s.KiStOhneZeile.leer())
            fehlerAusgabe() << dialoge::zeilenumbrueche(auswertungen::LStAKirchensteuerWarnung(s.KiStOhneZeile)) << Qt::endl;
        // The send decides its own exit code; the print also fails on any dialog message shown
        // after the client was opened.
        rc = elsterWeg ? uebergeben(m, s, zeitraum) : drucken(m, s, zeitraum, ausgabe);
        // The print reports its own failures in messages; any message means it did not go through.
        if (!elsterWeg && dialoge.meldungen > 0)
            rc = 1;
    } catch (const basis::Fehler& f) {
        // The error's number and description become part of the message.
        rc = abbrechen(QStringLiteral("Fehler bei der Wertermittlung!\rNr: %1\rBeschreibung: %2").arg(f.nummer()).arg(f.beschreibung()));
    }
    // Reached after errors too, since the catch keeps control inside main.
    m.MandantSchliessen();
    return rc;
}
