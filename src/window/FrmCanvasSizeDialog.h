#pragma once
#include "state/AppState.h"
#include "edits/PictureGeometry.h"
#include "window/SizeField.h"

#include <QWidget>

class QPushButton;
class QToolButton;

// Image > Canvas Size...: the new width and height in pixels and where the picture stays
// (one of nine anchors); the new area takes the secondary colour.
class FrmCanvasSizeDialog : public QWidget {
    Q_OBJECT
public:
    FrmCanvasSizeDialog(AppState& state, QWidget* owner);

    void Open();

    SizeField Width, Height;
    QToolButton* Anchor[9] = {};  // in CanvasAnchor's order, from the top left
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    CanvasAnchor ChosenAnchor() const;
    void cmdOK_Click();

signals:
    void CanvasSizeChosen(int columns, int rows, CanvasAnchor anchor);

private:
    void ShowAnchorArrows();

    AppState& State;
};
