#pragma once
#include <QFrame>

class QLabel;
class QPushButton;

// The progress strip `FilterFrame`: the bar `ProgressBar` whose fill `ProgressStatus` grows
// from the left, and `cmdCancelFilter`, which asks the running loop to stop.
class ProgressStrip : public QFrame {
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget* parent);
    // Fills the bar to width pixels and writes the share done as a percentage over it.
    void ShowProgress(int width);

    // A plain blue that reads against the themed strip and the white bar.
    static constexpr QRgb ProgressFill = 0xff3c78d8;

    QFrame* ProgressBar;
    QFrame* ProgressStatus;
    QLabel* ProgressPercent;
    QPushButton* cmdCancelFilter;
};
