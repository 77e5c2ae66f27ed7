/*
 * Opens the main window with the arguments after the program name, then runs the event loop.
 */
#include "window/FrmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FrmMain window;
    window.Start(app.arguments().mid(1));
    return app.exec();
}
