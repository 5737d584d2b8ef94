// Blocks in whole 2 MiB pages, aligned to them, which the kernel is asked to
// back with huge pages: memory filled once from start to end (a long script
// tick's frame region) then costs one fault for each 2 MiB instead of one for
// each 4 KiB. Where the kernel keeps huge pages off, they are ordinary pages.
#pragma once

#include <cstdint>

namespace tavlo_memory {

inline constexpr std::uint64_t kLargePage = std::uint64_t{2} << 20;

// At least `size` bytes, rounded up to whole large pages, with the size granted
// in *granted; null (and *granted 0) when there is no such block.
void* takeLargePages(std::uint64_t size, std::uint64_t* granted);

// A block takeLargePages gave, with the size it granted; null does nothing.
void giveLargePages(void* memory, std::uint64_t size);

// At least `size` bytes in ordinary pages, rounded up to whole ones: memory a
// program may touch only the start of, which then costs it only what it
// touches. Given back with giveLargePages. Null (and *granted 0) when there is none.
void* takeSmallPages(std::uint64_t size, std::uint64_t* granted);

// Asks the kernel to back the whole large pages inside a block the C library
// gave (a large table read at random places) with huge pages: each probe then
// needs one page translation of 2 MiB rather than one of 4 KiB, which misses
// nearly every time in a table of tens of megabytes. The block's ends outside
// whole large pages stay as they are; where the kernel keeps huge pages off,
// nothing changes.
void adviseRandomAccess(void* memory, std::uint64_t size);

// Asks the C library to serve blocks below half a megabyte from memory it
// keeps, and to keep what it is given back, rather than map and unmap each: a
// program that sorts or copies the same large list over and over then faults
// its pages in once, not on every pass. Larger blocks are still mapped apart,
// so that growing one moves no bytes. For a short-lived program that runs
// scripts; where the library offers no such choice, nothing changes.
void keepFreedHeapMemory();

}  // namespace tavlo_memory
