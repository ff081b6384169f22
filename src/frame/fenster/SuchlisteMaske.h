#pragma once
// The search list: the rows of a window's list, a search field and a search text; the list jumps to
// the first row that begins with what is typed, Enter or a double-click takes the row into the
// caller's recordset. The search field is remembered in the list definition.
#include "frame/Suchliste.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QComboBox;
class QLineEdit;
class QStatusBar;

namespace steuerelemente {
class Gitter;
}

namespace frame {

class SuchlisteMaske : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit SuchlisteMaske(QWidget* eltern = nullptr);
    ~SuchlisteMaske() override;

    void setzeSonderTitel(const QString& t) { sonderTitel_ = t; }
    void SuchArt(dao::Recordset* RecSet, bool HideFlag2, bool RecSetNeuFlag, const QString& SuchText, int Nr, dao::Database* db);
    // After a choice the caller's bookmark; nullopt after a cancel.
    std::optional<dao::Bookmark> SuchBookmark() const { return kern_.SuchBookmark(); }

    QComboBox* suchfeld() const { return combo_; }
    QLineEdit* suchtext() const { return text_; }
    steuerelemente::Gitter* gitter() const { return gitter_; }
    QStatusBar* statuszeile() const { return status_; }
    const Suchliste& kern() const { return kern_; }

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void binden();
    void suchen();
    void waehlen();
    void zeileZeigen();
    Suchliste kern_;
    QString sonderTitel_;
    QComboBox* combo_;
    QLineEdit* text_;
    steuerelemente::Gitter* gitter_;
    QStatusBar* status_;
    bool entladen_ = false;
};

} // namespace frame
