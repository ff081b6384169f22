/*
 * Drives one print from a layout file: PrintWithBoxStart loads the layout and resets the job's
 * state, the Define calls fill the variables, fields and sums that texts and conditions read, and
 * Print, PrintFields and PrintFieldsEnd draw page objects, labels and table lines page by page.
 * The output (printer, a PDF file written through QSaveFile, or a preview PDF in a private
 * temporary folder) opens lazily with the first page and is closed, committed or discarded in
 * PrintEnd. A preview also records every drawing step, so that VorschauDrucken can paint the same
 * pages again onto a printer. Texts are laid out once per print and kept in a cache keyed by font
 * entry, box and text. PrintWithBoxStart must come before any drawing call; otherwise they answer
 * LL_ERR_BAD_JOB.
 */
#include "plattform/bericht/Job.h"

#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <deque>
#include <limits>
#include <unistd.h>

namespace bericht {

namespace {
// The job programmJob hands out; the destructor clears it when it points at the job being
// destroyed.
Job* laufenderJob = nullptr;

// Shared by the folder names made in vorschauOrdner and the search in VorschauresteEntfernen:
// after it come the process id and a '-', which the cleanup parses back, e.g. the prefix followed
// by "4711-aB3xYz" belongs to process 4711.
const QString VorschauPraefix = QStringLiteral("zqlohn-vorschau-");

// The previews of this program run: a folder only its user can enter, under an unpredictable name
// that carries the process id (so that a later run knows whose leftovers it finds), removed with
// everything in it when the program ends.
QTemporaryDir* vorschauOrdner()
{
    // Static, so the folder lives until static destruction at program end, when QTemporaryDir
    // removes it with its contents.
    static std::unique_ptr<QTemporaryDir> ordner;
    // A missing or failed folder is made again on the next call, and each new attempt first clears
    // the leftovers of earlier runs.
    if (!ordner || !ordner->isValid()) {
        VorschauresteEntfernen();
        // QTemporaryDir replaces the trailing XXXXXX with random characters.
        ordner = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(VorschauPraefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
    }
    // nullptr when the folder could not be made; ausgabeOeffnen then reports LL_ERR_PRINTING.
    return ordner->isValid() ? ordner.get() : nullptr;
}
} // namespace

void VorschauresteEntfernen()
{
    const QDir tmp(QDir::tempPath());
    // Compared with each entry's owner id, so entries of other users in a shared temporary folder
    // are left alone.
    const uint ich = ::getuid();
    const QFileInfoList eintraege =
        tmp.entryInfoList({VorschauPraefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : eintraege) {
        // Only what this user owns, and never through a link.
        if (e.isSymLink() || e.ownerId() != ich)
            continue;
        // A plain file with the prefix is removed at once; only folders carry a process id to
        // check.
        if (e.isFile()) {
            // A preview of the old fixed name.
            QFile::remove(e.absoluteFilePath());
            continue;
        }
        bool ok = false;
        // The text between the prefix and the first '-' is the process id; "4711-aB3xYz" gives
        // 4711. Anything that does not read as a positive number is skipped, so only entries
        // following this naming are ever removed.
        const qint64 pid = e.fileName().mid(VorschauPraefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        // kill with signal 0 sends nothing and only tests whether the process exists; EPERM means
        // it exists under another user, so it counts as alive too. The own process counts as
        // alive, so the current folder stays.
        const bool lebt = pid == QCoreApplication::applicationPid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
        // Only folders of processes that no longer exist are removed, with everything in them.
        if (!lebt)
            QDir(e.absoluteFilePath()).removeRecursively();
    }
}

Job* programmJob() { return laufenderJob; }
void setzeProgrammJob(Job* job) { laufenderJob = job; }

void Oberflaeche::designer(const DesignerAufruf& aufruf)
{
    // Without a designer window the file is at least created, so that the next print finds it.
    if (aufruf.pfad.isEmpty() || QFileInfo::exists(aufruf.pfad))
        return;
    // QSaveFile writes beside the target and puts the file in place only on commit, so a failed
    // write leaves no half-written layout.
    QSaveFile f(aufruf.pfad);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(LayoutVorlage(aufruf.projektTyp, QStringLiteral("Neuer Bericht")).toUtf8());
        f.commit();
    }
}

// The name is not used; the message separates its lines with '\r', as the other messages in this
// file do.
QString Oberflaeche::druckerFehlt(const QString& name)
{
    (void)name;
    return QStringLiteral("Es ist kein Drucker installiert.\rBitte richten Sie einen Drucker ein oder wählen Sie die Ausgabe in eine PDF-Datei.");
}

QString Oberflaeche::dateiWaehlen(const QString& titel, int projektTyp, const QString& startPfad)
{
    const QString e = ErweiterungVonTyp(projektTyp);
    dialoge::DateiDialog d;
    d.titel = titel;
    // Description and pattern are separated by '|'; an extension "abc" gives "Reportdateien
    // (*.abc)|*.abc".
    d.filter = QStringLiteral("Reportdateien (*.%1)|*.%1").arg(e);
    // The dialog starts in the folder of the path passed in; its file name part is dropped.
    d.startOrdner = QFileInfo(startPfad).path();
    return dialoge::dienst().datei(d);
}

namespace {

// A text laid out once for the print. A run of payslips repeats its labels and many of its values
// on every page, and shaping a text is the dearest part of drawing it.
struct GesetzterText {
    // Shared so that the copies QHash makes of a GesetzterText use one laid-out text.
    std::shared_ptr<QTextLayout> layout;
    // The widest natural line width; hoehe is the height of all laid-out lines. Both decide
    // alignment and whether the text must be clipped.
    double breite = 0;   // device units
    double hoehe = 0;
};

// Identifies a laid-out text. schrift is the address of a SchriftEintrag, which stays put while
// its map or deque lives; breite is 0 for texts that do not wrap, so one layout serves boxes of
// any width. The height is part of the key because the layout stops adding lines once a box is
// full.
struct TextSchluessel {
    const void* schrift = nullptr;
    double breite = 0;   // wrapped texts only: the box they wrap in
    double hoehe = 0;
    QString text;
    friend bool operator==(const TextSchluessel&, const TextSchluessel&) = default;
};

// Found by argument-dependent lookup for QHash; it hashes the same four members operator==
// compares.
size_t qHash(const TextSchluessel& k, size_t seed = 0) { return qHashMulti(seed, k.schrift, k.breite, k.hoehe, k.text); }

// The text as QPainter::drawText lays it out: a carriage return becomes a blank, a line feed a line
// separator (a blank on a single line). Tabs and length variants keep Qt's own path: nullopt.
std::optional<QString> schlichterText(const QString& t, bool einzeilig)
{
    QString r = t;
    for (QChar& c : r) {
        // On a single line a line feed becomes a blank, so "Lohn\nSteuer" gives "Lohn Steuer";
        // otherwise it becomes QChar::LineSeparator, at which QTextLayout breaks the line.
        if (c == u'\r' || (einzeilig && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
        else if (c == u'\t' || c == QChar(0x9c))
            return std::nullopt;
    }
    // nullopt for tabs and the variant marker makes textZeichnen fall back to QPainter::drawText.
    return r;
}

} // namespace

// The open output of one print: the device and the painter on it, fonts by layout font and the
// texts laid out so far.
struct Job::Ausgabe {
    // The PDF file of target 3, written beside its old version and put in its place only when the
    // print ends without a cancel. Declared before the device, which writes into it to its end.
    std::unique_ptr<QSaveFile> datei;
    // The device owned by the print: a printer from Oberflaeche or a QPdfWriter. It is reset in
    // PrintEnd only after the painter has ended.
    std::unique_ptr<QPagedPaintDevice> geraet;
    QPagedPaintDevice* fremdesGeraet = nullptr;   // a printer painted from the preview (not ours)
    // Begun in ausgabeOeffnen or VorschauDrucken and ended before the device is dropped.
    QPainter maler;
    // logicalDpiX / 25.4; a 1200 dpi PDF gives about 47.24 device units per mm.
    double f = 1;   // device units per mm
    // Keyed by the layout's font entry and the bold flag. A std::map keeps its elements in place,
    // so the references schriftEintrag returns stay valid.
    std::map<std::pair<const Schrift*, bool>, SchriftEintrag> schriften;
    QHash<TextSchluessel, GesetzterText> texte;

    // Millimetres to device units: at f = 47.24, a box 10 mm wide is 472.4 units wide.
    QRectF px(const QRectF& mm) const { return {mm.x() * f, mm.y() * f, mm.width() * f, mm.height() * f}; }
    QPointF px(QPointF mm) const { return mm * f; }
    // The owned device when there is one, else the printer VorschauDrucken paints onto.
    QPagedPaintDevice* ziel() const { return geraet ? geraet.get() : fremdesGeraet; }
};

// What a preview drew, step by step in the preview's device units, so that printing from the
// preview paints the report again onto the printer: text stays text and lines stay lines at the
// printer's resolution, where a picture of the preview's pages would be neither.
struct Job::Aufnahme {
    // One drawing call; each kind uses only the members it needs.
    struct Schritt {
        enum Art { Flaeche, Rahmen, Linie, Bild, Text, NeueSeite } art = Flaeche;
        // QRectF(von, bis) keeps von as topLeft and bis as bottomRight even when not normalised,
        // so a replay draws the line in its direction.
        QRectF r;              // Linie: from topLeft to bottomRight
        QColor farbe;
        double staerke = 0;    // pen width
        int flags = 0;
        // Index into schriften, as nummer hands it out.
        std::size_t schrift = 0;
        QString text;
        QImage bild;
    };
    double f = 1;      // device units per mm of the preview
    QSizeF papier;     // mm
    // A deque keeps its elements in place as it grows, so the addresses of these copies can key
    // the text cache when the recording is replayed.
    std::deque<SchriftEintrag> schriften;   // addresses stay: they key the laid-out texts
    // From the address of the font entry in the recording print's Ausgabe to its copy's index.
    std::map<const SchriftEintrag*, std::size_t> schriftNr;
    std::vector<Schritt> schritte;

    // The first call for an entry copies it and gives the next index, later calls the same one:
    // fonts A, B, A give 0, 1, 0.
    std::size_t nummer(const SchriftEintrag& s)
    {
        const auto [it, neu] = schriftNr.emplace(&s, schriften.size());
        if (neu)
            schriften.push_back(s);
        return it->second;
    }
};

Job::Job() = default;
Job::~Job()
{
    // An open print is ended first, so its output is closed and a PDF file committed or discarded.
    if (gestartet_)
        PrintEnd(0);
    if (laufenderJob == this)
        laufenderJob = nullptr;
}

void Job::setzeOberflaeche(Oberflaeche* o) { oberflaeche_ = o; }
// Falls back to the job's own standard_ when no Oberflaeche was set.
Oberflaeche& Job::oberflaeche() { return oberflaeche_ ? *oberflaeche_ : standard_; }

long Job::GetOption(int nummer) const
{
    const auto it = optionen_.find(nummer);
    // An option never set reads as 0.
    return it == optionen_.end() ? 0 : it->second;
}

QString Job::GetOptionString(int nummer) const
{
    switch (nummer) {
    // Option numbers 0, 3 and 6 give the file extensions of label, card and list projects; all
    // others an empty text.
    case 0: return ErweiterungVonTyp(LL_PROJECT_LABEL);
    case 3: return ErweiterungVonTyp(LL_PROJECT_CARD);
    case 6: return ErweiterungVonTyp(LL_PROJECT_LIST);
    default: return {};
    }
}

int Job::SelectFileDlgTitleEx(const QString& titel, int projektTyp, QString& puffer)
{
    // Only the low byte of the project type goes to the dialog: 0x0102 passes 0x02. puffer serves
    // as start path and receives the result.
    const QString pfad = oberflaeche().dateiWaehlen(titel, projektTyp & 0xFF, puffer);
    if (pfad.isEmpty())
        return LL_ERR_USER_ABORTED;
    puffer = pfad;
    return LL_OK;
}

// ---------------------------------------------------------------- definitions

void Job::DefineFieldStart() { felder_.clear(); }
void Job::DefineVariableStart() { variablen_.clear(); }
// A later definition of the same name replaces the earlier one, value and type.
void Job::DefineVariableExt(const QString& name, const QString& wert, long typ) { variablen_[name] = {wert, typ}; }
void Job::DefineFieldExt(const QString& name, const QString& wert, long typ) { felder_[name] = {wert, typ}; }
void Job::DefineVariableExtHandle(const QString& name, long handle, long typ)
{
    // The handle is kept as decimal text; objektZeichnen reads it back with toLong for
    // LL_DRAWING_HANDLE values.
    variablen_[name] = {QString::number(handle), typ};
}
void Job::DefineFieldExtHandle(const QString& name, long handle, long typ) { felder_[name] = {QString::number(handle), typ}; }

void Job::DefineSumVariable(const QString& name, const QString& wert)
{
    basis::Currency c;
    try {
        // An empty text gives zero; a text Currency::ausText cannot read raises Fehler, which
        // leaves the sum at zero too.
        c = wert.trimmed().isEmpty() ? basis::Currency() : basis::Currency::ausText(wert);
    } catch (const basis::Fehler&) {
    }
    summen_[name] = c;
}

void Job::DefineSortOrderStart()
{
    sortierungen_.clear();
    // -1 means no sort order chosen; PrintGetSortOrder then gives an empty text.
    sortierung_ = -1;
}

void Job::DefineSortOrder(const QString& name, const QString& text)
{
    (void)text;
    // The text is not used; the options dialog offers the names by their index.
    sortierungen_ << name;
}

int Job::PrintIsVariableUsed(const QString& name) const
{
    // 0 while no layout is loaded; fields and variables are looked up in the same list of names.
    return layout_ && layout_->benutzteNamen.contains(name) ? 1 : 0;
}
int Job::PrintIsFieldUsed(const QString& name) const { return PrintIsVariableUsed(name); }

long Job::BildHandle(const QImage& bild)
{
    // Handles count up and are not reused within a job; the image is kept in bilder_ for the job's
    // lifetime.
    const long h = naechstesBild_++;
    bilder_[h] = bild;
    return h;
}

// ---------------------------------------------------------------- values

const Wert* Job::finde(const QString& name) const
{
    // A field wins over a variable of the same name; an unknown name gives nullptr.
    if (const auto it = felder_.find(name); it != felder_.end())
        return &it->second;
    if (const auto it = variablen_.find(name); it != variablen_.end())
        return &it->second;
    return nullptr;
}

namespace {

double oleZahl(const QString& t)
{
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    // First the C-locale form ("45000.5"), then the German one through ZahlAusText ("45000,5"); a
    // text neither reads gives 0.
    return ok ? d : basis::ZahlAusText(t, &ok);
}

bool istNumerischesFormat(const QString& f)
{
    // Formats that force the numeric path in anzeige even when the value's type is not LL_NUMERIC.
    return f == QLatin1String("geld") || f == QLatin1String("ganz") || f == QLatin1String("zahl") || f == QLatin1String("monat");
}

} // namespace

QString Job::anzeige(const QString& name, const QString& format) const
{
    Wert w;
    // The page counter at the time of drawing, so objects on each page show their own page number.
    if (name == QLatin1String("Bericht.Seite"))
        return QString::number(seite_);
    // A sum is shown only when no field or variable has its name. It goes through CStr into German
    // text ("1234,5") tagged LL_NUMERIC and then takes the numeric path below.
    if (const auto s = summen_.find(name); s != summen_.end() && !felder_.count(name) && !variablen_.count(name))
        w = {basis::CStr(s->second), LL_NUMERIC};
    else if (const Wert* g = finde(name))
        w = *g;
    else
        return {};
    const QString f = format.trimmed();
    // Keywords are compared in lower case, but f keeps its case for basis::Format, whose patterns
    // may depend on it.
    const QString fk = f.toLower();
    try {
        switch (w.typ) {
        case LL_BOOLEAN: {
            // Only the text "T" is true. With format "x" an empty value shows nothing like false;
            // otherwise an empty text shows nothing and a filled one "Ja" or "Nein".
            const bool b = w.text == QLatin1String("T");
            if (fk == QLatin1String("x"))
                return b ? QStringLiteral("X") : QString();
            if (w.text.isEmpty())
                return {};
            return b ? QStringLiteral("Ja") : QStringLiteral("Nein");
        }
        case LL_DATE_OLE: {
            if (w.text.trimmed().isEmpty())
                return {};
            const double d = oleZahl(w.text);
            // !(d < 1e99) also rejects NaN; a day count outside the OLE range shows nothing. Day 1
            // is 31.12.1899.
            if (!(d < 1e99) || d < basis::OleDatumMin || d > basis::OleDatumMax)
                return {};
            const QDate datum = basis::DatumAusOle(d);
            if (fk.isEmpty() || fk == QLatin1String("datum"))
                return basis::Format(datum, QStringLiteral("dd.mm.yyyy"));
            if (fk == QLatin1String("monat"))
                return hilfen::Monatsname(datum.month(), true);
            return basis::Format(datum, f);
        }
        case LL_DRAWING_HANDLE: return {};
        default: break;
        }
        // Taken for numeric values and numeric formats; the switch above has already answered
        // Booleans, dates and drawings.
        if (w.typ == LL_NUMERIC || istNumerischesFormat(fk)) {
            const QString t = w.text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            const double d = basis::ZahlAusText(t, &ok);
            // A text that is no number is shown as it stands.
            if (!ok)
                return w.text;
            if (fk == QLatin1String("geld"))
                return basis::Format(basis::Currency::ausText(t), QStringLiteral("#,##0.00"));
            if (fk == QLatin1String("ganz"))
                return basis::Format(basis::Currency::ausText(t), QStringLiteral("#,##0"));
            if (fk == QLatin1String("monat"))
                return hilfen::Monatsname(static_cast<int>(d), true);
            if (fk.isEmpty() || fk == QLatin1String("zahl"))
                return basis::CStr(d);
            return basis::Format(d, f);
        }
    } catch (const basis::Fehler&) {
        // A Fehler from Currency::ausText or Format falls back to the raw text.
        return w.text;
    }
    return w.text;
}

QString Job::text(const Inhalt& i) const
{
    QString t;
    for (const auto& teil : i.teile)
        t += teil.istName ? anzeige(teil.text, teil.format) : teil.text;
    return t;
}

bool Job::bedingungErfuellt(const Bedingung& b) const
{
    // An object or line without a condition is always shown.
    if (b.name.isEmpty())
        return true;
    // roh is the displayed form, t the raw text of the field, variable or sum; a name that
    // displays nothing counts as false.
    const QString roh = anzeige(b.name, QString());
    const Wert* w = finde(b.name);
    const QString t = w ? w->text.trimmed() : (summen_.count(b.name) ? basis::CStr(summen_.at(b.name)) : QString());
    bool ergebnis = false;
    if (b.vergleich == Bedingung::Wahr) {
        bool ok = false;
        const double d = basis::ZahlAusText(t, &ok);
        // True unless the raw text is empty, "F", a number equal to zero ("0", "0,00") or displays
        // as nothing: "T" is true, "0,00" false.
        ergebnis = !t.isEmpty() && t != QLatin1String("F") && !(ok && d == 0) && !roh.isEmpty();
    } else {
        bool ok1 = false;
        bool ok2 = false;
        const double a = basis::ZahlAusText(t, &ok1);
        const double c = basis::ZahlAusText(b.wert, &ok2);
        // Two numbers compare by value, so "1,50" equals "1.5"; otherwise the texts compare
        // ignoring case.
        const bool gleich = (ok1 && ok2) ? a == c : t.compare(b.wert, Qt::CaseInsensitive) == 0;
        ergebnis = b.vergleich == Bedingung::Gleich ? gleich : !gleich;
    }
    return b.nicht ? !ergebnis : ergebnis;
}

// ---------------------------------------------------------------- the print

int Job::PrintWithBoxStart(int projektTyp, const QString& pfad, long druckOptionenFlags, int boxTyp, const QString& titel)
{
    (void)druckOptionenFlags;
    (void)boxTyp;
    // Starting again ends a print still open.
    if (gestartet_)
        PrintEnd(0);
    // Dropped before the file checks, so a failed start leaves neither the old layout nor an old
    // recording.
    layout_.reset();
    aufnahme_.reset();
    projektTyp_ = projektTyp;
    projektPfad_ = pfad;
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return LL_ERR_NO_PROJECT;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return LL_ERR_BAD_PROJECTFILE;
    // Only the first 8 MiB of the file are read; LayoutLesen gives null for what it cannot read.
    layout_ = LayoutLesen(f.read(8 * 1024 * 1024));
    if (!layout_)
        return LL_ERR_BAD_PROJECTFILE;
    // The printer stored beside the project; none gives an empty name.
    const QStringList drucker = DruckerAusDatei(DruckerDateiVon(pfad));
    druckerName_ = drucker.value(0);
    druckOptionen_.clear();
    // Defaults until the options dialog changes them: one copy, no last page, output to the
    // preview.
    druckOptionen_[LL_PRNOPT_COPIES] = 1;
    druckOptionen_[LL_PRNOPT_PRINTER_CANCOPY] = oberflaeche().druckerKannKopien(druckerName_) ? 1 : 0;
    druckOptionen_[LL_PRNOPT_LASTPAGE] = std::numeric_limits<int>::max();
    druckOptionen_[LL_PRNOPT_TARGET] = ZielVorschau;
    // Sums the layout declares start at zero; sums set by DefineSumVariable with other names stay
    // as they are.
    for (const Summe& s : layout_->summen)
        summen_[s.name] = basis::Currency();
    gestartet_ = true;
    abgebrochen_ = false;
    boxAbbruch_ = false;
    geraeteFehler_ = LL_OK;
    geraeteFehlerText_.clear();
    seite_ = 0;
    seiteOffen_ = false;
    seiteBenutzt_ = false;
    etikett_ = 0;
    // The progress box PrintEnd closes again with boxEnde.
    oberflaeche().boxStart(titel);
    return LL_OK;
}

int Job::DefineLayout(const QString& titel, int projektTyp, const QString& pfad)
{
    // Hands the current variables and fields to the designer; the result is always LL_OK.
    DesignerAufruf a{titel, projektTyp, pfad, variablen_, felder_};
    oberflaeche().designer(a);
    return LL_OK;
}

void Job::PrintSetOption(int nummer, long wert) { druckOptionen_[nummer] = wert; }

long Job::PrintGetOption(int nummer) const
{
    const auto it = druckOptionen_.find(nummer);
    return it == druckOptionen_.end() ? 0 : it->second;
}

// The dialog starts from the job's current options and, on OK, writes its choices back.
int Job::PrintOptionsDialogTitle(const QString& titel, const QString& text)
{
    DruckOptionen o;
    o.ziel = static_cast<int>(PrintGetOption(LL_PRNOPT_TARGET));
    o.kopien = static_cast<int>(PrintGetOption(LL_PRNOPT_COPIES));
    o.drucker = druckerName_;
    o.pdfDatei = pdfDatei_;
    o.sortierungen = sortierungen_;
    o.sortierung = sortierung_;
    if (!oberflaeche().optionenDialog(titel, text, o)) {
        // Nothing is put out once the options were cancelled, not even an empty page.
        abgebrochen_ = true;
        return LL_ERR_USER_ABORTED;
    }
    druckOptionen_[LL_PRNOPT_TARGET] = o.ziel;
    // At least one copy, even when the dialog gives 0 or less.
    druckOptionen_[LL_PRNOPT_COPIES] = std::max(1, o.kopien);
    // A last page of 0 or less means no limit.
    druckOptionen_[LL_PRNOPT_LASTPAGE] = o.letzteSeite > 0 ? o.letzteSeite : std::numeric_limits<int>::max();
    druckerName_ = o.drucker;
    pdfDatei_ = o.pdfDatei;
    sortierung_ = o.sortierung;
    // Asked again, as the dialog may have picked another printer.
    druckOptionen_[LL_PRNOPT_PRINTER_CANCOPY] = oberflaeche().druckerKannKopien(druckerName_) ? 1 : 0;
    return LL_OK;
}

// An index of -1 or beyond the list gives an empty text.
QString Job::PrintGetSortOrder() const { return sortierungen_.value(sortierung_); }

int Job::PrintSetBoxText(const QString& text, int prozent)
{
    // boxText is true when the user cancelled in the progress box; boxAbbruch_ makes PrintEnd
    // report that cancel.
    if (oberflaeche().boxText(text, prozent)) {
        abgebrochen_ = true;
        boxAbbruch_ = true;
        return LL_ERR_USER_ABORTED;
    }
    // Once cancelled, every later call answers LL_ERR_USER_ABORTED.
    return abgebrochen_ ? LL_ERR_USER_ABORTED : LL_OK;
}

bool Job::ausgabeOeffnen()
{
    // Opened once per print; later calls find it open.
    if (aus_)
        return true;
    // Without a layout the page is 210 × 297 mm.
    const QSizeF papier = layout_ ? layout_->papier : QSizeF(210, 297);
    auto a = std::make_unique<Ausgabe>();
    const int ziel = static_cast<int>(PrintGetOption(LL_PRNOPT_TARGET));
    if (ziel == ZielDrucker) {
        bool kannKopien = false;
        a->geraet = oberflaeche().drucker(druckerName_, static_cast<int>(PrintGetOption(LL_PRNOPT_COPIES)), kannKopien);
        // No printer gives LL_ERR_NOPRINTER with the message druckerFehlt makes, and no output.
        if (!a->geraet) {
            geraeteFehler_ = LL_ERR_NOPRINTER;
            geraeteFehlerText_ = oberflaeche().druckerFehlt(druckerName_);
            return false;
        }
        a->geraet->setPageSize(QPageSize(papier, QPageSize::Millimeter));
    } else {
        QString datei;
        if (ziel == ZielPdfDatei) {
            datei = pdfDatei_;
        } else {
            // Payslips: created exclusively, readable by the user only, in the private folder.
            QTemporaryDir* ordner = vorschauOrdner();
            // Created exclusively under a random name in the private folder. Replacing vorschau_
            // deletes the previous QTemporaryFile, which removes its file.
            auto neu = ordner ? std::make_unique<QTemporaryFile>(ordner->filePath(QStringLiteral("vorschau-XXXXXX.pdf"))) : nullptr;
            if (!neu || !neu->open()) {
                geraeteFehler_ = LL_ERR_PRINTING;
                return false;
            }
            vorschau_ = std::move(neu);
            datei = vorschau_->fileName();
            // Kept apart from vorschau_ so that PreviewDisplay and PreviewDeleteFiles know the
            // path.
            vorschauDatei_ = datei;
        }
        if (datei.isEmpty()) {
            geraeteFehler_ = LL_ERR_PRINTING;
            geraeteFehlerText_ = QStringLiteral("Es ist keine PDF-Datei für die Ausgabe angegeben.");
            return false;
        }
        std::unique_ptr<QPdfWriter> pdf;
        if (ziel == ZielPdfDatei) {
            const QFileInfo info(datei);
            const QDir ordner = info.absoluteDir();
            // The new PDF goes to a temporary file beside the old one; PrintEnd commits it or
            // discards it.
            a->datei = std::make_unique<QSaveFile>(info.absoluteFilePath());
            if (!ordner.exists() || !a->datei->open(QIODevice::WriteOnly)) {
                geraeteFehler_ = LL_ERR_PRINTING;
                geraeteFehlerText_ = ordner.exists()
                                         ? QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.\rBitte prüfen Sie, ob der Ordner "
                                                          "\"%2\" beschreibbar ist und die Datei nicht von einem anderen Programm geöffnet ist.")
                                               .arg(QDir::toNativeSeparators(info.absoluteFilePath()), QDir::toNativeSeparators(ordner.path()))
                                         : QStringLiteral("Der Ordner \"%1\" für die PDF-Datei existiert nicht.\rBitte wählen Sie einen vorhandenen Ordner.")
                                               .arg(QDir::toNativeSeparators(ordner.path()));
                return false;
            }
            // Only the owner may read and write the new file.
            a->datei->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            pdf = std::make_unique<QPdfWriter>(a->datei.get());
        } else {
            // The preview writer writes into the temporary file already opened.
            pdf = std::make_unique<QPdfWriter>(vorschau_.get());
        }
        // 1200 dpi makes f about 47.24 device units per mm.
        pdf->setResolution(1200);
        pdf->setCreator(QStringLiteral("ZQ-Lohn"));
        pdf->setTitle(layout_ ? layout_->beschreibung : QString());
        pdf->setPageSize(QPageSize(papier, QPageSize::Millimeter));
        // No margins, so millimetre positions count from the page edge.
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        a->geraet = std::move(pdf);
    }
    // On failure the new Ausgabe is dropped with a, and aus_ stays empty.
    if (!a->maler.begin(a->geraet.get())) {
        geraeteFehler_ = LL_ERR_PRINTING;
        return false;
    }
    a->f = a->geraet->logicalDpiX() / 25.4;
    a->maler.setRenderHint(QPainter::Antialiasing, true);
    // Only a preview records; any other target drops an older recording.
    aufnahme_.reset();
    if (ziel == ZielVorschau) {
        aufnahme_ = std::make_unique<Aufnahme>();
        aufnahme_->f = a->f;
        aufnahme_->papier = papier;
    }
    aus_ = std::move(a);
    return true;
}

// In mm: the font height on the device divided by f.
double Job::schriftHoehe(const Schrift& s, bool fett) { return schriftEintrag(s, fett).hoehe; }

// Fonts by the layout's font entry (their addresses stay while the layout is loaded) and weight,
// so that a page of a thousand cells does not build a font a thousand times.
const Job::SchriftEintrag& Job::schriftEintrag(const Schrift& s, bool fett)
{
    const auto schluessel = std::make_pair(&s, fett);
    const auto it = aus_->schriften.find(schluessel);
    if (it != aus_->schriften.end())
        return it->second;
    // An entry without family or size takes the layout's; the layout font's bold applies only when
    // the entry sets neither.
    const QString familie = s.familie.isEmpty() ? layout_->schrift.familie : s.familie;
    const double groesse = s.groesse > 0 ? s.groesse : layout_->schrift.groesse;
    QFont font(familie);
    font.setPointSizeF(groesse);
    font.setBold(fett || s.fett || (s.familie.isEmpty() && s.groesse <= 0 && layout_->schrift.fett));
    font.setItalic(s.kursiv);
    // Unhinted, unkerned glyph runs keep words whole for anyone who reads the text back.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Nor typographic ligatures: "fl" drawn as one glyph reads back as U+FB02, and a search of the
    // PDF for "Pflegeversicherung" finds nothing. Qt shapes Latin text without its ligatures when a
    // letter spacing is set; at 100 % the advances stay exactly as they were, and with them every
    // width and line break (for the preview too, which uses these fonts).
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    // Measured on the target device, so heights match what is drawn there.
    const double hoehe = QFontMetricsF(font, aus_->ziel()).height() / aus_->f;
    return aus_->schriften.emplace(schluessel, SchriftEintrag{font, hoehe}).first->second;
}

// Draws a text into a box as QPainter::drawText(box, flags, text) does (the same lines, positions
// and clipping), but lays each text out only once per print.
void Job::textZeichnen(const SchriftEintrag& s, const QRectF& r, int flags, const QString& t)
{
    QPainter& p = aus_->maler;
    // Recorded before drawing, with the pen colour and the font's index. A replay calls this again
    // with aufnahme_ empty, so nothing is recorded twice.
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::Text, r, p.pen().color(), 0, flags, aufnahme_->nummer(s), t, {}});
    p.setFont(s.font);
    const std::optional<QString> schlicht = schlichterText(t, flags & Qt::TextSingleLine);
    // Right-to-left texts and those schlichterText refuses go to QPainter::drawText uncached.
    if (!schlicht || p.layoutDirection() == Qt::RightToLeft || t.isRightToLeft()) {
        p.drawText(r, flags, t);
        return;
    }
    const bool umbruch = flags & Qt::TextWordWrap;
    const TextSchluessel schluessel{&s, umbruch ? r.width() : 0, r.height(), t};
    auto it = aus_->texte.find(schluessel);
    if (it == aus_->texte.end()) {
        // Once 4096 texts are cached the whole cache is cleared and filled again.
        if (aus_->texte.size() >= 4096)   // names and amounts seldom come back; labels are laid out again
            aus_->texte.clear();
        GesetzterText g;
        const QFont font = p.font();   // resolved for the device
        g.layout = std::make_shared<QTextLayout>(*schlicht, font);
        QTextOption option;
        option.setTextDirection(p.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        g.layout->setTextOption(option);
        g.layout->setCacheEnabled(true);
        // A single-line text gets a width of 16777216 units, more than any page, so it never
        // breaks.
        const double zeilenBreite = umbruch ? std::max(0.0, r.width()) : double(0x01000000);
        const double durchschuss = QFontMetricsF(font).leading();
        double hoehe = -durchschuss;
        double breite = 0;
        g.layout->beginLayout();
        for (;;) {
            QTextLine zeile = g.layout->createLine();
            if (!zeile.isValid())
                break;
            zeile.setLineWidth(zeilenBreite);
            hoehe = std::ceil(hoehe + durchschuss);
            zeile.setPosition(QPointF(0, hoehe));
            hoehe += zeile.ascent() + zeile.descent();
            breite = std::max(breite, zeile.naturalTextWidth());
            // No lines are laid out below a full box; the last one may overhang and is then
            // clipped.
            if (hoehe >= r.height())
                break;
        }
        g.layout->endLayout();
        g.breite = breite;
        g.hoehe = hoehe;
        it = aus_->texte.insert(schluessel, std::move(g));
    }
    const GesetzterText& g = *it;
    // Bottom alignment starts at box height minus text height; centring at half of that: a box 100
    // high with text 40 high starts at 30.
    const double yoff = (flags & Qt::AlignBottom) ? r.height() - g.hoehe : (flags & Qt::AlignVCenter) ? (r.height() - g.hoehe) / 2 : 0;
    // Applied per line width, so each line of a right-aligned or centred text is aligned on its
    // own.
    const auto xoff = [&](double w) {
        return (flags & Qt::AlignRight) ? r.width() - w : (flags & Qt::AlignHCenter) ? (r.width() - w) / 2 : 0.0;
    };
    // Clipping only when the laid-out block leaves the box; save and restore keep the clip to this
    // text.
    const bool schneiden = !r.contains(QRectF(r.x() + xoff(g.breite), r.y() + yoff, g.breite, g.hoehe));
    if (schneiden) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < g.layout->lineCount(); ++i) {
        const QTextLine zeile = g.layout->lineAt(i);
        zeile.draw(&p, QPointF(r.x() + xoff(zeile.horizontalAdvance()), r.y() + yoff));
    }
    if (schneiden)
        p.restore();
}

bool Job::erlaubt(const QString& pfad) const
{
    // Resolves links and "..", and is empty for a path that does not exist, which is refused.
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    if (echt.isEmpty())
        return false;
    QStringList ordner = erlaubteOrdner_;
    if (!projektPfad_.isEmpty())
        ordner << QFileInfo(projektPfad_).absolutePath();
    for (const QString& o : ordner) {
        const QString e = QFileInfo(o).canonicalFilePath();
        // The '/' keeps a folder "/daten/abc" from admitting "/daten/abcdef/bild.png".
        if (!e.isEmpty() && echt.startsWith(e + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The drawing steps of a page, in device units; a preview keeps them for its print.
void Job::flaeche(const QRectF& r, const QColor& farbe)
{
    aus_->maler.fillRect(r, farbe);
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::Flaeche, r, farbe, 0, 0, 0, {}, {}});
}

void Job::rahmen(const QRectF& r, const QColor& farbe, double staerke)
{
    QPainter& p = aus_->maler;
    // The pen width comes in device units; callers multiply millimetres by f.
    p.setPen(QPen(farbe, staerke));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::Rahmen, r, farbe, staerke, 0, 0, {}, {}});
}

void Job::linie(QPointF von, QPointF bis, const QColor& farbe, double staerke)
{
    aus_->maler.setPen(QPen(farbe, staerke));
    aus_->maler.drawLine(von, bis);
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::Linie, QRectF(von, bis), farbe, staerke, 0, 0, {}, {}});
}

