#pragma once
// The Tavlo Script virtual machine: one compiled Module with its heap, globals,
// constants, value and call stacks, and the engine reached through a Host.
// run() executes the module bodies, call() a module function by dotted name; both
// report failure as data in the RunResult, never by throwing.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/bridge/host.h"
#include "script/bridge/native_registry.h"
#include "script/front/module.h"
#include "script/vm/heap.h"
#include "script/vm/heap_check.h"
#include "script/vm/profile.h"
#include "script/vm/runtime_error.h"
#include "script/vm/value.h"

namespace tavlo_script {

class DebuggerHook;

struct RunResult {
  Value value;
  RuntimeError error;    // kind none when the run succeeded
  bool stopped = false;  // the debugger hook stopped the run

  bool ok() const { return !error.failed(); }
};

// Keyword names of one call, one per keyword value.
using KeywordNames = std::vector<std::string_view>;

class VM {
 public:
  static constexpr std::uint32_t kMaxFrames = 128;
  static constexpr std::size_t kStackReserve = 1024;

  // One active call.
  struct Frame {
    const FunctionProto* proto = nullptr;
    std::uint32_t pc = 0;                 // offset of the next instruction to decode
    std::uint32_t instruction_start = 0;  // offset of the instruction being executed
    std::uint32_t locals_base = 0;        // index of local 0 in the locals stack
    std::uint32_t stack_base = 0;         // operand stack height when the frame opened
    FunctionObj* closure = nullptr;       // the function object called; null for bodies and calls by name
  };

  // How a library operation below the interpreter reports that it failed.
  struct Failure {
    RuntimeErrorKind kind = RuntimeErrorKind::none;
    std::string message;
  };

  // An engine vector or colour seen as 32-bit floats.
  struct NumericBlock {
    float* data = nullptr;
    std::uint32_t count = 0;
    std::int32_t type = -1;
    bool integer = false;
    bool colour = false;
  };

  enum class SetGlobal : std::uint8_t {
    ok = 0,
    not_a_setting = 1,
    code_running = 2,
    not_run_yet = 3,
    wrong_type = 4,
    out_of_limits = 5,
  };

  // Engine value types, by the engine interface row that names them (-1 when absent).
  enum EngineType : std::uint8_t {
    button,
    tile_hit,
    float_buffer,
    int_buffer,
    color,
    vector2,
    vector2i,
    vector3,
    vector3i,
    vector4,
    vector4i,
    kEngineTypeCount
  };

  struct OutputSource {
    std::uint32_t module = 0;  // names index of the module's name
    std::uint32_t line = 0;
  };

  // The module must outlive the VM. The runtime passes 1 MiB chunks.
  VM(const Module& module, std::uint64_t frame_chunk_size,
     std::uint64_t frame_budget = Heap::kDefaultFrameBudget);
  ~VM();
  VM(const VM&) = delete;
  VM& operator=(const VM&) = delete;

  // The engine; null while none is attached. Not owned.
  Host* host = nullptr;
  // When on, open_frame and the interpreter count into `profile`.
  bool profiling = false;
  Profile profile;

  Heap& heap() { return heap_; }
  const Heap& heap() const { return heap_; }
  const Module& module() const { return module_; }
  const NativeRegistry& registry() const { return registry_; }
  std::int32_t engine_type(EngineType type) const { return engine_types_[type]; }
  // One value per module constant, in module order.
  const std::vector<Value>& constants() const { return constants_; }

  // ---- globals ----
  Value global(std::string_view name) const;
  bool has_global(std::string_view name) const;
  // Stores a value that outlives the tick: escapes it, releases what it replaces.
  void assign_global(std::string_view name, Value value);
  // Changes a tune() setting from outside while the game runs; changes nothing
  // unless the answer is ok.
  SetGlobal set_global(std::string_view name, Value value);
  static const char* set_global_message(SetGlobal code);
  // First entry of the module's names equal to the text, or 0xFFFFFFFF.
  std::uint32_t string_index(std::string_view text) const;
  // A dotted name whose first part names a function of the package (every module
  // body is named after its module), as opposed to an engine name.
  bool package_owned(std::string_view name) const;
  // The names entry, or an empty text when the index is out of range.
  std::string_view name_text(std::uint32_t index) const;

