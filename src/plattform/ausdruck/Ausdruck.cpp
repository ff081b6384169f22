/*
 * Evaluates an arithmetic expression by recursive descent over a QStringView without copying it.
 * Leser keeps one read index i_ into the text, and summe, produkt and faktor each call the next
 * level down and advance that index, so a parenthesis re-enters summe one level deeper. The first
 * error found is kept in f_ with its index in pos_. Every loop stops once f_ is set, and lauf
 * turns that state into an Ergebnis. Auswerten builds a fresh Leser for each call, so no state
 * carries over between texts.
 */
#include "plattform/ausdruck/Ausdruck.h"

#include <charconv>
#include <cmath>

namespace ausdruck {

namespace {

// Recursive descent:
//   summe   := produkt (('+' | '-') produkt)*
//   produkt := faktor (('*' | '/') faktor)*
//   faktor  := ('+' | '-')* (zahl | '(' summe ')')
class Leser {
public:
    explicit Leser(QStringView t) : t_(t) {}

    // After the expression only blanks may follow, then at most one '=' and more blanks. Anything
    // else left over is an error at its index, so "3+4=" gives 7 but "3=4" fails at index 2, the
    // '4'.
    Ergebnis lauf()
    {
        leerraum();
        // A text of only blanks is Leer. Its position is the text length, because pos_ is still
        // -1.
        if (i_ == t_.size())
            return fehler(Fehler::Leer);
        const double w = summe(0);
        if (f_ == Fehler::Keiner) {
            leerraum();
            if (i_ < t_.size() && t_[i_] == QLatin1Char('=')) {
                ++i_;
                leerraum();
            }
            if (i_ < t_.size())
                setze(Fehler::UnerwartetesZeichen);
        }
        if (f_ != Fehler::Keiner)
            return fehler(f_);
        Ergebnis e;
        // -0.0 compares equal to 0.0, so "0*-1" yields plain 0.
        e.wert = w == 0.0 ? 0.0 : w;   // no "-0"
        return e;
    }

private:
    Ergebnis fehler(Fehler f) const
    {
        Ergebnis e;
        e.fehler = f;
        // Every recorded error has set pos_; only Leer leaves it at -1 and uses the current index
        // instead.
        e.position = pos_ >= 0 ? pos_ : i_;
        return e;
    }

    // Keeps only the first error, so an outer level that also stumbles cannot overwrite the cause
    // found deeper.
    void setze(Fehler f)
    {
        if (f_ == Fehler::Keiner) {
            f_ = f;
            pos_ = i_;
        }
    }

    void leerraum()
    {
        while (i_ < t_.size()) {
            const char16_t c = t_[i_].unicode();
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f' && c != u'\v')
                break;
            ++i_;
        }
    }

    bool endlich(double w)
    {
        if (std::isfinite(w))
            return true;
        setze(Fehler::Ueberlauf);
        return false;
    }

    // Left-associative: "10-3-2" folds as (10-3)-2 = 5. The loop stops at any character that is
    // not + or -, leaving it for the caller: a ')' for faktor, anything else for lauf.
    double summe(int tiefe)
    {
        double links = produkt(tiefe);
        while (f_ == Fehler::Keiner) {
            leerraum();
            if (i_ == t_.size()) break;
            const char16_t op = t_[i_].unicode();
            if (op != u'+' && op != u'-') break;
            ++i_;
            const double rechts = produkt(tiefe);
            if (f_ != Fehler::Keiner) break;
            links = op == u'+' ? links + rechts : links - rechts;
            // Adding two finite values can still reach infinity; endlich then records Ueberlauf at
            // the current index.
            if (!endlich(links)) break;
        }
        return links;
    }

    double produkt(int tiefe)
    {
        double links = faktor(tiefe);
        while (f_ == Fehler::Keiner) {
            leerraum();
            if (i_ == t_.size()) break;
            const char16_t op = t_[i_].unicode();
            if (op != u'*' && op != u'/') break;
            // The operator's index is kept so that division by zero is reported at the '/' and not
            // after the divisor. Writing f_ directly is sound here because f_ was just checked to
            // be Keiner.
            const qsizetype opPos = i_;
            ++i_;
            const double rechts = faktor(tiefe);
            if (f_ != Fehler::Keiner) break;
            if (op == u'/') {
                // -0.0 also compares equal, so "1/-0" is DivisionDurchNull too.
                if (rechts == 0.0) {
                    f_ = Fehler::DivisionDurchNull;
                    pos_ = opPos;
                    break;
                }
                links /= rechts;
            } else {
                links *= rechts;
            }
            if (!endlich(links)) break;
        }
        return links;
    }

