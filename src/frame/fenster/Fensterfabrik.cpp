/*
 * Keeps two registries keyed by window name: one of window factories and one of input handovers.
 * Each is a function-local static map, so it exists before the first registration. fensterErzeugen
 * looks up the call's name and falls back to a PlatzhalterFenster when no factory is registered,
 * the stored function is empty or it returns null. eingabenUebergeben does the same lookup but
 * does nothing without a match. FensterTitel maps class names to captions. The placeholder lists
 * the call's inputs, formatted by wert, and copies each one as a dynamic property.
 */
#include "frame/fenster/Fensterfabrik.h"
#include "plattform/dialoge/Dialoge.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {
QMap<QString, FensterErzeuger>& fabriken()
{
    static QMap<QString, FensterErzeuger> f;
    return f;
}

QString wert(const QVariant& v)
{
    // Only a variant that holds exactly a dialoge::Schrift is formatted as its name and size; e.g.
    // a font "Sans" of size 9 gives "Sans 9".
    if (v.canConvert<dialoge::Schrift>() && v.userType() == qMetaTypeId<dialoge::Schrift>()) {
        const auto s = v.value<dialoge::Schrift>();
        return s.name + QLatin1Char(' ') + QString::number(s.groesse);
    }
    // Lists are formatted recursively, each element by these same rules, inside parentheses; e.g.
    // a list of 1 and 2 gives "(1, 2)".
    if (v.userType() == QMetaType::QVariantList) {
        QStringList teile;
        for (const QVariant& x : v.toList())
            teile << wert(x);
        return QLatin1Char('(') + teile.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Any other value uses QVariant::toString, which gives an empty string for types it cannot
    // convert.
    return v.toString();
}
} // namespace

// Registering the same name again replaces the earlier factory.
void registriereFenster(const QString& name, FensterErzeuger erzeuger) { fabriken()[name] = std::move(erzeuger); }

namespace {
QMap<QString, EingabenUebergabe>& uebergaben()
{
    static QMap<QString, EingabenUebergabe> u;
    return u;
}
} // namespace

void registriereEingabenUebergabe(const QString& name, EingabenUebergabe uebergabe)
{
    uebergaben()[name] = std::move(uebergabe);
}

void eingabenUebergeben(QWidget* fenster, const FensterAufruf& aufruf)
{
    const auto it = uebergaben().constFind(aufruf.name);
    // Does nothing for a null window, an unregistered name or an empty function.
    if (fenster && it != uebergaben().constEnd() && *it)
        (*it)(fenster, aufruf);
}

QWidget* fensterErzeugen(const FensterAufruf& aufruf, QWidget* eltern)
{
    const auto it = fabriken().constFind(aufruf.name);
    // A factory that returns null is treated like a missing one, so the caller always gets a
    // window.
    if (it != fabriken().constEnd() && *it)
        if (QWidget* w = (*it)(aufruf, eltern))
            return w;
    return new PlatzhalterFenster(aufruf, eltern);
}

QString FensterTitel(const FensterAufruf& a)
{
    static const QMap<QString, QString> titel = {
        {QStringLiteral("Personal"), QStringLiteral("Personaldaten")},
        {QStringLiteral("LohnMask"), QStringLiteral("Lohnarten")},
        {QStringLiteral("KKMask"), QStringLiteral("Krankenkassen")},
        {QStringLiteral("AbrgMask"), QStringLiteral("Abrechnung bearbeiten")},
        {QStringLiteral("Prfg"), QStringLiteral("Abrechnungen prüfen")},
        {QStringLiteral("Mandant"), QStringLiteral("Mandanten bearbeiten")},
        {QStringLiteral("ListeFrm"), QStringLiteral("Liste")},
        {QStringLiteral("LohnKonto"), QStringLiteral("Lohnkonto")},
        {QStringLiteral("LStAnm"), QStringLiteral("Lohnsteuer-Anmeldung")},
        {QStringLiteral("KKAbrg"), QStringLiteral("Krankenkassen-Abrechnung")},
        {QStringLiteral("KKMeldewesen"), QStringLiteral("Krankenkassen-Meldewesen")},
        {QStringLiteral("LStTab"), QStringLiteral("Lohnsteuertabelle")},
        {QStringLiteral("MonAbschluss"), QStringLiteral("Monatsabschluß / Buchungsliste")},
        {QStringLiteral("JahresWechsel"), QStringLiteral("Jahreswechsel")},
        {QStringLiteral("FiBuKonten"), QStringLiteral("FiBu-Konten für Buchungs-Schnittstelle")},
        {QStringLiteral("mElsterELStAM"), QStringLiteral("Elektronische Lohnsteuerkarten bearbeiten (ELStAM)")},
        {QStringLiteral("mElsterLStBescheinigung"), QStringLiteral("Elster-Datenübergabe")},
        {QStringLiteral("ZipSicherung"), QStringLiteral("Datensicherung")},
        {QStringLiteral("MandWechsel"), QStringLiteral("Mandanten")},
        {QStringLiteral("MandKopie"), QStringLiteral("Mandanten-Daten umkopieren")},
        {QStringLiteral("Archivierung"), QStringLiteral("Archivierungsfunktion")},
        {QStringLiteral("WebUpdate"), QStringLiteral("Web-Update")},
    };
    // LGrpMask serves two kinds of data. Input DatArt 2 gives the bank-details caption. Any other
    // or missing value gives the wage-group caption, because toInt of an absent value is 0.
    if (a.name == QLatin1String("LGrpMask"))
        return a.eingaben.value(QStringLiteral("DatArt")).toInt() == 2 ? QStringLiteral("Bankverbindungen bearbeiten")
                                                                       : QStringLiteral("Lohngruppen bearbeiten");
    // A name not in the table keeps the class name as its caption.
    return titel.value(a.name, a.name);
}

PlatzhalterFenster::PlatzhalterFenster(const FensterAufruf& aufruf, QWidget* eltern)
    : QDialog(eltern), eingaben_(aufruf.eingaben)
{
    setObjectName(aufruf.name);
    setWindowTitle(FensterTitel(aufruf));
    setProperty("platzhalter", true);
    QStringList zeilen;
    zeilen << QStringLiteral("Dieses Fenster wird in einer späteren Ausbaustufe bereitgestellt.");
    for (auto it = eingaben_.cbegin(); it != eingaben_.cend(); ++it) {
        // Each input becomes a dynamic property of the same name, so code can read it as it would
        // read a form property. The key is passed as UTF-8 because setProperty takes a C string.
        setProperty(it.key().toUtf8().constData(), it.value());
        zeilen << it.key() + QStringLiteral(": ") + wert(it.value());
    }
    auto* text = new QLabel(zeilen.join(QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("Eingaben"));
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    // The only button rejects, so exec of a modal placeholder returns Rejected.
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(text);
    l->addStretch();
    l->addWidget(schliessen, 0, Qt::AlignRight);
    resize(480, 240);
}

} // namespace frame
