/*
 * Builds the frameless start-up window: a title drawn into a transparent pixmap, a picture scaled
 * to fit its label, and a bold status label, all placed in twips, then centred on screen.
 * SetStatus both shows a status and appends it to History, so the constructor's "Loading..." is
 * always History's first entry.
 */
#include "window/FrmSplash.h"

#include "window/DialogBehaviour.h"
#include "window/Theme.h"

#include <QLabel>
#include <QPainter>

namespace {

// Draws the title text left-aligned and vertically centred on a transparent pixmap of the given
// size, so the themed background shows around the letters.
QPixmap TitlePicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans", 26, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(60, 30, 10));
    p.drawText(pixmap.rect(), Qt::AlignLeft | Qt::AlignVCenter, "Pictavo");
    return pixmap;
}

}  // namespace

FrmSplash::FrmSplash()
{
    setObjectName("FrmSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(Twips(8190), Twips(5910));
    SetThemeBackground(this);

    auto* title = new QLabel(this);
    title->setGeometry(Twips(120), Twips(120), Twips(5760), Twips(615));
    // The label's geometry is set first, because its size decides the pixmap's size.
    title->setPixmap(TitlePicture(title->size()));

    auto* picture = new QLabel(this);
    picture->setGeometry(Twips(3480), Twips(1200), Twips(4500), Twips(4500));
    // KeepAspectRatio fits the image inside the square label without stretching it.
    picture->setPixmap(QPixmap(":/icons/pictavo.png").scaled(picture->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));

    Loading = new QLabel(this);
    Loading->setObjectName("Loading");
    Loading->setGeometry(Twips(120), Twips(5280), Twips(3255), Twips(255));
    QFont bold("Verdana", 8);
    bold.setBold(true);
    Loading->setFont(bold);
    SetStatus("Loading...");
    CentreOnScreen(this);
}

void FrmSplash::SetStatus(const QString& text)
{
    Loading->setText(text);
    History << text;
}
