// The game's persistent storage: text keys to int, float, text or bool values, and
// the one text form every host keeps it in: {"key":{"t":"i","v":1200},...}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

enum class TvStoredKind : std::uint8_t { Int = 0, Float = 1, Text = 2, Bool = 3 };

// Every member exists; only the one kind names is meaningful.
struct TvStoredValue {
  TvStoredKind kind = TvStoredKind::Int;
  std::int64_t intValue = 0;
  double floatValue = 0;
  std::string text;
  bool boolValue = false;
  friend bool operator==(const TvStoredValue&, const TvStoredValue&) = default;
};

using TvStorageMap = std::unordered_map<std::string, TvStoredValue>;

// The text form, members in the map's own order, no white space.
std::string write_storage_json(const TvStorageMap& storage);

// Reads members into `storage`, inserting or overwriting by key; never clears it.
// Reading stops, keeping what was completed, at the text's end or where a key or a
// member name is due and no string stands. A member without one of the four type
// letters, or with an empty key, is dropped. True when the whole text was read and
// nothing dropped (an empty text too): false says the storage is damaged, and
// writing it back would lose what could not be read.
bool parse_storage_json(std::string_view text, TvStorageMap& storage);
