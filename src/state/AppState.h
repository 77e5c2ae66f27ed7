#pragma once
#include "document/BitmapHeader.h"
#include "document/ColorQuad.h"
#include "document/Document.h"
#include "document/HistoryState.h"
#include "document/PhotoInformation.h"
#include "document/PixelGrid.h"
#include "state/FilterProgram.h"
#include "state/FilterRunState.h"
#include "state/BrushCell.h"
#include "state/DrawingOptions.h"
#include "document/SelectionOutline.h"
#include "document/SelectionShapes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Shell;

// Every variable shared by the program's handlers: the current document (its base part), the
// view, the colours, the tool settings and the flags. Procedures take it as their first argument.
class Operation;
struct FloatingPiece;

struct AppState : Document {
    Shell* Ui = nullptr;
    std::string ProgramFolder;  // holds Filters.ini, Brushes.ini and their folders
    // The user's own filter library (UserFilterFolder), used where the program's folder
    // cannot be written (an installed copy): its filters follow the shipped ones, and
    // Create writes there. Empty: everything lives beside the program.
    std::string UserFolder;

    // The document is the base part (state.ImagePixels, state.History ...); the second
    // picture the image blender mixes into it:
    PixelGrid BlendPixels;
    BitmapHeader BlendHeader;
    // How much of the photo information Save writes again.
    PhotoKeeping PhotoSaving;

    // The bytes the system can still give (MemAvailable); a test sets its own. Empty: the
    // system's, read when asked.
    std::function<std::optional<uint64_t>()> MemoryGauge;

    // The view
    float Zoom = 1;
    ViewPoint ViewOffset;
    int32_t WheelZoomRest = 0;  // wheel turn towards the next zoom step, in eighths of a degree
    bool PanActive = false;     // a middle-button drag moves the view
    IntPoint PanLast;           // canvas point of the pan's previous event

    // Colours and tools
    ColorQuad PrimaryColor;
    ColorQuad SecondaryColor;
    bool ColorTarget = false;
    int16_t CurrentTool = -1;
    bool StrokeActive = false;  // a press on the canvas waits for its release
    bool CancelRequested = false;
    int16_t LastFilterIndex = 0;
    bool StampClears = true;
    int32_t StampSize = 4;
    int32_t EraserSize = 4;
    float SprayScale = 1;
    IntPoint MousePos;
    IntPoint PrevMousePos;
    IntPoint ZoomAnchor;

    // The selecting tools: the strip's choices, the drag under way and the outline shown.
    SelectionMode SelectMode = SelectionMode::Replace;
    int32_t FeatherRadius = 0;   // pixels, 0..MaximumFeatherRadius
    int32_t WandTolerance = 10;  // percent
    bool WandContiguous = true;
    SelectionMode PressMode = SelectionMode::Replace;  // what the press under way does
    std::vector<ShapePoint> SelectPath;   // the press point and the latest, or the lasso's points
    std::vector<ShapePoint> DragOutline;  // the shape being dragged, closed, picture coordinates
    std::vector<OutlineEdge> SelectionOutline;  // where the weights cross 0.5
    // Pixels lifted by Move Selected or pasted into the picture, until they land.
    std::shared_ptr<FloatingPiece> Floating;

    // Brushes
    std::vector<BrushShape> BrushLibrary = std::vector<BrushShape>(BrushSlots);  // brush n at [n - 1]
    BrushShape CurrentBrush{};
    int16_t BrushIndex = 0;

    // Drawing tools
    DrawingOptions Drawing;
    TextStyle Text;
    DrawingDrag Drag;
    // Lays what a tool shows before it is written (a shape being dragged, a text being typed)
    // over the picture for one frame. Set by the tool at its press, so the view needs no
    // knowledge of the tools. Empty: the picture as it is.
    void (*PresentOver)(AppState& state, const std::function<void(const PixelGrid&)>& present) = nullptr;

    // Blending
    int32_t BlendMode = 0;  // 0 idle, 1 whole picture blended, 2 waiting for a region drag
    float BlendFactor = 0;
    int32_t BlendWidth = 0;
    int32_t BlendHeight = 0;
    bool BlendImageLoaded = false;
    IntPoint RegionStart;             // canvas point where the region drag began
    bool RegionOutlineShown = false;  // the green outline of the region drag

    // Filters
    std::vector<FilterRecord> FilterTable;  // filter index i at [i - 1]
    int32_t FilterCount = 0;
    FilterRunState FilterRun;
    std::optional<uint32_t> FixedRandomSeed;  // set by the command-line tool's --seed
    // The values last chosen for each filter's parameters, by filter name, in the order the
    // filter declares them: what Apply Filter and Reuse Filter run with (else the defaults).
    std::map<std::string, std::vector<float>> ParameterChoices;

    // True while a long loop (Open, a filter run, a mask load) yields to the event loop:
    // commands that would replace the document or start another run are refused then.
    bool Busy = false;
    // True while a panel asks for the values of a filter about to run, over a preview of the
    // picture: every change waits until it closes.
    bool AskingValues = false;
    // The change to the document running now (Operation.h), and the stroke that runs from a
    // press to its release.
    Operation* RunningOperation = nullptr;
    std::shared_ptr<Operation> Stroke;
};
