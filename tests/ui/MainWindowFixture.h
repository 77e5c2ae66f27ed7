#pragma once
#include "window/FrmMain.h"
#include "support/IsolatedSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A started main window whose library folder is an empty temporary folder, whose settings
// start empty in a folder of their own, and whose dialogs are answered by the test.
struct MainWindowFixture : ::testing::Test {
    QTemporaryDir Folder;
    IsolatedSettings Settings;
    FrmMain Window;
    std::vector<std::pair<std::string, std::string>> Messages;  // text, title
    std::deque<MessageAnswer> Answers;
    std::deque<FileChoice> Files;

    MainWindowFixture()
    {
        Window.State.ProgramFolder = Folder.path().toStdString();
        Window.Ui.MessageHook = [this](const std::string& text, const std::string& title, MessageButtons buttons) {
            Messages.emplace_back(text, title);
            if (Answers.empty()) return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
            const MessageAnswer answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        Window.Ui.FileDialogHook = [this](bool) {
            if (Files.empty()) return FileChoice{};
            FileChoice choice = Files.front();
            Files.pop_front();
            return choice;
        };
    }

    void Start()
    {
        Window.Start();
        QApplication::processEvents();
    }

    // The path of a file in the temporary folder.
    std::string PathOf(const QString& name) const { return QDir(Folder.path()).filePath(name).toStdString(); }
};
