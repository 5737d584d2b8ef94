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

#include "script/front/opcode_list.h"

namespace tavlo_script {

#define TAVLO_OPCODE_ENUMERATOR(name, number, text, size, effect, pops) name = number,
enum class Opcode : std::uint8_t { TAVLO_OPCODES(TAVLO_OPCODE_ENUMERATOR) };
#undef TAVLO_OPCODE_ENUMERATOR

#define TAVLO_OPCODE_ONE(...) +1
inline constexpr std::uint8_t kOpcodeCount = 0 TAVLO_OPCODES(TAVLO_OPCODE_ONE);
#undef TAVLO_OPCODE_ONE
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
// "load_const", ...; "<count>" for kOpcodeCount and "<invalid>" above.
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
