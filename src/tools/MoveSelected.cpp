/*
 * Floats a piece of pixels over the picture, either lifted from the selection or pasted, in
 * state.Floating. Every lay saves the pixels under the piece in Under, and TakeUpPiece writes them
 * back before the next lay, so the picture holds one laid copy at a time. StartFloating opens the
 * Operation before any pixel changes. LandFloating ends it and keeps the change; CancelFloating
 * restores the picture and asks the Operation to take the change back. Pixels and Weights hold the
 * piece at Home, row after row from the bottom; DX and DY shift it to where it is now.
 */
#include "tools/MoveSelected.h"

#include "document/Rounding.h"
#include "state/View.h"
#include "tools/SelectTools.h"
#include "state/Selection.h"

#include <algorithm>
#include <cmath>

namespace {

// ImageWidth and ImageHeight are the last column and row, so both grids must reach that corner,
// and the mask the origin as well.
bool HasDocument(const AppState& state)
{
    return state.ImageLoaded && state.SelectionMask.Contains(state.ImageWidth, state.ImageHeight) &&
           state.ImagePixels.Contains(state.ImageWidth, state.ImageHeight) && state.SelectionMask.Contains(0, 0);
}

// Mixes all four channels, alpha included: w x fresh + (1 - w) x old. For example, w 0.25, old 200
// and fresh 40 give 10 + 150 = 160.
ColorQuad Mix(ColorQuad old, ColorQuad fresh, float w)
{
    const auto channel = [w](uint8_t o, uint8_t n) { return RoundToByte(w * n + (1.0f - w) * o); };
    return ColorQuad{channel(old.Blue, fresh.Blue), channel(old.Green, fresh.Green), channel(old.Red, fresh.Red),
                     channel(old.Alpha, fresh.Alpha)};
}

PixelRect Shifted(const PixelRect& r, int32_t dx, int32_t dy) { return {r.Left + dx, r.Bottom + dy, r.Right + dx, r.Top + dy}; }

PixelRect Within(PixelRect r, const AppState& state)
{
    // Clipping keeps every pixel that LayPiece and TakeUpPiece walk inside the picture.
    r.Left = std::max(r.Left, 0);
    r.Bottom = std::max(r.Bottom, 0);
    r.Right = std::min(r.Right, state.ImageWidth);
    r.Top = std::min(r.Top, state.ImageHeight);
    return r;
}

size_t PieceIndex(const FloatingPiece& piece, int32_t x, int32_t y)
{
    // Indexes the piece at Home, not where it has moved, and multiplies in 64 bits. For example,
    // with Home.Left 10, Home.Bottom 5 and 4 columns, pixel (12, 7) is 2 x 4 + 2 = 10.
    return static_cast<size_t>(int64_t{y - piece.Home.Bottom} * piece.Home.Columns() + (x - piece.Home.Left));
}

// Keeps what lies under the piece where it is now, then lays the piece over it.
void LayPiece(AppState& state, FloatingPiece& piece)
{
    // Covered is the piece's current place clipped to the picture; parts beyond the picture are
    // neither saved nor drawn.
    piece.Covered = Within(Shifted(piece.Home, piece.DX, piece.DY), state);
    piece.Under.clear();
    if (piece.Covered.Empty()) return;
    piece.Under.reserve(static_cast<size_t>(piece.Covered.Count()));
    for (int32_t y = piece.Covered.Bottom; y <= piece.Covered.Top; ++y) {
        ColorQuad* row = &state.ImagePixels(0, y);
        // Under gets the covered rows bottom first, which is the order TakeUpPiece reads them
        // back.
        piece.Under.insert(piece.Under.end(), row + piece.Covered.Left, row + piece.Covered.Right + 1);
        // Subtracting the shift turns the covered row's first pixel back into the piece's own
        // place at Home.
        const size_t from = PieceIndex(piece, piece.Covered.Left - piece.DX, y - piece.DY);
        const float* weights = &piece.Weights[from];
        const ColorQuad* pixels = &piece.Pixels[from];
        ColorQuad* covered = row + piece.Covered.Left;
        for (int64_t i = 0; i < piece.Covered.Columns(); ++i) {
            // A whole weight mixes to the piece's own pixel: most of a piece is laid as it is.
            const float w = weights[i];
            // A weight of 0 leaves the picture's pixel untouched.
            if (w == 1.0f)
                covered[i] = pixels[i];
            else if (w > 0)
                covered[i] = Mix(covered[i], pixels[i], w);
        }
    }
}

// Puts back what lay under the piece.
void TakeUpPiece(AppState& state, FloatingPiece& piece)
{
    // Under must be what the last LayPiece saved, with the picture unchanged under the piece since
    // then, or stale pixels are written back.
    if (piece.Covered.Empty()) return;
    const ColorQuad* under = piece.Under.data();
    for (int32_t y = piece.Covered.Bottom; y <= piece.Covered.Top; ++y) {
        std::copy(under, under + piece.Covered.Columns(), &state.ImagePixels(piece.Covered.Left, y));
        under += piece.Covered.Columns();
    }
    piece.Covered = {};
    piece.Under.clear();
}

void ShowPieceOutline(AppState& state, const FloatingPiece& piece)
{
    // The outline is kept at Home, so each showing copies it and shifts it by the current move.
    state.SelectionOutline = piece.Outline;
    for (OutlineEdge& e : state.SelectionOutline) {
        e.X0 += piece.DX, e.X1 += piece.DX;
        e.Y0 += piece.DY, e.Y1 += piece.DY;
    }
}

// The piece starts floating, with its own step, over the picture as it is.
bool StartFloating(AppState& state, std::shared_ptr<FloatingPiece> piece, const char* name)
{
    // Opening the step before anything is painted makes it record the picture as it was. If the
    // step cannot start, nothing has changed and the piece is dropped.
    piece->Change = std::make_unique<Operation>(state, name, OperationStep::PictureAndSelection);
    if (!piece->Change->Started()) return false;
    const int32_t columns = static_cast<int32_t>(piece->Home.Columns());
    // The row stride is Home's column count, matching how Pixels and Weights are laid out.
    piece->Outline = OutlineOfBlock(piece->Home.Left, piece->Home.Bottom, columns, static_cast<int32_t>(piece->Home.Rows()),
                                    [&](int32_t row) { return piece->Weights.data() + static_cast<size_t>(row) * columns; });
    state.Floating = std::move(piece);
    return true;
}

}  // namespace

