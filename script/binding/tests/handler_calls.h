#pragma once
// Calls one of the natives' handlers directly, with arguments built in the VM's
// frame region, and shows the answer as text.

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/binding/native_family.h"
#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {

struct Keyword {
  std::string_view name;
  Value value;
};

struct HandlerAnswer {
  bool ok = false;
  Value value;
  std::string error;
};

// `handler` is a function of the natives' kind, or a family (a NativeFamily) whose
// table finds the name.
template <typename Handler>
HandlerAnswer call_handler(Game& game, Handler handler, std::string_view name, std::vector<Value> positional,
                           std::vector<Keyword> keywords = {}) {
  std::vector<std::string_view> names;
  std::vector<Value> keyword_values;
  for (const Keyword& keyword : keywords) {
    names.push_back(keyword.name);
    keyword_values.push_back(keyword.value);
  }
  NativeArgs args;
  args.positional = positional.data();
  args.positional_count = static_cast<std::uint32_t>(positional.size());
  args.keyword_names = names.data();
  args.keyword_values = keyword_values.data();
  args.keyword_count = static_cast<std::uint32_t>(keywords.size());
  HandlerAnswer answer;
  if constexpr (std::is_same_v<Handler, NativeFamily>) {
    answer.ok = call_in_family(*game.host, handler, name, args, &answer.value, &answer.error);
  } else {
    answer.ok = handler(*game.host, name, args, &answer.value, &answer.error);
  }
  return answer;
}

// The bytes of a bytes value in hex ("01 02"), or "not bytes".
inline std::string hex_bytes(const Value& value) {
  const auto* bytes = static_cast<const BytesObj*>(object_of(value, ObjectKind::bytes));
  if (!bytes) return "not bytes";
  std::string text;
  for (std::uint32_t i = 0; i < bytes->length; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", bytes->data()[i]);
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

// "error: MESSAGE" for a refusal, the hex of a bytes result, the repr of any other.
inline std::string shown(Game& game, const HandlerAnswer& answer) {
  if (!answer.ok) return "error: " + answer.error;
  if (object_of(answer.value, ObjectKind::bytes)) return hex_bytes(answer.value);
  return game.repr(answer.value);
}

}  // namespace tavlo_script::binding_test
