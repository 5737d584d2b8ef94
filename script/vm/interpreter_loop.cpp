// The bytecode interpreter loop: fetch, decode, the per-instruction bookkeeping
// and control flow. Everything else is handed to the instruction families
// (interp_*.cpp), one entry point each; only the cheapest cases (locals,
// constants, jumps, and int and float arithmetic that cannot go wrong) are done
// here, before the family code is asked.

#include "script/vm/vm.h"

namespace tavlo_script {

namespace {

struct OperandSizes {
  std::uint8_t size[256];
  OperandSizes() {
    for (unsigned byte = 0; byte < 256; ++byte) size[byte] = operand_size(opcode_from_byte(static_cast<std::uint8_t>(byte)));
  }
};

std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int16_t s16_at(const std::uint8_t* p) { return static_cast<std::int16_t>(u16_at(p)); }

// Int and float results that need no failure path; false sends the instruction
// to its family, which owns every rule (and every message) of the operator.
bool quick_arithmetic(Opcode op, const Value& a, const Value& b, Value* out) {
  if (a.tag == Tag::integer && b.tag == Tag::integer) {
    std::int64_t r;
    bool overflow;
    switch (op) {
      case Opcode::add: overflow = __builtin_add_overflow(a.i, b.i, &r); break;
      case Opcode::subtract: overflow = __builtin_sub_overflow(a.i, b.i, &r); break;
      case Opcode::multiply: overflow = __builtin_mul_overflow(a.i, b.i, &r); break;
      case Opcode::compare_eq: *out = Value::boolean(a.i == b.i); return true;
      case Opcode::compare_ne: *out = Value::boolean(a.i != b.i); return true;
      case Opcode::compare_lt: *out = Value::boolean(a.i < b.i); return true;
      case Opcode::compare_le: *out = Value::boolean(a.i <= b.i); return true;
      case Opcode::compare_gt: *out = Value::boolean(a.i > b.i); return true;
      case Opcode::compare_ge: *out = Value::boolean(a.i >= b.i); return true;
      default: return false;
    }
    if (overflow) return false;
    *out = Value::integer(r);
    return true;
  }
  if (a.tag == Tag::number && b.tag == Tag::number) {
    switch (op) {
      case Opcode::add: *out = Value::number(a.f + b.f); return true;
      case Opcode::subtract: *out = Value::number(a.f - b.f); return true;
      case Opcode::multiply: *out = Value::number(a.f * b.f); return true;
      // Comparisons with a NaN are false, as the C++ operators give them.
      case Opcode::compare_lt: *out = Value::boolean(a.f < b.f); return true;
      case Opcode::compare_le: *out = Value::boolean(a.f <= b.f); return true;
      case Opcode::compare_gt: *out = Value::boolean(a.f > b.f); return true;
      case Opcode::compare_ge: *out = Value::boolean(a.f >= b.f); return true;
      default: return false;
    }
  }
  return false;
}

// Truthiness without a call for the immediate values that conditions mostly test.
bool quick_truthy(const VM& vm, const Value& v) {
  switch (v.tag) {
    case Tag::nil: return false;
    case Tag::boolean: return v.b;
    case Tag::integer: return v.i != 0;
    default: return vm.truthy(v);
  }
}

std::string not_implemented(std::uint8_t byte) {
  std::string message(opcode_name(opcode_from_byte(byte)));
  message += " is not implemented yet";
  return message;
}

}  // namespace

RunResult VM::dispatch(std::uint32_t base_depth) {
  static const OperandSizes kSizes;
  RunResult result;
  Failure failure;
  auto fail = [&](RuntimeErrorKind kind, std::string message) -> RunResult {
    build_error(result.error, kind, std::move(message));
    return std::move(result);
  };

  Frame* frame;
  const std::uint8_t* code;
  std::uint32_t code_size;
  // Frames never move (their array has room for all of them), but the code and the
  // locals do change with the innermost frame, and the locals array may grow
  // under any call that leaves the loop.
  auto refresh = [&] {
    frame = &frames_.back();
    code = frame->proto->code.data();
    code_size = static_cast<std::uint32_t>(frame->proto->code.size());
  };
  auto local = [&](std::uint8_t slot) -> Value& { return locals_[frame->locals_base + slot]; };
  auto pop = [&] {
    Value v = stack_.back();
    stack_.pop_back();
    return v;
  };

  refresh();
  for (;;) {
    const std::uint32_t pc = frame->pc;
    if (pc >= code_size) [[unlikely]] {
      return fail(RuntimeErrorKind::not_implemented_error, "ran off the end of a function");
    }
    const std::uint8_t byte = code[pc];
    frame->instruction_start = pc;
    if (profiling) [[unlikely]] {
      ++profile.instructions;
      ++profile.opcode_counts[byte];
      if (!profile_stack_.empty()) ++profile.functions[profile_stack_.back()].instructions;
    }
    if (debugger_hook_) [[unlikely]] {
      if (debugger_hook_->before_instruction(*this, describe_frame(*frame))) {
        result.stopped = true;
        if (frames_.size() > base_depth) frames_.resize(base_depth);
        if (profiling && profile_stack_.size() > base_depth) profile_stack_.resize(base_depth);
        return result;
      }
      refresh();
    }
    const std::uint8_t size = kSizes.size[byte];
    // A damaged module whose last instruction lacks operand bytes stops here
    // instead of reading past its code.
    if (size > code_size - pc - 1) [[unlikely]] {
      return fail(RuntimeErrorKind::not_implemented_error, "ran off the end of a function");
    }
    const std::uint8_t* operands = code + pc + 1;
    const std::uint32_t next = pc + 1 + size;
    frame->pc = next;
    const Opcode op = opcode_from_byte(byte);

    bool ok;
    switch (op) {
      // ---- control flow ----
      case Opcode::nop: continue;
      case Opcode::pop: stack_.pop_back(); continue;
      case Opcode::dup: {
        Value top = stack_.back();
        stack_.push_back(top);
        continue;
      }
      case Opcode::not_: {
        Value& top = stack_.back();
        top = Value::boolean(!quick_truthy(*this, top));
        continue;
      }
      case Opcode::jump: frame->pc = next + s16_at(operands); continue;
      case Opcode::jump_if_false:
        if (!quick_truthy(*this, pop())) frame->pc = next + s16_at(operands);
        continue;
      case Opcode::jump_if_true:
        if (quick_truthy(*this, pop())) frame->pc = next + s16_at(operands);
        continue;
      case Opcode::jump_if_false_or_pop:
        if (!quick_truthy(*this, stack_.back())) {
          frame->pc = next + s16_at(operands);
        } else {
          stack_.pop_back();
        }
        continue;
      case Opcode::jump_if_true_or_pop:
        if (quick_truthy(*this, stack_.back())) {
          frame->pc = next + s16_at(operands);
        } else {
          stack_.pop_back();
        }
        continue;
      case Opcode::return_:
      case Opcode::return_nil: {
        Value value = op == Opcode::return_ ? pop() : Value{};
        if (profiling && !profile_stack_.empty()) profile_stack_.pop_back();
        const Frame done = frames_.back();
        frames_.pop_back();
        locals_.resize(done.locals_base);
        stack_.resize(done.stack_base);
        if (frames_.size() <= base_depth) {
          result.value = value;
          return result;
        }
        stack_.push_back(value);
        refresh();
        continue;
      }

      // ---- the cheap loads and stores ----
      case Opcode::load_nil: stack_.push_back(Value{}); continue;
      case Opcode::load_true: stack_.push_back(Value::boolean(true)); continue;
      case Opcode::load_false: stack_.push_back(Value::boolean(false)); continue;
      case Opcode::load_small_int: stack_.push_back(Value::integer(static_cast<std::int8_t>(operands[0]))); continue;
      case Opcode::load_const: stack_.push_back(constants_[u16_at(operands)]); continue;
      case Opcode::load_local: stack_.push_back(local(operands[0])); continue;
      case Opcode::store_local: local(operands[0]) = pop(); continue;
      case Opcode::load_global:
        if (Value* slot = global_slots_[u16_at(operands)]) {
          stack_.push_back(*slot);
          continue;
        }
        ok = exec_load_store(op, u16_at(operands), &failure);
        break;

      // ---- the rest of the loads and stores ----
      case Opcode::store_global:
      case Opcode::load_upvalue:
      case Opcode::store_upvalue:
      case Opcode::load_attr:
      case Opcode::store_attr: ok = exec_load_store(op, read_operand(operands, size), &failure); break;

      // ---- calls and functions ----
      case Opcode::call:
      case Opcode::call_keyword:
      case Opcode::call_method:
      case Opcode::call_spread:
      case Opcode::make_function:
      case Opcode::make_closure:
      case Opcode::rebind_upvalue: ok = exec_call(op, read_operand(operands, size), &failure); break;

      // ---- arithmetic, bitwise operators and comparisons ----
      case Opcode::add:
      case Opcode::subtract:
      case Opcode::multiply:
      case Opcode::compare_eq:
      case Opcode::compare_ne:
      case Opcode::compare_lt:
      case Opcode::compare_le:
      case Opcode::compare_gt:
      case Opcode::compare_ge: {
        Value& a = stack_[stack_.size() - 2];
        if (quick_arithmetic(op, a, stack_.back(), &a)) {
          stack_.pop_back();
          continue;
        }
        ok = exec_arithmetic(op, &failure);
        break;
      }
      case Opcode::divide:
      case Opcode::floor_divide:
      case Opcode::modulo:
      case Opcode::power:
      case Opcode::negate:
      case Opcode::positive:
      case Opcode::invert:
      case Opcode::bit_and:
      case Opcode::bit_or:
      case Opcode::bit_xor:
      case Opcode::shift_left:
      case Opcode::shift_right:
      case Opcode::compare_is:
      case Opcode::compare_is_not:
      case Opcode::compare_in:
      case Opcode::compare_not_in: ok = exec_arithmetic(op, &failure); break;

      // ---- building containers and indexing ----
      case Opcode::build_list:
      case Opcode::build_tuple:
      case Opcode::build_dict:
      case Opcode::build_set:
      case Opcode::build_vec2:
      case Opcode::build_slice:
      case Opcode::load_index:
      case Opcode::store_index:
      case Opcode::delete_index: ok = exec_container(op, read_operand(operands, size), &failure); break;

      // ---- iteration, unpacking, comprehension helpers and f-strings ----
      case Opcode::get_iter:
      case Opcode::for_iter_next:
      case Opcode::unpack_sequence:
      case Opcode::unpack_star:
      case Opcode::list_append:
      case Opcode::set_add:
      case Opcode::dict_insert:
      case Opcode::list_extend:
      case Opcode::dict_merge:
      case Opcode::build_string:
      case Opcode::format_value:
      case Opcode::format_dynamic:
      case Opcode::convert_value: ok = exec_iteration(op, read_operand(operands, size), &failure); break;

      // ---- components, entities, deletion and assertions ----
      case Opcode::load_component:
      case Opcode::load_field:
      case Opcode::store_field:
      case Opcode::has_component:
      case Opcode::delete_global:
      case Opcode::delete_local:
      case Opcode::delete_attr:
      case Opcode::assert_:
      case Opcode::assert_message: ok = exec_component(op, read_operand(operands, size), &failure); break;

      // Modules are joined into one package at compile time; nothing is imported
      // while the code runs.
      case Opcode::import_name:
      case Opcode::import_from:
      case Opcode::import_star:
      default: return fail(RuntimeErrorKind::not_implemented_error, not_implemented(byte));
    }
    if (!ok) return fail(failure.kind, std::move(failure.message));
    refresh();
  }
}

}  // namespace tavlo_script
