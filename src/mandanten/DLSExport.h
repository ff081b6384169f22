#pragma once
// The payroll data export after the digital payroll interface (DLS): the index document, its DTD and
// seven semicolon-separated files of one payroll year, for a tax auditor. Everything here runs
// without a window; the archiving window only gathers the inputs and shows the final message.
#include <QString>
#include <QStringList>
#include <array>

namespace data {
class Mandant;
}

namespace mandanten {

// How a semicolon inside a text column is treated (the window's three option buttons).
enum Trennerbehandlung { TrennerAusfiltern = 0, TrennerWennVorhanden = 1, TrennerImmer = 2 };

// The four statements of the index document: firm, location, comment, medium.
using DLSAngaben = std::array<QString, 4>;

struct DLSErgebnis {
    bool ok = false;             // every file written and the set in place
    QString ordner;              // the export folder, ending with a separator
    QStringList geschrieben;     // names of the files written
    QStringList fehlgeschlagen;  // names of the files that could not be written (or not put in place)
    int ersetzteZeichen = 0;     // characters outside Windows-1252 written as "?"
    QString meldung;             // the final message (also shown through the dialog service)
};

// The column text to write (field length 0: numbers, dates and codes stay as they are). A text that
// holds the encapsulator or, with treatment 1, a semicolon is enclosed with inner quotes doubled; a
// line break becomes a blank so that every line keeps its column count.
QString CsvFeld(const QString& text, int laenge, int behandlung);
// The period code of the wage tax return for a month; setting is the stored period kind ("M", "Q",
// "J"; empty counts as monthly).
QString LStAZeitraumCode(const QString& einstellung, int jahr, int monat);
// "Family, First" or "Family First" into first name and family name.
void NameTeilen(const QString& name, QString& vorname, QString& nachname);
// "12345 Town" or "A-1234 Town" into post code, town and country code.
void AnschriftTeilen(const QString& text, QString& plz, QString& ort, QString& land);
// The element's text in the newest confirmed wage tax certificate whose period begins in or before
// the year; empty when there is none.
QString LStBMeldungWert(data::Mandant& m, int jahr, const QString& element);
// The sum of the wage lines of a pay run with one of the given special-treatment codes, as amount
// text ("1.234,56").
QString LohnzeilenSumme(data::Mandant& m, long journalLfdNr, const QList<int>& kennzeichen);

// The number of columns of each CSV file, in the order of writing.
struct DLSDatei {
    const char* name;
    int spalten;
};
const std::array<DLSDatei, 7>& DLSDateien();

// Writes the file set of the year into ordner/"DLS_Mandant"NNN/year/ of the open client m.
// vorlagenOrdner holds "ZQ-Lohn_index.xml" and "gdpdu-01-08-2002.dtd". The set is written into a
// private folder beside the year folder and replaces it whole; when a file cannot be written the
// earlier set stays as it was. Shows the final message (or the message about what stopped the run)
// through the dialog service unless stumm.
DLSErgebnis DLSDateienErstellen(data::Mandant& m, int jahr, const QString& ordner, int behandlung,
                                const DLSAngaben& angaben, const QString& vorlagenOrdner, bool stumm = false);

} // namespace mandanten
