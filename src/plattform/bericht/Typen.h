#pragma once
// The numbers of the report job that the print path relies on: type codes of values, result codes,
// print option numbers and project types. They are the interface; everything behind them is ours.
#include <QString>

namespace bericht {

// Value types. Every value travels as text, pictures as a handle.
inline constexpr long LL_TEXT = 0x10000000;
inline constexpr long LL_NUMERIC = 0x08000000;
inline constexpr long LL_DATE_OLE = 0x04000002;   // day number since 30.12.1899, 1e100 for no date
inline constexpr long LL_BOOLEAN = 0x02000000;    // "T" or "F"
inline constexpr long LL_DRAWING_HANDLE = 0x20000004;

// Results.
inline constexpr int LL_OK = 0;
inline constexpr int LL_WRN_REPEAT_DATA = -998;    // did not fit: print the page and call again
inline constexpr int LL_ERR_USER_ABORTED = -99;
inline constexpr int LL_ERR_NOPRINTER = -11;
inline constexpr int LL_ERR_PRINTING = -12;
inline constexpr int LL_ERR_NO_TABLEOBJECT = -21;
inline constexpr int LL_ERR_NO_PROJECT = -22;      // no such file
inline constexpr int LL_ERR_BAD_PROJECTFILE = -24;  // damaged or not ours
inline constexpr int LL_ERR_BAD_JOB = -4;

// Project types (and the extension of each).
inline constexpr int LL_PROJECT_LABEL = 1;  // ".LBL"
inline constexpr int LL_PROJECT_LIST = 2;   // ".LST"
inline constexpr int LL_PROJECT_CARD = 3;   // ".CRD"

// Print options.
inline constexpr int LL_PRNOPT_COPIES = 0;
inline constexpr int LL_PRNOPT_PRINTER_CANCOPY = 3;
inline constexpr int LL_PRNOPT_LASTPAGE = 6;
inline constexpr int LL_PRNOPT_TARGET = 13;

// Output targets (option 13). 3 is ours: a PDF file chosen in the options dialog or set by the caller.
inline constexpr int ZielDrucker = 1;
inline constexpr int ZielVorschau = 2;
inline constexpr int ZielPdfDatei = 3;

// Options of the option-string call: 0 label, 3 card, 6 list give the project file's extension.
QString ErweiterungVonTyp(int projektTyp);
int TypVonErweiterung(const QString& pfad);   // 0 when the extension is none of ours

} // namespace bericht
