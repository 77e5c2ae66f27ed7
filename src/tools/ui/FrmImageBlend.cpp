/*
 * Builds and runs the image blender window. The constructor lays out fixed-geometry widgets, wires
 * the buttons, the mode options and the strength bar to their handlers, and clears
 * BlendImageLoaded. A picture loaded from a file or the clipboard goes into the state through
 * LoadBlendImage or UseBlendPicture, and DrawBlendPreview then paints it. The strength bar drives
 * SetBlendStrength and the mixed sample in Prev through DrawAmountPreview. Apply hands the mode,
 * the scale option and the strength to ApplyBlend and hides the window. Both previews are redrawn
 * when the window is shown and whenever it becomes active.
 */
#include "tools/ui/FrmImageBlend.h"

#include "state/Shell.h"
#include "state/View.h"
#include "window/DialogBehaviour.h"
#include "tools/Blending.h"
#include "imageio/PictureCodec.h"
#include "tools/ui/StrengthSamples.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int BoxBorder = 2;  // a picture box's sunken edge on each side
// A sample of side n needs a box of n + 4 pixels, so the sample fits inside the sunken edge.
constexpr int SampleBox = StrengthSampleSize + 2 * BoxBorder;

// A sunken framed label that shows its pixmap from the top-left corner. Any area the pixmap does
// not cover is filled with the given background.
QLabel* PictureBox(QWidget* parent, const char* name, QRect geometry, const QColor& background)
{
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(BoxBorder);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, background);
    box->setPalette(palette);
    return box;
}

// Draws the blend picture's grid at (0, 0) scaled by the factor, from its own memory,
// upright and with no smoothing; beyond the picture the box stays black.
QImage DrawBlendPicture(const AppState& state, QSize box, float scale)
{
    QImage image(box, QImage::Format_RGB32);
    // The box starts all black, so any area outside the scaled picture, or the whole box when the
    // guard below fails, stays black.
    image.fill(Qt::black);
    const BitmapHeader& header = state.BlendHeader;
    const FramePlacement where = ScaledPlacement(header, scale);
    // Returns the plain black box when there are no pixels, a dimension is not positive, the
    // placement is empty, or the buffer holds fewer than width x height elements. The product is
    // formed in size_t so that large sizes do not overflow int.
    if (state.BlendPixels.Empty() || header.biWidth <= 0 || header.biHeight <= 0 || where.Width <= 0 ||
        where.Height <= 0 || state.BlendPixels.Size() < size_t(header.biWidth) * size_t(header.biHeight))
        return image;
    // The QImage wraps BlendPixels' memory without copying. Each row is read as width x 4 bytes
    // with no padding. The view is used only inside this function, while the state's buffer lives.
    const QImage view(reinterpret_cast<const uchar*>(state.BlendPixels.Data()), header.biWidth, header.biHeight,
                      header.biWidth * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    // With no smoothing, an enlarged picture shows hard-edged pixels rather than blurred ones.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The rows are stored bottom-up. Moving the origin down by the placed height and scaling y by
    // a negative factor draws the first stored row at the bottom. For a 100 x 50 picture placed at
    // 200 x 100, the factors are 2 and -2, so row 0 covers y 100 down to 98.
    painter.translate(0, where.Height);
    painter.scale(double(where.Width) / header.biWidth, -double(where.Height) / header.biHeight);
    painter.drawImage(QPointF(0, 0), view);
    return image;
}

}  // namespace

