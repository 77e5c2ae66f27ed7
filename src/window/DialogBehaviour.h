#pragma once
class QPushButton;
class QWidget;

// What the small dialogs share: the theme background, a window without border or task-bar
// entry that is moved by dragging its frames, optionally kept above other windows, and
// optionally hidden when the user turns to the main window (a message box or file dialog of
// the dialog's own does not hide it). Centred the first time, a dialog opens again where
// the user left it.
void ApplyDialogBehaviour(QWidget* dialog, bool topmost, bool hideOnFocusLoss);

// Centres a window on the screen.
void CentreOnScreen(QWidget* window);
// Moves a window that reaches past the edges of the screen it opens on back inside it.
void KeepInsideScreen(QWidget* window);

// Enter presses the default button (or the window's button that has the focus) and Escape
// the cancel button, wherever the focus is, except in a control that takes these keys
// itself (a code editor's Enter starts a new line). The default button is marked as such.
void BindDialogKeys(QWidget* dialog, QPushButton* defaultButton, QPushButton* cancelButton);

// The main window's menu shortcuts act only where the main window has the focus: in a
// dialog the keys stay with the dialog and its fields (Ctrl+Z undoes typing in a text box,
// Ctrl+F in the code box reruns no filter).
// A window with this property set keeps the main window's keys (a tool window).
inline constexpr const char* MainShortcutsApply = "mainShortcutsApply";
void KeepShortcutsOutOfDialogs(QWidget* mainWindow);

// Gives the focus back to the window that had it before a message box or file dialog, and
// with it to the control it last had focused.
void GiveFocusBack(QWidget* window);
