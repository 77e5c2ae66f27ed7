#pragma once
#include <QFrame>

class QPushButton;

// The progress strip `FilterFrame`: the bar `ProgressBar` whose fill `ProgressStatus` grows
// from the left, and `cmdCancelFilter`, which asks the running loop to stop.
class ProgressStrip : public QFrame {
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget* parent);
    QFrame* ProgressBar;
    QFrame* ProgressStatus;
    QPushButton* cmdCancelFilter;
};
