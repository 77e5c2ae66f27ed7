/*
 * Builds the parts that the size dialogs share. A SizeField pairs a visible text box with a hidden
 * scroll bar that holds the value. A NumberField joins the two and reports problems in a message
 * box. LayOutSizeDialog and AddOkCancel place the widgets, and AcceptChosenSize checks a size
 * before the dialog passes it on.
 */
#include "window/SizeField.h"

#include "edits/ImageCommands.h"
#include "state/Shell.h"
#include "window/DialogBehaviour.h"
#include "window/NumberField.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <QLineEdit>
#include <QScrollBar>

int SizeField::value() const { return Value->value(); }

void SizeField::Set(int low, int high, int value) const
{
    // The blocker stops valueChanged from updating the text midway. The text is then set from the
    // value after the range clamps it: Set(1, 100, 500) shows "100".
    const QSignalBlocker quiet(Value);
    Value->setRange(low, high);
    Value->setValue(value);
    Text->setText(QString::number(Value->value()));
}

QGridLayout* LayOutSizeDialog(QWidget* dialog, const char* name, const char* title, const SizeField& width,
                              const SizeField& height)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    ApplyDialogBehaviour(dialog, false, true);
    dialog->setFont(QFont("Verdana", 8));
    auto* grid = new QGridLayout(dialog);
    grid->setContentsMargins(14, 14, 14, 14);
    // The bold title spans both columns of row 0.
    grid->addWidget(new QLabel(QString("<b>%1</b>").arg(title), dialog), 0, 0, 1, 2);
    grid->addWidget(new QLabel("Width:", dialog), 1, 0);
    grid->addWidget(width.Text, 1, 1);
    grid->addWidget(new QLabel("Height:", dialog), 2, 0);
    grid->addWidget(height.Text, 2, 1);
    return grid;
}

void AddOkCancel(QWidget* dialog, QGridLayout* grid, int row, int columns, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton("OK", dialog);
    ok->setObjectName("cmdOK");
    cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, columns);
    // Cancel only hides the dialog.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QWidget::hide);
    BindDialogKeys(dialog, ok, cancel);
}

SizeField MakeSizeField(AppState& state, QWidget* parent, const char* name, const char* tip)
{
    SizeField field;
    field.Text = new QLineEdit(parent);
    field.Text->setObjectName(name);
    field.Text->setToolTip(tip);
    field.Value = new QScrollBar(Qt::Horizontal, parent);
    field.Value->setObjectName(QString(name) + "Value");
    // The hidden scroll bar holds the value and applies its range.
    field.Value->hide();
    QLineEdit* text = field.Text;
    // Every change of value is shown in the text box.
    QObject::connect(field.Value, &QScrollBar::valueChanged, text, [text](int value) { text->setText(QString::number(value)); });
    field.Check = new NumberField(field.Text, field.Value,
                                  [&state](const std::string& message) { state.Ui->ShowMessage(message, "Problem"); });
    return field;
}

bool AcceptChosenSize(AppState& state, int columns, int rows, const std::string& command)
{
    // A non-empty refusal is shown, and the command stops.
    if (const std::string refusal = ChosenSizeRefusal(state, columns, rows); !refusal.empty()) {
        state.Ui->ShowMessage(refusal, command);
        return false;
    }
    const std::string question = ChosenSizeQuestion(state, columns, rows, command);
    // An empty question lets the command go on; otherwise only a Yes answer does.
    return question.empty() || state.Ui->ShowMessage(question, command, MessageButtons::YesNo) == MessageAnswer::Yes;
}
