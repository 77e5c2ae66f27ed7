/*
 * Builds the Filter Creater window: name and description boxes, the code box, the preview's
 * message, checkbox, seed controls and parameter sliders, and the Create and Cancel buttons, each
 * placed at a twip rectangle that LayOut moves when the window or the slider area changes size.
 * Each edit of the code goes to the LivePreview, whose signals fill the message, show the seed
 * controls and drive the sliders, whose values go back to the preview. Create hands the code to
 * CreateFilter with CR LF line breaks; a failure with a known line puts the cursor there and marks
 * the line until the text next changes. Showing and hiding the window turn the preview on and off.
 */
#include "compiler/ui/FrmFilterCreater.h"

#include "window/DialogBehaviour.h"
#include "window/Theme.h"
#include "compiler/FilterCreator.h"
#include "compiler/NormalizeSource.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/LivePreview.h"
#include "filters/ui/ParameterSliders.h"

#include <QCheckBox>
#include <QSizeGrip>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>
#include <utility>


namespace {

// Tells the error mark apart from other marks in the code box.
constexpr int ErrorMarkProperty = QTextFormat::UserProperty + 13;

const char* const InitialSource =
    "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n";

// Each helper makes a child of parent at a fixed rectangle and gives it an object name, so that it
// can also be found by that name.
QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& tip, QRect where)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setGeometry(where);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect where)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(where);
    return button;
}

}  // namespace

FrmFilterCreater::FrmFilterCreater(AppState& state, QWidget* owner, CanvasWidget* canvas)
    : QWidget(owner), State(state)
{
    setObjectName("FrmFilterCreater");
    setWindowTitle("Filter Creater");  // names the borderless window to the desktop
    ApplyDialogBehaviour(this, false, false);
    // Wider and taller than the first design: the code box has a gutter, and the preview's
    // controls and message stand between it and the buttons.
    // The design size is the smallest; the grip in the corner makes the code box larger.
    setMinimumSize(DesignSize());
    // A resize here may reach LayOut before the controls exist; LayOut returns until the Cancel
    // button is made, which stays null in the header until then.
    resize(DesignSize());
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);

    MainFrame = new QGroupBox("Filter Creater", this);
    MainFrame->setObjectName("MainFrame");
    // These rectangles are the design-size places; LayOut starts again from the same numbers and
    // adds what the window has grown by.
    MainFrame->setGeometry(TwipRect(120, 120, 7215, 6375));
    Label1 = MakeLabel(MainFrame, "Label1", "Filter Name:", TwipRect(480, 480, 1695, 255));
    FilterName = MakeTextBox(MainFrame, "FilterName", "The Filter Name", TwipRect(2160, 480, 3255, 315));
    Label2 = MakeLabel(MainFrame, "Label2", "Filter Description:", TwipRect(480, 960, 1695, 255));
    FilterDesc = MakeTextBox(MainFrame, "FilterDesc", "Description of the Filter", TwipRect(2160, 960, 3255, 315));

    TCode = new CodeEditor(MainFrame);
    TCode->setObjectName("TCode");
    TCode->setToolTip("Type Your Filter Code here");
    TCode->setGeometry(TwipRect(480, 1440, 6255, 3255));
    TCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in the other text boxes; a tab in the code
    // would only stand in a statement and break it.
    TCode->setTabChangesFocus(true);
    QFont codeFont("Lucida Console");
    codeFont.setStyleHint(QFont::Monospace);
    codeFont.setPointSizeF(8.25);
    TCode->setFont(codeFont);
    TCode->setPlainText(QString::fromLatin1(InitialSource));

    PreviewMessage = MakeLabel(MainFrame, "PreviewMessage", QString(), TwipRect(480, 4740, 6255, 255));
    PreviewMessage->setStyleSheet("color: rgb(200, 0, 0);");
    chkPreview = new QCheckBox("Preview", MainFrame);
    chkPreview->setObjectName("chkPreview");
    chkPreview->setToolTip("Show the picture as this code would filter it");
    chkPreview->setGeometry(TwipRect(480, 5040, 1215, 315));
    lblSeed = MakeLabel(MainFrame, "lblSeed", QString(), TwipRect(1800, 5070, 2055, 255));
    lblSeed->setToolTip("The random numbers of the preview come from this seed");
    cmdNewSeed = MakeButton(MainFrame, "cmdNewSeed", "New Seed", TwipRect(3960, 5010, 1455, 375));
    cmdNewSeed->setToolTip("Preview with other random numbers");
    Parameters = new ParameterSliders(MainFrame);
    Parameters->setObjectName("Parameters");
    // Hidden sliders count as zero height in ParametersHeight, so the window starts at its design
    // size.
    Parameters->hide();

    cmdCreate = MakeButton(MainFrame, "cmdCreate", "Create", TwipRect(480, 5640, 2415, 495));
    cmdCancel = MakeButton(MainFrame, "cmdCancel", "Cancel", TwipRect(3000, 5640, 2415, 495));
    connect(cmdCreate, &QPushButton::clicked, this, &FrmFilterCreater::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmFilterCreater::cmdCancel_Click);
    connect(cmdNewSeed, &QPushButton::clicked, this, &FrmFilterCreater::cmdNewSeed_Click);

    Preview = new LivePreview(State, canvas, this);
    Preview->SetSeed(FreshPreviewSeed());
    // The starting text was set before the textChanged connection below, so it is handed over
    // here; the preview is still inactive, so this and the seed are only stored.
    Preview->SetSource(TCode->toPlainText());
    ShowSeed(false);
    connect(TCode, &QPlainTextEdit::textChanged, this, [this] { Preview->SetSource(TCode->toPlainText()); });
    connect(chkPreview, &QCheckBox::toggled, this, [this](bool on) {
        // A toggle while the window is hidden leaves the preview off; showEvent later turns it on
        // from the box.
        Preview->SetActive(on && isVisible());
        ShowParameterSliders();
    });
    connect(Preview, &LivePreview::ParametersDeclared, this, [this](const std::vector<FilterParameter>& parameters) {
        // Each compile that succeeds sends the declared parameters; the sliders follow them and
        // the window may grow or shrink.
        Parameters->FollowParameters(parameters);
        ShowParameterSliders();
    });
    connect(Parameters, &ParameterSliders::ValuesChanged, this,
            [this] { Preview->SetParameterValues(Parameters->Values()); });
    connect(Preview, &LivePreview::ErrorChanged, this, [this](const QString& text) {
        PreviewMessage->setText(text);
        PreviewMessage->setToolTip(text);  // the whole of a long message
    });
    connect(Preview, &LivePreview::ReadsRandomChanged, this, &FrmFilterCreater::ShowSeed);
    // Any edit of the code, including one by OpenSource, can take the error mark away.
    connect(TCode->document(), &QTextDocument::contentsChanged, this, &FrmFilterCreater::ClearErrorMarkOnEdit);
    BindDialogKeys(this, cmdCreate, cmdCancel);
    auto* grip = new QSizeGrip(this);
    grip->setObjectName("Grip");
    grip->resize(grip->sizeHint());
    LayOut();
    CentreOnScreen(this);
}

