#include "window/NumberField.h"

#include "document/NumberText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <utility>

NumberField::NumberField(QLineEdit* text, QScrollBar* slider, Complaint complain)
    : QObject(text), Text(text), Slider(slider), Complain(std::move(complain))
{
    text->installEventFilter(this);
}

std::string NumberField::RangeMessage(int low, int high)
{
    return "Please Enter a Number between " + std::to_string(low) + " and " + std::to_string(high);
}

bool NumberField::Commit()
{
    const std::optional<int32_t> value =
        WholeNumberInRange(Text->text().toStdString(), Slider->minimum(), Slider->maximum());
    if (value) {
        Slider->setValue(*value);
        // A value the slider already had sends no change; the text shows it all the same.
        Text->setText(QString::number(Slider->value()));
        return true;
    }
    Complain(RangeMessage(Slider->minimum(), Slider->maximum()));
    Text->setText(QString::number(Slider->value()));
    Text->setFocus(Qt::OtherFocusReason);
    Text->selectAll();
    ChooseTextOnReturn = true;
    return false;
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && std::exchange(ChooseTextOnReturn, false))
        Text->selectAll();
    if (watched == Text && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A window switch or a menu leaves the field unfinished. A click on one of the
        // window's buttons is left to that button, which checks the fields before it acts
        // (so a wrong number is reported once, and Cancel does not report it at all).
        const bool toButton = reason == Qt::MouseFocusReason &&
                              qobject_cast<QAbstractButton*>(QApplication::focusWidget()) &&
                              QApplication::focusWidget()->window() == Text->window();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ChooseTextOnReturn = false;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toButton) {
            // Checked once the focus has moved on, so that a message box of the check does
            // not start from inside the focus change.
            QTimer::singleShot(0, this, [this] {
                if (Text->isVisible()) Commit();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
