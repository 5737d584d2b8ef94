// The bounded text helpers.
#include "webclient/text.h"

namespace rk {
namespace {

// Text helpers that write into caller-owned buffers of a given capacity, terminator included, and
// allocate nothing. Plain copies and appends go through `copyN`, which shortens at a UTF-8
// boundary found by `utf8Cut`; a false result means the text did not fit whole. `appendEncoded`
// writes for itself so that an escape is never split.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Length of the text already in `dst`, looking at no more than `capacity` bytes.
uint32_t boundedLength(const char* dst, uint32_t capacity) {
  uint32_t n = 0;
  while (n < capacity && dst[n]) ++n;
  return n;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr uint32_t kPercentEscapeBytes = 3;  // "%XX"
constexpr uint32_t kInt64DigitsRoom = 24;  // 20 digits, the sign and the terminator

bool keptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

uint32_t length(const char* text) {
  if (!text) return 0;
  uint32_t n = 0;
  while (text[n]) ++n;
  return n;
}

bool same(const char* a, const char* b) {
  // Null equals only null, and the test keeps the loop from reading through it.
  if (!a || !b) return a == b;
  for (uint32_t i = 0;; ++i) {
    if (a[i] != b[i]) return false;
    if (!a[i]) return true;
  }
}

// Reads the byte at `limit`, so that byte must be readable. With "h\xC3\xA9" and limit 2, the byte
// there is a continuation, so the cut becomes 1.
uint32_t utf8Cut(const char* text, uint32_t limit) {
  uint32_t cut = limit;
  while (cut > 0 && isContinuation(text[cut])) --cut;
  return cut;
}

bool copyN(char* dst, uint32_t capacity, const char* src, uint32_t n) {
  if (!src) n = 0;
  if (capacity == 0) return n == 0;
  const bool whole = n < capacity;
  // Here `n` is at least `capacity`, so the byte at `capacity - 1` lies within the source.
  const uint32_t kept = whole ? n : utf8Cut(src, capacity - 1);
  for (uint32_t i = 0; i < kept; ++i) dst[i] = src[i];
  dst[kept] = '\0';
  return whole;
}

bool copy(char* dst, uint32_t capacity, const char* src) { return copyN(dst, capacity, src, length(src)); }

bool append(char* dst, uint32_t capacity, const char* src) {
  const uint32_t used = boundedLength(dst, capacity);
  // No terminator was found within the capacity, so there is no end to append at.
  if (used >= capacity) return false;
  return copyN(dst + used, capacity - used, src, length(src));
}

bool appendEncoded(char* dst, uint32_t capacity, const char* src) {
  // 64 bits wide, so adding the escape size cannot wrap near the largest capacity.
  uint64_t used = boundedLength(dst, capacity);
  if (used >= capacity) return false;
  const uint32_t n = length(src);
  for (uint32_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(src[i]);
    if (keptAsIs(c)) {
      if (used + 1 >= capacity) return false;
      dst[used++] = static_cast<char>(c);
    } else {
      if (used + kPercentEscapeBytes >= capacity) return false;
      dst[used++] = '%';
      dst[used++] = kUpperHex[c >> 4];
      dst[used++] = kUpperHex[c & 0xF];
    }
    // Terminated after each source byte, so a later failure leaves a valid string of complete
    // escapes.
    dst[used] = '\0';
  }
  return true;
}

bool appendInt(char* dst, uint32_t capacity, int64_t value) {
  // The magnitude is formed unsigned, so the most negative value needs no negation
  // of a signed number that has no positive counterpart.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[kInt64DigitsRoom];
  uint32_t at = kInt64DigitsRoom - 1;
  digits[at] = '\0';
  // The body runs at least once, so zero gives "0"; digits are written from the end backwards.
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) digits[--at] = '-';
  return append(dst, capacity, digits + at);
}

void wipe(void* bytes, uint32_t n) {
  // Volatile keeps the compiler from removing writes to memory that is not read again.
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  for (uint32_t i = 0; i < n; ++i) p[i] = 0;
}

}  // namespace rk
