// Calls and function objects. One generic path serves every callee: a script
// function opens a frame and the loop goes on in it, without native recursion;
// builtins, methods and the engine run to completion inside the instruction.
// Library code that calls a value (keys of sorted, map, filter) comes through
// invoke and binds a script function's arguments by the same rule.

#include <algorithm>
#include <cstring>
#include <memory>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

// A copy of a call's arguments off the operand stack, which the callee may grow
// (and so move) while it runs script code of its own. Most calls fit inline.
class ArgumentCopy {
 public:
  // Up to eight values land in inline_; a ninth sends the whole copy to the heap block spill_
  // owns. data_ may point into the object itself, so the copy has to stay where it was built and
  // outlive the call that reads it.
  ArgumentCopy(const Value* values, std::uint32_t count) {
    // Raw room rather than Value[]: the copy overwrites it at once, so there is
    // nothing to gain from clearing it first on every call.
    Value* target = reinterpret_cast<Value*>(inline_);
    if (count > kInline) {
      spill_ = std::make_unique<Value[]>(count);
      target = spill_.get();
    }
    // A call without arguments skips memcpy, which may not be handed a null pointer even for zero
    // bytes. The cast to void* states that a bytewise copy of Values is meant.
    if (count > 0) std::memcpy(static_cast<void*>(target), values, std::size_t{count} * sizeof(Value));
    data_ = target;
  }
  const Value* data() const { return data_; }

 private:
  static constexpr std::uint32_t kInline = 8;
  alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
  std::unique_ptr<Value[]> spill_;
  const Value* data_;
};

// Gives one number when minimum and maximum agree and a range otherwise: limits 1 and 2 with 3
// given read "takes 1 to 2 arguments, got 3".
std::string argument_count_text(const NativeEntry& row, std::uint32_t given) {
  std::string text(row.name);
  text += " takes ";
  text += std::to_string(row.min_args);
  if (row.max_args != row.min_args) {
    text += " to ";
    text += std::to_string(row.max_args);
  }
  text += " arguments, got " + std::to_string(given);
  return text;
}

}  // namespace

// Fills slots in three layers, each written over the one before: defaults, then positional values,
// then keywords. slots needs room for param_count values, which call_on_stack ensures when it
// sizes the new locals. A false return may leave some slots written, so the caller drops them.
bool VM::bind_arguments(const FunctionObj& function, const Value* positional, std::uint32_t positional_count,
                        const std::string_view* names, const Value* keyword_values, std::uint32_t keyword_count,
                        Value* slots, Failure* failure) const {
  const FunctionProto& proto = module_.functions[function.proto];
  const std::uint32_t n = proto.param_count;
  // Defaults belong to the last parameters.
  const std::uint32_t first_default = n > function.default_count ? n - function.default_count : 0;
  // With three parameters and two defaults first_default is 1, so the defaults land in slots 1 and
  // 2. The second condition stops the loop at the last parameter if the function holds more
  // defaults than it has parameters.
  for (std::uint32_t i = 0; i < function.default_count && first_default + i < n; ++i) {
    slots[first_default + i] = function.defaults()[i];
  }
  // Just the first n values are copied, so surplus arguments never run past the parameter slots.
  // They are reported after the keywords have been looked at.
  std::copy(positional, positional + std::min(positional_count, n), slots);
  for (std::uint32_t k = 0; k < keyword_count; ++k) {
    // The parameters are the first n locals, so the slot where the name matches is also the
    // parameter's place in the frame. The size test covers a function whose name table is shorter
    // than its parameter list; reaching n means no parameter has that name.
    std::uint32_t slot = 0;
    while (slot < n && !(slot < proto.local_names.size() && name_text(proto.local_names[slot]) == names[k])) ++slot;
    if (slot == n) {
      return fail(failure, RuntimeErrorKind::argument_mismatch,
                  "unexpected keyword argument '" + std::string(names[k]) + "'");
    }
    slots[slot] = keyword_values[k];
  }
  // Tested last, so a call with both a surplus argument and an unknown keyword reports the
  // keyword.
  if (positional_count > n) return fail(failure, RuntimeErrorKind::argument_mismatch, "too many arguments");
  return true;
}

