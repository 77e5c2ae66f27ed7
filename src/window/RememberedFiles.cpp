/*
 * Reads and writes the user's settings. Each function opens a fresh settings object on the same
 * INI file, touches a few keys, and lets the object go when it returns. Number preferences are
 * read as text and held to their range. The recent pictures list is cleaned each time it is read,
 * and each write builds on that cleaned list.
 */
#include "window/RememberedFiles.h"

#include "document/NumberText.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include <memory>

namespace {

// An INI file in the user's configuration folder (tests point the user scope elsewhere),
// written back when the object goes.
std::unique_ptr<QSettings> Settings()
{
    // The organisation and application names together choose the file's location.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pictavo", "Pictavo");
}

}  // namespace

int NumberPreferenceValue(const NumberPreference& preference)
{
    // An absent key gives an invalid value, and the default is returned.
    const QVariant value = Settings()->value(preference.Key);
    if (!value.isValid()) return preference.Default;
    // The value is read as text, so a number the program wrote and one edited by hand take the
    // same path to WholeNumberHeldTo.
    return WholeNumberHeldTo(value.toString().toStdString(), preference.Default, preference.Low, preference.High);
}

int JpegQualitySetting() { return NumberPreferenceValue(JpegQualityPreference); }

void RememberPreferences(int jpegQuality, int historyMiB, int recoverySeconds)
{
    // One object holds all three values, so they are written together.
    const auto settings = Settings();
    settings->setValue(JpegQualityPreference.Key, jpegQuality);
    settings->setValue(HistoryMiBPreference.Key, historyMiB);
    settings->setValue(RecoverySecondsPreference.Key, recoverySeconds);
}

PhotoKeeping PhotoKeepingSetting()
{
    const auto settings = Settings();
    // Unset keys read as keep information and leave the location in.
    return {settings->value(KeepPhotoInformationKey, true).toBool(), settings->value(RemoveLocationKey, false).toBool()};
}

void RememberPhotoKeeping(const PhotoKeeping& keeping)
{
    const auto settings = Settings();
    settings->setValue(KeepPhotoInformationKey, keeping.KeepInformation);
    settings->setValue(RemoveLocationKey, keeping.RemoveLocation);
}

QString DisplayProfileSetting() { return Settings()->value(DisplayProfileKey).toString(); }

void RememberDisplayProfile(const QString& path) { Settings()->setValue(DisplayProfileKey, path); }

int RecoveryIntervalSeconds() { return NumberPreferenceValue(RecoverySecondsPreference); }

int HistoryBudgetMiB() { return NumberPreferenceValue(HistoryMiBPreference); }

bool HistoryPanelShown() { return Settings()->value("Windows/HistoryShown", false).toBool(); }

void RememberHistoryPanelShown(bool shown) { Settings()->setValue("Windows/HistoryShown", shown); }

QString LastFolder() { return Settings()->value("Files/LastFolder").toString(); }

void RememberFolder(const QString& folder)
{
    // An empty folder is never stored; the last one is kept.
    if (!folder.isEmpty()) Settings()->setValue("Files/LastFolder", folder);
}

QStringList RecentPictures()
{
    QStringList pictures = Settings()->value("Files/RecentPictures").toStringList();
    pictures.removeAll(QString());
    // ["a", "", "a", "b"] becomes ["a", "b"]; then at most six are kept.
    pictures.removeDuplicates();
    return pictures.mid(0, MaxRecentPictures);
}

void RememberRecentPicture(const QString& path)
{
    // Made absolute, so the same picture opened by a relative path matches its entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList pictures = RecentPictures();
    pictures.removeAll(full);
    pictures.prepend(full);
    // The oldest entries past MaxRecentPictures are dropped.
    Settings()->setValue("Files/RecentPictures", pictures.mid(0, MaxRecentPictures));
}

void ForgetRecentPicture(const QString& path)
{
    QStringList pictures = RecentPictures();
    // The path is compared as given, without being made absolute.
    pictures.removeAll(path);
    Settings()->setValue("Files/RecentPictures", pictures);
}

std::map<std::string, std::vector<float>> RememberedParameterChoices()
{
    std::map<std::string, std::vector<float>> choices;
    const std::unique_ptr<QSettings> settings = Settings();
    // Inside the group, childKeys are the filter names.
    settings->beginGroup("FilterParameters");
    for (const QString& name : settings->childKeys()) {
        // A value that is not a list of numbers (the file was edited by hand) is passed
        // over: the filter starts from its defaults.
        std::vector<float> values;
        bool readable = true;
        // An empty list leaves readable true and stores an empty vector.
        for (const QString& text : settings->value(name).toStringList()) {
            const float value = text.toFloat(&readable);
            if (!readable) break;
            values.push_back(value);
        }
        if (readable) choices[name.toStdString()] = std::move(values);
    }
    return choices;
}

void RememberParameterChoice(const std::string& filterName, const std::vector<float>& values)
{
    QStringList texts;
    // Nine digits give back the same float.
    for (float value : values) texts.append(QString::number(value, 'g', 9));
    Settings()->setValue("FilterParameters/" + QString::fromStdString(filterName), texts);
}
