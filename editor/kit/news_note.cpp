// The one-line note shown after an update: a banner floating on a shadow.
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/news_panel.h"

namespace tvu::kit {

float newsNoteWidth(const Painter& p, const char* message, const char* actionLabel) {
  return bannerWidth(p, message, actionLabel);
}

void newsNote(const Painter& p, float x, float y, const char* message, const char* actionLabel,
              const State& actionState, const State& closeState, float* actionRect, float* closeRect) {
  const float w = newsNoteWidth(p, message, actionLabel);
  floatingShadow(p, x, y, x + w, y + bannerHeight(p.density), kBannerRadius);
  banner(p, x, y, x + w, Status::Info, message, actionLabel, actionState, closeState, actionRect, closeRect);
}

}  // namespace tvu::kit