FrmImageBlend::FrmImageBlend(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    setObjectName("FrmImageBlend");
    setWindowTitle("Image Blender");  // not shown on a borderless window; names it to the desktop
    ApplyDialogBehaviour(this, false, true);
    setFixedSize(520, 300);
    setFont(QFont("Verdana", 8));
    // Cleared at construction so that DrawBlendPreview draws nothing until a picture has been
    // loaded.
    State.BlendImageLoaded = false;

    FrameMain = new QGroupBox("Blend Picture", this);
    FrameMain->setObjectName("FrameMain");
    FrameMain->setGeometry(8, 4, 504, 288);

    BlendImage = PictureBox(FrameMain, "BlendImage", QRect(12, 22, 244, 184), Qt::black);

    // Makes one push button inside FrameMain and connects its click to the given member handler.
    auto button = [this](const QString& text, const char* name, QRect geometry, void (FrmImageBlend::*handler)()) {
        auto* b = new QPushButton(text, FrameMain);
        b->setObjectName(name);
        b->setGeometry(geometry);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    CmdLoadImage = button("Load Image", "CmdLoadImage", QRect(12, 212, 120, 28), &FrmImageBlend::CmdLoadImage_Click);
    CmdFromClipboard = button("From Clipboard", "CmdFromClipboard", QRect(136, 212, 120, 28),
                              &FrmImageBlend::CmdFromClipboard_Click);
    cmdApply = button("Apply", "cmdApply", QRect(12, 246, 244, 28), &FrmImageBlend::cmdApply_Click);
    CmdCancel = button("Cancel", "CmdCancel", QRect(412, 254, 80, 26), &FrmImageBlend::CmdCancel_Click);

    OptWhole = new QRadioButton("Blend Whole Image", FrameMain);
    OptWhole->setObjectName("OptWhole");
    OptWhole->setGeometry(268, 22, 224, 20);
    // Whole-image mode is the default, matching ChScale enabled and Info hidden at start.
    OptWhole->setChecked(true);
    connect(OptWhole, &QRadioButton::clicked, this, &FrmImageBlend::OptWhole_Click);

    ChScale = new QCheckBox("Scale Image to Picture Size", FrameMain);
    ChScale->setObjectName("ChScale");
    ChScale->setGeometry(284, 44, 208, 20);

    OptSelect = new QRadioButton("Select Custom Region to Blend", FrameMain);
    OptSelect->setObjectName("OptSelect");
    OptSelect->setGeometry(268, 66, 224, 20);
    connect(OptSelect, &QRadioButton::clicked, this, &FrmImageBlend::OptSelect_Click);

    Info = new QPlainTextEdit("You will have to select the custom region after hitting Apply.", FrameMain);
    Info->setObjectName("Info");
    Info->setGeometry(268, 90, 224, 40);
    Info->setReadOnly(true);
    Info->hide();

    BlendFrame = new QGroupBox("Blend Amount:", FrameMain);
    BlendFrame->setObjectName("BlendFrame");
    BlendFrame->setGeometry(268, 134, 224, 114);

    // PA sits 10 pixels from the left of the 224-wide amount frame, PB 10 pixels from the right,
    // and Prev is centred on the row below.
    PA = PictureBox(BlendFrame, "PA", QRect(10, 22, SampleBox, SampleBox), Qt::black);
    PB = PictureBox(BlendFrame, "PB", QRect(224 - 10 - SampleBox, 22, SampleBox, SampleBox), Qt::black);
    Prev = PictureBox(BlendFrame, "Prev", QRect((224 - SampleBox) / 2, 66, SampleBox, SampleBox), Qt::black);
    const QImage documentSample = DocumentSampleImage();
    const QImage blendSample = BlendSampleImage();
    PA->setPixmap(QPixmap::fromImage(documentSample));
    PB->setPixmap(QPixmap::fromImage(blendSample));
    // The samples are converted to Pictures once here, so that each move of the bar only mixes
    // them and does not convert again.
    DocumentSample = PictureFromImage(documentSample);
    BlendSample = PictureFromImage(blendSample);

    BlendVal = new QScrollBar(Qt::Horizontal, BlendFrame);
    BlendVal->setObjectName("BlendVal");
    // The bar fills the gap between PA and PB, with 6 pixels of space on each side: it starts at
    // 10 + SampleBox + 6 and is 224 minus twice that wide.
    BlendVal->setGeometry(10 + SampleBox + 6, 32, 224 - 2 * (10 + SampleBox + 6), 18);
    BlendVal->setRange(0, 100);
    // The starting value 50 matches the "50" that TxtBlend opens with.
    BlendVal->setValue(50);
    // valueChanged comes with every change and every step while the thumb is dragged.
    connect(BlendVal, &QScrollBar::valueChanged, this, &FrmImageBlend::BlendVal_Change);

    TxtBlend = new QLineEdit("50", BlendFrame);
    TxtBlend->setObjectName("TxtBlend");
    TxtBlend->setGeometry(Prev->geometry().right() + 8, 75, 44, 20);
    TxtBlend->setAlignment(Qt::AlignCenter);
    TxtBlend->setReadOnly(true);
    // Display only: BlendVal_Change rewrites it on every change of the bar.
    TxtBlend->setEnabled(false);

    BindDialogKeys(this, cmdApply, CmdCancel);
    CentreOnScreen(this);
}

void FrmImageBlend::showEvent(QShowEvent* event)
{
    // The previews are redrawn each time the window is shown, so they follow the state rather than
    // what was drawn when it was last hidden.
    QWidget::showEvent(event);
    DrawAmountPreview();
    DrawBlendPreview();
}

void FrmImageBlend::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The previews are also redrawn when the window becomes active again, so the state is re-read
    // after focus returns from another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        DrawAmountPreview();
        DrawBlendPreview();
    }
}

