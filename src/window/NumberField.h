#pragma once
#include <QObject>

#include <functional>
#include <string>

class QLineEdit;
class QScrollBar;

// A text box that mirrors a slider whose value is the one that counts (the owner writes
// the slider's value into the text box at every change). Typing changes
// nothing until the user finishes the field (Enter, Tab, leaving it); then a number within
// the slider's range moves the slider (to the nearest integer, halves to even) and any
// other text is reported with a message naming the range, put back to the slider's value,
// and left selected for another try.
class NumberField : public QObject {
public:
    using Complaint = std::function<void(const std::string& message)>;
    NumberField(QLineEdit* text, QScrollBar* slider, Complaint complain);

    // Checks the field now, as a default button does before it acts. False after a message.
    bool Commit();

    // "Please Enter a Number between LOW and HIGH".
    static std::string RangeMessage(int low, int high);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Text;
    QScrollBar* Slider;
    Complaint Complain;
    // The wrong number was reported: when the window gets the focus back from the message,
    // the field's text is chosen again so that typing replaces it.
    bool ChooseTextOnReturn = false;
};
