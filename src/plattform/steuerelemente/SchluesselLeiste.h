#pragma once
// A toolbar whose buttons are known by key, as the windows' command handlers dispatch on them. The
// user can reorder the buttons and hide single ones in its customise dialog; the layout is a text
// ("Key:1;Key:0;...", order and visibility) that the owner stores and restores.
#include <QIcon>
#include <QToolBar>
#include <vector>

namespace steuerelemente {

class SchluesselLeiste : public QToolBar {
    Q_OBJECT
public:
    explicit SchluesselLeiste(const QString& name, QWidget* eltern = nullptr);

    // Appends a button: caption under the picture, key, description (customise dialog), tool tip.
    QAction* knopfHinzufuegen(const QString& text, const QString& schluessel, const QString& beschreibung,
                              const QString& tooltip, const QIcon& bild);
    QAction* knopf(const QString& schluessel) const;
    // The keys in their present order.
    QStringList schluessel() const;

    // Visibility of a button by the program (e.g. an option), apart from the user's layout.
    void knopfSichtbar(const QString& schluessel, bool sichtbar);
    bool knopfSichtbar(const QString& schluessel) const;

    QString layout() const;
    // Applies a stored layout; unknown keys are passed over, buttons it does not name keep their
    // place after the named ones. An empty text leaves the designed layout.
    void layoutAnwenden(const QString& text);

    // The customise dialog; on OK the layout changes and layoutGeaendert is emitted.
    void anpassen();

signals:
    void knopfGeklickt(const QString& schluessel);
    void layoutGeaendert();

private:
    struct Eintrag {
        QAction* aktion;
        QString schluessel;
        QString beschreibung;
        bool vomBenutzerSichtbar = true;
        bool vomProgrammSichtbar = true;
    };
    void neuAufbauen();
    void sichtbarkeitAnwenden(Eintrag& e);
    std::vector<Eintrag> eintraege_;
    QStringList entwurf_;   // the designed order
};

} // namespace steuerelemente