void FrmImageBlend::CmdLoadImage_Click()
{
    // The preview changes only when loading succeeds; a failed load leaves the previous preview.
    if (LoadBlendImage(State)) DrawBlendPreview();
}

void FrmImageBlend::CmdFromClipboard_Click()
{
    // A clipboard without a usable picture produces the error message and changes nothing.
    const std::optional<Picture> picture = ComposedPictureOf(QApplication::clipboard()->image());
    if (!picture) {
        State.Ui->ShowMessage("The clipboard holds no picture that can be blended in.", "From Clipboard",
                              MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    // The text passed here names the source for UseBlendPicture.
    if (UseBlendPicture(State, *picture, "the clipboard")) DrawBlendPreview();
}

void FrmImageBlend::cmdApply_Click()
{
    // A running loop (Open, a filter) owns the picture until it ends.
    if (State.Busy) {
        // A beep, and the window stays open with nothing applied.
        QApplication::beep();
        return;
    }
    // ChScale's state is passed even while region mode has it disabled. If ApplyBlend returns
    // false, the window stays open.
    if (!ApplyBlend(State, OptWhole->isChecked(), ChScale->isChecked(), BlendVal->value())) return;
    CloseAndRedraw();
}

void FrmImageBlend::CmdCancel_Click() { CloseAndRedraw(); }

void FrmImageBlend::CloseAndRedraw()
{
    // DoEvents runs between hiding the window and the canvas redraw.
    hide();
    State.Ui->DoEvents();
    Redraw(State);
}

void FrmImageBlend::OptWhole_Click()
{
    // Scaling is offered only for the whole-image mode; region mode disables it and shows the note
    // about selecting afterwards.
    ChScale->setEnabled(true);
    Info->hide();
}

void FrmImageBlend::OptSelect_Click()
{
    ChScale->setEnabled(false);
    Info->show();
}

void FrmImageBlend::BlendVal_Change()
{
    TxtBlend->setText(QString::number(BlendVal->value()));
    DrawAmountPreview();
}

void FrmImageBlend::DrawAmountPreview()
{
    // Must come first: it sets State.BlendFactor, which the mix on the next line reads.
    SetBlendStrength(State, BlendVal->value());
    Prev->setPixmap(QPixmap::fromImage(ImageFromPicture(MixStrengthSample(DocumentSample, BlendSample, State.BlendFactor))));
}

void FrmImageBlend::DrawBlendPreview()
{
    if (!State.BlendImageLoaded) return;
    const QSize inner = BlendImage->contentsRect().size();
    // A blend picture one pixel wide is shown at its own size.
    const float scale = State.BlendWidth == 0 ? 1.0f : float(inner.width()) / float(State.BlendWidth);
    BlendImage->setPixmap(QPixmap::fromImage(DrawBlendPicture(State, inner, scale)));
}
