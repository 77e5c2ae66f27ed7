/*
 * Builds the progress strip, hidden at first: a white boxed bar holding a fill frame in the theme
 * colour, with a Cancel button placed to the bar's right.
 */
#include "app/ui/ProgressStrip.h"

#include "app/ui/Theme.h"

#include <QPushButton>

ProgressStrip::ProgressStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName("FilterFrame");
    setGeometry(0, 0, Twips(11175), Twips(375));
    SetThemeBackground(this);

    ProgressBar = new QFrame(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setFrameShape(QFrame::Box);
    ProgressBar->setGeometry(Twips(120), Twips(120), Twips(8415), Twips(255));
    QPalette white = ProgressBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    ProgressBar->setPalette(white);
    ProgressBar->setAutoFillBackground(true);

    ProgressStatus = new QFrame(ProgressBar);
    ProgressStatus->setObjectName("ProgressStatus");
    // The fill starts zero wide, so the bar shows empty until something widens it; its height is
    // read from the bar after the bar's geometry is set.
    ProgressStatus->setGeometry(0, 0, 0, ProgressBar->height());
    SetThemeBackground(ProgressStatus);

    cmdCancelFilter = new QPushButton("Cancel", this);
    cmdCancelFilter->setObjectName("cmdCancelFilter");
    cmdCancelFilter->setGeometry(Twips(8640), Twips(120), Twips(1335), Twips(255));
    hide();
}
