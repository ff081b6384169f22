/*
 * Builds, for one payroll year of the open client, a set of semicolon-separated files plus an
 * index document and its DTD taken from template files, and puts the set in place of the year
 * folder as a whole. DLSDateienErstellen checks the templates and the open client, clears what a
 * killed run left, makes a private work folder with mkdtemp and writes every file there through
 * dateiSchreiben; einsetzen then swaps that folder in. Export reads the master tables once into s_
 * and builds each file by walking a forward read through lesen, one line per row, with ZeilenBau
 * adding column after column. Text is encoded by ansi, which counts the characters the code page
 * lacks.
 */
#include "mandanten/DLSExport.h"

#include "data/Mandant.h"
#include "elster/ETin.h"
#include "elster/EricAufrufe.h"
#include "konstanten/Konfession.h"
#include "plattform/basis/Ansi.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

using namespace Qt::StringLiterals;
using basis::Currency;
using basis::Wert;

namespace mandanten {

namespace {

// Grouped amount pattern with two decimals, used through betrag and also for hours and
// percentages.
const QString kBetrag = u"###,###,###,###,##0.00"_s;
const QString kAnzahl = u"###,###,###,###,##0"_s;
// Written both for a null or unreadable date and for date columns that are always empty.
const QString kOhneDatum = u"00.00.0000"_s;

QString betrag(Currency c) { return basis::Format(c, kBetrag); }
// These helpers map a null Wert to a neutral value (zero, empty text, false), so only a missing
// column or a failing conversion by basis can throw.
Currency geld(const Wert& w) { return w.isNull() ? Currency() : basis::CCur(w); }
double zahl(const Wert& w) { return w.isNull() ? 0.0 : basis::CDbl(w); }
long ganz(const Wert& w) { return w.isNull() ? 0 : basis::CLng(w); }
QString text(const Wert& w) { return w.isNull() ? QString() : basis::CStr(w); }
bool ja(const Wert& w) { return !w.isNull() && basis::CBool(w); }
// Gives kOhneDatum for null, for a value that is not a date and for an empty formatted result.
QString datum(const Wert& w)
{
    if (w.isNull() || !basis::IsDate(w))
        return kOhneDatum;
    const QString t = basis::Format(basis::CDate(w).date(), u"dd.mm.yyyy"_s);
    return t.isEmpty() ? kOhneDatum : t;
}

// One row of a forward read with its fields found by name: plain names as the row's first column of
// that name, "Tabelle.Feld" for the columns after a marker column that starts the second table.
class Zeile {
public:
    // Only references are kept: the row and the index must outlive the Zeile, which holds inside
    // the callback of lesen.
    Zeile(const dao::VorwaertsZeile& z, const QHash<QString, int>& idx) : z_(z), idx_(idx) {}
    Wert operator()(const QString& name) const
    {
        // Keys are stored in lower case, so the lookup ignores case; an unknown name throws Fehler
        // 3265, which the callers catch per column or per line.
        const auto it = idx_.constFind(name.toLower());
        if (it == idx_.constEnd())
            throw basis::Fehler(3265, u"Das Feld \"%1\" fehlt."_s.arg(name));
        return z_.Value(*it);
    }

private:
    const dao::VorwaertsZeile& z_;
    const QHash<QString, int>& idx_;
};

// Reads the rows of sql forward; the columns of the first table are also "erste.Feld", those after
// the column "ZQ Trenner" also "zweite.Feld".
void lesen(dao::Database& db, const QString& sql, const dao::Parameter& p, const QString& erste,
           const QString& zweite, const std::function<void(const Zeile&)>& je)
{
    // The name index is built once from the field list, before any row is read.
    dao::Recordset rs = db.OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
    QHash<QString, int> idx;
    const dao::Fields f = rs.Fields();
    QString tabelle = erste;
    // Example: columns LfdNr, PersonalNr, ZQ Trenner, Nr, PersonalNr with erste "Lohnjournal" and
    // zweite "Personal" give "personalnr"→1, "lohnjournal.personalnr"→1, "nr"→3, "personal.nr"→3
    // and "personal.personalnr"→4; the marker itself gets no entry.
    for (int i = 0; i < f.Count(); ++i) {
        const QString n = f[i].Name().toLower();
        if (n == u"zq trenner"_s) {
            tabelle = zweite;
            continue;
        }
        // The first column of a name wins, so a name present in both tables reaches the second
        // table only when qualified.
        if (!idx.contains(n))
            idx.insert(n, i);
        // With empty table names, as in the master reads, only plain names are indexed.
        if (!tabelle.isEmpty())
            idx.insert(tabelle.toLower() + u'.' + n, i);
    }
    // Each row is passed to je in query order with the same index.
    rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) { je(Zeile(z, idx)); });
    rs.Close();
}

// A column computed by its rule; a failure leaves the text reached so far (rule of the export: one
// unreadable field must not stop the export).
struct ZeilenBau {
    // The text this builder appends to; two builders may fill two different texts from one walk.
    QString& ziel;
    // The separator treatment passed on to CsvFeld for every column.
    int behandlung;
    // Columns of the current line so far; the separator goes only between columns and ende resets
    // the count.
    int spalte = 0;
    void operator()(int laenge, const std::function<QString()>& regel, const QString& start = QString())
    {
        // On a basis::Fehler t keeps start, which is empty unless the caller passes a fallback
        // such as "nein".
        QString t = start;
        try {
            t = regel();
        } catch (const basis::Fehler&) {
        }
        // Example: three calls and then ende give "a;b;c\r\n".
        if (spalte++ > 0)
            ziel += u';';
        // Every column goes through CsvFeld; laenge 0 means no cut.
        ziel += CsvFeld(t, laenge, behandlung);
    }
    // Empty columns that keep the later columns at their positions.
    void leer(int anzahl = 1)
    {
        for (int i = 0; i < anzahl; ++i)
            (*this)(0, [] { return QString(); });
    }
    // The rule reads wert at once inside operator(), so capturing it by reference is enough.
    void fest(const QString& wert, int anzahl = 1)
    {
        for (int i = 0; i < anzahl; ++i)
            (*this)(0, [&] { return wert; });
    }
    void ende()
    {
        // Lines end with CR LF; spalte goes back to 0 so the next line starts without a separator.
        ziel += u"\r\n"_s;
        spalte = 0;
    }
};

// The file text in Windows-1252; a character the code page lacks becomes "?" and is counted.
QByteArray ansi(const QString& t, int& ersetzt)
{
    // Characters missing from the code page come back as "?".
    const QByteArray b = basis::AnsiKodieren(t);
    qsizetype fragen = 0;
    for (const char c : b)
        fragen += c == '?';
    ersetzt += int(fragen - t.count(u'?'));
    return b;
}

// Returns false when opening, writing all bytes or committing fails; an uncommitted QSaveFile
// leaves the target as it was.
bool dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    // Written beside the target and renamed: a failure leaves the earlier file whole.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Owner-only permissions for the data files.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(inhalt) != inhalt.size())
        return false;
    return f.commit();
}

