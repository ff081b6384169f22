#pragma once
// FontViewDLG: the font dialog with a preset face and size, through the dialog service. Sizes are
// whole points: a chosen 10.5 becomes 10, 11.5 becomes 12 (halves to even). A cancel returns false,
// or raises error 18 with CancelError.
#include <QString>

namespace frame {

class FontViewDLG {
public:
    QString FontName;
    long FontSize = 0;   // 0: no size preset
    bool CancelError = false;

    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }
    long Color() const { return color_; }   // the chosen colour; black, as the dialog offers none

    bool Show();

    // The font height asked for a size in points on a screen of dpi pixels per inch (negative: the
    // character height without internal leading): 10 points give -13 at 96 dpi, -17 at 120 dpi.
    static long SchriftHoehe(long punkte, double dpi);

private:
    bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
    long color_ = 0;
};

} // namespace frame
