#pragma once
// Interns every identifier, string literal and dotted name into a dense 32-bit id.

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/front/arena.h"

namespace tavlo_script {

using Symbol = std::uint32_t;

class SymbolTable {
 public:
  static constexpr Symbol kEmpty = 0xFFFFFFFFu;

  struct Entry {
    const char* text;
    std::uint32_t length;
    std::uint64_t hash;
  };

  explicit SymbolTable(std::uint64_t capacity);

  static std::uint64_t hash_bytes(std::string_view text);

  std::uint32_t probe(std::string_view text, std::uint64_t hash) const;
  Symbol find(std::string_view text) const;
  // kEmpty when the text cannot be stored.
  Symbol intern(std::string_view text);
  // The empty view for kEmpty or an id never given out.
  std::string_view text(Symbol symbol) const;
  void rehash(std::uint64_t new_slot_count);
  void reset();

  std::uint64_t count() const { return count_; }
  std::uint64_t slot_count() const { return slots_.size(); }
  const Arena& arena() const { return arena_; }

 private:
  Arena arena_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  std::uint64_t count_ = 0;
};

}  // namespace tavlo_script