bool LiftSelection(AppState& state)
{
    // Only one piece can float at a time.
    if (state.Floating || !HasDocument(state)) return false;
    // The box starts inside out, so the first selected row sets it. If no weight is above 0 it
    // stays that way, and the check below returns false.
    PixelRect area{state.ImageWidth + 1, state.ImageHeight + 1, -1, -1};
    for (int32_t y = 0; y <= state.ImageHeight; ++y) {
        const float* weights = &state.SelectionMask(0, y);
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x <= state.ImageWidth; ++x)
            if (weights[x] > 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        area = {std::min(area.Left, first), std::min(area.Bottom, y), std::max(area.Right, last), std::max(area.Top, y)};
    }
    if (area.Right < area.Left) return false;
    auto piece = std::make_shared<FloatingPiece>();
    piece->Home = area;
    piece->Lifted = true;
    // The whole box is copied, unselected pixels too; they carry weight 0 and are never laid.
    for (int32_t y = area.Bottom; y <= area.Top; ++y) {
        piece->Pixels.insert(piece->Pixels.end(), &state.ImagePixels(area.Left, y), &state.ImagePixels(area.Right, y) + 1);
        piece->Weights.insert(piece->Weights.end(), &state.SelectionMask(area.Left, y), &state.SelectionMask(area.Right, y) + 1);
    }
    // The piece holds its copy before the picture is cleared, so Pixels keep the original colours.
    if (!StartFloating(state, piece, "Move Selected")) return false;
    // What is taken away leaves the secondary colour, as much as it was selected.
    for (int32_t y = area.Bottom; y <= area.Top; ++y)
        for (int32_t x = area.Left; x <= area.Right; ++x) {
            const float w = piece->Weights[PieceIndex(*piece, x, y)];
            // For example, a weight of 0.5 on a red of 200 with a secondary red of 0 leaves 100.
            if (w > 0) state.ImagePixels(x, y) = Mix(state.ImagePixels(x, y), state.SecondaryColor, std::min(w, 1.0f));
        }
    // Laid back at no shift, the piece hides the cleared area, while Under keeps the cleared
    // pixels that a move will show.
    LayPiece(state, *piece);
    ShowPieceOutline(state, *piece);
    return true;
}

