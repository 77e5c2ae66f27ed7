/*
 * Builds the progress strip, hidden at first: a white boxed bar holding a fill frame that starts
 * zero wide, a bold centred percentage label spanning the bar, and a Cancel button beside it.
 * ShowProgress changes only the fill's width and the label's text.
 */
#include "window/ProgressStrip.h"

#include "document/Rounding.h"
#include "window/Theme.h"

#include <algorithm>

#include <QLabel>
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
    // The fill is anchored at the bar's left edge at full bar height, so only its width has to
    // change.
    ProgressStatus->setGeometry(0, 0, 0, ProgressBar->height());
    // A fill that stands out from the strip and from the white bar alike.
    QPalette fill = ProgressStatus->palette();
    fill.setColor(QPalette::Window, ProgressFill);
    ProgressStatus->setPalette(fill);
    ProgressStatus->setAutoFillBackground(true);

    ProgressPercent = new QLabel("0%", ProgressBar);
    ProgressPercent->setObjectName("ProgressPercent");
    ProgressPercent->setAlignment(Qt::AlignCenter);
    ProgressPercent->setGeometry(0, 0, ProgressBar->width(), ProgressBar->height());
    QFont bold = ProgressPercent->font();
    bold.setBold(true);
    ProgressPercent->setFont(bold);

    cmdCancelFilter = new QPushButton("Cancel", this);
    cmdCancelFilter->setObjectName("cmdCancelFilter");
    cmdCancelFilter->setGeometry(Twips(8640), Twips(120), Twips(1335), Twips(255));
    // The constructor leaves the strip hidden; nothing here shows it.
    hide();
}

void ProgressStrip::ShowProgress(int width)
{
    const int whole = ProgressBar->width();
    // Out-of-range widths are clamped, e.g. on a 500-pixel bar -3 gives 0 and 600 gives 500.
    width = std::clamp(width, 0, whole);
    ProgressStatus->resize(width, ProgressBar->height());
    // Worked example: 125 of 500 gives 25%; a zero-wide bar writes 0% rather than dividing by
    // zero.
    ProgressPercent->setText(QString::number(whole > 0 ? RoundToInt(width * 100.0 / whole) : 0) + "%");
    // Keeps the percentage drawn above the fill as the fill grows beneath it.
    ProgressPercent->raise();
}
