#pragma once

class FrmMain;
class QWidget;

// The one rule for the tools' single-letter keys: they act only while the main window is
// the active window and its canvas, or the window itself, has the focus; never in a field,
// a strip's control or a dialog.
bool LettersReachTools(const QWidget* mainWindow, const QWidget* canvas);

// From now on the letters choose tools (ToolKeys.h), Escape drops a shape being dragged,
// and while a text is typed on the canvas every key goes to it: Enter keeps it, Escape
// drops it, no shortcut fires meanwhile.
void ListenForToolLetters(FrmMain& window);