QSize FrmFilterCreater::DesignSize() { return QSize(Twips(7455), Twips(6615)); }

void FrmFilterCreater::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// The code box takes whatever the window grows by; what stands under it moves down.
void FrmFilterCreater::LayOut()
{
    if (!cmdCancel) return;  // resized while the controls are being made
    // grownY leaves out the sliders' height: the window grew by exactly that for them, so the code
    // box keeps its size. With sliders 60 pixels high and the window 60 pixels taller than the
    // design, grownY is 0 and only the buttons move down by 60.
    const int grownX = std::max(0, width() - DesignSize().width());
    const int sliders = ParametersHeight();
    const int grownY = std::max(0, height() - DesignSize().height() - sliders);
    const auto down = [grownY](QRect r) { return r.translated(0, grownY); };
    MainFrame->setGeometry(TwipRect(120, 120, 7215, 6375).adjusted(0, 0, grownX, grownY + sliders));
    TCode->setGeometry(TwipRect(480, 1440, 6255, 3255).adjusted(0, 0, grownX, grownY));
    PreviewMessage->setGeometry(down(TwipRect(480, 4740, 6255, 255)).adjusted(0, 0, grownX, 0));
    chkPreview->setGeometry(down(TwipRect(480, 5040, 1215, 315)));
    lblSeed->setGeometry(down(TwipRect(1800, 5070, 2055, 255)));
    cmdNewSeed->setGeometry(down(TwipRect(3960, 5010, 1455, 375)));
    // A zero-height rectangle between the seed row and the buttons, given the sliders' preferred
    // height.
    Parameters->setGeometry(down(TwipRect(480, 5460, 6255, 0)).adjusted(0, 0, grownX, Parameters->sizeHint().height()));
    cmdCreate->setGeometry(down(TwipRect(480, 5640, 2415, 495)).translated(0, sliders));
    cmdCancel->setGeometry(down(TwipRect(3000, 5640, 2415, 495)).translated(0, sliders));
    // The grip stays in the bottom right corner and is raised above the frame so that it can still
    // be dragged.
    if (auto* grip = findChild<QSizeGrip*>("Grip")) {
        grip->move(width() - grip->width(), height() - grip->height());
        grip->raise();
    }
}

void FrmFilterCreater::Open()
{
    show();
    raise();
    activateWindow();
}

void FrmFilterCreater::OpenSource(const QString& name, const QString& description, const QString& source)
{
    FilterName->setText(name);
    FilterDesc->setText(description);
    // Setting the text sends textChanged, so the preview gets the new source, and clears any error
    // mark from the text before.
    TCode->setPlainText(source);
    Open();
}

