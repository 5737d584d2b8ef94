// The pasteboard the host layer reads and writes: the shell implements it over
// the system's clipboard. `ProcessPasteboard` keeps text and one PNG picture in
// memory; the tests use it, and the shell keeps pictures in it because SDL's
// clipboard carries only text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_host {

class HostPasteboard {
 public:
  virtual ~HostPasteboard() = default;
  // The plain text on the pasteboard; none when it holds none.
  virtual std::optional<std::string> text() = 0;
  // Clears the pasteboard, then puts the text when one is given.
  virtual void setText(const std::optional<std::string>& text) = 0;
  // PNG bytes on the pasteboard (any picture on it as PNG); none when neither can be had.
  virtual std::optional<std::vector<std::uint8_t>> png() = 0;
  // Clears the pasteboard and puts the PNG bytes on it.
  virtual void setPNG(std::span<const std::uint8_t> bytes) = 0;
  // Moves whenever anyone changes the pasteboard's content.
  virtual std::int64_t changeCount() = 0;
  // Whether something on the pasteboard reads as a picture.
  virtual bool hasImage() = 0;
};

class ProcessPasteboard : public HostPasteboard {
 public:
  std::optional<std::string> text() override { return text_; }
  void setText(const std::optional<std::string>& text) override;
  std::optional<std::vector<std::uint8_t>> png() override;
  void setPNG(std::span<const std::uint8_t> bytes) override;
  std::int64_t changeCount() override { return changeCount_; }
  bool hasImage() override { return png_.has_value(); }

  // How often the PNG was read.
  std::int64_t pngReads() const { return pngReads_; }

 private:
  std::optional<std::string> text_;
  std::optional<std::vector<std::uint8_t>> png_;
  std::int64_t changeCount_ = 0;
  std::int64_t pngReads_ = 0;
};

}  // namespace tavlo_host
