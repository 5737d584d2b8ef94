#pragma once
// What the editor's debugging views read of a VM: the inspection of one value,
// the description of one active call, and the hook that sees every instruction
// before it runs, and the cheaper check that can stop a run that never ends. The
// VM members that answer them (inspect, describe_frame, debug_frames,
// debug_globals, set_debugger_hook, set_stop_check) are declared in vm.h.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "script/values/value.h"

namespace tavlo_script {

class VM;

enum class Region : std::uint8_t { immediate = 0, frame = 1, persistent = 2 };
// "immediate", "frame", "persistent"; "?" for anything else.
const char* region_name(Region region);

// What the editor shows of one value.
struct Inspection {
  std::string type_name;  // "int", "nil", "list", "set", an engine type's name ...
  std::string text;
  Region region = Region::immediate;
  std::uint32_t ref_count = 0;
  std::uint32_t size = 0;  // length, item count or byte length, by kind
};

// One active call as the editor's debugger and the debugger hook see it.
struct FrameDescription {
  std::string function;
  std::string module;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t offset = 0;          // where the current instruction starts
  std::uint32_t function_index = 0;  // position among the module's functions
  std::vector<std::pair<std::string, Value>> locals;  // compiler temporaries left out
  std::vector<Value> stack;          // the frame's operand stack, bottom first
};

// Sees every instruction before it runs; returning true stops the run.
class DebuggerHook {
 public:
  virtual ~DebuggerHook() = default;
  virtual bool before_instruction(VM& vm, const FrameDescription& frame) = 0;
};

// Asked once every kStopCheckInterval loop turns and script calls, so a host can
// end code that never returns without paying for a look at every instruction.
// Returning true stops the run where it is, as a failure with the message given.
class StopCheck {
 public:
  virtual ~StopCheck() = default;
  virtual bool should_stop(std::string* message) = 0;
};

}  // namespace tavlo_script
