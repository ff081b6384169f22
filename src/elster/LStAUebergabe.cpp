/*
 * Turns ERiC's Land and tax office answers into numbered entries and builds the hand-over window's
 * texts and file name. It also loads and stores the sender, adviser, recipient and print settings.
 * The Land list comes from FinanzamtLaenderHolen, and the window passes it to ElsterAngabenLesen.
 * There it resolves stored values of the index form, and it clears a Land number that is not in
 * the list. ElsterAngabenSchreiben always writes numbers back, so a value of the index form is
 * converted at most once. The fetch functions leave ERiC's last result in EricStatus for the
 * caller to inspect.
 */
#include "elster/LStAUebergabe.h"

#include "data/Mandant.h"
#include "elster/EricAufrufe.h"
#include "elster/LStBVersand.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Version.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Eric.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace elster {

// Period codes are 1..12 for months, 41..44 for quarters and 19 for the year. For example, 42
// gives "2. Quartal" (42 - 40 = 2), and 13 or 0 give an empty text.
QString LStAZeitraumText(int zeitraum)
{
    static const QString monate[] = {u"Januar"_s, u"Februar"_s, u"März"_s,     u"April"_s,   u"Mai"_s,      u"Juni"_s,
                                     u"Juli"_s,   u"August"_s,  u"September"_s, u"Oktober"_s, u"November"_s, u"Dezember"_s};
    if (zeitraum >= 1 && zeitraum <= 12)
        return monate[zeitraum - 1];
    if (zeitraum >= 41 && zeitraum <= 44)
        return u"%1. Quartal"_s.arg(zeitraum - 40);
    if (zeitraum == 19)
        return u"Jahr"_s;
    return QString();
}

QString LStATitelzeile(int zeitraum, int jahr, bool testmodus)
{
    return u"Lohnsteuer-Anmeldung "_s + LStAZeitraumText(zeitraum) + u" "_s + QString::number(jahr)
        + (testmodus ? u" (nur Testsendungen möglich)"_s : QString());
}

// The field width 3 pads the client number but never cuts it: 7 gives "007", and 1234 stays
// "1234". Example: (7, 2021, "1. Quartal") becomes "LStA_Mandant_007_2021_1. Quartal". Removing
// the blank and turning the dot into "_" then gives "LStA_Mandant_007_2021_1_Quartal".
QString LStAPdfBasisName(int mandantNr, int jahr, const QString& zeitraumText)
{
    QString n = u"LStA_Mandant_%1_%2_"_s.arg(mandantNr, 3, 10, QLatin1Char('0')).arg(jahr) + zeitraumText;
    n.remove(u' ');
    n.replace(u'.', u'_');
    return n;
}

QString LStAMeldungsTitel(const QString& fensterTitel)
{
    return basis::ProgrammTitel() + u" / "_s + fensterTitel;
}

namespace {

// Walks the answer block by block. Each "<block>" is paired with the next "</block>", and the
// number and name tags are read inside that pair. The search text ends in ">", so "<Finanzamt>"
// never matches inside "<FinanzamtLand>" or "<FinanzamtLandNummer>".
QList<FinanzamtEintrag> einlesen(const QString& xml, const QString& block, const QString& nummer)
{
    QList<FinanzamtEintrag> liste;
    const QString auf = u"<"_s + block + u">"_s, zu = u"</"_s + block + u">"_s;
    // Returns the text between the first a and the following e. If either tag is absent, the
    // result is empty rather than the rest of the block.
    const auto zwischen = [](const QString& text, const QString& a, const QString& e) {
        const qsizetype i = text.indexOf(a, 0, Qt::CaseInsensitive);
        if (i < 0)
            return QString();
        const qsizetype j = text.indexOf(e, i + a.size(), Qt::CaseInsensitive);
        return j < 0 ? QString() : text.mid(i + a.size(), j - i - a.size());
    };
    qsizetype pos = 0;
    // Bounded: an answer of ERiC never lists more than a few hundred entries.
    while (liste.size() < 10000) {
        const qsizetype i = xml.indexOf(auf, pos, Qt::CaseInsensitive);
        // An opening tag with no closing tag ends the scan, and the entries found before it are
        // kept.
        if (i < 0)
            break;
        const qsizetype j = xml.indexOf(zu, i + auf.size(), Qt::CaseInsensitive);
        if (j < 0)
            break;
        const QString teil = xml.mid(i + auf.size(), j - i - auf.size());
        // The entities are decoded with "&amp;" last. That way "&amp;lt;" becomes the text "&lt;"
        // and is not decoded a second time into "<".
        QString name = zwischen(teil, u"<Name>"_s, u"</Name>"_s);
        // The answer's entities for the names ("&amp;" and the like).
        name.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&apos;"_s, u"'"_s)
            .replace(u"&amp;"_s, u"&"_s);
        // Only the number is trimmed. A block without a number tag still yields an entry, with an
        // empty Nummer.
        liste.append({zwischen(teil, u"<"_s + nummer + u">"_s, u"</"_s + nummer + u">"_s).trimmed(), name});
        // The next search starts behind this block's closing tag, so every block is read once and
        // in answer order.
        pos = j + zu.size();
    }
    return liste;
}

} // namespace

