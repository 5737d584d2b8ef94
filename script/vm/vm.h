#pragma once
// The Tavlo Script virtual machine: one compiled Module with its heap, globals,
// constants, value and call stacks, and the engine reached through a Host.
// run() executes the module bodies, call() a module function by dotted name; both
// report failure as data in the RunResult, never by throwing.
//
// This is the header a host includes to embed the VM: running, calling, globals,
// snapshots and engine handles. The editor's debugging views also need
// debug_views.h (inspection, frame descriptions, the debugger hook); the library's
// own builtins, methods and instruction families include vm_library.h.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/bridge/host.h"
#include "script/bridge/native_registry.h"
#include "script/front/module.h"
#include "script/front/opcodes.h"
#include "script/values/value.h"
#include "script/vm/heap.h"
#include "script/vm/heap_check.h"
#include "script/vm/number_field_spec.h"
#include "script/vm/profile.h"
#include "script/vm/runtime_error.h"
#include "script/vm/snapshot.h"
#include "script/vm/value_stack.h"

namespace tavlo_script {

// What the editor's debugging views read (debug_views.h).
enum class Region : std::uint8_t;
struct Inspection;
struct FrameDescription;
class DebuggerHook;
class StopCheck;

struct RunResult {
  Value value;
  RuntimeError error;    // kind none when the run succeeded
  bool stopped = false;  // the debugger hook or the stop check stopped the run

  bool ok() const { return !error.failed(); }
};

// Keyword names of one call, one per keyword value.
using KeywordNames = std::vector<std::string_view>;

class VM {
 public:
  static constexpr std::uint32_t kMaxFrames = 128;
  // Often enough that a stop comes within microseconds of being due, seldom
  // enough that a loop turn pays one decrement for it.
  static constexpr std::uint32_t kStopCheckInterval = 4096;
  // How often a due collection of a long tick is looked for (set_frame_collection).
  static constexpr std::uint32_t kCollectionCheckInterval = 256;
  static constexpr std::size_t kStackReserve = 1024;

  // One active call.
  struct Frame {
    const FunctionProto* proto = nullptr;  // the function whose code runs
    std::uint32_t pc = 0;                 // offset of the next instruction to decode
    std::uint32_t instruction_start = 0;  // offset of the instruction being executed
    std::uint32_t locals_base = 0;        // index of local 0 in the locals stack
    std::uint32_t stack_base = 0;         // operand stack height when the frame opened
    FunctionObj* closure = nullptr;       // the function object called; null for bodies and calls by name
    const std::uint8_t* code = nullptr;   // what the loop runs: the quickened copy, or the plain one
    bool quick = false;                   // whether `code` is the quickened copy
  };

  // How a library operation below the interpreter reports that it failed.
  struct Failure {
    RuntimeErrorKind kind = RuntimeErrorKind::none;  // none while nothing has failed
    std::string message;                             // the text the runtime error shows
  };

  // The arguments of a builtin or method call: positional values, then keyword
  // values with one name each, in call order. They stay valid while the call runs.
  struct CallArgs {
    const Value* positional = nullptr;
    std::uint32_t positional_count = 0;
    const std::string_view* keyword_names = nullptr;
    const Value* keyword_values = nullptr;
    std::uint32_t keyword_count = 0;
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

  // The module must outlive the VM. The runtime passes 1 MiB chunks. The frame
  // region's chunks come from `frame_chunks` when given; it must outlive the VM.
  VM(const Module& module, std::uint64_t frame_chunk_size,
     std::uint64_t frame_budget = Heap::kDefaultFrameBudget, const ChunkSource* frame_chunks = nullptr);
  ~VM();
  VM(const VM&) = delete;
  VM& operator=(const VM&) = delete;

  // The engine; null while none is attached. Not owned.
  Host* host = nullptr;
  // When on, open_frame and the interpreter count into `profile`.
  bool profiling = false;
  // When off, frames opened from now on run the plain code instead of its
  // quickened copy (see quickening.h); the results are the same either way.
  bool quickening = true;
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
  // Releases and removes a global; false when there is none.
  bool erase_global(std::string_view name);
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
  // Calls a script function for a library operation (a sort key and the like),
  // binding defaults exactly as the call instruction does.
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

