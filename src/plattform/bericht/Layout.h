#pragma once
// A report layout: our own text format, INI-style, that always begins with the section
// "[Description]" and its "Text=" line. The reader never runs anything and never follows a path
// out of the report folder; whatever it cannot read makes the whole file "damaged".
//
//   [Description]
//   Text=Lohnabrechnung
//   [Seite]
//   Format=A4                 (or A5, A4quer, or "210,297" in mm)
//   Schrift=DejaVu Sans,9
//   [Summen]
//   @Summe01=Lohnzeilen.Betrag   (added up for every printed table line)
//   [Text:Titel]
//   Position=20,15,170,8      (left, top, width, height in mm)
//   Schrift=,14,fett
//   Inhalt=Verdienstabrechnung {Allgemeines.Monat:monat}
//   Bedingung=Allgemeines.AusgabeBeginn
//   [Tabelle:Zeilen]
//   Position=20,90,170,150
//   Spalten=15,85,25,45
//   Kopf1=Nr|Bezeichnung|>Menge|>Betrag
//   Daten1={Lohnzeilen.Lohnart}|{Lohnzeilen.Text}|>{Lohnzeilen.Menge:#,##0.00}|>{Lohnzeilen.Betrag:geld}
//   Fuss1=!Summe|||>{@Summe01:geld}
//   Fuss1.Bedingung=Allgemeines.AusgabeEnde
//
// Placeholders are "{name}" or "{name:format}"; a name may hold blanks, umlauts, "-", "@" and ".".
// A cell starts with optional marks: ">" right, "^" centred, "!" bold. Objects: Text, Linie,
// Rechteck, Bild, PDF, Tabelle; each may have "Bedingung=" (a name, "!name", "name=value",
// "name<>value") and "AmSeitenende=1" (drawn when the page is finished, with the values then).
// Lines starting with ";" are comments. "{Bericht.Seite}" is the page number of the output.
#include <QColor>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace bericht {

struct Schrift {
    QString familie;      // empty: the page's font
    double groesse = 0;   // points; 0: the page's size
    bool fett = false;
    bool kursiv = false;
};

// A text with placeholders, split once when the layout is read.
struct Inhalt {
    struct Teil {
        bool istName = false;
        QString text;     // literal text or the name
        QString format;   // after the ':' of a placeholder
    };
    std::vector<Teil> teile;
    bool leer() const { return teile.empty(); }
};

struct Bedingung {
    QString name;          // empty: always true
    bool nicht = false;
    enum Vergleich { Wahr, Gleich, Ungleich } vergleich = Wahr;
    QString wert;
};

enum class Ausrichtung { Links, Rechts, Mitte };

struct Zelle {
    Inhalt inhalt;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    bool fett = false;
};

struct Tabellenzeile {
    std::vector<Zelle> zellen;
    Bedingung bedingung;
    bool linieOben = false;
    bool linieUnten = false;
    bool fett = false;
    QColor hintergrund;   // invalid: none
};

struct Objekt {
    enum Art { Text, Linie, Rechteck, Bild, Pdf, Tabelle } art = Text;
    QString name;
    QRectF position;      // mm
    Schrift schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    Inhalt inhalt;        // Text
    Bedingung bedingung;
    bool amSeitenende = false;
    double staerke = 0.25;   // lines and frames, mm
    bool rahmen = false;
    QColor farbe = Qt::black;
    QColor hintergrund;
    QString quelle;       // Bild/PDF: the variable holding the picture handle or the PDF path
    QString datei;        // Bild: a file in the report folder (a bare file name)
    // Tabelle
    std::vector<double> spalten;   // mm
    std::vector<Tabellenzeile> kopf, daten, fuss;
    double zeilenAbstand = 1.0;    // factor on the font's line height
};

struct Summe {
    QString name;
    QString quelle;
};

struct Etikett {
    QSizeF groesse{70, 37};
    int spalten = 3;
    int zeilen = 8;
    QSizeF abstand{0, 0};
    QPointF rand{0, 0};
};

struct Layout {
    QString beschreibung;
    QSizeF papier{210, 297};
    Schrift schrift{QStringLiteral("DejaVu Sans"), 9, false, false};
    std::vector<Objekt> objekte;
    std::vector<Summe> summen;
    Etikett etikett;
    QSet<QString> benutzteNamen;
    const Objekt* tabelle() const;
};

// Reads a layout; nullopt when the text is not a layout of ours or breaks its limits (the caller
// reports the file as damaged). fehler receives the reason, for the designer.
std::optional<Layout> LayoutLesen(const QByteArray& bytes, QString* fehler = nullptr);
// The text of a file as the layout reader decodes it: UTF-8 (with or without BOM) or, when the
// bytes are not valid UTF-8, Windows-1252.
QString LayoutText(const QByteArray& bytes);
// A small valid layout of the project type, for a new report.
QString LayoutVorlage(int projektTyp, const QString& beschreibung);

// Printer names from a printer file ("DeviceName=" lines; single-byte or UTF-16 text).
QStringList DruckerAusDatei(const QString& druckerDatei);
// The printer file of a project file: its last character replaced by "P".
QString DruckerDateiVon(const QString& projektPfad);

} // namespace bericht
