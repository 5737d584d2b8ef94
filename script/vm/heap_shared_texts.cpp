// The heap's table of shared short texts: one immortal string per text, found by
// its kept hash, so that the same word cut from many lines is one object.

#include "script/vm/heap.h"

namespace tavlo_script {

namespace {

constexpr std::uint32_t kSharedTableSize = 2 * Heap::kSharedTextLimit;  // at most half full
static_assert((kSharedTableSize & (kSharedTableSize - 1)) == 0, "the table is probed with a mask");

bool holds_text(const StringObj* s, std::uint64_t hash, std::string_view text) {
  if (s->hash != hash || s->length != text.size()) return false;
  // Texts this short compare faster byte by byte here than through a library call.
  const char* held = s->data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (held[i] != text[i]) return false;
  }
  return true;
}

}  // namespace

StringObj* Heap::shared_text(std::string_view text) {
  if (text.size() > kSharedTextLength) return nullptr;
  if (shared_.empty()) shared_.assign(kSharedTableSize, nullptr);
  const std::uint64_t hash = SymbolTable::hash_bytes(text);
  const std::uint32_t mask = kSharedTableSize - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  while (StringObj* s = shared_[slot]) {
    if (holds_text(s, hash, text)) return s;
    slot = (slot + 1) & mask;
  }
  if (shared_count_ >= kSharedTextLimit) return nullptr;
  StringObj* s = new_immortal_string(text);
  if (!s) return nullptr;
  s->hash = hash;
  shared_[slot] = s;
  ++shared_count_;
  return s;
}

void Heap::share_text(StringObj* s) {
  if (!s || !s->is_immortal() || s->length > kSharedTextLength || shared_count_ >= kSharedTextLimit) return;
  if (shared_.empty()) shared_.assign(kSharedTableSize, nullptr);
  const std::string_view text(s->data(), s->length);
  const std::uint64_t hash = string_hash(s);
  const std::uint32_t mask = kSharedTableSize - 1;
  std::uint32_t slot = static_cast<std::uint32_t>(hash) & mask;
  while (const StringObj* held = shared_[slot]) {
    if (holds_text(held, hash, text)) return;
    slot = (slot + 1) & mask;
  }
  shared_[slot] = s;
  ++shared_count_;
}

}  // namespace tavlo_script
