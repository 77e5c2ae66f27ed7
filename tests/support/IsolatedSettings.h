#pragma once
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's settings at a fresh temporary folder for as long as it lives, so a
// test never reads or writes the settings of the person running it.
struct IsolatedSettings {
    QTemporaryDir Folder;
    IsolatedSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        // Recovery copies too: nor are those of the person running the tests offered.
        qputenv("XDG_STATE_HOME", (Folder.path() + "/state").toUtf8());
    }
};