// The set is written into a private folder beside the year folder and put in its place whole, so
// that a run that is killed leaves the earlier set or the new one, never a mix. The names start with
// a dot and the year: ".2023.neu-XXXXXX" while a set is written, ".2023.alt-XXXXXX" for an earlier
// set moved aside where the file system cannot exchange two folders in one step.
QString arbeitsPraefix(int jahr) { return u"."_s + QString::number(jahr) + u".neu-"_s; }
// In einsetzen an aside folder takes the random six characters of its work folder, so both names
// of one run belong together.
QString altPraefix(int jahr) { return u"."_s + QString::number(jahr) + u".alt-"_s; }

// Flushes the folder's entries to disk so a finished rename survives a crash; a folder that cannot
// be opened is left as is.
void ordnerSichern(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Folders are removed with everything inside them.
void entfernen(const QString& pfad)
{
    // A link is removed as a link: what it points to is none of ours.
    if (QFileInfo(pfad).isSymLink())
        QFile::remove(pfad);
    else
        QDir(pfad).removeRecursively();
}

// What a killed run left of this year: its private folder goes; an earlier set moved aside comes
// back when the year folder is missing, else it goes too.
void resteAufraeumen(const QString& mandOrdner, const QString& ziel, int jahr)
{
    // Only entries of this year are touched; sets of other years in the same client folder stay.
    const QDir d(mandOrdner);
    // Hidden must be listed because the work and aside names start with a dot.
    for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const bool neu = n.startsWith(arbeitsPraefix(jahr));
        const bool alt = n.startsWith(altPraefix(jahr));
        if (!neu && !alt)
            continue;
        // Example for 2023: ".2023.neu-Ab3xYz" is removed; ".2023.alt-Ab3xYz" is renamed back to
        // "2023" when that name is free, else removed.
        const QString pfad = d.filePath(n);
        const QFileInfo zielInfo(ziel);
        // The aside folder comes back only as a real folder and only while nothing is at the year
        // path; once one is back, every further aside folder finds the path taken and is removed.
        if (alt && !zielInfo.exists() && !zielInfo.isSymLink() && QFileInfo(pfad).isDir() && !QFileInfo(pfad).isSymLink()
            && ::rename(QFile::encodeName(pfad).constData(), QFile::encodeName(ziel).constData()) == 0)
            continue;
        // Also reached when the rename back fails.
        entfernen(pfad);
    }
}

// Puts the finished set (arbeit) in place of the year folder. Empty when done, else the reason.
QString einsetzen(const QString& arbeit, const QString& ziel, const QString& mandOrdner, int jahr)
{
    // The POSIX calls below need the local file name encoding.
    const QByteArray a = QFile::encodeName(arbeit);
    const QByteArray z = QFile::encodeName(ziel);
    const auto grund = [](int fehler) { return QString::fromLocal8Bit(std::strerror(fehler)); };
    // The written files are flushed before the folder becomes visible under the year name.
    ordnerSichern(arbeit);
    const QFileInfo zielInfo(ziel);
    // No earlier set: a plain rename; otherwise an exchange in one step is tried first.
    if (!zielInfo.exists() && !zielInfo.isSymLink()) {
        if (::rename(a.constData(), z.constData()) != 0)
            return grund(errno);
    } else if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, z.constData(), RENAME_EXCHANGE) == 0) {
        // The earlier set now lies in the private folder.
        entfernen(arbeit);
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // No exchange in one step (a FAT stick): the earlier set is moved aside first. A run killed
        // between the two renames leaves it aside, and the next run puts it back before anything else.
        const QString alt = QDir(mandOrdner).filePath(altPraefix(jahr) + QFileInfo(arbeit).fileName().mid(arbeitsPraefix(jahr).size()));
        // Example: work folder ".2023.neu-Ab3xYz" gives the aside name ".2023.alt-Ab3xYz" in the
        // client folder.
        const QByteArray b = QFile::encodeName(alt);
        // If moving the earlier set aside fails, both folders stay where they were.
        if (::rename(z.constData(), b.constData()) != 0)
            return grund(errno);
        // If the new set cannot take the year name, the earlier set is moved back.
        if (::rename(a.constData(), z.constData()) != 0) {
            // errno is kept first because the rename back may overwrite it.
            const int fehler = errno;
            ::rename(b.constData(), z.constData());
            return grund(fehler);
        }
        // The earlier set is removed only after the new one holds the year name.
        entfernen(alt);
    } else {
        return grund(errno);
    }
    // Makes the renames in the client folder lasting.
    ordnerSichern(mandOrdner);
    // An empty text means success; the caller tests isEmpty.
    return {};
}

// Filled once by stammLaden before any file is built; a key that is missing gives empty values
// where it is looked up.
struct Stammtabellen {
    // kassen holds name, Betriebs-Nr and account number, banken name, BLZ and BIC, in the order
    // stammLaden reads them.
    std::map<long, std::array<QString, 3>> kassen, banken;
    // Index 0 is the number of interruptions, 1 to 4 are the letter flags, 5 is left an empty
    // Wert.
    std::map<long, std::array<Wert, 6>> jahreswerte;   // by PersonalNr for the export year
    // Keyed by Lohnjournal.LfdNr, only for pay runs of the export year.
    std::map<long, Currency> pauschal, sachbezug;       // wage-line sums by pay run
};

class Export {
public:
    // The database is taken from the client at construction, so the client must be open, which
    // DLSDateienErstellen checks first.
    Export(data::Mandant& m, int jahr, int behandlung) : m_(m), db_(*m.MandantDB()), jahr_(jahr), beh_(behandlung) {}

    // The setting of each year is read once and cached in perioden_; "m" is the default.
    QString zeitraum(int jahr, int monat)
    {
        auto it = perioden_.find(jahr);
        if (it == perioden_.end())
            it = perioden_.emplace(jahr, m_.EinstellungLesen(u"DLSLohnsteuerAnmeldungZeitraum"_s + QString::number(jahr), u"m"_s)).first;
        return LStAZeitraumCode(it->second, jahr, monat);
    }

    void stammLaden()
    {
        // A failing query leaves the table with the rows read so far; a duplicate Nr keeps the
        // later row.
        auto drei = [&](const QString& sql, const char* a, const char* b, const char* c, auto& ziel) {
            try {
                lesen(db_, sql, {}, {}, {}, [&](const Zeile& z) {
                    ziel[ganz(z(u"Nr"_s))] = {text(z(QString::fromUtf8(a))), text(z(QString::fromUtf8(b))), text(z(QString::fromUtf8(c)))};
                });
            } catch (const basis::Fehler&) {
            }
        };
        drei(u"SELECT * FROM Krankenkassen"_s, "Suchname", "Betriebs-Nr", "Beitragskontonummer", s_.kassen);
        drei(u"SELECT * FROM Banken"_s, "Bezeichnung", "BLZ", "BankBIC", s_.banken);
        // Only rows of the export year; a failure leaves the map partly filled.
        try {
            lesen(db_, u"SELECT * FROM Jahreswerte WHERE Jahr = ?"_s, {jahr_}, {}, {}, [&](const Zeile& z) {
                s_.jahreswerte[ganz(z(u"PersonalNr"_s))] = {z(u"Anzahl Unterbrechungen"_s), z(u"Kennbuchstabe S LStBescheinigung"_s),
                                                            z(u"Kennbuchstabe F LStBescheinigung"_s), z(u"Kennbuchstabe M LStBescheinigung"_s),
                                                            z(u"Kennbuchstabe FR LStBescheinigung"_s), Wert()};
            });
        } catch (const basis::Fehler&) {
        }
        // Sums the wage lines of each pay run of the year whose Kennzeichen is in liste; liste is
        // put into the SQL text, so only the fixed literals below reach it.
        auto summen = [&](const QString& liste, std::map<long, Currency>& ziel) {
            try {
                lesen(db_,
                      u"SELECT Lohnzeilen.JournalLfdNr AS Nr, SUM(Lohnzeilen.Betrag) AS Summe FROM Lohnzeilen, Lohnjournal "
                      "WHERE Lohnjournal.LfdNr = Lohnzeilen.JournalLfdNr AND Lohnjournal.Abrechnungsjahr = ? AND Lohnzeilen.Kennzeichen IN (%1) "
                      "GROUP BY Lohnzeilen.JournalLfdNr"_s.arg(liste),
                      {jahr_}, {}, {}, [&](const Zeile& z) { ziel[ganz(z(u"Nr"_s))] = geld(z(u"Summe"_s)); });
            } catch (const basis::Fehler&) {
            }
        };
        summen(u"6, 7, 8, 12, 15, 22"_s, s_.pauschal);
        summen(u"23"_s, s_.sachbezug);
    }

