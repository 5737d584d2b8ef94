/*
 * Holds at most one text or one picture in memory: setting either drops the other and raises the
 * change count, while picture reads are counted separately.
 */
#include "shells/linux/host/host_pasteboard.h"

namespace tavlo_host {

void ProcessPasteboard::setText(const std::optional<std::string>& text) {
  png_.reset();
  text_ = text;
  ++changeCount_;
}

std::optional<std::vector<std::uint8_t>> ProcessPasteboard::png() {
  ++pngReads_;
  return png_;
}

void ProcessPasteboard::setPNG(std::span<const std::uint8_t> bytes) {
  text_.reset();
  png_.emplace(bytes.begin(), bytes.end());
  ++changeCount_;
}

}  // namespace tavlo_host
