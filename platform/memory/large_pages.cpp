#include "platform/memory/large_pages.h"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

namespace tavlo_memory {

namespace {

// No machine we run on can give one block beyond this; asking invites an abort
// from instrumented allocators.
constexpr std::uint64_t kLargestBlock = std::uint64_t{1} << 40;

}  // namespace

// Mapped and unmapped directly rather than through malloc: a block given back
// leaves the process at once, where malloc could keep it (and its pages) in
// a heap that other sizes have cut up.
void* takeLargePages(std::uint64_t size, std::uint64_t* granted) {
  *granted = 0;
  if (size == 0 || size > kLargestBlock) return nullptr;
  const std::uint64_t whole = (size + kLargePage - 1) & ~(kLargePage - 1);
  // One page more than asked, so that an aligned block lies inside; the ends
  // around it are unmapped again.
  const std::uint64_t mapped = whole + kLargePage;
  void* start = ::mmap(nullptr, static_cast<std::size_t>(mapped), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (base + kLargePage - 1) & ~static_cast<std::uintptr_t>(kLargePage - 1);
  if (aligned > base) ::munmap(start, aligned - base);
  const std::uintptr_t end = aligned + whole;
  if (base + mapped > end) ::munmap(reinterpret_cast<void*>(end), base + mapped - end);
  auto* memory = reinterpret_cast<void*>(aligned);
  // Only advice: a kernel without huge pages leaves the block as it is.
  ::madvise(memory, static_cast<std::size_t>(whole), MADV_HUGEPAGE);
  *granted = whole;
  return memory;
}

void* takeSmallPages(std::uint64_t size, std::uint64_t* granted) {
  *granted = 0;
  if (size == 0 || size > kLargestBlock) return nullptr;
  constexpr std::uint64_t kSmallPage = 4096;
  const std::uint64_t whole = (size + kSmallPage - 1) & ~(kSmallPage - 1);
  void* memory = ::mmap(nullptr, static_cast<std::size_t>(whole), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  // A kernel that backs every mapping with huge pages would fault 2 MiB for the first byte.
  ::madvise(memory, static_cast<std::size_t>(whole), MADV_NOHUGEPAGE);
  *granted = whole;
  return memory;
}

void giveLargePages(void* memory, std::uint64_t size) {
  if (memory != nullptr && size > 0) ::munmap(memory, static_cast<std::size_t>(size));
}

void adviseRandomAccess(void* memory, std::uint64_t size) {
  if (memory == nullptr || size < kLargePage) return;
  constexpr std::uintptr_t kSmallPage = 4096;
  auto begin = reinterpret_cast<std::uintptr_t>(memory);
  std::uintptr_t end = begin + size;
#if defined(__GLIBC__)
  // The C library maps a block this large on its own, its header in the
  // mapping's first page: the advice covers the whole mapping, so that the
  // kernel keeps it one mapping, which the library can still grow in place
  // (one that advice had cut in pieces would be copied whole, untouched pages
  // and all, at its next growth).
  end = begin + ::malloc_usable_size(memory);
  begin &= ~(kSmallPage - 1);
#else
  begin = (begin + kSmallPage - 1) & ~(kSmallPage - 1);
  end &= ~(kSmallPage - 1);
#endif
  if (end <= begin) return;
  ::madvise(reinterpret_cast<void*>(begin), static_cast<std::size_t>(end - begin), MADV_HUGEPAGE);
}

void keepFreedHeapMemory() {
#if defined(__GLIBC__)
  // Fixed thresholds also stop the library from moving them as blocks come and go.
  ::mallopt(M_MMAP_THRESHOLD, 512 << 10);
  ::mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace tavlo_memory
