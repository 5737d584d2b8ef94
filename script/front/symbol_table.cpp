/*
 * Stores each distinct text once and gives it an id, using an open-addressing hash table with
 * linear probing. slots_ holds ids, an id indexes entries_, and the characters live in the arena.
 * Both find and intern go through probe; intern appends an entry and may rehash, which moves slots
 * but leaves ids unchanged.
 */
#include "script/front/symbol_table.h"

#include <cstring>

namespace tavlo_script {

namespace {
// Must be a power of two, because probing uses the size minus one as a mask.
constexpr std::uint64_t kInitialSlots = 64;
}

SymbolTable::SymbolTable(std::uint64_t capacity)
    : arena_(capacity, ArenaGrowth::growable), slots_(kInitialSlots, kEmpty) {}

std::uint64_t SymbolTable::hash_bytes(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Returns the slot holding the text, or the free slot where it belongs. It ends because intern
// keeps some slots free.
std::uint32_t SymbolTable::probe(std::string_view text, std::uint64_t hash) const {
  std::uint64_t mask = slots_.size() - 1;
  std::uint64_t i = hash & mask;
  while (slots_[i] != kEmpty) {
    const Entry& entry = entries_[slots_[i]];
    if (entry.hash == hash && entry.length == text.size() &&
        (text.empty() || std::memcmp(entry.text, text.data(), text.size()) == 0)) {
      break;
    }
    i = (i + 1) & mask;
  }
  return static_cast<std::uint32_t>(i);
}

Symbol SymbolTable::find(std::string_view text) const { return slots_[probe(text, hash_bytes(text))]; }

Symbol SymbolTable::intern(std::string_view text) {
  std::uint64_t hash = hash_bytes(text);
  std::uint32_t slot = probe(text, hash);
  if (slots_[slot] != kEmpty) return slots_[slot];
  // Ids are 32-bit and kEmpty is reserved; lengths are 32-bit.
  if (text.size() >= UINT32_MAX || entries_.size() >= kEmpty - 1) return kEmpty;

  auto* copy = static_cast<char*>(arena_.allocate(text.size() + 1, 1));
  if (!copy) return kEmpty;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';

  auto id = static_cast<Symbol>(entries_.size());
  entries_.push_back(Entry{copy, static_cast<std::uint32_t>(text.size()), hash});
  slots_[slot] = id;
  ++count_;
  // Grows at 70% full: with 64 slots, the 45th entry gives 450 >= 448 and doubles them to 128.
  if (10 * count_ >= 7 * slots_.size()) rehash(2 * slots_.size());
  return id;
}

std::string_view SymbolTable::text(Symbol symbol) const {
  if (symbol == kEmpty || symbol >= entries_.size()) return {};
  const Entry& entry = entries_[symbol];
  return std::string_view(entry.text, entry.length);
}

void SymbolTable::rehash(std::uint64_t new_slot_count) {
  slots_.assign(new_slot_count, kEmpty);
  std::uint64_t mask = new_slot_count - 1;
  for (std::uint32_t id = 0; id < entries_.size(); ++id) {
    // Entries are distinct, so the stored hash is enough to place them.
    std::uint64_t i = entries_[id].hash & mask;
    while (slots_[i] != kEmpty) i = (i + 1) & mask;
    slots_[i] = id;
  }
}

// Ids start again from 0, so symbols given out earlier must no longer be used.
void SymbolTable::reset() {
  entries_.clear();
  slots_.assign(kInitialSlots, kEmpty);
  count_ = 0;
  arena_.reset();
}

}  // namespace tavlo_script
