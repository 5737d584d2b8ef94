// The core's side of an instant share: signing the upload body under a key the
// host hands in (the core never stores or derives one), reading the service's
// answer into a result code and the game's link, and the words for each code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::share {

enum Result : uint32_t {
  kShared = 0,
  kUnreachable = 1,
  kTooLarge = 2,
  kRefused = 3,
  kTooMany = 4,
  kBadRequest = 5,
  kFailed = 6,
  kUnavailable = 7,
};

// The largest body signed: 20 MB.
inline constexpr uint32_t kMaxShareBody = 20u * 1024 * 1024;

// HMAC-SHA256 of the message as 64 lowercase hexadecimal digits.
std::string hmacSha256Hex(const uint8_t* key, uint64_t keyLength, const uint8_t* message, uint64_t length);
// The code of an answer, with the game's link in `link` when it is kShared.
uint32_t readAnswer(const char* base, int32_t status, const uint8_t* answer, uint64_t length, std::string* link);
// base less its "/share", then "/", the twelve-digit key and "/"; empty unless
// both are well-formed.
std::string linkFor(const char* base, const char* key);
// The localised words for a code; empty for kShared. Valid until the next call on this thread.
const char* words(uint32_t code, int32_t status);

}  // namespace tvu::share
