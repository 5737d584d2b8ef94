#include "script/front/opcodes.h"

namespace tavlo_script {
namespace {

struct OpcodeInfo {
  std::string_view name;
  std::uint8_t operand_size;
  std::int8_t effect;  // kEffectByOperand where the operand decides
  std::int8_t pops;    // kEffectByOperand where the operand decides
};

constexpr std::int8_t kBy = static_cast<std::int8_t>(kEffectByOperand);

constexpr OpcodeInfo kOpcodes[kOpcodeCount] = {
    {"nop", 0, 0, 0},
    {"pop", 0, -1, 1},
    {"dup", 0, 1, 1},
    {"load_nil", 0, 1, 0},
    {"load_true", 0, 1, 0},
    {"load_false", 0, 1, 0},
    {"load_small_int", 1, 1, 0},
    {"load_const", 2, 1, 0},
    {"load_local", 1, 1, 0},
    {"store_local", 1, -1, 1},
    {"load_global", 2, 1, 0},
    {"store_global", 2, -1, 1},
    {"load_upvalue", 1, 1, 0},
    {"store_upvalue", 1, -1, 1},
    {"load_attr", 2, 0, 1},
    {"store_attr", 2, -2, 2},
    {"load_index", 0, -1, 2},
    {"store_index", 0, -3, 3},
    {"build_slice", 1, kBy, kBy},
    {"load_component", 2, 0, 1},
    {"load_field", 3, 0, 1},
    {"store_field", 3, -2, 2},
    {"call_method", 3, kBy, kBy},
    {"has_component", 2, 0, 1},
    {"add", 0, -1, 2},
    {"subtract", 0, -1, 2},
    {"multiply", 0, -1, 2},
    {"divide", 0, -1, 2},
    {"floor_divide", 0, -1, 2},
    {"modulo", 0, -1, 2},
    {"power", 0, -1, 2},
    {"negate", 0, 0, 1},
    {"positive", 0, 0, 1},
    {"invert", 0, 0, 1},
    {"bit_and", 0, -1, 2},
    {"bit_or", 0, -1, 2},
    {"bit_xor", 0, -1, 2},
    {"shift_left", 0, -1, 2},
    {"shift_right", 0, -1, 2},
    {"compare_eq", 0, -1, 2},
    {"compare_ne", 0, -1, 2},
    {"compare_lt", 0, -1, 2},
    {"compare_le", 0, -1, 2},
    {"compare_gt", 0, -1, 2},
    {"compare_ge", 0, -1, 2},
    {"compare_is", 0, -1, 2},
    {"compare_is_not", 0, -1, 2},
    {"compare_in", 0, -1, 2},
    {"compare_not_in", 0, -1, 2},
    {"not", 0, 0, 1},
    {"jump", 2, 0, 0},
    {"jump_if_false", 2, -1, 1},
    {"jump_if_true", 2, -1, 1},
    {"jump_if_false_or_pop", 2, -1, 1},
    {"jump_if_true_or_pop", 2, -1, 1},
    {"get_iter", 0, 0, 1},
    {"for_iter_next", 2, 1, 1},
    {"call", 1, kBy, kBy},
    {"call_keyword", 4, kBy, kBy},
    {"return", 0, -1, 1},
    {"return_nil", 0, 0, 0},
    {"build_list", 2, kBy, kBy},
    {"build_tuple", 2, kBy, kBy},
    {"build_dict", 2, kBy, kBy},
    {"build_set", 2, kBy, kBy},
    {"build_vec2", 0, -1, 2},
    {"build_string", 2, kBy, kBy},
    {"format_value", 2, 0, 1},
    {"format_dynamic", 0, -1, 2},
    {"convert_value", 1, 0, 1},
    {"unpack_sequence", 1, kBy, 1},
    {"unpack_star", 2, kBy, 1},
    {"list_append", 1, -1, 1},
    {"set_add", 1, -1, 1},
    {"dict_insert", 1, -2, 2},
    {"list_extend", 1, -1, 1},
    {"dict_merge", 1, -1, 1},
    {"call_spread", 1, kBy, kBy},
    {"make_function", 4, kBy, kBy},
    {"make_closure", 3, kBy, kBy},
    {"rebind_upvalue", 3, 0, 0},
    {"import_name", 2, 1, 0},
    {"import_from", 2, 1, 0},
    {"import_star", 2, -1, 1},
    {"delete_global", 2, 0, 0},
    {"delete_local", 1, 0, 0},
    {"delete_attr", 2, -1, 1},
    {"delete_index", 0, -2, 2},
    {"assert", 0, -1, 1},
    {"assert_message", 0, -1, 1},
};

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
    case Opcode::jump_if_false_or_pop:
    case Opcode::jump_if_true_or_pop: return 0;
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
    case Opcode::call: return static_cast<std::int32_t>(-whole);
    case Opcode::call_method: return -byte_at(operand, 2);
    case Opcode::call_keyword: return -(byte_at(operand, 0) + byte_at(operand, 1));
    case Opcode::build_dict: return static_cast<std::int32_t>(1 - 2 * whole);
    case Opcode::unpack_sequence: return static_cast<std::int32_t>(whole - 1);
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
  if (!is_opcode(byte) || kOpcodes[byte].pops < 0) return 0;
  return static_cast<std::uint32_t>(kOpcodes[byte].pops);
}

std::string_view opcode_name(Opcode op) {
  auto byte = static_cast<std::uint8_t>(op);
  if (is_opcode(byte)) return kOpcodes[byte].name;
  return byte == kOpcodeCount ? "<count>" : "<invalid>";
}

}  // namespace tavlo_script
