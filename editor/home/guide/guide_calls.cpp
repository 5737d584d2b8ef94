// The guide's C calls: each does nothing, or answers 0, unless the handle's
// view is a guide view.
#include <algorithm>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/guide/guide_view.h"

namespace {

// A null view, another kind or a failed cast all give null, so each call has a single test to
// make.
tvu::GuideView* guideOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view && view->kind == TVU_VIEW_GUIDE ? dynamic_cast<tvu::GuideView*>(view) : nullptr;
}

}  // namespace

extern "C" {

void tvu_guide_set(TVUViewHandle* handle, const char* text, uint32_t length) {
  tvu::GuideView* guide = guideOf(handle);
  if (guide == nullptr) return;
  // Null text hands the pane back to the built-in guide. Clearing `hostGuide` lets file changes be
  // looked at again, and the remembered generation and text are reset before `builtIn` runs.
  if (text == nullptr) {
    guide->hostGuide = false;
    guide->lookedGeneration = 0;
    guide->lastGuideText.clear();
    guide->builtIn();
    return;
  }
  // The flag is set only if the text was accepted. While it is set, `looksDue` stays false.
  if (guide->setGuide(text, length)) guide->hostGuide = true;
}

uint32_t tvu_guide_progress(TVUViewHandle* handle, char* buffer, uint32_t capacity) {
  tvu::GuideView* guide = guideOf(handle);
  const std::string text = guide != nullptr ? guide->progress() : std::string();
  if (buffer != nullptr && capacity != 0) {
    // One byte is kept for the terminator: a text of 8 bytes with capacity 5 copies 4, and the
    // call still returns 8.
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
  }
  return static_cast<uint32_t>(text.size());
}

void tvu_guide_set_progress(TVUViewHandle* handle, const char* text, uint32_t length) {
  if (tvu::GuideView* guide = guideOf(handle)) guide->setProgress(text, length);
}

}  // extern "C"
