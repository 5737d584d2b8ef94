// The Python runtime's names as numbers: the engine's log lines and stack frames
// keep file and function names as ids. Ids start at 1 (0 is "no name") and stay
// below 2^32, so they fit the engine's 32-bit name fields.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// The most names one table hands out; a later name gets 0.
inline constexpr std::uint64_t kMaxInternedNames = 0xFFFFFFFEu;

class InternTable {
 public:
  // The id of `text`, the same for every call with the same text; 0 once the table is full.
  std::uint64_t intern(std::string_view text);
  // The NUL-terminated text of an id, valid as long as the table; null for an unknown id.
  const char* resolve(std::uint64_t id) const;

 private:
  std::deque<std::string> texts_;  // id - 1 to text; a deque keeps every text where it is
  std::unordered_map<std::string_view, std::uint64_t> ids_;  // views into texts_
};