    // One fixed line; the three version numbers fill %1, %2 and %3 in this order.
    QString programminfo(int haupt, int neben, int revision)
    {
        return u"Morvenhal Computer-Service;ZQ-Lohn;%1.%2.%3;;Hafenstraße 12;24103 Kiel;043112345;info@morvenhal.de;46213\r\n"_s
            .arg(haupt)
            .arg(neben)
            .arg(revision);
    }

    // Builds the single employer line from the client row, settings and the latest certificate
    // message.
    QString arbeitgeber()
    {
        QString t;
        ZeilenBau z{t, beh_};
        // The shared recordset of the client table; feld may move it to its first row.
        dao::Recordset* mand = m_.GlobaleRecordsets(data::Mandant::TabMandanten);
        // Empty for an empty table; a recordset at Eof or Bof is moved to its first row; any
        // Fehler gives empty text.
        auto feld = [&](const char* name) -> QString {
            try {
                if (mand->Eof() && mand->Bof())
                    return {};
                if (mand->Eof() || mand->Bof())
                    mand->MoveFirst();
                return text((*mand)[name].Value());
            } catch (const basis::Fehler&) {
                return {};
            }
        };
        // The first source with non-empty text wins, and a throwing source counts as empty: an
        // empty setting DLS_AG_ST_Nr falls back to the certificate value, then to the client
        // column.
        auto erste = [](std::initializer_list<std::function<QString()>> quellen) {
            for (const auto& q : quellen) {
                QString s;
                try {
                    s = q();
                } catch (const basis::Fehler&) {
                }
                if (!s.isEmpty())
                    return s;
            }
            return QString();
        };
        auto einst = [&](const QString& k) { return m_.EinstellungLesen(k); };
        auto lstb = [&](const QString& e) { return LStBMeldungWert(m_, jahr_, e); };
        // Read once and split below: "12345 Musterstadt" gives "12345" as the first five
        // characters trimmed and "Musterstadt" as the rest.
        const QString adr3 = feld("Adresse 3");
        z(14, [&] { return erste({[&] { return einst(u"DLS_AG_ST_Nr"_s).left(14); }, [&] { return lstb(u"ArbGStNr"_s); },
                                  [&] { return feld("Steuer-Nr"); }}); });
        z(40, [&] { return erste({[&] { return einst(u"ElsterAbsenderName"_s); }, [&] { return feld("Adresse 1"); }}); });
        z(40, [&] { return erste({[&] { return einst(u"ElsterAbsenderStrasse"_s); }, [&] { return feld("Adresse 2"); }}); });
        z(40, [&] { return erste({[&] { return einst(u"ElsterAbsenderPLZ"_s); }, [&] { return adr3.left(5).trimmed(); }}); });
        z(40, [&] { return erste({[&] { return einst(u"ElsterAbsenderOrt"_s); }, [&] { return adr3.mid(5).trimmed(); }}); });
        // Two columns this line leaves empty.
        z.leer(2);
        z(40, [&] { return erste({[&] { return lstb(u"ArbGFAName"_s); }, [&] { return feld("Finanzamt Adresse 1"); }}); });
        z(40, [&] { return erste({[&] { return einst(u"DLS_BUFA_Nr_BFA"_s); }, [&] { return lstb(u"ArbGFANr"_s); },
                                  [&] { return feld("Finanzamt-Nr"); }}); });
        z.ende();
        return t;
    }

    // Both walks use this query; ZQ Trenner lets lesen qualify the Personal columns, and
    // absteigend sorts each person's months from last to first.
    QString laufSql(bool absteigend) const
    {
        return u"SELECT Lohnjournal.*, 0 AS [ZQ Trenner], Personal.* FROM Lohnjournal, Personal WHERE Lohnjournal.Abrechnungsjahr = ? "
               "AND Lohnjournal.PersonalNr = Personal.Nr ORDER BY Lohnjournal.PersonalNr, Lohnjournal.Abrechnungsmonat%1, Lohnjournal.LfdNr"_s
            .arg(absteigend ? u" DESC"_s : QString());
    }

