/*
 * Sets up a machine for one module, then serves its globals and the work done at the end of a tick
 * or during a long one. Construction fills the globals with builtins and exception names, turns
 * the module's constants into immortal values and prepares a padded copy of each function's code.
 * Names, constants and functions are referred to by index, so the vectors built here keep the
 * module's order even where an entry comes out empty. Globals live in a map whose slots may be
 * cached by names index, which is why erasing one also clears that cache.
 */
#include "script/vm/vm_library.h"

#include <algorithm>
#include <cmath>

#include "script/vm/name_tables.h"
#include "script/vm/quickening.h"

namespace tavlo_script {

namespace {

// The order must match VM::EngineType, because the constructor stores the row found for entry i
// under the enumerator with value i.
const char* const kEngineTypeNames[VM::kEngineTypeCount] = {
    "<button>", "<tilehit>", "FloatBuffer", "IntBuffer", "Color",  "Vector2",
    "Vector2i", "Vector3",   "Vector3i",    "Vector4",   "Vector4i",
};

}  // namespace

VM::VM(const Module& module, std::uint64_t frame_chunk_size, std::uint64_t frame_budget,
       const ChunkSource* frame_chunks)
    : module_(module), heap_(frame_chunk_size, frame_budget, frame_chunks) {
  for (unsigned i = 0; i < kEngineTypeCount; ++i) engine_types_[i] = registry_.find(kEngineTypeNames[i]);
  // The set holds views into the module's names rather than copies, one reason the module has to
  // outlive the VM.
  for (const FunctionProto& proto : module_.functions) function_names_.insert(name_text(proto.name));
  make_builtins();
  make_constants();
  make_exception_names();
  stack_.reserve(kStackReserve);
  locals_.reserve(kStackReserve);
  frames_.reserve(kMaxFrames + 1);
  method_ids_.assign(module_.names.size(), -2);
  global_slots_.assign(module_.names.size(), nullptr);
  quick_code_.reserve(module_.functions.size());
  plain_code_.reserve(module_.functions.size());
  for (std::uint32_t function = 0; function < module_.functions.size(); ++function) {
    std::vector<std::uint8_t> quick = quicken(module_, function);
    // A function without quickened code keeps an empty vector, unpadded, so that emptiness still
    // marks it and the function number still finds the right entry.
    if (!quick.empty()) quick.insert(quick.end(), kCodeEndPadding, kCodeEndByte);
    quick_code_.push_back(std::move(quick));
    std::vector<std::uint8_t> plain = module_.functions[function].code;
    plain.insert(plain.end(), kCodeEndPadding, kCodeEndByte);
    plain_code_.push_back(std::move(plain));
  }

  scratch_method_.kind = ObjectKind::method;
  scratch_method_.flags = object_flag::immortal;
  scratch_method_.ref_count = 0;
  scratch_method_.method = 0;
  scratch_method_.engine = 0;
}

// The heap goes with the VM and takes every object still held with it.
VM::~VM() = default;

// A builtin's number is also its position in the names table. If the heap cannot make one, its
// name is simply left undefined.
void VM::make_builtins() {
  for (std::uint16_t number = 0; number < detail::kBuiltinFunctionCount; ++number) {
    BuiltinObj* builtin = heap_.new_builtin(number, true);
    if (builtin) globals_.emplace(detail::kBuiltinNames[number], Value::object(builtin));
  }
}

void VM::make_constants() {
  constants_.reserve(module_.constants.size());
  for (const Constant& constant : module_.constants) {
    Value value;
    switch (constant.kind) {
      case ConstantKind::nil: break;
      case ConstantKind::boolean: value = Value::boolean(constant.bool_value != 0); break;
      case ConstantKind::integer: value = Value::integer(constant.int_value); break;
      case ConstantKind::number: value = Value::number(constant.float_value); break;
      // The x of a vec2 shares the field of number constants and is narrowed to 32 bits here; y
      // has a field of its own.
      case ConstantKind::vec2: value = Value::vec2(static_cast<float>(constant.float_value), constant.vec2_y); break;
      case ConstantKind::string:
        if (constant.string_index < module_.names.size()) {
          StringObj* s = heap_.new_immortal_string(module_.names[constant.string_index]);
          if (s) value = Value::object(s);
          // A word cut from a text at run time is then this very constant.
          heap_.share_text(s);
        }
        break;
      case ConstantKind::tuple: {
        if (constant.tuple_items.size() >= UINT32_MAX) break;
        TupleObj* t = heap_.new_immortal_tuple(static_cast<std::uint32_t>(constant.tuple_items.size()));
        if (!t) break;
        for (std::size_t i = 0; i < constant.tuple_items.size(); ++i) {
          std::uint32_t item = constant.tuple_items[i];
          // Items can refer only to constants already made. While constant 2 is being built the
          // size is 2, so items 0 and 1 are taken, and an index of 2 or more leaves its slot as
          // the new tuple had it.
          if (item < constants_.size()) t->items()[i] = constants_[item];
        }
        value = Value::object(t);
        break;
      }
    }
    // A constant that makes no value still takes its place, so indexes stay aligned.
    constants_.push_back(value);
  }
}

// An exception name becomes a global holding its own text as a string, not a builtin object. It
// replaces a global of the same name made earlier.
void VM::make_exception_names() {
  for (std::uint16_t i = 0; i < detail::kExceptionNameCount; ++i) {
    const char* name = detail::kBuiltinNames[detail::kBuiltinFunctionCount + i];
    StringObj* s = heap_.new_immortal_string(name);
    if (s) globals_.insert_or_assign(name, Value::object(s));
  }
}

std::vector<std::string_view> VM::implemented_builtins() {
  std::vector<std::string_view> names;
  for (std::uint16_t i = 0; i < detail::kBuiltinFunctionCount + detail::kExceptionNameCount; ++i) {
    names.emplace_back(detail::kBuiltinNames[i]);
  }
  return names;
}

// ---- globals ----

std::string_view VM::name_text(std::uint32_t index) const {
  return index < module_.names.size() ? std::string_view(module_.names[index]) : std::string_view();
}

// A missing global and one that holds nil give the same answer; has_global tells them apart.
Value VM::global(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? Value{} : it->second;
}

bool VM::has_global(std::string_view name) const { return globals_.find(name) != globals_.end(); }

void VM::assign_global(std::string_view name, Value value) { store_global_slot(name, value); }

// A new name first gets a nil entry, so store_lasting handles new and existing globals alike. The
// returned pointer survives later insertions, since an unordered_map does not move its elements
// when it rehashes.
Value* VM::store_global_slot(std::string_view name, const Value& value) {
  auto it = globals_.find(name);
  if (it == globals_.end()) it = globals_.emplace(std::string(name), Value{}).first;
  heap_.store_lasting(it->second, value);
  return &it->second;
}

bool VM::erase_global(std::string_view name) {
  auto it = globals_.find(name);
  if (it == globals_.end()) return false;
  heap_.release(it->second);
  globals_.erase(it);
  // Any cached pointer to the erased entry would now dangle. The whole cache is dropped, without
  // searching for the slots that held it.
  std::fill(global_slots_.begin(), global_slots_.end(), nullptr);
  return true;
}

// Every check comes before the first change, so a refused value leaves the global as it was.
VM::SetGlobal VM::set_global(std::string_view name, Value value) {
  const ModuleSetting* setting = nullptr;
  for (const ModuleSetting& s : module_.settings) {
    if (s.name < module_.names.size() && module_.names[s.name] == name) {
      setting = &s;
      break;
    }
  }
  if (!setting) return SetGlobal::not_a_setting;
  if (!frames_.empty()) return SetGlobal::code_running;
  auto it = globals_.find(name);
  if (it == globals_.end()) return SetGlobal::not_run_yet;
  if (setting->kind == SettingKind::toggle) {
    if (!value.is_bool()) return SetGlobal::wrong_type;
  } else {
    if (!value.is_int() && !value.is_float()) return SetGlobal::wrong_type;
    double x = value.as_number();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused. With
    // limits 0 and 10, the value 10 passes and 10.5 does not.
    if (!(setting->low <= x && x <= setting->high)) return SetGlobal::out_of_limits;
  }
  heap_.release(it->second);
  // A plain assignment is enough here: only a bool, an int or a float gets this far, and none of
  // them refers to a heap object.
  it->second = value;
  return SetGlobal::ok;
}

const char* VM::set_global_message(SetGlobal code) {
  switch (code) {
    case SetGlobal::ok: return "ok";
    case SetGlobal::not_a_setting: return "only a tune() setting can be changed while the game runs";
    case SetGlobal::code_running: return "a setting changes between two frames, not while code is running";
    case SetGlobal::not_run_yet: return "this setting's file hasn't run yet";
    case SetGlobal::wrong_type: return "a number setting takes a number, and a switch takes True or False";
    case SetGlobal::out_of_limits: return "this value is outside the setting's tune() limits";
  }
  return "unknown";
}

// A linear search through all the names, so its cost grows with the module.
std::uint32_t VM::string_index(std::string_view text) const {
  for (std::size_t i = 0; i < module_.names.size(); ++i) {
    if (module_.names[i] == text) return static_cast<std::uint32_t>(i);
  }
  return 0xFFFFFFFFu;
}

// For "player.speed" the part looked up is "player". A name without a dot is never owned, even
// when a function bears it.
bool VM::package_owned(std::string_view name) const {
  std::size_t dot = name.find('.');
  return dot != std::string_view::npos && function_names_.count(name.substr(0, dot)) > 0;
}

// ---- end of tick ----

void VM::end_frame() {
  heap_.reset_frame();
  heap_.free_dying();
  keyword_queue_.clear();
  keyword_texts_.clear();
}

// With a step, the interval drops from 4096 to 256 and the stop check is asked on every 16th pass,
// which is again once in 4096. The collection interval must therefore divide the stop interval
// evenly.
void VM::set_frame_collection(std::uint64_t step) {
  heap_.set_collection_step(step);
  check_interval_ = step == 0 ? kStopCheckInterval : kCollectionCheckInterval;
  stop_check_passes_ = kStopCheckInterval / check_interval_;
  stop_countdown_ = check_interval_;
}

// The roots are handed over between begin and finish, by reference so that the heap can update
// them. The operand stack is walked up to its stored top, so a top held in a register must have
// been handed back first.
void VM::collect_frame_region() {
  heap_.begin_frame_collection();
  for (Value* v = stack_.data(); v != stack_.end(); ++v) heap_.move_root(*v);
  for (Value& v : locals_) heap_.move_root(v);
  for (Frame& frame : frames_) heap_.move_root(frame.closure);
  // The receiver bound for the latest method call sits outside both stacks and would otherwise be
  // missed.
  heap_.move_root(scratch_method_.receiver);
  heap_.finish_frame_collection();
}

// Each global and each native handle adds one root, matching the one count it holds. Constants are
// left out, as their objects are immortal.
HeapReport VM::check_heap() const {
  std::vector<Value> roots;
  roots.reserve(globals_.size() + native_handles_.size());
  for (const auto& [name, value] : globals_) roots.push_back(value);
  for (const auto& [key, value] : native_handles_) roots.push_back(value);
  // The qualified name is needed because the member function hides the free function of the same
  // name.
  return tavlo_script::check_heap(heap_, roots);
}

}  // namespace tavlo_script
