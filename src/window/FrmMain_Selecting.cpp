/*
 * Handles the selecting tools' commands and keys on the main window. Selection changes follow one
 * pattern: give up without a picture, start an Operation and stop if it will not start, change the
 * selection, call End, rebuild the selection view and redraw. Paste Into floats the clipboard
 * picture and switches to the move tool. Arrow, Return, Enter and Escape keys reach
 * SelectionToolKey either as window shortcuts or through keyPressEvent. After every composed
 * frame, ShowMoveKeys enables those shortcuts only while a move or a floating piece gives them
 * meaning.
 */
#include "window/FrmMain.h"

#include "state/Operation.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/Toolbox.h"
#include "tools/Feather.h"
#include "tools/MoveSelected.h"
#include "tools/SelectTools.h"
#include "state/Selection.h"
#include "tools/ToolDispatch.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QShortcut>

#include <vector>

// The selecting tools' commands and keys.

void FrmMain::mnuDeselect_Click()
{
    if (!State.ImageLoaded) return;
    Operation change(State, "Deselect", OperationStep::Selection);
    if (!change.Started()) return;
    Deselect(State);
    change.End();
    BuildSelectionView(State);
    Redraw(State);
}

void FrmMain::mnuFeather_Click()
{
    if (!State.ImageLoaded) return;
    // Asked without blocking, as the other dialogs are; the radius is taken on OK.
    auto* ask = new QInputDialog(this);
    ask->setObjectName("FeatherDialog");
    // The dialog frees itself once closed, so each Feather command builds a new one.
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowTitle("Feather");
    ask->setLabelText("Feather radius (pixels):");
    ask->setInputMode(QInputDialog::IntInput);
    ask->setIntRange(1, MaximumFeatherRadius);
    // A stored radius below one, such as zero, is offered as 1, the least value the range allows.
    ask->setIntValue(std::max(1, State.FeatherRadius));
    // The picture may have closed while the dialog was open, so the check is repeated here. Any
    // floating piece is landed before the Feather operation starts.
    connect(ask, &QInputDialog::intValueSelected, this, [this](int radius) {
        if (!State.ImageLoaded) return;
        LandBeforeCommand();
        Operation change(State, "Feather", OperationStep::Selection);
        if (!change.Started()) return;
        FeatherCurrentSelection(State, radius);
        change.End();
        BuildSelectionView(State);
        Redraw(State);
    });
    ask->open();
}

void FrmMain::mnuPasteInto_Click()
{
    if (!State.ImageLoaded) return;
    const QImage image = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    // The product is taken in 64 bits, so a very large clipboard picture cannot overflow int
    // before it is compared with the weight grid's limit. A null picture or one that is too large
    // only beeps.
    if (image.isNull() || int64_t{image.width()} * image.height() > WeightGrid::MaxCells) {
        QApplication::beep();
        return;
    }
    // Rows from the top, 0xAARRGGBB: the opacity becomes the piece's weights.
    std::vector<uint32_t> argb;
    argb.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // In Format_ARGB32 each pixel is one 32-bit value, so a scan line is read as uint32_t.
        // Exactly width pixels are appended from each row, top row first.
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        argb.insert(argb.end(), row, row + image.width());
    }
    const IntPoint at = TopLeftInView(State);
    // The piece is placed at the top-left corner of the visible area. If floating fails, the tool
    // and view stay as they were.
    if (!FloatPicture(State, image.width(), image.height(), argb, at.x, at.y)) return;
    // The move tool is chosen so that the arrow keys and the mouse move the new piece at once.
    ChooseTool(State, ToolNumber::MoveSelected);
    MainTools->ShowChosenTool(State.CurrentTool);
    Redraw(State);
    ShowViewStatus();
}

void FrmMain::LandBeforeCommand()
{
    if (State.Floating) LandFloating(State);
}