    // One line per pay run of the year, not one per employee.
    QString arbeitnehmer()
    {
        QString t;
        ZeilenBau s{t, beh_};
        // Copies for the rules built inside the row callback.
        const int jahr = jahr_;
        const int land = m_.MandantBundesland;
        lesen(db_, laufSql(false), {jahr_}, u"Lohnjournal"_s, u"Personal"_s, [&](const Zeile& z) {
            kopf(s, z, false);
            s(0, [&] { return u"1"_s; });
            s(40, [&] { return text(z(u"Lohnjournal.PersonalNr"_s)); });
            s(11, [&] { return text(z(u"Personal.Identifikationsnummer"_s)); });
            // Name and address are split before their columns; a failure leaves the parts empty.
            QString vor, nach, plz, ort, lk;
            try {
                NameTeilen(text(z(u"Personal.Adresse 1"_s)), vor, nach);
            } catch (const basis::Fehler&) {
            }
            try {
                AnschriftTeilen(text(z(u"Personal.Adresse 3"_s)), plz, ort, lk);
            } catch (const basis::Fehler&) {
            }
            s(40, [&] { return vor; });
            s(40, [&] { return nach; });
            s(40, [&] { return text(z(u"Personal.Geburtsname"_s)); });
            s.leer();
            s(40, [&] { return text(z(u"Personal.Adresse 2"_s)); });
            s(40, [&] { return plz; });
            s(40, [&] { return ort; });
            s(40, [&] { return lk; });
            s(0, [&] { return datum(z(u"Personal.Geburtsdatum"_s)); });
            // True gives "m"; false or null gives "w".
            s(40, [&] { return ja(z(u"Personal.Geschlecht"_s)) ? u"m"_s : u"w"_s; });
            // Stays three empty texts when the bank number is unknown or unreadable.
            std::array<QString, 3> bank;
            try {
                const auto it = s_.banken.find(ganz(z(u"Personal.BankNr"_s)));
                if (it != s_.banken.end())
                    bank = it->second;
            } catch (const basis::Fehler&) {
            }
            s(40, [&] { return bank[0]; });
            s(8, [&] { return bank[1]; });
            s(10, [&] { return text(z(u"Personal.Konto-Nr"_s)); });
            s(0, [&] { return datum(z(u"Personal.Eintrittsdatum"_s)); });
            s(0, [&] { return datum(z(u"Personal.Austrittsdatum"_s)); });
            s.fest(kOhneDatum, 4);
            s.leer();
            s(0, [&] {
                // Only classes 1 to 6 are written; any other value gives an empty column.
                const long k = ganz(z(u"Lohnjournal.Steuerklasse"_s));
                return k >= 1 && k <= 6 ? QString::number(k) : QString();
            });
            // "--" is written when the code yields no short name.
            auto konf = [&](const QString& f) {
                const QString k = konstanten::KonfessionKuerzel(QVariant(zahl(z(f))));
                return k.isEmpty() ? u"--"_s : k;
            };
            s(0, [&] { return konf(u"Lohnjournal.KonfessionskürzelAN"_s); });
            s(0, [&] { return konf(u"Lohnjournal.KonfessionskürzelEhegatte"_s); });
            s(0, [&] { return basis::Format(zahl(z(u"Lohnjournal.Anzahl Kinderfreibeträge"_s)), u"#0.0"_s); });
            s.fest(u"ub"_s);
            s.fest(u"nein"_s, 3);
            s(0, [&] { return betrag(geld(z(u"Lohnjournal.Freibetrag jährlich"_s))); });
            s(0, [&] { return betrag(geld(z(u"Lohnjournal.Freibetrag monatlich"_s))); });
            s(0, [&] { return betrag(geld(z(u"Lohnjournal.Hinzurechnung jährlich"_s))); });
            // Empty from 2018 on.
            s(0, [&] {
                if (jahr >= 2018)
                    return QString();
                return ja(z(u"Lohnjournal.Besondere Steuertabelle"_s)) ? u"B"_s : u"A"_s;
            });
            s(14, [&] { return elster::ETinSchluessel(text(z(u"Personal.Adresse 1"_s)), z(u"Personal.Geburtsdatum"_s)); });
            s(30, [&] { return text(z(u"Personal.Berufsbezeichnung"_s)); });
            s(22, [&] { return text(z(u"Personal.BankIBAN"_s)); });
            s(11, [&] { return bank[2]; });
            s.leer(4);
            s(0, [&] { return zahl(z(u"Lohnjournal.Minijob PauschSteuer"_s)) > 0 ? u"ja"_s : u"nein"_s; });
            s.leer();
            s.fest(kOhneDatum, 2);
            s(0, [&] {
                const double h = zahl(z(u"Personal.Wöchentliche Arbeitszeit"_s));
                return h > 0 ? basis::Format(h, kBetrag) : QString();
            });
            s.leer(2);
            s.fest(kOhneDatum, 2);
            s.leer(3);
            s(0, [&] {
                const double f = zahl(z(u"Lohnjournal.Faktor"_s));
                return f > 0 ? basis::Format(f, u"0.000"_s) : QString();
            });
            s.leer(3);
            // Read once for the two columns that follow; a missing column counts as no care
            // insurance.
            const bool pv = [&] {
                try {
                    return zahl(z(u"Lohnjournal.Pflegeversicherung"_s)) > 0;
                } catch (const basis::Fehler&) {
                    return false;
                }
            }();
            // The fallback "nein" is written when the rule throws.
            s(0, [&] { return pv && land == 13 ? u"ja"_s : u"nein"_s; }, u"nein"_s);
            s(0, [&] { return pv && !ja(z(u"Personal.KeinPVKinderzuschlag"_s)) ? u"ja"_s : u"nein"_s; }, u"nein"_s);
            // Filled only up to 2013.
            s(0, [&] {
                if (jahr >= 2014)
                    return QString();
                return zahl(z(u"Lohnjournal.Minijob RVAufstockung"_s)) > 0 ? u"ja"_s : u"nein"_s;
            });
            // Filled only from 2016 on, and only for a rate above zero.
            s(0, [&] {
                if (jahr <= 2015)
                    return QString();
                const double p = zahl(z(u"Lohnjournal.KVZusatzProzentAN"_s));
                return p > 0 ? basis::Format(p, kBetrag) : QString();
            });
            s.ende();
        });
        return t;
    }

    // Columns 1 to 4 of the files by pay run; with mitFeld5 also the constant date of column 5.
    void kopf(ZeilenBau& s, const Zeile& z, bool mitFeld5)
    {
        // Year and month stay 0 when their columns cannot be read; the year fills columns 1 and 3,
        // and column 4 comes from zeitraum.
        long j = 0, mo = 0;
        try {
            j = ganz(z(u"Lohnjournal.Abrechnungsjahr"_s));
            mo = ganz(z(u"Lohnjournal.Abrechnungsmonat"_s));
        } catch (const basis::Fehler&) {
        }
        s(0, [&] { return QString::number(j); });
        s(0, [&] { return QString::number(mo); });
        s(0, [&] { return QString::number(j); });
        // With the setting "Q", month 5 gives "42"; with "m" it gives "5".
        s(0, [&] { return zeitraum(int(j), int(mo)); });
        if (mitFeld5)
            s.fest(kOhneDatum);
    }

    // One line per wage type, ordered by Nr.
    QString lohnartenStamm()
    {
        QString t;
        ZeilenBau s{t, beh_};
        lesen(db_, u"SELECT * FROM Lohnart ORDER BY Nr"_s, {}, {}, {}, [&](const Zeile& z) {
            // Read once per row; a failure leaves kz 0 and p empty, which give "0" and "nein" in
            // the columns that depend on them.
            long kz = 0;
            QString p;
            try {
                kz = ganz(z(u"Kennzeichen"_s));
            } catch (const basis::Fehler&) {
            }
            try {
                p = text(z(u"Lohnsteuerpflicht"_s));
            } catch (const basis::Fehler&) {
            }
            auto jn = [](bool b) { return b ? u"ja"_s : u"nein"_s; };
            // Exact, case-sensitive match: "p" and "P" are listed separately.
            auto in = [&](std::initializer_list<const char16_t*> l) {
                for (const char16_t* x : l)
                    if (p == QStringView(x))
                        return true;
                return false;
            };
            s(0, [&] { return text(z(u"Nr"_s)); });
            s.fest(kOhneDatum, 2);
            s(50, [&] { return text(z(u"Bezeichnung"_s)); });
            // Art true gives "1", false, null or a failure "2".
            s(0, [&] { return ja(z(u"Art"_s)) ? u"1"_s : u"2"_s; }, u"2"_s);
            s.fest(kz == 5 ? u"43"_s : u"0"_s);
            // A kz not in the table gives "0"; kz 16 and 17 both give "24".
            static const std::map<long, QString> bescheinigung = {{5, u"33"_s}, {11, u"17"_s}, {12, u"18"_s}, {13, u"21"_s},
                                                                   {14, u"20"_s}, {16, u"24"_s}, {17, u"24"_s}};
            const auto b = bescheinigung.find(kz);
            s.fest(b == bescheinigung.end() ? u"0"_s : b->second);
            s.fest(jn(in({u"L", u"p", u"P", u"F", u"S", u"M"})));
            s.fest(jn(in({u"L", u"p", u"P", u"S"})));
            s.fest(u"nein"_s, 2);
            s.leer(4);
            s.fest(jn(kz == 15));
            s.leer(2);
            s.fest(jn(kz == 12));
            s.leer(2);
            s.fest(jn(kz == 4));
            s.leer(2);
            s.fest(jn(kz == 7 || kz == 22));
            s.fest(jn(kz == 8));
            s.fest(jn(p == u"M"_s));
            s.fest(jn(in({u"p", u"P"})));
            s.leer();
            s.fest(jn(kz == 23));
            s.fest(jn(kz == 22 || p == u"p"_s));
            s.fest(jn(p == u"N"_s));
            s.leer(3);
            s.ende();
        });
        return t;
    }

