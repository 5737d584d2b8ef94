// The quickening pass: finds the runs the interpreter does in one step and marks
// their first byte (see quickening.h).

#include "script/vm/quickening.h"

#include "script/front/verifier.h"

namespace tavlo_script {

namespace {

bool is_ordering(std::uint8_t byte) {
  return byte >= static_cast<std::uint8_t>(Opcode::compare_eq) && byte <= static_cast<std::uint8_t>(Opcode::compare_ge);
}

// The code of one function, read one instruction start at a time.
class Runs {
 public:
  explicit Runs(const std::vector<std::uint8_t>& code) : code_(code) {}

  // Whether the opcodes `ops` follow one another from `at`, each whole inside the code.
  bool follows(std::size_t at, std::initializer_list<Opcode> ops) const {
    for (Opcode op : ops) {
      if (at >= code_.size() || code_[at] != static_cast<std::uint8_t>(op)) return false;
      at += 1 + operand_size(op);
    }
    return at <= code_.size();
  }
  // The comparison at `at` followed by jump_if_false, both whole inside the code.
  bool ordering_then_jump(std::size_t at) const {
    return at + 4 <= code_.size() && is_ordering(code_[at]) &&
           code_[at + 1] == static_cast<std::uint8_t>(Opcode::jump_if_false);
  }
  std::uint8_t at(std::size_t offset) const { return code_[offset]; }

