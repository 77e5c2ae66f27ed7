#pragma once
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

// The history's memory budget in MiB (History/BudgetMiB in the settings file; 1024 unless
// set, at least 16).
// What Preferences sets, and what it restores.
inline constexpr int DefaultJpegQuality = 92, DefaultHistoryMiB = 1024, DefaultRecoverySeconds = 60;
int HistoryBudgetMiB();
int JpegQualitySetting();
void RememberPreferences(int jpegQuality, int historyMiB, int recoverySeconds);
// How often a recovery copy of unsaved work is kept, at most: seconds, 60 unless set.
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
