/*
 * Builds the Preferences dialog from the stored settings and writes them back on OK. Each number
 * box takes its range and current value from a NumberPreference. The check boxes and the profile
 * field start from the stored photo keeping and display profile. Restore Defaults changes only the
 * controls, and nothing is stored before Accept. Cancel rejects and stores nothing.
 */
#include "window/FrmPreferences.h"

#include "window/RememberedFiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


namespace {

// Makes a spin box limited to the preference's Low to High range and showing its current value,
// with an optional unit suffix.
QSpinBox* Box(QWidget* parent, const char* name, const NumberPreference& preference, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(preference.Low, preference.High);
    // The range is set before the value, so the spin box holds the value within that range.
    box->setValue(NumberPreferenceValue(preference));
    box->setSuffix(suffix);
    return box;
}

}  // namespace

FrmPreferences::FrmPreferences(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Preferences");
    JpegQuality = Box(this, "JpegQuality", JpegQualityPreference, "");
    HistoryMiB = Box(this, "HistoryMiB", HistoryMiBPreference, " MiB");
    RecoverySeconds = Box(this, "RecoverySeconds", RecoverySecondsPreference, " s");
    const PhotoKeeping keeping = PhotoKeepingSetting();
    KeepPhotoInformation = new QCheckBox("Keep photo information when saving", this);
    KeepPhotoInformation->setObjectName("KeepPhotoInformation");
    KeepPhotoInformation->setChecked(keeping.KeepInformation);
    RemoveLocation = new QCheckBox("Remove the location when saving", this);
    RemoveLocation->setObjectName("RemoveLocation");
    RemoveLocation->setChecked(keeping.RemoveLocation);
    // An empty field shows the placeholder text sRGB.
    DisplayProfile = new QLineEdit(DisplayProfileSetting(), this);
    DisplayProfile->setObjectName("DisplayProfile");
    DisplayProfile->setPlaceholderText("sRGB");
    auto* form = new QFormLayout;
    // The ampersand in each label marks the letter of its keyboard mnemonic.
    form->addRow("JPEG &quality (1 to 100):", JpegQuality);
    form->addRow("&History memory (16 to 65536 MiB):", HistoryMiB);
    form->addRow("&Recovery copy at most every (1 to 3600 s):", RecoverySeconds);
    form->addRow(KeepPhotoInformation);
    form->addRow(RemoveLocation);
    form->addRow("&Display colour profile file:", DisplayProfile);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText("Restore Defaults");
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmPreferences::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Defaults go into the controls only. PhotoKeeping's default construction supplies the check
    // box defaults, and the profile field is emptied.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this, [this] {
        JpegQuality->setValue(JpegQualityPreference.Default);
        HistoryMiB->setValue(HistoryMiBPreference.Default);
        RecoverySeconds->setValue(RecoverySecondsPreference.Default);
        const PhotoKeeping defaults;
        KeepPhotoInformation->setChecked(defaults.KeepInformation);
        RemoveLocation->setChecked(defaults.RemoveLocation);
        DisplayProfile->clear();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FrmPreferences::Accept()
{
    // A value typed but not yet taken by its box counts.
    for (QSpinBox* box : {JpegQuality, HistoryMiB, RecoverySeconds}) box->interpretText();
    // The settings are stored in the order the controls appear, before the dialog closes.
    RememberPreferences(JpegQuality->value(), HistoryMiB->value(), RecoverySeconds->value());
    RememberPhotoKeeping({KeepPhotoInformation->isChecked(), RemoveLocation->isChecked()});
    // Spaces around the profile's file name are dropped before it is stored.
    RememberDisplayProfile(DisplayProfile->text().trimmed());
    // Closes the dialog with the Accepted result, as the OK button does.
    accept();
}
