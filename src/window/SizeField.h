#pragma once
#include "state/AppState.h"

#include <string>

class NumberField;
class QLineEdit;
class QScrollBar;
class QWidget;

// A whole-number box of a size dialog: the text typed, the value that counts (an unseen
// slider, so the box follows the rules of every number box of the program), and the check
// made when the box is finished, with the allowed range in its message.
struct SizeField {
    QLineEdit* Text = nullptr;
    QScrollBar* Value = nullptr;
    NumberField* Check = nullptr;

    int value() const;
    // Sets range and value; the text follows.
    void Set(int low, int high, int value) const;
};

SizeField MakeSizeField(AppState& state, QWidget* parent, const char* name, const char* tip);

class QGridLayout;
class QPushButton;

// The frame of a size dialog: its behaviour, a grid with the bold title on top, and the
// "Width:" and "Height:" rows under it (rows 1 and 2).
QGridLayout* LayOutSizeDialog(QWidget* dialog, const char* name, const char* title, const SizeField& width,
                              const SizeField& height);
// OK and Cancel at the bottom right, in the given row; Enter and Escape press them.
void AddOkCancel(QWidget* dialog, QGridLayout* grid, int row, int columns, QPushButton*& ok, QPushButton*& cancel);

// The size chosen, judged before the dialog hands it on: a size that cannot be had is
// refused with the reason, and one the current file's format cannot hold is asked about.
// True when the command may go on.
bool AcceptChosenSize(AppState& state, int columns, int rows, const std::string& command);
