/*
 * A dialog that edits three remembered settings: JPEG quality, the history memory budget and the
 * recovery interval. Each is a spin box whose range matches its label. The boxes start from the
 * stored values, clamped into range. Restore Defaults changes only the boxes; nothing is stored
 * until OK runs Accept.
 */
#include "app/ui/FrmPreferences.h"

#include "app/ui/RememberedFiles.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QSpinBox* Box(QWidget* parent, const char* name, int low, int high, int value, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    // A stored value outside the range is shown at the nearest end; a history setting of 8, for
    // example, shows as 16.
    box->setValue(std::clamp(value, low, high));
    box->setSuffix(suffix);
    return box;
}

}  // namespace

FrmPreferences::FrmPreferences(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Preferences");
    JpegQuality = Box(this, "JpegQuality", 1, 100, JpegQualitySetting(), "");
    HistoryMiB = Box(this, "HistoryMiB", 16, 65536, HistoryBudgetMiB(), " MiB");
    RecoverySeconds = Box(this, "RecoverySeconds", 1, 3600, RecoveryIntervalSeconds(), " s");
    auto* form = new QFormLayout;
    form->addRow("JPEG &quality (1 to 100):", JpegQuality);
    form->addRow("&History memory (16 to 65536 MiB):", HistoryMiB);
    form->addRow("&Recovery copy at most every (1 to 3600 s):", RecoverySeconds);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText("Restore Defaults");
    // OK goes through Accept so the values are stored; Cancel closes without storing anything.
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmPreferences::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this, [this] {
        JpegQuality->setValue(DefaultJpegQuality);
        HistoryMiB->setValue(DefaultHistoryMiB);
        RecoverySeconds->setValue(DefaultRecoverySeconds);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FrmPreferences::Accept()
{
    // A value typed but not yet taken by its box counts.
    for (QSpinBox* box : {JpegQuality, HistoryMiB, RecoverySeconds}) box->interpretText();
    // Stored before the dialog closes, so the values are in place by the time accept() returns to
    // the caller.
    RememberPreferences(JpegQuality->value(), HistoryMiB->value(), RecoverySeconds->value());
    accept();
}
