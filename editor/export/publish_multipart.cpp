// The multipart/form-data body of a game upload, with a boundary that none of
// the uploaded bytes holds.
#include <cstdio>
#include <string_view>

#include "editor/base/sha256.h"
#include "editor/export/publish.h"

namespace tvu::publish {
namespace {

// "tavlo-" and the first 12 digest bytes in hex.
constexpr uint32_t kBoundaryDigestBytes = 12;

// Hashes the package together with the attempt number n, so the same input gives the same boundary
// and each new n gives a fresh candidate. The result has 30 characters: 6 of prefix and 24 hex
// digits.
std::string boundaryFor(const uint8_t* data, uint32_t length, uint32_t n) {
  Sha256 hash;
  if (data != nullptr) hash.add(data, length);
  // Lowest byte first, whatever the machine's byte order: n = 258 is hashed as 2, 1, 0, 0.
  const uint8_t counter[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                              static_cast<uint8_t>(n >> 24)};
  hash.add(counter, sizeof counter);
  uint8_t digest[kSha256DigestBytes];
  hash.finish(digest);
  std::string boundary = "tavlo-";
  // Two hex digits and the terminating zero.
  char hex[3];
  for (uint32_t i = 0; i < kBoundaryDigestBytes; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    boundary += hex;
  }
  return boundary;
}

void put(std::vector<uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::vector<uint8_t> multipart(const std::vector<TextPair>& fields, const uint8_t* data, uint32_t length,
                               std::string* boundaryOut) {
  // Package and field values are joined for one search. A match across a join merely costs another
  // attempt.
  std::string search;
  if (data != nullptr) search.assign(reinterpret_cast<const char*>(data), length);
  for (const TextPair& field : fields) search += field.value;
  std::string boundary;
  for (uint32_t n = 0;; ++n) {
    boundary = boundaryFor(data, data != nullptr ? length : 0, n);
    // The first candidate absent from the searched bytes is kept, nearly always the one for n = 0.
    if (search.find(boundary) == std::string::npos) break;
  }
  std::vector<uint8_t> body;
  for (const TextPair& field : fields) {
    put(body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.name + "\"\r\n\r\n");
    put(body, field.value);
    put(body, "\r\n");
  }
  // Written even when data is null; the part then has an empty body.
  put(body, "--" + boundary +
                "\r\nContent-Disposition: form-data; name=\"tavlo\"; filename=\"game.tavlo\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n");
  if (data != nullptr) body.insert(body.end(), data, data + length);
  // The leading line break belongs to the delimiter, not to the package, and the trailing dashes
  // mark the end of the body.
  put(body, "\r\n--" + boundary + "--\r\n");
  if (boundaryOut != nullptr) *boundaryOut = boundary;
  return body;
}

}  // namespace tvu::publish
