#pragma once
class QPushButton;
class QWidget;

// What the small dialogs share: the theme background, a window without border or task-bar
// entry, optionally kept above other windows, and optionally hidden when the user turns to
// the main window (a message box or file dialog of the dialog's own does not hide it).
void ApplyDialogBehaviour(QWidget* dialog, bool topmost, bool hideOnFocusLoss);

// Centres a window on the screen.
void CentreOnScreen(QWidget* window);

// Enter presses the default button (or the window's button that has the focus) and Escape
// the cancel button, wherever the focus is, except in a control that takes these keys
// itself (a code editor's Enter starts a new line). The default button is marked as such.
void BindDialogKeys(QWidget* dialog, QPushButton* defaultButton, QPushButton* cancelButton);
