#pragma once
#include <QSettings>
#include <QTemporaryDir>

// Points the user's settings at a fresh temporary folder for as long as it lives, so a
// test never reads or writes the settings of the person running it.
struct IsolatedSettings {
    QTemporaryDir Folder;
    IsolatedSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
    }
};
