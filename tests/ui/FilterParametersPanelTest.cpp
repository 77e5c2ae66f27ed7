#include "MainWindowFixture.h"
#include "SavedGreyPicture.h"

#include "state/History.h"
#include "files/PictureFiles.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "window/RememberedFiles.h"
#include "compiler/CompileProgram.h"
#include "compiler/ui/LivePreview.h"
#include "filters/ui/FrmFilter.h"
#include "filters/ui/FrmFilterParameters.h"
#include "filters/ui/ParameterSliders.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <chrono>

namespace {

const char* const BrightenSource = "param amount (0, 100, 40);\r\nmain() {\r\n  red = red + amount;\r\n};\r\n";
const char* const NoiseSource = "param level (0, 255, 200);\r\nmain() {\r\n  red = rand1 * level;\r\n};\r\n";
const char* const GreenSource = "main() {\r\n  green = 255;\r\n};\r\n";

FilterRecord Compiled(const char* source, const char* name)
{
    CompiledProgram compiled = CompileToProgram(source);
    EXPECT_TRUE(compiled.Ok) << compiled.Error;
    compiled.Program.Name = name;
    return compiled.Program;
}

// A started window with a grey 201 x 151 picture (one change undoable, saved) and three
// filters in its list: Brighten (a parameter), Green (none) and Noise (a parameter, random).
struct ParameterPanel : MainWindowFixture {
    const ColorQuad Grey{128, 128, 128, 255};

    void StartWithPicture()
    {
        Start();
        AppState& state = Window.State;
        EXPECT_TRUE(MakeSavedGreyPicture(state, Grey));
        state.FilterTable = {Compiled(BrightenSource, "Brighten"), Compiled(GreenSource, "Green"),
                             Compiled(NoiseSource, "Noise")};
        state.FilterCount = 3;
        Window.FilterList->FList->clear();
        Window.FilterList->LoadFiltersToList();
    }

    // Apply Filter on the list's entry row.
    void Choose(int row)
    {
        Window.FilterList->FList->setCurrentRow(row);
        Window.FilterList->cmdApply_Click();
    }

    FrmFilterParameters* Panel() { return Window.FilterParameters.data(); }

    // Opens the panel of the list's entry row and waits for its first preview.
    FrmFilterParameters* OpenPanel(int row)
    {
        Choose(row);
        FrmFilterParameters* panel = Panel();
        if (!panel) return nullptr;
        QSignalSpy shown(panel->Preview, &LivePreview::Shown);
        return shown.wait(5000) ? panel : nullptr;
    }

    // Moves the first slider to the position of value and waits for the preview to follow.
    bool MoveTo(FrmFilterParameters* panel, double value)
    {
        const ParameterSliders::Row& row = panel->Sliders->Rows().front();
        QSignalSpy shown(panel->Preview, &LivePreview::Shown);
        row.Slider->setValue(PositionOfValue(row.Parameter, row.Scale, value));
        return shown.wait(5000);
    }

    // OK, and the run it starts.
    void PressOk(FrmFilterParameters* panel)
    {
        QTest::mouseClick(panel->cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }

    QColor CanvasMiddle()
    {
        const QImage shown = Window.Back->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    // The picture as the canvas draws it.
    QImage PictureOnCanvas()
    {
        const AppState& state = Window.State;
        const QRect picture(ImageScreenLeft(state), ImageScreenTop(state), 201, 151);
        return Window.Back->grab().toImage().copy(picture);
    }

    ColorQuad Middle() { return Window.State.ImagePixels(100, 75); }
};

// The panel holds every change back; a close must not leave the save it asks for held too.
TEST_F(ParameterPanel, ClosingTheWindowGivesUpTheValuesAndSavesWhenAskedTo)
{
    StartWithPicture();
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 200, 150));
    {
        Operation change(Window.State, "Spray", OperationStep::Picture);
        Window.State.ImagePixels.Fill(ColorQuad{90, 90, 90, 255});
    }
    ASSERT_FALSE(Window.State.ImageSaved);
    ASSERT_TRUE(OpenPanel(0));
    const std::string target = PathOf("grey.png");
    Answers = {MessageAnswer::Yes};
    Files = {FileChoice{target, "grey.png"}};
    Window.close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Window.isVisible(); }, 5000));
    EXPECT_FALSE(Window.State.AskingValues);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");
    const QImage saved(QString::fromStdString(target));
    ASSERT_EQ(saved.size(), QSize(201, 151));
    EXPECT_EQ(saved.pixel(100, 75) & 0xffffff, qRgb(90, 90, 90) & 0xffffff);
}