// Returns true when the key was used, and false to let the window handle it as usual.
bool FrmMain::SelectionToolKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Any modifier other than Shift or the keypad flag means the key is not a move key.
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    // Escape cancels and Return or Enter lands a floating piece. Without one, these keys fall
    // through and return false.
    if (State.Floating) {
        if (key == Qt::Key_Escape) {
            CancelFloating(State);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LandFloating(State);
            return true;
        }
    }
    // Shift gives a step of ten pixels, so Shift+Left moves the piece by dx = -10 and a plain Left
    // by -1.
    const int step = shift ? 10 : 1;
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = step; break;  // picture rows count upwards
    case Qt::Key_Down: dy = -step; break;
    default: break;
    }
    if (dx != 0 || dy != 0) {
        // Arrows work only with the move tool and never while busy. Returning false leaves the key
        // to other handlers.
        if (State.CurrentTool != ToolNumber::MoveSelected || State.Busy) return false;
        // A selection that is not yet floating is lifted first. If lifting fails, the key still
        // counts as used.
        if (!State.Floating && !LiftSelection(State)) return true;
        MoveFloatingBy(State, dx, dy);
        Redraw(State);
        return true;
    }
    return false;
}

void FrmMain::CreateSelectionKeys()
{
    // The letters that choose the selecting tools are in the tools' key table. A move's keys
    // are shortcuts of the main window, taken only while they mean something to a move.
    struct Binding {
        QKeySequence Keys;
        bool ForMove;
    };
    const Binding bindings[] = {
        {QKeySequence(Qt::Key_Left), true},         {QKeySequence(Qt::Key_Right), true},
        {QKeySequence(Qt::Key_Up), true},           {QKeySequence(Qt::Key_Down), true},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), true}, {QKeySequence(Qt::SHIFT | Qt::Key_Right), true},
        {QKeySequence(Qt::SHIFT | Qt::Key_Up), true},   {QKeySequence(Qt::SHIFT | Qt::Key_Down), true},
        {QKeySequence(Qt::Key_Return), true},       {QKeySequence(Qt::Key_Enter), true},
        {QKeySequence(Qt::Key_Escape), true}};
    for (const Binding& binding : bindings) {
        auto* shortcut = new QShortcut(binding.Keys, this);
        // Each binding holds a single key combination, so only its first element is read.
        const QKeyCombination combination = binding.Keys[0];
        const auto act = [this, combination] {
            // The Shift bit comes from the keyboard's state at the moment the shortcut fires, not
            // from the binding. All other modifiers come from the binding.
            const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            SelectionToolKey(combination.key(), (combination.keyboardModifiers() & ~Qt::ShiftModifier) | held);
        };
        connect(shortcut, &QShortcut::activated, this, act);
        // An ambiguous activation, when two shortcuts share the keys, is handled the same way, so
        // the key is not lost.
        connect(shortcut, &QShortcut::activatedAmbiguously, this, act);
        if (binding.ForMove) MoveKeys.push_back(shortcut);
    }
    // The shortcuts are enabled or disabled again after each composed frame, so they follow tool
    // and floating changes.
    connect(Back, &CanvasWidget::FrameComposed, this, &FrmMain::ShowMoveKeys);
    // Sets the shortcuts' first state before any frame has been composed.
    ShowMoveKeys();
}

void FrmMain::ShowMoveKeys()
{
    const bool moving = State.Floating || State.CurrentTool == ToolNumber::MoveSelected;
    for (QShortcut* shortcut : MoveKeys) {
        const int key = shortcut->key()[0].key();
        // Return, Enter and Escape are enabled only while a piece floats. The arrows are enabled
        // while a piece floats or the move tool is chosen.
        const bool landing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        shortcut->setEnabled(landing ? bool(State.Floating) : moving);
    }
}

void FrmMain::keyPressEvent(QKeyEvent* event)
{
    if (SelectionToolKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Keys not used by the selecting tools go to the main window's normal handling.
    QMainWindow::keyPressEvent(event);
}
