#pragma once
// The about box (splash at start-up, and "Info über..." with its "Weiter" button) and the web-update
// window with the installed version and the two addresses of the maker's update server.
#include "plattform/steuerelemente/Fensterbasis.h"

class QLabel;
class QPushButton;

namespace frame {

// The five lines of the about box.
QString InfoText();
// The information text of the web-update window.
QString WebUpdateText();

class InfoFenster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit InfoFenster(QWidget* eltern = nullptr);
    void weiterZeigen(bool ja);
    QPushButton* weiter() const { return weiter_; }
    QLabel* text() const { return text_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* text_;
    QPushButton* weiter_;
};

class WebUpdateFenster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit WebUpdateFenster(QWidget* eltern = nullptr);
    // The addresses (settings "WebUpdate", "ReleaseInfo" and "Download").
    static QString ReleaseAdresse();
    static QString DownloadAdresse();
};

// The windows' topics in the help file.
inline constexpr int HilfeInfo = 100;
inline constexpr int HilfeWebUpdate = 105;

} // namespace frame
