/*
 * Keeps a text clipboard and an in-process picture in step by remembering, in seen_, the text last
 * written or read. Both text() and clipboardUpdated() compare the clipboard with seen_ and raise
 * the count only on a difference, so whichever notices an outside change first counts it once.
 * Writers set seen_ themselves, which keeps their own updates from counting twice.
 */
#include "shells/linux/app/window/host_pasteboard.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_stdinc.h>

namespace tavlo_app {

SdlPasteboard::TextAccess SdlPasteboard::sdlText() {
  return {[] {
            char* text = SDL_GetClipboardText();
            std::string copy = text != nullptr ? text : "";
            // SDL hands over an allocated string, so it is copied before being freed.
            SDL_free(text);
            return copy;
          },
          [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }};
}

SdlPasteboard& SdlPasteboard::shared() {
  static SdlPasteboard board(sdlText());
  return board;
}

SdlPasteboard::SdlPasteboard(TextAccess access) : access_(std::move(access)) {
  // Text already on the clipboard at start is taken as known and does not count as a change.
  if (access_.read) seen_ = access_.read();
}

std::optional<std::string> SdlPasteboard::text() {
  if (png_.has_value() || !access_.read) return std::nullopt;
  std::string text = access_.read();
  if (text != seen_) {
    // Changed outside without SDL saying so.
    seen_ = text;
    ++changes_;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

void SdlPasteboard::setText(const std::optional<std::string>& text) {
  png_.reset();
  seen_ = text.value_or("");
  if (access_.write) access_.write(seen_);
  ++changes_;
}

void SdlPasteboard::modifyText(const std::function<void(std::optional<std::string>&)>& change) {
  std::optional<std::string> text = this->text();
  if (change) change(text);
  setText(text);
}

std::optional<std::vector<std::uint8_t>> SdlPasteboard::png() { return png_; }

void SdlPasteboard::setPNG(std::span<const std::uint8_t> bytes) {
  // With seen_ empty, the update event for clearing the text matches it and does not drop the
  // picture set below.
  seen_.clear();
  if (access_.write) access_.write(seen_);
  png_ = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  ++changes_;
}

void SdlPasteboard::clipboardUpdated() {
  if (!access_.read) return;
  const std::string text = access_.read();
  if (text == seen_) return;
  seen_ = text;
  png_.reset();
  ++changes_;
}

}  // namespace tavlo_app
