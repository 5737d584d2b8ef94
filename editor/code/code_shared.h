// What several of the code editor's own files share: the pickers' and the
// dock's labels and sizes, view flags and actions, the bracket pairs, and small
// text and colour helpers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/base/l10n.h"
#include "editor/code/lexer.h"

namespace tvu::code {

// The colour and tile pickers and the picker dock.
inline L10nLiteral colour_title = l10nLiteral("Colour");
inline L10nLiteral done_label = l10nLiteral("Done");
inline L10nLiteral open_in = l10nLiteral("Open in {editor} \u203A");
inline constexpr const char* kDot = " \u00B7 ";
inline constexpr float kOpacityStep = 0.1f;
inline constexpr float kMargin = 12;  // the dock's and the tray's
inline constexpr float kRowInset = 4;  // the symbol picker's rows

// How far a touch moves before it counts as a drag.
inline constexpr float kTouchSlop = 6;

inline constexpr uint32_t kOpaque = 0xFFu;
inline constexpr uint32_t kFlagFocused = 0x20;
inline constexpr uint32_t kCountBytes = 64;
inline constexpr uint32_t kOpenProjectFile = 4;

inline constexpr std::string_view kOpeners = "([{";
inline constexpr std::string_view kClosers = ")]}";

inline bool blank(char c) { return c == ' ' || c == '\t'; }
inline bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Without the blanks (spaces and tabs) at either end.
inline std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string_view token_text(std::string_view line, const Token& t) {
  return line.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.end - t.start));
}

// The colour with its alpha scaled by `factor`.
inline uint32_t with_alpha(uint32_t colour, float factor) {
  const auto a = static_cast<uint32_t>(std::min(static_cast<float>(colour & 0xFFu) * factor + 0.5f, 255.0f));
  return (colour & 0xFFFFFF00u) | a;
}

}  // namespace tvu::code