// Shared by call_on_stack and invoke for whatever the host runs. row is used as an index without a
// check when the error text is built, so it must be a valid registry row.
bool VM::call_engine(NativeRef ref, std::int32_t row, const NativeArgs& args, Value* out, Failure* failure) {
  std::string error;
  // Read before the call, so that host_lacked_room can set the refusals of this call apart from
  // earlier ones.
  const std::uint64_t refusals = heap_.frame_refusals();
  if (host && host->call_native(ref, row, args, out, &error)) return true;
  // Taken before the budget test returns, so the host is asked for it on both failure paths.
  bool value_error = host && host->take_value_error();
  // Lack of room takes precedence over the host's own message and error kind.
  if (host_lacked_room(refusals, error)) return detail::fail_frame_budget(failure);
  // Without a host, or with one that left no text, the message falls back to the row's name.
  if (error.empty()) error = std::string(registry_.rows()[row].name) + " failed";
  return fail(failure, value_error ? RuntimeErrorKind::value_error : RuntimeErrorKind::type_error, std::move(error));
}

// Expects the callee at callee_index with the positional values and then the keyword values right
// above it. For builtins, methods and engine calls, true means the result has taken the callee's
// place. For a script function it means just that the frame was pushed; the result comes once the
// loop has run it.
bool VM::call_on_stack(std::uint32_t callee_index, std::uint32_t positional, const std::string_view* names,
                       std::uint32_t keywords, Failure* failure) {
  const Value callee = stack_[callee_index];
  Object* o = object_of(callee);
  const std::uint32_t first = callee_index + 1;
  auto not_callable = [&] { return fail(failure, RuntimeErrorKind::not_callable, to_string(callee) + " is not callable"); };
  if (!o) return not_callable();

  switch (o->kind) {
    case ObjectKind::function: {
      auto* function = static_cast<FunctionObj*>(o);
      const FunctionProto& proto = module_.functions[function->proto];
      // The new locals start where the current ones end, so cutting locals_ back to this size
      // undoes a call that cannot be entered.
      auto locals_base = static_cast<std::uint32_t>(locals_.size());
      // The arguments are bound straight into the new frame's locals.
      locals_.resize(locals_base + std::max<std::uint32_t>(proto.local_count, proto.param_count));
      // Pointing into the operand stack is enough here: binding runs no script code, and the stack
      // is cut after the values have been copied to the locals.
      const Value* args = stack_.data() + first;
      if (!bind_arguments(*function, args, positional, names, args + positional, keywords,
                          locals_.data() + locals_base, failure)) {
        locals_.resize(locals_base);
        return false;
      }
      // Depth is tested after binding, so a call with wrong arguments at the limit reports the
      // arguments.
      if (frames_.size() >= kMaxFrames) {
        locals_.resize(locals_base);
        return fail(failure, RuntimeErrorKind::recursion_error, "maximum call depth exceeded");
      }
      // Drops the callee and its arguments, which now live in the locals.
      stack_.resize(callee_index);
      push_frame(proto, locals_base, callee_index, function);
      return true;
    }

    case ObjectKind::builtin:
    case ObjectKind::method: {
      // Taken before the stack is cut, because the callee's own pushes may overwrite the cells the
      // arguments came from. Positional and keyword values are copied as one block, and the
      // keywords start at offset positional.
      ArgumentCopy args(stack_.data() + first, positional + keywords);
      const CallArgs call{args.data(), positional, names, args.data() + positional, keywords};
      stack_.resize(callee_index);
      Value out;
      bool ok;
      if (o->kind == ObjectKind::builtin) {
        ok = call_builtin(static_cast<BuiltinObj*>(o)->number, call, &out, failure);
      } else {
        // Read at once: the scratch method is filled again by the next method call.
        auto* method = static_cast<MethodObj*>(o);
        const Value receiver = method->receiver;
        const std::uint16_t number = method->method;
        if (method->engine) {
          // For an engine method the number is a registry row. The receiver travels in the
          // arguments, so the other fields of the reference stay at -1.
          ok = call_engine(NativeRef{number, -1, -1, -1, -1}, number,
                           NativeArgs{receiver, call.positional, positional, names, call.keyword_values, keywords},
                           &out, failure);
        } else {
          ok = call_method(number, receiver, call, &out, failure);
        }
      }
      if (!ok) return false;
      stack_.push_back(out);
      return true;
    }

    case ObjectKind::native: {
      auto* native = static_cast<NativeObj*>(o);
      const std::int32_t row = native->ref.row;
      // A handle whose row lies outside the registry is treated as a value that cannot be called.
      if (row < 0 || static_cast<std::size_t>(row) >= registry_.rows().size()) return not_callable();
      const NativeEntry& entry = registry_.rows()[row];
      // The limits are compared with the positional count alone; keywords are passed on for the
      // engine to judge. A variadic row skips the test.
      if (!entry.has(NativeFlags::variadic) && (positional < entry.min_args || positional > entry.max_args)) {
        stack_.resize(callee_index);
        return fail(failure, RuntimeErrorKind::type_error, argument_count_text(entry, positional));
      }
      // A row with a receiver needs the handle's full reference to find its target; a global one
      // is identified by its row alone.
      NativeRef ref = entry.receiver != Receiver::global ? native->ref : NativeRef{row, -1, -1, -1, -1};
      const Value* args = stack_.data() + first;
      Value out;
      bool ok = call_engine(ref, row, NativeArgs{Value{}, args, positional, names, args + positional, keywords},
                            &out, failure);
      // Cut after the engine returns, since args points into the stack during the call.
      stack_.resize(callee_index);
      if (!ok) return false;
      stack_.push_back(out);
      return true;
    }

    default: return not_callable();
  }
}

