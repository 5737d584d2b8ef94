// The decorations that controls share: floating shadow, focus ring and selection.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"

namespace tvu::kit {
namespace {

// Draws decorations as commands in the painter's buffer, with colours from its theme, and keeps no
// state between calls. The shadow stacks several soft rectangles, the ring strokes twice outside
// the control, and the selection fills the control's own rectangle. Callers choose the moment: the
// fills belong before the content and the ring after it.
constexpr int kShadowLayers = 4;
constexpr float kShadowWeights[kShadowLayers] = {0.10f, 0.14f, 0.20f, 0.30f};
constexpr float kDropDark = 8;
constexpr float kDropLight = 6;
constexpr float kSpreadDark = 12;
constexpr float kSpreadLight = 10;
constexpr float kOuterRing = 4;
constexpr float kInnerRing = 3;

}  // namespace

void floatingShadow(const Painter& p, float x0, float y0, float x1, float y1, float radius) {
  const bool dark = themeIsDark(*p.theme);
  const float drop = dark ? kDropDark : kDropLight;
  const float spread = dark ? kSpreadDark : kSpreadLight;
  const uint32_t shadow = p.theme->shadow;
  const auto baseAlpha = static_cast<float>(shadow & 0xFF);
  for (int i = 0; i < kShadowLayers; ++i) {
    // Layers run from wide and faint to narrow and strong. The dark spread of 12 grows them by 10,
    // 7, 4 and 1 points, so they overlap and darken towards the control.
    const float grow = static_cast<float>(kShadowLayers - i) * spread / kShadowLayers - 2;
    const float offset = (0.4f + 0.15f * static_cast<float>(i)) * drop;
    // Rounds to the nearest step: a theme alpha of 128 gives 13, 18, 26 and 38.
    const auto alpha =
        static_cast<uint32_t>(std::clamp(std::floor(baseAlpha * kShadowWeights[i] + 0.5f), 0.0f, 255.0f));
    p.buffer->rect(x0 - grow, y0 - grow + offset, x1 + grow, y1 + grow + offset, radius + grow,
                   (shadow & 0xFFFFFF00u) | alpha);
  }
}

void focusRing(const Painter& p, float x0, float y0, float x1, float y1, float radius) {
  // No state is checked here, so the caller must test for focus and disabled first.
  for (const float grow : {kOuterRing, kInnerRing}) {
    p.buffer->stroke(x0 - grow, y0 - grow, x1 + grow, y1 + grow, radius + grow, p.theme->accent);
  }
}

void selected(const Painter& p, float x0, float y0, float x1, float y1, float radius, bool outlined,
              const State& state) {
  p.buffer->rect(x0, y0, x1, y1, radius, faded(p.theme->accentTint, state));
  // High contrast themes get the outline even when the caller did not ask for it.
  if (outlined || isHighContrast(*p.theme)) {
    p.buffer->stroke(x0, y0, x1, y1, radius, faded(p.theme->accentOutline, state));
  }
}

}  // namespace tvu::kit
