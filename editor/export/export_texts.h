// Small texts of the exporter: time stamps with three fraction digits, random
// UUIDs from a state the caller owns, the Windows program name of a title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::exporter {

// "2025-03-01T10:20:30Z" as "2025-03-01T10:20:30.000Z"; other texts unchanged.
std::string isoTimestamp(const char* time);
// An upper-case version-4 UUID text; advances the state (xorshift64).
std::string uuidText(uint64_t* state);
// A title as a program name without extension: only letters, digits, spaces,
// "-", "_" and letter-like characters stay; at most kMaxExeNameBytes, whole
// characters; "TavloGame" when nothing is left; a reserved device name gets " Game".
std::string sanitizedExeName(std::string_view title);
// Exact byte comparison of the end.
bool endsWith(std::string_view text, std::string_view suffix);

inline constexpr size_t kMaxExeNameBytes = 100;

}  // namespace tvu::exporter
