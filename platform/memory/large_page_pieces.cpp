/*
 * Keeps one stack of free quarter pages that take pops and give pushes. When it is empty, take
 * refills it from the ordinary-page mapping, until that has been made once, and otherwise from a
 * fresh large page. Sizes of zero or above a piece bypass the stack.
 */
#include "platform/memory/large_page_pieces.h"


namespace tavlo_memory {

LargePagePieces::~LargePagePieces() {
  for (void* page : pages_) giveLargePages(page, kLargePage);
  giveLargePages(small_block_, small_size_);
}

void* LargePagePieces::take(std::uint64_t size, std::uint64_t* granted) {
  if (size == 0 || size > kPiece) return takeLargePages(size, granted);
  *granted = 0;
  if (free_.empty() && small_block_ == nullptr && small_pieces_ > 0) {
    std::uint64_t size_granted = 0;
    small_block_ = takeSmallPages(small_pieces_ * kPiece, &size_granted);
    if (small_block_ != nullptr) {
      small_size_ = size_granted;
      // Pushed from the highest address down, so the lowest comes out first: for two pieces,
      // offset 512 KiB goes in before 0.
      for (std::uint64_t at = small_pieces_ * kPiece; at >= kPiece; at -= kPiece) {
        free_.push_back(static_cast<unsigned char*>(small_block_) + at - kPiece);
      }
    }
  }
  if (free_.empty()) {
    std::uint64_t page_size = 0;
    void* page = takeLargePages(kLargePage, &page_size);
    if (page == nullptr) return nullptr;
    pages_.push_back(page);
    // The first piece of the page is taken first.
    for (std::uint64_t at = kLargePage; at >= kPiece; at -= kPiece) {
      free_.push_back(static_cast<unsigned char*>(page) + at - kPiece);
    }
  }
  void* piece = free_.back();
  free_.pop_back();
  *granted = kPiece;
  return piece;
}

void LargePagePieces::give(void* memory, std::uint64_t size) {
  if (memory == nullptr) return;
  // Must be the granted size, not the asked one: only a piece is ever granted exactly kPiece.
  if (size == kPiece) {
    free_.push_back(memory);
  } else {
    giveLargePages(memory, size);
  }
}

}  // namespace tavlo_memory
