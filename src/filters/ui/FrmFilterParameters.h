#pragma once
#include "state/AppState.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class CanvasWidget;
class LivePreview;
class ParameterSliders;
class QPushButton;

// The panel Apply Filter opens for a filter with parameters: a slider and a number per
// parameter, titled with the filter's name, modal to the main window. While it is open the
// canvas previews the visible part with the values chosen; OK reports them (and the seed
// the preview used, so a run shows what was seen), Cancel leaves everything as it was.
class FrmFilterParameters : public QDialog {
    Q_OBJECT
public:
    FrmFilterParameters(AppState& state, int16_t filterIndex, CanvasWidget* canvas, QWidget* owner);

    int16_t FilterIndex() const { return Index; }
    std::vector<float> Values() const;
    uint32_t Seed() const;

    ParameterSliders* Sliders = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    LivePreview* Preview = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int16_t Index;
};
