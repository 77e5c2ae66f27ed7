/*
 * Lets single letters pick tools and sends keys to a text being typed on the canvas. One event
 * filter, installed on the whole application, sees each key before the widget it is meant for. It
 * acts only when LettersReachTools allows and when the key is passing the canvas or the main
 * window. It hands the window's state to the drawing and text functions.
 */
#include "window/ToolLetters.h"

#include "window/CanvasWidget.h"
#include "window/FrmMain.h"
#include "tools/DrawingTools.h"
#include "tools/SelectTools.h"
#include "tools/ToolKeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class ToolLetterKeys : public QObject {
public:
    explicit ToolLetterKeys(FrmMain& window) : QObject(&window), Window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Only key presses and shortcut overrides concern the filter; every other event goes on as
        // usual.
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        // A key walks from the focus up through its parents: it is taken at the canvas or the window.
        if (watched != Window.Back && watched != &Window) return false;
        if (!LettersReachTools(&Window, Window.Back)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (TextBeingEdited(Window.State)) {
            // Accepting the override stops Qt from firing a shortcut, and the same key then comes
            // back as a KeyPress, which the next branch types.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            TypeOnCanvas(*key);
            return true;
        }
        if (type != QEvent::KeyPress) return false;
        // The key is consumed only when DropDrawing says something was dropped; otherwise Escape
        // carries on.
        if (key->key() == Qt::Key_Escape) return DropDrawing(Window.State);
        if (key->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
        // Qt's letter keys are consecutive, so Key_C gives 'A' + 2 = 'C' whether or not Shift is
        // held.
        const char letter = static_cast<char>('A' + (key->key() - Qt::Key_A));
        const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
        // Shift+S steps through the selecting shapes from the one chosen.
        std::optional<int16_t> tool = SelectionToolForKey(Window.State.CurrentTool, letter, shift);
        if (!tool) tool = ToolForKey(letter, shift);
        if (!tool) return false;
        Window.ChooseToolByKey(*tool);
        return true;
    }

private:
    void TypeOnCanvas(const QKeyEvent& key)
    {
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: CommitText(Window.State); break;
        case Qt::Key_Escape: DropDrawing(Window.State); break;
        case Qt::Key_Backspace: EraseLastCharacter(Window.State); break;
        default: {
            // Ctrl and Alt combinations are commands, not characters; here they do nothing.
            if (key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
            const QString text = key.text();
            if (!text.isEmpty() && text.at(0).isPrint()) TypeText(Window.State, text.toStdString());
            break;
        }
        }
    }

    FrmMain& Window;
};

}  // namespace

bool LettersReachTools(const QWidget* mainWindow, const QWidget* canvas)
{
    if (QApplication::activeWindow() != mainWindow || QApplication::activeModalWidget()) return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == mainWindow || focus == canvas;
}

// The filter is a child of the window, so Qt deletes it together with the window.
void ListenForToolLetters(FrmMain& window) { qApp->installEventFilter(new ToolLetterKeys(window)); }
