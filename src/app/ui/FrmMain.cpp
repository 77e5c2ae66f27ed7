/*
 * Constructs the main window; Start shows it and ignores the file list.
 */
#include "app/ui/FrmMain.h"

FrmMain::FrmMain() = default;

void FrmMain::Start(const QStringList&) { show(); }
