#pragma once
#include "files/RecoveryOffer.h"
#include "window/RecoveryKeeper.h"

#include <QDialog>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Recover unsaved work": every copy on offer in one list, newest first, each with its name,
// the whole path it was of, when it was kept, its size and a small picture. Recover opens the
// one chosen, Discard deletes the ones chosen, Later (or closing) keeps them all. The small
// pictures are read beside the window, and only of copies of a modest size.
class RecoveryList : public QDialog {
public:
    RecoveryList(const std::string& folder, const std::vector<RecoveryEntry>& entries, QWidget* parent);
    ~RecoveryList() override;

    // Shows the list until a button is pressed.
    RecoveryChoice Choose();
    // The text of a row.
    static QString RowText(const RecoveryEntry& entry);

    QListWidget* List = nullptr;
    QPushButton* RecoverButton = nullptr;
    QPushButton* DiscardButton = nullptr;
    QPushButton* LaterButton = nullptr;

private:
    void Answer(RecoveryAnswer answer);
    void FollowSelection();
    void ReadSmallPictures(std::vector<std::string> paths);

    RecoveryChoice Chosen;
    std::atomic<bool> Stop{false};
    std::thread SmallPictures;
};
