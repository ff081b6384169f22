#pragma once
// OpenSaveDLG: the open or save dialog with the program's own rules around the dialog service: the
// mode (or the preset name) chooses open or save, an opened file must exist, an existing file is
// overwritten only after the German question, a cancel can raise error 18 instead of returning false.
#include <QString>

namespace frame {

class OpenSaveDLG {
public:
    // Pairs of display text and pattern, each part separated by one NUL ("Zertifikate\0*.PFX").
    void setFilter(const QString& f) { filter_ = f.trimmed(); }
    QString Filter() const { return filter_; }
    void setFilterVorgabe(int i) { filterVorgabe_ = i; }
    int FilterVorgabe() const { return filterVorgabe_; }
    void setInitDir(const QString& d) { initDir_ = d.trimmed(); }
    QString InitDir() const { return initDir_; }
    void setFileName(const QString& n) { fileName_ = n.trimmed(); }
    QString FileName() const { return fileName_; }
    // 1 open; 2 save with the overwrite question; anything else: save when a name is preset, else open.
    void setFileNameModus(int m) { modus_ = m; }
    void setDialogTitle(const QString& t) { titel_ = t.trimmed(); }
    QString DialogTitle() const { return titel_; }
    void setReadOnly(bool ja) { readOnly_ = ja; }
    void setReadOnlyAnzeige(bool ja) { readOnlyAnzeige_ = ja; }
    bool OeffnenmitSchreibschutz() const { return mitSchreibschutz_; }
    void setDateiEndungVorgabe(const QString& e) { endung_ = e; }
    void setCancelError(bool ja) { cancelError_ = ja; }
    bool CancelError() const { return cancelError_; }
    void setShortFileName(bool ja) { shortFileName_ = ja; }
    bool ShortFileName() const { return shortFileName_; }
    void setOldStyle(bool ja) { oldStyle_ = ja; }
    bool OldStyle() const { return oldStyle_; }

    // The chosen path; empty when nothing was chosen. Written up to its first NUL, trimmed.
    void setReturnPath(const QString& p);
    QString ReturnPath() const;

    // Runs the dialog: true when a path was chosen and passed the mode's check. With CancelError a
    // cancel raises basis::Fehler 18.
    bool Show();

    // Linux knows no short (8.3) names: the path of an existing file as it is, else empty.
    static QString GetShortPathNameFunc(const QString& dateiname);

    // The filter shown when none is set.
    static QString standardFilter();

private:
    QString filter_, initDir_, fileName_, titel_, endung_, returnPath_;
    int filterVorgabe_ = 0;
    int modus_ = 0;
    bool readOnly_ = false, readOnlyAnzeige_ = false, mitSchreibschutz_ = false;
    bool cancelError_ = false, shortFileName_ = false, oldStyle_ = false;
};

} // namespace frame
