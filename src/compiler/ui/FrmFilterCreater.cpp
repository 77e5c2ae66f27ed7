#include "compiler/ui/FrmFilterCreater.h"

#include "app/ui/DialogBehaviour.h"
#include "app/ui/Theme.h"
#include "compiler/FilterCreator.h"
#include "compiler/NormalizeSource.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char* const InitialSource =
    "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n";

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

FrmFilterCreater::FrmFilterCreater(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    setObjectName("FrmFilterCreater");
    setWindowTitle("Filter Creater");  // names the borderless window to the desktop
    ApplyDialogBehaviour(this, false, false);
    setFixedSize(Twips(6255), Twips(5895));
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);

    MainFrame = new QGroupBox("Filter Creater", this);
    MainFrame->setObjectName("MainFrame");
    MainFrame->setGeometry(TwipRect(120, 120, 6015, 5655));
    Label1 = MakeLabel(MainFrame, "Label1", "Filter Name:", TwipRect(480, 480, 1695, 255));
    FilterName = MakeTextBox(MainFrame, "FilterName", "The Filter Name", TwipRect(2160, 480, 3255, 315));
    Label2 = MakeLabel(MainFrame, "Label2", "Filter Description:", TwipRect(480, 960, 1695, 255));
    FilterDesc = MakeTextBox(MainFrame, "FilterDesc", "Description of the Filter", TwipRect(2160, 960, 3255, 315));

    TCode = new QPlainTextEdit(MainFrame);
    TCode->setObjectName("TCode");
    TCode->setToolTip("Type Your Filter Code here");
    TCode->setGeometry(TwipRect(480, 1440, 4935, 3255));
    TCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in the other text boxes; a tab in the code
    // would only stand in a statement and break it.
    TCode->setTabChangesFocus(true);
    QFont codeFont("Lucida Console");
    codeFont.setStyleHint(QFont::Monospace);
    codeFont.setPointSizeF(8.25);
    TCode->setFont(codeFont);
    TCode->setPlainText(QString::fromLatin1(InitialSource));

    cmdCreate = MakeButton(MainFrame, "cmdCreate", "Create", TwipRect(480, 4920, 2415, 495));
    cmdCancel = MakeButton(MainFrame, "cmdCancel", "Cancel", TwipRect(3000, 4920, 2415, 495));
    connect(cmdCreate, &QPushButton::clicked, this, &FrmFilterCreater::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmFilterCreater::cmdCancel_Click);
    CentreOnScreen(this);
}

void FrmFilterCreater::Open()
{
    show();
    raise();
    activateWindow();
}

void FrmFilterCreater::cmdCreate_Click()
{
    // The text box ends its lines with LF; the language's line break is CR LF.
    CreateFilter(State, FilterName->text().toStdString(), FilterDesc->text().toStdString(),
                 UnifyLineBreaks(TCode->toPlainText().toStdString()));
}

void FrmFilterCreater::cmdCancel_Click() { hide(); }
