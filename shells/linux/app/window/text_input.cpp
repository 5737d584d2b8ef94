// Character counts to UTF-16 units, and the caret rectangle.
#include "shells/linux/app/window/text_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/values/utf8_form.h"

namespace tavlo_app {
namespace {

// Scalars from here up take a surrogate pair, two units, in UTF-16.
constexpr std::uint32_t kFirstSupplementary = 0x10000;

}  // namespace

// Stops at the count or at the end of the text, whichever comes first. For "a😀" and 2 scalars the
// result is 1 + 2 = 3.
std::uint32_t utf16Units(std::string_view text, std::size_t scalars) {
  std::uint32_t units = 0;
  std::size_t at = 0;
  for (std::size_t counted = 0; counted < scalars && at < text.size(); ++counted) {
    std::size_t length = 0;
    const std::uint32_t scalar = tavlo_script::decode_utf8(text, at, &length);
    // The failure value is ruled out first, so its size cannot make a malformed byte count as two.
    units += scalar != tavlo_script::kNotUtf8 && scalar >= kFirstSupplementary ? 2 : 1;
    at += length;
  }
  return units;
}

MarkedText markedText(const SDL_TextEditingEvent& editing) {
  MarkedText marked;
  // The event's text is a fixed array, so the search for its end is bounded by the array's size.
  marked.bytes = std::string(editing.text, ::strnlen(editing.text, sizeof editing.text));
  if (marked.bytes.empty()) return marked;
  const std::size_t start = editing.start < 0 ? 0 : static_cast<std::size_t>(editing.start);
  const std::size_t length = editing.length < 0 ? 0 : static_cast<std::size_t>(editing.length);
  marked.start = utf16Units(marked.bytes, start);
  // Both ends are counted from the start of the text and subtracted. For "😀é" with start 1 and
  // length 1, start becomes 2 and length 3 - 2 = 1.
  marked.length = utf16Units(marked.bytes, start + length) - marked.start;
  return marked;
}

bool takesText(TVUViewHandle* view) {
  // No view takes no text, unlike a view without a record, which does.
  if (view == nullptr) return false;
  const TVUTextInput* input = tvu_view_text_input(view);
  return input == nullptr || input->focused != 0;
}

SDL_Rect caretRect(const TVUTextInput& input, float originX, float originY) {
  SDL_Rect rect{};
  rect.x = static_cast<int>(std::lround(input.caret_x + originX));
  rect.y = static_cast<int>(std::lround(input.caret_y + originY));
  rect.w = static_cast<int>(std::lround(std::max(1.0f, input.caret_width)));
  rect.h = static_cast<int>(std::lround(input.caret_height));
  return rect;
}

std::string inputKey(std::uint32_t pane, std::uint32_t generation, float x, float y) {
  return std::to_string(pane) + ":" + std::to_string(generation) + ":" + std::to_string(x) + ":" + std::to_string(y);
}

}  // namespace tavlo_app