  // ---- debugging ----
  // At most one hook, not owned; null removes it. It sees every instruction before it runs.
  void set_debugger_hook(DebuggerHook* hook) { debugger_hook_ = hook; }
  // At most one check, not owned; null removes it. A stop is a failure (kind
  // error) with the check's message, located where the code was.
  void set_stop_check(StopCheck* check) { stop_check_ = check; }
  FrameDescription describe_frame(const Frame& frame) const;
  Inspection inspect(const Value& value) const;
  // The type name that inspect gives, without the rest of the record.
  std::string inspect_type_name(const Value& value) const;
  // Every active frame, outermost first; empty between runs.
  std::vector<FrameDescription> debug_frames() const;
  // Every global, sorted by name bytewise.
  std::vector<std::pair<std::string, Value>> debug_globals() const;
  // Calls visit(user, name, value) for every module global (a dotted name) except
  // those holding a builtin, an engine handle or a bound method.
  using ModuleValueVisitor = void (*)(void* user, std::string_view name, const Value& value);
  void for_each_module_value(ModuleValueVisitor visit, void* user) const;
  // The engine type of an engine value ("Vector2", "Color" ...); empty for anything else.
  std::string engine_type_name(const Value& value) const;
  // "jump(height, speed)" for a function value; empty for anything else.
  std::string function_signature(const Value& value) const;

  // ---- snapshots of module globals (snapshot.cpp) ----
  // A copy of every global that is not a function, builtin or engine handle.
  Snapshot snapshot();
  // A copy of one value, counted into the snapshot that will own what it holds.
  Snapshot::Node capture(const Value& value, Snapshot& owner);
  // Puts every captured global back as a new persistent value. Always true.
  bool restore(const Snapshot& snapshot);
  // A new persistent value made from a node; the caller owns one count of it.
  Value rebuild(const Snapshot::Node& node);

  // ---- engine-side handles ----
  // The one persistent native object for a row and its keys; nil when it cannot be made.
  Value native_handle(std::int32_t row, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  bool native_length(const NativeObj* native, int* count) const;
  Value native_element(const NativeObj* native, std::int32_t index);
  bool numeric_block(const Value& value, NumericBlock* out) const;
  Value make_numeric_block(std::int32_t type, std::uint32_t count, bool integer, const float* floats);
  Value make_tile_hit(std::int32_t row, std::int32_t column, std::int32_t tag);

  // The keyword names of a call_keyword constant, split once and cached.
  const KeywordNames& keyword_names_for(std::uint16_t constant);
  // The number field specification of an f-string's constant, parsed once.
  const detail::NumberFieldSpec& number_field_spec(std::uint16_t constant) {
    if (constant < number_field_specs_.size() && number_field_specs_[constant].made) return number_field_specs_[constant];
    return parse_number_field_spec_of(constant);
  }
  const detail::NumberFieldSpec& parse_number_field_spec_of(std::uint16_t constant);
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
  // Whether the newest output line was cut off by the end of a call rather than
  // ended by a line feed, so that a writer can reproduce the printed bytes.
  bool output_line_open() const { return output_line_open_; }
  // Collects printed text into whole lines, each with the source that began it.
  void print_text(std::string_view text);
  OutputSource current_source() const;

  // ---- shared services of the library ----
  // -1, 0, 1, or 2 when a NaN leaves the pair unordered; 0 with the failure filled
  // when the values have no order.
  int compare(const Value& a, const Value& b, Failure* failure) const;
  bool truthy(const Value& value) const;
  // Appends the items of any iterable value.
  bool iterate(const Value& value, std::vector<Value>& out, Failure* failure);
  // Calls any callable value with positional arguments, running script functions
  // to completion in a nested run.
  bool invoke(const Value& callee, const Value* args, std::uint32_t count, Value* out, Failure* failure);
  // A new frame-region string.
  bool make_string(std::string_view text, Value* out, Failure* failure);
  // Stable sort in place by the values or, when key is not None, by key(value),
  // called once per value. On failure (a key call, or keys with no order) the
  // values are as they were.
  bool sort_values(std::vector<Value>& values, const Value& key, bool reverse, Failure* failure);
  // sort_values over a list's items in place; a key call that changes the list
  // fails the sort with ValueError "list modified during sort", list untouched.
  bool sort_list(ListObj* list, const Value& key, bool reverse, Failure* failure);
  // The positions of the values in sorted order, for callers that move more than
  // the values themselves.
  bool sort_order(const Value* values, std::uint32_t count, const Value& key, bool reverse,
                  std::vector<std::uint32_t>& order, Failure* failure);

  // ---- attributes of values and entities (attributes.cpp) ----
  bool load_attribute(const Value& object, std::string_view name, Value* out, Failure* failure);
  bool store_attribute(const Value& object, std::string_view name, const Value& value, Failure* failure);
  // The text of __name__ when `value` is a builtin object and `name` asks for it, else null.
  const char* builtin_name_attribute(const Value& value, std::string_view name) const;
  bool has_attribute(const Value& value, std::string_view name);
  // Copies local value_slot into one captured value of the function held in local
  // function_slot of the innermost frame; anything else changes nothing.
  void rebind_upvalue(std::uint32_t function_slot, std::uint32_t capture, std::uint32_t value_slot);

  // ---- builtin functions (builtins_call.cpp and the builtins_*.cpp files by group) ----
  // Any builtin by its number in detail::kBuiltinNames.
  bool call_builtin(std::uint16_t id, const CallArgs& args, Value* out, Failure* failure);

  // ---- methods of strings and containers (methods_containers.cpp, methods_strings.cpp) ----
  // A method by its number in detail::kMethodNames, bound to a string or container.
  bool call_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out, Failure* failure);
  bool string_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out, Failure* failure);
  // call_method and string_method for a receiver the method is known to apply to
  // (detail::method_applies): the interpreter loop has checked it already.
  bool call_applicable_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out,
                              Failure* failure);
  bool applicable_string_method(std::uint16_t id, const Value& receiver, const CallArgs& args, Value* out,
                                Failure* failure);

