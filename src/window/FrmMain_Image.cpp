/*
 * Handles the Image menu and the clipboard: greying the picture commands, Crop, Resize, Canvas
 * Size, turns, Copy and Paste as New Picture. Each command hands its work to a core call on State
 * and then calls ShowViewStatus, so the status bar follows the picture's new size. The Resize and
 * Canvas Size dialogs are made on first use and report their choice by a signal. Copy and paste
 * convert between the core's ARGB pixels and QImage.
 */
#include "edits/ClipboardPictures.h"
#include "edits/ImageCommands.h"
#include "files/PictureFiles.h"
#include "window/FrmCanvasSizeDialog.h"
#include "window/FrmMain.h"
#include "window/FrmResizeDialog.h"
#include "imageio/PictureCodec.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>

// The Image menu and the clipboard.

void FrmMain::ShowPictureCommands(bool enabled)
{
    // While a long loop runs, every picture command stays greyed whatever the caller asked for.
    enabled = enabled && !State.Busy;
    mnuImage->setEnabled(enabled);
    for (QAction* action : mnuImage->actions()) action->setEnabled(enabled);
    mnuCopy->setEnabled(enabled);
    // Paste as New Picture depends only on the clipboard holding a picture, not on a picture being
    // open.
    mnuPasteNew->setEnabled(!State.Busy && QApplication::clipboard()->mimeData() &&
                            QApplication::clipboard()->mimeData()->hasImage());
}

void FrmMain::ShowPasteCommand()
{
    const auto follow = [this] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        mnuPasteNew->setEnabled(!State.Busy && data && data->hasImage());
    };
    // From now on, each clipboard change checks again for a picture.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, follow);
    follow();
}

void FrmMain::mnuCrop_Click()
{
    // When the picture cannot be cropped to the selection, the command only beeps.
    if (!CanCropToSelection(State)) {
        QApplication::beep();
        return;
    }
    CropToSelection(State);
    ShowViewStatus();
}

void FrmMain::mnuResize_Click()
{
    if (!State.ImageLoaded) return;
    if (!ResizeDialog) {
        ResizeDialog = new FrmResizeDialog(State, this);
        // Connected once, together with the dialog's creation; each later opening reuses this
        // connection.
        connect(ResizeDialog, &FrmResizeDialog::ResizeChosen, this, [this](int columns, int rows, Resampling how) {
                    ResizeImage(State, columns, rows, how);
            ShowViewStatus();
        });
    }
    ResizeDialog->Open();
}

void FrmMain::mnuCanvasSize_Click()
{
    if (!State.ImageLoaded) return;
    if (!CanvasSizeDialog) {
        CanvasSizeDialog = new FrmCanvasSizeDialog(State, this);
        connect(CanvasSizeDialog, &FrmCanvasSizeDialog::CanvasSizeChosen, this,
                [this](int columns, int rows, CanvasAnchor anchor) {
                                    ChangeCanvasSize(State, columns, rows, anchor);
                    ShowViewStatus();
                });
    }
    CanvasSizeDialog->Open();
}

void FrmMain::Turn_Click(PictureTurn turn)
{
    TurnImage(State, turn);
    ShowViewStatus();
}

void FrmMain::mnuCopy_Click()
{
    ClipboardPixels pixels;
    if (!PictureForClipboard(State, pixels)) {
        QApplication::beep();
        return;
    }
    // Each row is Columns * 4 bytes, one 32-bit ARGB value per pixel with no padding; for example,
    // 100 columns give a 400-byte stride. This QImage only wraps pixels.Argb without copying it.
    const QImage image(reinterpret_cast<const uchar*>(pixels.Argb.data()), pixels.Columns, pixels.Rows,
                       pixels.Columns * 4, QImage::Format_ARGB32);
    // setImage keeps a copy of its own; the pixels here go when this returns.
    QApplication::clipboard()->setImage(image.copy());
}

void FrmMain::mnuPasteNew_Click()
{
    const QImage image = QApplication::clipboard()->image();
    // The clipboard is checked before the save question, so an empty clipboard only beeps and
    // never asks to save.
    if (image.isNull()) {
        QApplication::beep();
        return;
    }
    if (!AskToSaveChanges(State)) return;
    // An empty result is the case the message below describes: an empty or too large picture, or
    // too little memory.
    const std::optional<Picture> picture = ComposedPictureOf(image);
    if (!picture) {
        State.Ui->ShowMessage("The picture on the clipboard could not be pasted.\n\nIt is empty, too large, or there "
                              "is not enough memory for it.",
                              "Paste as New Picture", MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    NewPictureFromClipboard(State, *picture);
    ShowViewStatus();
}
