// The view family of the C interface: each call checks its handle and forwards
// to the view; a null handle or an empty box answers 0, false or null.
#include <cstring>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/text_metrics.h"
#include "editor/kit/theme.h"
#include "editor/kit/view_factory.h"

using tvu::View;
using tvu::viewOf;

namespace {

// Returned by tvu_view_access_find for "not found"; zero cannot serve there because it is the
// index of the first node.
constexpr uint32_t kNoNode = 0xFFFFFFFFu;

// Views that take no text hand out this record of zeros.
const TVUTextInput kNoTextInput{};

}  // namespace

extern "C" {

// A kind that createView does not know yields null before any box is allocated. Otherwise init
// runs before the handle exists, so a caller never holds a view that has not been initialised. The
// 1 marks the box as owner, which is what lets tvu_view_destroy delete the view.
TVUViewHandle* tvu_view_create(uint32_t kind, const TVUPlatform* platform) {
  View* view = tvu::createView(kind);
  if (!view) return nullptr;
  view->init(kind, platform);
  return new TVUViewHandle{view, 1};
}

// Only an owning handle is torn down, view first and then box. With any other owns value the call
// returns without touching either, so the view stays with whoever does own it.
void tvu_view_destroy(TVUViewHandle* handle) {
  if (!handle || handle->owns != 1) return;
  delete handle->view;
  delete handle;
}

void tvu_view_set_size(TVUViewHandle* handle, float width, float height) {
  if (View* v = viewOf(handle)) v->setSize(width, height);
}

void tvu_view_set_dark(TVUViewHandle* handle, uint32_t dark) {
  if (View* v = viewOf(handle)) v->setDark(dark != 0);
}

void tvu_view_set_touch(TVUViewHandle* handle, uint32_t touch) {
  if (View* v = viewOf(handle)) v->setTouch(touch != 0);
}

void tvu_view_set_platform(TVUViewHandle* handle, uint32_t platformKind) {
  if (View* v = viewOf(handle)) v->setHostPlatform(platformKind);
}

void tvu_view_set_focused(TVUViewHandle* handle, uint32_t focused) {
  if (View* v = viewOf(handle)) v->setFocused(focused != 0);
}

void tvu_view_set_sheet_window(TVUViewHandle* handle, uint32_t flag) {
  View* v = viewOf(handle);
  // Reduced to 0 or 1 before the comparison, so a flag of 4 arriving after a flag of 1 counts as
  // no change and costs no new layout. tvu_view_sheet_height tests for exactly 1 and relies on
  // this too.
  const uint8_t shown = flag != 0;
  if (!v || v->sheetWindow == shown) return;
  v->sheetWindow = shown;
  v->markLayout();
}

// The view is asked for its height only while the sheet window flag is set; otherwise the answer
// is 0 even for a live view.
float tvu_view_sheet_height(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v && v->sheetWindow == 1 ? v->sheetHeight() : 0;
}

uint32_t tvu_view_instance(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v ? v->instance : 0;
}

bool tvu_view_needs_frame(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v && v->needsFrame();
}

// The view builds the frame and hands back its own pointer; nothing is copied here. A null result
// must be expected at least for a null handle or an empty box.
const TVUFrame* tvu_view_frame(TVUViewHandle* handle, double now) {
  View* v = viewOf(handle);
  return v ? v->buildFrame(now) : nullptr;
}

// The event is dereferenced for the view, so a null one is turned away first and reported as not
// handled.
bool tvu_view_handle_event(TVUViewHandle* handle, const TVUEvent* event) {
  View* v = viewOf(handle);
  return v && event && v->handleEvent(*event);
}

void tvu_view_menu_select(TVUViewHandle* handle, uint32_t serial, uint32_t item) {
  if (View* v = viewOf(handle)) v->menuSelect(serial, item);
}

void tvu_view_field_end(TVUViewHandle* handle, uint32_t serial, const char* text, uint32_t how) {
  if (View* v = viewOf(handle)) v->fieldEnd(serial, text, how);
}

// Never answers null: a missing view and a view whose textInput is null both end at the shared
// record of zeros, so callers can read fields without a check. That record is constant and lives
// as long as the process.
const TVUTextInput* tvu_view_text_input(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  const TVUTextInput* input = v ? v->textInput() : nullptr;
  return input ? input : &kNoTextInput;
}

void tvu_view_insert_text(TVUViewHandle* handle, const char* text, uint32_t length) {
  if (View* v = viewOf(handle)) v->insertText(text, length);
}

void tvu_view_set_marked_text(TVUViewHandle* handle, const char* text, uint32_t length, uint32_t selectionStart,
                              uint32_t selectionLength) {
  if (View* v = viewOf(handle)) v->setMarkedText(text, length, selectionStart, selectionLength);
}

void tvu_view_unmark_text(TVUViewHandle* handle) {
  if (View* v = viewOf(handle)) v->unmarkText();
}

void tvu_view_set_selection(TVUViewHandle* handle, uint32_t start, uint32_t length) {
  if (View* v = viewOf(handle)) v->setSelection(start, length);
}

// Without a view the answer is 0 and the buffer is left unwritten, so a caller must go by the
// returned number and not by the buffer's contents.
uint32_t tvu_view_text_in_range(TVUViewHandle* handle, uint32_t start, uint32_t length, char* buffer,
                                uint32_t capacity) {
  View* v = viewOf(handle);
  return v ? v->textInRange(start, length, buffer, capacity) : 0;
}

const TVUPixels* tvu_view_pixels(TVUViewHandle* handle, uint32_t id) {
  View* v = viewOf(handle);
  return v ? v->pixels(id) : nullptr;
}

uint32_t tvu_view_access_build(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v ? v->accessBuild() : 0;
}

bool tvu_view_access_do(TVUViewHandle* handle, uint32_t id, uint32_t action) {
  View* v = viewOf(handle);
  return v && v->accessDo(id, action);
}

uint32_t tvu_view_access_text(TVUViewHandle* handle, char* buffer, uint32_t capacity) {
  View* v = viewOf(handle);
  return v ? v->accessText(buffer, capacity) : 0;
}

// The count, node and find calls read the view's node array as it stands; none of them calls
// accessBuild. An index is therefore good only as long as the array is unchanged.
uint32_t tvu_view_access_count(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v ? v->nodes.count : 0;
}

// Copies one node out, so the caller's record does not point into the array. On false, out is
// untouched. With a count of 3, indexes 0 to 2 succeed and 3 fails.
bool tvu_view_access_node(TVUViewHandle* handle, uint32_t index, TVUAccessNode* out) {
  View* v = viewOf(handle);
  if (!v || !out || index >= v->nodes.count) return false;
  // A bytewise copy sized by the C struct: the stored node has to start with the same layout as
  // TVUAccessNode.
  std::memcpy(out, &v->nodes.data[index], sizeof *out);
  return true;
}

// Linear search from the front, so if an id occurs twice the lower index wins. The result is an
// index for tvu_view_access_node, not an id.
uint32_t tvu_view_access_find(TVUViewHandle* handle, uint32_t id) {
  View* v = viewOf(handle);
  if (!v) return kNoNode;
  for (uint32_t i = 0; i < v->nodes.count; ++i) {
    if (v->nodes.data[i].id == id) return i;
  }
  return kNoNode;
}

uint32_t tvu_view_access_focus(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v ? v->focusId : 0;
}

uint32_t tvu_view_access_generation(TVUViewHandle* handle) {
  View* v = viewOf(handle);
  return v ? v->accessGeneration : 0;
}

void tvu_text_metrics_changed(void) { tvu::textMetricsChanged(); }

// Null is passed on as null and not turned into a record of zeros, which keeps "no colors given"
// distinct from "all colors zero".
void tvu_set_system_colors(const TVUSystemColors* colors) {
  if (!colors) {
    tvu::setSystemColors(nullptr);
    return;
  }
  // The C struct and the core struct are bridged by memcpy, so fields must be added to both, in
  // the same order. The assert stops the build when their sizes differ.
  static_assert(sizeof(TVUSystemColors) == sizeof(tvu::SystemColors));
  tvu::SystemColors copy;
  std::memcpy(&copy, colors, sizeof copy);
  tvu::setSystemColors(&copy);
}

void tvu_set_accent(uint32_t light, uint32_t dark) { tvu::setAccent(light, dark); }

}  // extern "C"
