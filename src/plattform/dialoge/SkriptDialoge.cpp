/*
 * Answers each DialogDienst call from one queue of answers. Every call builds an Aufzeichnung and
 * hands it to naechste, which logs it in gezeigt_ and pops the front answer, or, when the queue is
 * empty, also logs it in unerwartet_ and lets the caller fall back to a default. Answers are taken
 * strictly in order whatever the dialog kind, so a test must queue them in the order its dialogs
 * appear.
 */
#include "plattform/dialoge/SkriptDialoge.h"

namespace dialoge {

QStringList SkriptDialoge::texte() const
{
    QStringList l;
    for (const auto& a : gezeigt_)
        l << a.text;
    return l;
}

// Every dialog lands in gezeigt_, answered or not; an unanswered one appears in both lists.
bool SkriptDialoge::naechste(const Aufzeichnung& a, QVariant* antwort)
{
    gezeigt_.push_back(a);
    if (antworten_.empty()) {
        unerwartet_.push_back(a);
        return false;
    }
    *antwort = antworten_.front();
    antworten_.pop_front();
    return true;
}

Antwort SkriptDialoge::meldung(const QString& text, int stil, const QString& titel)
{
    QVariant v;
    if (naechste({Aufzeichnung::Meldung, text, titel, stil}, &v))
        return static_cast<Antwort>(v.toInt());
    // The fallback depends only on the button set in the low four bits: vbJaNein | vbFrage |
    // vbStandard2 = 4 + 32 + 256 = 292, and 292 & 15 = 4 gives vbNein.
    switch (stil & 15) {
    case vbOKAbbrechen:
    case vbWiederholenAbbrechen:
    case vbJaNeinAbbrechen: return vbAbbrechen;
    case vbJaNein: return vbNein;
    case vbAbbruchWiederholenIgnorieren: return vbAbbruch;
    default: return vbOK;
    }
}

std::optional<QString> SkriptDialoge::eingabe(const QString& text, const QString& titel, const QString&, bool verdeckt)
{
    QVariant v;
    // A null QVariant, queued as a null QString or a nullopt font, counts as cancel, the same as a
    // missing answer.
    if (!naechste({Aufzeichnung::Eingabe, text, titel, verdeckt ? 1 : 0}, &v) || v.isNull())
        return std::nullopt;
    return v.toString();
}

QString SkriptDialoge::datei(const DateiDialog& d)
{
    QVariant v;
    // For file dialogs the record keeps the filter in its titel field and 1 in stil for a save
    // dialog.
    if (!naechste({Aufzeichnung::Datei, d.titel, d.filter, d.speichern ? 1 : 0}, &v) || v.isNull())
        return QString();
    return v.toString();
}

QString SkriptDialoge::ordner(const QString& text, const QString&)
{
    QVariant v;
    if (!naechste({Aufzeichnung::Ordner, text, QString(), 0}, &v) || v.isNull())
        return QString();
    return v.toString();
}

std::optional<Schrift> SkriptDialoge::schrift(const Schrift&)
{
    QVariant v;
    if (!naechste({Aufzeichnung::SchriftDialog, QString(), QString(), 0}, &v) || v.isNull())
        return std::nullopt;
    // value<Schrift>() works because Dialoge.h declares Schrift as a Qt metatype.
    return v.value<Schrift>();
}

} // namespace dialoge
