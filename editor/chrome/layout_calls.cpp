// The layout family: a TVULayout handle is a tvu::Layout of the default allocator.
#include "editor/chrome/c_text.h"
#include "editor/window/pane_kinds.h"
#include "editor/window/workspaces.h"
#include "editor/capi/tvu.h"

namespace {

// Exposes the split tree of panes to C callers through an opaque handle, which this cast turns
// back into the layout object. A handle starts at tvu_layout_preset and ends at
// tvu_layout_destroy, and the calls between read or change that one object. Null handles and
// out-of-range numbers are turned away here, mostly with 0 or an empty text, before the layout
// sees them.
tvu::Layout* layoutOf(TVULayout* layout) { return reinterpret_cast<tvu::Layout*>(layout); }

}  // namespace

extern "C" {

// The caller owns the result and must give it to tvu_layout_destroy. An unknown workspace or size
// class falls back to 0 instead of failing, so a layout comes back either way.
TVULayout* tvu_layout_preset(uint32_t workspace, uint32_t size_class) {
  auto* layout = new tvu::Layout;
  layout->init(nullptr);
  tvu::workspacePreset(workspace < tvu::kWorkspaceCount ? workspace : 0, size_class < tvu::kDeviceCount ? size_class : 0,
                       *layout);
  return reinterpret_cast<TVULayout*>(layout);
}

// destroy runs before delete, since it has to work on a living object. Null does nothing.
void tvu_layout_destroy(TVULayout* layout) {
  if (!layout) return;
  layoutOf(layout)->destroy();
  delete layoutOf(layout);
}

// Gives 0 both for a missing argument and for text the layout does not accept.
int tvu_layout_decode(TVULayout* layout, const char* json, uint32_t length) {
  return layout && json && layoutOf(layout)->decode(json, length) ? 1 : 0;
}

// The text is built in a temporary array, copied to the caller's buffer and released before
// returning. A null layout is treated as an empty text.
uint32_t tvu_layout_encode(TVULayout* layout, char* buffer, uint32_t capacity) {
  if (!layout) return tvu::copyWithTerminator("", 0, buffer, capacity);
  tvu::Array<char> text;
  text.init(nullptr);
  layoutOf(layout)->encode(text);
  const uint32_t length = tvu::copyWithTerminator(text.data, text.count, buffer, capacity);
  text.destroy();
  return length;
}

int tvu_layout_pane_count(TVULayout* layout) { return layout ? static_cast<int>(layoutOf(layout)->paneCount()) : 0; }

// The index is a position, not a pane id; the id comes back in out and is what the changing calls
// take. When there is no such pane, out is left untouched.
int tvu_layout_pane(TVULayout* layout, uint32_t index, TVULayoutPane* out) {
  const tvu::Pane* pane = layout && out ? layoutOf(layout)->paneAt(index) : nullptr;
  if (!pane) return 0;
  const tvu::Layout& l = *layoutOf(layout);
  *out = TVULayoutPane{pane->id,
                       pane->kind,
                       pane->main,
                       l.focused == pane->id ? 1u : 0u,
                       l.maximized == pane->id ? 1u : 0u,
                       pane->tabCount,
                       pane->shownTab(),
                       pane->lock.count > 1 ? 1u : 0u};
  return 1;
}

// Takes two positions, the pane's and the tab's. A missing pane gives an empty text, not null.
const char* tvu_layout_pane_tab(TVULayout* layout, uint32_t pane_index, uint32_t tab_index) {
  const tvu::Pane* pane = layout ? layoutOf(layout)->paneAt(pane_index) : nullptr;
  return pane ? pane->tabName(tab_index) : "";
}

// The direction is checked at full width before the cast to eight bits; a value of 256 would
// otherwise turn into 0 and pass as a valid direction.
uint32_t tvu_layout_split(TVULayout* layout, uint32_t pane_id, uint32_t direction, uint32_t kind) {
  if (!layout || direction > tvu::kSplitStacked || kind >= tvu::kPaneKindCount) return 0;
  return layoutOf(layout)->split(pane_id, static_cast<uint8_t>(direction), kind);
}

int tvu_layout_close(TVULayout* layout, uint32_t pane_id) { return layout && layoutOf(layout)->close(pane_id) ? 1 : 0; }

int tvu_layout_dock(TVULayout* layout, uint32_t pane_id, uint32_t target_id, uint32_t side) {
  return layout && side < tvu::kDockZoneCount && layoutOf(layout)->dock(pane_id, target_id, side) ? 1 : 0;
}

int tvu_layout_set_kind(TVULayout* layout, uint32_t pane_id, uint32_t kind) {
  return layout && kind < tvu::kPaneKindCount && layoutOf(layout)->setKind(pane_id, kind) ? 1 : 0;
}

int tvu_layout_set_maximized(TVULayout* layout, uint32_t pane_id) {
  return layout && layoutOf(layout)->setMaximized(pane_id) ? 1 : 0;
}

int tvu_layout_set_focused(TVULayout* layout, uint32_t pane_id) {
  return layout && layoutOf(layout)->setFocused(pane_id) ? 1 : 0;
}

// The direction is checked before it is narrowed, as in tvu_layout_split.
int tvu_layout_set_share(TVULayout* layout, uint32_t pane_id, uint32_t direction, double share) {
  if (!layout || direction > tvu::kSplitStacked) return 0;
  return layoutOf(layout)->setShare(pane_id, static_cast<uint8_t>(direction), share) ? 1 : 0;
}

}  // extern "C"
