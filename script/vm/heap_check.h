#pragma once
// A consistency walk over the script heap for tests and debugging: every persistent
// object's count must equal the references that hold it (from the given roots and
// from other persistent objects), and nothing outside the frame region may point
// into it. It also tells how many persistent objects the roots still reach, so a
// test can see exactly what became garbage.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/vm/heap.h"

namespace tavlo_script {

struct HeapReport {
  std::uint64_t persistent_objects = 0;  // made and not yet destroyed
  std::uint64_t reachable = 0;           // of those, reached from the roots
  std::uint64_t dying = 0;               // queued for free_dying
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
  std::uint64_t unreachable() const { return persistent_objects - reachable; }
};

// Each root counts as one reference to the object it names.
HeapReport check_heap(const Heap& heap, std::span<const Value> roots);

}  // namespace tavlo_script
