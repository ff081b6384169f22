#pragma once
// The text export of a list: the rows of its recordset as a delimited text file in the ANSI code
// page, one line per row ending in CR LF, an optional first line with the field names, long binary
// fields left out, line breaks of memo values turned into blanks, values quoted on request.
#include <QString>

namespace dao {
class Recordset;
}

namespace listen {

struct ExportParameter {
    QString datei;
    bool feldnamen = true;
    bool anfuehrungszeichen = false;
    QString trennzeichen = QStringLiteral(";");
};

// The default file of the export dialog: "Export.TXT" in the data folder.
QString ExportStandardDatei(const QString& datenPfad);
// A name without folder lies in the data folder, where the program writes its files.
QString ExportPfad(const QString& datei, const QString& datenPfad);

// One value as the export writes it (the German regional form: "1234,5", "25.03.2024", "Wahr").
QString ExportText(const QVariant& wert);

// Writes the rows as the list's query gives them now, in one forward pass; the list's own current row stays. A failure shows
// "Beim Export ist ein Fehler aufgetreten!" with its number and text, removes the partial file
// (an existing file of that name stays as it was) and returns false.
bool ListeExportieren(const dao::Recordset& rs, const ExportParameter& p);

} // namespace listen
