/*
 * Shows a read-only list of name and value rows in a grid that is rebuilt at each Open. Open
 * deletes the labels of the last showing before adding the new rows, so Shown holds exactly the
 * pairs on screen. ValueOf searches those pairs by name.
 */
#include "window/FrmPhotoProperties.h"

#include "window/DialogBehaviour.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FrmPhotoProperties::FrmPhotoProperties(QWidget* owner) : QWidget(owner)
{
    setObjectName("FrmPhotoProperties");
    setWindowTitle("Properties");
    ApplyDialogBehaviour(this, false, true);
    setFont(QFont("Verdana", 8));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(new QLabel("<b>Properties</b>", this), 0, 0);
    Rows = new QGridLayout;
    Rows->setHorizontalSpacing(12);
    layout->addLayout(Rows, 1, 0);
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 2, 0);
    // Close only hides the window, so the same dialog is filled again at the next Open.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    BindDialogKeys(this, cmdClose, cmdClose);
}

void FrmPhotoProperties::Open(const std::vector<PropertyRow>& rows)
{
    // Deleting a label also removes it from the grid, so the new rows start again at row zero.
    for (auto& [name, value] : Shown) {
        delete name;
        delete value;
    }
    Shown.clear();
    for (const PropertyRow& row : rows) {
        auto* name = new QLabel(QString::fromStdString(row.Name) + ":", this);
        auto* value = new QLabel(QString::fromStdString(row.Value), this);
        value->setTextFormat(Qt::PlainText);  // a camera's text is never markup
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Each row's grid row is the count of rows already added: the first row goes in row 0, the
        // second in row 1.
        const int at = static_cast<int>(Shown.size());
        Rows->addWidget(name, at, 0, Qt::AlignLeft | Qt::AlignTop);
        Rows->addWidget(value, at, 1, Qt::AlignLeft | Qt::AlignTop);
        Shown.emplace_back(name, value);
    }
    // The window is resized to fit the number and width of the rows just added.
    adjustSize();
    show();
    raise();
    activateWindow();
    cmdClose->setFocus();
}

QString FrmPhotoProperties::ValueOf(const QString& name) const
{
    for (const auto& [label, value] : Shown)
        if (label->text() == name + ":") return value->text();
    return "";
}
