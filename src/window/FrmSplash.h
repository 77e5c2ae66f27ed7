#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;

// The start-up window: a title, a picture and the status label `Loading`.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    FrmSplash();
    void SetStatus(const QString& text);
    QLabel* Loading;
    QStringList History;  // every status shown, in order
};
