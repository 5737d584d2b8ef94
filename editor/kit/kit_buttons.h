// The kit's push buttons, segmented controls and the decorations every control
// uses for its states: the floating shadow, the focus ring and the selection.
// They only draw; the caller owns geometry and state.
#pragma once

#include <cstdint>

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

// Segments past this many are ignored.
inline constexpr uint32_t kMaxSegments = 16;
// The least contrast a label keeps against its fill.
inline constexpr float kLegibleContrast = 4.5f;

void floatingShadow(const Painter& p, float x0, float y0, float x1, float y1, float radius);
void focusRing(const Painter& p, float x0, float y0, float x1, float y1, float radius);
void selected(const Painter& p, float x0, float y0, float x1, float y1, float radius, bool outlined,
              const State& state);

float buttonPadding(ButtonKind kind, Density density, bool compact);
float buttonWidth(const Painter& p, ButtonKind kind, const char* label, Icon icon, bool compact);
// The height a button needs when its label may wrap onto up to maxLines lines inside `width`.
float buttonHeight(const Painter& p, ButtonKind kind, const char* label, float width, uint32_t maxLines, bool compact);
void button(const Painter& p, float x0, float y0, float x1, float y1, ButtonKind kind, const char* label, Icon icon,
            const State& state, bool compact);

// Writes x0, y0, x1, y1 per segment into `rects` and returns the control's width;
// a maxWidth above 0 shrinks the padding so the control fits where it can.
float segmentedLayout(const Painter& p, float x, float y, const char* const* labels, uint32_t count, float* rects,
                      float maxWidth);
// out[i] is labels[i], or a shortened copy at buffer + i × capacity when the
// labels cannot fit the width even with the least padding.
void segmentLabels(const Painter& p, const char* const* labels, uint32_t count, float width, const char** out,
                   char* buffer, uint32_t capacity);
// The indices that match no segment (such as −1) mean none.
void segmented(const Painter& p, float x, float y, const char* const* labels, uint32_t count, int selectedIndex,
               int hovered, int pressed, bool disabled, int focused, float maxWidth);

}  // namespace tvu::kit
