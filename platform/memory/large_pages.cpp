#include "platform/memory/large_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace tavlo_memory {

namespace {

// No machine we run on can give one block beyond this; asking invites an abort
// from instrumented allocators.
constexpr std::uint64_t kLargestBlock = std::uint64_t{1} << 40;

}  // namespace

void* takeLargePages(std::uint64_t size, std::uint64_t* granted) {
  *granted = 0;
  if (size == 0 || size > kLargestBlock) return nullptr;
  const std::uint64_t whole = (size + kLargePage - 1) & ~(kLargePage - 1);
  void* memory = std::aligned_alloc(static_cast<std::size_t>(kLargePage), static_cast<std::size_t>(whole));
  if (memory == nullptr) return nullptr;
  // Only advice: a kernel without huge pages leaves the block as it is.
  ::madvise(memory, static_cast<std::size_t>(whole), MADV_HUGEPAGE);
  *granted = whole;
  return memory;
}

void giveLargePages(void* memory, std::uint64_t /*size*/) { std::free(memory); }

}  // namespace tavlo_memory
