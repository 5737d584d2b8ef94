// The operation text reader, its envelope and the operation log.
#include <bit>

#include "editor/base/operation_text.h"

namespace tvu::ops {
namespace {

// 2^64 and 2^63 as doubles: the first numbers outside the unsigned and signed 64-bit ranges.
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo32 = 4294967296.0;

}  // namespace

// Parses the whole text up front; the open lists then point into `root`, so the tree must not
// change while reading. When parsing fails or the root is no array, the stack stays empty.
Reader::Reader(std::string_view text) {
  ok = sound::parseJson(text.data(), text.size(), root) && root.type == JsonType::Array;
  if (ok) stack.push_back({&root, 0});
}

const sound::Json* Reader::next() {
  if (!ok) return nullptr;
  if (stack.empty() || stack.back().next >= stack.back().list->elements.size()) {
    // Running past the end of a list is a failure like a wrong type. Nothing sets `ok` back to
    // true, so later reads give zero values too.
    ok = false;
    return nullptr;
  }
  OpenList& top = stack.back();
  return &top.list->elements[top.next++];
}

// The next number within [low, high), or nothing with ok false.
static const sound::Json* numberIn(Reader& r, double low, double high) {
  const sound::Json* e = r.next();
  if (!e) return nullptr;
  // The range is checked before the callers cast, since converting an out-of-range double to an
  // integer is undefined; written as a negation, the test refuses NaN too.
  if (e->type != JsonType::Number || !(e->number >= low && e->number < high)) {
    r.ok = false;
    return nullptr;
  }
  return e;
}

uint64_t Reader::u() {
  const sound::Json* e = numberIn(*this, 0, kTwoTo64);
  return e ? static_cast<uint64_t>(e->number) : 0;
}

int64_t Reader::i() {
  const sound::Json* e = numberIn(*this, -kTwoTo63, kTwoTo63);
  return e ? static_cast<int64_t>(e->number) : 0;
}

double Reader::f() {
  const sound::Json* e = next();
  if (!e) return 0;
  if (e->type != JsonType::Number) {
    ok = false;
    return 0;
  }
  return e->number;
}

float Reader::f32() {
  const sound::Json* e = numberIn(*this, 0, kTwoTo32);
  // The element 1065353216, for example, is 0x3F800000 and reads back as 1.0f. A double holds each
  // 32-bit integer exactly, so no bit is lost.
  return e ? std::bit_cast<float>(static_cast<uint32_t>(e->number)) : 0.0f;
}

std::string Reader::str() {
  const sound::Json* e = next();
  if (!e) return {};
  if (e->type != JsonType::String) {
    ok = false;
    return {};
  }
  return e->text;
}

std::vector<uint8_t> Reader::bytes() {
  const sound::Json* e = next();
  if (!e) return {};
  if (e->type != JsonType::String) {
    ok = false;
    return {};
  }
  return unbase64(e->text);
}

bool Reader::open() {
  const sound::Json* e = next();
  if (!e) return false;
  if (e->type != JsonType::Array) {
    ok = false;
    return false;
  }
  stack.push_back({e, 0});
  return true;
}

void Reader::close() {
  // The outer list stepped past this one when next() handed it out, so reading resumes at the
  // element after it.
  if (stack.size() > 1) stack.pop_back();
}

uint32_t Reader::left() const {
  if (stack.empty()) return 0;
  return static_cast<uint32_t>(stack.back().list->elements.size() - stack.back().next);
}

std::string encodeEnvelope(const Envelope& envelope) {
  Writer w;
  w.u(envelope.tag).str(envelope.label).u(envelope.seq).raw(envelope.op);
  // Left out when empty; decodeEnvelope tells the two forms apart by whether an element is left.
  if (!envelope.extra.empty()) w.str(envelope.extra);
  return w.finish();
}

bool decodeEnvelope(std::string_view text, Envelope& out) {
  Reader r(text);
  Envelope e;
  e.tag = static_cast<uint8_t>(r.u());
  e.label = r.str();
  e.seq = r.u();
  const sound::Json* op = r.next();
  if (op && op->type != JsonType::Array) r.ok = false;
  // Past this check `op` is not null, because next() leaves `ok` false whenever it gives null.
  if (!r.ok) return false;
  e.op = sound::jsonWrite(*op);
  if (r.left()) e.extra = r.str();
  if (!r.ok) return false;
  out = std::move(e);
  return true;
}

uint64_t OpLog::append(std::string_view op) {
  // The entry takes the current number and the counter moves on afterwards, so a fresh log numbers
  // its entries 0, 1, 2.
  entries.push_back(Envelope{tag, label, next, std::string(op), {}});
  return next++;
}

}  // namespace tvu::ops
