/*
 * Creates three tool option panels as hidden, themed frames on the central widget, sized from
 * twips and placed at the origin. The tool and canvas mouse handlers in this file have empty
 * bodies.
 */
#include "app/ui/FrmMain.h"
#include "app/ui/Theme.h"

#include <QFrame>

// The tool buttons, their option panels and the canvas mouse handlers.
void FrmMain::CreateToolPanels()
{
    auto panel = [this](const char* name, int widthTwips, int heightTwips) {
        auto* frame = new QFrame(centralWidget());
        frame->setObjectName(name);
        frame->setGeometry(0, 0, Twips(widthTwips), Twips(heightTwips));
        SetThemeBackground(frame);
        frame->hide();
        return frame;
    };
    FrameSel = panel("FrameSel", 11295, 495);
    FrameErase = panel("FrameErase", 5295, 375);
    SprayFrame = panel("SprayFrame", 9615, 375);
}
void FrmMain::TLSelNone_Click() {}
void FrmMain::Tool_Click(int) {}
void FrmMain::Back_MouseDown(int, float, float) {}
void FrmMain::Back_MouseMove(int, float, float) {}
void FrmMain::Back_MouseUp(int, float, float) {}
