/*
 * Translates menu command ids into the numbers the core's views take, and carries pictures between
 * the core's pixel clipboard and the pasteboard. A pixel command is looked up first; a paste then
 * fetches from the pasteboard before the view acts, while a copy or cut hands its picture over
 * afterwards. Both directions share one static change count, by which a later paste tells whether
 * the pasteboard has moved on.
 */
#include "shells/linux/host/host_commands.h"

#include <vector>

namespace tavlo_host {
namespace {

enum : std::uint32_t { kPixelCopy = 7, kPixelCut = 8, kPixelPaste = 9 };

template <typename Map>
std::optional<std::uint32_t> find(const Map& map, const std::string& id) {
  const auto found = map.find(id);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

}  // namespace

const std::unordered_map<std::string, std::uint32_t>& HostCommands::pixelCommands() {
  static const std::unordered_map<std::string, std::uint32_t> table = {
      {"edit.undo", 0},   {"edit.redo", 1}, {"edit.select-all", 2}, {"edit.delete", 5},
      {"edit.copy", kPixelCopy}, {"edit.cut", kPixelCut}, {"edit.paste", kPixelPaste},
  };
  return table;
}

const std::unordered_map<std::string, std::uint32_t>& HostCommands::editActions() {
  static const std::unordered_map<std::string, std::uint32_t> table = {
      {"edit.undo", 0},
      {"edit.redo", 1},
      {"edit.select-all", 3},
      {"edit.find", 4},
      {"edit.jump-to-symbol", 12},
      {"edit.jump-to-definition", 13},
      {"edit.show-completions", 11},
      {"edit.show-parameters", 14},
      {"edit.show-picker", 15},
  };
  return table;
}

std::optional<std::uint32_t> HostCommands::pixelCommand(const std::string& id) { return find(pixelCommands(), id); }

std::optional<std::uint32_t> HostCommands::editAction(const std::string& id) { return find(editActions(), id); }

bool HostCommands::pixel(const std::string& id, TVUViewHandle* view, HostPasteboard& board) {
  const auto command = pixelCommand(id);
  if (!command) return false;
  if (*command == kPixelPaste) {
    PixelClipboard::fromPasteboard(board);
    tvu_view_pixel_command(view, *command);
  } else {
    tvu_view_pixel_command(view, *command);
    if (*command == kPixelCopy || *command == kPixelCut) PixelClipboard::toPasteboard(board);
  }
  return true;
}

std::int64_t& PixelClipboard::seenChange() {
  static std::int64_t seen = 0;
  return seen;
}

void PixelClipboard::toPasteboard(HostPasteboard& board) {
  // The call without a buffer only asks for the size; at zero there is no picture, and the
  // pasteboard keeps what it had.
  const std::uint32_t length = tvu_pixel_clipboard_png(nullptr, 0);
  if (length == 0) return;
  std::vector<std::uint8_t> png(length);
  const std::uint32_t written = tvu_pixel_clipboard_png(png.data(), length);
  if (written == 0 || written > length) return;
  png.resize(written);
  board.setPNG(png);
  // Read after setPNG so that the count covers this write; an earlier reading would make the next
  // paste fetch the same picture back.
  seenChange() = board.changeCount();
}

void PixelClipboard::fromPasteboard(HostPasteboard& board) {
  if (board.changeCount() == seenChange()) return;
  const auto png = board.png();
  // Leaving without recording the count means a pasteboard that holds no picture is looked at
  // again on the next paste.
  if (!png || png->empty()) return;
  tvu_pixel_set_clipboard_png(png->data(), png->size());
  seenChange() = board.changeCount();
}

}  // namespace tavlo_host
