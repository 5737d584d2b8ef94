// Hashing and encoding for the browser sign-in's proof key (the S256 method):
// SHA-256, base64url without padding, and the verifier, challenge and state.
#pragma once

#include <cstdint>

#include "webclient/client.h"

namespace rk {

inline constexpr uint32_t kSha256Bytes = 32;
inline constexpr uint32_t kPkceRandomBytes = 56;  // 32 for the verifier, 24 for the state
inline constexpr uint32_t kVerifierRandomBytes = 32;
inline constexpr uint32_t kStateRandomBytes = 24;

void sha256(const void* bytes, uint32_t length, uint8_t out[kSha256Bytes]);
// 64 lower-case hexadecimal digits and a terminator.
void sha256Hex(const char* text, char out[65]);
// 4 characters for every 3 bytes, 2 or 3 for a last group of 1 or 2, no padding;
// `out` needs (length * 4 + 2) / 3 + 1 bytes.
void base64url(const uint8_t* bytes, uint32_t length, char* out);
// base64url of the SHA-256 of `verifier`: 43 characters.
void pkceChallenge(const char* verifier, char out[kPkceTextBytes]);
void pkceFrom(const uint8_t random[kPkceRandomBytes], Pkce& pkce);
// Fills `pkce` from `random` by way of `scratch`, wiped before it returns: the
// verifier, challenge and state with a proof key (56 bytes), else the state alone
// (24 bytes) with the verifier and challenge emptied. False without a source.
bool pkceDraw(const RandomSource& random, bool withProofKey, Pkce& pkce, uint8_t scratch[kPkceRandomBytes]);

}  // namespace rk
