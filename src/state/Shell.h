#pragma once
#include "document/BitmapHeader.h"
#include "document/ColorQuad.h"
#include "document/PhotoInformation.h"
#include "document/Picture.h"
#include "document/PixelGrid.h"
#include "document/SelectionOutline.h"
#include "document/SelectionShapes.h"

#include <optional>
#include <string>
#include <vector>

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class MessageIcon { None, Error };

// Commands whose enabled state the core decides.
// ImageMenu stands for every command that needs a picture: the Image menu and Copy.
enum class Command { Save, SaveAs, SelectMenu, Undo, Redo, ImageMenu };

// The panels that share the strip along the top of the main window.
enum class Panel { Progress, Spray, Erase, Marking, Pencil, Brush, Line, Shape, Fill, Gradient, Text, SelectShape, MagicWand };

struct CoverageMask;
struct TextStyle;

// A file chosen in an open or save dialog; an empty Path means the user cancelled.
struct FileChoice {
    std::string Path;
    std::string Title;  // the name without its folder, extension included
};

// Where a grid lands on the canvas, in canvas pixels; the grid is described by Header.
struct FramePlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Everything the core asks of the world outside: windows, dialogs, picture files, the
// event loop. The Qt windows, the command-line tool and the tests each implement it.
class Shell {
public:
    virtual ~Shell() = default;

    // Lets pending window events (paints, clicks on Cancel) run once.
    virtual void DoEvents() = 0;

    // Canvas. PresentFrame composes a whole frame (grey, then the grid drawn from its own
    // memory with one call, no smoothing) that the canvas keeps and repaints by itself;
    // ClearCanvas only erases what was drawn over that frame.
    virtual void ClearCanvas() = 0;
    virtual void PresentFrame(const PixelGrid& grid, const BitmapHeader& header,
                              const FramePlacement& where) = 0;
    virtual IntPoint CanvasSize() const = 0;
    // The selection overlay that the next frames draw over the picture, with the picture's
    // size and layout (premultiplied: its opacity marks what is left out), or none.
    virtual void SetFrameOverlay(const PixelGrid* /*overlay*/) {}
    // The four green lines of the blender's region drag over the frame, on the rectangle
    // with corners a and b (canvas pixels). A shell without a canvas may ignore them.
    // The selection's outline over the frame: edges in picture coordinates, and the closed
    // path of a shape being dragged; both drawn dashed and marching.
    virtual void SetSelectionOutline(const std::vector<OutlineEdge>& /*edges*/,
                                     const std::vector<ShapePoint>& /*dragged*/) {}
    virtual void ShowRegionOutline(bool /*visible*/, IntPoint /*a*/, IntPoint /*b*/) {}

    virtual void ShowPanel(Panel panel, bool visible) = 0;
    // Lays out one line of text (UTF-8) in a style and gives how much of each pixel it
    // covers: the mask's pixel (0, 0) is the bottom left of the text's box, the box's top
    // left lies at the text's place. False when this shell has no fonts.
    virtual bool RenderText(const TextStyle& /*style*/, const std::string& /*text*/, CoverageMask& /*coverage*/)
    {
        return false;
    }
    virtual int32_t ProgressBarWidth() const = 0;
    virtual void SetProgressWidth(int32_t width) = 0;

    virtual void EnableCommand(Command command, bool enabled) = 0;
    // The history's steps or position changed: the Undo and Redo texts and a history list
    // follow it.
    virtual void HistoryChanged() {}
    // A long loop began (true) or ended: commands that must wait for it are shown greyed.
    virtual void ShowBusy(bool /*busy*/) {}
    virtual void SetCaption(const std::string& caption) = 0;
    // A command asked for while a change runs is refused: a beep says so.
    virtual void Refuse() {}
    // A passing word in the status bar, for what needs no answer.
    virtual void ShowStatus(const std::string& /*text*/) {}

    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                                      MessageButtons buttons = MessageButtons::Ok,
                                      MessageIcon icon = MessageIcon::None) = 0;
    virtual FileChoice AskOpenFile(const std::string& filter) = 0;
    virtual FileChoice AskSaveFile(const std::string& filter) = 0;
    // The document now lies in this picture file: it was opened from it or saved under a
    // new name. A shell that offers recent files remembers it.
    virtual void PictureFileUsed(const std::string& /*path*/) {}

    // Decodes a picture file; nullopt (with a reason in error) when it cannot be read. A
    // shell may show the progress strip while a slow file decodes; its Cancel sets
    // CancelRequested and gives nullopt.
    virtual std::optional<Picture> LoadPicture(const std::string& path, std::string& error) = 0;
    // As LoadPicture for a picture that may be at most maxSide pixels each way: a file that
    // declares a larger one is refused before it is decoded.
    virtual std::optional<Picture> LoadSmallPicture(const std::string& path, int32_t maxSide, std::string& error)
    {
        std::optional<Picture> picture = LoadPicture(path, error);
        if (picture && (picture->Columns > maxSide || picture->Rows > maxSide)) {
            error = "The picture is larger than " + std::to_string(maxSide) + " x " + std::to_string(maxSide) +
                    " pixels.";
            return std::nullopt;
        }
        return picture;
    }
    // Decodes a picture file into a bottom-up grid of its size (0..W-1, 0..H-1), every pixel
    // with OpenedAlpha, as Open holds pictures; false with a reason. A shell that reads some
    // files straight into a grid does so; Cancel is handled as for LoadPicture.
    virtual bool LoadPictureGrid(const std::string& path, PixelGrid& grid, std::string& error);
    // Decodes a recovery copy (a PNG this program wrote) into a grid with its own alpha, as
    // LoadPictureGrid does otherwise, Cancel included. A shell without a reader of its own for
    // them gives every pixel OpenedAlpha.
    virtual bool LoadRecoveryGrid(const std::string& path, PixelGrid& grid, std::string& error)
    {
        return LoadPictureGrid(path, grid, error);
    }
    // Writes the grid (bottom-up) as the file's extension asks; false with a reason on failure.
    virtual bool SavePicture(const PixelGrid& grid, const std::string& path, std::string& error) = 0;
    // What a picture file carries beside its pixels; a shell that keeps none gives nothing.
    virtual PhotoInformation LoadPhotoInformation(const std::string& /*path*/) { return {}; }
    // As SavePicture, with the information written as far as the format holds it and as
    // keeping says; a shell that keeps none writes the pixels alone.
    virtual bool SavePhotograph(const PixelGrid& grid, const std::string& path, const PhotoInformation& /*information*/,
                                const PhotoKeeping& /*keeping*/, std::string& error)
    {
        return SavePicture(grid, path, error);
    }
    // Turns the grid's colours as the first colour profile means them into the second's (an
    // empty profile is sRGB), as far as the profiles can be read; a shell that converts no
    // colours leaves them.
    virtual void ConvertColours(PixelGrid& /*grid*/, const std::vector<uint8_t>& /*from*/, const std::vector<uint8_t>& /*to*/) {}
};