void Job::bildZeichnen(const QRectF& r, const QImage& bild)
{
    aus_->maler.drawImage(r, bild);
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::Bild, r, {}, 0, 0, 0, {}, bild});
}

void Job::neueSeite()
{
    aus_->ziel()->newPage();
    if (aufnahme_)
        aufnahme_->schritte.push_back({Aufnahme::Schritt::NeueSeite, {}, {}, 0, 0, 0, {}, {}});
}

bool Job::VorschauDrucken(QPagedPaintDevice& geraet)
{
    // Needs a recording and no print in progress, whose output would be overwritten.
    if (!aufnahme_ || aus_)
        return false;
    // Painted again without being recorded again; the recording stays for another print.
    std::unique_ptr<Aufnahme> a = std::move(aufnahme_);
    geraet.setPageSize(QPageSize(a->papier, QPageSize::Millimeter));
    // The printer is only borrowed: geraet stays empty, so resetting aus_ does not delete it.
    aus_ = std::make_unique<Ausgabe>();
    aus_->fremdesGeraet = &geraet;
    bool ok = aus_->maler.begin(&geraet);
    if (ok) {
        aus_->f = geraet.logicalDpiX() / 25.4;
        aus_->maler.setRenderHint(QPainter::Antialiasing, true);
        // Preview units to printer units: a 1200 dpi preview (f ≈ 47.24) on a 600 dpi printer (f ≈
        // 23.62) gives k = 0.5. Pen widths scale with it.
        const double k = aus_->f / a->f;
        const auto umgerechnet = [k](const QRectF& r) { return QRectF(r.topLeft() * k, r.size() * k); };
        for (const Aufnahme::Schritt& s : a->schritte) {
            switch (s.art) {
            case Aufnahme::Schritt::Flaeche: flaeche(umgerechnet(s.r), s.farbe); break;
            case Aufnahme::Schritt::Rahmen: rahmen(umgerechnet(s.r), s.farbe, s.staerke * k); break;
            case Aufnahme::Schritt::Linie: linie(s.r.topLeft() * k, s.r.bottomRight() * k, s.farbe, s.staerke * k); break;
            case Aufnahme::Schritt::Bild: bildZeichnen(umgerechnet(s.r), s.bild); break;
            case Aufnahme::Schritt::Text:
                aus_->maler.setPen(s.farbe);
                // Fonts come from the recording's deque; the fresh Ausgabe starts with an empty
                // text cache keyed by their addresses.
                textZeichnen(a->schriften[s.schrift], umgerechnet(s.r), s.flags, s.text);
                break;
            case Aufnahme::Schritt::NeueSeite: neueSeite(); break;
            }
        }
        ok = aus_->maler.end();
    }
    aus_.reset();
    // The recording is put back so the preview can be printed again.
    aufnahme_ = std::move(a);
    return ok;
}

