// What the sprite view's modal sheets share in drawing: the scrim over the
// whole view and the floating card with its shadow and outline.
#pragma once

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"

namespace tvu::pixel {

inline constexpr float kSheetRadius = 16;
inline constexpr uint32_t kScrimDarkAlpha = 0x00000080;
inline constexpr uint32_t kScrimLightAlpha = 0x00000059;

inline void sheetCard(const kit::Painter& p, bool dark, float viewWidth, float viewHeight, const float card[4]) {
  CommandBuffer& cb = *p.buffer;
  cb.rect(0, 0, viewWidth, viewHeight, 0, dark ? kScrimDarkAlpha : kScrimLightAlpha);
  kit::floatingShadow(p, card[0], card[1], card[2], card[3], kSheetRadius);
  cb.rect(card[0], card[1], card[2], card[3], kSheetRadius, p.theme->overlay);
  cb.stroke(card[0], card[1], card[2], card[3], kSheetRadius, p.theme->hairline);
}

}  // namespace tvu::pixel
