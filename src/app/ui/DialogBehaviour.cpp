/*
 * Gives the small dialogs a shared window behaviour through event filters that the dialog owns.
 * ApplyDialogBehaviour sets frameless tool-window flags and the theme background. It can also
 * install a filter that hides the dialog once activation passes to a non-modal window outside the
 * dialog's own family. BindDialogKeys installs a filter that turns unmodified Enter, Return and
 * Escape reaching the dialog into button clicks. CentreOnScreen centres a window in its screen's
 * free area.
 */
#include "app/ui/DialogBehaviour.h"

#include "app/ui/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class HideWhenMainWindowActivated : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate) {
            // A QPointer becomes null if the dialog is destroyed before the delayed check runs;
            // passing the dialog as context also cancels the call.
            QPointer<QWidget> dialog = static_cast<QWidget*>(watched);
            // Decide once activation has settled: only a switch to a window that is not
            // one of the dialog's own (a message box, a file dialog) counts as losing it.
            QTimer::singleShot(0, dialog, [dialog] {
                if (!dialog || !dialog->isVisible()) return;
                QWidget* active = QApplication::activeWindow();
                if (!active || active == dialog) return;
                // Walking up from the active window: if the dialog is one of its parents, the
                // window belongs to the dialog and the dialog stays.
                for (QWidget* w = active; w; w = w->parentWidget())
                    if (w == dialog) return;
                if (active->isModal()) return;
                dialog->hide();
            });
        }
        // Returning false lets the deactivation go on as usual.
        return false;
    }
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
        // Only presses delivered to the dialog itself are handled, which are the keys no child
        // control took.
        if (watched != Dialog || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored, so the keypad's Enter counts; Shift+Enter or Ctrl+Escape
        // pass through untouched.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) return false;
        QPushButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // A push button of this dialog that has the focus wins over the default button.
            button = focused && focused->window() == Dialog ? focused : Default;
        } else if (key->key() == Qt::Key_Escape) {
            button = Cancel;
        }
        if (!button) return false;
        if (button->isEnabled() && button->isVisible()) button->click();
        // The key is consumed even when the button is disabled or hidden.
        return true;
    }

private:
    QWidget* Dialog;
    QPushButton* Default;
    QPushButton* Cancel;
};

}  // namespace

void BindDialogKeys(QWidget* dialog, QPushButton* defaultButton, QPushButton* cancelButton)
{
    if (defaultButton) defaultButton->setDefault(true);
    // The filter's parent is the dialog, so it is deleted with it.
    dialog->installEventFilter(new DialogKeys(dialog, defaultButton, cancelButton));
}

void SetThemeBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ThemeColor);
    widget->setPalette(palette);
    // Without auto-fill, the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void ApplyDialogBehaviour(QWidget* dialog, bool topmost, bool hideOnFocusLoss)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (topmost) flags |= Qt::WindowStaysOnTopHint;
    dialog->setWindowFlags(flags);
    SetThemeBackground(dialog);
    if (hideOnFocusLoss) dialog->installEventFilter(new HideWhenMainWindowActivated(dialog));
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Uses the window's current size, so it centres correctly only once that size is set.
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