QList<FinanzamtEintrag> FinanzamtLaenderEinlesen(const QString& xml)
{
    return einlesen(xml, u"FinanzamtLand"_s, u"FinanzamtLandNummer"_s);
}

QList<FinanzamtEintrag> FinanzaemterEinlesen(const QString& xml) { return einlesen(xml, u"Finanzamt"_s, u"BuFaNummer"_s); }

// Two passes: the first counts each name, the second builds the texts. For example, entries
// Bayern/91, Bayern/92 and Berlin/11 give "Bayern (91)", "Bayern (92)" and "Berlin". The result
// has the input's order and length, so text i belongs to laender[i].
QStringList FinanzamtLandTexte(const QList<FinanzamtEintrag>& laender)
{
    QHash<QString, int> anzahl;
    for (const FinanzamtEintrag& e : laender)
        ++anzahl[e.Name];
    QStringList texte;
    for (const FinanzamtEintrag& e : laender)
        texte << (anzahl.value(e.Name) > 1 ? e.Name + u" ("_s + e.Nummer + u")"_s : e.Name);
    return texte;
}

QList<FinanzamtEintrag> FinanzamtLaenderHolen()
{
    // The buffer is read even when the call fails. The answer is parsed only when EricStatus is 0.
    eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    EricStatus = eric::EricHoleFinanzamtLandNummern(p);
    const QString xml = RueckgabepufferLesen(p, true);
    return EricStatus == 0 ? FinanzamtLaenderEinlesen(xml) : QList<FinanzamtEintrag>{};
}

QList<FinanzamtEintrag> FinanzaemterHolen(const QString& landNummer)
{
    eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    EricStatus = eric::EricHoleFinanzaemter(landNummer, p);
    const QString xml = RueckgabepufferLesen(p, true);
    return EricStatus == 0 ? FinanzaemterEinlesen(xml) : QList<FinanzamtEintrag>{};
}

int FinanzamtIndex(const QList<FinanzamtEintrag>& liste, const QString& nummer)
{
    // An empty number is never found, even though a list can contain an entry with an empty Nummer
    // (a block without a number tag).
    if (nummer.isEmpty())
        return -1;
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste[i].Nummer == nummer)
            return static_cast<int>(i);
    return -1;
}

