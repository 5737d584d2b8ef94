// The process's one pasteboard over the desktop's clipboard: text goes through
// SDL's clipboard, so it reaches other programs; a PNG picture stays inside the
// process (SDL has no picture clipboard), current until a text is written or the
// clipboard changes outside. The change count rises on every write and on every
// outside change. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shells/linux/host/host_pasteboard.h"

namespace tavlo_app {

class SdlPasteboard final : public tavlo_host::HostPasteboard {
 public:
  // How the clipboard's text is read and written: SDL's by default.
  struct TextAccess {
    std::function<std::string()> read;  // empty when the clipboard holds no text
    std::function<void(const std::string&)> write;
  };
  static TextAccess sdlText();

  // The process's pasteboard, over SDL's clipboard.
  static SdlPasteboard& shared();
  explicit SdlPasteboard(TextAccess access);

  // None while a picture of the process is current or the clipboard holds no text.
  std::optional<std::string> text() override;
  // Replaces the clipboard with the text; none only clears it.
  void setText(const std::optional<std::string>& text) override;
  // Reads, lets the caller change the text, and writes the result.
  void modifyText(const std::function<void(std::optional<std::string>&)>& change);
  std::optional<std::vector<std::uint8_t>> png() override;
  // Replaces the clipboard with the picture (its text is cleared).
  void setPNG(std::span<const std::uint8_t> bytes) override;
  std::int64_t changeCount() override { return changes_; }
  // Whether a picture can be read: the process's PNG is current.
  bool hasImage() override { return png_.has_value(); }

  // SDL reports a change of the clipboard; one this process made itself is known by its text.
  void clipboardUpdated();
  // A window of the process took focus: the clipboard may have changed while none had it.
  void focusGained() { clipboardUpdated(); }

 private:
  TextAccess access_;
  std::optional<std::vector<std::uint8_t>> png_;
  std::string seen_;  // the clipboard's text as last written or read here
  std::int64_t changes_ = 0;
};

}  // namespace tavlo_app