// Runs the callee to its end and delivers the result through out, unlike call_on_stack, which
// leaves a script function's frame to the loop. No keywords can be passed this way.
bool VM::invoke(const Value& callee, const Value* args, std::uint32_t count, Value* out, Failure* failure) {
  Object* o = object_of(callee);
  if (o) {
    switch (o->kind) {
      case ObjectKind::function: {
        const auto* function = static_cast<const FunctionObj*>(o);
        // A one-parameter function without defaults called with one value goes straight in; a
        // default or a different count sends the call through call_value.
        if (function->default_count == 0 && function->proto < module_.functions.size() &&
            module_.functions[function->proto].param_count == count) {
          // Arguments that fill the parameters exactly are the bound ones as they
          // stand: a sort's key, a map's or a filter's function is entered without
          // the binding's copy (call_value's path for every other call).
          RunResult result = execute(function->proto, std::span<const Value>(args, count), static_cast<FunctionObj*>(o));
          if (result.error.failed()) return fail(failure, result.error.kind, std::move(result.error.message));
          if (out) *out = result.value;
          return true;
        }
        RuntimeError error;
        if (call_value(callee, std::span<const Value>(args, count), out, &error)) return true;
        return fail(failure, error.kind, std::move(error.message));
      }
      case ObjectKind::builtin:
        return call_builtin(static_cast<BuiltinObj*>(o)->number, CallArgs{args, count, nullptr, nullptr, 0}, out,
                            failure);
      case ObjectKind::native: {
        auto* native = static_cast<NativeObj*>(o);
        const std::int32_t row = native->ref.row;
        // Without a host, or for a row that is not a function, the break leads to the "not
        // callable" error at the end.
        if (!host || row < 0 || static_cast<std::size_t>(row) >= registry_.rows().size() ||
            registry_.rows()[row].kind != NativeKind::function) {
          break;
        }
        NativeRef ref = registry_.rows()[row].receiver != Receiver::global ? native->ref : NativeRef{row, -1, -1, -1, -1};
        return call_engine(ref, row, NativeArgs{Value{}, args, count, nullptr, nullptr, 0}, out, failure);
      }
      case ObjectKind::method: {
        auto* method = static_cast<MethodObj*>(o);
        const Value receiver = method->receiver;
        const std::uint16_t number = method->method;
        if (!method->engine) return call_method(number, receiver, CallArgs{args, count, nullptr, nullptr, 0}, out, failure);
        return call_engine(NativeRef{number, -1, -1, -1, -1}, number,
                           NativeArgs{receiver, args, count, nullptr, nullptr, 0}, out, failure);
      }
      default: break;
    }
  }
  return fail(failure, RuntimeErrorKind::not_callable,
              std::string("'") + detail::type_name(callee) + "' object is not callable");
}

