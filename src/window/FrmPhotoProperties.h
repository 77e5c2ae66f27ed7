#pragma once
#include "imageio/PhotoProperties.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

// Image > Properties: the picture's facts and what its photo information says, read only.
// Made once and filled anew at each opening; Close, Enter and Escape hide it.
class FrmPhotoProperties : public QWidget {
    Q_OBJECT
public:
    explicit FrmPhotoProperties(QWidget* owner);
    void Open(const std::vector<PropertyRow>& rows);
    // The value shown beside a row's name, or "" when the row is not shown.
    QString ValueOf(const QString& name) const;

    QPushButton* cmdClose = nullptr;

private:
    QGridLayout* Rows = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> Shown;
};
