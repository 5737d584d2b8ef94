// tvu::sound::Json: the heap JSON value for documents that are read, edited and
// written back, with its lenient reader, compact writer and builders, and the
// platform-order writer foundationJson whose bytes match the host platform's
// pretty, key-sorted JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/json_type.h"

namespace tvu {
namespace sound {

struct JsonMember;

struct Json {
  JsonType type = JsonType::Null;
  uint8_t boolean = 0;              // (Boolean)
  double number = 0;                // (Number)
  std::string text;                 // (String); for an object read by parseJson, its source text
  std::vector<Json> elements;       // (Array)
  std::vector<JsonMember> members;  // (Object) in insertion order; duplicates possible

  // Value of the first member with the key, or null.
  const Json* get(std::string_view key) const;
  // The member's number, 1 or 0 for a boolean, else the fallback.
  double num(std::string_view key, double fallback) const;
  std::string str(std::string_view key, std::string_view fallback) const;
};

struct JsonMember {
  std::string key;
  Json value;
};

// Values nest at most this deep, the root being the first.
inline constexpr uint32_t kHeapJsonMaxDepth = 64;

// Reads one value from the start of the text; whatever follows it is ignored.
// On false, `out` holds what was read before the fault and is to be discarded.
bool parseJson(const char* text, uint64_t length, Json& out);

std::string jsonQuote(std::string_view text);
// "%.9g" of the float widened to 64 bits; null when it is not finite.
std::string jsonFloat(float value);
// Compact JSON, members in stored order.
std::string jsonWrite(const Json& value);

}  // namespace sound

// Builders.
sound::Json jsonString(std::string_view text);
sound::Json jsonNumber(double value);
sound::Json jsonBool(bool flag);
sound::Json jsonObject();

// Value of the first member with the key, appending {key, null} last when there is none.
sound::Json& jsonField(sound::Json& object, std::string_view key);
// Removes the first member with the key, keeping the others' order.
void jsonRemove(sound::Json& object, std::string_view key);

enum class FoundationWriter : uint8_t {
  Encoder = 0,        // keys in byte order, shortest exact numbers
  Serialization = 1,  // keys by foundationKeyCompare, "%lld" or "%.17g" numbers
};

std::string foundationJson(const sound::Json& value, FoundationWriter style);
// -1, 0 or 1: digit runs compared by value and ASCII case folded, then plain byte order.
int foundationKeyCompare(std::string_view a, std::string_view b);
// The shortest "%.*g" text that reads back exactly, or the integer; null when not finite.
std::string encoderNumber(double value);

}  // namespace tvu
