// Read-only views of values, frames and globals for the editor's debugger, its
// value history and the debugger hook.

#include <algorithm>

#include "script/vm/debug_views.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

// Turns live VM state into plain descriptions and changes none of it. A single value goes through
// inspect, which takes its type label from inspect_type_name; the call stack goes through
// debug_frames, which has describe_frame resolve each frame's names, source position, locals and
// operands. Globals leave either as a sorted copy or one at a time through a visitor. Indexes into
// the registry and the module's tables are mostly checked first, so a bad one yields a placeholder
// or an empty string.
const char* region_name(Region region) {
  switch (region) {
    case Region::immediate: return "immediate";
    case Region::frame: return "frame";
    case Region::persistent: return "persistent";
  }
  return "?";
}

// A set is a dict object with a flag, so the kind alone would label it "dict". An engine type
// outside the registry's rows, such as -1, reads "engine value".
std::string VM::inspect_type_name(const Value& value) const {
  const Object* o = object_of(value);
  if (!o) return tag_name(value.tag);
  if (o->kind == ObjectKind::dict) return o->is_set() ? "set" : "dict";
  if (o->kind == ObjectKind::engine) {
    std::int32_t type = static_cast<const EngineObj*>(o)->type;
    const auto& rows = registry_.rows();
    return type >= 0 && static_cast<std::size_t>(type) < rows.size() ? std::string(rows[type].name) : "engine value";
  }
  return object_kind_name(static_cast<unsigned>(o->kind));
}

Inspection VM::inspect(const Value& value) const {
  Inspection result;
  result.type_name = inspect_type_name(value);
  result.text = to_string(value);
  const Object* o = object_of(value);
  // A value with no heap object keeps the defaults of Inspection for region, count and size.
  if (!o) return result;
  bool in_frame = heap_.in_frame_region(o);
  result.region = in_frame ? Region::frame : Region::persistent;
  // Frame objects report 0 whatever their header holds.
  result.ref_count = in_frame ? 0 : o->ref_count;
  switch (o->kind) {
    // Bytes, not code points: a two-byte character counts as 2.
    case ObjectKind::string: result.size = static_cast<const StringObj*>(o)->length; break;
    case ObjectKind::list: result.size = static_cast<const ListObj*>(o)->length; break;
    // The live count, since used also covers entries that are no longer live: 5 used with 2
    // removed gives 3.
    case ObjectKind::dict: result.size = static_cast<const DictObj*>(o)->live; break;
    case ObjectKind::tuple: result.size = static_cast<const TupleObj*>(o)->count; break;
    case ObjectKind::engine: result.size = static_cast<const EngineObj*>(o)->length; break;
    case ObjectKind::bytes: result.size = static_cast<const BytesObj*>(o)->length; break;
    default: break;
  }
  return result;
}

FrameDescription VM::describe_frame(const Frame& frame) const {
  FrameDescription d;
  const FunctionProto& proto = *frame.proto;
  d.function = name_text(proto.name);
  d.module = name_text(proto.module);
  // Looked up from the instruction's start because pc can already stand at the next instruction
  // while this one runs.
  LineEntry position = position_for_offset(proto, frame.instruction_start);
  d.line = position.line;
  d.column = position.column;
  d.offset = frame.instruction_start;
  for (std::size_t i = 0; i < module_.functions.size(); ++i) {
    // Matched by address, so the proto must be an element of module_.functions; otherwise
    // function_index keeps its default.
    if (&module_.functions[i] == &proto) d.function_index = static_cast<std::uint32_t>(i);
  }
  for (std::uint32_t slot = 0; slot < proto.local_count; ++slot) {
    std::string_view name = slot < proto.local_names.size() ? name_text(proto.local_names[slot]) : "?";
    if (name == "<temp>") continue;
    // All frames share locals_: base 10 and slot 2 read locals_[12]. A slot past the end shows a
    // default Value.
    std::size_t index = std::size_t{frame.locals_base} + slot;
    d.locals.emplace_back(std::string(name), index < locals_.size() ? locals_[index] : Value{});
  }
  for (std::size_t i = frame.stack_base; i < stack_.size(); ++i) d.stack.push_back(stack_[i]);
  return d;
}

// Outermost call first, the running frame last.
std::vector<FrameDescription> VM::debug_frames() const {
  std::vector<FrameDescription> frames;
  frames.reserve(frames_.size());
  for (const Frame& frame : frames_) frames.push_back(describe_frame(frame));
  return frames;
}

std::vector<std::pair<std::string, Value>> VM::debug_globals() const {
  std::vector<std::pair<std::string, Value>> globals(globals_.begin(), globals_.end());
  // Only names are compared, so values need no ordering.
  std::sort(globals.begin(), globals.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  return globals;
}

// Visits only dotted names, in the order globals_ iterates, not sorted.
void VM::for_each_module_value(ModuleValueVisitor visit, void* user) const {
  for (const auto& [name, value] : globals_) {
    if (name.find('.') == std::string::npos) continue;
    // Engine handles and bound methods are plumbing, not state worth a history.
    const Object* o = object_of(value);
    if (o && (o->kind == ObjectKind::builtin || o->kind == ObjectKind::native || o->kind == ObjectKind::method)) {
      continue;
    }
    visit(user, name, value);
  }
}

// Empty for anything but a registered engine type, where inspect_type_name would still give a
// label.
std::string VM::engine_type_name(const Value& value) const {
  const auto* engine = static_cast<const EngineObj*>(object_of(value, ObjectKind::engine));
  if (!engine || engine->type < 0 || static_cast<std::size_t>(engine->type) >= registry_.rows().size()) return {};
  return std::string(registry_.rows()[engine->type].name);
}

// For a function named "enemy.chase" with parameters self and speed, gives "chase(self, speed)";
// empty when the value is no function of this module.
std::string VM::function_signature(const Value& value) const {
  const FunctionObj* function = as_function(value);
  if (!function || function->proto >= module_.functions.size()) return {};
  const FunctionProto& proto = module_.functions[function->proto];
  std::string text;
  if (proto.name < module_.names.size()) {
    std::string_view name = module_.names[proto.name];
    std::size_t dot = name.rfind('.');
    text = dot == std::string_view::npos ? name : name.substr(dot + 1);
  } else {
    text = "?";
  }
  text += '(';
  // Parameters take the first local slots, so their names lead local_names; the smaller count
  // stops the loop when names run short.
  const std::size_t shown = std::min<std::size_t>(proto.param_count, proto.local_names.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ", ";
    const std::uint32_t name = proto.local_names[i];
    text += name < module_.names.size() ? std::string_view(module_.names[name]) : std::string_view("?");
  }
  text += ')';
  return text;
}

}  // namespace tavlo_script
