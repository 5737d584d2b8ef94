// The writer's texts and numbers, and Base64 checked before it is decoded.
#include "shells/linux/host/host_json.h"

#include <charconv>
#include <cmath>

#include "editor/base/json_escape.h"
#include "editor/base/operation_text.h"

namespace tavlo_host {

// One flag is enough for any depth: opening a container sets it, and closing one clears it,
// because the closed container is itself a value of the one around it. So in {"a":[1],"b":2} the
// comma before "b" comes from endArray clearing the flag.
void HostJsonWriter::separate() {
  if (!first_) out_ += ',';
  first_ = false;
}

HostJsonWriter& HostJsonWriter::beginObject() {
  separate();
  out_ += '{';
  first_ = true;
  return *this;
}

HostJsonWriter& HostJsonWriter::endObject() {
  out_ += '}';
  first_ = false;
  return *this;
}

HostJsonWriter& HostJsonWriter::beginArray() {
  separate();
  out_ += '[';
  first_ = true;
  return *this;
}

HostJsonWriter& HostJsonWriter::endArray() {
  out_ += ']';
  first_ = false;
  return *this;
}

HostJsonWriter& HostJsonWriter::key(std::string_view name) {
  // Writing the name as a text gives it the comma after an earlier member, and the escaping.
  text(name);
  out_ += ':';
  // The member's value follows the colon without a comma.
  first_ = true;
  return *this;
}

HostJsonWriter& HostJsonWriter::text(std::string_view value) {
  separate();
  tvu::writeJsonQuoted(value.data(), value.size(), tvu::JsonEscapeStyle::Platform,
                       [&](const char* run, std::uint64_t length) { out_.append(run, length); });
  return *this;
}

HostJsonWriter& HostJsonWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
  return *this;
}

HostJsonWriter& HostJsonWriter::number(double value) {
  separate();
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(value)) {
    out_ += "null";
    return *this;
  }
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
  return *this;
}

HostJsonWriter& HostJsonWriter::bytes(const std::vector<std::uint8_t>& value) {
  return text(tvu::ops::base64(value.data(), value.size()));
}

std::optional<std::vector<std::uint8_t>> strictBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/';
    if (c == '=') {
      ++padding;
    } else if (!letter || padding > 0) {
      return std::nullopt;
    }
  }
  if (padding > 2) return std::nullopt;
  return tvu::ops::unbase64(text);
}

}  // namespace tavlo_host