void Job::objektZeichnen(const Objekt& o, QPointF versatz)
{
    if (!bedingungErfuellt(o.bedingung))
        return;
    QPainter& p = aus_->maler;
    // The object's position in mm, moved by versatz for a label cell, in device units.
    const QRectF r = aus_->px(o.position.translated(versatz));
    switch (o.art) {
    case Objekt::Text: {
        if (o.hintergrund.isValid())
            flaeche(r, o.hintergrund);
        if (o.rahmen)
            rahmen(r, o.farbe, o.staerke * aus_->f);
        const QString t = text(o.inhalt);
        // Background and frame are drawn even when the text is empty.
        if (t.isEmpty())
            return;
        p.setPen(o.farbe);
        int flags = Qt::TextWordWrap | Qt::AlignTop;
        flags |= o.ausrichtung == Ausrichtung::Rechts ? Qt::AlignRight : o.ausrichtung == Ausrichtung::Mitte ? Qt::AlignHCenter : Qt::AlignLeft;
        // With a frame or background the text keeps 1 mm from the sides and 0.5 mm from the top.
        const double rand = o.rahmen || o.hintergrund.isValid() ? 1.0 * aus_->f : 0;
        textZeichnen(schriftEintrag(o.schrift, false), r.adjusted(rand, rand * 0.5, -rand, 0), flags, t);
        return;
    }
    case Objekt::Linie:
        // A line is at least 0.05 mm wide.
        linie(r.topLeft(), r.bottomRight(), o.farbe, std::max(0.05, o.staerke) * aus_->f);
        return;
    case Objekt::Rechteck:
        if (o.hintergrund.isValid())
            flaeche(r, o.hintergrund);
        // A rectangle gets a frame only with a width above zero.
        if (o.staerke > 0)
            rahmen(r, o.farbe, o.staerke * aus_->f);
        return;
    case Objekt::Bild: {
        QImage bild;
        if (!o.quelle.isEmpty()) {
            if (const Wert* w = finde(o.quelle); w && w->typ == LL_DRAWING_HANDLE) {
                const auto it = bilder_.find(w->text.toLong());
                if (it != bilder_.end())
                    bild = it->second;
            }
        } else if (!o.datei.isEmpty() && !projektPfad_.isEmpty()) {
            const QString pfad = QFileInfo(projektPfad_).absoluteDir().filePath(o.datei);
            // A file named by the layout is read only when it lies inside an allowed folder or the
            // project folder.
            if (erlaubt(pfad))
                bild.load(pfad);
        }
        if (bild.isNull())
            return;
        // Scaled into the box keeping its aspect ratio, anchored at the top left.
        const QSizeF s = QSizeF(bild.size()).scaled(r.size(), Qt::KeepAspectRatio);
        bildZeichnen(QRectF(r.topLeft(), s), bild);
        return;
    }
    case Objekt::Pdf:
    case Objekt::Tabelle: return;   // drawn by their own steps
    }
}

