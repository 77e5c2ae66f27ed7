#pragma once
#include "state/AppState.h"
#include "edits/Resampling.h"
#include "window/SizeField.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

// Image > Resize...: the new width and height in pixels or per cent of the picture's, the
// aspect kept or not, and how the pixels are resampled.
class FrmResizeDialog : public QWidget {
    Q_OBJECT
public:
    FrmResizeDialog(AppState& state, QWidget* owner);

    // Shows the dialog for the picture's present size, keeping the other choices.
    void Open();

    SizeField Width, Height;
    QComboBox* Units = nullptr;       // "pixels", "percent"
    QCheckBox* KeepAspect = nullptr;  // "Keep aspect ratio"
    QComboBox* Method = nullptr;      // "Best quality", "Bilinear", "Nearest neighbour"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

signals:
    void ResizeChosen(int columns, int rows, Resampling how);

private:
    bool InPercent() const;
    // The picture's size in pixels for a value of a box in the present units.
    int PixelsFor(int value, int original) const;
    void ShowUnits();
    void FollowAspect(bool fromWidth);

    AppState& State;
    int OriginalColumns = 1, OriginalRows = 1;
    bool Following = false;  // one box is being set from the other
};
