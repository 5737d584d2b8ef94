// The one lenient reader of tool arguments: a member of the wrong type counts
// as absent, and numbers are truncated toward zero. The published input
// schemas are not enforced; each tool reads what it needs through these.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/base/json_tree.h"
#include "engine/saturating.h"

namespace tvu::mcp {

// The member's text, or null when the arguments (null when the call had none)
// have no such member or it is not a text.
const char* textArg(const JsonValue* arguments, const char* name);
// The same text whole: a "\u0000" in it does not end it.
std::optional<std::string_view> textValue(const JsonValue* arguments, const char* name);
// The member's truth, or nothing when it is not a JSON boolean.
std::optional<bool> flagArg(const JsonValue* arguments, const char* name);
// The member when it is an object, or an array, else null.
const JsonValue* objectArg(const JsonValue* arguments, const char* name);
const JsonValue* arrayArg(const JsonValue* arguments, const char* name);

// A JSON number as a whole number of type Int: truncated toward zero after
// being held inside Int's range, so 1e300 gives the largest Int and a negative
// number the smallest unsigned one (0). Not-a-number counts as absent.
template <typename Int>
std::optional<Int> wholeNumber(double value) {
  if (std::isnan(value)) return std::nullopt;
  return tv_saturating::clampRounded<Int>(value, [](double v) { return std::trunc(v); });
}

// The member as a whole number, or `fallback` when it is absent or no number.
int64_t intArg(const JsonValue* arguments, const char* name, int64_t fallback);

}  // namespace tvu::mcp