void Job::objekteZeichnen(bool amEnde)
{
    // amEnde picks the objects drawn when a page ends rather than when it begins; tables and PDF
    // pages have their own steps.
    for (const Objekt& o : layout_->objekte)
        if (o.amSeitenende == amEnde && o.art != Objekt::Tabelle && o.art != Objekt::Pdf)
            objektZeichnen(o, {});
}

bool Job::seiteBeginnen()
{
    if (!ausgabeOeffnen())
        return false;
    // Every page but the first needs a new device page.
    if (seite_ > 0)
        neueSeite();
    ++seite_;
    seiteOffen_ = true;
    seiteBenutzt_ = false;
    kopfGedruckt_ = false;
    // Each page's table starts at the table object's top; kopfGedruckt_ makes the head print
    // again.
    if (const Objekt* t = layout_->tabelle())
        tabellenY_ = t->position.top();
    // Label projects draw their objects per label in Print instead.
    if (projektTyp_ != LL_PROJECT_LABEL)
        objekteZeichnen(false);
    return true;
}

void Job::seiteBeenden()
{
    // Ending a page that is not open does nothing, so it can be called more than once.
    if (!seiteOffen_)
        return;
    if (projektTyp_ != LL_PROJECT_LABEL)
        objekteZeichnen(true);
    seiteOffen_ = false;
}