ElsterAngabenEinstellungen ElsterAngabenLesen(data::Mandant& m, const QList<FinanzamtEintrag>& laender)
{
    ElsterAngabenEinstellungen e;
    QString adresse1, adresse2, adresse3, steuerNr;
    // A database error only shows the message and the function carries on, so the defaults stay
    // empty while the stored settings are still read.
    try {
        // Without the global client recordset, the defaults stay empty and no message is shown.
        if (dao::Recordset* mandanten = m.GlobaleRecordsets(data::Mandant::TabMandanten)) {
            const dao::Wert nr = mandanten->Fields(u"Nr"_s).Value();
            dao::Recordset rs =
                m.MandantDB()->OpenRecordset(u"SELECT * FROM Mandanten WHERE Nr = ?"_s, {nr}, dao::dbOpenDynaset, dao::dbReadOnly);
            if (!rs.Eof()) {
                adresse1 = rs.Fields(u"Adresse 1"_s).Value().toString();
                adresse2 = rs.Fields(u"Adresse 2"_s).Value().toString();
                adresse3 = rs.Fields(u"Adresse 3"_s).Value().toString();
                steuerNr = rs.Fields(u"Steuer-Nr"_s).Value().toString();
            }
        }
    } catch (const basis::Fehler& f) {
        // The fields start without the client's defaults; the clerk learns why they are empty.
        dialoge::MsgBox(LStBDatenbankFehlerText(MandantNichtGelesen, f), dialoge::vbNurOK);
    }
    const auto lesen = [&m](const char* schluessel, const QString& vorgabe) {
        return m.EinstellungLesen(QString::fromUtf8(schluessel), vorgabe);
    };
    e.Name = lesen("ElsterAbsenderName", adresse1);
    e.Strasse = lesen("ElsterAbsenderStrasse", adresse2);
    // "Adresse 3" is split after five characters: "12345 Musterstadt" gives the PLZ "12345" and
    // the Ort " Musterstadt".
    e.PLZ = lesen("ElsterAbsenderPLZ", adresse3.left(5));
    e.Ort = lesen("ElsterAbsenderOrt", adresse3.mid(5));
    e.SteuerNr = lesen("ElsterSteuerNr", steuerNr);
    e.BeraterName = lesen("ElsterBeraterName", QString());
    e.BeraterBeruf = lesen("ElsterBeraterBeruf", QString());
    e.BeraterVorwahl = lesen("ElsterBeraterVorwahl", QString());
    e.BeraterTelefon = lesen("ElsterBeraterTelefon", QString());

    const QString land = lesen("ElsterBundesland", QString()).trimmed();
    const QString amt = lesen("ElsterFinanzamt", QString()).trimmed();
    static const QRegularExpression zahl(u"^-?[0-9]{1,6}$"_s);
    // Numbers: a four-digit office number of the stored Land. Anything else that is a small number
    // is a list index of an older version, resolved against today's lists once.
    if (amt.size() == 4 && land.size() == 2 && amt.startsWith(land)) {
        e.LandNummer = land;
        e.BuFaNummer = amt;
    } else if (zahl.match(land).hasMatch()) {
        const int li = land.toInt();
        if (li >= 0 && li < laender.size()) {
            e.LandNummer = laender[li].Nummer;
            if (zahl.match(amt).hasMatch()) {
                const int ai = amt.toInt();
                const QList<FinanzamtEintrag> aemter = FinanzaemterHolen(e.LandNummer);
                if (ai >= 0 && ai < aemter.size())
                    e.BuFaNummer = aemter[ai].Nummer;
            }
        }
    }
    // A Land number missing from the list clears both values. With an empty list, for example when
    // ERiC failed, nothing is selected. The office number is not checked against any list.
    if (FinanzamtIndex(laender, e.LandNummer) < 0) {
        e.LandNummer.clear();
        e.BuFaNummer.clear();
    }

    // When the setting is empty, Druckdialog stays unset. Any other value except "0" means true.
    const QString dialog = lesen("ElsterDruckdialog", QString()).trimmed();
    if (!dialog.isEmpty())
        e.Druckdialog = dialog != u"0"_s;
    const QString kopien = lesen("ElsterDruckKopien", QString()).trimmed();
    bool ok = false;
    // Kopien is set only when the text parses as a whole number, and every such value is taken,
    // including 0.
    const int k = kopien.toInt(&ok);
    if (ok)
        e.Kopien = k;
    return e;
}

