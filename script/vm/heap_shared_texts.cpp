// The heap's table of shared short texts: one immortal string per text, so that
// the same word cut from many lines is one object. The table is probed by a hash
// of its own, a few multiplications over the text's three words, since most
// pieces are never dict keys; a shared string's dict hash is worked out on its
// first use as a key and kept in it, once for every cut of that word.

#include <cstring>

#include "script/vm/heap.h"

namespace tavlo_script {

namespace {

constexpr std::uint32_t kSharedTableSize = 2 * Heap::kSharedTextLimit;  // at most half full
static_assert((kSharedTableSize & (kSharedTableSize - 1)) == 0, "the table is probed with a mask");
static_assert(Heap::kSharedTextLength <= 24, "the table's hash reads a text in at most three 8-byte words");

// Loads of a fixed width, which compile to one move each; a copy of the text's
// own length would be a library call.
std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
std::uint32_t load4(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

std::uint32_t table_hash(std::string_view text) {
  // Overlapping loads that between them read every byte, never one past the text.
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint64_t c = 0;
  if (n >= 8) {
    a = load8(p);
    b = load8(p + n - 8);
    c = n > 16 ? load8(p + 8) : 0;
  } else if (n >= 4) {
    a = load4(p);
    b = load4(p + n - 4);
  } else if (n > 0) {
    a = static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
        std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  std::uint64_t h = (a ^ n) * 0x9E3779B97F4A7C15ull;
  h = (h ^ b ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ c ^ (h >> 31)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(h >> 32);
}

bool holds_text(const StringObj* s, std::string_view text) {
  if (s->length != text.size()) return false;
  // Texts this short compare faster by the hash's overlapping fixed-width loads
  // than byte by byte or through a library call.
  const char* held = s->data();
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    if (load8(held) != load8(p) || load8(held + n - 8) != load8(p + n - 8)) return false;
    return n <= 16 || load8(held + 8) == load8(p + 8);
  }
  if (n >= 4) return load4(held) == load4(p) && load4(held + n - 4) == load4(p + n - 4);
  for (std::size_t i = 0; i < n; ++i) {
    if (held[i] != p[i]) return false;
  }
  return true;
}

}  // namespace

StringObj** Heap::shared_slot(std::string_view text) {
  if (shared_.empty()) shared_.assign(kSharedTableSize, nullptr);
  const std::uint32_t mask = kSharedTableSize - 1;
  std::uint32_t slot = table_hash(text) & mask;
  while (StringObj* s = shared_[slot]) {
    if (holds_text(s, text)) break;
    slot = (slot + 1) & mask;
  }
  return &shared_[slot];
}

StringObj* Heap::shared_text(std::string_view text) {
  if (text.size() > kSharedTextLength) return nullptr;
  StringObj** slot = shared_slot(text);
  if (*slot) ++shared_hits_;
  if (++shared_lookups_ == kSharedWindow) {
    if (shared_hits_ * kSharedHitShare < shared_lookups_) shared_pause_ = kSharedPause;
    shared_lookups_ = 0;
    shared_hits_ = 0;
  }
  if (*slot) return *slot;
  if (shared_count_ >= kSharedTextLimit) return nullptr;
  StringObj* s = new_immortal_string(text);
  if (!s) return nullptr;
  *slot = s;
  ++shared_count_;
  return s;
}

void Heap::share_text(StringObj* s) {
  if (!s || !s->is_immortal() || s->length > kSharedTextLength || shared_count_ >= kSharedTextLimit) return;
  StringObj** slot = shared_slot(std::string_view(s->data(), s->length));
  if (*slot) return;
  *slot = s;
  ++shared_count_;
}

}  // namespace tavlo_script