 private:
  const std::vector<std::uint8_t>& code_;
};

std::uint8_t quick(QuickOp op) { return static_cast<std::uint8_t>(op); }

// The arithmetic at `next` whose right operand was just loaded: the first of
// the four (add, subtract, multiply, divide) internal opcodes from `first`, or 0.
std::uint8_t top_arithmetic(const Runs& runs, std::size_t next, QuickOp first) {
  static constexpr Opcode kOperators[] = {Opcode::add, Opcode::subtract, Opcode::multiply, Opcode::divide};
  for (std::uint8_t k = 0; k < 4; ++k) {
    if (runs.follows(next, {kOperators[k]})) return static_cast<std::uint8_t>(quick(first) + k);
  }
  return 0;
}

// The comparison and jump_if_false at `next` whose right operand was just
// loaded: the first of the six (== .. >=) internal opcodes from `first`, or 0.
std::uint8_t top_jump(const Runs& runs, std::size_t next, QuickOp first) {
  if (!runs.ordering_then_jump(next)) return 0;
  return static_cast<std::uint8_t>(quick(first) + (runs.at(next) - static_cast<std::uint8_t>(Opcode::compare_eq)));
}

// The internal opcode for the run starting with the load_local at `at`, or 0.
std::uint8_t local_run(const Runs& runs, std::size_t at) {
  const std::size_t next = at + 2;
  if (runs.follows(next, {Opcode::load_local})) {
    const std::size_t third = next + 2;
    if (runs.ordering_then_jump(third)) {
      return static_cast<std::uint8_t>(quick(QuickOp::locals_eq_jump) + (runs.at(third) - static_cast<std::uint8_t>(Opcode::compare_eq)));
    }
    if (runs.follows(third, {Opcode::add, Opcode::store_local})) return quick(QuickOp::locals_add_store);
    if (runs.follows(third, {Opcode::subtract, Opcode::store_local})) return quick(QuickOp::locals_subtract_store);
    if (runs.follows(third, {Opcode::multiply, Opcode::store_local})) return quick(QuickOp::locals_multiply_store);
    if (runs.follows(third, {Opcode::load_index})) return quick(QuickOp::local_local_index);
    if (runs.follows(third, {Opcode::store_index})) return quick(QuickOp::local_local_store_index);
    if (runs.follows(third, {Opcode::add})) return quick(QuickOp::locals_add);
    if (runs.follows(third, {Opcode::subtract})) return quick(QuickOp::locals_subtract);
    if (runs.follows(third, {Opcode::multiply})) return quick(QuickOp::locals_multiply);
    return 0;
  }
  if (runs.follows(next, {Opcode::load_small_int})) {
    const std::size_t third = next + 2;
    if (runs.ordering_then_jump(third)) {
      return static_cast<std::uint8_t>(quick(QuickOp::local_small_eq_jump) +
                                       (runs.at(third) - static_cast<std::uint8_t>(Opcode::compare_eq)));
    }
    if (runs.follows(third, {Opcode::modulo, Opcode::load_small_int}) && runs.ordering_then_jump(third + 3)) {
      const std::uint8_t comparison = runs.at(third + 3);
      if (comparison == static_cast<std::uint8_t>(Opcode::compare_eq)) return quick(QuickOp::local_modulo_eq_jump);
      if (comparison == static_cast<std::uint8_t>(Opcode::compare_ne)) return quick(QuickOp::local_modulo_ne_jump);
    }
    if (runs.follows(third, {Opcode::add, Opcode::store_local}) && runs.at(third + 2) == runs.at(at + 1)) {
      return quick(QuickOp::local_add_small_store);
    }
    if (runs.follows(third, {Opcode::load_index})) return quick(QuickOp::local_small_index);
    if (runs.follows(third, {Opcode::store_index})) return quick(QuickOp::local_small_store_index);
    if (runs.follows(third, {Opcode::add})) return quick(QuickOp::local_small_add);
    if (runs.follows(third, {Opcode::subtract})) return quick(QuickOp::local_small_subtract);
    if (runs.follows(third, {Opcode::multiply})) return quick(QuickOp::local_small_multiply);
    if (runs.follows(third, {Opcode::floor_divide})) return quick(QuickOp::local_small_floor_divide);
    if (runs.follows(third, {Opcode::modulo})) return quick(QuickOp::local_small_modulo);
    return 0;
  }
  if (runs.follows(next, {Opcode::load_const})) {
    const std::size_t third = next + 3;
    if (runs.ordering_then_jump(third)) {
      return static_cast<std::uint8_t>(quick(QuickOp::local_const_eq_jump) +
                                       (runs.at(third) - static_cast<std::uint8_t>(Opcode::compare_eq)));
    }
    if (runs.follows(third, {Opcode::load_index})) return quick(QuickOp::local_const_index);
    if (runs.follows(third, {Opcode::store_index})) return quick(QuickOp::local_const_store_index);
    return 0;
  }
  if (runs.follows(next, {Opcode::load_index})) return quick(QuickOp::local_index);
  if (runs.follows(next, {Opcode::store_local})) return quick(QuickOp::local_store);
  return top_arithmetic(runs, next, QuickOp::local_top_add);
}

// The internal opcode for the run starting with the load_global at `at`, or 0.
std::uint8_t global_run(const Runs& runs, std::size_t at) {
  const std::size_t next = at + 3;
  if (runs.follows(next, {Opcode::load_small_int, Opcode::add, Opcode::store_global}) &&
      runs.at(next + 4) == runs.at(at + 1) && runs.at(next + 5) == runs.at(at + 2)) {
    return quick(QuickOp::global_add_small_store);
  }
  if (runs.follows(next, {Opcode::load_local, Opcode::load_index})) return quick(QuickOp::global_local_index);
  if (const std::uint8_t run = top_jump(runs, next, QuickOp::global_top_eq_jump)) return run;
  if (const std::uint8_t run = top_arithmetic(runs, next, QuickOp::global_top_add)) return run;
  // Only a local that starts no run of its own: the run would be skipped.
  if (runs.follows(next, {Opcode::load_local}) && local_run(runs, next) == 0 &&
      !runs.follows(next + 2, {Opcode::load_local})) {
    return quick(QuickOp::global_local);
  }
  return 0;
}

// The internal opcode for a load_const (`constant`) or load_small_int at `at`
// whose value is the right operand of the operator that follows, where no
// top_arithmetic step takes it, or 0.
std::uint8_t operand_run(const Runs& runs, std::size_t at, bool constant) {
  const std::size_t next = at + (constant ? 3 : 2);
  if (constant) {
    if (runs.follows(next, {Opcode::floor_divide})) return quick(QuickOp::const_floor_divide);
    if (runs.follows(next, {Opcode::modulo})) return quick(QuickOp::const_modulo);
    if (runs.follows(next, {Opcode::bit_and})) return quick(QuickOp::const_bit_and);
    return 0;
  }
  if (runs.follows(next, {Opcode::add})) return quick(QuickOp::small_add);
  if (runs.follows(next, {Opcode::subtract})) return quick(QuickOp::small_subtract);
  if (runs.follows(next, {Opcode::multiply})) return quick(QuickOp::small_multiply);
  if (runs.follows(next, {Opcode::floor_divide})) return quick(QuickOp::small_floor_divide);
  if (runs.follows(next, {Opcode::modulo})) return quick(QuickOp::small_modulo);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> quicken(const Module& module, std::uint32_t function) {
  if (!verify_function(module, function).ok()) return {};
  const std::vector<std::uint8_t>& plain = module.functions[function].code;
  std::vector<std::uint8_t> code = plain;
  const Runs runs(plain);
  // The verifier has vouched that instructions decode one after another to the end.
  std::size_t previous_plain_local = plain.size();  // a plain load_local just before, if any
  for (std::size_t at = 0; at < plain.size(); at += 1 + operand_size(opcode_from_byte(plain[at]))) {
    const auto op = opcode_from_byte(plain[at]);
    if (op == Opcode::load_local) {
      const std::uint8_t run = local_run(runs, at);
      if (run != 0) {
        code[at] = run;
        previous_plain_local = plain.size();
      } else if (previous_plain_local + 2 == at) {
        // Two plain loads in a row: the first takes both.
        code[previous_plain_local] = quick(QuickOp::local_local);
        code[at] = quick(QuickOp::local);
        previous_plain_local = plain.size();
      } else {
        code[at] = quick(QuickOp::local);
        previous_plain_local = at;
      }
      continue;
    }
    previous_plain_local = plain.size();
    if (op == Opcode::load_global) {
      if (const std::uint8_t run = global_run(runs, at)) code[at] = run;
      continue;
    }
    if (op == Opcode::load_const) {
      std::uint8_t run = top_jump(runs, at + 3, QuickOp::const_top_eq_jump);
      if (run == 0) run = top_arithmetic(runs, at + 3, QuickOp::const_top_add);
      if (run == 0) run = operand_run(runs, at, true);
      if (run != 0) code[at] = run;
      continue;
    }
    if (op == Opcode::load_small_int) {
      std::uint8_t run = top_jump(runs, at + 2, QuickOp::small_top_eq_jump);
      if (run == 0) run = operand_run(runs, at, false);
      if (run != 0) code[at] = run;
      continue;
    }
    if (op == Opcode::jump) {
      const auto offset = static_cast<std::int16_t>(plain[at + 1] | (plain[at + 2] << 8));
      const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(at) + 3 + offset;
      if (offset < 0 && target >= 0 && runs.follows(static_cast<std::size_t>(target), {Opcode::for_iter_next})) {
        code[at] = quick(QuickOp::jump_back_iter);
      }
      continue;
    }
    if (op == Opcode::load_true && runs.follows(at + 1, {Opcode::jump_if_false})) {
      code[at] = quick(QuickOp::true_jump_if_false);
    }
    if (op == Opcode::unpack_sequence && plain[at + 1] != 0) {
      // Every name of the unpacking a local: the stores need no look at run time.
      bool stores = true;
      for (std::size_t name = 0; stores && name < plain[at + 1]; ++name) {
        stores = runs.follows(at + 2 + 2 * name, {Opcode::store_local});
      }
      if (stores) code[at] = quick(QuickOp::unpack_locals);
    }
  }
  return code;
}

}  // namespace tavlo_script