void Job::pdfSeitenDrucken()
{
    for (const Objekt& o : layout_->objekte) {
        if (o.art != Objekt::Pdf || !bedingungErfuellt(o.bedingung))
            continue;
        const Wert* w = finde(o.quelle);
        // Only a file inside an allowed folder is read.
        if (!w || w->text.trimmed().isEmpty() || !erlaubt(w->text.trimmed()))
            continue;
        QPdfDocument dok;
        if (dok.load(w->text.trimmed()) != QPdfDocument::Error::None)
            continue;
        // A page of 595 × 842 pt renders at 150 dpi as 1240 × 1754 pixels.
        const double dpi = 150;
        for (int i = 0; i < dok.pageCount(); ++i) {
            if (i > 0) {
                // From its second page on, a PDF continues on a new page: the end objects close
                // the page before, and no start objects are drawn on the new one.
                seiteBeenden();
                neueSeite();
                ++seite_;
                seiteOffen_ = true;
            }
            const QSizeF punkte = dok.pagePointSize(i);
            const QImage bild = dok.render(i, (punkte * dpi / 72.0).toSize());
            const QRectF r = aus_->px(o.position);
            const QSizeF s = QSizeF(bild.size()).scaled(r.size(), Qt::KeepAspectRatio);
            bildZeichnen(QRectF(r.topLeft(), s), bild);
        }
    }
}

