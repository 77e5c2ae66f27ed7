/*
 * Builds the New Image window from fixed twip positions and creates a picture from its title and
 * two sizes. Each size is a slider paired with a text box: the slider's value is the one used, the
 * box follows the slider, and a NumberField checks a typed number when it is committed. Create
 * refuses while busy, when a field fails or when the title is empty. Otherwise it hides the window
 * and lets events run before making the picture. Cancel hides the window and redraws the view.
 */
#include "window/FrmNewImageDialog.h"

#include "edits/ImageCommands.h"
#include "document/NumberText.h"
#include "files/PictureFiles.h"
#include "state/Shell.h"
#include "state/View.h"
#include "window/DialogBehaviour.h"
#include "window/NumberField.h"
#include "window/Theme.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text, const QString& tip, QRect where)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setGeometry(where);
    return box;
}

// A size slider and the text box that mirrors it: the slider holds the value that counts,
// the number typed is checked when the user finishes the field.
NumberField* PairSizeControls(AppState& state, QScrollBar* slider, QLineEdit* text)
{
    // Every slider change rewrites the text, so after any slider move the box shows the slider's
    // value.
    QObject::connect(slider, &QScrollBar::valueChanged, text, [text](int value) { text->setText(QString::number(value)); });
    // Problems found on commit are shown as messages titled "Problem". The lambda holds state by
    // reference, so the AppState must outlive the field.
    return new NumberField(text, slider, [&state](const std::string& message) { state.Ui->ShowMessage(message, "Problem"); });
}

}  // namespace

FrmNewImageDialog::FrmNewImageDialog(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    setObjectName("FrmNewImageDialog");
    setWindowTitle("New Image");  // names the borderless window to the desktop
    ApplyDialogBehaviour(this, false, true);
    // Sizes and positions are given in twips and converted by Twips and TwipRect.
    setFixedSize(Twips(7335), Twips(4710));
    setFont(QFont("Verdana", 8));

    auto* frame = new QGroupBox("Create Image", this);
    frame->setGeometry(TwipRect(120, 120, 7095, 4455));
    (new QLabel("Title:", frame))->setGeometry(TwipRect(240, 360, 495, 255));
    PicTitel = MakeTextBox(frame, "PicTitel", "New_Image", "Title of Image", TwipRect(720, 360, 4575, 285));

    Create = new QPushButton("Create", frame);
    Create->setObjectName("Create");
    Create->setToolTip("Create Empty Canvas");
    Create->setGeometry(TwipRect(5400, 240, 1575, 495));
    Cancel = new QPushButton("Cancel", frame);
    Cancel->setObjectName("Cancel");
    Cancel->setToolTip("Cancel Operation");
    Cancel->setGeometry(TwipRect(5400, 720, 1575, 495));

    auto* properties = new QGroupBox("Image Properties", frame);
    properties->setGeometry(TwipRect(120, 1320, 6855, 3015));
    (new QLabel("Image Size Horizontal (X)", properties))->setGeometry(TwipRect(240, 480, 6375, 255));
    ScrollX = new QScrollBar(Qt::Horizontal, properties);
    ScrollX->setObjectName("ScrollX");
    ScrollX->setGeometry(TwipRect(240, 840, 6375, 255));
    ScrollX->setRange(1, LargestPictureSide());
    // The value is set before the slider is paired with its box, so no signal fills the box. The
    // box is therefore given the same text directly.
    ScrollX->setValue(800);
    X_Value = MakeTextBox(properties, "X_Value", "800", "Width of Image", TwipRect(240, 1200, 6375, 285));
    X_Value->setAlignment(Qt::AlignCenter);

    (new QLabel("Image Size Vertical (Y)", properties))->setGeometry(TwipRect(240, 1680, 6375, 255));
    ScrollY = new QScrollBar(Qt::Horizontal, properties);
    ScrollY->setObjectName("ScrollY");
    ScrollY->setGeometry(TwipRect(240, 2040, 6375, 255));
    ScrollY->setRange(1, LargestPictureSide());
    ScrollY->setValue(600);
    Y_Value = MakeTextBox(properties, "Y_Value", "600", "Height of Image", TwipRect(240, 2400, 6375, 285));
    Y_Value->setAlignment(Qt::AlignCenter);

    // Clicking beside a slider's handle moves the size by ten pixels.
    for (QScrollBar* slider : {ScrollX, ScrollY}) slider->setPageStep(10);
    XField = PairSizeControls(State, ScrollX, X_Value);
    YField = PairSizeControls(State, ScrollY, Y_Value);
    connect(Create, &QPushButton::clicked, this, &FrmNewImageDialog::Create_Click);
    connect(Cancel, &QPushButton::clicked, this, &FrmNewImageDialog::Cancel_Click);
    BindDialogKeys(this, Create, Cancel);
    CentreOnScreen(this);
}

void FrmNewImageDialog::Open()
{
    // A number left unfinished when the dialog was last hidden does not come back.
    X_Value->setText(QString::number(ScrollX->value()));
    Y_Value->setText(QString::number(ScrollY->value()));
    show();
    raise();
    activateWindow();
    // Focus goes to the title, the one field with no default that comes from a slider.
    PicTitel->setFocus();
}

void FrmNewImageDialog::Create_Click()
{
    // A picture cannot be made while another operation is running, so the click only beeps.
    if (State.Busy) {
        QApplication::beep();
        return;
    }
    // Both typed numbers must pass. If the width fails, the height is not committed at all.
    if (!XField->Commit() || !YField->Commit()) return;
    const std::string title = PicTitel->text().toStdString();
    if (title.empty()) {
        State.Ui->ShowMessage("Please Enter a Title for the Picture.", "Problem");
        return;
    }
    hide();
    // Pending events run after hiding, so the window is gone before the picture is made.
    State.Ui->DoEvents();
    // The fields say width and height; the document counts in largest indexes.
    CreateTitledPicture(State, title, ScrollX->value() - 1, ScrollY->value() - 1);
}

void FrmNewImageDialog::Cancel_Click()
{
    hide();
    State.Ui->DoEvents();
    // The view is redrawn where the hidden dialog covered it.
    DrawImageView(State);
}
