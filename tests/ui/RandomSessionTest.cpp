// A long session of random user actions in the real main window, with the invariants checked
// after every action. PICTAVO_SOAK_SEED and PICTAVO_SOAK_ACTIONS choose the session; a
// failure prints the seed, the step and the last actions so the session can be replayed.
#include "MainWindowFixture.h"
#include "SessionInvariants.h"

#include "state/History.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/FrmCanvasSizeDialog.h"
#include "window/FrmNewImageDialog.h"
#include "window/FrmResizeDialog.h"
#include "window/HistoryPanel.h"
#include "window/ProgressStrip.h"
#include "window/SizeField.h"
#include "window/Toolbox.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "filters/ui/FrmFilter.h"
#include "filters/ui/FrmFilterParameters.h"
#include "filters/ui/ParameterSliders.h"
#include "tools/MoveSelected.h"
#include "tools/PixelProbe.h"
#include "tools/DrawingTools.h"
#include "tools/ToolDispatch.h"
#include "tools/ToolKeys.h"
#include "tools/ui/FrmImageBlend.h"
#include "tools/ui/ToolPanels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QSpinBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

namespace {

// Returns the fallback when the variable is unset or empty. Otherwise it reads decimal digits with
// strtoul and narrows the result to 32 bits. "42abc" gives 42, and text that starts with no digit
// gives 0.
uint32_t EnvNumber(const char* name, uint32_t otherwise)
{
    const char* text = std::getenv(name);
    if (!text || !*text) return otherwise;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

// The shipped filters and brushes, copied next to the fixture's empty library folder.
void CopyProgramFiles(const QString& to)
{
    // The copy source is the resources folder under PICTAVO_SOURCE_DIR, a path fixed when the test
    // is compiled.
    const QString from = QString(PICTAVO_SOURCE_DIR) + "/resources";
    // The results of QFile::copy are ignored. QFile::copy does not overwrite a file already at the
    // target, so a list already in the folder stays as it is.
    for (const QString& name : {QString("Filters.ini"), QString("Brushes.ini")})
        QFile::copy(from + "/" + name, to + "/" + name);
    for (const QString& folder : {QString("Filters"), QString("Brushes")}) {
        // The target subfolder is made first because QFile::copy does not create folders, so every
        // copy into a missing folder would fail.
        QDir(to).mkpath(folder);
        // QDir::Files lists only the plain files directly inside the folder, so nested folders are
        // not copied.
        QDirIterator files(from + "/" + folder, QDir::Files);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            QFile::copy(file.absoluteFilePath(), to + "/" + folder + "/" + file.fileName());
        }
    }
}

// Drives the fixture's real main window with random user actions. It keeps the random source, the
// recent-action log, the files written so far and the countdowns that act while a filter loop is
// busy.
struct RandomSession : MainWindowFixture {
    // Every random choice in the session draws from this one generator, which the test seeds once.
    // The same seed with the same build replays the same actions in the same order.
    std::mt19937 Random;
    std::deque<std::string> Recent;  // the last actions, newest last
    // Paths that were written and read back, each held once. Open, Blend and Load Mask choose
    // their files from here.
    std::vector<std::string> SavedFiles;
    // Numbers the Save As files. It is incremented before use, so the first file is soak1.
    int SaveCount = 0;
    int WithPicture = 0;  // steps that ended with a picture open
    int CanvasSamples = 0;  // canvas pixels compared with the picture
    // -1 means no cancel is planned. Poll counts it down only on turns when the window is busy.
    int CancelAtTurn = -1;  // the event-loop turn of a running filter at which Cancel is clicked
    int MeddleAtTurn = -1;  // the turn at which the user tries something else meanwhile
    // Consumed by std::exchange in the message hook, so it answers exactly one Yes/No/Cancel
    // question.
    bool AnswerYes = false;  // the next Yes/No/Cancel question is answered Yes
    // A zero-interval timer, so its timeout runs on every turn of the event loop, including turns
    // taken inside a running filter.
    QTimer Poll;

