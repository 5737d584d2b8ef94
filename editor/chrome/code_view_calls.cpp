// The C interface's code-view family and typing bar: each call checks that its
// handle holds a code view and forwards to the code view's registered
// operations; the edit calls go to the file panel and the document views first.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/chrome/c_text.h"
#include "editor/window/pane_services.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/project/document_views.h"

namespace {

// Hosts reach code views through these calls, which turn a handle into a view, check its kind and
// pass the work to the table from paneServices. A handle of the wrong kind is no error: the call
// does nothing, or answers 0 or null. Text comes in as a pointer with a byte length and goes out
// into the caller's buffer, with the full length as the answer, so a host can measure first and
// copy second. Edit, edit state and sibling calls also accept other kinds of view, and there the
// order of the checks decides who answers.
constexpr std::string_view kMainModule = "main";

// The kind is checked here because the registered operations take a plain View reference. Callers
// need only test for null.
tvu::View* codeViewOf(const TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view && view->kind == TVU_VIEW_CODE ? view : nullptr;
}

// A null pointer gives empty text whatever the length says. The result borrows the caller's bytes,
// so they must stay valid through the call.
std::string_view textOf(const char* text, uint32_t length) {
  return text ? std::string_view(text, length) : std::string_view();
}

// In UTF-8 the bytes after a character's first have 10 as their top bits: in C3 A9, A9 matches and
// C3 does not.
bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Copies at most `capacity` bytes, moved back to the start of a character the
// cut would split; no terminator. The whole length is the answer.
uint32_t copyWholeCharacters(const std::string& text, char* buffer, uint32_t capacity) {
  // For the three bytes 61 C3 A9 and a capacity of 2, the cut falls before A9, moves back to C3,
  // and one byte is copied; the answer is still 3. An answer above the capacity means the text was
  // cut, and it is not the number of bytes written.
  const uint32_t length = static_cast<uint32_t>(text.size());
  if (!buffer || capacity == 0) return length;
  uint32_t copied = length < capacity ? length : capacity;
  // Only a real cut is moved back. The test also keeps text[copied] inside the text.
  if (copied < length) {
    while (copied > 0 && continuationByte(text[copied])) --copied;
  }
  if (copied) std::memcpy(buffer, text.data(), copied);
  return length;
}

// Cut to at most capacity - 1 bytes at a character boundary, then a NUL.
uint32_t copyLabel(const std::string& text, char* buffer, uint32_t capacity) {
  // Must come before the subtraction below, where a capacity of 0 would wrap to the largest
  // uint32_t.
  if (!buffer || capacity == 0) return static_cast<uint32_t>(text.size());
  // One byte is held back for the NUL. The answer leaves the NUL out, so a buffer for the whole
  // label needs one byte more than it.
  uint32_t copied = static_cast<uint32_t>(text.size()) < capacity - 1 ? static_cast<uint32_t>(text.size()) : capacity - 1;
  if (copied < text.size()) {
    while (copied > 0 && continuationByte(text[copied])) --copied;
  }
  if (copied) std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<uint32_t>(text.size());
}

// The boxes handed out for docked pickers: the code view owns its picker, so
// the box never does, and one box serves each picker for as long as the
// process runs.
TVUViewHandle* pickerBox(tvu::View* picker) {
  // The map owns the boxes and nothing here removes them, so a host must not delete the handle it
  // gets. Asking again for the same picker gives the same pointer.
  static std::unordered_map<tvu::View*, std::unique_ptr<TVUViewHandle>> boxes;
  std::unique_ptr<TVUViewHandle>& box = boxes[picker];
  if (!box) box = std::make_unique<TVUViewHandle>(TVUViewHandle{picker, 0});
  return box.get();
}

}  // namespace

extern "C" {

void tvu_view_set_text(TVUViewHandle* handle, const char* text, uint32_t length) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().setText(*v, textOf(text, length));
}

void tvu_view_replace_text(TVUViewHandle* handle, const char* text, uint32_t length) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().replaceText(*v, textOf(text, length));
}

// Both handles must hold code views, otherwise neither view is touched.
void tvu_view_follow_text(TVUViewHandle* handle, TVUViewHandle* source) {
  tvu::View* v = codeViewOf(handle);
  tvu::View* from = codeViewOf(source);
  if (v && from) tvu::paneServices().followText(*v, *from);
}

uint32_t tvu_view_replace_text_by(TVUViewHandle* handle, const char* text, uint32_t length, const char* label) {
  tvu::View* v = codeViewOf(handle);
  return v ? tvu::paneServices().replaceTextBy(*v, textOf(text, length), label ? label : "") : 0;
}

uint32_t tvu_view_changed_lines(TVUViewHandle* handle) {
  tvu::View* v = codeViewOf(handle);
  return v ? tvu::paneServices().changedLines(*v) : 0;
}

void tvu_view_clear_changed_lines(TVUViewHandle* handle) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().clearChangedLines(*v);
}

// The buffer gets no terminator, so the host must work out the end from the answer and its own
// capacity.
uint32_t tvu_view_text(TVUViewHandle* handle, char* buffer, uint32_t capacity) {
  tvu::View* v = codeViewOf(handle);
  return v ? copyWholeCharacters(tvu::paneServices().text(*v), buffer, capacity) : 0;
}

uint32_t tvu_view_selected_text(TVUViewHandle* handle, char* buffer, uint32_t capacity) {
  tvu::View* v = codeViewOf(handle);
  return v ? copyWholeCharacters(tvu::paneServices().selectedText(*v), buffer, capacity) : 0;
}