  // ---- printf-style string formatting (format_percent.cpp) ----
  // The string % operator: the format on the left, the arguments on the right.
  bool format_percent(const Value& format, const Value& arguments, Value* out, Failure* failure);

  // ---- elements of containers (interp_containers.cpp) ----
  // container[index], container[index] = value and del container[index] as the
  // indexing instructions do them, slices included.
  bool get_item(const Value& container, const Value& index, Value* out, Failure* failure);
  bool set_item(const Value& container, const Value& index, const Value& value, Failure* failure);
  bool delete_item(const Value& container, const Value& index, Failure* failure);

  // ---- format specifications and the string method format (format_spec.cpp, str_format.cpp) ----
  // One value formatted by a format specification ("[[fill]align][sign][#][0][width]
  // [,|_][.precision][type]"): true with the text in out, or false with the reason
  // in error and out untouched. The caller chooses the error kind (ValueError).
  bool format_spec(const Value& value, std::string_view spec, std::string* out, std::string* error) const;
  // format_spec's text, or the str() text when the specification is refused.
  std::string format_value(const Value& value, std::string_view spec) const;
  // The string method format: a new frame string in out, or false with the failure.
  bool str_format(std::string_view format, const CallArgs& args, Value* out, Failure* failure);

  // ---- collecting a long tick ----
  // A program run once from start to end is one long tick. With a step, the
  // frame objects that the outermost run no longer reaches are dropped whenever
  // the frame region has grown by the step, or by half what the last collection
  // kept (see Heap::set_collection_step); 0, the default, keeps all until end_frame.
  // Only for an owner that holds no frame values of its own while code runs,
  // as tavlo-script run: a host's own copies would not be moved.
  void set_frame_collection(std::uint64_t step);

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
  // assign_global, answering the map slot that now holds the value.
  Value* store_global_slot(std::string_view name, const Value& value);
  // Pushes a frame whose locals are already in place at locals_base.
  void push_frame(const FunctionProto& proto, std::uint32_t locals_base, std::uint32_t stack_base,
                  FunctionObj* closure);

