// UTF-8 decoding with replacement, through the one decoder every reader shares.
#include "platform/fonts/utf8_decode.h"

#include <string_view>

#include "script/values/utf8_form.h"

namespace tavlo_fonts {

void decodeUtf8(const char* bytes, std::size_t length, std::vector<char32_t>& out) {
  out.clear();
  if (bytes == nullptr) return;
  const std::string_view text(bytes, length);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t read = 1;
    const std::uint32_t value = tavlo_script::decode_utf8(text, i, &read);
    out.push_back(value == tavlo_script::kNotUtf8 ? kReplacementCharacter : static_cast<char32_t>(value));
    i += read;
  }
}

}  // namespace tavlo_fonts
