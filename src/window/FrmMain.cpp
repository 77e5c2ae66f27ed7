#include "window/FrmMain.h"
#include "tools/MoveSelected.h"
#include "window/FrmPreferences.h"
#include "filters/FilterNames.h"
#include "window/RecoveryKeeper.h"

#include "state/DocumentCommands.h"
#include "files/PictureFiles.h"
#include "window/Startup.h"
#include "state/History.h"
#include "edits/ImageCommands.h"
#include "state/Operation.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/DialogBehaviour.h"
#include "window/FrmAbout.h"
#include "window/FrmSplash.h"
#include "window/RememberedFiles.h"
#include "window/ProgressStrip.h"
#include "window/Theme.h"
#include "window/Toolbox.h"
#include "filters/ui/FrmFilterParameters.h"
#include "state/ViewControl.h"

#include <QAction>
#include <QApplication>

#include <unistd.h>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

constexpr int OptionStripHeight = 32;

}  // namespace

// The artwork is compiled into the window library; a static library must announce it.
static void InitArtwork() { Q_INIT_RESOURCE(pictavo); }

FrmMain::FrmMain()
{
    InitArtwork();
    setObjectName("FrmMain");
    setWindowTitle("Pictavo");
    setWindowIcon(QIcon(":/icons/pictavo.png"));
    setFont(QFont("Verdana", 8));
    setAcceptDrops(true);
    State.Ui = &Ui;
    State.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();

    auto* client = new QWidget(this);
    client->setObjectName("Client");
    setCentralWidget(client);
    Back = new CanvasWidget(client);
    Back->move(0, OptionStripHeight);
    MainTools = new Toolbox(Back);
    FilterFrame = new ProgressStrip(client);
    CreateToolPanels();
    CreateMenus();
    CreateStatusBar();
    KeepShortcutsOutOfDialogs(this);
    CreateSelectionKeys();

    connect(FilterFrame->cmdCancelFilter, &QPushButton::clicked, this, [this] { State.CancelRequested = true; });
    connect(Back, &CanvasWidget::MouseDown, this, &FrmMain::Back_MouseDown);
    connect(Back, &CanvasWidget::MouseMove, this, &FrmMain::Back_MouseMove);
    connect(Back, &CanvasWidget::MouseUp, this, &FrmMain::Back_MouseUp);
    connect(Back, &CanvasWidget::Wheel, this, &FrmMain::Back_Wheel);
    connect(Back, &CanvasWidget::PointerLeft, this, &FrmMain::ShowViewStatus);
    connect(MainTools, &Toolbox::PointerClicked, this, &FrmMain::TLSelNone_Click);
    connect(MainTools, &Toolbox::ToolClicked, this, &FrmMain::Tool_Click);
    connect(MainTools, &Toolbox::PrimaryColorDoubleClicked, this, &FrmMain::PrimaryColor_DblClick);
    connect(MainTools, &Toolbox::SecondaryColorDoubleClicked, this, &FrmMain::SecondaryColor_DblClick);
    connect(MainTools, &Toolbox::SwapClicked, this, &FrmMain::Switcha_Click);
    connect(MainTools, &Toolbox::DragEnded, this, [this] { Redraw(State); });
}

FrmMain::~FrmMain()
{
    // Pixels still floating go back while the windows they show in are there.
    CancelFloating(State);
    delete Splash;
}

