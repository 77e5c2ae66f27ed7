#pragma once
#include "document/PhotoInformation.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

// What the program remembers from one run to the next, in the user's settings: the folder
// its file dialogs last used and the pictures last opened or saved.

inline constexpr int MaxRecentPictures = 6;

QString LastFolder();
void RememberFolder(const QString& folder);

// A number Preferences sets: its key in the settings file, what it is unless set (and
// what Restore Defaults puts back), and its range. A value in the file that is not a
// number counts as unset; one outside the range is held to it.
struct NumberPreference {
    const char* Key;
    int Default, Low, High;
};
inline constexpr NumberPreference JpegQualityPreference{"Save/JpegQuality", 92, 1, 100};
inline constexpr NumberPreference HistoryMiBPreference{"History/BudgetMiB", 1024, 16, 65536};
inline constexpr NumberPreference RecoverySecondsPreference{"Recovery/IntervalSeconds", 60, 1, 3600};
int NumberPreferenceValue(const NumberPreference& preference);

// The history's memory budget in MiB.
int HistoryBudgetMiB();
int JpegQualitySetting();
void RememberPreferences(int jpegQuality, int historyMiB, int recoverySeconds);
// "Keep photo information when saving" (on unless set) and "Remove the location when saving"
// (off unless set).
inline constexpr char KeepPhotoInformationKey[] = "Save/KeepPhotoInformation";
inline constexpr char RemoveLocationKey[] = "Save/RemoveLocation";
PhotoKeeping PhotoKeepingSetting();
// The display's colour profile file the canvas converts pictures into ("": sRGB); a file
// larger than the limit is no profile.
inline constexpr char DisplayProfileKey[] = "View/DisplayProfile";
inline constexpr qint64 DisplayProfileLimit = 16 << 20;
QString DisplayProfileSetting();
void RememberDisplayProfile(const QString& path);
void RememberPhotoKeeping(const PhotoKeeping& keeping);
// How often a recovery copy of unsaved work is kept, at most: seconds.
int RecoveryIntervalSeconds();

// Whether Window > History was shown when the program last ended.
bool HistoryPanelShown();
void RememberHistoryPanelShown(bool shown);

// Newest first, at most MaxRecentPictures, each a full path.
QStringList RecentPictures();
// Puts the picture first, once, and lets the oldest go.
void RememberRecentPicture(const QString& path);
void ForgetRecentPicture(const QString& path);

// The parameter values last used with each filter, by filter name (FilterParameters/NAME).
std::map<std::string, std::vector<float>> RememberedParameterChoices();
void RememberParameterChoice(const std::string& filterName, const std::vector<float>& values);
