/*
 * Builds the export-parameter dialog and hands its values back through plain getters. Both buttons
 * go through knopf, which empties the name on cancel and trims it otherwise, so the caller only
 * has to test for an empty name. The fixed size is set twice: from the layout in the constructor,
 * and again when shown, once the program font may have changed the size of the texts. Either way
 * it is never smaller than 375 x 197.
 */
#include "frame/fenster/ExportDialog.h"

#include "frame/Rahmen.h"
#include "frame/fenster/Formhilfen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

ExportDialog::ExportDialog(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("export"));
    setWindowTitle(QStringLiteral("Datenexport"));
    setModal(true);
    setzePlatzSpeichern(false);   // placed over the main window each time
    setzeEnterAlsTab(false);      // Enter chooses OK
    name_ = new QLineEdit(QStringLiteral("Export.TXT"), this);
    name_->setMaxLength(255);
    QFont schrift(QStringLiteral("Tahoma"));
    // setPointSizeF keeps the half point that the integer constructor would drop.
    schrift.setPointSizeF(9.5);   // QFont(name, int) would cut it to 9 pt
    name_->setFont(schrift);
    feldnamen_ = new QCheckBox(QStringLiteral("Feldnamen als erste Zeile einfügen"), this);
    feldnamen_->setChecked(true);
    anfuehrung_ = new QCheckBox(QStringLiteral("Feldinhalte in Anführungszeichen einschließen"), this);
    trenner_ = new QComboBox(this);
    trenner_->setEditable(true);
    // NoInsert: a typed separator becomes the current text without being added to the list.
    trenner_->setInsertPolicy(QComboBox::NoInsert);
    trenner_->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|")});
    trenner_->setCurrentIndex(0);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    abbruch_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Dateiname"), name_);
    form->addRow(QString(), feldnamen_);
    form->addRow(QString(), anfuehrung_);
    auto* trennerLabel = new QLabel(QStringLiteral("&Feldtrennzeichen"), this);
    trennerLabel->setBuddy(trenner_);
    form->addRow(trennerLabel, trenner_);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbruch_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(knoepfe);
    // 5630 x 2950 twips, wider where the font needs it for the texts
    adjustSize();
    // expandedTo keeps the larger value of each dimension. A layout hint of 360 x 210 becomes 375
    // x 210.
    setFixedSize(size().expandedTo(QSize(375, 197)));
    connect(ok_, &QPushButton::clicked, this, [this] { knopf(1); });
    connect(abbruch_, &QPushButton::clicked, this, [this] { knopf(0); });
}

ExportDialog::~ExportDialog()
{
    // Clears the main frame's help line when the dialog is destroyed, if a frame is registered.
    if (Rahmen* r = rahmen())
        r->hilfe(QString());
}

void ExportDialog::knopf(int i)
{
    // Cancel empties the name first, so the caller sees an empty name and exports nothing.
    if (i == 0)
        name_->clear();
    // Trimming removes leading and trailing blanks, so a name made only of blanks also ends up
    // empty.
    name_->setText(name_->text().trimmed());
    if (i == 0)
        reject();
    else
        accept();
}

void ExportDialog::escape() { knopf(0); }

void ExportDialog::showEvent(QShowEvent* e)
{
    // The program font is applied at the first showing: the fixed size follows it, so that no
    // text is cut.
    Fensterbasis::showEvent(e);
    // The limits from the earlier setFixedSize are lifted so that the layout can report a new size
    // hint in the current font.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout())
        layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(375, 197)));
    // Centred over the main window, at three tenths of the free height.
    if (QWidget* haupt = hauptfensterWidget()) {
        const QRect h = haupt->frameGeometry();
        // Example: with a main window of 1000 x 800 and a dialog of 375 x 197, the offsets are
        // (1000-375)/2 = 312 and (800-197)*0.3 = 180.
        move(h.left() + (h.width() - width()) / 2, h.top() + static_cast<int>((h.height() - height()) * 0.3));
    }
}

QString ExportDialog::dateiName() const { return name_->text(); }
bool ExportDialog::feldnamenZeile() const { return feldnamen_->isChecked(); }
bool ExportDialog::anfuehrungszeichen() const { return anfuehrung_->isChecked(); }
QString ExportDialog::trennzeichen() const { return trenner_->currentText(); }

} // namespace frame
