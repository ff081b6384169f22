#pragma once
// The scripted dialog service for tests: it records every dialog with its exact texts and answers
// from a queue. A dialog that finds no scripted answer is recorded as unexpected and answered
// with the safest choice (Cancel / No / OK); the test fixture fails the test for it.
#include "plattform/dialoge/Dialoge.h"

#include <QVariant>
#include <deque>
#include <vector>

namespace dialoge {

struct Aufzeichnung {
    enum Art { Meldung, Eingabe, Datei, Ordner, SchriftDialog } art;
    QString text;
    QString titel;
    int stil = 0;
};

class SkriptDialoge final : public DialogDienst {
public:
    // Queue an answer for the next message box.
    void antworte(Antwort a) { antworten_.push_back(QVariant(static_cast<int>(a))); }
    // Queue the text an input, file or folder dialog returns; a null QString means "cancelled".
    void antworteText(const QString& s) { antworten_.push_back(s.isNull() ? QVariant() : QVariant(s)); }
    void antworteSchrift(const std::optional<Schrift>& f) { antworten_.push_back(f ? QVariant::fromValue(*f) : QVariant()); }

    const std::vector<Aufzeichnung>& gezeigt() const { return gezeigt_; }
    const std::vector<Aufzeichnung>& unerwartet() const { return unerwartet_; }
    std::size_t offeneAntworten() const { return antworten_.size(); }
    // The texts of all shown dialogs, in order.
    QStringList texte() const;
    void leeren() { gezeigt_.clear(); unerwartet_.clear(); antworten_.clear(); }

    Antwort meldung(const QString& text, int stil, const QString& titel) override;
    std::optional<QString> eingabe(const QString& text, const QString& titel, const QString& vorgabe, bool verdeckt) override;
    QString datei(const DateiDialog& d) override;
    QString ordner(const QString& text, const QString& startOrdner) override;
    std::optional<Schrift> schrift(const Schrift& start) override;

private:
    bool naechste(const Aufzeichnung& a, QVariant* antwort);
    std::deque<QVariant> antworten_;
    std::vector<Aufzeichnung> gezeigt_;
    std::vector<Aufzeichnung> unerwartet_;
};

} // namespace dialoge