    // One line per wage line, ordered by person, month, pay run and line.
    QString lohnartenAbrechnung()
    {
        QString t;
        ZeilenBau s{t, beh_};
        const int jahr = jahr_;
        // The Identifikationsnummer gets an alias so it can be read as "ZQ IdNr" without a table
        // name.
        lesen(db_,
              u"SELECT Lohnjournal.*, 0 AS [ZQ Trenner], Lohnzeilen.*, Personal.Identifikationsnummer AS [ZQ IdNr] "
              "FROM Lohnjournal, Personal, Lohnzeilen WHERE Lohnjournal.Abrechnungsjahr = ? AND Lohnjournal.PersonalNr = Personal.Nr "
              "AND Lohnjournal.LfdNr = Lohnzeilen.JournalLfdNr "
              "ORDER BY Lohnjournal.PersonalNr, Lohnjournal.Abrechnungsmonat, Lohnjournal.LfdNr, Lohnzeilen.Zeile"_s,
              {jahr_}, u"Lohnjournal"_s, u"Lohnzeilen"_s, [&](const Zeile& z) {
                  QString p;
                  try {
                      p = text(z(u"Lohnzeilen.Lohnsteuerpflicht"_s));
                  } catch (const basis::Fehler&) {
                  }
                  kopf(s, z, true);
                  s.fest(jahr <= 2017 ? QString() : u"1"_s);
                  s.fest(u"1"_s);
                  s(40, [&] { return text(z(u"Lohnjournal.PersonalNr"_s)); });
                  s(11, [&] { return text(z(u"ZQ IdNr"_s)); });
                  s(0, [&] { return text(z(u"Lohnzeilen.Lohnart"_s)); });
                  s(40, [&] { return text(z(u"Lohnzeilen.Text"_s)); });
                  // F gives 1, L gives 2, S gives 3, p, P and M give 4, anything else, the empty
                  // text of an unreadable column included, gives 0.
                  s.fest(p == u"F"_s ? u"1"_s
                         : p == u"L"_s ? u"2"_s
                         : p == u"S"_s ? u"3"_s
                         : (p == u"p"_s || p == u"P"_s || p == u"M"_s) ? u"4"_s
                                                                       : u"0"_s);
                  s(10, [&] { return text(z(u"Lohnzeilen.Einheit"_s)); });
                  s.leer(3);
                  // A null amount leaves the column empty instead of a formatted zero.
                  s(0, [&] {
                      const Wert b = z(u"Lohnzeilen.Betrag"_s);
                      return b.isNull() ? QString() : betrag(geld(b));
                  });
                  s.leer();
                  s.ende();
              });
        return t;
    }

