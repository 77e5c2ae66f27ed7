#pragma once
#include "state/AppState.h"
#include "state/Shell.h"
#include "tools/CoverageMask.h"
#include "state/DrawingOptions.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A Shell for tests: records what the core showed and answers dialogs from scripts.
class FakeShell : public Shell {
public:
    struct Message {
        std::string Text, Title;
        MessageButtons Buttons;
        MessageIcon Icon;
    };
    struct Frame {
        const PixelGrid* Grid;
        BitmapHeader Header;
        FramePlacement Where;
    };

    // Scripted answers, taken in order; an empty queue answers Ok / Cancel / cancelled.
    std::deque<MessageAnswer> MessageAnswers;
    std::deque<FileChoice> OpenAnswers;
    std::deque<FileChoice> SaveAnswers;
    std::map<std::string, Picture> Pictures;  // what LoadPicture finds, by path
    std::map<std::string, PixelGrid> Saved;   // what SavePicture wrote, by path
    bool FailSaves = false;

    // Runs at every DoEvents, as a click during a long loop would.
    std::function<void()> OnDoEvents;
    // Sees each frame's grid as it is presented.
    std::function<void(const PixelGrid&)> OnPresent;
    // Lays out a text as the window would; none set: this shell has no fonts.
    std::function<bool(const TextStyle&, const std::string&, CoverageMask&)> OnRenderText;
    // Runs while a picture decodes, as a click on the strip's Cancel would; true cancels it.
    std::function<bool()> OnLoadPicture;

    std::vector<Message> Messages;
    std::vector<Frame> Frames;
    struct Outline {
        bool Visible;
        IntPoint A, B;
    };
    std::vector<Outline> Outlines;  // the region drag's outline, each placement in order
    std::vector<std::pair<Panel, bool>> PanelChanges;
    std::map<Command, bool> Enabled;
    std::map<Panel, bool> PanelVisible;
    std::string Caption;
    std::vector<std::string> Statuses;
    int Refusals = 0;  // commands refused while a change ran
    std::vector<int32_t> ProgressWidths;
    const PixelGrid* Overlay = nullptr;  // the overlay set for the frames
    std::vector<bool> BusyShown;         // each start (true) and end of a long loop
    int DoEventsCount = 0;
    int ClearCount = 0;
    IntPoint Canvas{800, 600};
    int32_t BarWidth = 561;

    void DoEvents() override
    {
        ++DoEventsCount;
        if (OnDoEvents) OnDoEvents();
    }
    void ClearCanvas() override { ++ClearCount; }
    void PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where) override
    {
        Frames.push_back({&grid, header, where});
        if (OnPresent) OnPresent(grid);
    }
    IntPoint CanvasSize() const override { return Canvas; }
    void SetFrameOverlay(const PixelGrid* overlay) override { Overlay = overlay; }
    void ShowBusy(bool busy) override { BusyShown.push_back(busy); }
    void ShowRegionOutline(bool visible, IntPoint a, IntPoint b) override { Outlines.push_back({visible, a, b}); }
    void ShowPanel(Panel panel, bool visible) override
    {
        PanelChanges.emplace_back(panel, visible);
        PanelVisible[panel] = visible;
    }
    int32_t ProgressBarWidth() const override { return BarWidth; }
    bool RenderText(const TextStyle& style, const std::string& text, CoverageMask& coverage) override
    {
        return OnRenderText && OnRenderText(style, text, coverage);
    }
    void SetProgressWidth(int32_t width) override { ProgressWidths.push_back(width); }
    void EnableCommand(Command command, bool enabled) override { Enabled[command] = enabled; }
    void SetCaption(const std::string& caption) override { Caption = caption; }
    void ShowStatus(const std::string& text) override { Statuses.push_back(text); }
    void Refuse() override { ++Refusals; }
    MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons,
                              MessageIcon icon) override
    {
        Messages.push_back({text, title, buttons, icon});
        if (MessageAnswers.empty()) return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
        const MessageAnswer answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }
    FileChoice AskOpenFile(const std::string&) override { return Take(OpenAnswers); }
    FileChoice AskSaveFile(const std::string&) override { return Take(SaveAnswers); }
    std::optional<Picture> LoadPicture(const std::string& path, std::string& error) override
    {
        if (OnLoadPicture && OnLoadPicture()) {
            error = "Opening was cancelled.";
            return std::nullopt;
        }
        const auto found = Pictures.find(path);
        if (found == Pictures.end()) {
            error = "cannot read " + path;
            return std::nullopt;
        }
        return found->second;
    }
    bool SavePicture(const PixelGrid& grid, const std::string& path, std::string& error) override
    {
        if (FailSaves) {
            error = "cannot write " + path;
            return false;
        }
        Saved[path] = grid;
        return true;
    }

private:
    static FileChoice Take(std::deque<FileChoice>& queue)
    {
        if (queue.empty()) return {};
        FileChoice choice = queue.front();
        queue.pop_front();
        return choice;
    }
};

// A fresh state wired to a fake shell, as the program has it after start-up.
struct ShellFixture : ::testing::Test {
    FakeShell Ui;
    AppState State;
    ShellFixture()
    {
        State.Ui = &Ui;
        State.SecondaryColor = ColorQuad{255, 255, 255, 0};
    }
};
