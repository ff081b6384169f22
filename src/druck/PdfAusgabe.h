#pragma once
// Prints a PDF file (the copy of a sent wage tax return) through a report of the kind
// "PDFAusgabeLL", which receives the file's path in "Allgemeines.PDFAusgabeDatei".
#include "druck/DruckKontext.h"

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace druck {

void PdfAusgabeDrucken(data::Mandant& m, bericht::Job& job, const QString& pdfDatei, const DruckFenster& fenster, bool dialog,
                       int kopien);

} // namespace druck
