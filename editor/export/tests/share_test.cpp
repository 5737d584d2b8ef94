// Instant share: HMAC-SHA256 against the published vectors, the size and key
// rules of signing, the answer's codes and link, and the words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu_settings.h"
#include "editor/export/share.h"

namespace tvu::share {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the three C calls behind sharing: signing a body with a key, turning an HTTP status and
// answer into a code and a link, and choosing the words for a code. The published vectors go
// through signed_, which expects success and hands back the hex text, while the other tests make
// the calls directly. Output buffers start with old text, so a call that fails without emptying
// them is noticed.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The buffer holds 64 hex digits and the terminator. The check is an EXPECT because gtest's fatal
// ASSERT forms cannot be used in a function that returns a value.
std::string signed_(const Bytes& key, const Bytes& body) {
  char out[65] = "x";
  EXPECT_EQ(tvu_share_sign(body.data(), static_cast<uint32_t>(body.size()), key.data(),
                           static_cast<uint32_t>(key.size()), out),
            kShared);
  return out;
}

TEST(ShareSigning, MatchesThePublishedVectors) {
  const std::string longKeyText = "Test Using Larger Than Block-Size Key - Hash Key First";
  const std::string longData =
      "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
      "hashed before being used by the HMAC algorithm.";
  // SHA-256 works on blocks of 64 bytes. Keys of 4, 20 and 25 bytes are padded with zeros to a
  // block, while the 131-byte keys are hashed down to 32 bytes first, so the last two cases take
  // the other path.
  const struct {
    Bytes key;
    Bytes data;
    const char* mac;
  } cases[] = {
      {Bytes(20, 0x0b), bytesOf("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, Bytes(50, 0xcd),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Bytes(131, 0xaa), bytesOf(longKeyText), "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Bytes(131, 0xaa), bytesOf(longData), "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) EXPECT_EQ(signed_(c.key, c.data), c.mac);
}

TEST(ShareSigning, SizeAndKeyRules) {
  const Bytes key = bytesOf("k");
  const Bytes largest(kMaxShareBody, 7);
  char out[65] = "x";
  EXPECT_EQ(tvu_share_sign(largest.data(), kMaxShareBody, key.data(), 1, out), kShared);
  EXPECT_EQ(std::string(out).size(), 64u);
  // The length given is one more than the vector holds, so this relies on the size being refused
  // before the body is read.
  EXPECT_EQ(tvu_share_sign(largest.data(), kMaxShareBody + 1, key.data(), 1, out), kTooLarge);
  EXPECT_STREQ(out, "");
  // The missing key is reported ahead of the null body. With a key, the same null body of 5 bytes
  // is a bad request, and with length 0 it is a valid empty body.
  EXPECT_EQ(tvu_share_sign(nullptr, 5, nullptr, 0, out), kUnavailable);
  EXPECT_EQ(tvu_share_sign(nullptr, 5, key.data(), 1, out), kBadRequest);
  EXPECT_EQ(tvu_share_sign(nullptr, 0, key.data(), 1, out), kShared);
}

TEST(ShareAnswer, CodesAndLinks) {
  const char* base = "https://host.example/share";
  // The link is the base with its final "share" replaced by the key and a slash. A key has twelve
  // lowercase hex digits, so "0123456789AB" and the eleven-digit one fail, as do a base with
  // another ending and an ftp address. An error status decides alone: 413 ignores its broken JSON,
  // and 500 fails despite a good key.
  const struct {
    const char* base;
    int status;
    const char* answer;
    uint32_t code;
    const char* link;
  } cases[] = {
      {base, 201, R"({"key":"0123456789ab"})", kShared, "https://host.example/0123456789ab/"},
      {"http://h/share", 200, R"({"key":"0123456789ab"})", kShared, "http://h/0123456789ab/"},
      {base, 201, R"({"key":"0123456789AB"})", kFailed, ""},
      {base, 201, R"({"key":"0123456789a"})", kFailed, ""},
      {"https://host.example/upload", 201, R"({"key":"0123456789ab"})", kFailed, ""},
      {"ftp://host.example/share", 201, R"({"key":"0123456789ab"})", kFailed, ""},
      {base, 201, "not json", kFailed, ""},
      {base, 0, nullptr, kUnreachable, ""},
      {base, 400, nullptr, kBadRequest, ""},
      {base, 403, nullptr, kRefused, ""},
      {base, 413, "{", kTooLarge, ""},
      {base, 429, nullptr, kTooMany, ""},
      {base, 500, R"({"key":"0123456789ab"})", kFailed, ""},
  };
  for (const auto& c : cases) {
    char link[64] = "stale";
    // A null answer goes in with length 0, since char_traits::length must not be given null.
    const uint32_t length = c.answer ? static_cast<uint32_t>(std::char_traits<char>::length(c.answer)) : 0;
    EXPECT_EQ(tvu_share_answer(c.base, c.status, reinterpret_cast<const uint8_t*>(c.answer), length, link, sizeof link),
              c.code)
        << c.base << " " << c.status << " " << (c.answer ? c.answer : "");
    EXPECT_STREQ(link, c.link);
  }
  const std::string answer = R"({"key":"0123456789ab"})";
  const std::string full = "https://host.example/0123456789ab/";
  // The link has 34 characters and so does this buffer, leaving no room for the terminator. The
  // call fails and empties the buffer instead of handing out a shortened link.
  std::vector<char> exact(full.size(), 'x');
  EXPECT_EQ(tvu_share_answer(base, 201, reinterpret_cast<const uint8_t*>(answer.data()),
                             static_cast<uint32_t>(answer.size()), exact.data(), static_cast<uint32_t>(exact.size())),
            kFailed);
  EXPECT_EQ(exact[0], '\0');
}

TEST(ShareAnswer, WordsNameTheCodeAndStatus) {
  EXPECT_STREQ(tvu_share_words(kShared, 201), "");
  EXPECT_NE(std::string(tvu_share_words(kTooLarge, 413)).find("20 MB"), std::string::npos);
  EXPECT_NE(std::string(tvu_share_words(kFailed, 502)).find("(502)"), std::string::npos);
  // A code outside the known ones still gets words, with the status in brackets as for kFailed.
  EXPECT_NE(std::string(tvu_share_words(99, 0)).find("(0)"), std::string::npos);
  // Only the length is checked, so the wording can change as long as each code gets more than 20
  // characters.
  for (const uint32_t code : {kUnreachable, kRefused, kTooMany, kBadRequest, kUnavailable}) {
    EXPECT_GT(std::string(tvu_share_words(code, 0)).size(), 20u) << code;
  }
}

}  // namespace
}  // namespace tvu::share
