/*
 * Reads and writes the remembered settings through a new INI settings object on each call, so a
 * value set in one statement is written when that temporary object is destroyed. The recent list
 * is cleaned on every read, with no empty entries, no duplicates and at most MaxRecentPictures,
 * and each change rewrites the whole list.
 */
#include "app/ui/RememberedFiles.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include <memory>

namespace {

// An INI file in the user's configuration folder (tests point the user scope elsewhere),
// written back when the object goes.
std::unique_ptr<QSettings> Settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pictavo", "Pictavo");
}

}  // namespace

// A value below 16 becomes 16; a missing key reads as 1024, and a non-numeric one reads as 0 and
// so becomes 16.
int HistoryBudgetMiB() { return std::max(16, Settings()->value("History/BudgetMiB", 1024).toInt()); }

bool HistoryPanelShown() { return Settings()->value("Windows/HistoryShown", false).toBool(); }

void RememberHistoryPanelShown(bool shown) { Settings()->setValue("Windows/HistoryShown", shown); }

QString LastFolder() { return Settings()->value("Files/LastFolder").toString(); }

void RememberFolder(const QString& folder)
{
    // An empty folder is ignored, keeping the last one remembered.
    if (!folder.isEmpty()) Settings()->setValue("Files/LastFolder", folder);
}

QStringList RecentPictures()
{
    QStringList pictures = Settings()->value("Files/RecentPictures").toStringList();
    pictures.removeAll(QString());
    pictures.removeDuplicates();
    return pictures.mid(0, MaxRecentPictures);
}

void RememberRecentPicture(const QString& path)
{
    // Made absolute so that a relative and a full form of one file match and appear once.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList pictures = RecentPictures();
    pictures.removeAll(full);
    pictures.prepend(full);
    Settings()->setValue("Files/RecentPictures", pictures.mid(0, MaxRecentPictures));
}

void ForgetRecentPicture(const QString& path)
{
    QStringList pictures = RecentPictures();
    // The path is removed exactly as given, without being made absolute.
    pictures.removeAll(path);
    Settings()->setValue("Files/RecentPictures", pictures);
}
