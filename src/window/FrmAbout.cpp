/*
 * Builds the Help > About window: a fixed-size, borderless dialog laid out in twips, with the
 * program picture, two credit rows, a one-line description and a single Close button. It is kept
 * above other windows and hidden when the user turns to the main window. WA_DeleteOnClose destroys
 * it when it closes.
 */
#include "window/FrmAbout.h"

#include "window/DialogBehaviour.h"
#include "window/Theme.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FrmAbout::FrmAbout(QWidget* owner) : QWidget(owner)
{
    setObjectName("FrmAbout");
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyDialogBehaviour(this, true, true);
    setFixedSize(Twips(5295), Twips(4215));
    setFont(QFont("Verdana", 8));

    auto* frame = new QGroupBox("About Pictavo", this);
    frame->setGeometry(Twips(120), Twips(120), Twips(5055), Twips(3975));
    auto* picture = new QLabel(frame);
    picture->setGeometry(Twips(240), Twips(360), Twips(960), Twips(960));
    picture->setPixmap(QPixmap(":/icons/pictavo.png").scaled(picture->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
    auto label = [frame](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, frame);
        l->setGeometry(Twips(x), Twips(y), Twips(w), Twips(255));
        return l;
    };
    label("Programmed By:", 1320, 360, 1695);
    label("Pictures By:", 1320, 600, 1695);
    label("The Pictavo developers", 3000, 360, 1935);
    label("The Pictavo developers", 3000, 600, 1935);
    auto* address = label("A small paint program with a filter language", 120, 3000, 4815);
    address->setAlignment(Qt::AlignCenter);

    auto* cmdClose = new QPushButton("Close", frame);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setGeometry(Twips(120), Twips(3360), Twips(4815), Twips(495));
    // Closed is emitted before close(), so its listeners run while the window still exists;
    // close() then deletes it through WA_DeleteOnClose.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        emit Closed();
        close();
    });
    // Close is both the default and the cancel button, so Enter and Escape both close the window.
    BindDialogKeys(this, cmdClose, cmdClose);
    CentreOnScreen(this);
}