    RandomSession()
    {
        // Runs before Start(), so the window sees the shipped filters and brushes when it first
        // reads the library folder.
        CopyProgramFiles(Folder.path());
        // A filter that reads the picture and writes none of its channels.
        QFile idle(Folder.path() + "/Filters/Idle.fil");
        if (idle.open(QIODevice::WriteOnly)) idle.write("\"des\",\"Changes nothing\"\r\n\"mov\",\"r40\",\"r02\"\r\n");
        QFile list(Folder.path() + "/Filters.ini");
        // Appends the Idle entry to the copied Filters.ini. This only works after CopyProgramFiles
        // has put the list in place.
        if (list.open(QIODevice::Append)) list.write("\"Idle.fil\"\r\n");
        // Unsaved work is let go; a replace or a go-on question is agreed to.
        Window.Ui.MessageHook = [this](const std::string& text, const std::string& title, MessageButtons buttons) {
            Messages.emplace_back(text, title);
            Note("  message: " + title + ": " + text.substr(0, 80));
            // With PICTAVO_SOAK_LOG set, prints the note just added, so messages show in the log
            // as they arrive.
            if (std::getenv("PICTAVO_SOAK_LOG")) std::cout << Recent.back() << "\n";
            // Ok boxes get Ok. A Yes/No/Cancel box gets Yes only when AnswerYes was armed, and No
            // otherwise. Every other button set gets Yes.
            if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
            if (buttons == MessageButtons::YesNoCancel && std::exchange(AnswerYes, false)) return MessageAnswer::Yes;
            return buttons == MessageButtons::YesNoCancel ? MessageAnswer::No : MessageAnswer::Yes;
        };
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            // Counts only turns while a long loop runs, so the turn numbers count turns of that
            // loop.
            if (!Window.State.Busy) return;
            // The post-decrement fires when the stored value is 0 and leaves it at -1, so it fires
            // once. With 2 stored, the third busy turn calls Meddle. On the same turn Meddle runs
            // before the cancel below.
            if (MeddleAtTurn >= 0 && MeddleAtTurn-- == 0) Meddle();
            if (CancelAtTurn >= 0 && CancelAtTurn-- == 0) Window.FilterFrame->cmdCancelFilter->click();
        });
        Poll.start();
    }

    // Picks a value in 0..n-1 by modulo. For n of 1 or less it returns 0 without drawing from the
    // generator, which leaves the random sequence unchanged. Pick(6) gives 0 to 5.
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(Random() % static_cast<uint32_t>(n)); }
    // Both ends are included: Between(-1, 3) draws Pick(5) and returns -1 to 3.
    int Between(int low, int high) { return low + Pick(high - low + 1); }
    // True for 0 to percent-1 out of 100, so Chance(30) holds on 30 of the 100 values.
    bool Chance(int percent) { return Pick(100) < percent; }

    // Keeps only the newest 20 notes, which are all the replay printout shows.
    void Note(const std::string& text)
    {
        Recent.push_back(text);
        while (Recent.size() > 20) Recent.pop_front();
    }

    AppState& S() { return Window.State; }

    // Two passes, so events posted while the first pass runs, such as zero-delay timers, also run
    // before the checks.
    void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // A canvas point over the picture or a little beside it.
    QPointF CanvasPoint()
    {
        // The span reaches 10 pixels beyond each side of (size+1)*zoom. With ImageWidth 99 and
        // zoom 2, w is 200 and x runs from left-10 to left+210.
        const float zoom = S().Zoom;
        const int left = ImageScreenLeft(S()), top = ImageScreenTop(S());
        const int w = static_cast<int>((S().ImageWidth + 1) * zoom), h = static_cast<int>((S().ImageHeight + 1) * zoom);
        return QPointF(left + Between(-10, w + 10), top + Between(-10, h + 10));
    }

    // Selecting all first makes the typed text replace the box's contents instead of adding to
    // them.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // What the user tries while a long loop runs: each must wait or leave the loop's grids alone.
    void Meddle()
    {
        // Twelve commands fill indices 0 to 11. Pick(14) also gives 12 for a stroke and 13 for the
        // history panel.
        QAction* commands[] = {Window.mnuUndo,     Window.mnuRedo,   Window.mnuRotateCW,  Window.mnuFlipV,
                               Window.mnuSelAll,   Window.mnuSelInv, Window.mnuClear,     Window.mnuCrop,
                               Window.mnuPasteNew, Window.mnuCopy,   Window.mnuReuseFilter, Window.mnuImgBlend};
        const int which = Pick(14);
        if (which < 12) {
            Note("  meanwhile " + commands[which]->objectName().toStdString());
            commands[which]->trigger();
        } else if (which == 12) {
            Note("  meanwhile a stroke with tool " + std::to_string(S().CurrentTool));
            const QPointF p = CanvasPoint();
            // A short stroke with whatever tool is current: press, one move 5 right and 3 down,
            // then release there.
            Window.Back_MouseDown(LeftButton, p.x(), p.y());
            Window.Back_MouseMove(LeftButton, p.x() + 5, p.y() + 3);
            Window.Back_MouseUp(LeftButton, p.x() + 5, p.y() + 3);
        } else {
            Note("  meanwhile the first entry of the history panel");
            // Opens the history panel when there is none, so that Window.History exists before the
            // signal is emitted.
            if (!Window.History) Window.mnuHistory->trigger();
            emit Window.History->PositionChosen(0);
        }
    }

    // ---- the actions; each says what it did ----

    std::string ChooseTool()
    {
        // -1 stands for no tool at all, done with TLSelNone_Click. Every other value clicks that
        // index's button in the toolbox.
        const int tool = Between(-1, ToolNumber::Last);
        if (tool < 0)
            Window.TLSelNone_Click();
        else
            QTest::mouseClick(Window.MainTools->Tool[tool], Qt::LeftButton);
        return "tool " + std::to_string(tool);
    }

    std::string Stroke()
    {
        // The left button is used 80 of 100 times. Right and middle share the rest, about 10 each.
        const int button = Chance(80) ? LeftButton : (Chance(50) ? RightButton : MiddleButton);
        const bool ctrl = Chance(10), shift = Chance(10);
        QPointF p = CanvasPoint();
        std::ostringstream text;
        text << "stroke tool " << S().CurrentTool << " button " << button << (ctrl ? " ctrl" : "") << (shift ? " shift" : "")
             << " from " << p.x() << "," << p.y();
        Window.Back_MouseDown(button, p.x(), p.y(), ctrl, shift);
        // Zero to seven moves. With none, the release happens at the press point.
        const int moves = Pick(8);
        for (int i = 0; i < moves; ++i) {
            p = CanvasPoint();
            Window.Back_MouseMove(button, p.x(), p.y());
        }
        Window.Back_MouseUp(button, p.x(), p.y());
        text << " to " << p.x() << "," << p.y() << " in " << moves << " moves";
        return text.str();
    }

    // The drawing tools' keys, a text typed on the canvas, and their strips' settings.
    std::string Drawing()
    {
        // Activates the window and focuses the canvas, so the key clicks below reach the canvas
        // and not some other widget.
        Window.activateWindow();
        Window.Back->setFocus();
        // Cases 0, 1 and 2 each come up one time in six. The strip settings under default come up
        // half the time.
        switch (Pick(6)) {
        case 0: {
            const ToolKey& key = ToolKeys[static_cast<size_t>(Pick(static_cast<int>(ToolKeys.size())))];
            // Turns the letter into a Qt key by its offset from A, so 'C' becomes Key_A+2, which
            // is Key_C.
            QTest::keyClick(Window.Back, Qt::Key(Qt::Key_A + (key.Letter - 'A')),
                            key.Shift ? Qt::ShiftModifier : Qt::NoModifier);
            return std::string("key ") + (key.Shift ? "shift+" : "") + key.Letter + " tool " +
                   std::to_string(S().CurrentTool);
        }
        case 1: {
            const QString text = Chance(50) ? "Hi" : "a Z!";
            QTest::keyClicks(Window.Back, text);
            // Reports whether the typed characters went into a text being edited on the canvas.
            return "typed " + text.toStdString() + (TextBeingEdited(S()) ? " into a text" : "");
        }
        case 2: {
            const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace};
            const Qt::Key key = keys[Pick(3)];
            QTest::keyClick(Window.Back, key);
            return "key " + QKeySequence(key).toString().toStdString();
        }
        default: {
            // Collects every spin box, check box and combo box of all drawing strips, so one pick
            // chooses among them all.
            QList<QSpinBox*> numbers;
            QList<QCheckBox*> checks;
            QList<QComboBox*> choices;
            for (const auto& [panel, strip] : Window.DrawingStrips) {
                numbers += strip->findChildren<QSpinBox*>();
                checks += strip->findChildren<QCheckBox*>();
                choices += strip->findChildren<QComboBox*>();
            }
            // The index counts spin boxes first, then check boxes, then combo boxes. With 3, 2 and
            // 4 of them, 4 picks checks[1] and 7 picks choices[2].
            const int which = Pick(static_cast<int>(numbers.size() + checks.size() + choices.size()));
            if (which < numbers.size()) {
                QSpinBox* box = numbers[which];
                // The value is capped at 60, so a large maximum is never reached here.
                box->setValue(Between(box->minimum(), std::min(box->maximum(), 60)));
                return box->objectName().toStdString() + " " + std::to_string(box->value());
            }
            if (which < numbers.size() + checks.size()) {
                QCheckBox* box = checks[which - numbers.size()];
                box->toggle();
                return box->objectName().toStdString() + (box->isChecked() ? " on" : " off");
            }
            QComboBox* box = choices[which - numbers.size() - checks.size()];
            // The font family box is left unchanged, and no random draw is made for it.
            if (qobject_cast<QFontComboBox*>(box)) return "font family kept";
            box->setCurrentIndex(Pick(box->count()));
            return box->objectName().toStdString() + " " + box->currentText().toStdString();
        }
        }
    }

    std::string Wheel()
    {
        const QPointF p = CanvasPoint();
        // 120 is one notch of a mouse wheel in Qt's angle units, so this zooms one notch in either
        // direction.
        const int angle = Chance(50) ? 120 : -120;
        Window.Back_Wheel(0, angle, true, false, p.x(), p.y());
        return "ctrl wheel " + std::to_string(angle);
    }

    // One of two commands, by chance; its name is what was done.
    std::string EitherCommand(QAction* one, QAction* other)
    {
        QAction* chosen = Chance(50) ? one : other;
        chosen->trigger();
        return chosen->objectName().toStdString();
    }

    std::string View() { return EitherCommand(Window.mnuFitWindow, Window.mnuActualPixels); }

    std::string Colours()
    {
        if (Chance(30)) {
            Window.Switcha_Click();
            return "swap colours";
        }
        // All four channels are random, alpha included. They are written straight into the state,
        // so the swatches are repainted by hand afterwards.
        const ColorQuad c{static_cast<uint8_t>(Pick(256)), static_cast<uint8_t>(Pick(256)), static_cast<uint8_t>(Pick(256)),
                          static_cast<uint8_t>(Pick(256))};
        const bool primary = Chance(50);
        (primary ? S().PrimaryColor : S().SecondaryColor) = c;
        Window.PaintColorSwatches();
        return std::string(primary ? "primary" : "secondary") + " colour " + std::to_string(c.Red) + "," +
               std::to_string(c.Green) + "," + std::to_string(c.Blue) + "," + std::to_string(c.Alpha);
    }

    std::string ToolSizes()
    {
        // These casts rely on the window's frames being these panel types.
        auto* spray = static_cast<SprayPanel*>(Window.SprayFrame);
        auto* eraser = static_cast<EraserPanel*>(Window.FrameErase);
        auto* marking = static_cast<MarkingPanel*>(Window.FrameSel);
        switch (Pick(5)) {
        case 0: {
            // Any value in the slider's full range, both ends included.
            const int v = Between(spray->SSpraySize->minimum(), spray->SSpraySize->maximum());
            spray->SSpraySize->setValue(v);
            return "spray size " + std::to_string(v);
        }
        case 1: {
            const int v = Between(eraser->SEraserSize->minimum(), eraser->SEraserSize->maximum());
            eraser->SEraserSize->setValue(v);
            return "eraser size " + std::to_string(v);
        }
        case 2: {
            const int v = Between(marking->SelSize->minimum(), marking->SelSize->maximum());
            marking->SelSize->setValue(v);
            return "marking size " + std::to_string(v);
        }
        case 3:
            (Chance(50) ? marking->SelCircleO : marking->SelBoxO)->click();
            // Reports StampClears as it stands after the click, so the note shows the option's
            // effect on the state.
            return std::string("marking clears ") + (S().StampClears ? "yes" : "no");
        default:
            (Chance(50) ? spray->PrevSpray : spray->NextSpray)->click();
            // Reports the brush index the click left in effect.
            return "brush " + std::to_string(S().BrushIndex);
        }
    }

    std::string SelectCommand()
    {
        switch (Pick(5)) {
        case 0: Window.mnuSelAll->trigger(); return "select all";
        case 1: Window.mnuSelInv->trigger(); return "select inverse";
        case 2: Window.mnuDeselect->trigger(); return "deselect";
        case 3: {
            Window.mnuFeather->trigger();
            // The feather radius is asked through an input dialog found by its object name. If
            // none is open, nothing more is done.
            auto* ask = Window.findChild<QInputDialog*>("FeatherDialog");
            if (!ask) return "feather: not asked";
            const int radius = Between(1, 12);
            ask->setIntValue(radius);
            if (Chance(80))
                ask->accept();
            else
                ask->reject();
            // The radius is reported even when the dialog was rejected.
            return "feather " + std::to_string(radius);
        }
        default: {
            if (SavedFiles.empty()) return "load mask: nothing saved yet";
            const std::string path = SavedFiles[Pick(static_cast<int>(SavedFiles.size()))];
            // Queues the answer to the coming file dialog. The test clears Files after every step,
            // so an unused answer never carries over.
            Files.push_back(FileChoice{path, QFileInfo(QString::fromStdString(path)).fileName().toStdString()});
            // Sometimes meddles on one of the first three busy turns of the load. Afterwards the
            // countdown is reset so it cannot fire during a later action.
            MeddleAtTurn = Chance(20) ? Pick(3) : -1;
            Window.mnuLoadMask->trigger();
            MeddleAtTurn = -1;
            return "load mask " + path;
        }
        }
    }

    // A filter from the list, its panel answered with random values or cancelled; the run
    // itself now and then cancelled at a random turn of the event loop.
    std::string Filter()
    {
        // Opening the list reads it again, with the filters the Filter Creater made.
        if (Chance(30)) Window.mnuFilters->trigger();
        QListWidget* list = Window.FilterList->FList;
        if (list->count() == 0) return "no filters";
        const int row = Pick(list->count());
        // The run's chunk size varies between 50 and 4000 pixels with no yield pause, so cancels
        // and meddling land at different points of the run.
        S().FilterRun.ChunkPixels = Between(50, 4000);
        S().FilterRun.YieldInterval = std::chrono::nanoseconds(0);
        // Cancel is planned on 25 of 100 runs, at busy turn 0 to 5. Meddling is planned on 20 of
        // 100, at turn 0 to 3.
        CancelAtTurn = Chance(25) ? Pick(6) : -1;
        MeddleAtTurn = Chance(20) ? Pick(4) : -1;
        std::ostringstream text;
        text << "filter " << list->item(row)->text().toStdString() << " chunk " << S().FilterRun.ChunkPixels
             << " cancel at " << CancelAtTurn;
        list->setCurrentRow(row);
        Window.FilterList->cmdApply_Click();
        // Only when a parameter panel is open after Apply are its sliders answered. Otherwise the
        // run goes on without one.
        if (FrmFilterParameters* panel = Window.FilterParameters.data()) {
            if (Chance(15)) {
                panel->reject();
                text << ", panel cancelled";
            } else {
                text << ", values";
                // Each slider is set within its own range, and the note records the values in row
                // order.
                for (const ParameterSliders::Row& r : panel->Sliders->Rows()) {
                    const int v = Between(r.Slider->minimum(), r.Slider->maximum());
                    r.Slider->setValue(v);
                    text << " " << v;
                }
                panel->cmdOK->click();
            }
        }
        // Lets queued work finish, then turns both countdowns off so they cannot act in a later
        // action.
        Settle();
        CancelAtTurn = MeddleAtTurn = -1;
        return text.str();
    }

    // The Filter Creater, left open or closed, its preview on or off, now and then creating
    // a filter the list and later filter actions then hold.
    std::string FilterCreater()
    {
        // Five sources; the last one does not compile.
        static const char* const codes[] = {
            "Main ()\n{\n   red = 255 - red;\n};\n",
            "param Amount (0, 255, 40);\nMain ()\n{\n   green = green + Amount;\n};\n",
            "Main ()\n{\n   red = redat(cx + 3, cy - 2);\n   blue = sqrt(blue * 255);\n};\n",
            "Main ()\n{\n   red = red(-1, 1);\n   green = rand1 * 255;\n};\n",
            "Main ()\n{\n   red = (red;\n};\n",  // a compile error
        };
        Window.mnuFilterCreater->trigger();
        FrmFilterCreater* creater = Window.FilterCreater;
        std::ostringstream text;
        text << "filter creater";
        if (Chance(70)) {
            // Pick(5) matches the five sources above.
            const int code = Pick(5);
            creater->TCode->setPlainText(codes[code]);
            text << ", code " << code;
        }
        if (Chance(50)) {
            creater->chkPreview->click();
            text << ", preview " << (creater->chkPreview->isChecked() ? "on" : "off");
        }
        // The preview follows the code after a quiet time, off the window's thread: waiting
        // now and then lets it land between the actions.
        if (creater->chkPreview->isChecked() && Chance(30)) {
            // qWait keeps processing events while it waits 0 to 400 ms.
            const int wait = Between(0, 400);
            QTest::qWait(wait);
            text << ", waited " << wait << " ms";
        }
        if (Chance(30)) {
            // Only three names are used, Soak0 to Soak2, so later creations reuse a name already
            // made.
            const QString name = QString("Soak%1").arg(Pick(3));
            Type(creater->FilterName, name);
            Type(creater->FilterDesc, "made in the session");
            creater->cmdCreate->click();
            text << ", create " << name.toStdString();
        }
        if (Chance(40)) {
            creater->cmdCancel->click();
            text << ", closed";
        }
        return text.str();
    }

    std::string ReuseFilter()
    {
        // Unlike Filter, this runs with no chunk size and a 30 ms yield interval.
        S().FilterRun.ChunkPixels = 0;
        S().FilterRun.YieldInterval = std::chrono::milliseconds(30);
        Window.mnuReuseFilter->trigger();
        // Reports LastFilterIndex, the filter the reuse ran.
        return "reuse filter " + std::to_string(S().LastFilterIndex);
    }

    // A stroke pressed, Reuse Filter, and the release while the run may still go on: the
    // run's step must hold the whole run.
    std::string ReleaseDuringRun()
    {
        const QPointF p = CanvasPoint();
        Window.Back_MouseDown(LeftButton, p.x(), p.y());
        // The release is queued for the first event-loop turn, which comes while the reused filter
        // may still be running.
        QTimer::singleShot(0, &Window, [this, p] { Window.Back_MouseUp(LeftButton, p.x(), p.y()); });
        const std::string reused = ReuseFilter();
        // Runs the queued release even when the run finished without turning the event loop.
        Settle();
        return "stroke with tool " + std::to_string(S().CurrentTool) + " released during " + reused;
    }

    // Quit during a run that writes no channel, Yes to the question and the Save As dialog
    // cancelled: the program stays with the picture as it was before the run.
    std::string QuitDuringIdleRun()
    {
        // Unsaved and in no file, so that Yes asks for a name, and the cancelled dialog keeps
        // the program open.
        if (!S().ImageLoaded || S().ImageTitle.empty() || !S().ImagePath.empty() || S().ImageSaved)
            return "quit during an idle run: no unsaved picture without a file";
        // The filter index is one-based: Idle at table position 7 gives 8. 0 means Idle was not
        // found.
        int16_t idle = 0;
        for (size_t i = 0; i < S().FilterTable.size(); ++i)
            if (S().FilterTable[i].Name == "Idle") idle = static_cast<int16_t>(i + 1);
        if (idle == 0) return "quit during an idle run: no Idle filter";
        // Pixels floating land before the menu's run, a step of their own: landed here first.
        Window.LandBeforeCommand();
        const PixelGrid before = S().ImagePixels;
        const size_t applied = S().History.Applied;
        S().LastFilterIndex = idle;
        S().FilterRun.ChunkPixels = 64;
        S().FilterRun.YieldInterval = std::chrono::nanoseconds(0);
        // Armed so the unsaved-changes question raised by the close gets Yes.
        AnswerYes = true;
        // The close is queued so it arrives on an event-loop turn during the run, not before the
        // run starts.
        QTimer::singleShot(0, &Window, [this] { Window.close(); });
        Window.mnuReuseFilter->trigger();
        Settle();
        // Disarmed in case no question was asked, so that a later question is not answered Yes.
        AnswerYes = false;
        EXPECT_TRUE(Window.isVisible());
        EXPECT_EQ(S().History.Applied, applied) << "the change before the run was taken back";
        EXPECT_TRUE(SameCells(S().ImagePixels, before)) << "the picture is not the one before the run";
        return "quit during an idle run, Yes, Save As cancelled";
    }

    std::string Blend()
    {
        Window.mnuImgBlend->trigger();
        // Settles so the blend window is shown before its visibility is checked.
        Settle();
        FrmImageBlend* blender = Window.ImageBlend;
        if (!blender || !blender->isVisible()) return "blender refused";
        std::ostringstream text;
        text << "blend";
        // A saved file is used on 60 of 100 tries when one exists. Otherwise the blend reads the
        // clipboard.
        if (!SavedFiles.empty() && Chance(60)) {
            const std::string path = SavedFiles[Pick(static_cast<int>(SavedFiles.size()))];
            Files.push_back(FileChoice{path, QFileInfo(QString::fromStdString(path)).fileName().toStdString()});
            blender->CmdLoadImage->click();
            text << " " << path;
        } else {
            blender->CmdFromClipboard->click();
            text << " from the clipboard";
        }
        const bool region = Chance(30);
        (region ? blender->OptSelect : blender->OptWhole)->click();
        if (region) text << " region";
        blender->ChScale->setChecked(Chance(50));
        // Pick(101) gives 0 to 100, both ends included.
        const int amount = Pick(101);
        blender->BlendVal->setValue(amount);
        text << " amount " << amount << (blender->ChScale->isChecked() ? " scaled" : "");
        blender->cmdApply->click();
        Settle();
        // If Apply left the window open, Cancel closes it so it does not stay into the next step.
        if (blender->isVisible()) blender->CmdCancel->click();
        return text.str();
    }

    std::string UndoRedo()
    {
        if (Chance(15)) {
            if (!Window.History) Window.mnuHistory->trigger();
            // Any position from 0 to the number of steps, both included. With 3 steps it picks 0
            // to 3.
            const size_t position = static_cast<size_t>(Pick(static_cast<int>(S().History.Steps.size()) + 1));
            emit Window.History->PositionChosen(position);
            return "history panel position " + std::to_string(position);
        }
        // Undo is chosen on 60 of 100 tries. Half the time it goes by Ctrl+Z or Ctrl+Y on the
        // window, otherwise by menu.
        const bool undo = Chance(60);
        const bool keys = Chance(50);
        if (keys)
            QTest::keyClick(&Window, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        else
            (undo ? Window.mnuUndo : Window.mnuRedo)->trigger();
        return std::string(undo ? "undo" : "redo") + (keys ? " by key" : " by menu");
    }

    std::string ImageCommand()
    {
        // Crop, resize and canvas size each come one time in six. A turn or flip comes half the
        // time.
        switch (Pick(6)) {
        case 0: Window.mnuCrop->trigger(); return "crop";
        case 1: {
            Window.mnuResize->trigger();
            FrmResizeDialog* dialog = Window.ResizeDialog;
            if (!dialog || !dialog->isVisible()) return "resize refused";
            // Sets the units to index 0 and unchecks KeepAspect so the typed height is not changed
            // to follow the width.
            dialog->Units->setCurrentIndex(0);
            dialog->KeepAspect->setChecked(false);
            dialog->Method->setCurrentIndex(Pick(dialog->Method->count()));
            const int w = Between(1, 300), h = Between(1, 220);
            Type(dialog->Width.Text, QString::number(w));
            Type(dialog->Height.Text, QString::number(h));
            dialog->cmdOK->click();
            // If OK left the dialog open, Cancel closes it so the next step starts without it.
            if (dialog->isVisible()) dialog->cmdCancel->click();
            return "resize to " + std::to_string(w) + " x " + std::to_string(h) + " method " +
                   std::to_string(dialog->Method->currentIndex());
        }
        case 2: {
            Window.mnuCanvasSize->trigger();
            FrmCanvasSizeDialog* dialog = Window.CanvasSizeDialog;
            if (!dialog || !dialog->isVisible()) return "canvas size refused";
            // Nine anchor buttons, indexed 0 to 8.
            const int anchor = Pick(9);
            dialog->Anchor[anchor]->click();
            const int w = Between(1, 300), h = Between(1, 220);
            Type(dialog->Width.Text, QString::number(w));
            Type(dialog->Height.Text, QString::number(h));
            dialog->cmdOK->click();
            if (dialog->isVisible()) dialog->cmdCancel->click();
            return "canvas size " + std::to_string(w) + " x " + std::to_string(h) + " anchor " + std::to_string(anchor);
        }
        default: {
            QAction* turns[] = {Window.mnuRotateCW, Window.mnuRotateCCW, Window.mnuRotate180, Window.mnuFlipH,
                                Window.mnuFlipV};
            QAction* turn = turns[Pick(5)];
            turn->trigger();
            return turn->objectName().toStdString();
        }
        }
    }

    std::string New()
    {
        Window.mnuNew->trigger();
        // Settles before looking for the dialog, which may appear only after queued events run.
        Settle();
        FrmNewImageDialog* dialog = Window.NewImageDialog;
        if (!dialog || !dialog->isVisible()) return "new refused";
        const int w = Between(1, 240), h = Between(1, 180);
        dialog->ScrollX->setValue(w);
        dialog->ScrollY->setValue(h);
        if (Chance(10)) {
            dialog->Cancel->click();
            return "new cancelled";
        }
        dialog->Create->click();
        return "new " + std::to_string(w) + " x " + std::to_string(h);
    }

    std::string Open()
    {
        const QList<QAction*> recent = Window.mnuOpenRecent->actions();
        if (!recent.isEmpty() && Chance(30)) {
            QAction* entry = recent[Pick(static_cast<int>(recent.size()))];
            // Opening rebuilds the list: the entry is gone afterwards.
            const std::string text = "open recent " + entry->text().toStdString();
            entry->trigger();
            Settle();
            return text;
        }
        if (SavedFiles.empty()) return "open: nothing saved yet";
        const std::string path = SavedFiles[Pick(static_cast<int>(SavedFiles.size()))];
        const std::string title = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        Files.push_back(FileChoice{path, title});
        MeddleAtTurn = Chance(20) ? Pick(3) : -1;
        Window.mnuOpen->trigger();
        Settle();
        MeddleAtTurn = -1;
        // The file is compared only when it is now the picture's path and the picture counts as
        // saved. A refused or differing open is not compared.
        if (S().ImagePath == path && S().ImageSaved) {
            // FirstColourDifference yields an empty string when every colour matches.
            const std::string difference = FirstColourDifference(S(), QImage(QString::fromStdString(path)));
            EXPECT_EQ(difference, "") << "the picture opened from " << path << " differs from the file";
        }
        return "open " + path;
    }

    std::string Save()
    {
        // With no picture, Save As is still triggered to check that it is handled. No file is
        // expected.
        if (!S().ImageLoaded) {
            Window.mnuSaveAs->trigger();
            return "save as without a picture";
        }
        // The pre-increment keeps every name unique. The extension is PNG or BMP, half and half.
        const std::string path = PathOf(QString("soak%1.%2").arg(++SaveCount).arg(Chance(50) ? "png" : "bmp"));
        const std::string title = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        // Plain Save is used on about 30 of 100 tries, and only when the picture already has a
        // .png or .bmp path. The file checked is then that path.
        const bool plain = Chance(30) && !S().ImagePath.empty() &&
                           (S().ImagePath.ends_with(".png") || S().ImagePath.ends_with(".bmp"));
        std::string written = path;
        if (plain) {
            written = S().ImagePath;
            Window.mnuSave->trigger();
        } else {
            Files.push_back(FileChoice{path, title});
            Window.mnuSaveAs->trigger();
        }
        Settle();
        // A missing file is recorded as a failure, but the session goes on.
        if (!QFileInfo::exists(QString::fromStdString(written))) {
            ADD_FAILURE() << "nothing was written to " << written;
            return "save " + written;
        }
        // Adds the path only if it is not already held, so reused paths are not listed twice.
        if (std::find(SavedFiles.begin(), SavedFiles.end(), written) == SavedFiles.end()) SavedFiles.push_back(written);
        EXPECT_TRUE(S().ImageSaved);
        // Reads the written file back with QImage and compares it with the picture in the state.
        const std::string difference = FirstColourDifference(S(), QImage(QString::fromStdString(written)));
        EXPECT_EQ(difference, "") << "the file " << written << " reads back otherwise than the picture";
        return std::string(plain ? "save " : "save as ") + written;
    }

    std::string Clipboard()
    {
        if (Chance(30)) {
            Window.mnuPasteInto->trigger();
            return "paste into picture";
        }
        return EitherCommand(Window.mnuCopy, Window.mnuPasteNew);
    }

    // The selecting tools' keys, and the strips' choices.
    std::string SelectionKeys()
    {
        // Eleven key and modifier pairs, among them Enter sent with the keypad modifier.
        static const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_S, Qt::NoModifier},    {Qt::Key_S, Qt::ShiftModifier},     {Qt::Key_W, Qt::NoModifier},
            {Qt::Key_V, Qt::NoModifier},    {Qt::Key_Left, Qt::NoModifier},     {Qt::Key_Right, Qt::ShiftModifier},
            {Qt::Key_Up, Qt::NoModifier},   {Qt::Key_Down, Qt::ShiftModifier},  {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Escape, Qt::NoModifier}};
        if (Chance(15)) {
            // The options are written straight into the state, not through the strips. The mode is
            // one of four values, 0 to 3.
            S().SelectMode = static_cast<SelectionMode>(Pick(4));
            // No feather on 70 of 100 tries, otherwise a radius from 1 to 20.
            S().FeatherRadius = Chance(70) ? 0 : Between(1, 20);
            S().WandTolerance = Pick(101);
            S().WandContiguous = Chance(60);
            return "selection options mode " + std::to_string(int(S().SelectMode)) + " feather " +
                   std::to_string(S().FeatherRadius) + " tolerance " + std::to_string(S().WandTolerance);
        }
        const auto& [key, modifiers] = keys[Pick(int(std::size(keys)))];
        QTest::keyClick(&Window, Qt::Key(key), modifiers);
        // Combines the key and its modifiers into one sequence so the note names them the way a
        // shortcut is written.
        return "key " + QKeySequence(key | int(modifiers)).toString().toStdString();
    }

    std::string Clear()
    {
        Window.mnuClear->trigger();
        return "clear image";
    }

    std::string RandomAction()
    {
        struct Weighted {
            int Weight;
            std::string (RandomSession::*Act)();
        };
        // The weights add up to 110, so strokes come on about 24 of every 110 actions and Clear on
        // 1.
        static const Weighted actions[] = {
            {8, &RandomSession::ChooseTool}, {24, &RandomSession::Stroke},      {3, &RandomSession::Wheel},
            {6, &RandomSession::Drawing},
            {2, &RandomSession::View},       {4, &RandomSession::Colours},     {3, &RandomSession::ToolSizes},
            {5, &RandomSession::SelectCommand}, {8, &RandomSession::Filter},   {2, &RandomSession::ReuseFilter},
            {3, &RandomSession::Blend},      {12, &RandomSession::UndoRedo},   {7, &RandomSession::ImageCommand},
            {2, &RandomSession::New},        {2, &RandomSession::Open},        {3, &RandomSession::Save},
            {3, &RandomSession::Clipboard},  {1, &RandomSession::Clear},      {3, &RandomSession::FilterCreater},
            {2, &RandomSession::ReleaseDuringRun}, {1, &RandomSession::QuitDuringIdleRun},
            {6, &RandomSession::SelectionKeys},
        };
        // Without a picture most actions do nothing: one is made more often then.
        if (!S().ImageLoaded && Chance(50)) return New();
        int total = 0;
        for (const Weighted& a : actions) total += a.Weight;
        // Walks down the table, subtracting each weight. With 35 drawn: 35-8 leaves 27, 27-24
        // leaves 3, 3-3 leaves 0, and 0 is below Drawing's 6, so Drawing runs.
        int chosen = Pick(total);
        for (const Weighted& a : actions) {
            if (chosen < a.Weight) return (this->*a.Act)();
            chosen -= a.Weight;
        }
        // The draw is always below the total, so the loop returns before this line.
        return "";
    }

    // Undo then Redo must bring back the same picture, weights and place in the history.
    void ExpectUndoRedoRoundTrip()
    {
        // While pixels float, Undo puts them back rather than taking a step back.
        if (!CanUndo(S()) || S().Floating) return;
        // Takes the picture, weights, history position, step name and saved flag before the Undo,
        // to compare after the Redo.
        const PixelGrid pixels = S().ImagePixels;
        const WeightGrid weights = S().SelectionMask;
        const size_t applied = S().History.Applied;
        const std::string name = UndoName(S());
        const bool saved = S().ImageSaved;
        Window.mnuUndo->trigger();
        // Undo must move the history back exactly one step.
        EXPECT_EQ(S().History.Applied + 1, applied) << "Undo " << name;
        EXPECT_TRUE(CanRedo(S()));
        Window.mnuRedo->trigger();
        EXPECT_EQ(S().History.Applied, applied) << "Redo " << name;
        EXPECT_TRUE(SameCells(S().ImagePixels, pixels)) << "Undo then Redo of " << name << " changed the picture";
        EXPECT_TRUE(SameCells(S().SelectionMask, weights)) << "Undo then Redo of " << name << " changed the weights";
        EXPECT_EQ(S().ImageSaved, saved) << "Undo then Redo of " << name << " changed whether the picture is saved";
    }

    // The status bar and the canvas show the picture as it is: at zoom 1 with nothing veiled,
    // canvas pixels over the picture have its colours.
    void ExpectTheWindowShowsThePicture()
    {
        // The status bar must show exactly the size text PictureSizeText gives, with or without a
        // picture.
        EXPECT_EQ(Window.StatusSize->text().toStdString(), PictureSizeText(S()));
        if (!S().ImageLoaded) return;
        EXPECT_TRUE(Window.windowTitle().contains(QString::fromStdString(S().ImageTitle)));
        // These checks are skipped when the canvas would not show the plain colours: zoom is not
        // 1, a partial selection, a preview, or a text being edited.
        if (S().Zoom != 1 || S().SelectionPartial || Window.Back->PreviewShown() || TextBeingEdited(S())) return;
        const QImage& frame = Window.Back->Frame();
        const int left = ImageScreenLeft(S()), top = ImageScreenTop(S());
        for (int i = 0; i < 4; ++i) {
            // Both coordinates include ImageWidth and ImageHeight themselves: x runs 0 to
            // ImageWidth.
            const int32_t x = Pick(S().ImageWidth + 1), y = Pick(S().ImageHeight + 1);
            // Rows are flipped. With ImageHeight 99, y 0 lands on screen row top+99 and y 99 on
            // row top.
            const QPoint at(left + x, top + (S().ImageHeight - y));
            // Points outside the frame are skipped and not counted as samples.
            if (!frame.rect().contains(at)) continue;
            ++CanvasSamples;
            const ColorQuad q = S().ImagePixels(x, y);
            const QRgb shown = frame.pixel(at);
            // Only red, green and blue are compared. Alpha is not checked.
            EXPECT_TRUE(qRed(shown) == q.Red && qGreen(shown) == q.Green && qBlue(shown) == q.Blue)
                << "the canvas shows " << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown) << " over pixel " << x
                << "," << y << " of " << int(q.Red) << "," << int(q.Green) << "," << int(q.Blue);
        }
    }

    // The document as it was made or opened, before any step: all steps undone give it back.
    PixelGrid BasePixels;
    // The selection weights of the fresh document, taken together with BasePixels.
    WeightGrid BaseWeights;

    void RememberFreshDocument()
    {
        // Floating pixels are a step still open, not the document as made.
        if (!S().ImageLoaded || !S().History.Steps.empty() || S().Floating) return;
        BasePixels = S().ImagePixels;
        BaseWeights = S().SelectionMask;
    }

    // Back to the start of the history and forward to the end again.
    void ExpectHistoryWalk()
    {
        const HistoryState& h = S().History;
        // Skipped when older steps were dropped or some are unavailable, because position 0 would
        // then not be the base. Also skipped when there is nothing to walk or pixels float.
        if (!S().ImageLoaded || h.Steps.empty() || h.OlderStepsDropped || !h.Unavailable.empty() || S().Floating) return;
        const PixelGrid pixels = S().ImagePixels;
        const WeightGrid weights = S().SelectionMask;
        const size_t applied = h.Applied;
        // Moves through the state directly, not through the panel or the menus.
        GoToHistoryPosition(S(), 0);
        EXPECT_TRUE(SameCells(S().ImagePixels, BasePixels)) << "every step undone is not the picture first made";
        EXPECT_TRUE(SameCells(S().SelectionMask, BaseWeights)) << "every step undone is not the selection first made";
        GoToHistoryPosition(S(), applied);
        EXPECT_EQ(h.Applied, applied);
        EXPECT_TRUE(SameCells(S().ImagePixels, pixels)) << "going back and forth through the history changed the picture";
        EXPECT_TRUE(SameCells(S().SelectionMask, weights)) << "going back and forth through the history changed the weights";
        // Settles so the window catches up with the state changed directly.
        Settle();
    }

    void PrintReplay(uint32_t seed, int step)
    {
        // Prints the seed and the step so the failing session can be run again with
        // PICTAVO_SOAK_SEED set to it.
        std::cout << "[ soak ] failed with PICTAVO_SOAK_SEED=" << seed << " at step " << step << "; the last actions:\n";
        for (const std::string& action : Recent) std::cout << "    " << action << "\n";
    }
};

