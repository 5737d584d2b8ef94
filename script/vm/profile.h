#pragma once
// What one profiled engine tick of script work did. The interpreter counts
// instructions and calls, the script runtime fills in the heap's counters and the
// times; the report text is made from this record.

#include <cstdint>
#include <string>
#include <vector>

#include "script/vm/object.h"

namespace tavlo_script {

struct ProfileFunction {
  std::string name;  // functions that share a name share a record
  std::uint64_t calls = 0;
  std::uint64_t instructions = 0;  // executed while it was the innermost frame
};

struct Profile {
  std::uint64_t instructions = 0;
  std::uint64_t calls = 0;
  std::uint64_t opcode_counts[256] = {};
  std::uint64_t arena_bytes = 0;
  std::uint64_t escapes = 0;
  std::uint64_t native_calls = 0;
  std::uint64_t frame_bytes_by_kind[kKindCounterSlots] = {};
  std::uint64_t requested_bytes = 0;
  std::uint64_t script_time_us = 0;
  std::uint64_t collision_time_us = 0;
  std::vector<ProfileFunction> functions;  // in the order names were first called
};

// The plain-text report of one profiled tick: totals, arena bytes by object kind,
// the busiest opcodes and the busiest functions.
std::string format_profile(const Profile& profile);

}  // namespace tavlo_script
