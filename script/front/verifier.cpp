/*
 * Walks the bytecode of a function without running it, following its control flow and tracking how
 * many values the operand stack would hold before each instruction. `verify_module` checks the
 * entry and module-body indexes, then sends each function through `verify_function`, which runs a
 * `StackWalk` against the declared `max_stack`. `measure_stack` runs the same walk but records the
 * deepest stack instead of limiting it. The walk first decodes the code from front to back to mark
 * instruction starts, then follows paths from offset 0, and it stops at the first error.
 */
#include "script/front/verifier.h"

#include <algorithm>
#include <vector>

#include "script/front/opcodes.h"

namespace tavlo_script {
namespace {

// Cannot collide with a recorded depth, since `step` rejects negative depths before they reach
// `merge`.
constexpr std::int64_t kUnknownDepth = -1;

// The function index stays 0 here because the walk knows just the prototype; `verify_function`
// fills it in.
VerifyResult fail(VerifyError error, std::size_t offset) {
  return VerifyResult{error, 0, static_cast<std::uint32_t>(offset)};
}

// Checks the constant index and then the name index behind it, so a caller that gets true may read
// `module.names` directly.
bool is_string_constant(const Module& module, std::uint32_t index) {
  return index < module.constants.size() && module.constants[index].kind == ConstantKind::string &&
         module.constants[index].string_index < module.names.size();
}

// The number of names a keyword-call constant lists, or -1 when it is not a string.
std::int64_t keyword_name_count(const Module& module, std::uint32_t constant_index) {
  if (!is_string_constant(module, constant_index)) return -1;
  const std::string& text = module.names[module.constants[constant_index].string_index];
  if (text.empty()) return 0;
  // Names are joined by the byte 0x1F, so two names hold one separator and give 1 + 1 = 2. Empty
  // text has to return earlier, or it would count as one name.
  return 1 + std::count(text.begin(), text.end(), '\x1F');
}

// The operand check of one instruction reached with `depth` values on the stack.
VerifyError check_operand(const Module& module, const FunctionProto& function, Opcode op,
                          std::uint32_t operand, std::int64_t depth) {
  // Some instructions pack several fields into one operand. The opcode decides which of these
  // slices, if any, has a meaning.
  const std::uint32_t low16 = operand & 0xFFFFu;
  const std::uint32_t byte0 = operand & 0xFFu;
  const std::uint32_t byte1 = (operand >> 8) & 0xFFu;
  const std::uint32_t byte2 = (operand >> 16) & 0xFFu;
  const auto names = module.names.size();
  const auto locals = function.local_count;
  bool in_range = true;
  switch (op) {
    case Opcode::load_const: in_range = operand < module.constants.size(); break;
    // The interpreter formats with the text of the format-specification constant.
    case Opcode::format_value: in_range = is_string_constant(module, operand); break;
    // The interpreter pairs keyword values with the names the constant lists.
    case Opcode::call_keyword: in_range = keyword_name_count(module, operand >> 16) == byte1; break;
    case Opcode::load_local:
    case Opcode::store_local:
    case Opcode::delete_local: in_range = operand < locals; break;
    case Opcode::call_method: in_range = low16 < names; break;
    case Opcode::load_component:
    case Opcode::has_component: in_range = operand < module.components.size(); break;
    case Opcode::load_field:
    case Opcode::store_field:
      // The component test must come first: its short circuit keeps `components[low16]` from being
      // read out of range.
      in_range = low16 < module.components.size() && byte2 < module.components[low16].fields.size();
      break;
    case Opcode::make_function:
    case Opcode::make_closure:
      if (low16 >= module.functions.size()) return VerifyError::bad_function_index;
      break;
    case Opcode::rebind_upvalue: in_range = byte0 < locals && byte2 < locals; break;
    // The interpreter pops at most three parts, so more would break the stack count.
    case Opcode::build_slice: in_range = operand <= 3; break;
    // The target container sits `operand` entries below the popped values.
    case Opcode::list_append:
    case Opcode::set_add:
    case Opcode::list_extend:
    // One popped value plus the container make 2, so operand 0 needs depth 2 and operand 3 needs
    // depth 5. The sum is 64-bit, so a huge operand cannot wrap round to a small requirement.
    case Opcode::dict_merge: in_range = depth >= std::int64_t{operand} + 2; break;
    // Needs one entry more than the cases above, because a key and a value lie over the container.
    case Opcode::dict_insert: in_range = depth >= std::int64_t{operand} + 3; break;
    default:
      if (has_name_operand(op)) in_range = operand < names;
      break;
  }
  return in_range ? VerifyError::ok : VerifyError::operand_out_of_range;
}

// One walk over one function. It keeps references to the module and the prototype, so both must
// outlive it.
class StackWalk {
 public:
  StackWalk(const Module& module, const FunctionProto& function, bool measuring)
      : module_(module), function_(function), measuring_(measuring) {}

