/*
 * Sets up the parameter dialog for one filter. The sliders start from the values last chosen for
 * that filter's name in ParameterChoices, or else from the defaults. A LivePreview on the canvas
 * is given a fresh seed, the program and the slider values, and is updated on every ValuesChanged.
 * The preview is switched on once the dialog is shown and off in done. Values and Seed read back
 * what the sliders and the preview hold, for the caller once OK is pressed.
 */
#include "filters/ui/FrmFilterParameters.h"

#include "compiler/ui/LivePreview.h"
#include "filters/ui/ParameterSliders.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// The values to start from: those last used with this filter, else the defaults.
std::vector<float> LastValues(const AppState& state, const std::string& name)
{
    const auto chosen = state.ParameterChoices.find(name);
    // An empty vector makes ShowParameters use each parameter's default.
    return chosen == state.ParameterChoices.end() ? std::vector<float>{} : chosen->second;
}

}  // namespace

FrmFilterParameters::FrmFilterParameters(AppState& state, int16_t filterIndex, CanvasWidget* canvas, QWidget* owner)
    : QDialog(owner), Index(filterIndex)
{
    // filterIndex is 1-based and is not checked here; the caller must pass an entry that exists.
    const FilterRecord& record = state.FilterTable[filterIndex - 1];
    setObjectName("FrmFilterParameters");
    setWindowTitle(QString::fromStdString(record.Name));
    // WindowModal blocks input only to the owner's window and its ancestors, not to the whole
    // application.
    setWindowModality(Qt::WindowModal);

    Sliders = new ParameterSliders(this);
    Sliders->setObjectName("Sliders");
    Sliders->ShowParameters(record.Parameters, LastValues(state, record.Name));

    auto* buttons = new QDialogButtonBox(this);
    cmdReset = buttons->addButton("Reset", QDialogButtonBox::ResetRole);
    cmdReset->setObjectName("cmdReset");
    cmdReset->setToolTip("Back to the filter's own values");
    cmdOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName("cmdCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Reset goes straight to the sliders; it emits ValuesChanged, so the preview follows.
    connect(cmdReset, &QPushButton::clicked, Sliders, &ParameterSliders::Reset);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Sliders);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    Preview = new LivePreview(state, canvas, this);
    // The seed is chosen once per dialog; Seed returns the same one, so a run after OK matches the
    // preview.
    Preview->SetSeed(FreshPreviewSeed());
    Preview->SetProgram(record);
    // Set before the connection below exists, so the preview starts from the initial values rather
    // than waiting for the first change.
    Preview->SetParameterValues(Sliders->Values());
    connect(Sliders, &ParameterSliders::ValuesChanged, this, [this] { Preview->SetParameterValues(Sliders->Values()); });
}

std::vector<float> FrmFilterParameters::Values() const { return Sliders->Values(); }

uint32_t FrmFilterParameters::Seed() const { return Preview->Seed(); }

void FrmFilterParameters::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Switched on after the base class has handled the show.
    Preview->SetActive(true);
}

// Whichever way the panel closes, the canvas gives up the preview first: a run after OK
// shows on the plain view.
void FrmFilterParameters::done(int result)
{
    Preview->SetActive(false);
    QDialog::done(result);
}
