// Random bytes as lower-case hex, for session ids and the assistant token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavlo_mcp {

// Fills the bytes or answers false; the kernel's secure source unless a test
// stands in for it.
using RandomSource = std::function<bool(uint8_t* bytes, size_t count)>;

// Twice byteCount hex digits; nothing when the source fails, since a token
// from a guessable generator must never pass as a good one.
std::optional<std::string> randomHexToken(size_t byteCount, const RandomSource& source = {});

}  // namespace tavlo_mcp