void tvu_view_paste(TVUViewHandle* handle, const char* text, uint32_t length) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().paste(*v, textOf(text, length));
}

int tvu_view_edit(TVUViewHandle* handle, uint32_t action) {
  tvu::View* v = tvu::viewOf(handle);
  if (!v) return 0;
  // The file panel and find views stop here even when they refuse the action. A null state pointer
  // marks this as an action, while tvu_view_edit_state passes one to ask for the state.
  if (v->kind == TVU_VIEW_FILES || v->kind == TVU_VIEW_FIND) return tvu::paneServices().panelEdit(*v, action, nullptr) ? 1 : 0;
  // Document views get the action before the code view, which sees it only when they decline.
  if (tvu::documentEdit(v, action)) return 1;
  return v->kind == TVU_VIEW_CODE && tvu::paneServices().editAction(*v, action) ? 1 : 0;
}

uint32_t tvu_view_edit_state(TVUViewHandle* handle) {
  tvu::View* v = tvu::viewOf(handle);
  if (!v) return 0;
  if (v->kind == TVU_VIEW_CODE) return tvu::paneServices().editState(*v);
  if (v->kind == TVU_VIEW_FILES || v->kind == TVU_VIEW_FIND) {
    // Starts at 0, so a panel that writes nothing reports no state.
    uint32_t state = 0;
    tvu::paneServices().panelEdit(*v, 0, &state);
    return state;
  }
  return tvu::documentEditState(v);
}

void tvu_view_go_to(TVUViewHandle* handle, int64_t line, int64_t column) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().goTo(*v, line, column);
}

void tvu_view_set_module_name(TVUViewHandle* handle, const char* name) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().setModuleName(*v, name ? name : kMainModule);
}

void tvu_view_set_sibling(TVUViewHandle* handle, const char* name, const char* text, uint32_t length) {
  tvu::View* v = tvu::viewOf(handle);
  if (!v) return;
  // A document view that takes the sibling ends the call. Only a code view goes on to the service
  // below.
  if (tvu::documentSibling(v, name ? name : "", reinterpret_cast<const uint8_t*>(text), text ? length : 0)) return;
  if (v->kind != TVU_VIEW_CODE) return;
  const std::string_view given(text ? text : "", text ? length : 0);
  // Null text goes on as a null pointer and empty text as a pointer to an empty view, so the
  // service can tell the two apart.
  tvu::paneServices().setSibling(*v, name ? name : "", text ? &given : nullptr);
}

void tvu_view_set_picker_dock(TVUViewHandle* handle, int docked) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().setPickerDock(*v, docked != 0);
}

TVUViewHandle* tvu_view_picker_dock(TVUViewHandle* handle) {
  tvu::View* v = codeViewOf(handle);
  tvu::View* picker = v ? tvu::paneServices().pickerDock(*v) : nullptr;
  // The host gets a box rather than the picker itself, since the code view keeps ownership of the
  // picker.
  return picker ? pickerBox(picker) : nullptr;
}

double tvu_view_wake_time(TVUViewHandle* handle) {
  tvu::View* v = codeViewOf(handle);
  return v ? tvu::paneServices().wakeTime(*v) : 0;
}

// Takes no handle: the setting goes to the shared services, not to one view.
void tvu_set_colour_panel(int present) { tvu::paneServices().setColourPanel(present != 0); }

int tvu_view_colour_chosen(TVUViewHandle* handle, uint32_t request, uint32_t rgba, int final_choice) {
  tvu::View* v = codeViewOf(handle);
  // The answer is 1 only when the view is a code view and the service accepts the choice for that
  // request.
  return v && tvu::paneServices().colourChosen(*v, request, rgba, final_choice != 0) ? 1 : 0;
}

void tvu_view_colour_cancelled(TVUViewHandle* handle, uint32_t request) {
  if (tvu::View* v = codeViewOf(handle)) tvu::paneServices().colourCancelled(*v, request);
}

uint32_t tvu_typing_keys(uint32_t set, const TVUTypingKey** keys) {
  uint32_t count = 0;
  // Only sets 0 and 1 are asked for. Any other number answers 0 and sets the caller's pointer to
  // null.
  const TVUTypingKey* first = set <= 1 ? tvu::paneServices().typingKeys(set, &count) : nullptr;
  if (!first) count = 0;
  // Pointer and count always agree: no keys means null and 0. A caller that wants only the count
  // may pass null.
  if (keys) *keys = count ? first : nullptr;
  return count;
}

const TVUTypingKey* tvu_typing_keyboard_key(void) { return tvu::paneServices().typingKeyboardKey(); }

int tvu_view_typing_key(TVUViewHandle* handle, const TVUTypingKey* key) {
  tvu::View* v = codeViewOf(handle);
  return v && key && tvu::paneServices().typingKey(*v, *key) ? 1 : 0;
}

int tvu_view_caret_pad(TVUViewHandle* handle, uint32_t phase, float dx, float dy, double time) {
  tvu::View* v = codeViewOf(handle);
  return v && tvu::paneServices().caretPad(*v, phase, dx, dy, time) ? 1 : 0;
}

uint32_t tvu_view_caret_label(TVUViewHandle* handle, int flag, char* buffer, uint32_t capacity) {
  tvu::View* v = codeViewOf(handle);
  // Other views answer with an empty label through the terminating copy, so this path treats the
  // buffer as a label too.
  if (!v) return tvu::copyWithTerminator("", 0, buffer, capacity);
  return copyLabel(tvu::paneServices().caretLabel(*v, flag != 0), buffer, capacity);
}

}  // extern "C"
