// How the host hands bytes and texts across the editor core's C interface:
// bytes go in as a pointer and a 32-bit count; bytes and texts come back by
// asking the call for the length first, then letting it fill a buffer of
// that length.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavlo_host {

struct CoreBytes {
  // The largest count a C call can be told.
  static constexpr std::uint64_t kMaxCount = 0xFFFFFFFFull;

  // A C call that fills `buffer` (or only measures, when it is null) and
  // answers the full length.
  using Fill = std::function<std::uint32_t(std::uint8_t* buffer, std::uint32_t capacity)>;

  // Calls `body(pointer, count)` once and gives its result. Empty bytes go as
  // count 0 with a placeholder pointer that is never read. Bytes of 4 GiB or
  // more are refused before the body runs: the count would wrap and hand over
  // a cut-off prefix.
  template <typename Body>
  static auto with(std::span<const std::uint8_t> bytes, Body&& body)
      -> std::optional<std::invoke_result_t<Body, const std::uint8_t*, std::uint32_t>> {
    if (bytes.size() > kMaxCount) return std::nullopt;
    static const std::uint8_t kPlaceholder = 0;
    const std::uint8_t* pointer = bytes.empty() ? &kPlaceholder : bytes.data();
    return body(pointer, static_cast<std::uint32_t>(bytes.size()));
  }

  // The bytes a call gives: measured, then filled. A length of 0 makes no second call.
  static std::vector<std::uint8_t> data(const Fill& fill);
  // The text a call gives: the bytes before the first zero, invalid UTF-8
  // replaced by U+FFFD.
  static std::string string(const Fill& fill);
  // Bytes as text, invalid UTF-8 replaced by U+FFFD.
  static std::string text(std::string_view raw);
  static std::string text(std::span<const std::uint8_t> bytes) {
    return text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  static std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace tavlo_host
