#pragma once
#include "state/AppState.h"
#include "compiler/CompileError.h"

#include <QWidget>

class CanvasWidget;
class CodeEditor;
class LivePreview;
class ParameterSliders;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Filters > Filter Creater: a name, a description and the filter's source; Create compiles
// it into the filter library. Created at its first opening and afterwards only hidden, so
// its texts are there again at the next opening. With Preview checked, the canvas shows the
// picture as the code would filter it.
class FrmFilterCreater : public QWidget {
    Q_OBJECT
public:
    FrmFilterCreater(AppState& state, QWidget* owner, CanvasWidget* canvas = nullptr);

    // Shows the window centred and active, without blocking the main window.
    void Open();
    // Opens the window with a filter's name, description and source in place of its texts.
    void OpenSource(const QString& name, const QString& description, const QString& source);

    QGroupBox* MainFrame;
    QLabel* Label1;
    QLineEdit* FilterName;
    QLabel* Label2;
    QLineEdit* FilterDesc;
    CodeEditor* TCode;
    QLabel* PreviewMessage;  // why the code gives no preview, under the code box
    QCheckBox* chkPreview;
    QLabel* lblSeed;
    QPushButton* cmdNewSeed;
    ParameterSliders* Parameters;  // the parameters the code declares, driving the preview
    QPushButton* cmdCreate;
    QPushButton* cmdCancel = nullptr;
    LivePreview* Preview;

    void cmdCreate_Click();
    void cmdCancel_Click();
    void cmdNewSeed_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Puts the cursor at a compile error's place in the code box and marks its line
    // until the code is next changed.
    void ShowErrorAt(const SourcePlace& place);

private:
    static QSize DesignSize();
    void LayOut();
    void ShowSeed(bool readsRandom);
    // The sliders show with the preview when the code declares parameters; the window
    // grows by their height and the code box keeps its own.
    void ShowParameterSliders();
    int ParametersHeight() const;
    void ClearErrorMarkOnEdit();

    AppState& State;
    QString MarkedCode;  // the code as it was when the error line was marked
    int ShownParametersHeight = 0;
};
