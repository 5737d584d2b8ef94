// Bytes and texts back from the core's C calls.
#include "shells/linux/host/core_bytes.h"

#include <algorithm>
#include <string_view>

#include "script/values/utf8_form.h"

namespace tavlo_host {
namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::vector<std::uint8_t> CoreBytes::data(const Fill& fill) {
  const std::uint32_t length = fill(nullptr, 0);
  if (length == 0) return {};
  std::vector<std::uint8_t> buffer(length, 0);
  // The second answer is ignored: the buffer keeps the measured length, and bytes the call does
  // not fill stay zero.
  fill(buffer.data(), length);
  return buffer;
}

std::string CoreBytes::string(const Fill& fill) {
  const std::uint32_t length = fill(nullptr, 0);
  // One zero byte more than the call asked for, so the text always ends.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length) + 1, 0);
  // The capacity includes the extra byte. For a length of 0xFFFFFFFF the size is one more than 32
  // bits hold, and without the clamp the cast would pass 0.
  fill(buffer.data(), static_cast<std::uint32_t>(std::min<std::uint64_t>(buffer.size(), kMaxCount)));
  const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(buffer.data()),
                             static_cast<std::size_t>(end - buffer.begin()));
  return text(raw);
}

std::string CoreBytes::text(std::string_view raw) {
  std::string decoded;
  decoded.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t length = 0;
    const std::uint32_t code = tavlo_script::decode_utf8(raw, i, &length);
    if (code == tavlo_script::kNotUtf8) {
      tavlo_script::append_utf8(decoded, kReplacementCharacter);
    } else {
      decoded.append(raw.substr(i, length));
    }
    // The length starts at 0 and may still be 0 after a failed decode; stepping at least one byte
    // keeps the loop from standing still on it.
    i += std::max<std::size_t>(length, 1);
  }
  return decoded;
}

}  // namespace tavlo_host
