#pragma once
// The Tavlo Script bytecode: one opcode byte followed by 0 to 4 operand bytes.
//
// Operand encodings (multi-byte values little-endian, directly after the opcode,
// no alignment):
//   u8      one unsigned byte: a local slot, capture index, count, depth or flag
//   s8      one signed byte (load_small_int only: -128..127)
//   u16     an index into the module's constants, names, components or functions, or a count
//   branch  a signed 16-bit offset relative to the byte after the 3-byte instruction:
//           target = opcode offset + 3 + offset, so 0 is the next instruction
//   composite operands, in byte order:
//     call_method     u16 name, u8 argument count
//     load_field      u16 component, u8 field          (store_field alike)
//     call_keyword    u8 positional count, u8 keyword count, u16 constant
//                     (a string constant: the keyword names joined by the byte 0x1F)
//     make_function   u16 function, u8 default count, u8 capture count
//     make_closure    u16 function, u8 capture count
//     rebind_upvalue  u8 closure slot, u8 capture index, u8 value slot
//     unpack_star     u8 count before the star, u8 count after it
//
// Where a stack effect depends on the operand, the operand is read as one u32 whose
// byte 0 is the first operand byte (missing bytes are 0); read_operand does that.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavlo_script {

enum class Opcode : std::uint8_t {
  nop = 0,
  pop = 1,
  dup = 2,
  load_nil = 3,
  load_true = 4,
  load_false = 5,
  load_small_int = 6,   // s8 value
  load_const = 7,       // u16 constant
  load_local = 8,       // u8 slot
  store_local = 9,      // u8 slot
  load_global = 10,     // u16 name
  store_global = 11,    // u16 name
  load_upvalue = 12,    // u8 capture
  store_upvalue = 13,   // u8 capture
  load_attr = 14,       // u16 name
  store_attr = 15,      // u16 name
  load_index = 16,
  store_index = 17,
  build_slice = 18,     // u8 part count (always 3)
  load_component = 19,  // u16 component
  load_field = 20,      // u16 component, u8 field
  store_field = 21,     // u16 component, u8 field
  call_method = 22,     // u16 name, u8 argument count
  has_component = 23,   // u16 component
  add = 24,
  subtract = 25,
  multiply = 26,
  divide = 27,
  floor_divide = 28,
  modulo = 29,
  power = 30,
  negate = 31,
  positive = 32,
  invert = 33,
  bit_and = 34,
  bit_or = 35,
  bit_xor = 36,
  shift_left = 37,
  shift_right = 38,
  compare_eq = 39,
  compare_ne = 40,
  compare_lt = 41,
  compare_le = 42,
  compare_gt = 43,
  compare_ge = 44,
  compare_is = 45,
  compare_is_not = 46,
  compare_in = 47,
  compare_not_in = 48,
  not_ = 49,
  jump = 50,                  // branch
  jump_if_false = 51,         // branch
  jump_if_true = 52,          // branch
  jump_if_false_or_pop = 53,  // branch
  jump_if_true_or_pop = 54,   // branch
  get_iter = 55,
  for_iter_next = 56,  // branch, taken when the iterator is exhausted
  call = 57,           // u8 argument count
  call_keyword = 58,   // u8 positional, u8 keyword, u16 constant
  return_ = 59,
  return_nil = 60,
  build_list = 61,      // u16 count
  build_tuple = 62,     // u16 count
  build_dict = 63,      // u16 pair count
  build_set = 64,       // u16 count
  build_vec2 = 65,
  build_string = 66,    // u16 piece count
  format_value = 67,    // u16 constant (the format specification text)
  format_dynamic = 68,
  convert_value = 69,   // u8 conversion: 1 repr, 2 str, 3 repr escaped to ASCII
  unpack_sequence = 70, // u8 count
  unpack_star = 71,     // u8 before, u8 after
  list_append = 72,     // u8 depth of the target below the popped value
  set_add = 73,         // u8 depth
  dict_insert = 74,     // u8 depth of the target below the popped key and value
  list_extend = 75,     // u8 depth
  dict_merge = 76,      // u8 depth
  call_spread = 77,     // u8 flags: bit 0 set when a keyword dict is present
  make_function = 78,   // u16 function, u8 defaults, u8 captures
  make_closure = 79,    // u16 function, u8 captures
  rebind_upvalue = 80,  // u8 closure slot, u8 capture, u8 value slot
  import_name = 81,     // u16 name
  import_from = 82,     // u16 name
  import_star = 83,     // u16 name
  delete_global = 84,   // u16 name
  delete_local = 85,    // u8 slot
  delete_attr = 86,     // u16 name
  delete_index = 87,
  assert_ = 88,
  assert_message = 89,
};

inline constexpr std::uint8_t kOpcodeCount = 90;
// stack_effect of an opcode whose effect must be read from its operand.
inline constexpr std::int32_t kEffectByOperand = -128;
// Byte length of every branch instruction (opcode and 16-bit offset).
inline constexpr std::uint32_t kBranchLength = 3;

constexpr Opcode opcode_from_byte(std::uint8_t byte) { return static_cast<Opcode>(byte); }
constexpr bool is_opcode(std::uint8_t byte) { return byte < kOpcodeCount; }

// Operand byte count; 0 for bytes that are not opcodes.
std::uint8_t operand_size(Opcode op);
// Net effect on the operand stack when the instruction falls through;
// kEffectByOperand where it depends on the operand, 0 for bytes that are not opcodes.
std::int32_t stack_effect(Opcode op);
// The effect when a branch is taken (differs only for the *_or_pop jumps and for_iter_next).
std::int32_t branch_stack_effect(Opcode op);
// The effect with the operand (read as read_operand does) filled in.
std::int32_t stack_effect_with_operand(Opcode op, std::uint32_t operand);
// How many values the instruction pops before it pushes anything; the stack must hold
// at least that many. (list_append and its kin also reach their target deeper down;
// the verifier checks that separately.)
std::uint32_t stack_pop_count(Opcode op, std::uint32_t operand);
// "load_const", ...; "<count>" for 90 and "<invalid>" above.
std::string_view opcode_name(Opcode op);

constexpr bool is_branch(Opcode op) {
  return op == Opcode::jump || op == Opcode::jump_if_false || op == Opcode::jump_if_true ||
         op == Opcode::jump_if_false_or_pop || op == Opcode::jump_if_true_or_pop ||
         op == Opcode::for_iter_next;
}

// Opcodes whose whole operand is a u16 index into the module's names.
constexpr bool has_name_operand(Opcode op) {
  switch (op) {
    case Opcode::load_global:
    case Opcode::store_global:
    case Opcode::load_attr:
    case Opcode::store_attr:
    case Opcode::import_name:
    case Opcode::import_from:
    case Opcode::import_star:
    case Opcode::delete_global:
    case Opcode::delete_attr: return true;
    default: return false;
  }
}

// The operand of `size` bytes at `bytes`, little-endian, as one u32.
constexpr std::uint32_t read_operand(const std::uint8_t* bytes, std::uint8_t size) {
  std::uint32_t value = 0;
  for (std::uint8_t i = 0; i < size && i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return value;
}

// Target of the branch at `offset` whose operand (as read_operand gives it) is `operand`.
// May lie outside the code; callers check.
constexpr std::int64_t branch_target(std::size_t offset, std::uint32_t operand) {
  return static_cast<std::int64_t>(offset) + kBranchLength +
         static_cast<std::int16_t>(static_cast<std::uint16_t>(operand & 0xFFFFu));
}

}  // namespace tavlo_script
