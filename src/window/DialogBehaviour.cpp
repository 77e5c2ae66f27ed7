#include "window/DialogBehaviour.h"

#include "window/Theme.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char* HoldOpenUntil = "holdOpenUntil";

class HideWhenMainWindowActivated : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate) {
            QPointer<QWidget> dialog = static_cast<QWidget*>(watched);
            // Decide once activation has settled: only a switch to a window that is not
            // one of the dialog's own (a message box, a file dialog) counts as losing it.
            QTimer::singleShot(0, dialog, [dialog] {
                if (!dialog || !dialog->isVisible()) return;
                // The focus is on its way back from a box of the dialog's own.
                if (QDateTime::currentMSecsSinceEpoch() < dialog->property(HoldOpenUntil).toLongLong()) return;
                QWidget* active = QApplication::activeWindow();
                if (!active || active == dialog) return;
                for (QWidget* w = active; w; w = w->parentWidget())
                    if (w == dialog) return;
                if (active->isModal()) return;
                dialog->hide();
            });
        }
        return false;
    }
};

// A press on the dialog's frames, captions or background (what no control takes for itself)
// and a drag move the borderless window, as a title bar would.
class DragByFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            Grip = mouse->globalPosition().toPoint() - dialog->frameGeometry().topLeft();
            Dragging = true;
            return true;
        }
        case QEvent::MouseMove:
            if (!Dragging) return false;
            dialog->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - Grip);
            return true;
        case QEvent::MouseButtonRelease:
            if (!Dragging) return false;
            Dragging = false;
            return true;
        default: return false;
        }
    }

private:
    QPoint Grip;
    bool Dragging = false;
};

// Sees the keys that no control of the dialog took for itself.
class DialogKeys : public QObject {
public:
    DialogKeys(QWidget* dialog, QPushButton* defaultButton, QPushButton* cancelButton)
        : QObject(dialog), Dialog(dialog), Default(defaultButton), Cancel(cancelButton)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != Dialog || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) return false;
        QPushButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            button = focused && focused->window() == Dialog ? focused : Default;
        } else if (key->key() == Qt::Key_Escape) {
            button = Cancel;
        }
        if (!button) return false;
        if (button->isEnabled() && button->isVisible()) button->click();
        return true;
    }

private:
    QWidget* Dialog;
    QPushButton* Default;
    QPushButton* Cancel;
};

// A key that would fire one of the main window's shortcuts, pressed in one of its dialogs,
// is claimed for the dialog's focused control instead (Qt lets a tool window's owner take
// its keys).
class MainShortcutsStayInMain : public QObject {
public:
    explicit MainShortcutsStayInMain(QWidget* mainWindow) : QObject(mainWindow), Main(mainWindow) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        // A text box keeps its own editing keys wherever it stands: Ctrl+A there means its text.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (EditsText(static_cast<QWidget*>(watched)) &&
            (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy) ||
             key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))) {
            event->accept();
            return true;
        }
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == Main || !OwnedByMain(window) || window->property(MainShortcutsApply).toBool()) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : Main->findChildren<QAction*>())
            for (const QKeySequence& shortcut : action->shortcuts())
                if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                    event->accept();
                    return true;
                }
        return false;
    }

private:
    static bool EditsText(const QWidget* widget)
    {
        return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
               qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
    }

    bool OwnedByMain(const QWidget* window) const
    {
        for (const QWidget* w = window; w; w = w->parentWidget())
            if (w == Main) return true;
        return false;
    }

    QWidget* Main;
};

}  // namespace

void GiveFocusBack(QWidget* window)
{
    if (!window || !window->isVisible()) return;
    // A window manager hands the focus to the main window first when a box closes: the
    // window that raised the box is not to take that for the user turning away from it.
    window->setProperty(HoldOpenUntil, QDateTime::currentMSecsSinceEpoch() + 1000);
    const auto activate = [window = QPointer<QWidget>(window)] {
        if (!window || !window->isVisible() || QApplication::activeWindow() == window) return;
        window->raise();
        window->activateWindow();
    };
    activate();
    // Once more after the window manager has given the focus where it would.
    QTimer::singleShot(150, window, activate);
}

void KeepShortcutsOutOfDialogs(QWidget* mainWindow)
{
    qApp->installEventFilter(new MainShortcutsStayInMain(mainWindow));
}

void BindDialogKeys(QWidget* dialog, QPushButton* defaultButton, QPushButton* cancelButton)
{
    if (defaultButton) defaultButton->setDefault(true);
    dialog->installEventFilter(new DialogKeys(dialog, defaultButton, cancelButton));
}

void SetThemeBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ThemeColor);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void ApplyDialogBehaviour(QWidget* dialog, bool topmost, bool hideOnFocusLoss)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (topmost) flags |= Qt::WindowStaysOnTopHint;
    dialog->setWindowFlags(flags);
    SetThemeBackground(dialog);
    dialog->installEventFilter(new DragByFrame(dialog));
    if (hideOnFocusLoss) dialog->installEventFilter(new HideWhenMainWindowActivated(dialog));
}

void KeepInsideScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame's corner, moved just enough that the whole window shows, the top left first
    // when it is larger than the screen.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window->move(window->pos() + QPoint(x - frame.left(), y - frame.top()));
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
