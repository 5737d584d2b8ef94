// Loads and stores of module globals, engine values named like globals, captured
// values and attributes. A store into a global is where a frame object is copied
// into the persistent region; locals keep values as they are.

#include "script/vm/argument_checks.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

// Resolves the names that bytecode carries as numbers and moves their values between the operand
// stack and wherever they live. A global is sought first in global_slots_, a cache indexed by name
// number, then by text in globals_; a hit is remembered, while a miss is not, so a global defined
// later is still found. Cached entries point at values inside globals_, so code that erases or
// moves one must clear its slot too. A name without a slot falls back to the native registry and
// the host.
Value* VM::global_slot(std::uint32_t name) {
  if (name >= global_slots_.size()) return nullptr;
  if (Value* slot = global_slots_[name]) return slot;
  auto it = globals_.find(name_text(name));
  if (it == globals_.end()) return nullptr;
  return global_slots_[name] = &it->second;
}

namespace {

// Rows that pass are read through the host at once and yield a value; other rows yield a handle
// instead.
bool is_plain_value_row(const NativeEntry& row) {
  return row.kind == NativeKind::property && row.result_receiver == Receiver::global;
}

}  // namespace

// The operand is a name number for globals and attributes, but a capture index for upvalues. False
// means failure was filled in, and popped operands are not put back.
bool VM::exec_load_store(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::load_global: {
      // The script's own globals come first, so one hides a registry entry of the same name.
      if (Value* slot = global_slot(operand)) {
        stack_.push_back(*slot);
        return true;
      }
      std::string_view name = name_text(operand);
      int row = registry_.find(name);
      if (row < 0) {
        std::string message = "'";
        message += name;
        message += "' is not defined";
        return fail(failure, RuntimeErrorKind::name_error, std::move(message));
      }
      if (is_plain_value_row(registry_.rows()[row])) {
        Value out;
        std::string error;
        if (!host) return fail(failure, RuntimeErrorKind::not_implemented_error, std::string(name) + " is not available");
        // Taken before the host call, so that a read that failed for lack of frame room is
        // reported as a budget failure, not as a missing value.
        const std::uint64_t refusals = heap_.frame_refusals();
        if (!host->read_native(NativeRef{row, -1, -1, -1, -1}, row, &out, &error)) {
          if (host_lacked_room(refusals, error)) return detail::fail_frame_budget(failure);
          return fail(failure, RuntimeErrorKind::not_implemented_error,
                      error.empty() ? std::string(name) + " is not available" : error);
        }
        stack_.push_back(out);
        return true;
      }
      Value handle = native_handle(row, -1, -1, -1, -1);
      if (handle.is_nil()) {
        return fail(failure, RuntimeErrorKind::memory_error, "out of memory resolving '" + std::string(name) + "'");
      }
      stack_.push_back(handle);
      return true;
    }

    case Opcode::store_global: {
      Value value = stack_.back();
      stack_.pop_back();
      std::string_view name = name_text(operand);
      Value* slot = global_slot(operand);
      // With a host, a new name such as "a.b" that no package owns goes to the engine; "score", or
      // a name that already has a slot, stays a script global.
      if (!host || slot || name.find('.') == std::string_view::npos || package_owned(name)) {
        if (slot) {
          heap_.store_lasting(*slot, value);
        } else {
          // The first store creates the entry and caches its address for later loads.
          global_slots_[operand] = store_global_slot(name, value);
        }
        return true;
      }
      // An engine value: the host copies what it keeps, so nothing is escaped.
      int row = registry_.find(name);
      if (row < 0) return fail(failure, RuntimeErrorKind::attribute_error, "cannot set '" + std::string(name) + "'");
      if (!registry_.rows()[row].has(NativeFlags::write)) {
        return fail(failure, RuntimeErrorKind::attribute_error, std::string(name) + " is read-only");
      }
      std::string error;
      if (!host->write_native(NativeRef{row, -1, -1, -1, -1}, row, value, &error)) {
        return fail(failure, RuntimeErrorKind::attribute_error,
                    error.empty() ? "cannot set '" + std::string(name) + "'" : error);
      }
      return true;
    }

    case Opcode::load_upvalue: {
      const FunctionObj* closure = frames_.back().closure;
      // With a capture_count of 2, operands 0 and 1 are valid and 2 is refused.
      if (!closure || operand >= closure->capture_count) {
        return fail(failure, RuntimeErrorKind::name_error, "captured variable is missing");
      }
      stack_.push_back(closure->captures()[operand]);
      return true;
    }

    case Opcode::store_upvalue:
      return fail(failure, RuntimeErrorKind::not_implemented_error,
                  "assigning to a captured variable needs 'nonlocal', which Tavlo Script does not have");

    case Opcode::load_attr: {
      Value object = stack_.back();
      stack_.pop_back();
      Value out;
      if (!load_attribute(object, name_text(operand), &out, failure)) return false;
      stack_.push_back(out);
      return true;
    }

    case Opcode::store_attr: {
      // The object lies on top with the value beneath it, so the pops must keep this order.
      Value object = stack_.back();
      stack_.pop_back();
      Value value = stack_.back();
      stack_.pop_back();
      return store_attribute(object, name_text(operand), value, failure);
    }

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

}  // namespace tavlo_script