bool FloatPicture(AppState& state, int32_t columns, int32_t rows, const std::vector<uint32_t>& argb, int32_t left,
                  int32_t top)
{
    // The size check multiplies in 64 bits so that huge dimensions cannot wrap.
    if (state.Floating || !HasDocument(state) || columns <= 0 || rows <= 0 ||
        argb.size() != static_cast<size_t>(int64_t{columns} * rows))
        return false;
    auto piece = std::make_shared<FloatingPiece>();
    // The top row is given, so Bottom is top - rows + 1; for example, 3 rows with top 10 give
    // Bottom 8.
    piece->Home = PixelRect{left, top - rows + 1, left + columns - 1, top};
    piece->Pixels.resize(argb.size());
    piece->Weights.resize(argb.size());
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // The rows come from the top; the piece's from the bottom.
            const uint32_t p = argb[static_cast<size_t>(r) * columns + c];
            const size_t at = static_cast<size_t>(rows - 1 - r) * columns + c;
            // The low byte is blue, then green and red. The picture keeps OpenedAlpha, and the
            // source alpha becomes the weight instead.
            piece->Pixels[at] = ColorQuad{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), OpenedAlpha};
            // For example, alpha 0x80 gives 128 / 255, about 0.502.
            piece->Weights[at] = static_cast<float>(p >> 24) / 255.0f;
        }
    if (!StartFloating(state, piece, "Paste into Picture")) return false;
    LayPiece(state, *state.Floating);
    ShowPieceOutline(state, *state.Floating);
    return true;
}

void MoveFloatingBy(AppState& state, int32_t dx, int32_t dy)
{
    // A move of nothing returns without laying the piece again.
    if (!state.Floating || (dx == 0 && dy == 0)) return;
    FloatingPiece& piece = *state.Floating;
    TakeUpPiece(state, piece);
    // Far beyond the picture it stays within reach, and the sums within range.
    const int64_t reachX = int64_t{state.ImageWidth} + piece.Home.Columns(), reachY = int64_t{state.ImageHeight} + piece.Home.Rows();
    // The piece's left edge stays within ImageWidth + Columns of the picture either way. For
    // example, a width of 99 with 10 columns and Home.Left 5 gives reachX 109 and DX within
    // -114..104.
    piece.DX = static_cast<int32_t>(std::clamp<int64_t>(int64_t{piece.DX} + dx, -reachX - piece.Home.Left, reachX - piece.Home.Left));
    piece.DY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{piece.DY} + dy, -reachY - piece.Home.Bottom, reachY - piece.Home.Bottom));
    LayPiece(state, piece);
    ShowPieceOutline(state, piece);
}

void LandFloating(AppState& state)
{
    if (!state.Floating) return;
    // Moving the piece out of state first leaves the state as not floating for whatever runs next.
    std::shared_ptr<FloatingPiece> piece = std::move(state.Floating);
    // The selection is what landed, where it landed.
    state.SelectionMask.Fill(0.0f);
    for (int32_t y = piece->Covered.Bottom; y <= piece->Covered.Top && !piece->Covered.Empty(); ++y) {
        const size_t from = PieceIndex(*piece, piece->Covered.Left - piece->DX, y - piece->DY);
        std::copy(piece->Weights.begin() + static_cast<ptrdiff_t>(from),
                  piece->Weights.begin() + static_cast<ptrdiff_t>(from + piece->Covered.Columns()),
                  &state.SelectionMask(piece->Covered.Left, y));
    }
    BuildSelectionView(state);
    // The picture already shows the laid piece, so landing changes no pixels; it only closes the
    // step.
    piece->Change->End();
    Redraw(state);
}

void CancelFloating(AppState& state)
{
    if (!state.Floating) return;
    std::shared_ptr<FloatingPiece> piece = std::move(state.Floating);
    // Taking the piece up removes a pasted piece completely. A lifted one also writes its original
    // pixels back over the area it cleared.
    TakeUpPiece(state, *piece);
    if (piece->Lifted)
        for (int32_t y = piece->Home.Bottom; y <= piece->Home.Top; ++y)
            std::copy(piece->Pixels.begin() + static_cast<ptrdiff_t>(PieceIndex(*piece, piece->Home.Left, y)),
                      piece->Pixels.begin() + static_cast<ptrdiff_t>(PieceIndex(*piece, piece->Home.Left, y) + piece->Home.Columns()),
                      &state.ImagePixels(piece->Home.Left, y));
    // The selection mask was never changed while the piece floated, so its own outline is shown
    // again.
    BuildSelectionOutline(state);
    // This is asked before End, so the step is dropped when it ends.
    piece->Change->TakeBackWhenEnded();
    piece->Change->End();
    Redraw(state);
}

IntPoint TopLeftInView(const AppState& state)
{
    // Canvas point (0, 0) mapped to picture pixels; y is flipped because picture rows count up
    // from the bottom, and both are clamped into the picture.
    const double x = std::floor((0.0 - ImageScreenLeft(state)) / state.Zoom);
    const double y = state.ImageHeight - std::floor((0.0 - ImageScreenTop(state)) / state.Zoom);
    return IntPoint{static_cast<int32_t>(std::clamp(x, 0.0, double(state.ImageWidth))),
                    static_cast<int32_t>(std::clamp(y, 0.0, double(state.ImageHeight)))};
}