  // ---- engine-facing attributes (attributes_engine.cpp) ----
  // Attributes of entities, component handles, native handles and engine values.
  bool load_engine_attribute(const Value& object, std::string_view name, Value* out, Failure* failure);
  bool store_engine_attribute(const Value& object, std::string_view name, const Value& value, Failure* failure);

  // capture with the containers being captured further up, innermost last.
  Snapshot::Node capture_at(const Value& value, Snapshot& owner, std::vector<const Object*>& path);

  // ==== The interpreter ====
  // Every instruction family has one entry point. It takes the decoded operand
  // (the operand bytes as read_operand gives them), works on the operand stack and
  // the innermost frame, and returns false with the failure filled when the
  // instruction fails. An entry that changes frames (calls) leaves the frame to
  // continue in on top; a jump sets the innermost frame's pc.

  // The loop: runs until the frame count falls to base_depth (interpreter_loop.cpp).
  RunResult dispatch(std::uint32_t base_depth);
  // Moves every frame value the VM holds (operand stack, locals, running
  // closures) through a collection of the frame region. Only between
  // instructions of the outermost run, where no library code holds any.
  void collect_frame_region();

  // ---- loads, stores, globals and attributes (interp_loads_stores.cpp) ----
  // load_global, store_global, load_upvalue, store_upvalue, load_attr, store_attr.
  // The loop reads cached globals itself and comes here for the rest.
  bool exec_load_store(Opcode op, std::uint32_t operand, Failure* failure);
  // The map slot of a global named by a names index, cached; null when there is none.
  Value* global_slot(std::uint32_t name);

  // ---- calls and functions (interp_calls.cpp) ----
  // call, call_keyword, call_method, call_spread, make_function, make_closure, rebind_upvalue.
  bool exec_call(Opcode op, std::uint32_t operand, Failure* failure);
  // Calls the callee at callee_index of the operand stack with the values above it.
  bool call_on_stack(std::uint32_t callee_index, std::uint32_t positional, const std::string_view* names,
                     std::uint32_t keywords, Failure* failure);
  // The one rule for giving a script function its arguments: defaults, then
  // positional values, then keywords; missing parameters stay nil. `slots` holds
  // one nil value per parameter.
  bool bind_arguments(const FunctionObj& function, const Value* positional, std::uint32_t positional_count,
                      const std::string_view* names, const Value* keyword_values, std::uint32_t keyword_count,
                      Value* slots, Failure* failure) const;
  // Calls an engine interface row through the host.
  bool call_engine(NativeRef ref, std::int32_t row, const NativeArgs& args, Value* out, Failure* failure);
  // Whether a host answer that failed did so for want of frame room: the heap
  // refused an allocation since `refusals` was read, or the host said so.
  bool host_lacked_room(std::uint64_t refusals, std::string_view error = {}) const {
    return heap_.frame_refusals() != refusals || error == kFrameBudgetExhausted;
  }

  // ---- arithmetic, bitwise operators and comparisons (interp_arithmetic.cpp) ----
  // Opcodes add to compare_not_in: pops the operands, pushes the result.
  bool exec_arithmetic(Opcode op, Failure* failure);

  // ---- building containers and indexing (interp_containers.cpp) ----
  // build_list, build_tuple, build_dict, build_set, build_vec2, build_slice,
  // load_index, store_index, delete_index.
  bool exec_container(Opcode op, std::uint32_t operand, Failure* failure);

  // ---- iteration, unpacking, comprehension helpers and f-strings (interp_iteration.cpp) ----
  // get_iter, for_iter_next, unpack_sequence, unpack_star, list_append, set_add,
  // dict_insert, list_extend, dict_merge, build_string, format_value,
  // format_dynamic, convert_value.
  bool exec_iteration(Opcode op, std::uint32_t operand, Failure* failure);

  // ---- components, entities, deletion and assertions (interp_components.cpp) ----
  // load_component, load_field, store_field, has_component, delete_global,
  // delete_local, delete_attr, assert, assert_message.
  bool exec_component(Opcode op, std::uint32_t operand, Failure* failure);
  // load_component, load_field, store_field, has_component (interp_entity_components.cpp).
  bool exec_entity_component(Opcode op, std::uint32_t operand, Failure* failure);