    // lohnkontendaten.csv and sozialversicherungsdaten.csv from one walk, so that their n-th lines
    // belong to the same pay run.
    void konten(QString& konto, QString& sv)
    {
        // Two builders on two texts, each with its own column count.
        ZeilenBau s{konto, beh_};
        ZeilenBau v{sv, beh_};
        const int jahr = jahr_;
        // PersonalNr of the previous row; the person's values are set on the first row of each
        // person.
        long vorher = -1;
        // Kept across rows and set only for years before 2012, so for later years it stays empty.
        QString buchstabeB;
        QString uvNr;
        try {
            // The accident insurance number is read once; a failure leaves it empty.
            dao::Recordset* mand = m_.GlobaleRecordsets(data::Mandant::TabMandanten);
            if (!(mand->Eof() && mand->Bof())) {
                if (mand->Eof() || mand->Bof())
                    mand->MoveFirst();
                uvNr = text((*mand)["BetriebsNrUnfallversicherungsträger"].Value());
            }
        } catch (const basis::Fehler&) {
        }
        // Months run from last to first, so a person's first row is the latest month.
        lesen(db_, laufSql(true), {jahr_}, u"Lohnjournal"_s, u"Personal"_s, [&](const Zeile& z) {
            long nr = -1;
            try {
                nr = ganz(z(u"Lohnjournal.PersonalNr"_s));
            } catch (const basis::Fehler&) {
            }
            // Declared per row: the count and letters are filled only on a person's first,
            // latest-month line; the other lines get "0" and empty letters.
            QString unterbrechungen = u"0"_s, bS, bF, bM, bFR;
            if (nr != vorher) {
                if (jahr < 2012) {
                    try {
                        buchstabeB = ja(z(u"Personal.Besondere Steuertabelle"_s)) ? u"B"_s : QString();
                    } catch (const basis::Fehler&) {
                    }
                }
                const auto it = s_.jahreswerte.find(nr);
                if (it != s_.jahreswerte.end()) {
                    const auto& w = it->second;
                    unterbrechungen = QString::number(ganz(w[0]));
                    bS = ja(w[1]) ? u"S"_s : QString();
                    bF = ja(w[2]) ? u"F"_s : QString();
                    if (jahr >= 2014)
                        bM = ja(w[3]) ? u"M"_s : QString();
                    if (jahr >= 2017)
                        bFR = text(w[4]);
                }
            }
            // A null amount counts as zero; a missing column throws and empties only that column.
            auto g = [&](const char16_t* f) { return geld(z(QString::fromUtf16(f))); };
            // Builds the rule for one plain amount column; f is captured by value.
            auto b = [&](const char16_t* f) { return [&, f] { return betrag(g(f)); }; };
            kopf(s, z, true);
            s.fest(jahr < 2018 ? QString() : u"1"_s);
            s.fest(u"1"_s);
            s(40, [&] { return text(z(u"Lohnjournal.PersonalNr"_s)); });
            s(11, [&] { return text(z(u"Personal.Identifikationsnummer"_s)); });
            s.fest(unterbrechungen);
            s.fest(bS);
            s.fest(buchstabeB);
            s.fest(bF);
            s.fest(bFR);
            s.fest(bM);
            s(0, b(u"Lohnjournal.Brutto LSt"));
            s(0, [&] { return betrag(g(u"Lohnjournal.Lohnsteuer") + g(u"Lohnjournal.EZ LSt")); });
            s(0, [&] { return betrag(g(u"Lohnjournal.Solidaritätszuschlag") + g(u"Lohnjournal.EZ SolZ")); });
            // Church tax without the spouse share, which gets the next column of its own.
            s(0, [&] { return betrag(g(u"Lohnjournal.Kirchensteuer") + g(u"Lohnjournal.EZ KiSt") - g(u"Lohnjournal.KiSt Ehegattenanteil")); });
            s(0, b(u"Lohnjournal.KiSt Ehegattenanteil"));
            s.leer(10);
            s(0, b(u"Lohnjournal.Steuerfreie AG-Leistungen Fahrten"));
            s(0, b(u"Lohnjournal.Pauschale AG-Leistungen Fahrten"));
            s.leer();
            s(0, b(u"Lohnjournal.Steuerfreie AG-Leistungen Auswärtstätigkeit"));
            s(0, b(u"Lohnjournal.Steuerfreie AG-Leistungen Doppelter Haushalt"));
            s(0, [&] { return betrag(g(u"Lohnjournal.RV AGAnteil") - g(u"Lohnjournal.KuGFiktivRV")); });
            s.leer();
            s(0, b(u"Lohnjournal.Rentenversicherung"));
            s.leer();
            s(0, [&] { return jahr <= 2011 ? betrag(g(u"Lohnjournal.Steuerfreie AG-Zuschüsse freiwillige KVPV")) : QString(); });
            s(0, [&] { return jahr >= 2012 ? betrag(g(u"Lohnjournal.SteuerfreiAGZuschussFreiwilligGesetzlichKV")) : QString(); });
            s(0, [&] { return jahr >= 2012 ? betrag(g(u"Lohnjournal.SteuerfreiAGZuschussPrivatKV")) : QString(); });
            s(0, [&] { return jahr >= 2012 ? betrag(g(u"Lohnjournal.SteuerfreiAGZuschussPV")) : QString(); });
            s(0, b(u"Lohnjournal.Krankenversicherung"));
            s(0, b(u"Lohnjournal.Pflegeversicherung"));
            s(0, b(u"Lohnjournal.Arbeitslosenversicherung"));
            s(0, [&] {
                return betrag(jahr >= 2012 ? g(u"Lohnjournal.Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV")
                                           : g(u"Lohnjournal.Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV"));
            });
            s.leer(2);
            s(0, b(u"Lohnjournal.Kindergeld"));
            s.leer();
            // Looks up the pay run's sum by LfdNr; a missing run gives a formatted zero.
            const auto summe = [&](const std::map<long, Currency>& m) {
                const auto it = m.find(ganz(z(u"Lohnjournal.LfdNr"_s)));
                return betrag(it == m.end() ? Currency() : it->second);
            };
            // Written as the fallback and when there is no flat-rate tax.
            const QString null = u"0,00"_s;
            // Example: flat-rate tax 12,00 and a wage-line sum of 300,00 for the run give
            // "300,00"; a tax of 0 gives "0,00".
            s(0, [&] { return g(u"Lohnjournal.Pauschale LSt") > Currency() ? summe(s_.pauschal) : null; }, null);
            s(0, b(u"Lohnjournal.Pauschale LSt"));
            s(0, b(u"Lohnjournal.Pauschale SolZ"));
            s(0, b(u"Lohnjournal.Pauschale KiSt"));
            s(0, [&] { return g(u"Lohnjournal.Pauschale LSt aus Sachzuwendung") > Currency() ? summe(s_.sachbezug) : null; }, null);
            s(0, b(u"Lohnjournal.Pauschale LSt aus Sachzuwendung"));
            s(0, [&] { return g(u"Lohnjournal.Minijob Pauschsteuer") > Currency() ? betrag(g(u"Lohnjournal.Minijob Gesamtbrutto")) : null; }, null);
            s(0, b(u"Lohnjournal.Minijob Pauschsteuer"));
            // Both stay at 0 when a column cannot be read.
            long kammer = 0;
            Currency beitrag;
            try {
                kammer = ganz(z(u"Lohnjournal.KammerNr"_s));
                beitrag = g(u"Lohnjournal.Kammerbeitrag");
            } catch (const basis::Fehler&) {
            }
            // kammer 2 or 3 selects the first and third of the four columns below, kammer 1 the
            // second and fourth.
            const bool bremen = kammer == 2 || kammer == 3;
            s(0, [&] { return bremen && beitrag > Currency() ? betrag(g(u"Lohnjournal.Brutto LSt")) : null; }, null);
            s(0, [&] { return kammer == 1 && beitrag > Currency() ? betrag(g(u"Lohnjournal.Brutto KV")) : null; }, null);
            s(0, [&] { return bremen ? betrag(beitrag) : null; }, null);
            s(0, [&] { return kammer == 1 ? betrag(beitrag) : null; }, null);
            // Filled only up to 2017.
            s(0, [&] {
                if (jahr > 2017)
                    return QString();
                return betrag(g(u"Lohnjournal.Krankenversicherung") + g(u"Lohnjournal.Pflegeversicherung") +
                              g(u"Lohnjournal.Rentenversicherung") + g(u"Lohnjournal.Arbeitslosenversicherung"));
            });
            s(0, [&] { return basis::FormatGanzzahl(ganz(z(u"Lohnjournal.Steuer-Tage"_s)), kAnzahl); });
            s(0, [&] { return betrag(g(u"Lohnjournal.Lohnsteuer") + g(u"Lohnjournal.EZ LSt")); });
            s(0, b(u"Lohnjournal.Auszahlungsbetrag"));
            s.leer();
            s.ende();

            // The social insurance line of the same pay run.
            kopf(v, z, false);
            v.fest(jahr < 2018 ? QString() : u"1"_s);
            v(40, [&] { return text(z(u"Lohnjournal.PersonalNr"_s)); });
            v(11, [&] { return text(z(u"Personal.Identifikationsnummer"_s)); });
            v(12, [&] { return text(z(u"Personal.Sozialversicherungs-Nr"_s)); });
            v(8, [&] { return text(z(u"Personal.Personengruppe"_s)); });
            // A digit is appended to the key: "1" for PV 0 or 3, else "0"; key "1111" with PV 0
            // gives "11111", cut to 8.
            v(8, [&] {
                const long pv = ganz(z(u"Lohnjournal.PV"_s));
                return text(z(u"Personal.SV-Schlüssel"_s)) + (pv == 0 || pv == 3 ? u"1"_s : u"0"_s);
            });
            v(9, [&] { return text(z(u"Personal.TätigkeitsschlüsselNeu"_s)); });
            v(15, [&] { return jahr >= 2018 ? QString() : uvNr; });
            std::array<QString, 3> kasse;
            try {
                // A null number gives no health insurer data, although ganz would turn it into 0.
                const Wert k = z(u"Lohnjournal.KrankenkassenNr"_s);
                const auto it = s_.kassen.find(ganz(k));
                if (!k.isNull() && it != s_.kassen.end())
                    kasse = it->second;
            } catch (const basis::Fehler&) {
            }
            v(30, [&] { return kasse[0]; });
            v(15, [&] { return kasse[1]; });
            v(10, [&] { return kasse[2]; });
            // Filled only before 2016.
            v(0, [&] { return jahr >= 2016 ? QString() : basis::FormatGanzzahl(ganz(z(u"Lohnjournal.SV-Tage"_s)), kAnzahl); });
            v(3, [&] { return text(z(u"Personal.Länderschlüssel"_s)); });
            v.ende();
            // Set at the end of the row so the next row compares with this person.
            vorher = nr;
        });
    }

