// The help view's C calls: each does nothing, or answers 0 or "", unless the
// handle's view is a help view.
#include <algorithm>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/help/help_view.h"
#include "editor/base/l10n.h"
#include "editor/project/game_handle.h"

namespace {

// The kind is tested before the cast, so a view of another kind answers null without a cast being
// tried. Every call below that takes a view handle goes through here and checks the answer.
tvu::help::HelpView* helpOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view && view->kind == TVU_VIEW_HELP ? dynamic_cast<tvu::help::HelpView*>(view) : nullptr;
}

}  // namespace

extern "C" {

void tvu_help_open(TVUViewHandle* handle, const char* target) {
  if (tvu::help::HelpView* help = helpOf(handle)) help->open(target ? target : "");
}

const char* tvu_help_page(TVUViewHandle* handle) {
  // One buffer for the process: the next call replaces the text.
  static std::string text;
  tvu::help::HelpView* help = helpOf(handle);
  // Assigned into the static string because a pointer into a temporary would dangle once the call
  // returns.
  text = help ? help->current() : std::string();
  return text.c_str();
}

uint32_t tvu_help_go(TVUViewHandle* handle, int32_t direction) {
  tvu::help::HelpView* help = helpOf(handle);
  if (!help || direction == 0) return 0;
  // Only the sign counts: -5 is one step back and 3 is one step forward.
  return help->go(direction < 0 ? -1 : 1) ? 1 : 0;
}

uint32_t tvu_help_read_me_name(TVUGame* game, char* buffer, uint32_t capacity) {
  const std::string name = tvu::help::readMeName(game ? tvu::sessionOf(game) : nullptr, tvu::l10nLocaleCode());
  if (buffer != nullptr && capacity != 0) {
    // The last byte is kept for the terminator, and the capacity test above stops capacity - 1
    // from wrapping at zero.
    const size_t n = std::min<size_t>(name.size(), capacity - 1);
    name.copy(buffer, n);
    buffer[n] = '\0';
  }
  // The whole length without the terminator, even when the copy was cut or the buffer was null, so
  // a caller can ask for the size first.
  return static_cast<uint32_t>(name.size());
}

void tvu_help_show_read_me(TVUViewHandle* handle, const uint8_t* data, uint32_t size, TVUGame* game) {
  tvu::help::HelpView* help = helpOf(handle);
  if (!help || data == nullptr) return;
  help->showReadMe(std::string_view(reinterpret_cast<const char*>(data), size), game ? tvu::sessionOf(game) : nullptr);
}

}  // extern "C"
