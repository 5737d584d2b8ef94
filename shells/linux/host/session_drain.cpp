// Carrying out the actions the window root queues for the host.
#include <algorithm>
#include <cctype>
#include <vector>

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

// Takes queued actions one at a time and either answers them on the spot, through the session's
// callbacks or the stored defaults, or marks the window for a reconcile. The reconcile waits until
// the loop ends, so a batch of layout, pane and file actions costs one pass. Links are checked for
// form before they leave the session.
enum : std::uint32_t {
  kCommand = 1,
  kLayout = 2,
  kWorkspaces = 3,
  kPanes = 4,
  kFileOpened = 5,
  kMinimise = 6,
  kZoom = 7,
  kClose = 8,
  kHintClosed = 10,
  kFilesChanged = 11,
  kUpdateTavlo = 12,
  kLink = 13,
};
enum : std::int32_t { kConvertedHint = 4 };

// Commands the window root runs itself; only opening the game window leaves the window.
bool handedOn(const std::string& command) {
  if (command.starts_with("run.") && command != "run.open-game-window") return false;
  return !command.starts_with("preview.");
}

}  // namespace

// The scheme must start with a letter and go on with letters, digits, plus, minus or dot up to the
// first colon; spaces and control bytes are refused anywhere. So "mailto:a" passes, while "1a:b",
// ":x" and "a:b c" fail. Which scheme it is makes no difference here.
bool isAbsoluteLink(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The getter passed as read is called without a buffer for the length, a negative answer counting
// as 0, and again for the text. With no defaults store nothing is read.
void HostSession::storeDefault(const std::string& key, int (*read)(TVUChrome*, char*, std::uint32_t)) {
  if (defaults == nullptr) return;
  const std::string text = CoreBytes::string([this, read](std::uint8_t* buffer, std::uint32_t capacity) {
    // The call writes a closing zero, so it is given one byte more than the text.
    if (buffer == nullptr) return static_cast<std::uint32_t>(std::max(read(chrome_, nullptr, 0), 0));
    // A text of 5 bytes is read into 6, and only the first 5 are copied on, since the caller's
    // buffer has no room for the zero.
    std::vector<char> withZero(capacity + 1, '\0');
    read(chrome_, withZero.data(), capacity + 1);
    std::copy(withZero.begin(), withZero.begin() + capacity, buffer);
    return capacity;
  });
  defaults->set(key, text);
}

void HostSession::drain() {
  bool reconcileWanted = false;
  bool panesChanged = false;
  // The limit keeps callbacks that queue further actions from holding the loop forever; what is
  // left over stays queued for a later drain.
  for (int handled = 0; handled < kMaxDrainedActions; ++handled) {
    TVUChromeAction action{};
    if (tvu_chrome_next_action(chrome_, &action) == 0) break;
    // The texts last only until the next action is taken, which a callback may do.
    const std::string name = action.name != nullptr ? action.name : "";
    const std::string text = action.text != nullptr ? action.text : "";
    switch (action.kind) {
      case kCommand: {
        if (!handedOn(name)) break;
        // Set only while onCommand runs, so the callback must read it before returning.
        commandText = text;
        if (onCommand) {
          std::optional<Pane> pane;
          for (const Pane& candidate : panes) {
            if (static_cast<std::int32_t>(candidate.id()) == action.pane) {
              pane = candidate;
              break;
            }
          }
          // No pane matched the action's id, so the focused one stands in; the callback can still
          // receive no pane at all.
          if (!pane) pane = focusedPane();
          onCommand(name, pane);
        }
        commandText.clear();
        break;
      }
      case kLayout:
        storeDefault(layoutKey(), &tvu_chrome_project_json);
        reconcileWanted = true;
        break;
      case kWorkspaces:
        storeDefault(kWorkspacesKey, &tvu_chrome_workspaces_json);
        break;
      case kPanes:
        panesChanged = true;
        reconcileWanted = true;
        break;
      case kFileOpened:
        reconcileWanted = true;
        break;
      case kMinimise:
      case kZoom:
      case kClose:
        if (onWindowAction) onWindowAction(action.kind);
        break;
      case kHintClosed:
        if (action.value == kNewerHint) {
          markNewerSeen();
        } else if (action.value != kConvertedHint && onHintDone) {
          onHintDone();
        }
        break;
      case kFilesChanged:
        takeDeleted();
        noteEdit();
        reconcileWanted = true;
        break;
      case kUpdateTavlo:
        markNewerSeen();
        if (onUpdateTavlo) onUpdateTavlo();
        break;
      case kLink:
        if (isAbsoluteLink(text) && onOpenURL) onOpenURL(text);
        break;
      default:
        break;
    }
  }
  // Runs once for the whole batch: a layout action and a pane action together give a single call
  // with true, a layout action alone one with false.
  if (reconcileWanted) reconcile(panesChanged);
}

}  // namespace tavlo_host