    Stammtabellen s_;

private:
    data::Mandant& m_;
    dao::Database& db_;
    int jahr_;
    int beh_;
    // Setting per year, filled by zeitraum.
    std::map<int, QString> perioden_;
};

} // namespace

// Returns empty text unchanged and unquoted; line breaks become spaces; a field is quoted when it
// holds a double quote or, by the treatment, a semicolon.
QString CsvFeld(const QString& text, int laenge, int behandlung)
{
    if (text.isEmpty())
        return text;
    QString t = text;
    // A line break inside a column would start a new line in every reader.
    if (t.contains(u'\r') || t.contains(u'\n')) {
        t.replace(u"\r\n"_s, u" "_s);
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
    }
    // A double quote always forces quoting, whatever the treatment.
    bool einschliessen = t.contains(u'"');
    if (laenge > 0) {
        if (behandlung == TrennerAusfiltern)
            t.remove(u';');
        else if (behandlung == TrennerImmer || t.contains(u';'))
            einschliessen = true;
        // The cut comes after semicolons are removed and before quotes are doubled, so a quoted
        // field can be longer than laenge.
        t = t.left(laenge);
    } else if (t.contains(u';')) {
        einschliessen = true;   // a code read from a setting; the column count must hold
    }
    if (!einschliessen)
        return t;
    // Example: Say "hi" becomes "Say ""hi""" with the outer quotes; "A;B" with laenge 40 and
    // TrennerAusfiltern becomes AB.
    t.replace(u"\""_s, u"\"\""_s);
    return u'"' + t + u'"';
}

// Empty means "m"; letters compare without case: M gives the month, J gives "19", Q gives 41 plus
// the quarter index.
QString LStAZeitraumCode(const QString& einstellung, int /*jahr*/, int monat)
{
    const QString e = einstellung.isEmpty() ? u"m"_s : einstellung;
    if (e.compare(u"M"_s, Qt::CaseInsensitive) == 0)
        return QString::number(monat);
    if (e.compare(u"J"_s, Qt::CaseInsensitive) == 0)
        return u"19"_s;
    if (e.compare(u"Q"_s, Qt::CaseInsensitive) == 0 && monat >= 1 && monat <= 12)
        return QString::number(41 + (monat - 1) / 3);
    // Any other setting is written as it stands, the reason CsvFeld quotes a semicolon even
    // without a length.
    return e;
}

// Splits at the first comma or space: "Muster, Erika" gives nachname "Muster" and vorname "Erika";
// without a separator both stay empty.
void NameTeilen(const QString& name, QString& vorname, QString& nachname)
{
    vorname.clear();
    nachname.clear();
    qsizetype i = 0;
    while (i < name.size() && name[i] != u',' && name[i] != u' ')
        ++i;
    if (i >= name.size())
        return;   // one field only
    nachname = name.left(i);
    vorname = name.mid(i + 1).trimmed();
}

// "12345 Musterstadt" gives plz 12345, ort Musterstadt and land DE; "A-1010 Wien" gives land A,
// plz 1010 and ort Wien.
void AnschriftTeilen(const QString& text, QString& plz, QString& ort, QString& land)
{
    plz.clear();
    ort.clear();
    land.clear();
    const QStringList felder = text.split(u' ');
    // Text without a space leaves all three parts empty.
    if (felder.size() < 2)
        return;
    bool zahl = false;
    felder[0].toLongLong(&zahl);
    if (zahl && !felder[0].isEmpty()) {
        plz = felder[0].trimmed();
        ort = text.mid(felder[0].size()).trimmed();
        land = u"DE"_s;
        return;
    }
    // Without a numeric first part, two separators (dash or space) must follow each other, else
    // all parts stay empty.
    qsizetype a = 0;
    while (a < text.size() && text[a] != u'-' && text[a] != u' ')
        ++a;
    if (a >= text.size())
        return;
    qsizetype b = a + 1;
    while (b < text.size() && text[b] != u'-' && text[b] != u' ')
        ++b;
    if (b >= text.size())
        return;
    land = text.left(a).trimmed();
    plz = text.mid(a + 1, b - a - 1).trimmed();
    ort = text.mid(b + 1).trimmed();
}

// Takes the latest certificate with status 2 that starts in or before the year, joins its two
// message parts and returns the text between the element's tags; no row or any Fehler gives empty
// text.
QString LStBMeldungWert(data::Mandant& m, int jahr, const QString& element)
{
    try {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(
            u"SELECT XMLMeldung1, XMLMeldung2 FROM LStBescheinigung WHERE Year(Von) <= ? AND Status = 2 ORDER BY Von DESC"_s, {jahr},
            dao::dbOpenDynaset, dao::dbReadOnly);
        if (rs.Eof())
            return {};
        const QString doc = rs["XMLMeldung1"].alsText() + rs["XMLMeldung2"].alsText();
        rs.Close();
        return hilfen::TextZwischen(doc, u'<' + element + u'>', u"</"_s + element + u'>');
    } catch (const basis::Fehler&) {
        return {};
    }
}

// Sums one pay run's wage lines with the given codes; any Fehler leaves the sum at zero, which is
// still formatted.
QString LohnzeilenSumme(data::Mandant& m, long journalLfdNr, const QList<int>& kennzeichen)
{
    QStringList l;
    for (int k : kennzeichen)
        l << QString::number(k);
    Currency summe;
    try {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(
            u"SELECT SUM(Betrag) AS Summe FROM Lohnzeilen WHERE JournalLfdNr = ? AND Kennzeichen IN(%1)"_s.arg(l.join(u", "_s)),
            {qlonglong(journalLfdNr)}, dao::dbOpenDynaset, dao::dbReadOnly);
        if (!rs.Eof())
            summe = geld(rs["Summe"].Value());
        rs.Close();
    } catch (const basis::Fehler&) {
    }
    return betrag(summe);
}

// Each file name with its column count.
const std::array<DLSDatei, 7>& DLSDateien()
{
    static const std::array<DLSDatei, 7> d = {{{"programminfo.csv", 9},
                                               {"arbeitgeberstammdaten.csv", 9},
                                               {"arbeitnehmerstammdaten.csv", 67},
                                               {"lohnartenstammdaten.csv", 35},
                                               {"lohnartenabrechnungsdaten.csv", 18},
                                               {"lohnkontendaten.csv", 68},
                                               {"sozialversicherungsdaten.csv", 17}}};
    return d;
}

