/*
 * Opens the Filter Creater window, made once on first use, and loads a filter source file into it
 * for --edit-filter.
 */
#include "window/FrmMain.h"

#include "window/CanvasWidget.h"
#include "compiler/FilterSource.h"
#include "compiler/ui/FrmFilterCreater.h"

#include <QFileInfo>

// Filters > Filter Creater: the window is made once and keeps its texts between openings.
void FrmMain::mnuFilterCreater_Click()
{
    if (!FilterCreater) FilterCreater = new FrmFilterCreater(State, this, Back);
    FilterCreater->Open();
}

void FrmMain::EditFilterFile(const QString& path)
{
    if (path.isEmpty()) {
        State.Ui->ShowMessage("--edit-filter needs the path of a filter source (.flt).", "Edit Source");
        return;
    }
    FilterSourceText text;
    // The path is made absolute before reading. On failure, problem holds the message shown and
    // the window is not opened.
    if (std::string problem; !ReadFilterSourceFile(QFileInfo(path).absoluteFilePath().toStdString(), text, problem)) {
        State.Ui->ShowMessage(problem, "Edit Source");
        return;
    }
    // Opening first makes sure FilterCreater exists before OpenSource is called.
    mnuFilterCreater_Click();
    FilterCreater->OpenSource(QString::fromStdString(text.Name), QString(), QString::fromStdString(text.Source));
}
