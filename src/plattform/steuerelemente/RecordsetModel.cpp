/*
 * A table model for a grid that either reads its rows from a recordset or holds them itself,
 * depending on gebunden(). In bound mode, values are read through lesen_, a clone of rs_, at
 * absolute positions, while writes and deletes go through rs_. Read rows are cached in cache_ up
 * to CacheGrenze entries. Edits from the grid go into a single-row buffer (pufferZeile_, puffer_),
 * which wert() shows over the stored values until zeileSchreiben writes it or zeileVerwerfen drops
 * it. Signals emitted before and after column changes, updates and deletes let the window cancel
 * the step or suppress the message box. felderAufloesen maps columns to fields and must run again
 * whenever the columns or the recordset change.
 */
#include "plattform/steuerelemente/RecordsetModel.h"

#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/dialoge/Dialoge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace steuerelemente {

using basis::Wert;

namespace {

// Rows kept read; a larger grid reads again what scrolled out of sight.
constexpr int CacheGrenze = 4000;

// Used by spalteAendern to turn a checkbox's Bool input into -1/0 for numeric columns.
bool istZahlTyp(dao::Typ t)
{
    switch (t) {
    case dao::Typ::Byte: case dao::Typ::Integer: case dao::Typ::Long: case dao::Typ::Currency:
    case dao::Typ::Single: case dao::Typ::Double:
        return true;
    default:
        return false;
    }
}

// Throws a type-mismatch error that quotes the rejected input.
[[noreturn]] void keinWert(const QString& text)
{
    throw basis::Fehler(basis::fehlernr::Typenkonflikt,
                        QStringLiteral("Typen unverträglich: \"%1\"").arg(text));
}

[[noreturn]] void ueberlauf()
{
    throw basis::Fehler(basis::fehlernr::Ueberlauf, QStringLiteral("Überlauf"));
}

// Booleans travel as -1/0 where they are formatted or compared, as the program stores them.
Wert alsZahlFallsBoolean(const Wert& w)
{
    // Maps true to -1 and false to 0; values of any other type pass through unchanged.
    if (w.typeId() == QMetaType::Bool)
        return Wert(w.toBool() ? -1 : 0);
    return w;
}

// Decides whether an edit changed anything. Null equals only null. If either side is Currency,
// both sides are compared as Currency, and a failed conversion counts as unequal. Otherwise
// booleans compare as -1/0, so true equals -1.
bool gleich(const Wert& a, const Wert& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (basis::IstCurrency(a) || basis::IstCurrency(b)) {
        try {
            return basis::CCur(a) == basis::CCur(b);
        } catch (const basis::Fehler&) {
            return false;
        }
    }
    return alsZahlFallsBoolean(a) == alsZahlFallsBoolean(b);
}

// Null values and values that CBool cannot convert both count as false.
bool wahr(const Wert& w)
{
    if (w.isNull())
        return false;
    try {
        return basis::CBool(w);
    } catch (const basis::Fehler&) {
        return false;
    }
}

} // namespace

RecordsetModel::RecordsetModel(QObject* eltern) : QAbstractTableModel(eltern) {}

// --- columns ---

void RecordsetModel::setzeSpalten(std::vector<GitterSpalte> spalten)
{
    // An empty column list with a set recordset produces one column per field of rs_, each named,
    // captioned and bound by the field's name.
    beginResetModel();
    spalten_ = std::move(spalten);
    if (rs_.istGesetzt() && spalten_.empty()) {
        const dao::Fields f = rs_.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            GitterSpalte s;
            s.name = s.caption = s.feld = f[i].Name();
            spalten_.push_back(s);
        }
    }
    // Column indices may have changed, so the field mapping, the buffer and the cache are rebuilt.
    // Each unbound row is resized to the new column count: surplus values are dropped and new
    // columns start null.
    felderAufloesen();
    pufferLeeren(false);
    cacheLeeren();
    for (auto& z : ungebundeneZeilen_)
        z.resize(spalten_.size());
    endResetModel();
}

void RecordsetModel::aendereSpalte(int i, const std::function<void(GitterSpalte&)>& aenderung)
{
    if (i < 0 || i >= columnCount())
        return;
    // Only a change of the bound field requires a new field mapping and a reset; other changes,
    // such as caption or format, just repaint that column and its header.
    const QString feldVorher = spalten_[static_cast<size_t>(i)].feld;
    aenderung(spalten_[static_cast<size_t>(i)]);
    if (spalten_[static_cast<size_t>(i)].feld != feldVorher) {
        beginResetModel();
        felderAufloesen();
        cacheLeeren();
        endResetModel();
        return;
    }
    emit headerDataChanged(Qt::Horizontal, i, i);
    if (rowCount() > 0)
        emit dataChanged(index(0, i), index(rowCount() - 1, i));
}

