// Blocks of a quarter of a large page, cut from large pages and kept for the
// next taker once given back: the two spaces of a collected frame region take
// turns in the same pages, which fault once, however often a space is given
// back and taken again, and a space of a few pieces holds a page no more than
// it needs. The pages stay until the pieces go; larger blocks are whole large
// pages, given back as they come.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory/large_pages.h"

namespace tavlo_memory {

class LargePagePieces {
 public:
  static constexpr std::uint64_t kPiece = kLargePage / 4;

  // The first `small_pieces` pieces are in ordinary pages, one mapping for
  // them all: a program that never needs more than those touches only the
  // bytes it uses instead of a whole large page.
  explicit LargePagePieces(std::uint64_t small_pieces = 0) : small_pieces_(small_pieces) {}
  // Every page goes back; what was taken must be given back first.
  ~LargePagePieces();
  LargePagePieces(const LargePagePieces&) = delete;
  LargePagePieces& operator=(const LargePagePieces&) = delete;

  // kPiece bytes for a size up to kPiece, else takeLargePages's block; null
  // (and *granted 0) when there is none.
  void* take(std::uint64_t size, std::uint64_t* granted);
  // A block take gave, with the size it granted.
  void give(void* memory, std::uint64_t size);

  std::size_t pages() const { return pages_.size(); }

 private:
  std::vector<void*> pages_;   // every page cut into pieces
  std::vector<void*> free_;    // pieces not taken
  std::uint64_t small_pieces_;
  void* small_block_ = nullptr;  // the small pieces' mapping, once taken
  std::uint64_t small_size_ = 0;
};

}  // namespace tavlo_memory
