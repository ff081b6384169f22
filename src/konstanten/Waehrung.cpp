#include "konstanten/Waehrung.h"
#include "konstanten/JahresKonstantenIntern.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace konstanten {

using basis::Currency;

namespace {

WaehrungsAnbindung anbindung;

// Rounds to cents the way the payroll rounds converted amounts: on the number's decimal text with
// fifteen significant digits, halves away from zero (53378.869... gives 53378.87).
Currency aufCentGerundet(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > 1e15)
        throw basis::Fehler(basis::fehlernr::Ueberlauf, QStringLiteral("Überlauf"));
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(x)); // "d.dddddddddddddde+XX"
    long long ziffern = 0;
    const char* z = text;
    for (; *z != 'e'; ++z) {
        if (*z >= '0' && *z <= '9')
            ziffern = ziffern * 10 + (*z - '0');
    }
    const int exponent = std::atoi(z + 1);
    // text = ziffern * 10^(exponent - 14), so the amount in cent is ziffern * 10^(exponent - 12).
    const int stellen = exponent - 12;
    long long cent = 0;
    if (stellen >= 0) {
        cent = ziffern;
        for (int i = 0; i < stellen; ++i)
            cent *= 10;
    } else if (stellen > -17) {
        long long teiler = 1;
        for (int i = 0; i < -stellen; ++i)
            teiler *= 10;
        cent = ziffern / teiler;
        if (2 * (ziffern % teiler) >= teiler)
            ++cent;
    }
    return Currency::ausCent(x < 0 ? -cent : cent);
}

// The first day of month monat of year jahr; months outside 1 to 12 run into the neighbouring
// years as the date functions of the database do.
QDate ersterDesMonats(int jahr, int monat) { return QDate(jahr, 1, 1).addMonths(monat - 1); }

// The client's euro date; a client row that cannot be read counts as not converted, since without
// its euro date nothing may be divided.
QDate euroDatumDesMandanten()
{
    if (!anbindung.EuroDatumLesen)
        return {};
    try {
        return EuroDatumAlsDatum(anbindung.EuroDatumLesen());
    } catch (const basis::Fehler&) {
        return {};
    }
}

} // namespace

WaehrungsAnbindung& waehrungsAnbindung() { return anbindung; }

QDate EuroDatumAlsDatum(const QVariant& euroDatum)
{
    if (euroDatum.isNull() || !euroDatum.isValid())
        return {};
    switch (euroDatum.typeId()) {
    case QMetaType::QDate: return euroDatum.toDate();
    case QMetaType::QDateTime: return euroDatum.toDateTime().date();
    case QMetaType::QString: {
        const QString text = euroDatum.toString().trimmed();
        QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        return d.isValid() ? d : QDate();
    }
    default: return {};
    }
}

bool EuroPeriode(int jahr, int monat, const QDate& euroDatum)
{
    return jahr >= 1999 && euroDatum.isValid() && ersterDesMonats(jahr, monat) >= euroDatum;
}

void WaehrungAnwenden(JahresKonstanten& k, int jahr, bool euroAktiv)
{
    k.EuroAktiv = euroAktiv;
    k.Waehrung = euroAktiv ? QStringLiteral("EUR") : QStringLiteral("DM");

    // Start from the amounts of k's period, so that a second application cannot divide twice.
    const intern::DMBetraege b = intern::betraegeDerPeriode(k.Jahr, k.Monat, k.Bundesland);
    k.BemessungsgrenzeRVAV = b.BemessungsgrenzeRVAV;
    k.Geringverdienergrenze = b.Geringverdienergrenze;
    k.BemessungsgrenzeKVPV = b.BemessungsgrenzeKVPV;
    k.RVMindestBemessungsgrundlage = b.RVMindestBemessungsgrundlage;
    // From 2002 on the amounts are euro amounts already, also for a client not yet converted.
    if (!euroAktiv || jahr >= 2002)
        return;
    // An amount that cannot be converted stays in DM; the others are still converted.
    for (Currency* betrag : {&k.BemessungsgrenzeRVAV, &k.Geringverdienergrenze, &k.BemessungsgrenzeKVPV,
                             &k.RVMindestBemessungsgrundlage}) {
        try {
            *betrag = aufCentGerundet(betrag->alsDouble() / DMKurs);
        } catch (const basis::Fehler&) {
        }
    }
}

void WaehrungSetzen(JahresKonstanten& k, int jahr, int monat)
{
    WaehrungAnwenden(k, jahr, EuroPeriode(jahr, monat, euroDatumDesMandanten()));

    if (anbindung.InTransaktionAusfuehren) {
        try {
            anbindung.InTransaktionAusfuehren(QStringLiteral("UPDATE Mandanten SET Währung = ?"), QVariantList{k.Waehrung});
        } catch (const basis::Fehler&) {
            // The row keeps its former text; it is rewritten at the next call.
        }
    }
    if (anbindung.StatusleisteWaehrung)
        anbindung.StatusleisteWaehrung(k.Waehrung);
}

void WaehrungSetzen(int jahr, int monat)
{
    JahresKonstanten k = aktuell();
    WaehrungSetzen(k, jahr, monat);
    aktuellSetzen(std::move(k));
}

QString EuroMonat(int abrJahr, int monat, const QVariant& euroDatum)
{
    const QDate d = EuroDatumAlsDatum(euroDatum);
    const bool euro = d.isValid() && (abrJahr > d.year() || (abrJahr == d.year() && monat >= d.month()));
    return euro ? QStringLiteral("T") : QStringLiteral("F");
}

QString EuroMonat(int abrJahr, int monat)
{
    const QDate d = euroDatumDesMandanten();
    return EuroMonat(abrJahr, monat, d.isValid() ? QVariant(d) : QVariant());
}

} // namespace konstanten