// Column names are matched first, then bound field names, both case-insensitively. A column named
// "Ort" therefore wins over another column whose field is "Ort". Returns -1 when nothing matches.
int RecordsetModel::spalteNachName(const QString& name) const
{
    for (size_t i = 0; i < spalten_.size(); ++i)
        if (spalten_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    for (size_t i = 0; i < spalten_.size(); ++i)
        if (!spalten_[i].feld.isEmpty() && spalten_[i].feld.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// An explicit type wins; otherwise a bound column takes its field's type, and an unbound column is
// Boolean if it is a checkbox and Text if not. at() throws for a bad index.
dao::Typ RecordsetModel::typVon(int spalte) const
{
    const GitterSpalte& s = spalten_.at(static_cast<size_t>(spalte));
    if (s.typ)
        return *s.typ;
    if (spalteGebunden(spalte))
        return feldTyp_[static_cast<size_t>(spalte)];
    return s.stil == SpaltenStil::Kontrollkaestchen ? dao::Typ::Boolean : dao::Typ::Text;
}

// A column's own maxLaenge of 0 or more wins; otherwise bound text fields use their field size.
// The result 0 means no limit, because spalteAendern checks only values above 0.
int RecordsetModel::maxLaengeVon(int spalte) const
{
    const GitterSpalte& s = spalten_.at(static_cast<size_t>(spalte));
    if (s.maxLaenge >= 0)
        return s.maxLaenge;
    if (spalteGebunden(spalte) && feldTyp_[static_cast<size_t>(spalte)] == dao::Typ::Text)
        return static_cast<int>(feldGroesse_[static_cast<size_t>(spalte)]);
    return 0;
}

bool RecordsetModel::spalteGebunden(int spalte) const
{
    return spalte >= 0 && static_cast<size_t>(spalte) < feldIndex_.size() && feldIndex_[static_cast<size_t>(spalte)] >= 0;
}

void RecordsetModel::felderAufloesen()
{
    const size_t n = spalten_.size();
    feldIndex_.assign(n, -1);
    felder_.clear();   // (assigning a Field would set its value)
    feldTyp_.assign(n, dao::Typ::Text);
    feldGroesse_.assign(n, 0);
    // Fields are taken from the clone lesen_, so felder_ yields values at lesen_'s current
    // position; zeileLesen moves that position before reading.
    const bool offen = lesen_.istGesetzt();
    const dao::Fields f = offen ? lesen_.Fields() : dao::Fields();
    for (size_t i = 0; i < n; ++i) {
        const QString& name = spalten_[i].feld;
        // A column stays unbound (feldIndex_ -1 with an empty Field) when there is no recordset,
        // no field name, or the name is unknown to the recordset.
        if (!offen || name.isEmpty() || !f.enthaelt(name)) {
            felder_.emplace_back();
            continue;
        }
        felder_.emplace_back(f[name]);
        const dao::Field& fd = felder_.back();
        feldIndex_[i] = fd.OrdinalPosition();
        feldTyp_[i] = fd.Type();
        feldGroesse_[i] = fd.Size();
    }
}

// --- binding ---

void RecordsetModel::binden(const dao::Recordset& rs)
{
    beginResetModel();
    rs_ = rs;
    ungebundeneZeilen_.clear();
    try {
        // Rows are read through the clone, so paging through the grid moves lesen_ and not rs_. If
        // cloning or counting fails, the model is left empty.
        lesen_ = rs_.Clone();
        anzahl_ = static_cast<int>(rs_.RecordCount());
    } catch (const basis::Fehler&) {
        lesen_ = dao::Recordset();
        anzahl_ = 0;
    }
    if (spalten_.empty() && lesen_.istGesetzt()) {
        const dao::Fields f = lesen_.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            GitterSpalte s;
            s.name = s.caption = s.feld = f[i].Name();
            spalten_.push_back(s);
        }
    }
    felderAufloesen();
    pufferLeeren(false);
    cacheLeeren();
    fehler_.reset();
    // initialisiert_ is cleared and then tested at once, so spaltenInitialisieren fires after
    // every binden, once the reset is over and the new columns are visible.
    initialisiert_ = false;
    endResetModel();
    if (!initialisiert_) {
        initialisiert_ = true;
        emit spaltenInitialisieren();
    }
}

void RecordsetModel::neuLaden()
{
    beginResetModel();
    pufferLeeren(false);
    cacheLeeren();
    // Without a recordset only the buffer and the cache are dropped. With one, a fresh clone is
    // taken, so the fields must be resolved against it again.
    if (rs_.istGesetzt()) {
        try {
            lesen_ = rs_.Clone();
            anzahl_ = static_cast<int>(rs_.RecordCount());
        } catch (const basis::Fehler&) {
            lesen_ = dao::Recordset();
            anzahl_ = 0;
        }
        felderAufloesen();
    }
    endResetModel();
}

// --- unbound mode ---

void RecordsetModel::AddItem(const QString& zeile)
{
    // Parts are separated by ';' and converted by column type; a part that fails conversion is
    // kept as its text. Missing parts stay null and extra parts are ignored, so "1;abc" into a
    // Long and a Text column gives 1 and "abc".
    const QStringList teile = zeile.split(QLatin1Char(';'));
    std::vector<Wert> werte(spalten_.size());
    for (size_t i = 0; i < werte.size() && i < static_cast<size_t>(teile.size()); ++i) {
        const QString& t = teile[static_cast<qsizetype>(i)];
        try {
            werte[i] = wertAusEingabe(typVon(static_cast<int>(i)), t);
        } catch (const basis::Fehler&) {
            werte[i] = t;   // shown as given; an unbound grid holds what the window put in
        }
    }
    const int n = static_cast<int>(ungebundeneZeilen_.size());
    beginInsertRows(QModelIndex(), n, n);
    ungebundeneZeilen_.push_back(std::move(werte));
    anzahl_ = n + 1;
    endInsertRows();
}

void RecordsetModel::RemoveItem(int zeile)
{
    if (gebunden() || zeile < 0 || zeile >= static_cast<int>(ungebundeneZeilen_.size()))
        return;
    beginRemoveRows(QModelIndex(), zeile, zeile);
    // Removing the buffered row drops its changes, and a buffered row below the removed one moves
    // up by one.
    if (pufferZeile_ == zeile)
        pufferLeeren(false);
    else if (pufferZeile_ > zeile)
        --pufferZeile_;
    ungebundeneZeilen_.erase(ungebundeneZeilen_.begin() + zeile);
    anzahl_ = static_cast<int>(ungebundeneZeilen_.size());
    cacheLeeren();
    endRemoveRows();
}

void RecordsetModel::RemoveAll()
{
    if (gebunden())
        return;
    beginResetModel();
    ungebundeneZeilen_.clear();
    anzahl_ = 0;
    pufferLeeren(false);
    endResetModel();
}

void RecordsetModel::setzeErlaubt(bool hinzufuegen, bool aendern, bool loeschen)
{
    if (hinzufuegen != hinzufuegen_) {
        beginResetModel();
        hinzufuegen_ = hinzufuegen;
        // Turning adds off removes the new row at index anzahl_, so a buffer sitting on that row
        // is discarded. The reset is needed because rowCount changes by one.
        if (!hinzufuegen_ && pufferZeile_ >= anzahl_)
            pufferLeeren(false);
        endResetModel();
    }
    aendern_ = aendern;
    loeschen_ = loeschen;
}

// --- rows and values ---

int RecordsetModel::zeilenAnzahl() const { return anzahl_; }

const RecordsetModel::Zeile& RecordsetModel::zeileLesen(int zeile) const
{
    // Returns a reference into cache_, valid only until the cache next changes. Once 4000 rows are
    // cached, the whole cache is cleared rather than trimmed.
    auto it = cache_.constFind(zeile);
    if (it != cache_.constEnd())
        return *it;
    if (cache_.size() >= CacheGrenze)
        cache_.clear();
    Zeile z;
    z.werte.resize(spalten_.size());
    if (gebunden()) {
        if (lesen_.istGesetzt() && zeile >= 0 && zeile < anzahl_) {
            try {
                // felder_ are bound to lesen_'s fields, so positioning lesen_ first makes Value()
                // return this row. A failure leaves the row's values null.
                lesen_.SetAbsolutePosition(zeile);
                for (size_t i = 0; i < spalten_.size(); ++i)
                    if (feldIndex_[i] >= 0)
                        z.werte[i] = felder_[i].Value();
            } catch (const basis::Fehler&) {
                // A row deleted elsewhere shows empty until the grid is loaded again.
            }
        }
    } else if (zeile >= 0 && zeile < static_cast<int>(ungebundeneZeilen_.size())) {
        z.werte = ungebundeneZeilen_[static_cast<size_t>(zeile)];
        z.werte.resize(spalten_.size());
    }
    auto neu = cache_.insert(zeile, std::move(z));
    // If any column is unbound, zeileGeladen lets the window fill it through setzeUngebunden,
    // which writes into the cache entry just inserted. The entry is looked up again because the
    // receiver may have changed or cleared the cache; if it is gone, an all-null row is returned.
    if (gebunden() && zeile < anzahl_) {
        bool ungebundene = false;
        for (size_t i = 0; i < spalten_.size(); ++i)
            ungebundene = ungebundene || feldIndex_[i] < 0;
        if (ungebundene) {
            emit const_cast<RecordsetModel*>(this)->zeileGeladen(zeile);
            auto danach = cache_.constFind(zeile);
            if (danach == cache_.constEnd()) {
                leer_.werte.assign(spalten_.size(), Wert());
                return leer_;
            }
            return *danach;
        }
    }
    return *neu;
}

Wert RecordsetModel::gespeicherterWert(int zeile, int spalte) const
{
    if (spalte < 0 || spalte >= columnCount() || zeile < 0 || zeile >= rowCount())
        return {};
    // The new row at index anzahl_ has no stored values, so it reads as null.
    if (zeile >= anzahl_)
        return {};
    return zeileLesen(zeile).werte[static_cast<size_t>(spalte)];
}

Wert RecordsetModel::wert(int zeile, int spalte) const
{
    // Buffered edits of the changed row take precedence over stored values.
    if (zeile == pufferZeile_) {
        auto it = puffer_.find(spalte);
        if (it != puffer_.end())
            return it->second;
    }
    return gespeicherterWert(zeile, spalte);
}

// With a format, booleans are formatted as -1/0. Without one, Boolean columns show "-1"/"0", and a
// date at 00:00 shows only its day as dd.MM.yyyy. If conversion fails, the raw toString() is shown
// instead.
QString RecordsetModel::anzeigeVon(const Wert& w, dao::Typ typ, const QString& format)
{
    if (w.isNull())
        return format.isEmpty() ? QString() : basis::Format(w, format);
    try {
        if (!format.isEmpty())
            return basis::Format(alsZahlFallsBoolean(w), format);
        if (typ == dao::Typ::Boolean)
            return wahr(w) ? QStringLiteral("-1") : QStringLiteral("0");
        if (typ == dao::Typ::Date || basis::IstDatum(w)) {
            const QDateTime d = basis::CDate(w);
            return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd.MM.yyyy")) : basis::CStr(w);
        }
        if (w.typeId() == QMetaType::QString)
            return w.toString();
        return basis::CStr(w);
    } catch (const basis::Fehler&) {
        return w.toString();
    }
}

QString RecordsetModel::anzeigeText(int zeile, int spalte) const
{
    const GitterSpalte& s = spalten_.at(static_cast<size_t>(spalte));
    return anzeigeVon(wert(zeile, spalte), typVon(spalte), s.format);
}

QString RecordsetModel::eingabeText(int zeile, int spalte) const
{
    // The editor shows the value without grouping or rounding, so that nothing is lost by editing.
    return anzeigeVon(wert(zeile, spalte), typVon(spalte), QString());
}

Wert RecordsetModel::wertAusEingabe(dao::Typ typ, const QString& text)
{
    const QString t = text.trimmed();
    // Text and Memo keep their untrimmed input, so "  " stays two spaces; only a fully empty text
    // becomes null. All other types are trimmed first, and empty input becomes null.
    if (typ == dao::Typ::Text || typ == dao::Typ::Memo)
        return text.isEmpty() ? Wert() : Wert(text);
    if (t.isEmpty())
        return {};
    switch (typ) {
    case dao::Typ::Boolean: {
        bool b = false;
        try {
            b = basis::CBool(Wert(t));
        } catch (const basis::Fehler&) {
            keinWert(text);
        }
        return Wert(b);
    }
    case dao::Typ::Byte: case dao::Typ::Integer: case dao::Typ::Long: {
        bool ok = false;
        const double d = basis::ZahlAusText(t, &ok);
        if (!ok)
            keinWert(text);
        // Rounds half to even before the range check: 2.5 becomes 2 and 3.5 becomes 4. Byte input
        // "255.5" rounds to 256 and overflows.
        const double r = basis::RundeHalbGerade(d);
        const double grenzeUnten = typ == dao::Typ::Byte ? 0 : typ == dao::Typ::Integer ? -32768.0 : -2147483648.0;
        const double grenzeOben = typ == dao::Typ::Byte ? 255 : typ == dao::Typ::Integer ? 32767.0 : 2147483647.0;
        if (r < grenzeUnten || r > grenzeOben)
            ueberlauf();
        return Wert(static_cast<int>(r));
    }
    case dao::Typ::Single: case dao::Typ::Double: {
        bool ok = false;
        const double d = basis::ZahlAusText(t, &ok);
        // Non-finite numbers count as a type mismatch; Single also overflows above the largest
        // float.
        if (!ok || !std::isfinite(d))
            keinWert(text);
        if (typ == dao::Typ::Single) {
            if (std::fabs(d) > std::numeric_limits<float>::max())
                ueberlauf();
            return Wert(static_cast<float>(d));
        }
        return Wert(d);
    }
    case dao::Typ::Currency:
        return basis::alsWert(basis::Currency::ausText(t));
    case dao::Typ::Date: {
        // A time of 00:00 stores a date only; otherwise date and time are both kept.
        const QDateTime d = basis::CDate(Wert(t));
        if (d.time() == QTime(0, 0))
            return Wert(d.date());
        return Wert(d);
    }
    default:
        return Wert(text);
    }
}

// WertRolle writes without conversion, checks or events. It is refused while another row holds
// buffered changes.
void RecordsetModel::setzeWert(int zeile, int spalte, const Wert& w)
{
    if (spalte < 0 || spalte >= columnCount() || zeile < 0 || zeile >= rowCount())
        return;
    if (pufferZeile_ != zeile) {
        if (pufferZeile_ >= 0)
            return;   // another row holds unwritten changes; the grid writes it first
        pufferZeileSetzen(zeile);
    }
    puffer_[spalte] = w;
    const QModelIndex i = index(zeile, spalte);
    emit dataChanged(i, i);
}

void RecordsetModel::setzeUngebunden(int zeile, int spalte, const Wert& w)
{
    if (spalte < 0 || spalte >= columnCount())
        return;
    // In bound mode the value lives only in the cached row, so it is lost whenever that cache
    // entry is dropped.
    auto it = cache_.find(zeile);
    if (it != cache_.end())
        it->werte[static_cast<size_t>(spalte)] = w;
    // An unbound grid holds its rows itself: the value goes there too, or it would be lost when the
    // row is read again (after Esc, say), and the cell shows it at once. A bound row is being read
    // (zeileGeladen) when its unbound columns are set, so nothing is announced there.
    if (!gebunden() && zeile >= 0 && zeile < static_cast<int>(ungebundeneZeilen_.size())) {
        ungebundeneZeilen_[static_cast<size_t>(zeile)][static_cast<size_t>(spalte)] = w;
        emit dataChanged(index(zeile, spalte), index(zeile, spalte));
    }
}

bool RecordsetModel::spalteAendern(int zeile, int spalte, const Wert& eingabe)
{
    if (spalte < 0 || spalte >= columnCount() || zeile < 0 || zeile >= rowCount())
        return false;
    // Changes buffered on another row are written first; if that write fails, the new edit is
    // refused.
    if (pufferZeile_ >= 0 && pufferZeile_ != zeile && !zeileSchreiben())
        return false;
    const GitterSpalte& s = spalten_[static_cast<size_t>(spalte)];
    const dao::Typ typ = typVon(spalte);
    Wert neu;
    try {
        // Text is converted by column type. A Bool arriving at a numeric, non-Boolean column
        // becomes -1 or 0, and any other value is taken as it is.
        if (eingabe.typeId() == QMetaType::QString)
            neu = wertAusEingabe(typ, eingabe.toString());
        else if (eingabe.typeId() == QMetaType::Bool && typ != dao::Typ::Boolean && istZahlTyp(typ))
            neu = Wert(eingabe.toBool() ? -1 : 0);
        else
            neu = eingabe;
        const int max = maxLaengeVon(spalte);
        // The length limit applies only to text values, and only when it is above 0.
        if (max > 0 && neu.typeId() == QMetaType::QString && neu.toString().size() > max)
            throw basis::Fehler(dao::fehler::FeldZuKlein, QStringLiteral("Der Text ist länger als %1 Zeichen.").arg(max));
    } catch (const basis::Fehler& f) {
        bool zeigen = true;
        // Receivers may set zeigen to false to suppress the message box; the edit is refused
        // either way.
        emit eingabeFehler(spalte, f.nummer(), f.beschreibung(), zeigen);
        if (zeigen)
            dialoge::MsgBox(QStringLiteral("Fehler in Spalte: ") + s.caption + QStringLiteral("\rNr: ") +
                                QString::number(f.nummer()) + QLatin1Char('/') + f.beschreibung(),
                            dialoge::vbNurOK | dialoge::vbInformation);
        return false;
    }
    const Wert alt = wert(zeile, spalte);
    // An unchanged value returns true without buffering anything or emitting the update signals.
    if (gleich(alt, neu))
        return true;
    bool abbrechen = false;
    emit vorSpaltenUpdate(spalte, alt, abbrechen);
    if (abbrechen)
        return false;
    pufferZeileSetzen(zeile);
    puffer_[spalte] = neu;
    const QModelIndex i = index(zeile, spalte);
    emit dataChanged(i, i);
    emit nachSpaltenUpdate(spalte);
    return true;
}

// --- the changed row ---

void RecordsetModel::pufferLeeren(bool melden)
{
    // With melden set, the old row's selector is repainted so its marker disappears.
    const int vorher = pufferZeile_;
    pufferZeile_ = -1;
    puffer_.clear();
    if (melden && vorher >= 0 && vorher < rowCount())
        emit headerDataChanged(Qt::Vertical, vorher, vorher);
}

void RecordsetModel::pufferZeileSetzen(int zeile)
{
    if (pufferZeile_ == zeile)
        return;
    pufferZeile_ = zeile;
    emit headerDataChanged(Qt::Vertical, zeile, zeile);
}

void RecordsetModel::zeileAnzeigen(int zeile)
{
    if (zeile >= 0 && zeile < rowCount() && columnCount() > 0)
        emit dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
}

void RecordsetModel::meldeFehler(const QString& text, const basis::Fehler& f) const
{
    dialoge::MsgBox(text + QStringLiteral("\r\rNr: ") + QString::number(f.nummer()) + QStringLiteral("\rBeschreibung: ") +
                        f.beschreibung(),
                    dialoge::vbNurOK | dialoge::vbKritisch);
}

bool RecordsetModel::zeileSchreiben()
{
    if (pufferZeile_ < 0)
        return true;
    bool abbrechen = false;
    emit vorUpdate(abbrechen);
    // vorUpdate may cancel the write, or may itself write or drop the buffer; in the latter case
    // the row counts as done.
    if (abbrechen || pufferZeile_ < 0)
        return pufferZeile_ < 0;
    const int zeile = pufferZeile_;
    // A row at or beyond anzahl_ is the new row. It is added with AddNew, while an existing row is
    // located by its bookmark from lesen_ and edited.
    const bool neu = zeile >= anzahl_;
    try {
        if (gebunden()) {
            if (neu) {
                rs_.AddNew();
            } else {
                rs_.SetBookmark(bookmark(zeile));
                rs_.Edit();
            }
            // Only bound columns reach the recordset; buffered values of unbound columns are
            // discarded along with the buffer.
            for (const auto& [spalte, w] : puffer_)
                if (spalteGebunden(spalte))
                    rs_.Fields(spalten_[static_cast<size_t>(spalte)].feld).SetValue(w);
            rs_.Update();
        } else {
            std::vector<Wert> werte = neu ? std::vector<Wert>(spalten_.size()) : ungebundeneZeilen_[static_cast<size_t>(zeile)];
            for (const auto& [spalte, w] : puffer_)
                werte[static_cast<size_t>(spalte)] = w;
            if (neu)
                ungebundeneZeilen_.push_back(std::move(werte));
            else
                ungebundeneZeilen_[static_cast<size_t>(zeile)] = std::move(werte);
        }
    } catch (const basis::Fehler& f) {
        try {
            // Any pending edit is cancelled and errors from the cancel are ignored. The buffer is
            // kept, so the user can correct the row.
            if (gebunden() && rs_.EditMode() != dao::dbEditNone)
                rs_.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        fehler_ = f;
        bool zeigen = true;
        emit nachUpdate(zeigen);
        if (zeigen)
            meldeFehler(QStringLiteral("Fehler beim Speichern der Zeile!"), f);
        return false;
    }
    fehler_.reset();
    pufferLeeren();
    // The written row is dropped from the cache so that it is read back with its stored values.
    cache_.remove(zeile);
    if (neu) {
        const int vorher = anzahl_;
        // If the count grew by exactly one and the new record sits at the old end position, the
        // old new row becomes a data row and only one row is inserted. For example, with anzahl_
        // 10 the row at 11 is inserted and row 10 repainted. Otherwise the model is reset.
        anzahl_ = gebunden() ? static_cast<int>(rs_.RecordCount()) : static_cast<int>(ungebundeneZeilen_.size());
        bool amEnde = anzahl_ == vorher + 1;
        if (amEnde && gebunden()) {
            try {
                amEnde = zeileVon(rs_.LastModified()) == vorher;
            } catch (const basis::Fehler&) {
                amEnde = false;
            }
        }
        if (amEnde) {
            beginInsertRows(QModelIndex(), vorher + 1, vorher + 1);
            endInsertRows();
            zeileAnzeigen(vorher);
        } else {
            beginResetModel();
            cacheLeeren();
            endResetModel();
        }
    } else {
        zeileAnzeigen(zeile);
    }
    bool zeigen = false;
    // nachUpdate also fires on success, with zeigen false.
    emit nachUpdate(zeigen);
    return true;
}

void RecordsetModel::zeileVerwerfen()
{
    // With no buffered row this is harmless: removing row -1 from the cache does nothing, and
    // zeileAnzeigen ignores it.
    const int zeile = pufferZeile_;
    pufferLeeren();
    cache_.remove(zeile);
    zeileAnzeigen(zeile);
}

// --- delete ---

bool RecordsetModel::zeilenLoeschen(QList<int> zeilen)
{
    // Rows are sorted from the bottom up, duplicates are removed, and rows outside 0..anzahl_-1
    // are dropped; {2,5,2,9} with anzahl_ 8 becomes {5,2}. Deleting bottom-up keeps the remaining
    // indices valid.
    std::sort(zeilen.begin(), zeilen.end(), std::greater<int>());
    zeilen.erase(std::unique(zeilen.begin(), zeilen.end()), zeilen.end());
    zeilen.removeIf([this](int z) { return z < 0 || z >= anzahl_; });
    if (zeilen.isEmpty())
        return false;
    bool abbrechen = false;
    bool frage = true;
    // vorLoeschen can cancel the deletion or switch off the confirmation question.
    emit vorLoeschen(abbrechen, frage);
    if (abbrechen)
        return false;
    if (frage) {
        const QString text = zeilen.size() == 1 ? QStringLiteral("Soll die markierte Zeile gelöscht werden?")
                                                : QStringLiteral("Sollen die %1 markierten Zeilen gelöscht werden?").arg(zeilen.size());
        if (dialoge::MsgBox(text, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2) != dialoge::vbJa)
            return false;
    }
    if (pufferZeile_ >= 0 && zeilen.contains(pufferZeile_))
        pufferLeeren();
    if (!gebunden()) {
        // RemoveItem also shifts the buffered row, and the descending order keeps each index
        // correct.
        for (int z : zeilen)
            RemoveItem(z);
        fehler_.reset();
        emit nachLoeschen();
        return true;
    }
    std::vector<dao::Bookmark> marken;
    // All bookmarks are collected before the first delete, because deleting shifts positions.
    for (int z : zeilen)
        marken.push_back(bookmark(z));
    // Several rows go together or not at all.
    std::optional<dao::Workspace> ws;
    // A transaction is used only when db_ is set and more than one row is deleted.
    if (db_ && marken.size() > 1)
        ws = db_->Workspace();
    try {
        if (ws)
            ws->BeginTrans();
        for (const auto& m : marken) {
            rs_.SetBookmark(m);
            rs_.Delete();
        }
        if (ws)
            ws->CommitTrans();
    } catch (const basis::Fehler& f) {
        // Only a transaction can be rolled back; a single failed delete is not undone. Either way
        // the model reloads, so it shows what the recordset now holds.
        if (ws) {
            try {
                ws->Rollback();
                rs_.Requery();
            } catch (const basis::Fehler&) {
            }
        }
        fehler_ = f;
        neuLaden();
        meldeFehler(QStringLiteral("Fehler beim Löschen!"), f);
        return false;
    }
    fehler_.reset();
    // Rows are removed one at a time from the bottom up, so each index still matches the view, and
    // a buffered row below them moves up.
    for (int z : zeilen) {
        beginRemoveRows(QModelIndex(), z, z);
        --anzahl_;
        if (pufferZeile_ > z)
            --pufferZeile_;
        endRemoveRows();
    }
    cacheLeeren();
    emit nachLoeschen();
    return true;
}

// --- positions ---

dao::Bookmark RecordsetModel::bookmark(int zeile) const
{
    if (zeile < 0 || zeile >= anzahl_)
        return {};
    // An unbound bookmark is the row number as decimal text; zeileVon turns it back into the row
    // number.
    if (!gebunden())
        return QByteArray::number(zeile);
    try {
        lesen_.SetAbsolutePosition(zeile);
        return lesen_.GetBookmark();
    } catch (const basis::Fehler&) {
        return {};
    }
}

int RecordsetModel::zeileVon(const dao::Bookmark& b) const
{
    if (b.isEmpty())
        return -1;
    if (!gebunden()) {
        bool ok = false;
        const int z = b.toInt(&ok);
        return ok && z >= 0 && z < anzahl_ ? z : -1;
    }
    try {
        lesen_.SetBookmark(b);
        return static_cast<int>(lesen_.AbsolutePosition());
    } catch (const basis::Fehler&) {
        return -1;
    }
}

void RecordsetModel::positionieren(int zeile)
{
    if (!gebunden() || zeile < 0 || zeile >= anzahl_)
        return;
    try {
        // rs_ is moved only when no edit is pending; errors are ignored.
        if (rs_.EditMode() == dao::dbEditNone)
            rs_.SetAbsolutePosition(zeile);
    } catch (const basis::Fehler&) {
    }
}

// --- QAbstractTableModel ---

int RecordsetModel::rowCount(const QModelIndex& eltern) const
{
    if (eltern.isValid())
        return 0;
    // When adds are allowed, an extra empty row follows the data rows.
    return anzahl_ + (hinzufuegen_ ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : static_cast<int>(spalten_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid())
        return {};
    const int z = index.row(), sp = index.column();
    const GitterSpalte& s = spalten_[static_cast<size_t>(sp)];
    switch (rolle) {
    case Qt::DisplayRole:
        // Checkbox columns show no text, only their check state.
        if (s.stil == SpaltenStil::Kontrollkaestchen)
            return {};
        return anzeigeText(z, sp);
    case Qt::EditRole:
        return eingabeText(z, sp);
    case Qt::CheckStateRole:
        if (s.stil != SpaltenStil::Kontrollkaestchen)
            return {};
        return wahr(wert(z, sp)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(s.ausrichtung | Qt::AlignVCenter);
    case WertRolle:
        return wert(z, sp);
    default:
        return {};
    }
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& w, int rolle)
{
    if (!index.isValid())
        return false;
    switch (rolle) {
    case Qt::EditRole:
        // Text goes through spalteAendern's conversion; a null input becomes an empty string and
        // thus null for most types.
        return spalteAendern(index.row(), index.column(), w.isNull() ? Wert(QString()) : Wert(w.toString()));
    case Qt::CheckStateRole:
        // The check state arrives as a Bool, which spalteAendern maps to -1/0 for numeric columns.
        return spalteAendern(index.row(), index.column(), Wert(w.toInt() == Qt::Checked));
    case WertRolle:
        // Reports success even when setzeWert refused the value because another row was buffered.
        setzeWert(index.row(), index.column(), w);
        return true;
    default:
        return false;
    }
}

QVariant RecordsetModel::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt >= 0 && abschnitt < columnCount())
        return spalten_[static_cast<size_t>(abschnitt)].caption;
    // The row selector marks the empty new row and the row with unwritten changes.
    if (richtung == Qt::Vertical && rolle == Qt::DisplayRole)
        return istNeueZeile(abschnitt) && abschnitt != pufferZeile_ ? QStringLiteral("*")
               : abschnitt == pufferZeile_                         ? QStringLiteral("✎")
                                                                   : QString();
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GitterSpalte& s = spalten_[static_cast<size_t>(index.column())];
    const bool neu = istNeueZeile(index.row());
    // Locked columns are never writable; otherwise the new row follows hinzufuegen_ and all other
    // rows follow aendern_.
    const bool schreibbar = !s.gesperrt && (neu ? hinzufuegen_ : aendern_);
    if (s.stil == SpaltenStil::Kontrollkaestchen) {
        if (schreibbar)
            f |= Qt::ItemIsUserCheckable;
    } else if (schreibbar) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

} // namespace steuerelemente
