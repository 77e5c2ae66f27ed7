#pragma once
#include "state/AppState.h"
#include "edits/PictureGeometry.h"
#include "window/QtShell.h"

#include <functional>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <map>

class CanvasWidget;
class FrmAbout;
class FrmCanvasSizeDialog;
class FrmResizeDialog;
class FrmPhotoProperties;
class FrmColorSelector;
class FrmFilter;
class FrmFilterCreater;
class FrmFilterParameters;
class RecoveryKeeper;
class FrmPreferences;
class FrmImageBlend;
class FrmNewImageDialog;
class FrmSplash;
class HistoryPanel;
class ProgressStrip;
class QAction;
class QLabel;
class QMenu;
class QShortcut;
class Toolbox;

// The main window: menus, the option strip, the canvas and the floating toolbox. Its
// handlers call core procedures; each concern's handlers live in a FrmMain_*.cpp of its own.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain();
    ~FrmMain() override;

    // Start-up with the splash; files given on the command line are then opened, or with
    // "--edit-filter FILE" that filter source in the Filter Creater.
    void Start(const QStringList& files = {});

    AppState State;
    QtShell Ui{*this};

    // Canvas, toolbox and the panels that share the strip along the top.
    CanvasWidget* Back = nullptr;
    Toolbox* MainTools = nullptr;
    ProgressStrip* FilterFrame = nullptr;
    QWidget* SprayFrame = nullptr;
    QWidget* FrameErase = nullptr;
    QWidget* FrameSel = nullptr;
    // The drawing tools' strips, by the panel each is shown as.
    std::map<Panel, QWidget*> DrawingStrips;
    QWidget* FrameSelectShape = nullptr;  // rectangle, ellipse and lasso select
    QWidget* FrameMagicWand = nullptr;

    // Menus and commands.
    QMenu* mnuSelect = nullptr;
    QMenu* mnuImage = nullptr;
    QMenu* mnuOpenRecent = nullptr;  // the last pictures opened or saved, newest first
    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr, *mnuExit = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuClear = nullptr;
    QAction *mnuCopy = nullptr, *mnuPasteNew = nullptr, *mnuPasteInto = nullptr;
    QAction *mnuCrop = nullptr, *mnuResize = nullptr, *mnuCanvasSize = nullptr;
    QAction *mnuRotateCW = nullptr, *mnuRotateCCW = nullptr, *mnuRotate180 = nullptr;
    QAction *mnuFlipH = nullptr, *mnuFlipV = nullptr, *mnuProperties = nullptr;
    QAction *mnuSelInv = nullptr, *mnuSelAll = nullptr, *mnuLoadMask = nullptr;
    QAction *mnuDeselect = nullptr, *mnuFeather = nullptr;
    QAction *mnuReuseFilter = nullptr, *mnuFilters = nullptr, *mnuFilterCreater = nullptr;
    QAction *mnuImgBlend = nullptr, *mnuToolBox = nullptr, *mnuHistory = nullptr, *mnuAbout = nullptr;
    QAction *mnuFitWindow = nullptr, *mnuActualPixels = nullptr;

    // The status bar under the canvas: zoom, picture size, pointer position and colour.
    QLabel *StatusZoom = nullptr, *StatusSize = nullptr, *StatusPosition = nullptr, *StatusColor = nullptr;

    // Windows created on first use (the filter list at start-up) and kept hidden after.
    FrmSplash* Splash = nullptr;
    FrmFilter* FilterList = nullptr;
    FrmFilterCreater* FilterCreater = nullptr;
    QPointer<FrmFilterParameters> FilterParameters;  // while a filter's values are asked for
    RecoveryKeeper* Recovery = nullptr;              // from Start on
    QPointer<FrmPreferences> Preferences;            // while open
    QAction* mnuPreferences = nullptr;
    void mnuPreferences_Click();
    // The settings Preferences writes, put to work.
    void TakePreferences();
    FrmImageBlend* ImageBlend = nullptr;
    FrmNewImageDialog* NewImageDialog = nullptr;
    FrmColorSelector* ColorSelector = nullptr;
    HistoryPanel* History = nullptr;  // Window > History
    FrmResizeDialog* ResizeDialog = nullptr;
    FrmCanvasSizeDialog* CanvasSizeDialog = nullptr;
    FrmPhotoProperties* PropertiesDialog = nullptr;

    // File
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExit_Click();
    // Open, for a picture named rather than chosen in the dialog: the recent list, a drop.
    void OpenNamedPicture(const QString& path);
    void UpdateRecentMenu();
    // Edit
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuClear_Click();
    void mnuCopy_Click();
    void mnuPasteNew_Click();
    // Paste into Picture: the clipboard's picture floats at the top left of the view.
    void mnuPasteInto_Click();
    // Paste as New Picture can act only with a picture on the clipboard.
    void ShowPasteCommand();
    // The Undo and Redo texts and the History panel follow the history.
    void ShowHistory();
    // Image
    void mnuCrop_Click();
    void mnuResize_Click();
    void mnuCanvasSize_Click();
    void mnuProperties_Click();
    void Turn_Click(PictureTurn turn);
    // The commands that need a picture (the Image menu, Copy), greyed or not.
    void ShowPictureCommands(bool enabled);
    // Select
    void mnuSelInv_Click();
    void mnuSelAll_Click();
    void mnuLoadMask_Click();
    void mnuDeselect_Click();
    void mnuFeather_Click();
    // The selecting tools' keys: S, Shift+S, W and V choose a tool; while pixels float, the
    // arrows move them (Shift: 10 px), Return or Enter lands them and Escape puts them back.
    // True when the key was theirs.
    bool SelectionToolKey(int key, Qt::KeyboardModifiers modifiers);
    // The keys above as shortcuts of the window, and which of them act now.
    void CreateSelectionKeys();
    void ShowMoveKeys();
    std::vector<QShortcut*> MoveKeys;
    // Pixels floating land before any other command runs.
    void LandBeforeCommand();
    // Filters
    void mnuReuseFilter_Click();
    void mnuFilters_Click();
    void mnuFilterCreater_Click();
    void EditFilterFile(const QString& path);
    void CreateFilterListWindow();  // at start-up: fill the list, keep the window hidden
    // The panel of a filter's parameters; OK runs the filter with the values chosen.
    void OpenFilterParameters(int16_t filterIndex);
    // View
    void mnuFitWindow_Click();
    void mnuActualPixels_Click();
    void Back_Wheel(int angleX, int angleY, bool ctrl, bool shift, float x, float y);
    // Brings the status bar and the footprint outline up to date with the view and pointer.
    void ShowViewStatus();
    // Greys (or restores) the commands that must wait while a long loop runs.
    void ShowBusy(bool busy);
    // Blending
    void mnuImgBlend_Click();
    // Window and Help
    void mnuToolBox_Click();
    void mnuHistory_Click();
    void mnuAbout_Click();
    // Toolbox and canvas
    void CreateToolPanels();
    void CreateDrawingPanels();
    // A single-letter key: the tool it chooses, chosen as its button would be.
    void ChooseToolByKey(int16_t tool);
    void TLSelNone_Click();
    void Tool_Click(int index);
    void Back_MouseDown(int button, float x, float y, bool ctrl = false, bool shift = false);
    void Back_MouseMove(int buttons, float x, float y);
    void Back_MouseUp(int button, float x, float y);
    // Colours
    void PrimaryColor_DblClick();
    void SecondaryColor_DblClick();
    void Switcha_Click();
    void PaintColorSwatches();

    void ApplyThemeColors();
    // True (and nothing else happens) while a long loop runs or a filter's values are being
    // chosen: such commands must wait.
    // The command, refused while a change runs or a filter's values are asked for: the one
    // gate of the menus, the shortcuts and the pictures dropped or chosen from the list.
    std::function<void()> WhenIdle(std::function<void()> command);

signals:
    // After the commands were greyed for a long loop (true) or restored after it.
    void BusyShown(bool busy);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A close asked for during a long loop, answered, and waiting for the loop to end.
    enum class CloseAfterLoop { None, Discard, Save };
    CloseAfterLoop PendingClose = CloseAfterLoop::None;
    bool AskingToClose = false;   // the save question of a close is up
    bool CloseAnswered = false;   // the close under way needs no question
    void FinishPendingClose();

    void CreateMenus();
    void CreateStatusBar();
    void LayoutCanvas();
    void SetSplashStatus(const QString& text);
};