  // Decoding the whole code first lets `step` test a jump target with one lookup in `starts_`. The
  // loop ends because `merge` queues an offset just once, when its depth is first recorded.
  VerifyResult run() {
    const std::vector<std::uint8_t>& code = function_.code;
    if (code.empty()) return fail(VerifyError::no_code, 0);
    if (function_.param_count > function_.local_count) return fail(VerifyError::too_many_parameters, 0);

    starts_.assign(code.size(), 0);
    for (std::size_t offset = 0; offset < code.size();) {
      if (!is_opcode(code[offset])) return fail(VerifyError::unknown_opcode, offset);
      std::uint8_t size = operand_size(opcode_from_byte(code[offset]));
      // `offset` is below the size, so the subtraction cannot wrap. With 8 bytes of code, an
      // instruction at offset 5 has 8 - 5 - 1 = 2 bytes left, and a 3-byte operand is refused.
      if (code.size() - offset - 1 < size) return fail(VerifyError::truncated_instruction, offset);
      starts_[offset] = 1;
      offset += 1 + size;
    }

    depths_.assign(code.size(), kUnknownDepth);
    depths_[0] = 0;
    work_.push_back(0);
    while (!work_.empty()) {
      std::size_t p = work_.back();
      work_.pop_back();
      VerifyResult result = step(p);
      if (!result.ok()) return result;
    }
    return VerifyResult{};
  }

  std::int64_t max_depth() const { return max_depth_; }

 private:
  // Checks the instruction at `p` at its recorded depth, then passes the resulting depth to each
  // successor through `merge`.
  VerifyResult step(std::size_t p) {
    const std::vector<std::uint8_t>& code = function_.code;
    const std::int64_t d = depths_[p];
    const Opcode op = opcode_from_byte(code[p]);
    const std::uint8_t size = operand_size(op);
    const std::uint32_t operand = read_operand(code.data() + p + 1, size);

    VerifyError operand_error = check_operand(module_, function_, op, operand, d);
    if (operand_error != VerifyError::ok) return fail(operand_error, p);
    // The net effect alone would miss this: an instruction that pops two and pushes one at depth 1
    // ends at depth 0, yet reads below the stack.
    if (d < std::int64_t{stack_pop_count(op, operand)}) return fail(VerifyError::stack_underflow, p);
    // A return has no successor, so the path ends here, whatever depth is left.
    if (op == Opcode::return_ || op == Opcode::return_nil) return VerifyResult{};

    std::size_t next = p + 1 + size;
    // An unconditional jump never falls through, so it may be the last instruction. Other branches
    // continue on both edges.
    if (op != Opcode::jump) {
      std::int32_t effect = stack_effect(op);
      if (effect == kEffectByOperand) effect = stack_effect_with_operand(op, operand);
      const std::int64_t e = d + effect;
      if (e < 0) return fail(VerifyError::stack_underflow, p);
      if (!reach_depth(e)) return fail(VerifyError::stack_overflow, p);
      if (next >= code.size()) return fail(VerifyError::falls_off_end, p);
      if (!starts_[next]) return fail(VerifyError::bad_jump_target, p);
      if (!merge(next, e)) return fail(VerifyError::inconsistent_depth, next);
    }
    if (is_branch(op)) {
      // The target stays signed until its range is checked, so a jump to before offset 0 shows up
      // as negative.
      const std::int64_t t = branch_target(p, operand);
      if (t < 0 || t >= static_cast<std::int64_t>(code.size())) return fail(VerifyError::bad_jump_target, p);
      // Computed from `d`, not `e`, because a branch may leave a different depth when taken than
      // when it falls through.
      const std::int64_t b = d + branch_stack_effect(op);
      if (b < 0) return fail(VerifyError::stack_underflow, p);
      if (!reach_depth(b)) return fail(VerifyError::stack_overflow, p);
      const auto target = static_cast<std::size_t>(t);
      if (!starts_[target]) return fail(VerifyError::bad_jump_target, p);
      if (!merge(target, b)) return fail(VerifyError::inconsistent_depth, target);
    }
    return VerifyResult{};
  }

