#pragma once
// Caption panels and tabs of the work windows. A caption panel shows a text and may fill part of
// its width as a progress bar (long runs show their progress in it); the tabs take their captions
// as one text "&1-Person|&2-Anschrift|...".
#include <QTabWidget>
#include <QWidget>

namespace steuerelemente {

class BeschriftungsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BeschriftungsPanel(const QString& text = QString(), QWidget* eltern = nullptr);
    void setzeText(const QString& text);
    QString text() const { return text_; }
    // The part filled, 0..100; outside the range it is clamped. 0 shows no fill.
    void setzeFortschritt(int prozent);
    int fortschritt() const { return prozent_; }
    void setzeAusrichtung(Qt::Alignment a);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    int prozent_ = 0;
    Qt::Alignment ausrichtung_ = Qt::AlignCenter;
};

class Reiter : public QTabWidget {
    Q_OBJECT
public:
    explicit Reiter(QWidget* eltern = nullptr);
    // Sets the captions of the existing pages from "a|b|c"; an empty part keeps the page's own.
    void setzeBeschriftungen(const QString& texte);
    QString beschriftungen() const;
};

} // namespace steuerelemente
