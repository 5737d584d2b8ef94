#pragma once
// The bridge's own small JSON reader, for the mechanics list of a project's settings:
// one pass of recursive descent that builds a tree of values and refuses, as a whole,
// a text that is not one value followed only by white space. It is more lenient than
// JSON in two ways that settings files may rely on: a number is any run of the
// characters "0123456789+-.eE" that the C library reads whole in the C locale (so
// "+1", "01", ".5" and "1." are numbers), and strings take raw control bytes
// (a tab or a line break unescaped) as they stand. Escapes are JSON's; repeated keys
// are all kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_script {

struct JsonMember;

struct Json {
  enum class Kind : std::uint8_t { null = 0, boolean = 1, number = 2, string = 3, array = 4, object = 5 };

  // The deepest container level a text may reach: the top value is level 0, so at
  // most 65 levels of nesting are read, and recursion stays shallow on any input.
  static constexpr int kMaxDepth = 64;

  Kind kind = Kind::null;
  bool bool_value = false;    // for booleans
  double number = 0;          // for numbers
  std::string string;         // for strings, as UTF-8
  std::vector<Json> items;    // for arrays, in text order
  std::vector<JsonMember> members;  // for objects, in text order, repeated keys kept

  // The whole text as one value with nothing but white space after it. On failure
  // `out` is left empty (null).
  static bool parse(std::string_view text, Json* out);

  // The first member with this key, or null (also when this is not an object).
  const Json* member(std::string_view key) const;

  bool is_null() const { return kind == Kind::null; }
  bool is_bool() const { return kind == Kind::boolean; }
  bool is_string() const { return kind == Kind::string; }
  bool is_array() const { return kind == Kind::array; }
  bool is_object() const { return kind == Kind::object; }
};

struct JsonMember {
  std::string key;
  Json value;
};

}  // namespace tavlo_script