  // ---- replacement fields of the string method format (str_format.cpp) ----
  struct FormatFields;
  // The value a field name ("0", "", "name", with "[key]" and ".attribute" parts) stands for.
  bool resolve_format_field(FormatFields& fields, std::string_view name, Value* out, Failure* failure);

  const Module& module_;  // the compiled package; not owned
  Heap heap_;             // every object the scripts make
  // Every global by its full name (builtins, engine names and dotted module
  // globals); each holds one count of its value.
  std::unordered_map<std::string, Value, TextHash, std::equal_to<>> globals_;
  // Per names entry, the globals map slot found for it. Map slots stay where they
  // are until their entry is erased, and erase_global forgets them all.
  std::vector<Value*> global_slots_;
  std::vector<Value> constants_;  // one immortal value per module constant
  ValueStack stack_;               // the operand stack of every active frame
  ValueStack locals_;              // the locals of every active frame, innermost last
  std::vector<Frame> frames_;  // room for every frame, so a Frame never moves
  NativeRegistry registry_;    // the engine interface rows, looked up by dotted name
  // The one persistent native object per engine row and keys (see native_handle).
  std::unordered_map<NativeRef, Value, HandleKeyHash, HandleKeyEqual> native_handles_;
  std::deque<KeywordNames> keyword_queue_;  // names lists made this tick (queue_keyword_names)
  std::deque<std::string> keyword_texts_;   // name texts kept this tick (keep_keyword_text)
  std::int32_t engine_types_[kEngineTypeCount];  // engine value types by EngineType; -1 when absent
  std::vector<KeywordNames> keyword_names_;       // per constant: its split keyword names
  std::vector<std::uint8_t> keyword_names_made_;  // per constant: whether keyword_names_ holds them yet
  // Per constant: its f-string number field specification, parsed on first use.
  std::vector<detail::NumberFieldSpec> number_field_specs_;
  std::unordered_set<std::string_view> function_names_;  // the package's function names, for package_owned
  DebuggerHook* debugger_hook_ = nullptr;  // not owned; null when none watches
  StopCheck* stop_check_ = nullptr;        // not owned; null when nothing may stop a run
  // Loop turns and calls left before the stop check is asked again.
  std::uint32_t stop_countdown_ = kStopCheckInterval;
  // Loop turns and calls between two passes through the stop check: shorter
  // while collecting, so that a due collection comes soon after the region
  // has grown by its step; the stop check itself is still asked once every
  // kStopCheckInterval.
  std::uint32_t check_interval_ = kStopCheckInterval;
  std::uint32_t stop_check_passes_ = 1;
  std::vector<std::int16_t> method_ids_;  // per names entry: -2 not looked up, -1 none
  // The entry number where the last lookup by a text key found it, the first
  // guess of the next one (find_recent_text_entry).
  std::uint32_t recent_text_entry_ = 0;
  // Per function of the module, its quickened code, kCodeEndPadding bytes that
  // end it, then as many bytes as the code has, the byte of the instruction at
  // offset i at i plus the code's size plus the padding: the entry guesses of the
  // subscripts by a constant key (dict_key_hints.h). Empty where the function
  // was not quickened.
  std::vector<std::vector<std::uint8_t>> quick_code_;
  // Per function of the module, a copy of its plain code. This copy and the
  // quickened one end in kCodeEndPadding bytes past the code, so that the
  // interpreter may fetch the byte after the last instruction (see quickening.h).
  std::vector<std::vector<std::uint8_t>> plain_code_;
  std::string pending_output_;            // printed text not yet ended by a line feed
  std::vector<std::string> output_lines_;     // printed lines not yet taken by the host
  std::vector<OutputSource> line_sources_;    // per output line, the source that began it
  OutputSource current_source_;               // the source of the line being printed
  bool output_line_open_ = false;             // see output_line_open()
  std::vector<std::uint32_t> profile_stack_;  // while profiling: each frame's entry in profile.functions
  // Snapshots hold counts in this heap; they release them only while it lives.
  std::shared_ptr<Heap*> heap_alive_ = std::make_shared<Heap*>(&heap_);
  // call_method binds its receiver here instead of allocating; immortal, so no
  // release can ever reach it.
  MethodObj scratch_method_;
};

}  // namespace tavlo_script