  // ---- running ----
  RunResult run();
  RunResult call(std::string_view name, std::span<const Value> args);
  RunResult execute(std::uint32_t function, std::span<const Value> args, FunctionObj* function_object);
  // Calls a script function for a library operation (a sort key and the like).
  bool call_value(const Value& callee, std::span<const Value> args, Value* out, RuntimeError* error);
  // Pushes a frame for a function of the module; parameters without an argument stay nil.
  bool open_frame(std::uint32_t function, const Value* args, std::uint32_t count);
  // Fills an error from the current call stack, innermost frame first.
  void build_error(RuntimeError& error, RuntimeErrorKind kind, std::string message) const;
  // A warning to the host with the active frames' positions appended.
  void warn(std::string_view text);
  static std::vector<std::string_view> implemented_builtins();

  const std::vector<Frame>& frames() const { return frames_; }
  std::size_t stack_height() const { return stack_.size(); }
  std::size_t locals_height() const { return locals_.size(); }

  // ---- engine-side handles ----
  // The one persistent native object for a row and its keys; nil when it cannot be made.
  Value native_handle(std::int32_t row, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  bool native_length(const NativeObj* native, int* count);
  Value native_element(const NativeObj* native, std::int32_t index);
  bool numeric_block(const Value& value, NumericBlock* out) const;
  Value make_numeric_block(std::int32_t type, std::uint32_t count, bool integer, const float* floats);
  Value make_tile_hit(std::int32_t row, std::int32_t column, std::int32_t tag);

  // The keyword names of a call_keyword constant, split once and cached.
  const KeywordNames& keyword_names_for(std::uint16_t constant);
  // A fresh names list that stays in place until the end of the tick.
  KeywordNames& queue_keyword_names();
  // A copy of a name text that stays in place until the end of the tick.
  std::string_view keep_keyword_text(std::string_view text);

  // ---- text of values and printed output ----
  std::string to_string(const Value& value) const;
  std::string to_repr(const Value& value) const;
  void flush_pending_output();
  std::string_view output_module(std::uint32_t index) const { return name_text(index); }
  std::vector<std::string>& output_lines() { return output_lines_; }
  std::vector<OutputSource>& line_sources() { return line_sources_; }

  // ---- end of tick and checks ----
  // Rewinds the frame region, frees what died and empties the keyword-name queue.
  void end_frame();
  // Checks the heap against everything the VM holds (globals, native handles).
  HeapReport check_heap() const;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct HandleKeyHash {
    std::size_t operator()(const NativeRef& key) const;
  };
  struct HandleKeyEqual {
    bool operator()(const NativeRef& x, const NativeRef& y) const;
  };

  void make_builtins();
  void make_constants();
  void make_exception_names();
  void append_text(std::string& out, const Value& value, bool repr) const;
  void append_object_text(std::string& out, const Object* object) const;

  // The interpreter loop: runs until the frame count falls to base_depth.
  RunResult dispatch(std::uint32_t base_depth);

  const Module& module_;
  Heap heap_;
  std::unordered_map<std::string, Value, TextHash, std::equal_to<>> globals_;
  std::vector<Value> constants_;
  std::vector<Value> stack_;
  std::vector<Value> locals_;
  std::vector<Frame> frames_;
  NativeRegistry registry_;
  std::unordered_map<NativeRef, Value, HandleKeyHash, HandleKeyEqual> native_handles_;
  std::deque<KeywordNames> keyword_queue_;
  std::deque<std::string> keyword_texts_;
  std::int32_t engine_types_[kEngineTypeCount];
  std::vector<KeywordNames> keyword_names_;
  std::vector<std::uint8_t> keyword_names_made_;
  std::unordered_set<std::string_view> function_names_;
  DebuggerHook* debugger_hook_ = nullptr;
  std::vector<std::int16_t> method_ids_;  // per names entry: -2 not looked up, -1 none
  std::string pending_output_;
  std::vector<std::string> output_lines_;
  std::vector<OutputSource> line_sources_;
  OutputSource current_source_;
  std::vector<std::uint32_t> profile_stack_;
  // call_method binds its receiver here instead of allocating; immortal, so no
  // release can ever reach it.
  MethodObj scratch_method_;
};

namespace detail {

// The next value of an iterator; false at its end. A source that cannot be
// iterated sets the flag and gives false.
bool advance_iterator(Heap& heap, IteratorObj* iterator, Value* out, bool* not_iterable);

}  // namespace detail

}  // namespace tavlo_script
