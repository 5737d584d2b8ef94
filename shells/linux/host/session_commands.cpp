// The window's edit commands routed to the pane they are aimed at, and the
// menu's enabled and checked states for them.
#include <vector>

#include "shells/linux/host/host_commands.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

// Runs an edit command on one pane's view and, separately, works out whether a menu item is
// enabled or checked. paneCommand tries the pixel commands first, then undo for sound panes, then
// the core's edit actions, and last the clipboard steps for code. It returns true when the command
// ends there, even if nothing changed, and false when the id is not one it knows. commandState
// starts from the chrome's answer and can only narrow it, by the kind of the focused pane.
enum : std::int32_t {
  kSoundEffectView = 20,
  kSoundBankView = 21,
  kFilesView = 40,
  kFindView = 71,
};
constexpr std::uint32_t kDeleteAction = 2;
// The core's command modifier, which Ctrl gives on Linux, and shift.
constexpr std::uint32_t kUndoModifiers = TVU_MOD_COMMAND;
constexpr std::uint32_t kRedoModifiers = TVU_MOD_COMMAND | TVU_MOD_SHIFT;

// Asks twice: first without a buffer for the length, then with one byte more for the closing zero.
// The result is built as a C string, so it would end at a zero byte inside the text.
std::string selectedText(TVUViewHandle* code) {
  const std::uint32_t length = tvu_view_selected_text(code, nullptr, 0);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  tvu_view_selected_text(code, buffer.data(), length + 1);
  return std::string(buffer.data());
}

}  // namespace

bool HostSession::paneCommand(const std::string& id, const std::optional<Pane>& pane, HostPasteboard& board) {
  TVUViewHandle* const view = pane ? pane->view : nullptr;
  const std::int32_t kind = pane ? pane->info.view_kind : 0;
  // Pixel commands go first so that a sprite or tilemap pane can claim an id the general branches
  // below also know; when it declines, the id falls through to them.
  if (view != nullptr && (kind == kSpriteView || kind == kTilemapView) && HostCommands::pixel(id, view, board)) {
    return true;
  }
  if (view != nullptr && (id == "edit.undo" || id == "edit.redo") &&
      (kind == kSoundEffectView || kind == kSoundBankView)) {
    // Sound panes keep their undo behind their key presses.
    TVUEvent press{};
    press.kind = TVU_EVENT_KEY_DOWN;
    press.key = TVU_KEY_CHARACTER;
    press.character = 'z';
    press.modifiers = id == "edit.undo" ? kUndoModifiers : kRedoModifiers;
    tvu_view_handle_event(view, &press);
    syncEdits();
    return true;
  }
  // An id with an edit action ends here even without a pane: nothing is edited, yet typed is set.
  if (const auto action = HostCommands::editAction(id)) {
    if (view != nullptr) tvu_view_edit(view, *action);
    typed = true;
    return true;
  }
  // The window root handed the sprite export to the focused sprite pane before passing it on.
  if (id == "file.export-sprite") return true;
  // Null for every pane that is not code, so copy, cut and paste there count as handled but leave
  // both the pane and the clipboard alone.
  TVUViewHandle* const code = kind == kCodeView ? view : nullptr;
  if (id == "edit.copy" || id == "edit.cut") {
    if (code == nullptr) return true;
    const std::string text = selectedText(code);
    if (text.empty()) return true;
    board.setText(text);
    // The text is on the clipboard before the delete removes it from the editor.
    if (id == "edit.cut") {
      tvu_view_edit(code, kDeleteAction);
      typed = true;
    }
    return true;
  }
  if (id == "edit.paste") {
    if (code == nullptr) return true;
    const auto text = board.text();
    if (!text) return true;
    tvu_view_paste(code, text->data(), static_cast<std::uint32_t>(text->size()));
    typed = true;
    return true;
  }
  return false;
}

HostSession::CommandState HostSession::commandState(const std::string& id, HostPasteboard& board) {
  const int state = tvu_chrome_command_state(chrome_, id.c_str());
  CommandState answer;
  answer.checked = (state & 2) != 0;
  // Bit 1 is enabled and bit 2 is checked. A state of 2 therefore leaves here checked but
  // disabled, without asking the pane.
  if ((state & 1) == 0) return answer;
  const bool base = !id.starts_with("edit.") || id == "edit.find-in-project";
  const std::optional<Pane> focused = focusedPane();
  const std::int32_t kind = focused ? focused->info.view_kind : 0;
  const bool undo = id == "edit.undo";
  const bool redo = id == "edit.redo";
  if (kind == kCodeView) {
    const std::uint32_t edit = tvu_view_edit_state(focused->view);
    // With an edit state of 5, undo, cut and copy are enabled and redo is not.
    answer.enabled = undo                                  ? (edit & 1) != 0
                     : redo                                ? (edit & 2) != 0
                     : id == "edit.cut" || id == "edit.copy" ? (edit & 4) != 0
                                                           : id != "edit.delete";
  } else if (kind == kSpriteView || kind == kTilemapView) {
    const std::uint32_t pixel = tvu_view_pixel_state(focused->view);
    // Either bit is enough: a state of 16 enables cut, copy and delete, while paste still needs
    // bit 8 or an image on the clipboard.
    const bool selection = (pixel & (4 | 16)) != 0;
    answer.enabled = undo                                                         ? (pixel & 1) != 0
                     : redo                                                       ? (pixel & 2) != 0
                     : id == "edit.cut" || id == "edit.copy" || id == "edit.delete" ? selection
                     : id == "edit.paste"                                         ? (pixel & 8) != 0 || board.hasImage()
                     : id == "edit.select-all"                                    ? true
                                                                                  : base;
  } else if ((kind == kSoundEffectView || kind == kSoundBankView) && (undo || redo)) {
    // The chrome asked the pane itself whether its sound has a step to take.
    answer.enabled = true;
  } else if (kind == kFilesView || kind == kFontView || kind == kFindView) {
    const std::uint32_t edit = tvu_view_edit_state(focused->view);
    answer.enabled = undo ? (edit & 1) != 0 : redo ? (edit & 2) != 0 : base;
  } else {
    answer.enabled = base;
  }
  return answer;
}

}  // namespace tavlo_host
