// The operation text codec: standard base64, and a compact bracketed JSON form
// in which documents' operations are written and read back element by element,
// with its envelope and log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"

namespace tvu::ops {

std::string base64(const void* bytes, uint64_t length);
// Skips every character outside the alphabet (padding, line breaks); never fails.
std::vector<uint8_t> unbase64(std::string_view text);

// Appends elements; the finished text is `text` followed by "]".
struct Writer {
  std::string text = "[";
  bool first = true;  // the current list has no element yet

  Writer& u(uint64_t value);
  Writer& i(int64_t value);
  // "%.17g"; null when not finite.
  Writer& f(double value);
  // The float's 32-bit pattern as an unsigned integer, so it reads back bit for bit.
  Writer& f32(float value);
  Writer& str(std::string_view value);
  Writer& bytes(const void* data, uint64_t length);
  // A complete JSON text inserted unchanged; null when empty.
  Writer& raw(std::string_view json);
  Writer& open();
  Writer& close();
  std::string finish() const { return text + "]"; }

 private:
  void separate();
};

// Reads elements in order; any missing element or one of another kind makes
// `ok` false and gives a zero value. Callers check `ok` after decoding.
struct Reader {
  struct OpenList {
    const sound::Json* list;
    uint32_t next;
  };
  sound::Json root;
  std::vector<OpenList> stack;  // innermost last
  bool ok = false;

  explicit Reader(std::string_view text);

  const sound::Json* next();
  uint64_t u();
  int64_t i();
  double f();
  float f32();
  std::string str();
  std::vector<uint8_t> bytes();
  bool open();
  // Leaves the innermost list (never the root), skipping what is left in it.
  void close();
  uint32_t left() const;
};

struct Envelope {
  uint8_t tag = 0;
  std::string label;
  uint64_t seq = 0;
  std::string op;     // an operation text
  std::string extra;  // may be empty
};

std::string encodeEnvelope(const Envelope& envelope);
// Writes `out` only when every read succeeds.
bool decodeEnvelope(std::string_view text, Envelope& out);

struct OpLog {
  uint8_t tag = 0;
  std::string label;
  uint64_t next = 0;  // sequence number of the next append
  std::vector<Envelope> entries;

  uint64_t append(std::string_view op);
};

}  // namespace tvu::ops
