#pragma once
#include <QWidget>

// Help > About: destroyed on Close and made anew at the next opening.
class FrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* owner);
signals:
    void Closed();
};
