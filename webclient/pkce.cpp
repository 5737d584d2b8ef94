// SHA-256 (the editor foundation's one implementation), base64url and the PKCE record.
#include "webclient/pkce.h"

#include "editor/base/sha256.h"
#include "webclient/text.h"

namespace rk {
namespace {
// Makes the texts of a browser sign-in from random bytes. `pkceDraw` fills the scratch buffer from
// the given source, and `pkceFrom` encodes its first 32 bytes as the verifier and the other 24 as
// the state, then derives the challenge from the verifier. Without a proof key only the state is
// drawn.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kLowerHex[] = "0123456789abcdef";
}  // namespace

void sha256(const void* bytes, uint32_t length, uint8_t out[kSha256Bytes]) {
  tvu::Sha256 context;
  context.add(bytes, length);
  context.finish(out);
  // The context keeps the last block of what it hashed: a verifier, here.
  wipe(&context, sizeof context);
}

void sha256Hex(const char* text, char out[65]) {
  uint8_t digest[kSha256Bytes];
  sha256(text ? text : "", length(text), digest);
  for (uint32_t i = 0; i < kSha256Bytes; ++i) {
    // High half first: the byte 0x3A becomes "3a".
    out[2 * i] = kLowerHex[digest[i] >> 4];
    out[2 * i + 1] = kLowerHex[digest[i] & 0xF];
  }
  out[2 * kSha256Bytes] = '\0';
}

void base64url(const uint8_t* bytes, uint32_t length, char* out) {
  uint32_t at = 0;
  uint32_t written = 0;
  for (; at + 3 <= length; at += 3) {
    const uint32_t v = (uint32_t{bytes[at]} << 16) | (uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
    // Three bytes make 24 bits, so the top six need no mask.
    out[written++] = kAlphabet[v >> 18];
    out[written++] = kAlphabet[(v >> 12) & 63];
    out[written++] = kAlphabet[(v >> 6) & 63];
    out[written++] = kAlphabet[v & 63];
  }
  const uint32_t rest = length - at;
  // A last group is filled up with zero bits: the single byte 0xFF gives the indexes 63 and 48, so
  // "_w".
  if (rest) {
    const uint32_t v = (uint32_t{bytes[at]} << 16) | (rest == 2 ? uint32_t{bytes[at + 1]} << 8 : 0);
    out[written++] = kAlphabet[v >> 18];
    out[written++] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) out[written++] = kAlphabet[(v >> 6) & 63];
  }
  out[written] = '\0';
}

void pkceChallenge(const char* verifier, char out[kPkceTextBytes]) {
  uint8_t digest[kSha256Bytes];
  // The hash covers the verifier's text, not the random bytes behind it.
  sha256(verifier ? verifier : "", length(verifier), digest);
  base64url(digest, kSha256Bytes, out);
}

void pkceFrom(const uint8_t random[kPkceRandomBytes], Pkce& pkce) {
  base64url(random, kVerifierRandomBytes, pkce.verifier);
  base64url(random + kVerifierRandomBytes, kStateRandomBytes, pkce.state);
  // Reads the finished verifier, so it has to come after the first encoding.
  pkceChallenge(pkce.verifier, pkce.challenge);
}

bool pkceDraw(const RandomSource& random, bool withProofKey, Pkce& pkce, uint8_t scratch[kPkceRandomBytes]) {
  if (!random.fill) return false;
  if (withProofKey) {
    random.fill(random.context, scratch, kPkceRandomBytes);
    pkceFrom(scratch, pkce);
  } else {
    random.fill(random.context, scratch, kStateRandomBytes);
    pkce.verifier[0] = '\0';
    pkce.challenge[0] = '\0';
    base64url(scratch, kStateRandomBytes, pkce.state);
  }
  // The whole buffer is wiped, even when only 24 bytes were drawn.
  wipe(scratch, kPkceRandomBytes);
  return true;
}

}  // namespace rk
