// The edit commands of the window's menus as each kind of pane understands
// them: the pixel panes' command numbers, the code editor's edit actions, and
// the exchange between the core's pixel clipboard and the pasteboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "editor/capi/tvu.h"
#include "shells/linux/host/host_pasteboard.h"

namespace tavlo_host {

struct HostCommands {
  // Command id to the sprite and tilemap views' pixel command.
  static const std::unordered_map<std::string, std::uint32_t>& pixelCommands();
  // Command id to the views' edit action (select all is 3 here, and delete has none).
  static const std::unordered_map<std::string, std::uint32_t>& editActions();
  static std::optional<std::uint32_t> pixelCommand(const std::string& id);
  static std::optional<std::uint32_t> editAction(const std::string& id);
  // Runs a pixel command on the view, copies and cuts reaching the pasteboard
  // and pastes taking a picture from it first; false when the id is no pixel command.
  static bool pixel(const std::string& id, TVUViewHandle* view, HostPasteboard& board);
};

// The core's pixel clipboard is process-wide; so is the pasteboard's change
// count right after the last exchange with it, which lets a paste keep the
// core's own picture while the pasteboard still holds what was exchanged.
struct PixelClipboard {
  static std::int64_t& seenChange();
  static void toPasteboard(HostPasteboard& board);
  static void fromPasteboard(HostPasteboard& board);
};

}  // namespace tavlo_host
