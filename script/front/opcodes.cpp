/*
 * Turns the opcode list into a table indexed by opcode byte and answers questions about operand
 * length, stack movement and names from it. Fixed figures come straight from the table. Where the
 * operand decides, two switches compute the net effect and the pop count, and they must agree: the
 * effect is values pushed minus values popped.
 */
#include "script/front/opcodes.h"

namespace tavlo_script {
namespace {

struct OpcodeInfo {
  std::string_view name;
  std::uint8_t operand_size;
  std::int8_t effect;  // kEffectByOperand where the operand decides
  std::int8_t pops;    // kEffectByOperand where the operand decides
};

// The operand-decided entries of the list.
constexpr std::int8_t BY = static_cast<std::int8_t>(kEffectByOperand);

#define TAVLO_OPCODE_INFO(name, number, text, size, effect, pops) {text, size, effect, pops},
constexpr OpcodeInfo kOpcodes[kOpcodeCount] = {TAVLO_OPCODES(TAVLO_OPCODE_INFO)};
#undef TAVLO_OPCODE_INFO

// Each row's number is its place in the list, so the enum and the tables agree.
#define TAVLO_OPCODE_IN_PLACE(op, number, text, size, effect, pops) \
  static_assert(static_cast<std::uint8_t>(Opcode::op) == number && kOpcodes[number].name == text);
// If two rows swapped places but kept their numbers, kOpcodes[number] would hold the other row's
// name and the build would stop.
TAVLO_OPCODES(TAVLO_OPCODE_IN_PLACE)
#undef TAVLO_OPCODE_IN_PLACE

constexpr std::int32_t byte_at(std::uint32_t operand, int index) {
  return static_cast<std::int32_t>((operand >> (8 * index)) & 0xFFu);
}

}  // namespace

std::uint8_t operand_size(Opcode op) {
  auto byte = static_cast<std::uint8_t>(op);
  return is_opcode(byte) ? kOpcodes[byte].operand_size : 0;
}

std::int32_t stack_effect(Opcode op) {
  auto byte = static_cast<std::uint8_t>(op);
  return is_opcode(byte) ? kOpcodes[byte].effect : 0;
}

std::int32_t branch_stack_effect(Opcode op) {
  switch (op) {
    // Taken, these jumps keep the tested value; they pop it only when falling through, hence 0
    // here against -1 in the table.
    case Opcode::jump_if_false_or_pop:
    case Opcode::jump_if_true_or_pop: return 0;
    // The taken branch drops the exhausted iterator and pushes nothing.
    case Opcode::for_iter_next: return -1;
    default: return stack_effect(op);
  }
}

std::int32_t stack_effect_with_operand(Opcode op, std::uint32_t operand) {
  // Operands are at most 16 bits wide where used whole, so the arithmetic fits.
  const auto whole = static_cast<std::int64_t>(operand);
  switch (op) {
    case Opcode::build_slice:
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set:
    case Opcode::build_string: return static_cast<std::int32_t>(1 - whole);
    // The callee and its arguments go and one result comes: with 2 arguments, 3 popped and 1
    // pushed gives -2.
    case Opcode::call: return static_cast<std::int32_t>(-whole);
    // Bytes 0 and 1 hold the name index, so the argument count is byte 2.
    case Opcode::call_method: return -byte_at(operand, 2);
    case Opcode::call_keyword: return -(byte_at(operand, 0) + byte_at(operand, 1));
    case Opcode::build_dict: return static_cast<std::int32_t>(1 - 2 * whole);
    case Opcode::unpack_sequence: return static_cast<std::int32_t>(whole - 1);
    // Pops 1 and pushes before + 1 + after, the extra one for the starred part, so the ones
    // cancel: 1 before and 2 after gives 3.
    case Opcode::unpack_star: return byte_at(operand, 0) + byte_at(operand, 1);
    case Opcode::call_spread: return -1 - static_cast<std::int32_t>(operand & 1u);
    case Opcode::make_function: return 1 - byte_at(operand, 2) - byte_at(operand, 3);
    case Opcode::make_closure: return 1 - byte_at(operand, 2);
    default: return stack_effect(op);
  }
}

std::uint32_t stack_pop_count(Opcode op, std::uint32_t operand) {
  switch (op) {
    case Opcode::build_slice:
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set:
    case Opcode::build_string: return operand;
    case Opcode::build_dict: return 2 * operand;
    case Opcode::call: return 1 + operand;
    case Opcode::call_method: return 1 + static_cast<std::uint32_t>(byte_at(operand, 2));
    case Opcode::call_keyword:
      return 1 + static_cast<std::uint32_t>(byte_at(operand, 0) + byte_at(operand, 1));
    case Opcode::call_spread: return 2 + (operand & 1u);
    case Opcode::make_function:
      return static_cast<std::uint32_t>(byte_at(operand, 2) + byte_at(operand, 3));
    case Opcode::make_closure: return static_cast<std::uint32_t>(byte_at(operand, 2));
    default: break;
  }
  auto byte = static_cast<std::uint8_t>(op);
  // Rows marked BY for pops all have a case above. A new one without a case would end here and
  // report 0 rather than -128 cast to a huge unsigned count.
  if (!is_opcode(byte) || kOpcodes[byte].pops < 0) return 0;
  return static_cast<std::uint32_t>(kOpcodes[byte].pops);
}

std::string_view opcode_name(Opcode op) {
  auto byte = static_cast<std::uint8_t>(op);
  if (is_opcode(byte)) return kOpcodes[byte].name;
  return byte == kOpcodeCount ? "<count>" : "<invalid>";
}

}  // namespace tavlo_script
