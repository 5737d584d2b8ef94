#pragma once
// A small JSON reader for the ".music.json" companion of a synth song: one value
// tree, duplicate keys keep the last value, and nesting is bounded so a hostile
// document cannot exhaust the stack. Where JSON is stricter, it accepts what
// `strtod` accepts as a number (at most 64 bytes of it: "+1", "01", ".5", "1.",
// hexadecimal, "inf" and "nan" included, read in the process's locale) and raw
// control bytes inside strings; escapes are JSON's.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr std::uint8_t kJsonNull = 0;
inline constexpr std::uint8_t kJsonBoolean = 1;
inline constexpr std::uint8_t kJsonNumber = 2;
inline constexpr std::uint8_t kJsonString = 3;
inline constexpr std::uint8_t kJsonArray = 4;
inline constexpr std::uint8_t kJsonObject = 5;

// Arrays and objects inside one another deeper than this refuse the document.
inline constexpr int kJsonMostNesting = 64;

struct JsonDoc {
  std::uint8_t type = kJsonNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonDoc> elements;
  std::map<std::string, JsonDoc> members;  // byte order of keys

  // The member under key; a shared null value when this is not an object or
  // has no such member.
  const JsonDoc& operator[](const std::string& key) const;
};

struct JsonReader {
  // True with the value on success; false and, when error is given, the first
  // fault's message.
  static bool read(const char* text, std::size_t length, JsonDoc& value, std::string* error);
};