int Job::Print()
{
    if (!gestartet_ || !layout_)
        return LL_ERR_BAD_JOB;
    if (abgebrochen_)
        return LL_ERR_USER_ABORTED;
    if (projektTyp_ == LL_PROJECT_LABEL) {
        const Etikett& e = layout_->etikett;
        // A new page when none is open or all cells are used: 3 columns × 8 rows hold 24 labels.
        if (!seiteOffen_ || etikett_ >= e.spalten * e.zeilen) {
            seiteBeenden();
            if (!seiteBeginnen())
                return geraeteFehler_;
            etikett_ = 0;
        }
        // Labels fill row by row: label 7 of 3 columns sits in column 7 % 3 = 1, row 7 / 3 = 2,
        // each step being a label's size plus the gap.
        const QPointF versatz(e.rand.x() + (etikett_ % e.spalten) * (e.groesse.width() + e.abstand.width()),
                              e.rand.y() + (etikett_ / e.spalten) * (e.groesse.height() + e.abstand.height()));
        // Each object's condition is checked per label against the values defined for it.
        for (const Objekt& o : layout_->objekte)
            objektZeichnen(o, versatz);
        ++etikett_;
        return LL_OK;
    }
    // A card project gives each Print a page of its own; a list starts a new page only after table
    // lines were printed on the current one.
    if (seiteOffen_ && (projektTyp_ == LL_PROJECT_CARD || seiteBenutzt_))
        seiteBeenden();
    if (!seiteOffen_) {
        if (!seiteBeginnen())
            return geraeteFehler_;
        // PDF pages come right after the page's start objects.
        pdfSeitenDrucken();
    }
    return LL_OK;
}