DLSErgebnis DLSDateienErstellen(data::Mandant& m, int jahr, const QString& ordner, int behandlung, const DLSAngaben& angaben,
                                const QString& vorlagenOrdner, bool stumm)
{
    DLSErgebnis e;
    // Returns a copy of e as it is at that moment, so the caller's result carries the message.
    auto zeigen = [&](const QString& t) {
        e.meldung = t;
        if (!stumm)
            dialoge::MsgBox(t, dialoge::vbNurOK);
        return e;
    };
    const QString vorlageIndex = QDir(vorlagenOrdner).filePath(u"ZQ-Lohn_index.xml"_s);
    const QString vorlageDtd = QDir(vorlagenOrdner).filePath(u"gdpdu-01-08-2002.dtd"_s);
    // Nothing is written unless both templates are there.
    if (!QFile::exists(vorlageIndex) || !QFile::exists(vorlageDtd))
        return zeigen(u"Für das DLS-Format werden diese 2 Installationsdateien benötigt:\n\n  ZQ-Lohn_index.xml\n  gdpdu-01-08-2002.dtd\n\n"
                      "Eine oder beide Dateien sind jedoch nicht im Installationsordner vorhanden!\n"
                      "Bitte führen Sie die Installation von ZQ-Lohn erneut durch und achten darauf,\n"
                      "dass alle Komponenten installiert werden.\n\nErst danach steht die Funktion zur Verfügung."_s);
    if (!m.offen())
        return zeigen(u"Es ist kein Mandant geöffnet."_s);
    // A treatment outside 0 to 2 falls back to filtering.
    if (behandlung < 0 || behandlung > 2)
        behandlung = TrennerAusfiltern;

    // Client 7 gives "DLS_Mandant007", the year folder inside it "2023".
    const QString mandOrdner = QDir(ordner).filePath(u"DLS_Mandant%1"_s.arg(m.MandantNr, 3, 10, QLatin1Char('0')));
    const QString ziel = QDir(mandOrdner).filePath(QString::number(jahr));
    e.ordner = QDir::toNativeSeparators(ziel) + QDir::separator();
    const auto ordnerFehlt = [&](const QString& o) {
        return zeigen(u"Der Ordner für die DLS-Dateien konnte nicht angelegt werden:\n\n%1\n\nEs wurde keine Datei geschrieben."_s
                          .arg(QDir::toNativeSeparators(o)));
    };
    // A failure shows up at the mkdir check that follows.
    QDir().mkpath(ordner);
    if (!QDir(mandOrdner).exists() && !QDir().mkdir(mandOrdner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return ordnerFehlt(mandOrdner);
    // A file or link at the year path stops the run, so no rename replaces it or follows it.
    if (const QFileInfo zielInfo(ziel); (zielInfo.exists() || zielInfo.isSymLink()) && (!zielInfo.isDir() || zielInfo.isSymLink()))
        return ordnerFehlt(ziel);
    // Runs before the new work folder exists, so a set left aside is put back first.
    resteAufraeumen(mandOrdner, ziel, jahr);
    // mkdtemp replaces XXXXXX with random characters and creates the folder.
    QByteArray muster = QFile::encodeName(QDir(mandOrdner).filePath(arbeitsPraefix(jahr) + u"XXXXXX"_s));
    if (!::mkdtemp(muster.data()))   // 0700
        return ordnerFehlt(ziel);
    const QString arbeit = QFile::decodeName(muster);

    // Every file name ends in exactly one of the two lists.
    auto ablegen = [&](const QString& name, const QByteArray& inhalt) {
        if (dateiSchreiben(QDir(arbeit).filePath(name), inhalt))
            e.geschrieben << name;
        else
            e.fehlgeschlagen << name;
    };

    // The index document: the statements escaped and written in real UTF-8, as its declaration says.
    {
        QFile f(vorlageIndex);
        QString t;
        if (f.open(QIODevice::ReadOnly))
            t = QString::fromUtf8(f.readAll());
        // The four numbered placeholders are replaced, ignoring case, by the XML-escaped
        // statements.
        for (int i = 0; i < 4; ++i)
            t.replace(u"#ZQLohnVariable%1#"_s.arg(i + 1), elster::XmlMaskieren(angaben[size_t(i)]), Qt::CaseInsensitive);
        // An unreadable or empty template fails index.xml, which later rejects the whole set.
        if (t.isEmpty())
            e.fehlgeschlagen << u"index.xml"_s;
        else
            ablegen(u"index.xml"_s, t.toUtf8());
    }
    {
        QFile f(vorlageDtd);
        if (f.open(QIODevice::ReadOnly))
            ablegen(u"gdpdu-01-08-2002.dtd"_s, f.readAll());
        else
            e.fehlgeschlagen << u"gdpdu-01-08-2002.dtd"_s;
    }

    Export x(m, jahr, behandlung);
    // Master data is loaded before the first file is built.
    x.stammLaden();
    // A Fehler gives an empty file that is still written, so it does not count as failed.
    auto datei = [&](const char* name, const std::function<QString()>& bau) {
        QString t;
        try {
            t = bau();
        } catch (const basis::Fehler&) {
            // A query that cannot be opened gives an empty file, as the rows it would have given are unknown.
        }
        ablegen(QString::fromUtf8(name), ansi(t, e.ersetzteZeichen));
    };
    data::MandantUmgebung& u = m.umgebung();
    datei("programminfo.csv", [&] { return x.programminfo(u.VersionHaupt(), u.VersionNeben(), u.VersionRevision()); });
    datei("arbeitgeberstammdaten.csv", [&] { return x.arbeitgeber(); });
    datei("arbeitnehmerstammdaten.csv", [&] { return x.arbeitnehmer(); });
    datei("lohnartenstammdaten.csv", [&] { return x.lohnartenStamm(); });
    datei("lohnartenabrechnungsdaten.csv", [&] { return x.lohnartenAbrechnung(); });
    // Built once for both files; on failure both are emptied so their lines stay aligned.
    QString konto, sv;
    try {
        x.konten(konto, sv);
    } catch (const basis::Fehler&) {
        konto.clear();
        sv.clear();
    }
    datei("lohnkontendaten.csv", [&] { return konto; });
    datei("sozialversicherungsdaten.csv", [&] { return sv; });

    // A set with a file missing does not replace the earlier one.
    const auto misslungen = [&](const QString& grund) {
        // Only the work folder goes; the earlier set at the year path is untouched.
        entfernen(arbeit);
        return zeigen(u"Die Dateien für die DLS-Schnittstelle konnten in diesem Ordner nicht erzeugt werden:\n%1\n\n%2\n\n"
                      "Dateien einer früheren Erstellung in diesem Ordner bleiben unverändert."_s.arg(e.ordner, grund));
    };
    if (!e.fehlgeschlagen.isEmpty())
        return misslungen(u"Diese Dateien konnten nicht geschrieben werden:\n"_s + e.fehlgeschlagen.join(u'\n'));
    if (const QString grund = einsetzen(arbeit, ziel, mandOrdner, jahr); !grund.isEmpty()) {
        // None of the written files reached the year folder, so all count as failed.
        e.fehlgeschlagen = e.geschrieben;
        e.geschrieben.clear();
        return misslungen(u"Der Ordner konnte nicht ersetzt werden (%1)."_s.arg(grund));
    }

    e.ok = true;
    QString t = u"Die Dateien für die DLS-Schnittstelle wurden in diesem Ordner erzeugt:\n%1\n\n"
                "Die folgenden Dateien wurden in dem genannten Ordner erzeugt:\n"_s.arg(e.ordner);
    t += e.geschrieben.join(u'\n');
    // Tells how many characters were written as "?".
    if (e.ersetzteZeichen > 0)
        t += u"\n\n%1 Zeichen, die der Windows-Zeichensatz nicht kennt, wurden als \"?\" geschrieben."_s.arg(e.ersetzteZeichen);
    t += u"\n\nDie Dateien sollten nur komplett kopiert werden, inklusive Unterordner\n"
         "mit der Jahreszahl. Falls Sie als Zielordner das Übergabemedium bereits\n"
         "eingestellt haben, ist keine weitere Aktion nötig."_s;
    return zeigen(t);
}

} // namespace mandanten