void FrmFilterCreater::cmdCreate_Click()
{
    // The text box ends its lines with LF; the language's line break is CR LF.
    SourcePlace failedAt;
    // Only a failure that reports a line above 0 moves the cursor; a failure without a place
    // leaves the code box as it is.
    if (!CreateFilter(State, FilterName->text().toStdString(), FilterDesc->text().toStdString(),
                      UnifyLineBreaks(TCode->toPlainText().toStdString()), &failedAt) &&
        failedAt.Line > 0)
        ShowErrorAt(failedAt);
}

void FrmFilterCreater::ShowErrorAt(const SourcePlace& place)
{
    // Place lines count from 1 and blocks from 0; a line past the end of the text shows nothing.
    const QTextBlock block = TCode->document()->findBlockByNumber(place.Line - 1);
    if (!block.isValid()) return;
    // The column counts characters; the box counts UTF-16 units.
    const QString line = block.text();
    // Columns count from 1; each step skips one character, two UTF-16 units for a surrogate pair.
    // On a line that starts with an emoji then "x", column 2 gives index 2. A column past the end
    // stops at the line's end.
    qsizetype index = 0;
    for (int column = 1; column < place.Column && index < line.size(); ++column)
        index += line.at(index).isHighSurrogate() && index + 1 < line.size() ? 2 : 1;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(index));
    TCode->setTextCursor(cursor);
    TCode->setFocus();

    // The mark covers the whole line's width and carries ErrorMarkProperty so that it can be told
    // apart later.
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(255, 210, 210));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.format.setProperty(ErrorMarkProperty, true);
    QList<QTextEdit::ExtraSelection> marks = TCode->extraSelections();
    // An older error mark is dropped so that one line is marked at a time; other extra selections
    // stay.
    marks.removeIf([](const QTextEdit::ExtraSelection& other) { return other.format.hasProperty(ErrorMarkProperty); });
    marks.append(mark);
    TCode->setExtraSelections(marks);
    // A non-null MarkedCode means a mark is shown; the text is kept to tell a real edit from a
    // recolouring.
    MarkedCode = TCode->toPlainText();
}

void FrmFilterCreater::ClearErrorMarkOnEdit()
{
    // Only a change of the text counts: a change of its colours alone leaves the mark.
    if (MarkedCode.isNull() || TCode->toPlainText() == MarkedCode) return;
    // Only the error mark goes; other extra selections are put back unchanged.
    QList<QTextEdit::ExtraSelection> marks = TCode->extraSelections();
    marks.removeIf([](const QTextEdit::ExtraSelection& other) { return other.format.hasProperty(ErrorMarkProperty); });
    TCode->setExtraSelections(marks);
    // Null again, so that later edits skip the comparison.
    MarkedCode = QString();
}

// The window is only hidden, so its texts are still there at the next opening; hideEvent turns the
// preview off.
void FrmFilterCreater::cmdCancel_Click() { hide(); }

void FrmFilterCreater::cmdNewSeed_Click()
{
    // The seed controls only show for a program that reads random numbers, so they stay shown
    // here.
    Preview->SetSeed(FreshPreviewSeed());
    ShowSeed(true);
}

void FrmFilterCreater::ShowSeed(bool readsRandom)
{
    // Only a program that reads rand1..rand3 depends on the seed.
    lblSeed->setText(QString("Seed: %1").arg(Preview->Seed()));
    lblSeed->setVisible(readsRandom);
    cmdNewSeed->setVisible(readsRandom);
}

int FrmFilterCreater::ParametersHeight() const
{
    // Zero while hidden; shown, the sliders' preferred height plus a 120-twip gap above the
    // buttons.
    return Parameters->isHidden() ? 0 : Parameters->sizeHint().height() + Twips(120);
}

void FrmFilterCreater::ShowParameterSliders()
{
    // The sliders show only with Preview checked and at least one declared parameter.
    Parameters->setVisible(chkPreview->isChecked() && !Parameters->Rows().empty());
    const int sliders = ParametersHeight();
    // The change is the new height less the one shown before, which exchange replaces. Going from
    // 0 to 90 grows the window by 90; going back shrinks it by 90, but never below the new
    // minimum.
    const int change = sliders - std::exchange(ShownParametersHeight, sliders);
    // The minimum is set first, so the resize below can't go under it.
    setMinimumSize(DesignSize() + QSize(0, sliders));
    if (change != 0)
        resize(width(), std::max(minimumHeight(), height() + change));
    LayOut();
}

// Cancel and closing hide the window: the canvas gets its plain view back.
void FrmFilterCreater::hideEvent(QHideEvent* event)
{
    // The preview stops before the hide, so the canvas loses the preview along with the window.
    Preview->SetActive(false);
    QWidget::hideEvent(event);
}

void FrmFilterCreater::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the window shows, the preview follows the checkbox as it was left.
    Preview->SetActive(chkPreview->isChecked());
}
