#pragma once
// Quickening: a copy of each function's code, made once when the VM is made, in
// which the first instruction of a common run of instructions is replaced by one
// internal opcode that does the whole run in one step. Only opcode bytes change:
// operands, lengths and offsets stay as they are, so the interpreter's pc, the
// positions tracebacks show, jump targets (which may land inside a run; the bytes
// there are the plain ones) and the instruction a failure reports are the same as
// in the plain code. The module itself is never changed: module files,
// disassembly and snapshots see the plain code, and the interpreter runs the plain
// code whenever the profiler or the debugger hook watches it, so both see every
// instruction on its own.
//
// An internal opcode whose operands turn out to need the general rules (other
// types, a key that is missing, an overflow) does its first instruction the plain
// way and goes on from the next, which is unchanged in the plain code.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "script/front/module.h"
#include "script/front/opcodes.h"

namespace tavlo_script {

// X(name, number): the internal opcodes, numbered above every bytecode opcode.
// The run each one stands for is written out beside it; L is load_local, K
// load_small_int, G load_global, CMP one of compare_eq .. compare_ge, JF jump_if_false.
// clang-format off
#define TAVLO_QUICK_OPS(X)                                                                         \
  X(local,                  160) /* L                       pushes the local, looks at nothing   */ \
  X(local_local,            161) /* L L                                                          */ \
  X(local_store,            162) /* L a; store_local b                                           */ \
  X(local_index,            163) /* L i; load_index         (the container already pushed)       */ \
  X(local_local_index,      164) /* L c; L i; load_index                                         */ \
  X(local_local_store_index, 165) /* L c; L i; store_index  (the value already pushed)           */ \
  X(local_small_add,        166) /* L a; K k; add                                                */ \
  X(local_small_subtract,   167) /* L a; K k; subtract                                           */ \
  X(local_add_small_store,  168) /* L a; K k; add; store_local a                                 */ \
  X(locals_add_store,       169) /* L a; L b; add; store_local c                                 */ \
  X(locals_subtract_store,  170) /* L a; L b; subtract; store_local c                            */ \
  X(locals_multiply_store,  171) /* L a; L b; multiply; store_local c                            */ \
  X(true_jump_if_false,     172) /* load_true; JF           (while True): falls through          */ \
  X(locals_eq_jump,         173) /* L a; L b; compare_eq; JF                                     */ \
  X(locals_ne_jump,         174)                                                                   \
  X(locals_lt_jump,         175)                                                                   \
  X(locals_le_jump,         176)                                                                   \
  X(locals_gt_jump,         177)                                                                   \
  X(locals_ge_jump,         178)                                                                   \
  X(local_small_eq_jump,    179) /* L a; K k; compare_eq; JF                                     */ \
  X(local_small_ne_jump,    180)                                                                   \
  X(local_small_lt_jump,    181)                                                                   \
  X(local_small_le_jump,    182)                                                                   \
  X(local_small_gt_jump,    183)                                                                   \
  X(local_small_ge_jump,    184)                                                                   \
  X(local_const_index,      185) /* L c; load_const k; load_index  (a record's field)            */ \
  X(local_const_store_index, 186) /* L c; load_const k; store_index                              */ \
  X(local_const_eq_jump,    187) /* L a; load_const k; compare_eq; JF                            */ \
  X(local_const_ne_jump,    188)                                                                   \
  X(local_const_lt_jump,    189)                                                                   \
  X(local_const_le_jump,    190)                                                                   \
  X(local_const_gt_jump,    191)                                                                   \
  X(local_const_ge_jump,    192)                                                                   \
  X(local_small_index,      193) /* L c; K k; load_index        (an item by its place)           */ \
  X(local_small_store_index, 194) /* L c; K k; store_index      (the value already pushed)       */ \
  X(local_modulo_eq_jump,   195) /* L a; K k; modulo; K m; compare_eq; JF  (a parity or a turn)   */ \
  X(local_modulo_ne_jump,   196) /* L a; K k; modulo; K m; compare_ne; JF                        */ \
  X(global_add_small_store, 197) /* G g; K k; add; store_global g  (a counter kept in a global)  */ \
  X(global_local_index,     198) /* G c; L i; load_index    (a global table read by a local key) */ \
  X(locals_add,             199) /* L a; L b; add           (the sum pushed: an index, a bound)  */ \
  X(locals_subtract,        200) /* L a; L b; subtract                                           */ \
  X(local_small_multiply,   201) /* L a; K k; multiply                                           */ \
  X(local_small_floor_divide, 202) /* L a; K k; floor_divide  (a midpoint, a cell)               */ \
  X(local_small_modulo,     203) /* L a; K k; modulo                                             */ \
  X(locals_multiply,        204) /* L a; L b; multiply      (a product summed or scaled)         */ \
  X(unpack_locals,          205) /* unpack_sequence n; store_local x n  (`a, b = pair`)          */ \
  X(local_top_add,          206) /* L b; add       (the left operand already pushed: `... + x`) */ \
  X(local_top_subtract,     207) /* L b; subtract                                                */ \
  X(local_top_multiply,     208) /* L b; multiply                                                */ \
  X(local_top_divide,       209) /* L b; divide                                                  */ \
  X(const_top_add,          210) /* load_const k; add      (`... + 1.0`)                         */ \
  X(const_top_subtract,     211) /* load_const k; subtract                                       */ \
  X(const_top_multiply,     212) /* load_const k; multiply (`... * 0.5`)                         */ \
  X(const_top_divide,       213) /* load_const k; divide                                         */ \
  X(const_top_eq_jump,      214) /* load_const k; CMP; JF  (`if ... <= 4.0`)                     */ \
  X(const_top_ne_jump,      215)                                                                   \
  X(const_top_lt_jump,      216)                                                                   \
  X(const_top_le_jump,      217)                                                                   \
  X(const_top_gt_jump,      218)                                                                   \
  X(const_top_ge_jump,      219)                                                                   \
  X(small_top_eq_jump,      220) /* K k; CMP; JF           (`if count[r] > 0`)                   */ \
  X(small_top_ne_jump,      221)                                                                   \
  X(small_top_lt_jump,      222)                                                                   \
  X(small_top_le_jump,      223)                                                                   \
  X(small_top_gt_jump,      224)                                                                   \
  X(small_top_ge_jump,      225)                                                                   \
  X(global_top_add,         226) /* G g; add       (`... + GRAVITY`)                             */ \
  X(global_top_subtract,    227) /* G g; subtract                                                */ \
  X(global_top_multiply,    228) /* G g; multiply  (`... * DRAG`)                                */ \
  X(global_top_divide,      229) /* G g; divide                                                  */ \
  X(global_top_eq_jump,     230) /* G g; CMP; JF   (`if y > FLOOR`)                              */ \
  X(global_top_ne_jump,     231)                                                                   \
  X(global_top_lt_jump,     232)                                                                   \
  X(global_top_le_jump,     233)                                                                   \
  X(global_top_gt_jump,     234)                                                                   \
  X(global_top_ge_jump,     235)                                                                   \
  X(const_floor_divide,     236) /* load_const k; floor_divide (the left operand already pushed) */\
  X(const_modulo,           237) /* load_const k; modulo   (a random generator's step) */          \
  X(const_bit_and,          238)                                                                   \
  X(small_add,              239) /* K k; add               (the left operand already pushed) */    \
  X(small_subtract,         240)                                                                   \
  X(small_multiply,         241)                                                                   \
  X(small_floor_divide,     242)                                                                   \
  X(small_modulo,           243)                                                                   \
  X(global_local,           244) /* G g; L a               (a function called with a local) */     \
  X(jump_back_iter,         245) /* jump back to a for_iter_next */
// clang-format on

#define TAVLO_QUICK_ENUMERATOR(name, number) name = number,
enum class QuickOp : std::uint8_t { TAVLO_QUICK_OPS(TAVLO_QUICK_ENUMERATOR) };
#undef TAVLO_QUICK_ENUMERATOR

inline constexpr std::uint8_t kFirstQuickOp = static_cast<std::uint8_t>(QuickOp::local);
static_assert(kFirstQuickOp >= kOpcodeCount, "internal opcodes must not collide with bytecode opcodes");

// The byte that follows the last instruction in the copies of a function's code
// the VM runs (kCodeEndPadding of them), quickened or plain: a fetch may read
// past the last instruction without a check of the code's end before every
// instruction (the verifier lets no quickened copy run off its end; plain code
// that does is caught by the checks its fetches go through).
inline constexpr std::uint8_t kCodeEndByte = 255;
inline constexpr std::size_t kCodeEndPadding = 8;
#define TAVLO_QUICK_NUMBER(name, number) number,
inline constexpr std::uint8_t kQuickOpNumbers[] = {TAVLO_QUICK_OPS(TAVLO_QUICK_NUMBER)};
#undef TAVLO_QUICK_NUMBER
static_assert(std::find(std::begin(kQuickOpNumbers), std::end(kQuickOpNumbers), kCodeEndByte) == std::end(kQuickOpNumbers),
              "the end byte must not be an internal opcode");

// The quickened copy of one function's code, or an empty vector when the
// function does not pass the verifier (its plain code then runs, refused where
// it is damaged, as before).
std::vector<std::uint8_t> quicken(const Module& module, std::uint32_t function);

}  // namespace tavlo_script