void ElsterAngabenSchreiben(data::Mandant& m, const ElsterAngabenEinstellungen& e, bool landListeHatEintraege)
{
    const auto schreiben = [&m](const char* schluessel, const QString& wert) {
        m.EinstellungSchreiben(QString::fromUtf8(schluessel), wert);
    };
    schreiben("ElsterAbsenderName", e.Name);
    schreiben("ElsterAbsenderStrasse", e.Strasse);
    schreiben("ElsterAbsenderPLZ", e.PLZ);
    schreiben("ElsterAbsenderOrt", e.Ort);
    schreiben("ElsterSteuerNr", e.SteuerNr);
    schreiben("ElsterBeraterName", e.BeraterName);
    schreiben("ElsterBeraterBeruf", e.BeraterBeruf);
    schreiben("ElsterBeraterVorwahl", e.BeraterVorwahl);
    schreiben("ElsterBeraterTelefon", e.BeraterTelefon);
    // With an empty Land list, the stored recipient values are left as they are, so a value of the
    // index form survives until a load that has a list.
    if (landListeHatEintraege) {
        schreiben("ElsterBundesland", e.LandNummer);
        schreiben("ElsterFinanzamt", e.BuFaNummer);
    }
    // Unset optionals leave their settings untouched, so a missing setting stays missing.
    if (e.Druckdialog)
        schreiben("ElsterDruckdialog", *e.Druckdialog ? u"1"_s : u"0"_s);
    if (e.Kopien)
        schreiben("ElsterDruckKopien", QString::number(*e.Kopien));
}

QString LStAManuelleBearbeitungFrage()
{
    // Line breaks are CR characters, and a blank line is a double CR.
    return u"Sie haben die manuelle Bearbeitung im Finanzamt eingeschaltet und eine Begründung\r"
           "angegeben. Die manuelle Fallprüfung durch den Sachbearbeiter sollte nur in begründeten\r"
           "Fällen ausgelöst werden.\r\rSoll die manuelle Bearbeitung beibehalten werden?"_s;
}

QString LStAManuelleBearbeitungOhneBegruendung()
{
    return u"Für die manuelle Bearbeitung im Finanzamt muss zwingend eine Begründung\r"
           "angegeben werden, damit die Fallprüfung durch den Sachbearbeiter ausgelöst\r"
           "werden kann.\r\r"
           "Grundlage ist unter anderem die Abgabenordnung (AO) § 150. Der Gesetzgeber\r"
           "weist ausdrücklich darauf hin, dass die manuelle Bearbeitung nur in begründeten\r"
           "Fällen auszulösen ist."_s;
}

// The first line names the mode to switch to. When test mode is on, it asks about switching to
// real processing.
QString LStATestmodusFrage(bool testmodusAn)
{
    return (testmodusAn ? u"Umschalten auf Echtfall-Verarbeitung?"_s : u"Umschalten auf Testbetrieb?"_s)
        + u"\r\rBeachten Sie bitte, dass die im Testbetrieb versendeten\r"
          "Daten nicht verarbeitet werden und daher für eine Echtfall-\r"
          "Verarbeitung erneut ohne Testfall gesendet werden müssen."_s;
}

// The program title is inserted into the first cause, and the text's lines are joined by CR.
QString LStAKeineBundeslaenderText()
{
    return u"Achtung! Es konnten keine Bundesländer über die Elster-Funktionen eingelesen werden!\r\r"
           "Folgende möglichen Ursachen kommen nach unserem Kenntnisstand in Frage:\r\r"
           "- Die Installation von "_s
        + basis::ProgrammTitel()
        + u" wurde nicht komplett durchgeführt\r"
          "  Zur Lösung installieren Sie erneut von unserer CD, im Dialog für\r"
          "  'Komponenten auswählen' wählen Sie die 'Normale Installation' aus\r\r"
          "- Sie verwenden ein Windows 7 mit älterem Sicherheitsstand\r"
          "  Zur Lösung installieren Sie von Microsoft das fehlende Sicherheitsupdate:\r"
          "  https://www.microsoft.com/de-de/download\r\r"
          "- Sie verwenden eine ältere Windows-Version vor Windows 7 (Vista oder XP)\r"
          "  Hier bleibt nur die Umstellung auf ein aktuelles Windows. Der Gesetzgeber\r"
          "  unterstützt ältere Windows-Versionen nicht mehr, Elster ist damit nicht verwendbar."_s;
}

} // namespace elster
