#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// Edit > Preferences: the JPEG quality Save writes, what it keeps of a photograph's
// information, the memory the history may keep and how often a recovery copy of unsaved work
// is kept. Shows the settings; OK (Enter) writes them,
// Cancel (Escape) leaves them, "Restore Defaults" puts the defaults in the boxes.
class FrmPreferences : public QDialog {
public:
    explicit FrmPreferences(QWidget* parent);
    void Accept();  // writes the settings, then closes as OK does

    QSpinBox* JpegQuality;
    QSpinBox* HistoryMiB;
    QSpinBox* RecoverySeconds;
    QCheckBox* KeepPhotoInformation;
    QCheckBox* RemoveLocation;
    QLineEdit* DisplayProfile;
};