TEST_F(ParameterPanel, EscapeLeavesEverythingAsItWasAndOkAppliesTheChosenValue)
{
    StartWithPicture();
    AppState& state = Window.State;
    ASSERT_EQ(state.Zoom, 1.0f);
    const PixelGrid pixels = state.ImagePixels;
    const size_t steps = state.History.Steps.size();

    FrmFilterParameters* panel = OpenPanel(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Brighten");
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    ASSERT_EQ(panel->Sliders->Rows().size(), 1u);
    EXPECT_EQ(panel->Sliders->Rows().front().Label->text(), "amount:");
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 40);
    EXPECT_EQ(CanvasMiddle(), QColor(168, 128, 128));
    ASSERT_TRUE(MoveTo(panel, 70));
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 70);
    EXPECT_EQ(CanvasMiddle(), QColor(198, 128, 128));

    // Nothing of the main window acts while the values are being chosen.
    for (QAction* command : {Window.mnuUndo, Window.mnuReuseFilter, Window.mnuRotateCW}) command->trigger();
    EXPECT_TRUE(SameGrid(state.ImagePixels, pixels));
    EXPECT_EQ(state.History.Steps.size(), steps);

    QTest::keyClick(panel, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Panel());
    EXPECT_FALSE(Window.Back->PreviewShown());
    EXPECT_EQ(CanvasMiddle(), QColor(128, 128, 128));
    EXPECT_TRUE(SameGrid(state.ImagePixels, pixels));
    EXPECT_EQ(state.History.Steps.size(), steps);
    EXPECT_TRUE(CanUndo(state));
    EXPECT_TRUE(state.ImageSaved);
    EXPECT_EQ(state.ParameterChoices.count("Brighten"), 0u);
    EXPECT_TRUE(RememberedParameterChoices().empty());

    // Cancelled values are not kept: the panel starts from the default again.
    panel = OpenPanel(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 40);
    ASSERT_TRUE(MoveTo(panel, 70));
    // The run yields between many small pieces, after the panel has closed.
    state.FilterRun.ChunkPixels = 500;
    state.FilterRun.YieldInterval = std::chrono::nanoseconds(0);
    PressOk(panel);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Middle(), (ColorQuad{128, 128, 198, 255}));
    EXPECT_EQ(state.History.Steps.size(), steps + 1);
    EXPECT_FALSE(state.ImageSaved);
    EXPECT_EQ(state.ParameterChoices["Brighten"], std::vector<float>{70});
    EXPECT_EQ(RememberedParameterChoices()["Brighten"], std::vector<float>{70});
    EXPECT_EQ(state.LastFilterIndex, 1);
    EXPECT_TRUE(Messages.empty());

    Window.mnuUndo->trigger();
    EXPECT_TRUE(SameGrid(state.ImagePixels, pixels));
}

TEST_F(ParameterPanel, AFilterWithoutParametersAppliesAtOnce)
{
    StartWithPicture();
    Choose(1);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Middle(), (ColorQuad{128, 255, 128, 255}));
}

TEST_F(ParameterPanel, ADoubleClickInTheListOpensThePanelToo)
{
    StartWithPicture();
    QListWidget* list = Window.FilterList->FList;
    emit list->itemDoubleClicked(list->item(0));
    ASSERT_TRUE(Panel());
    EXPECT_EQ(Panel()->windowTitle(), "Brighten");
    EXPECT_EQ(Middle(), Grey);
    Panel()->reject();
}

// Reuse Filter runs again with the values of the last run, asking nothing; Reset goes back
// to the defaults.
TEST_F(ParameterPanel, ReuseFilterRepeatsTheLastValues)
{
    StartWithPicture();
    FrmFilterParameters* panel = OpenPanel(0);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(MoveTo(panel, 25));
    PressOk(panel);
    EXPECT_EQ(Middle(), (ColorQuad{128, 128, 153, 255}));

    Window.mnuReuseFilter->trigger();
    EXPECT_FALSE(Panel());
    EXPECT_EQ(Middle(), (ColorQuad{128, 128, 178, 255}));

    panel = OpenPanel(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 25);
    QTest::mouseClick(panel->cmdReset, Qt::LeftButton);
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 40);
    EXPECT_EQ(panel->Sliders->Rows().front().Slider->value(), 40);
    panel->reject();
}

TEST_F(ParameterPanel, TheValuesLastUsedAreReadFromTheSettingsAtStart)
{
    RememberParameterChoice("Brighten", {12});
    // A value edited by hand into something else than numbers is passed over.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Pictavo", "Pictavo")
        .setValue("FilterParameters/Noise", QStringList{"12", "loud"});
    StartWithPicture();
    EXPECT_EQ(Window.State.ParameterChoices["Brighten"], std::vector<float>{12});
    EXPECT_EQ(Window.State.ParameterChoices.count("Noise"), 0u);
    FrmFilterParameters* panel = OpenPanel(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Sliders->Rows().front().Number->value(), 12);
    EXPECT_EQ(CanvasMiddle(), QColor(140, 128, 128));
    panel->reject();
}

// A filter that reads random numbers leaves the picture exactly as its preview showed it.
TEST_F(ParameterPanel, OkGivesWhatThePreviewOfARandomFilterShowed)
{
    StartWithPicture();
    FrmFilterParameters* panel = OpenPanel(2);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(MoveTo(panel, 150));
    const QImage previewed = PictureOnCanvas();
    PressOk(panel);
    EXPECT_FALSE(Window.Back->PreviewShown());
    EXPECT_EQ(PictureOnCanvas(), previewed);
    EXPECT_FALSE(Window.State.FixedRandomSeed);
}

}  // namespace
