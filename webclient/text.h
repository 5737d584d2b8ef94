// Bounded texts of the web-service client: zero-terminated byte strings in
// buffers of fixed capacity (terminator included), shortened only at a UTF-8
// character boundary. A null text reads as the empty text everywhere.
#pragma once

#include <cstdint>

namespace rk {

// Byte count of `text`; 0 for null.
uint32_t length(const char* text);
// Byte-wise equality; two nulls are equal, a null and any non-null text are not.
bool same(const char* a, const char* b);
// Copies `n` bytes of `src` and terminates; false when the copy had to be shortened
// (at most capacity - 1 bytes, never ending inside a UTF-8 sequence). Capacity 0
// writes nothing and reports whether there was nothing to copy.
bool copyN(char* dst, uint32_t capacity, const char* src, uint32_t n);
bool copy(char* dst, uint32_t capacity, const char* src);
// `copyN` into the rest of `dst`; false without writing when `dst` is already full.
bool append(char* dst, uint32_t capacity, const char* src);
// Appends `src` with every byte but A-Z a-z 0-9 - . _ ~ as %XX; stops at the first
// piece that does not fit, leaving what was appended so far.
bool appendEncoded(char* dst, uint32_t capacity, const char* src);
// Decimal, "-" first for negatives, with `append`'s rules.
bool appendInt(char* dst, uint32_t capacity, int64_t value);
// Zeroes `n` bytes one by one through a volatile pointer, so erasing a secret is
// never optimised away as a dead store.
void wipe(void* bytes, uint32_t n);

// Where to cut `text` so that at most `limit` bytes stay and the cut never falls
// inside a UTF-8 sequence: the one rule every shortened copy follows.
uint32_t utf8Cut(const char* text, uint32_t limit);

}  // namespace rk
