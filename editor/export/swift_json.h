// The exporter's JSON tree and its writer, whose text is byte for byte what
// the host platform's JSON writer produces in its pretty, sorted-keys mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvu::exporter {

enum class SwiftKind : uint8_t { object = 0, array = 1, string = 2, integer = 3, number = 4, boolean = 5 };

struct SwiftMember;

// One node; there is no null. Members keep insertion order; the writer sorts them.
struct SwiftJson {
  SwiftKind kind = SwiftKind::object;
  // A vector of a type completed below: std::pair of an incomplete type is not
  // allowed, a vector of one is.
  std::vector<SwiftMember> members;
  std::vector<SwiftJson> elements;
  std::string text;
  int64_t integer = 0;
  double number = 0;
  bool boolean = false;
};

struct SwiftMember {
  std::string key;
  SwiftJson value;
};

// The text of a tree, with no line break after the last bracket.
std::string swiftJsonText(const SwiftJson& root);
// Appends one node written at an indentation depth (two spaces each).
void writeSwiftJson(std::string& out, const SwiftJson& node, uint32_t depth);
// Appends the quoted string: "/" is written "\/", UTF-8 passes whole.
void escapeJsonString(std::string& out, std::string_view text);
// The shortest text that reads back to the same double, positional between
// 0.0001 and 2^53, else with an exponent of at least two digits.
std::string swiftDouble(double value);
// Keys compared without ASCII case, digit runs by their value; keys equal
// that way fall back to plain byte order.
bool swiftKeyLess(std::string_view a, std::string_view b);

}  // namespace tvu::exporter
