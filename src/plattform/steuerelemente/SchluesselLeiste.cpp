/*
 * Manages a toolbar whose buttons are QActions known by a string key. eintraege_ holds the buttons
 * in their present toolbar order; entwurf_ keeps the order in which they were added, which the
 * reset in the customise dialog returns to. Each button has two visibility flags, the user's and
 * the program's, and it shows only when both are set. The layout text ("Key:1;Key:0") carries
 * order and user visibility. layoutAnwenden reads it, reorders eintraege_ and rebuilds the
 * toolbar; the customise dialog writes its list back through that same path.
 */
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace steuerelemente {

SchluesselLeiste::SchluesselLeiste(const QString& name, QWidget* eltern) : QToolBar(name, eltern)
{
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
}

QAction* SchluesselLeiste::knopfHinzufuegen(const QString& text, const QString& schluessel, const QString& beschreibung,
                                            const QString& tooltip, const QIcon& bild)
{
    // The key goes into the action's object name and data as well as into the clicked signal,
    // which captures it by value so each action reports its own key.
    auto* a = new QAction(bild, text, this);
    a->setObjectName(schluessel);
    a->setToolTip(tooltip);
    a->setData(schluessel);
    connect(a, &QAction::triggered, this, [this, schluessel] { emit knopfGeklickt(schluessel); });
    // The button is appended both to the present order and to entwurf_, so a reset in the dialog
    // restores the order of these calls.
    eintraege_.push_back({a, schluessel, beschreibung});
    entwurf_ << schluessel;
    addAction(a);
    return a;
}

QAction* SchluesselLeiste::knopf(const QString& schluessel) const
{
    // Linear search that returns the first entry with the key, or nullptr for an unknown key.
    for (const auto& e : eintraege_)
        if (e.schluessel == schluessel)
            return e.aktion;
    return nullptr;
}

QStringList SchluesselLeiste::schluessel() const
{
    QStringList l;
    for (const auto& e : eintraege_)
        l << e.schluessel;
    return l;
}

// A button shows only when user and program both allow it: one the user hid stays hidden even when
// the program sets it visible.
void SchluesselLeiste::sichtbarkeitAnwenden(Eintrag& e) { e.aktion->setVisible(e.vomBenutzerSichtbar && e.vomProgrammSichtbar); }

void SchluesselLeiste::knopfSichtbar(const QString& schluessel, bool sichtbar)
{
    // The loop does not stop at the first match, so every entry with this key is changed.
    for (auto& e : eintraege_)
        if (e.schluessel == schluessel) {
            e.vomProgrammSichtbar = sichtbar;
            sichtbarkeitAnwenden(e);
        }
}

bool SchluesselLeiste::knopfSichtbar(const QString& schluessel) const
{
    const QAction* a = knopf(schluessel);
    // Reports the action's effective visibility, so this is false for a button the user hid even
    // when the program allows it.
    return a && a->isVisible();
}

QString SchluesselLeiste::layout() const
{
    QStringList teile;
    for (const auto& e : eintraege_)
        teile << e.schluessel + (e.vomBenutzerSichtbar ? QStringLiteral(":1") : QStringLiteral(":0"));
    return teile.join(QLatin1Char(';'));
}

void SchluesselLeiste::layoutAnwenden(const QString& text)
{
    // A text that is empty or only whitespace leaves the order and visibility unchanged.
    if (text.trimmed().isEmpty())
        return;
    std::vector<Eintrag> neu;
    for (const QString& teil : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = teil.section(QLatin1Char(':'), 0, 0);
        // Only an explicit "0" hides a button; "Neu" with no ":" part counts as visible.
        const bool sichtbar = teil.section(QLatin1Char(':'), 1, 1) != QLatin1String("0");
        // A matched entry is moved out of eintraege_, so a key named twice is placed only once.
        // The break is needed because erase invalidates the iterator.
        for (auto it = eintraege_.begin(); it != eintraege_.end(); ++it)
            if (it->schluessel == key) {
                it->vomBenutzerSichtbar = sichtbar;
                neu.push_back(*it);
                eintraege_.erase(it);
                break;
            }
    }
    // Buttons the text does not name stay in their previous relative order, after the named ones.
    for (auto& e : eintraege_)
        neu.push_back(e);
    eintraege_ = std::move(neu);
    neuAufbauen();
}

void SchluesselLeiste::neuAufbauen()
{
    // Every action is removed and added again in vector order, because the toolbar shows its
    // actions in the order they were added.
    for (auto& e : eintraege_)
        removeAction(e.aktion);
    for (auto& e : eintraege_) {
        addAction(e.aktion);
        sichtbarkeitAnwenden(e);
    }
}

void SchluesselLeiste::anpassen()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("FunktionsleisteAnpassen"));
    d.setWindowTitle(QStringLiteral("Funktionsleiste anpassen"));
    auto* liste = new QListWidget(&d);
    for (const auto& e : eintraege_) {
        auto* item = new QListWidgetItem(e.aktion->icon(), e.beschreibung, liste);
        item->setData(Qt::UserRole, e.schluessel);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.vomBenutzerSichtbar ? Qt::Checked : Qt::Unchecked);
    }
    auto* hoch = new QPushButton(QStringLiteral("Nach &oben"), &d);
    auto* runter = new QPushButton(QStringLiteral("Nach &unten"), &d);
    auto* standard = new QPushButton(QStringLiteral("&Zurücksetzen"), &d);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
    // Moves the current row by richtung; nothing happens with no current row or at either end,
    // e.g. row 0 moved up gives z = -1.
    const auto verschieben = [liste](int richtung) {
        const int r = liste->currentRow();
        const int z = r + richtung;
        if (r < 0 || z < 0 || z >= liste->count())
            return;
        QListWidgetItem* it = liste->takeItem(r);
        liste->insertItem(z, it);
        liste->setCurrentRow(z);
    };
    connect(hoch, &QPushButton::clicked, &d, [=] { verschieben(-1); });
    connect(runter, &QPushButton::clicked, &d, [=] { verschieben(1); });
    // The dialog's reset works on its own copy of the designed order.
    const QStringList entwurf = entwurf_;
    // For each designed position z, the row holding that key is searched from z onward, checked
    // again and moved to z. After the loop the list follows entwurf_ with every button checked.
    connect(standard, &QPushButton::clicked, &d, [liste, entwurf] {
        for (int z = 0; z < entwurf.size(); ++z)
            for (int r = z; r < liste->count(); ++r)
                if (liste->item(r)->data(Qt::UserRole).toString() == entwurf[z]) {
                    QListWidgetItem* it = liste->takeItem(r);
                    it->setCheckState(Qt::Checked);
                    liste->insertItem(z, it);
                    break;
                }
    });
    connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* seite = new QVBoxLayout;
    seite->addWidget(hoch);
    seite->addWidget(runter);
    seite->addWidget(standard);
    seite->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addWidget(liste);
    oben->addLayout(seite);
    auto* gesamt = new QVBoxLayout(&d);
    gesamt->addLayout(oben);
    gesamt->addWidget(knoepfe);
    // Cancelling leaves the layout as it was.
    if (d.exec() != QDialog::Accepted)
        return;
    // The list is turned into a layout text and applied through layoutAnwenden, the same path a
    // stored layout takes.
    QStringList teile;
    for (int r = 0; r < liste->count(); ++r)
        teile << liste->item(r)->data(Qt::UserRole).toString() +
                     (liste->item(r)->checkState() == Qt::Checked ? QStringLiteral(":1") : QStringLiteral(":0"));
    const QString vorher = layout();
    layoutAnwenden(teile.join(QLatin1Char(';')));
    // The signal is sent only when the text really changed; OK without a change sends nothing.
    if (layout() != vorher)
        emit layoutGeaendert();
}

} // namespace steuerelemente
