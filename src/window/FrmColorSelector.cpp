/*
 * Edits the primary or secondary colour, chosen by State.ColorTarget, with four 0–255 sliders for
 * alpha, red, green and blue. Each slider is paired with a text box, and a NumberField is built on
 * the pair. Moving a slider rewrites its text box and the preview. Open loads the target colour
 * into the sliders and retitles the window. Accept commits every field, writes the four values
 * into the target colour and emits ColorAccepted before hiding and redrawing. Cancel leaves the
 * colour untouched and only hides, clears and redraws.
 */
#include "window/FrmColorSelector.h"

#include "state/Colors.h"
#include "state/Shell.h"
#include "state/View.h"
#include "window/DialogBehaviour.h"
#include "window/NumberField.h"
#include "window/Theme.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Width in twips shared by every slider, text box and the preview, each starting 240 twips inside
// the frame.
constexpr int InnerWidth = 7095;

}  // namespace

FrmColorSelector::FrmColorSelector(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    setObjectName("FrmColorSelector");
    setWindowTitle("Color Selector");  // names the borderless window to the desktop
    ApplyDialogBehaviour(this, true, true);
    setFixedSize(Twips(7830), Twips(7350));
    setFont(QFont("Verdana", 8));

    auto* frame = SelectorFrame = new QGroupBox("Color Selector", this);
    frame->setGeometry(TwipRect(120, 120, 7575, 6975));

    // One component: its label, slider and text box, 1080 twips apart from the next.
    auto component = [this, frame](const QString& caption, const char* sliderName, const char* textName,
                                   const QString& tip, int top, int value, QScrollBar*& slider, QLineEdit*& text) {
        (new QLabel(caption, frame))->setGeometry(TwipRect(240, top, 1215, 255));
        slider = new QScrollBar(Qt::Horizontal, frame);
        slider->setObjectName(sliderName);
        // Within one component, the slider sits 360 twips below the label and the text box 720
        // twips below it.
        slider->setGeometry(TwipRect(240, top + 360, InnerWidth, 255));
        slider->setRange(0, 255);
        slider->setPageStep(16);
        slider->setValue(value);
        text = new QLineEdit(QString::number(value), frame);
        text->setObjectName(textName);
        text->setToolTip(tip);
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry(TwipRect(240, top + 720, InnerWidth, 285));
        QScrollBar* s = slider;
        QLineEdit* t = text;
        connect(s, &QScrollBar::valueChanged, this, [this, s, t] { Slider_Change(s, t); });
        // The NumberField is built on this text box and slider, and its callback shows messages
        // under ColorWarningTitle. It is kept in Fields so that Accept can commit it.
        Fields.push_back(new NumberField(t, s, [this](const std::string& message) {
            State.Ui->ShowMessage(message, ColorWarningTitle);
        }));
    };
    // Alpha starts at 0 and the colours at 255; Open replaces all four with the target colour.
    component("Alpha:", "SAlpha", "TAlpha", "Alpha Component of Color", 360, 0, SAlpha, TAlpha);
    component("Red:", "SRed", "TRed", "Red Component of Color", 1440, 255, SRed, TRed);
    component("Green:", "SGreen", "TGreen", "Green Component of Color", 2520, 255, SGreen, TGreen);
    component("Blue:", "SBlue", "TBlue", "Blue Component of Color", 3600, 255, SBlue, TBlue);

    Disp = new QLabel(frame);
    Disp->setObjectName("Disp");
    Disp->setToolTip("Color Preview");
    Disp->setFrameShape(QFrame::Box);
    Disp->setAutoFillBackground(true);
    Disp->setGeometry(TwipRect(240, 5280, InnerWidth, 735));
    // The sliders were given their values before valueChanged was connected and before Disp
    // existed, so the first preview has to be drawn here.
    UpdateColorPreview();

    CAccept = new QPushButton("Accept", frame);
    CAccept->setObjectName("CAccept");
    CAccept->setToolTip("Accept Current Color");
    CAccept->setGeometry(TwipRect(240, 6240, 3255, 375));
    CCancel = new QPushButton("Cancel", frame);
    CCancel->setObjectName("CCancel");
    CCancel->setToolTip("Cancel Operation");
    CCancel->setGeometry(TwipRect(4080, 6240, 3255, 375));
    connect(CAccept, &QPushButton::clicked, this, &FrmColorSelector::CAccept_Click);
    connect(CCancel, &QPushButton::clicked, this, &FrmColorSelector::CCancel_Click);
    BindDialogKeys(this, CAccept, CCancel);
    CentreOnScreen(this);
}

void FrmColorSelector::Open()
{
    // A true ColorTarget means the primary colour.
    const QString caption = State.ColorTarget ? "Color Selector - Primary Color" : "Color Selector - Secondary Color";
    setWindowTitle(caption);
    SelectorFrame->setTitle(caption);
    const ColorQuad color = TargetColor(State);
    SetSliderFrom(SAlpha, TAlpha, color.Alpha);
    SetSliderFrom(SRed, TRed, color.Red);
    SetSliderFrom(SGreen, TGreen, color.Green);
    SetSliderFrom(SBlue, TBlue, color.Blue);
    show();
    raise();
    activateWindow();
}

// Counts as a slider change even when the value is already there, so a text left over
// from the last opening never survives.
void FrmColorSelector::SetSliderFrom(QScrollBar* slider, QLineEdit* text, int value)
{
    // The blocker stops setValue from calling Slider_Change through valueChanged. The direct call
    // below then runs exactly once, even when setValue changes nothing and emits no signal.
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
    Slider_Change(slider, text);
}

void FrmColorSelector::Slider_Change(QScrollBar* slider, QLineEdit* text)
{
    text->setText(QString::number(slider->value()));
    UpdateColorPreview();
}

void FrmColorSelector::UpdateColorPreview()
{
    QPalette palette = Disp->palette();
    // Only red, green and blue reach the preview; alpha has no effect on it.
    palette.setColor(QPalette::Window, QColor(SRed->value(), SGreen->value(), SBlue->value()));
    Disp->setPalette(palette);
}

void FrmColorSelector::CAccept_Click()
{
    // The first field that fails to commit ends the accept, leaving the target colour unchanged
    // and the selector open.
    for (NumberField* field : Fields)
        if (!field->Commit()) return;
    ColorQuad& target = TargetColor(State);
    // The slider range of 0–255 keeps each narrowing cast lossless.
    target.Alpha = static_cast<uint8_t>(SAlpha->value());
    target.Red = static_cast<uint8_t>(SRed->value());
    target.Green = static_cast<uint8_t>(SGreen->value());
    target.Blue = static_cast<uint8_t>(SBlue->value());
    // The signal comes after all four components are written, so listeners see the complete new
    // colour.
    emit ColorAccepted();
    hide();
    State.Ui->DoEvents();
    Redraw(State);
}

void FrmColorSelector::CCancel_Click()
{
    hide();
    State.Ui->DoEvents();
    // Cancel writes nothing to the target colour; it only clears the canvas and redraws it.
    ClearCanvas(State);
    Redraw(State);
}