double Job::zeilenHoehe(const Tabellenzeile& z)
{
    const Objekt& t = *layout_->tabelle();
    // Font height in mm times the spacing, plus 0.8 mm. A spacing below 2 applies to every line,
    // one of 2 or more only to data lines. Height 4 mm at spacing 1.2 gives 5.6 mm.
    return schriftHoehe(t.schrift, z.fett) * (t.zeilenAbstand < 2 || mehrzeilig(z) ? t.zeilenAbstand : 1.0) + 0.8;
}

// Data lines of a table whose lines are several text lines high (the wage tax table's six classes);
// its head and foot lines stay one line high.
bool Job::mehrzeilig(const Tabellenzeile& z) const
{
    const Objekt& t = *layout_->tabelle();
    // Decided by address: daten is a vector, so its lines lie between its first and last element,
    // and head and foot lines never do.
    return t.zeilenAbstand >= 2 && !t.daten.empty() && &z >= &t.daten.front() && &z <= &t.daten.back();
}

void Job::zeileZeichnen(const Tabellenzeile& z, double y)
{
    const Objekt& t = *layout_->tabelle();
    QPainter& p = aus_->maler;
    const double h = zeilenHoehe(z);
    const double links = t.position.left();
    double breite = 0;
    for (double s : t.spalten)
        breite += s;
    // Without column widths the table takes the object's width.
    if (t.spalten.empty())
        breite = t.position.width();
    if (z.hintergrund.isValid())
        flaeche(aus_->px(QRectF(links, y, breite, h)), z.hintergrund);
    if (z.linieOben)
        linie(aus_->px(QPointF(links, y)), aus_->px(QPointF(links + breite, y)), Qt::black, 0.2 * aus_->f);
    if (z.linieUnten)
        linie(aus_->px(QPointF(links, y + h)), aus_->px(QPointF(links + breite, y + h)), Qt::black, 0.2 * aus_->f);
    double x = links;
    for (std::size_t i = 0; i < z.zellen.size(); ++i) {
        // Cells beyond the given columns share the width equally: 180 mm and 4 cells give 45 mm
        // each.
        const double spalte = i < t.spalten.size() ? t.spalten[i] : breite / static_cast<double>(z.zellen.size());
        const Zelle& c = z.zellen[i];
        double w = spalte;
        // A left-aligned text may run on into the empty cells beside it, as a label of a sum does.
        if (c.ausrichtung == Ausrichtung::Links)
            for (std::size_t j = i + 1; j < t.spalten.size() && (j >= z.zellen.size() || z.zellen[j].inhalt.leer()); ++j)
                w += t.spalten[j];
        const QString s = text(c.inhalt);
        if (!s.isEmpty()) {
            p.setPen(Qt::black);
            // Lines several text lines high show the line breaks of a cell; others keep a cell on one line.
            const int flags = (mehrzeilig(z) ? int(Qt::AlignTop) : Qt::AlignVCenter | Qt::TextSingleLine)
                              | (c.ausrichtung == Ausrichtung::Rechts ? Qt::AlignRight
                                 : c.ausrichtung == Ausrichtung::Mitte ? Qt::AlignHCenter : Qt::AlignLeft);
            // The text keeps 0.8 mm from each side of its cell.
            textZeichnen(schriftEintrag(t.schrift, z.fett || c.fett), aus_->px(QRectF(x + 0.8, y, w - 1.6, h)), flags, s);
        }
        x += spalte;
    }
}

