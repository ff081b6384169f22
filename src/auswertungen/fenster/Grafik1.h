#pragma once
// "Grafik": the business chart of values marked in a payroll account, on Qt Charts. Pie and bar
// charts (the "3D" kinds are the same charts drawn with a depth shadow), a font family, grid lines,
// the copy to the clipboard as a picture or as a vector copy (PDF) beside it, and the print.
#include "auswertungen/GrafikDaten.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QComboBox;
class QChart;
class QChartView;

namespace data {
class Mandant;
}
namespace steuerelemente {
class SchluesselLeiste;
}

namespace auswertungen::fenster {

class Grafik1 : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // Chart kinds (item data of the first list).
    enum Art { Kreis2D = 1, Kreis3D = 2, Balken2D = 3, Balken3D = 4 };

    Grafik1(data::Mandant& m, GrafikDaten daten, QWidget* eltern = nullptr);
    ~Grafik1() override;

    const GrafikDaten& daten() const { return daten_; }
    int art() const { return art_; }
    int schriftFamilie() const { return schrift_; }
    int raster() const { return raster_; }
    QChart* chart() const;
    QChartView* chartView() const { return view_; }
    QComboBox* liste(int i) const { return listen_[i]; }
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }

    // The toolbar command of a key ("Drucken", "Kopieren", "Schließen").
    void befehl(const QString& schluessel);
    // Copies as a picture (1) or as a picture with a PDF vector copy beside it (2); 0 copies nothing.
    void kopieren(int wahl);
    // The chart as a picture of the view's size.
    QImage bild() const;
    // The chart as a one-page PDF.
    QByteArray pdf() const;

    // How the copy menu is shown: the texts, the 1-based choice or 0. Tests replace it.
    using MenueWahl = std::function<int(QWidget* fenster, const QStringList& texte)>;
    static void setzeMenueWahl(MenueWahl wahl);

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void listeGewaehlt(int liste);
    void zeichnen();
    void schliessen();

    data::Mandant& m_;
    GrafikDaten daten_;
    int art_ = Balken3D;
    int schrift_ = 0;
    int raster_ = 0;
    bool grafikAktiviert_ = false;
    QChartView* view_ = nullptr;
    QComboBox* listen_[3]{};
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
};

} // namespace auswertungen::fenster