  // Checks the depth against the declared maximum, or raises the measured one.
  bool reach_depth(std::int64_t depth) {
    if (measuring_) {
      max_depth_ = std::max(max_depth_, depth);
      return true;
    }
    return depth <= function_.max_stack;
  }

  // The first path to arrive fixes the depth of an instruction, and later ones must agree. A loop
  // whose body leaves one extra value comes back to its head one deeper and is rejected.
  bool merge(std::size_t offset, std::int64_t depth) {
    if (depths_[offset] == kUnknownDepth) {
      depths_[offset] = depth;
      work_.push_back(offset);
      return true;
    }
    return depths_[offset] == depth;
  }

  const Module& module_;
  const FunctionProto& function_;
  const bool measuring_;
  std::vector<std::uint8_t> starts_;
  // Depth before the instruction at each offset; offsets not reached, or inside an instruction,
  // stay at `kUnknownDepth`.
  std::vector<std::int64_t> depths_;
  std::vector<std::size_t> work_;
  std::int64_t max_depth_ = 0;
};

}  // namespace

std::string_view verify_error_message(VerifyError error) {
  // Indexed by the numeric value of `VerifyError`, so the order must follow the enum, and a new
  // error needs its text at the same position.
  static constexpr std::string_view kMessages[] = {
      "ok",
      "function has no code",
      "unknown opcode",
      "instruction runs past the end of the code",
      "operand indexes outside its table",
      "jump target is not an instruction boundary",
      "operand stack underflows",
      "operand stack exceeds the declared maximum",
      "two paths reach one instruction at different stack depths",
      "control reaches the end of a function without returning",
      "function index is out of range",
      "more parameters than locals",
  };
  auto index = static_cast<std::size_t>(error);
  return index < std::size(kMessages) ? kMessages[index] : "unknown verification error";
}

VerifyResult verify_function(const Module& module, std::uint32_t index) {
  if (index >= module.functions.size()) return VerifyResult{VerifyError::bad_function_index, index, 0};
  VerifyResult result = StackWalk(module, module.functions[index], false).run();
  if (!result.ok()) result.function = index;
  return result;
}

VerifyResult verify_module(const Module& module) {
  const auto count = module.functions.size();
  if (count == 0 || module.entry_function >= count) return VerifyResult{VerifyError::bad_function_index, 0, 0};
  for (std::uint32_t body : module.module_bodies) {
    if (body >= count) return VerifyResult{VerifyError::bad_function_index, body, 0};
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    VerifyResult result = verify_function(module, i);
    if (!result.ok()) return result;
  }
  return VerifyResult{};
}

VerifyResult measure_stack(const Module& module, const FunctionProto& function, std::uint32_t* max) {
  StackWalk walk(module, function, true);
  VerifyResult result = walk.run();
  // Clamps a depth beyond 32 bits instead of letting the cast wrap it to a small number.
  if (max) *max = static_cast<std::uint32_t>(std::min<std::int64_t>(walk.max_depth(), 0xFFFFFFFF));
  return result;
}

}  // namespace tavlo_script