    double faktor(int tiefe)
    {
        // Signs are counted in a loop, so a long run of them costs no stack.
        bool negativ = false;
        int zeichen = 0;
        while (true) {
            leerraum();
            if (i_ == t_.size()) {
                setze(Fehler::Unvollstaendig);
                return 0.0;
            }
            const char16_t c = t_[i_].unicode();
            // Each '-' flips negativ and '+' is skipped. In "3000--5", summe takes the first '-'
            // as the operator and faktor reads "-5", giving 3000-(-5) = 3005.
            if (c == u'-') negativ = !negativ;
            else if (c != u'+') break;
            ++i_;
            // More than 10*MaxTiefe (2000) signs before one operand is ZuTief.
            if (++zeichen > 10 * MaxTiefe) {
                setze(Fehler::ZuTief);
                return 0.0;
            }
        }
        double w = 0.0;
        const char16_t c = t_[i_].unicode();
        if (c == u'(') {
            // The top level runs at depth 0, so the k-th open parenthesis is met at depth k-1, and
            // the 201st gives ZuTief at its '('.
            if (tiefe >= MaxTiefe) {
                setze(Fehler::ZuTief);
                return 0.0;
            }
            const qsizetype auf = i_;
            ++i_;
            w = summe(tiefe + 1);
            if (f_ != Fehler::Keiner)
                return 0.0;
            leerraum();
            // A text ending inside a parenthesis reports the opening '(' at index auf, e.g.
            // "2*(3+4" gives KlammerFehlt at index 2.
            if (i_ == t_.size()) {
                f_ = Fehler::KlammerFehlt;
                pos_ = auf;
                return 0.0;
            }
            // Any other character here, like the '4' in "(3 4)", is UnerwartetesZeichen at that
            // index.
            if (t_[i_] != QLatin1Char(')')) {
                setze(Fehler::UnerwartetesZeichen);
                return 0.0;
            }
            ++i_;
        } else if ((c >= u'0' && c <= u'9') || c == u'.') {
            w = zahl();
            if (f_ != Fehler::Keiner)
                return 0.0;
        } else {
            setze(Fehler::UnerwartetesZeichen);
            return 0.0;
        }
        return negativ ? -w : w;
    }

    double zahl()
    {
        // Digits, at most one point, at least one digit. Read with from_chars, which is exact and
        // does not depend on the locale; the digits are copied to a small buffer, long ones are
        // read in a second buffer on the stack as far as it reaches.
        const qsizetype anfang = i_;
        bool punkt = false, ziffer = false;
        while (i_ < t_.size()) {
            const char16_t c = t_[i_].unicode();
            if (c >= u'0' && c <= u'9') ziffer = true;
            else if (c == u'.' && !punkt) punkt = true;
            else break;
            ++i_;
        }
        // A point without digits rewinds i_, so the error points at the point itself.
        if (!ziffer) {
            i_ = anfang;
            setze(Fehler::UnerwartetesZeichen);
            return 0.0;
        }
        char puffer[512];
        const qsizetype laenge = i_ - anfang;
        // Example: 600 digits without a point have an integer part over 400 digits and are
        // Ueberlauf at once. 600 digits after "0." are cut to their first 512 characters.
        if (laenge > static_cast<qsizetype>(sizeof puffer)) {
            // More than 512 characters: beyond any double when the integer part is that long;
            // otherwise the digits after the first 512 cannot change the double read.
            qsizetype ganz = 0;
            while (ganz < laenge && t_[anfang + ganz] != QLatin1Char('.')) ++ganz;
            if (ganz > 400) {
                pos_ = anfang;
                f_ = Fehler::Ueberlauf;
                return 0.0;
            }
        }
        const qsizetype n = laenge < static_cast<qsizetype>(sizeof puffer) ? laenge : static_cast<qsizetype>(sizeof puffer);
        for (qsizetype k = 0; k < n; ++k)
            puffer[k] = static_cast<char>(t_[anfang + k].unicode());
        double w = 0.0;
        const auto r = std::from_chars(puffer, puffer + n, w);
        // A range error from from_chars or a non-finite value counts as Ueberlauf at the number's
        // first character.
        if (r.ec == std::errc::result_out_of_range || !std::isfinite(w)) {
            pos_ = anfang;
            f_ = Fehler::Ueberlauf;
            return 0.0;
        }
        // The whole copied span must be consumed; otherwise the number is rejected at its start.
        if (r.ec != std::errc() || r.ptr != puffer + n) {
            pos_ = anfang;
            f_ = Fehler::UnerwartetesZeichen;
            return 0.0;
        }
        return w;
    }

    // Only a view. The text must outlive the Leser, which holds because Auswerten uses it only
    // within the call.
    QStringView t_;
    qsizetype i_ = 0;
    Fehler f_ = Fehler::Keiner;
    // Stays -1 until an error is recorded.
    qsizetype pos_ = -1;
};

} // namespace

QString Ergebnis::fehlerText() const
{
    switch (fehler) {
    case Fehler::Keiner: return QString();
    case Fehler::Leer: return QStringLiteral("Der Ausdruck ist leer.");
    // position is a 0-based index; the messages show it 1-based.
    case Fehler::UnerwartetesZeichen: return QStringLiteral("Unerwartetes Zeichen an Position %1.").arg(position + 1);
    case Fehler::Unvollstaendig: return QStringLiteral("Der Ausdruck ist unvollständig.");
    case Fehler::KlammerFehlt: return QStringLiteral("Zur Klammer an Position %1 fehlt die schließende Klammer.").arg(position + 1);
    case Fehler::DivisionDurchNull: return QStringLiteral("Division durch Null");
    case Fehler::Ueberlauf: return QStringLiteral("Überlauf");
    case Fehler::ZuTief: return QStringLiteral("Der Ausdruck ist zu tief verschachtelt.");
    }
    return QString();
}

Ergebnis Auswerten(QStringView text) noexcept
{
    return Leser(text).lauf();
}

} // namespace ausdruck