TEST_F(RandomSession, RandomActionsKeepTheDocumentAndTheCommandsConsistent)
{
    // Both values fall back to built-in defaults when their variables are unset or empty.
    const uint32_t seed = EnvNumber("PICTAVO_SOAK_SEED", 20261213);
    const int actions = static_cast<int>(EnvNumber("PICTAVO_SOAK_ACTIONS", 2000));
    std::cout << "[ soak ] PICTAVO_SOAK_SEED=" << seed << " PICTAVO_SOAK_ACTIONS=" << actions << "\n";
    // Seeded once before any action, so every later pick follows from this seed.
    Random.seed(seed);
    Start();
    // Clears the clipboard so a paste or a blend from the clipboard starts from the same empty
    // clipboard in every run.
    QApplication::clipboard()->clear();
    // Stops the test at once if the filter list is empty, since the filter actions need at least
    // one entry.
    ASSERT_GT(Window.FilterList->FList->count(), 0) << "the shipped filters were not loaded";

    for (int step = 1; step <= actions; ++step) {
        const std::string action = RandomAction();
        // Adds 1 for each step that ended with a picture open.
        WithPicture += S().ImageLoaded;
        Note(std::to_string(step) + ": " + action);
        if (std::getenv("PICTAVO_SOAK_LOG")) std::cout << Recent.back() << "\n";
        // Drops file answers the action did not use, so they cannot answer a later action's
        // dialog.
        Files.clear();
        Settle();
        ExpectDocumentShapes(S());
        ExpectCommandsFollowTheDocument(Window);
        ExpectTheWindowShowsThePicture();
        // Runs before the history walk below, so the base is known by the time the walk compares
        // against it.
        RememberFreshDocument();
        // The Undo/Redo round trip is checked every 5th step, and the full history walk every
        // 37th.
        if (step % 5 == 0) ExpectUndoRedoRoundTrip();
        if (step % 37 == 0) ExpectHistoryWalk();
        // Stops at the first step with a failure, so the printed actions end at the one that
        // broke.
        if (HasFailure()) {
            PrintReplay(seed, step);
            return;
        }
    }
    // The closing summary counts actions, saves, steps with a picture, canvas samples and messages
    // answered.
    std::cout << "[ soak ] " << actions << " actions, " << SaveCount << " saves, " << WithPicture
              << " with a picture, " << CanvasSamples << " canvas pixels compared, " << Messages.size() << " messages\n";
}

}  // namespace