// Captures hold values, not links to the local, so an assignment to a captured local reaches the
// function only when it is copied in again here. Both slots count from the current frame's locals.
void VM::rebind_upvalue(std::uint32_t function_slot, std::uint32_t capture, std::uint32_t value_slot) {
  const std::uint32_t base = frames_.back().locals_base;
  FunctionObj* function = as_function(locals_[base + function_slot]);
  // A slot that holds no function, or a capture number beyond its captures, is passed over without
  // an error.
  if (!function || capture >= function->capture_count) return;
  const Value value = locals_[base + value_slot];
  Value& held = function->captures()[capture];
  // A function in the frame region takes the value as it is. One that outlives the tick goes
  // through store_lasting, so that it never points into the frame region.
  if (function->in_frame()) {
    held = value;
    return;
  }
  heap_.store_lasting(held, value);
}

bool VM::exec_call(Opcode op, std::uint32_t operand, Failure* failure) {
  const auto height = static_cast<std::uint32_t>(stack_.size());
  switch (op) {
    case Opcode::call: {
      // The count takes the low eight bits. With ten values on the stack and two arguments the
      // callee is at 7 and the arguments at 8 and 9.
      const std::uint32_t positional = operand & 0xFF;
      return call_on_stack(height - positional - 1, positional, nullptr, 0, failure);
    }

    case Opcode::call_keyword: {
      const std::uint32_t positional = operand & 0xFF;
      // An operand of 0x00050102 means two positional values, one keyword value and name list 5.
      const std::uint32_t keywords = (operand >> 8) & 0xFF;
      const KeywordNames& names = keyword_names_for(static_cast<std::uint16_t>(operand >> 16));
      // bind_arguments reads one name per keyword value, so the counts must agree before the call
      // goes on.
      if (names.size() != keywords) {
        return fail(failure, RuntimeErrorKind::not_implemented_error, "keyword names do not match the call");
      }
      return call_on_stack(height - positional - keywords - 1, positional, names.data(), keywords, failure);
    }

    case Opcode::call_method: {
      // The receiver lies where a plain call has its callee. Each successful lookup below puts
      // something callable in that cell and hands over to call_on_stack. The order is native
      // child, member of an engine type, built-in container method, then the registry's entity or
      // global members.
      const std::uint32_t name = operand & 0xFFFF;
      const std::uint32_t positional = (operand >> 16) & 0xFF;
      const std::uint32_t callee_index = height - positional - 1;
      const Value receiver = stack_[callee_index];
      const std::string_view text = name_text(name);
      const auto& rows = registry_.rows();
      Object* o = object_of(receiver);
      int member = -1;

      if (o && o->kind == ObjectKind::native) {
        const NativeRef& parent = static_cast<NativeObj*>(o)->ref;
        int child = registry_.find_child(parent.row, text);
        if (child >= 0 && rows[child].kind == NativeKind::function) {
          // The handle for the child carries the parent's row and reference fields, so the call
          // still knows which object it was reached through.
          Value handle = native_handle(child, parent.a, parent.row, parent.c, parent.d);
          if (handle.is_nil()) return detail::fail_frame_budget(failure);
          stack_[callee_index] = handle;
          return call_on_stack(callee_index, positional, nullptr, 0, failure);
        }
      }
      if (o && o->kind == ObjectKind::engine) {
        const std::int32_t type = static_cast<EngineObj*>(o)->type;
        if (type >= 0 && static_cast<std::size_t>(type) < rows.size() && rows[type].result_receiver != Receiver::global) {
          member = registry_.find_member(rows[type].result_receiver, text);
        }
      }
      if (member < 0 && o && (o->kind == ObjectKind::string || o->kind == ObjectKind::list ||
                              o->kind == ObjectKind::dict || o->kind == ObjectKind::tuple)) {
        // A cache by name number: -2 means not looked up yet, any other negative value means no
        // container method has this name. The text is thus compared just once per name.
        std::int16_t& id = method_ids_[name];
        if (id == -2) id = static_cast<std::int16_t>(detail::method_number(text));
        if (id >= 0 && detail::method_applies(o, static_cast<std::uint16_t>(id))) {
          // One shared method object serves these calls without an allocation. That works because
          // call_on_stack copies its fields out before the callee runs.
          scratch_method_.receiver = receiver;
          scratch_method_.method = static_cast<std::uint16_t>(id);
          scratch_method_.engine = 0;
          stack_[callee_index] = Value::object(&scratch_method_);
          return call_on_stack(callee_index, positional, nullptr, 0, failure);
        }
      }
      if (member < 0) {
        // The last resort: entities are searched under entity, every other receiver under global,
        // and a row counts only if it is a function.
        int row = registry_.find_member(receiver.is_entity() ? Receiver::entity : Receiver::global, text);
        if (row >= 0 && rows[row].kind == NativeKind::function) member = row;
      }
      if (member < 0) {
        return fail(failure, RuntimeErrorKind::attribute_error,
                    to_string(receiver) + " has no method '" + std::string(text) + "'");
      }
      scratch_method_.receiver = receiver;
      scratch_method_.method = static_cast<std::uint16_t>(member);
      // Marks the number as a registry row; with 0 it would be taken for the number of a built-in
      // method.
      scratch_method_.engine = 1;
      stack_[callee_index] = Value::object(&scratch_method_);
      return call_on_stack(callee_index, positional, nullptr, 0, failure);
    }

    case Opcode::call_spread: {
      Value keywords;
      // Bit 0 says that a mapping lies above the positional list. Without it keywords stays nil.
      if (operand & 1) {
        keywords = stack_.back();
        stack_.pop_back();
      }
      const Value list = stack_.back();
      stack_.pop_back();
      const Value* items = nullptr;
      std::uint32_t count = 0;
      if (!detail::as_sequence(list, &items, &count)) {
        return detail::fail_wrong_type(failure, list, "argument after * must be an iterable");
      }
      // With the list and mapping popped the callee is on top, and the unpacked items go right
      // above it, as call_on_stack expects.
      const auto callee_index = static_cast<std::uint32_t>(stack_.size() - 1);
      stack_.append(items, items + count);
      if (keywords.is_nil()) return call_on_stack(callee_index, count, nullptr, 0, failure);

      DictObj* dict = as_dict(keywords);
      if (!dict || dict->is_set()) {
        return fail(failure, RuntimeErrorKind::type_error,
                    std::string("argument after ** must be a mapping, not ") + detail::type_name(keywords));
      }
      // The names live in the tick's queue, so nested calls cannot disturb them.
      KeywordNames& names = queue_keyword_names();
      // A name and its value are added in the same step, so names[i] belongs to the value at count
      // + i above the callee's cell. Entries not in state 1 hold no pair and are skipped.
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        const DictEntry& entry = dict->entries[i];
        if (entry.state != 1) continue;
        if (!as_string(entry.key)) return fail(failure, RuntimeErrorKind::type_error, "keywords must be strings");
        names.push_back(keep_keyword_text(string_of(entry.key)));
        stack_.push_back(entry.value);
      }
      return call_on_stack(callee_index, count, names.data(), static_cast<std::uint32_t>(names.size()), failure);
    }

    case Opcode::make_function: {
      // An operand of 0x01020005 means function 5 with two defaults and one captured value.
      const std::uint32_t proto = operand & 0xFFFF;
      const std::uint32_t defaults = (operand >> 16) & 0xFF;
      const std::uint32_t captures = operand >> 24;
      FunctionObj* function = heap_.new_function(proto, static_cast<std::uint16_t>(captures),
                                                 static_cast<std::uint16_t>(defaults), false);
      if (!function) return detail::fail_frame_budget(failure);
      // Defaults lie below the captured values; the object keeps them in that order too.
      std::copy(stack_.end() - (defaults + captures), stack_.end(), function->defaults());
      // Popped only after the copy, so a refused allocation leaves the stack as it was.
      stack_.resize(height - defaults - captures);
      stack_.push_back(Value::object(function));
      return true;
    }

    case Opcode::make_closure:
      return fail(failure, RuntimeErrorKind::not_implemented_error, "module predates the current format");

    case Opcode::rebind_upvalue:
      rebind_upvalue(operand & 0xFF, (operand >> 8) & 0xFF, (operand >> 16) & 0xFF);
      return true;

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

}  // namespace tavlo_script