void FrmMain::CreateMenus()
{
    // An item whose command reads or changes the document waits for the change that runs.
    auto item = [this](QMenu* menu, const QString& caption, const char* name, std::function<void()> command,
                       const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        // Pixels floating land before any other command; Undo puts them back instead.
        connect(action, &QAction::triggered, this, [this, action, command = std::move(command)] {
            if (action != mnuUndo) LandBeforeCommand();
            command();
        });
        return action;
    };
    auto add = [this, item](QMenu* menu, const QString& caption, const char* name, void (FrmMain::*handler)(),
                            const QKeySequence& shortcut = {}) {
        return item(menu, caption, name, [this, handler] { (this->*handler)(); }, shortcut);
    };
    auto change = [this, item](QMenu* menu, const QString& caption, const char* name, void (FrmMain::*handler)(),
                               const QKeySequence& shortcut = {}) {
        return item(menu, caption, name, WhenIdle([this, handler] { (this->*handler)(); }), shortcut);
    };

    QMenu* file = menuBar()->addMenu("&File");
    mnuNew = change(file, "New...", "mnuNew", &FrmMain::mnuNew_Click, QKeySequence::New);
    mnuOpen = change(file, "Open", "mnuOpen", &FrmMain::mnuOpen_Click, QKeySequence::Open);
    mnuSave = change(file, "Save", "mnuSave", &FrmMain::mnuSave_Click, QKeySequence::Save);
    mnuSaveAs = change(file, "Save As ...", "mnuSaveAs", &FrmMain::mnuSaveAs_Click,
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuOpenRecent = file->addMenu("Open Recent");
    mnuOpenRecent->setObjectName("mnuOpenRecent");
    UpdateRecentMenu();
    file->addSeparator();
    mnuExit = add(file, "Exit", "mnuExit", &FrmMain::mnuExit_Click, QKeySequence::Quit);
    mnuSave->setEnabled(false);
    mnuSaveAs->setEnabled(false);

    QMenu* edit = menuBar()->addMenu("&Edit");
    // Undo asks the history, which refuses while a change runs, or puts floating pixels back.
    mnuUndo = add(edit, "Undo", "mnuUndo", &FrmMain::mnuUndo_Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuUndo->setEnabled(false);
    mnuRedo = change(edit, "Redo", "mnuRedo", &FrmMain::mnuRedo_Click, QKeySequence(Qt::CTRL | Qt::Key_Y));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuRedo->setEnabled(false);
    edit->addSeparator();
    mnuCopy = change(edit, "Copy", "mnuCopy", &FrmMain::mnuCopy_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPasteNew = change(edit, "Paste as New Picture", "mnuPasteNew", &FrmMain::mnuPasteNew_Click,
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    mnuPasteInto = change(edit, "Paste into Picture", "mnuPasteInto", &FrmMain::mnuPasteInto_Click,
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    edit->addSeparator();
    mnuClear = change(edit, "Clear Image", "mnuClear", &FrmMain::mnuClear_Click);
    edit->addSeparator();
    mnuPreferences = add(edit, "Preferences...", "mnuPreferences", &FrmMain::mnuPreferences_Click,
                         QKeySequence(Qt::CTRL | Qt::Key_Comma));

    mnuImage = menuBar()->addMenu("&Image");
    mnuImage->setObjectName("mnuImage");
    mnuCrop = change(mnuImage, "Crop to Selection", "mnuCrop", &FrmMain::mnuCrop_Click,
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    mnuResize = change(mnuImage, "Resize...", "mnuResize", &FrmMain::mnuResize_Click, QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuCanvasSize = change(mnuImage, "Canvas Size...", "mnuCanvasSize", &FrmMain::mnuCanvasSize_Click,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    mnuImage->addSeparator();
    const auto turn = [&](const char* name, PictureTurn how, const QKeySequence& shortcut) {
        QAction* action = mnuImage->addAction(QString::fromStdString(TurnName(how)));
        action->setObjectName(name);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        // Floating pixels land first, as before every menu command; then the gate.
        connect(action, &QAction::triggered, this, [this, turnIt = WhenIdle([this, how] { Turn_Click(how); })] {
            LandBeforeCommand();
            turnIt();
        });
        return action;
    };
    mnuRotateCW = turn("mnuRotateCW", PictureTurn::Clockwise, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuRotateCCW = turn("mnuRotateCCW", PictureTurn::CounterClockwise, QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuRotate180 = turn("mnuRotate180", PictureTurn::HalfTurn, QKeySequence(Qt::CTRL | Qt::Key_J));
    mnuFlipH = turn("mnuFlipH", PictureTurn::FlipHorizontal, {});
    mnuFlipV = turn("mnuFlipV", PictureTurn::FlipVertical, {});
    mnuImage->addSeparator();
    mnuProperties = change(mnuImage, "Properties...", "mnuProperties", &FrmMain::mnuProperties_Click,
                           QKeySequence(Qt::ALT | Qt::Key_Return));
    mnuProperties->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    // Crop is shown greyed while what is selected is the whole picture or nothing. The weights
    // are looked at when the menu opens, not at every change; the shortcut checks them itself.
    connect(mnuImage, &QMenu::aboutToShow, this,
            [this] { mnuCrop->setEnabled(mnuCrop->isEnabled() && CanCropToSelection(State)); });
    connect(mnuImage, &QMenu::aboutToHide, this, [this] { ShowPictureCommands(Ui.CommandWanted(Command::ImageMenu)); });
    ShowPictureCommands(false);
    ShowPasteCommand();

    QMenu* view = menuBar()->addMenu("&View");
    mnuFitWindow = add(view, "Fit in Window", "mnuFitWindow", &FrmMain::mnuFitWindow_Click,
                       QKeySequence(Qt::CTRL | Qt::Key_0));
    mnuActualPixels = add(view, "Actual Pixels", "mnuActualPixels", &FrmMain::mnuActualPixels_Click,
                          QKeySequence(Qt::CTRL | Qt::Key_1));

    mnuSelect = menuBar()->addMenu("&Select");
    mnuSelect->setObjectName("mnuSelect");
    mnuSelInv = change(mnuSelect, "Select Inverse", "mnuSelInv", &FrmMain::mnuSelInv_Click);
    mnuSelAll = change(mnuSelect, "Select All", "mnuSelAll", &FrmMain::mnuSelAll_Click, QKeySequence::SelectAll);
    mnuDeselect = change(mnuSelect, "Deselect", "mnuDeselect", &FrmMain::mnuDeselect_Click,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    mnuFeather = change(mnuSelect, "Feather...", "mnuFeather", &FrmMain::mnuFeather_Click);
    mnuSelect->addSeparator();
    mnuLoadMask = change(mnuSelect, "Load Selection Mask from file", "mnuLoadMask", &FrmMain::mnuLoadMask_Click);
    mnuSelect->setEnabled(false);

    QMenu* filters = menuBar()->addMenu("Fil&ters");
    mnuReuseFilter = change(filters, "Reuse Filter", "mnuReuseFilter", &FrmMain::mnuReuseFilter_Click,
                         QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuReuseFilter->setEnabled(false);  // until a filter has run
    filters->addSeparator();
    mnuFilters = add(filters, "Filterlist", "mnuFilters", &FrmMain::mnuFilters_Click, QKeySequence(Qt::CTRL | Qt::Key_V));
    filters->addSeparator();
    mnuFilterCreater = add(filters, "Filter Creater", "mnuFilterCreater", &FrmMain::mnuFilterCreater_Click);

    QMenu* blending = menuBar()->addMenu("&Blending Tools");
    mnuImgBlend = change(blending, "Image Blender", "mnuImgBlend", &FrmMain::mnuImgBlend_Click,
                      QKeySequence(Qt::CTRL | Qt::Key_I));

    QMenu* window = menuBar()->addMenu("&Window");
    QMenu* toolbars = window->addMenu("Toolbars");
    mnuToolBox = add(toolbars, "Toolbox", "mnuToolBox", &FrmMain::mnuToolBox_Click);
    mnuToolBox->setCheckable(true);
    mnuToolBox->setChecked(true);
    mnuHistory = add(window, "History", "mnuHistory", &FrmMain::mnuHistory_Click);
    mnuHistory->setCheckable(true);

    QMenu* help = menuBar()->addMenu("&Help");
    mnuAbout = add(help, "About", "mnuAbout", &FrmMain::mnuAbout_Click);
}

void FrmMain::SetSplashStatus(const QString& text)
{
    Splash->SetStatus(text);
    Ui.DoEvents();
}

void FrmMain::Start(const QStringList& files)
{
    Splash = new FrmSplash;
    Splash->show();
    Ui.DoEvents();

    // An installed copy's folder is not the user's to write: their own filters go elsewhere.
    State.UserFolder = UserFilterFolder(State.ProgramFolder);
    SetSplashStatus("Initializing Program...");
    InitializeProgram(State, [this](const std::string& text) { SetSplashStatus(QString::fromStdString(text)); });
    CreateFilterListWindow();

    SetSplashStatus("Setting Up Colors...");
    ApplyThemeColors();

    SetSplashStatus("Preparing Tools...");
    DisableSaveCommands(State);
    Ui.EnableCommand(Command::Undo, false);
    State.StampSize = 4;
    State.StampClears = true;
    MainTools->ToolboxDragState = 0;

    Splash->hide();
    // Without a window manager nothing maximises the window: size it to the screen first.
    if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
    Ui.DoEvents();

    TakePreferences();
    State.ParameterChoices = RememberedParameterChoices();
    if (HistoryPanelShown()) mnuHistory->trigger();

    if (!files.isEmpty() && files.first() == QLatin1String("--edit-filter")) {
        EditFilterFile(files.value(1));
    } else if (!files.isEmpty()) {
        const QFileInfo file(files.first());
        OpenPictureFile(State, file.absoluteFilePath().toStdString(), file.fileName().toStdString());
    }

    Recovery = new RecoveryKeeper(State, this);
    Recovery->Interval = std::chrono::seconds(RecoveryIntervalSeconds());
    Recovery->OfferUnowned();
}

void FrmMain::TakePreferences()
{
    Ui.JpegQuality = JpegQualitySetting();
    State.PhotoSaving = PhotoKeepingSetting();
    std::vector<uint8_t> display;
    if (QFile file(DisplayProfileSetting()); !DisplayProfileSetting().isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(DisplayProfileLimit);
        display.assign(bytes.begin(), bytes.end());
    }
    Back->UseDisplayProfile(display);
    SetHistoryBudget(State, size_t(HistoryBudgetMiB()) << 20);
    if (Recovery) Recovery->Interval = std::chrono::seconds(RecoveryIntervalSeconds());
}

void FrmMain::mnuPreferences_Click()
{
    if (Preferences) return;
    Preferences = new FrmPreferences(this);
    Preferences->setAttribute(Qt::WA_DeleteOnClose);
    connect(Preferences, &QDialog::accepted, this, &FrmMain::TakePreferences);
    Preferences->open();
}

void FrmMain::ApplyThemeColors()
{
    SetThemeBackground(this);
    SetThemeBackground(MainTools->ToolsTitle);
    for (QWidget* panel : {SprayFrame, FrameErase, FrameSel, static_cast<QWidget*>(FilterFrame)})
        if (panel) SetThemeBackground(panel);
    for (const auto& [panel, strip] : DrawingStrips) SetThemeBackground(strip);
}

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutCanvas();
}

void FrmMain::LayoutCanvas()
{
    const QWidget* client = centralWidget();
    const int width = client->width();
    const int height = client->height() - OptionStripHeight;
    // A minimised window may offer no room: keep the old size and still redraw.
    if (width > 0 && height > 0) Back->resize(width, height);
    Ui.DoEvents();
    // A smaller window must not leave the picture out of sight.
    KeepPictureInSight(State);
    ClearCanvas(State);
    Redraw(State);
}

std::function<void()> FrmMain::WhenIdle(std::function<void()> command)
{
    return [this, command = std::move(command)] {
        if (OperationRunning(State)) {
            State.Ui->Refuse();
            return;
        }
        command();
    };
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // One question per close: a close asked for again while it is up, or while an answered
    // close waits for a loop, changes nothing.
    if (AskingToClose || PendingClose != CloseAfterLoop::None) {
        event->ignore();
        return;
    }
    // Floating pixels land first: the save question then knows what there is to save.
    LandBeforeCommand();
    if (State.Busy) {
        // A loop is paused in a yield below this handler and its grids must outlive it. The
        // question comes first and touches nothing of the loop: Cancel lets it go on as if
        // nothing happened; Yes and No stop it, and the close goes on once it has ended. A
        // filter run counts as not made: Yes saves the picture as it was before the run.
        event->ignore();
        AskingToClose = true;
        // A run in progress is a change of its own, also on a saved picture.
        const bool running = State.FilterRun.Running;
        const bool asks = !State.ImageTitle.empty() && (!State.ImageSaved || running);
        const MessageAnswer answer = asks ? ShowSaveQuestion(State) : MessageAnswer::No;
        AskingToClose = false;
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No) return;
        PendingClose = answer == MessageAnswer::Yes ? CloseAfterLoop::Save : CloseAfterLoop::Discard;
        // The run takes itself back as it ends: nothing when it changed nothing.
        if (answer == MessageAnswer::Yes && running && State.RunningOperation)
            State.RunningOperation->TakeBackWhenEnded();
        State.CancelRequested = true;
        QTimer::singleShot(0, this, &FrmMain::FinishPendingClose);
        return;
    }
    // A filter's values asked for are given up: the save the question may lead to must not wait.
    if (FilterParameters) FilterParameters->reject();
    if (!CloseAnswered) {
        AskingToClose = true;
        const bool confirmed = AskToSaveChanges(State);
        AskingToClose = false;
        if (!confirmed) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Saved, or its changes given up: no copy is kept for the next start.
    if (Recovery) Recovery->Forget();
    // The dialogs are the main window's own and go with it; the splash is not.
    delete Splash;
    Splash = nullptr;
    QApplication::quit();
}

void FrmMain::FinishPendingClose()
{
    if (State.Busy) {
        QTimer::singleShot(10, this, &FrmMain::FinishPendingClose);
        return;
    }
    const CloseAfterLoop pending = std::exchange(PendingClose, CloseAfterLoop::None);
    if (pending == CloseAfterLoop::None) return;
    if (pending == CloseAfterLoop::Save) {
        // The stopped run has taken itself back; a save that does not happen leaves the
        // program open with that picture, never a half-filtered one. Back as it was before
        // the run, a file that held it needs no new write.
        if (!State.ImageTitle.empty() && !State.ImageSaved && !SaveCommand(State)) return;
    }
    CloseAnswered = true;
    close();
    CloseAnswered = false;
}

void FrmMain::mnuExit_Click() { close(); }

void FrmMain::mnuToolBox_Click()
{
    // The item was toggled by the click: checked now means it was unchecked before.
    if (!mnuToolBox->isChecked()) {
        MainTools->hide();
    } else {
        MainTools->show();
        MainTools->move(20, 20);
    }
    Ui.DoEvents();
    Redraw(State);
}

void FrmMain::mnuAbout_Click()
{
    auto* about = new FrmAbout(this);
    connect(about, &FrmAbout::Closed, this, [this] {
        Ui.DoEvents();
        ClearCanvas(State);
        Redraw(State);
    });
    about->show();
    about->activateWindow();
}
