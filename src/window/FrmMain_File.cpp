#include "files/PictureFiles.h"
#include "window/FrmMain.h"
#include "window/FrmNewImageDialog.h"
#include "window/RememberedFiles.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile()) return {};
    const QFileInfo file(url.toLocalFile());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

}  // namespace

// File menu: New..., Open, Save, Save As, Open Recent; and pictures dropped on the window.
void FrmMain::mnuNew_Click()
{
    if (!AskToSaveChanges(State)) return;
    if (!NewImageDialog) NewImageDialog = new FrmNewImageDialog(State, this);
    NewImageDialog->Open();
}

void FrmMain::mnuOpen_Click()
{
    OpenCommand(State);
}

void FrmMain::mnuSave_Click()
{
    SaveCommand(State);
}

void FrmMain::mnuSaveAs_Click()
{
    SaveAsCommand(State);
}

void FrmMain::OpenNamedPicture(const QString& path)
{
    if (!AskToSaveChanges(State)) return;
    const QFileInfo file(path);
    if (!OpenPictureFile(State, file.absoluteFilePath().toStdString(), file.fileName().toStdString()) &&
        !file.exists()) {
        // Reported already; a picture that is gone has no place in the list any more.
        ForgetRecentPicture(file.absoluteFilePath());
        UpdateRecentMenu();
    }
}

void FrmMain::UpdateRecentMenu()
{
    mnuOpenRecent->clear();
    const QStringList pictures = RecentPictures();
    for (int i = 0; i < pictures.size(); ++i) {
        const QString path = pictures[i];
        QAction* item = mnuOpenRecent->addAction(QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        item->setObjectName(QString("mnuRecent%1").arg(i + 1));
        connect(item, &QAction::triggered, this, WhenIdle([this, path] { OpenNamedPicture(path); }));
    }
    mnuOpenRecent->setEnabled(!pictures.isEmpty() && !State.Busy);
}

void FrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (DraggedFile(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
}

void FrmMain::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Opened once the drop is over, so the dragging program is not kept waiting through
    // the save question and the reading.
    QTimer::singleShot(0, this, WhenIdle([this, path] { OpenNamedPicture(path); }));
}
