/*
 * Supplies the wage-type window's lists and its settings for renumbering and deleting. The
 * income-tax letters and their option texts must stay index-aligned, because a letter's position
 * selects its text. The payment-period texts are a fixed list. The table and column lists go to
 * the shared DatensatzNrAendern and DatensatzLoeschen helpers.
 */
#include "stammdaten/Lohnart.h"

#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Konvertierung.h"

namespace stammdaten {

const QStringList& LohnsteuerBuchstaben()
{
    static const QStringList b = {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("p"), QStringLiteral("F"),
                                  QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("M")};
    return b;
}

// The letter's position matches its text's position in LohnsteuerOptionsTexte, e.g. "S" gives 5,
// "Sonstiger Bezug". The match is case-sensitive, so "P" gives 1 and "p" gives 2; an unknown
// letter gives -1.
int LohnsteuerOption(const QString& buchstabe)
{
    return static_cast<int>(LohnsteuerBuchstaben().indexOf(buchstabe));
}

QString SatzText(float satz)
{
    try {
        // A conversion failure shows "0" instead of throwing while the option list is built.
        return basis::CStr(basis::Wert(satz)).trimmed();
    } catch (const basis::Fehler&) {
        return QStringLiteral("0");
    }
}

// The last entry embeds the year's flat minijob tax rate from the constants, so the texts depend
// on the payroll year passed in.
QStringList LohnsteuerOptionsTexte(const konstanten::JahresKonstanten& k)
{
    return {QStringLiteral("Laufender Bezug"),
            QStringLiteral("Pauschale LSt(AG)"),
            QStringLiteral("Pauschale LSt(AN)"),
            QStringLiteral("Steuerfrei"),
            QStringLiteral("Netto-Bezug/-Abzug"),
            QStringLiteral("Sonstiger Bezug"),
            QStringLiteral("Minijob Pauschsteuer (") + SatzText(static_cast<float>(k.MinijobParameter.MinijobPauschalLSt.alsDouble())) + QStringLiteral(" %)")};
}

const QStringList& ZahlungszeitraumTexte()
{
    static const QStringList t = {QStringLiteral("Jahr"), QStringLiteral("Monat"), QStringLiteral("Woche"), QStringLiteral("Tag")};
    return t;
}

const NrAendernArt& LohnartNrAendernArt()
{
    // Renumbering carries the new number into the wage-type column of fixed pay, fixed deductions
    // and pay-run lines.
    static const NrAendernArt art{
        QStringLiteral("Lohnart"),
        QStringLiteral("Nr"),
        {{QStringLiteral("Festabzug"), QStringLiteral("Lohnart")},
         {QStringLiteral("Festbezug"), QStringLiteral("Lohnart")},
         {QStringLiteral("Lohnzeilen"), QStringLiteral("Lohnart")}},
        QStringLiteral("Bitte geben Sie die neue Lohnart-Nr ein."),
        999999,
    };
    return art;
}

NrAendernErgebnis LohnartNrAendern(data::Mandant& m, const QVariant& alteNr, long* neueNr)
{
    return DatensatzNrAendern(m, LohnartNrAendernArt(), alteNr, neueNr);
}

const LoeschArt& LohnartLoeschArt()
{
    // Nothing is deleted together with a wage type; its uses in fixed pay, fixed deductions and
    // pay-run lines are only counted for the question.
    static const LoeschArt art{
        QStringLiteral("Lohnart"),
        QStringLiteral("Nr"),
        {},
        {{{QStringLiteral("Festbezug"), QStringLiteral("Lohnart")}, QStringLiteral("feste Bezüge")},
         {{QStringLiteral("Festabzug"), QStringLiteral("Lohnart")}, QStringLiteral("feste Abzüge")},
         {{QStringLiteral("Lohnzeilen"), QStringLiteral("Lohnart")}, QStringLiteral("Lohnzeilen in Abrechnungen")}},
    };
    return art;
}

LoeschErgebnis LohnartLoeschen(data::Mandant& m, const QVariant& nr, const QString& titel)
{
    return DatensatzLoeschen(m, LohnartLoeschArt(), nr, titel);
}

} // namespace stammdaten
