// The one-line text form of an edit: a 14-value JSON array that the project
// files carry inside a settings operation.
#include <cmath>
#include <cstdio>

#include "editor/base/heap_json.h"
#include "editor/settings/saturating_int.h"
#include "editor/settings/settings_op.h"

namespace tvu::settings {
namespace {

constexpr size_t kTextFormValues = 14;
constexpr uint8_t kFirstKind = 1;
constexpr uint8_t kLastKind = 9;
// Room for "[" and three 8-bit numbers with commas.
constexpr size_t kHeadCapacity = 32;
// Room for six 32-bit numbers and two "%.17g" numbers with commas.
constexpr size_t kTailCapacity = 160;

// Every place the text form reads a number: anything else reads as 0.
double numberAt(const sound::Json& value) { return value.type == JsonType::Number ? value.number : 0; }

uint8_t lowByte(const sound::Json& value) {
  return static_cast<uint8_t>(static_cast<uint32_t>(saturatingInt32(numberAt(value))));
}

// Strings give their text and objects the text they were read from; other values nothing.
std::string textAt(const sound::Json& value) {
  return value.type == JsonType::String || value.type == JsonType::Object ? value.text : std::string();
}

}  // namespace

std::string encodeOp(const Op& op) {
  char head[kHeadCapacity];
  std::snprintf(head, sizeof head, "[%u,%u,%u,", static_cast<unsigned>(op.kind), static_cast<unsigned>(op.field),
                static_cast<unsigned>(op.index));
  char tail[kTailCapacity];
  std::snprintf(tail, sizeof tail, ",%d,%d,%d,%d,%d,%d,%.17g,%.17g]", op.beforeWidth, op.beforeHeight, op.afterWidth,
                op.afterHeight, op.beforeFlag ? 1 : 0, op.afterFlag ? 1 : 0, op.beforeAmount, op.afterAmount);
  std::string text = head;
  text += sound::jsonQuote(op.key);
  text += ',';
  text += sound::jsonQuote(op.before);
  text += ',';
  text += sound::jsonQuote(op.after);
  text += tail;
  return text;
}

bool decodeOp(std::string_view text, Op* out) {
  sound::Json values;
  if (out == nullptr || text.empty() || !sound::parseJson(text.data(), text.size(), values)) return false;
  if (values.type != JsonType::Array || values.elements.size() != kTextFormValues) return false;
  const std::vector<sound::Json>& v = values.elements;
  const uint8_t kind = lowByte(v[0]);
  if (kind < kFirstKind || kind > kLastKind) return false;
  // The text form has no way to write a NaN or an infinity back.
  if (!std::isfinite(numberAt(v[12])) || !std::isfinite(numberAt(v[13]))) return false;
  Op op;
  op.kind = static_cast<OpKind>(kind);
  op.field = static_cast<Field>(lowByte(v[1]));
  op.index = lowByte(v[2]);
  op.key = textAt(v[3]);
  op.before = textAt(v[4]);
  op.after = textAt(v[5]);
  op.beforeWidth = saturatingInt32(numberAt(v[6]));
  op.beforeHeight = saturatingInt32(numberAt(v[7]));
  op.afterWidth = saturatingInt32(numberAt(v[8]));
  op.afterHeight = saturatingInt32(numberAt(v[9]));
  op.beforeFlag = numberAt(v[10]) != 0;
  op.afterFlag = numberAt(v[11]) != 0;
  op.beforeAmount = numberAt(v[12]);
  op.afterAmount = numberAt(v[13]);
  *out = std::move(op);
  return true;
}

}  // namespace tvu::settings
