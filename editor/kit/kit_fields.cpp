// Text fields and sheet headers.
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"

namespace tvu::kit {
namespace {

// Draws a field or a sheet's header from the values passed in and reports the geometry the caller
// needs: the field returns its full height, the header writes the rectangle of its close button.
// Both paint from back to front, so grounds come before edges and text. Nothing is remembered
// between calls; editing, focus and hover all arrive in the State.
constexpr float kFieldPadding[2] = {8, 12};
constexpr float kFieldRadius = 8;
constexpr float kHaloGrow = 3;
constexpr float kHaloRadius = 11;
// The second outline of a field with an error sits this far inside the first.
constexpr float kErrorInset = 0.5f;
constexpr float kErrorGap = 4;
constexpr float kSheetBand = 60;
constexpr float kSheetCloseSide[2] = {28, 44};
constexpr float kSheetCloseInset = 8;
constexpr float kSheetTitleIndent = 20;
constexpr float kSheetTitleGap = 8;
constexpr float kCloseRadius = 8;

}  // namespace

float textField(const Painter& p, float x0, float y0, float x1, const char* value, const char* placeholder,
                const char* error, const State& state) {
  const Theme& t = *p.theme;
  const float h = sizes(p.density).fieldHeight;
  const float y1 = y0 + h;
  const float padding = kFieldPadding[densityIndex(p.density)];
  const bool hasError = error && *error;
  const bool editing = state.selected;
  // The halo is drawn before the ground, which then covers its middle and leaves a 3 point rim. An
  // error suppresses it, and its radius of 11 is the field's 8 plus the 3 it grows.
  if (!hasError && editing) {
    p.buffer->rect(x0 - kHaloGrow, y0 - kHaloGrow, x1 + kHaloGrow, y1 + kHaloGrow, kHaloRadius, t.accentTint);
  }
  p.buffer->rect(x0, y0, x1, y1, kFieldRadius, faded(t.fieldGround, state));
  // An error wins over editing, and editing over the resting edge.
  const uint32_t edge = faded(hasError ? t.danger : editing ? t.accent : t.fieldEdge, state);
  p.buffer->stroke(x0, y0, x1, y1, kFieldRadius, edge);
  if (hasError) {
    // The radius shrinks by the same inset, which keeps both outlines' corners concentric.
    p.buffer->stroke(x0 + kErrorInset, y0 + kErrorInset, x1 - kErrorInset, y1 - kErrorInset, kFieldRadius - kErrorInset,
                     edge);
  }
  const bool hasValue = value && *value;
  const Type body = type(TypeRole::Body, p.density);
  p.wordsTo(x0 + padding, p.baseline(body, y0, y1), body, hasValue ? value : placeholder, x1 - padding,
            faded(hasValue ? t.text : t.textTertiary, state));
  // While editing, the halo and accent edge already mark the field, so the ring is left out.
  if (state.focused && !editing && !state.disabled) focusRing(p, x0, y0, x1, y1, kFieldRadius);
  if (!hasError) return h;
  const Type caption = type(TypeRole::Caption, p.density);
  const TVUTextMetrics m = p.measure(caption, error);
  p.words(x0, y1 + kErrorGap + m.ascent, caption, 0, error, t.danger);
  // The height includes the message, so content below must be placed by this result. With a 28
  // point field and the fixed metrics of 8 and 2 it is 28 + 4 + 8 + 2 = 42.
  return h + kErrorGap + m.ascent + m.descent;
}

void sheetHeader(const Painter& p, float x0, float y0, float x1, const char* title, const State& closeState,
                 float* closeRect) {
  const Theme& t = *p.theme;
  const float side = kSheetCloseSide[densityIndex(p.density)];
  const float cy = y0 + kSheetBand / 2;
  const float cx0 = x1 - kSheetCloseInset - side;
  const float cy0 = cy - side / 2;
  const float cx1 = x1 - kSheetCloseInset;
  const float cy1 = cy + side / 2;
  // Written whatever the state, so a disabled button still reports its place.
  writeRect(closeRect, cx0, cy0, cx1, cy1);
  const Type titleType = type(TypeRole::Title, p.density);
  // The title is clipped before the button: with x1 at 300 and a side of 28, the button spans 264
  // to 292 and the title ends at 256.
  p.wordsTo(x0 + kSheetTitleIndent, p.baseline(titleType, y0, y0 + kSheetBand), titleType, title, cx0 - kSheetTitleGap,
            t.text);
  if (!closeState.disabled && (closeState.hovered || closeState.pressed)) {
    p.buffer->rect(cx0, cy0, cx1, cy1, kCloseRadius, closeState.pressed ? t.fillHover : t.fill);
  }
  drawIcon(*p.buffer, Icon::Close, (cx0 + cx1) / 2, cy, sizes(p.density).iconSize, faded(t.textSecondary, closeState));
  if (!closeState.disabled && closeState.focused) focusRing(p, cx0, cy0, cx1, cy1, kCloseRadius);
  // The separator is the last point inside the band, so it adds no height.
  p.buffer->rect(x0, y0 + kSheetBand - 1, x1, y0 + kSheetBand, 0, t.separator);
}

}  // namespace tvu::kit
