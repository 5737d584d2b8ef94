// The operation text writer.
#include <bit>
#include <cmath>

#include "editor/base/number_text.h"
#include "editor/base/operation_text.h"

namespace tvu::ops {
namespace {
// Builds a bracketed JSON text by appending: each element goes through separate(), which puts the
// comma, and calls chain by returning the writer. Seventeen significant digits are enough for a
// double to read back unchanged.
constexpr int kDoublePrecision = 17;
}

void Writer::separate() {
  if (!first) text += ',';
  first = false;
}

Writer& Writer::u(uint64_t value) {
  separate();
  text += std::to_string(value);
  return *this;
}

Writer& Writer::i(int64_t value) {
  separate();
  text += formatInteger(value).view();
  return *this;
}

Writer& Writer::f(double value) {
  separate();
  if (std::isfinite(value)) {
    text += formatGeneral(value, kDoublePrecision).view();
  } else {
    text += "null";
  }
  return *this;
}

Writer& Writer::f32(float value) { return u(std::bit_cast<uint32_t>(value)); }

Writer& Writer::str(std::string_view value) {
  separate();
  text += sound::jsonQuote(value);
  return *this;
}

Writer& Writer::bytes(const void* data, uint64_t length) {
  separate();
  text += '"';
  text += base64(data, length);
  text += '"';
  return *this;
}

Writer& Writer::raw(std::string_view json) {
  separate();
  if (json.empty()) {
    text += "null";
  } else {
    text += json;
  }
  return *this;
}

Writer& Writer::open() {
  separate();
  text += '[';
  // One flag serves nested lists, since after close() the outer list holds at least the closed
  // one: u(1).open().u(2).close().u(3) finishes as "[1,[2],3]".
  first = true;
  return *this;
}

Writer& Writer::close() {
  text += ']';
  first = false;
  return *this;
}

}  // namespace tvu::ops
