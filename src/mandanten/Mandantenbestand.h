#pragma once
// The client files of a data folder and the work on them while no client is open: listing them with
// a few fields of their client row, resolving an interrupted transaction (hot journal), deleting a
// client, copying a whole client file into a new number and copying master-data tables into another
// client.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace mandanten {

// The client number of a file name "DUDE" + three decimal digits + ".MDB" (letter case ignored);
// -1 for any other name.
int MandantNummer(const QString& dateiName);

struct MandantZeile {
    int nr = 0;
    QString datei;          // full path as found in the folder
    bool lesbar = false;    // the client row could be read; unreadable clients still exist
    QString suchname;
    QString steuerNr;
    QString monatJahr;      // "Mär - 2024"
};

// Every client file of the folder, by number; unreadable ones with lesbar false.
QList<MandantZeile> MandantenLesen(const QString& datenPfad);

// "Jan" .. "Dez" of the month clamped into 1..12, " - ", the year clamped into 1997..2100; null as 0.
QString MonatJahr(const QVariant& monat, const QVariant& jahr);

// The lowest number 0..999 without a client file; -1 when all are taken.
int ErsteFreieNr(const QString& datenPfad);

// The number a new client is offered: the highest client number of the folder plus one (unreadable
// files count); the first free one once 999 is taken; -1 when the folder has no client file or no
// number is free.
int NaechsteNr(const QString& datenPfad);

// Rolls back an interrupted transaction of the file, so that nothing replays an old journal into a
// file that is copied, replaced or deleted. Empty when the file has no hot journal left, else why not.
QString JournalAufloesen(const QString& datei);

// Deletes the client file and its journal. Empty on success, else the reason.
QString MandantLoeschen(const QString& datei);

// Rows of one table the table copy left out, and why.
struct Uebersprungen {
    QString tabelle;
    std::int64_t anzahl = 0;
    QString grund;   // "Nr schon vorhanden", "Mitarbeiter nicht kopiert", "Krankenkasse nicht kopiert", "vom Ziel abgelehnt"
};

struct KopieErgebnis {
    bool ok = false;
    long nr = 0;
    QString beschreibung;
    bool quelleNichtGeoeffnet = false;       // table copy: the failure was the source's open
    bool einstellungenGeleert = false;       // file copy
    std::int64_t kopiert = 0;                // table copy: rows added
    std::int64_t uebersprungen = 0;          // table copy: rows the target already had or refused
    QList<Uebersprungen> uebersprungenJe;    // the same rows by table and reason, in copy order
};

// A consistent copy of quelle (an online backup, to a temporary file in the target folder, renamed
// when complete; an existing ziel is never replaced). Without mitEinstellungen the settings of the
// copy are emptied.
KopieErgebnis MandantDateiKopieren(const QString& quelle, const QString& ziel, bool mitEinstellungen);

// The data boxes of the table copy: 0 Banken, 1 Krankenkassen, 2 Lohnarten, 3 Lohngruppen, 4 Personal.
// Their tables in copy order.
QStringList KopierTabellen(int box);

// Adds the rows of the chosen boxes' tables of quelle to ziel in one transaction; rows whose key the
// target has already are skipped. Rows that hang on a master (contribution rates, fixed pay items
// and deductions) go only with a master that this copy inserted, never to a target's other master of
// the same number; their counter columns get new numbers in the target.
KopieErgebnis TabellenKopieren(const QString& quelle, const QString& ziel, const QList<int>& boxen);

} // namespace mandanten
