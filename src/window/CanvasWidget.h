#pragma once
#include "document/BitmapHeader.h"
#include "document/PixelGrid.h"
#include "state/Shell.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class ProfileConversion;

// The canvas `Back`. It keeps the last composed frame (the off-screen surface) and repaints
// from it whenever it is uncovered, so the program never redraws for a repaint.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // Grey, then the grid drawn from its own memory, flipped upright, scaled with no smoothing
    // (each canvas pixel shows the pixel DrawnPixelIndex names), then the selection overlay
    // (when set).
    void ComposeFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where);
    // The picture's colour profile (none: sRGB) and the display's (none: sRGB). Frames show
    // the picture converted from the one into the other while they are gathered; the grid
    // keeps its own values. The conversion is built when a profile changes, not per frame.
    void UsePictureProfile(const std::vector<uint8_t>& picture);
    void UseDisplayProfile(const std::vector<uint8_t>& display);
    // The grid whose opacity marks the pixels left out of the selection, or none. It must
    // live until it is replaced; the frames wrap its memory only while they are composed.
    void SetOverlay(const PixelGrid* overlay) { Overlay = overlay; }
    // The selection's outline (picture coordinates), drawn over the frame as a marching
    // dashed line while it has any edge, and the shape being dragged.
    void SetSelectionOutline(const std::vector<OutlineEdge>& edges, const std::vector<ShapePoint>& dragged);
    bool SelectionOutlineShown() const { return !OutlineEdges.empty() || !DraggedShape.empty(); }
    // The outline of the tool's footprint around the pointer: a circle or a square of side
    // pixels across, or none (side 0).
    enum class FootprintShape { Circle, Square };
    void SetFootprint(FootprintShape shape, double side);
    double FootprintSide() const { return FootprintAcross; }
    // Where the pointer is over the canvas, if it is.
    bool PointerOver(QPoint& point) const
    {
        point = Pointer.toPoint();
        return PointerInside;
    }
    // Whether Shift was held at the last mouse event: it squares shapes and snaps lines.
    bool ShiftHeld() const { return Shift; }
    // Erases anything drawn over the frame (the frame itself stays).
    void ClearOverlay();
    const QImage& Frame() const { return FrameImage; }
    // The image blender's four green region lines, kept over the frame until hidden.
    void SetRegionOutline(bool visible, QPoint a, QPoint b);
    bool RegionOutlineVisible() const { return OutlineVisible; }
    // A filter's live preview laid over the frame until cleared: pixel (i, j) of samples
    // (row 0 the lowest) is the new colour of picture pixel (columns[i], rows[j]), both lists
    // ascending. Each canvas pixel that draws one of those pixels shows its new colour, also
    // after the view changes.
    void ShowPreview(const QImage& samples, std::vector<int32_t> columns, std::vector<int32_t> rows);
    void ClearPreview();
    bool PreviewShown() const { return !PreviewSamples.isNull(); }

signals:
    // Every composed frame: the picture or the view may have changed.
    void FrameComposed();
    // Buttons as the window toolkit reports them: left 1, right 2, middle 4.
    void MouseDown(int button, float x, float y, bool ctrl, bool shift);
    void MouseMove(int buttons, float x, float y);
    void MouseUp(int button, float x, float y);
    // Angles in eighths of a degree, as the window toolkit reports them.
    void Wheel(int angleX, int angleY, bool ctrl, bool shift, float x, float y);
    void PointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect FootprintRect() const;
    void DrawSelectionOutline(QPainter& painter) const;
    void DrawOverlay(const BitmapHeader& header, const FramePlacement& where);
    void LayPreviewOverFrame();
    void ForgetShownColours();
    void GatherConvertedRow(const uint32_t* row, uint32_t* out, int64_t cy, int64_t x0, int64_t x1);

    std::vector<uint8_t> PictureProfile, DisplayProfile;
    std::shared_ptr<const ProfileConversion> Conversion;
    // With a conversion: what each canvas pixel last showed of the picture, and as what.
    std::vector<uint32_t> ShownSource, ShownConverted;
    const PixelGrid* Overlay = nullptr;
    FootprintShape Footprint = FootprintShape::Circle;
    double FootprintAcross = 0;
    std::vector<OutlineEdge> OutlineEdges;
    std::vector<ShapePoint> DraggedShape;
    QTimer Marching;     // moves the dashes along
    int DashPhase = 0;
    QPointF Pointer{-1, -1};
    bool PointerInside = false;
    bool Shift = false;
    QImage FrameImage;
    bool OutlineVisible = false;
    QPoint OutlineA, OutlineB;
    std::vector<int32_t> FrameColumns;  // the picture column each canvas column shows, or -1
    std::vector<int32_t> FrameRows;     // the picture row (from the bottom) of each canvas row, or -1
    QImage PreviewSamples;
    std::vector<int32_t> PreviewColumns, PreviewRows;
    QImage PreviewFrame;  // canvas-sized, see-through where no sample is drawn
    QRectF PictureOnCanvas;  // where the last frame drew the picture
    QSizeF PicturePixels;    // and its size in pixels
};

int ButtonValue(Qt::MouseButtons buttons);