void Job::tabellenKopf()
{
    // Once per page; seiteBeginnen resets the flag.
    if (kopfGedruckt_)
        return;
    kopfGedruckt_ = true;
    for (const Tabellenzeile& z : layout_->tabelle()->kopf)
        if (bedingungErfuellt(z.bedingung)) {
            zeileZeichnen(z, tabellenY_);
            tabellenY_ += zeilenHoehe(z);
        }
}

int Job::zeilenDrucken(const std::vector<Tabellenzeile>& zeilen, bool summieren)
{
    if (!gestartet_ || !layout_)
        return LL_ERR_BAD_JOB;
    if (abgebrochen_)
        return LL_ERR_USER_ABORTED;
    const Objekt* t = layout_->tabelle();
    if (!t)
        return LL_ERR_NO_TABLEOBJECT;
    // A page is opened when none is, and its table head is drawn before any line.
    if (!seiteOffen_ && !seiteBeginnen())
        return geraeteFehler_;
    tabellenKopf();
    std::vector<const Tabellenzeile*> sichtbar;
    double h = 0;
    for (const Tabellenzeile& z : zeilen)
        if (bedingungErfuellt(z.bedingung)) {
            sichtbar.push_back(&z);
            h += zeilenHoehe(z);
        }
    // A line that does not fit goes to the next page, unless the page holds no line yet: then it
    // would never fit, and is printed all the same rather than asking for pages forever. Nothing
    // visible always fits.
    if (!sichtbar.empty() && tabellenY_ + h > t->position.bottom() + 0.01 && seiteBenutzt_)
        return LL_WRN_REPEAT_DATA;
    for (const Tabellenzeile* z : sichtbar) {
        zeileZeichnen(*z, tabellenY_);
        tabellenY_ += zeilenHoehe(*z);
    }
    // The page counts as used even when no line was visible.
    seiteBenutzt_ = true;
    // Each sum adds its source field; an empty or unreadable value adds nothing.
    if (summieren)
        for (const Summe& s : layout_->summen) {
            const Wert* w = finde(s.quelle);
            if (!w || w->text.trimmed().isEmpty())
                continue;
            try {
                summen_[s.name] += basis::Currency::ausText(w->text);
            } catch (const basis::Fehler&) {
            }
        }
    return LL_OK;
}

// Data lines are summed, foot lines are not. Without a layout or table the empty leer_ goes in and
// zeilenDrucken answers with its error.
int Job::PrintFields() { return zeilenDrucken(layout_ && layout_->tabelle() ? layout_->tabelle()->daten : leer_, true); }
int Job::PrintFieldsEnd() { return zeilenDrucken(layout_ && layout_->tabelle() ? layout_->tabelle()->fuss : leer_, false); }

int Job::PrintResetObjectStates()
{
    // Ends the current page without starting the next.
    seiteBeenden();
    return LL_OK;
}

int Job::PrintEnd(int option)
{
    (void)option;
    if (!gestartet_)
        return LL_OK;
    seiteBeenden();
    // An empty print still gives a file with one blank page, so that a preview can show it.
    const int ziel = static_cast<int>(PrintGetOption(LL_PRNOPT_TARGET));
    // Output is opened here for a print that drew nothing, giving a file with one blank page; a
    // printer is not opened.
    if (!aus_ && !abgebrochen_ && layout_ && ziel != ZielDrucker)
        ausgabeOeffnen();
    QString verworfen;
    if (aus_) {
        // The painter ends before the device is destroyed, and the writer finishes the file before
        // it is committed.
        aus_->maler.end();
        aus_->geraet.reset();
        if (aus_->datei) {
            if (abgebrochen_) {
                // After cancelWriting, commit keeps the old file; its name is reported as
                // discarded.
                aus_->datei->cancelWriting();
                verworfen = aus_->datei->fileName();
            }
            aus_->datei->commit();
        }
        aus_.reset();
        // Flushed so the preview reads the complete file.
        if (vorschau_)
            vorschau_->flush();
    }
    // Cancelled before any output existed: the chosen PDF path is reported all the same.
    if (abgebrochen_ && ziel == ZielPdfDatei && verworfen.isEmpty() && !pdfDatei_.isEmpty())
        verworfen = QFileInfo(pdfDatei_).absoluteFilePath();
    gestartet_ = false;
    oberflaeche().boxEnde();
    // The cancel message only for a cancel in the progress box, not in the options dialog.
    if (boxAbbruch_)
        oberflaeche().abgebrochen(verworfen);
    return abgebrochen_ ? LL_ERR_USER_ABORTED : LL_OK;
}

int Job::PreviewDisplay(const QString& pfad, const QString& titel)
{
    (void)pfad;
    if (!vorschauDatei_.isEmpty() && QFileInfo::exists(vorschauDatei_)) {
        Oberflaeche& o = oberflaeche();
        // Lets the preview window print the recording; removed afterwards so it does not outlive
        // this call.
        o.vorschauDrucken = [this](QPagedPaintDevice& geraet) { return VorschauDrucken(geraet); };
        o.vorschau(vorschauDatei_, titel);
        o.vorschauDrucken = nullptr;
    }
    return LL_OK;
}

int Job::PreviewDeleteFiles(const QString& pfad)
{
    (void)pfad;
    aufnahme_.reset();
    vorschau_.reset();   // removes the file
    if (!vorschauDatei_.isEmpty())
        QFile::remove(vorschauDatei_);
    // Until the next preview print, PreviewDisplay has nothing to show.
    vorschauDatei_.clear();
    return LL_OK;
}

} // namespace bericht
