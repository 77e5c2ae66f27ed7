/*
 * Runs every gtest test inside one Qt application, which lives with the isolated settings until
 * the last test ends.
 */
#include "support/IsolatedSettings.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef PICTAVO_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    // Qt picks its platform when the application is built, so this must come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    const IsolatedSettings settings;  // no test touches the settings of the person running it
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
