#pragma once
// Every opcode of the bytecode once, in byte order. The Opcode enum, the table of
// names, operand sizes and stack effects, and the interpreter's handler table are
// all built from this one list, so an opcode cannot be added to one and missed in
// another. Numbers are part of the module-file format: each row states its own, and
// the tables refuse to build when a row is out of place.
//
// X(name, number, text, operand bytes, stack effect, pops)
//   text          the name the disassembler and profiler print
//   stack effect  the net change when the instruction falls through
//   pops          how many values it pops before pushing anything
// BY stands for an effect or count that the operand decides (see opcodes.cpp).
// The operand layouts are described in opcodes.h.

// clang-format off
#define TAVLO_OPCODES(X) \
  X(nop,                 0,  "nop",                  0, 0,  0)                                                             \
  X(pop,                 1,  "pop",                  0, -1, 1)                                                             \
  X(dup,                 2,  "dup",                  0, 1,  1)                                                             \
  X(load_nil,            3,  "load_nil",             0, 1,  0)                                                             \
  X(load_true,           4,  "load_true",            0, 1,  0)                                                             \
  X(load_false,          5,  "load_false",           0, 1,  0)                                                             \
  X(load_small_int,      6,  "load_small_int",       1, 1,  0) /* s8 value */                                              \
  X(load_const,          7,  "load_const",           2, 1,  0) /* u16 constant */                                          \
  X(load_local,          8,  "load_local",           1, 1,  0) /* u8 slot */                                               \
  X(store_local,         9,  "store_local",          1, -1, 1) /* u8 slot */                                               \
  X(load_global,         10, "load_global",          2, 1,  0) /* u16 name */                                              \
  X(store_global,        11, "store_global",         2, -1, 1) /* u16 name */                                              \
  X(load_upvalue,        12, "load_upvalue",         1, 1,  0) /* u8 capture */                                            \
  X(store_upvalue,       13, "store_upvalue",        1, -1, 1) /* u8 capture */                                            \
  X(load_attr,           14, "load_attr",            2, 0,  1) /* u16 name */                                              \
  X(store_attr,          15, "store_attr",           2, -2, 2) /* u16 name */                                              \
  X(load_index,          16, "load_index",           0, -1, 2)                                                             \
  X(store_index,         17, "store_index",          0, -3, 3)                                                             \
  X(build_slice,         18, "build_slice",          1, BY, BY) /* u8 part count (always 3) */                             \
  X(load_component,      19, "load_component",       2, 0,  1) /* u16 component */                                         \
  X(load_field,          20, "load_field",           3, 0,  1) /* u16 component, u8 field */                               \
  X(store_field,         21, "store_field",          3, -2, 2) /* u16 component, u8 field */                               \
  X(call_method,         22, "call_method",          3, BY, BY) /* u16 name, u8 argument count */                          \
  X(has_component,       23, "has_component",        2, 0,  1) /* u16 component */                                         \
  X(add,                 24, "add",                  0, -1, 2)                                                             \
  X(subtract,            25, "subtract",             0, -1, 2)                                                             \
  X(multiply,            26, "multiply",             0, -1, 2)                                                             \
  X(divide,              27, "divide",               0, -1, 2)                                                             \
  X(floor_divide,        28, "floor_divide",         0, -1, 2)                                                             \
  X(modulo,              29, "modulo",               0, -1, 2)                                                             \
  X(power,               30, "power",                0, -1, 2)                                                             \
  X(negate,              31, "negate",               0, 0,  1)                                                             \
  X(positive,            32, "positive",             0, 0,  1)                                                             \
  X(invert,              33, "invert",               0, 0,  1)                                                             \
  X(bit_and,             34, "bit_and",              0, -1, 2)                                                             \
  X(bit_or,              35, "bit_or",               0, -1, 2)                                                             \
  X(bit_xor,             36, "bit_xor",              0, -1, 2)                                                             \
  X(shift_left,          37, "shift_left",           0, -1, 2)                                                             \
  X(shift_right,         38, "shift_right",          0, -1, 2)                                                             \
  X(compare_eq,          39, "compare_eq",           0, -1, 2)                                                             \
  X(compare_ne,          40, "compare_ne",           0, -1, 2)                                                             \
  X(compare_lt,          41, "compare_lt",           0, -1, 2)                                                             \
  X(compare_le,          42, "compare_le",           0, -1, 2)                                                             \
  X(compare_gt,          43, "compare_gt",           0, -1, 2)                                                             \
  X(compare_ge,          44, "compare_ge",           0, -1, 2)                                                             \
  X(compare_is,          45, "compare_is",           0, -1, 2)                                                             \
  X(compare_is_not,      46, "compare_is_not",       0, -1, 2)                                                             \
  X(compare_in,          47, "compare_in",           0, -1, 2)                                                             \
  X(compare_not_in,      48, "compare_not_in",       0, -1, 2)                                                             \
  X(not_,                49, "not",                  0, 0,  1)                                                             \
  X(jump,                50, "jump",                 2, 0,  0) /* branch */                                                \
  X(jump_if_false,       51, "jump_if_false",        2, -1, 1) /* branch */                                                \
  X(jump_if_true,        52, "jump_if_true",         2, -1, 1) /* branch */                                                \
  X(jump_if_false_or_pop,53, "jump_if_false_or_pop", 2, -1, 1) /* branch */                                                \
  X(jump_if_true_or_pop, 54, "jump_if_true_or_pop",  2, -1, 1) /* branch */                                                \
  X(get_iter,            55, "get_iter",             0, 0,  1)                                                             \
  X(for_iter_next,       56, "for_iter_next",        2, 1,  1) /* branch, taken when the iterator is exhausted */          \
  X(call,                57, "call",                 1, BY, BY) /* u8 argument count */                                    \
  X(call_keyword,        58, "call_keyword",         4, BY, BY) /* u8 positional, u8 keyword, u16 constant */              \
  X(return_,             59, "return",               0, -1, 1)                                                             \
  X(return_nil,          60, "return_nil",           0, 0,  0)                                                             \
  X(build_list,          61, "build_list",           2, BY, BY) /* u16 count */                                            \
  X(build_tuple,         62, "build_tuple",          2, BY, BY) /* u16 count */                                            \
  X(build_dict,          63, "build_dict",           2, BY, BY) /* u16 pair count */                                       \
  X(build_set,           64, "build_set",            2, BY, BY) /* u16 count */                                            \
  X(build_vec2,          65, "build_vec2",           0, -1, 2)                                                             \
  X(build_string,        66, "build_string",         2, BY, BY) /* u16 piece count */                                      \
  X(format_value,        67, "format_value",         2, 0,  1) /* u16 constant (the format specification text) */          \
  X(format_dynamic,      68, "format_dynamic",       0, -1, 2)                                                             \
  X(convert_value,       69, "convert_value",        1, 0,  1) /* u8 conversion: 1 repr, 2 str, 3 repr escaped to ASCII */ \
  X(unpack_sequence,     70, "unpack_sequence",      1, BY, 1) /* u8 count */                                              \
  X(unpack_star,         71, "unpack_star",          2, BY, 1) /* u8 before, u8 after */                                   \
  X(list_append,         72, "list_append",          1, -1, 1) /* u8 depth of the target below the popped value */         \
  X(set_add,             73, "set_add",              1, -1, 1) /* u8 depth */                                              \
  X(dict_insert,         74, "dict_insert",          1, -2, 2) /* u8 depth of the target below the popped key and value */ \
  X(list_extend,         75, "list_extend",          1, -1, 1) /* u8 depth */                                              \
  X(dict_merge,          76, "dict_merge",           1, -1, 1) /* u8 depth */                                              \
  X(call_spread,         77, "call_spread",          1, BY, BY) /* u8 flags: bit 0 set when a keyword dict is present */   \
  X(make_function,       78, "make_function",        4, BY, BY) /* u16 function, u8 defaults, u8 captures */               \
  X(make_closure,        79, "make_closure",         3, BY, BY) /* u16 function, u8 captures */                            \
  X(rebind_upvalue,      80, "rebind_upvalue",       3, 0,  0) /* u8 closure slot, u8 capture, u8 value slot */            \
  X(import_name,         81, "import_name",          2, 1,  0) /* u16 name */                                              \
  X(import_from,         82, "import_from",          2, 1,  0) /* u16 name */                                              \
  X(import_star,         83, "import_star",          2, -1, 1) /* u16 name */                                              \
  X(delete_global,       84, "delete_global",        2, 0,  0) /* u16 name */                                              \
  X(delete_local,        85, "delete_local",         1, 0,  0) /* u8 slot */                                               \
  X(delete_attr,         86, "delete_attr",          2, -1, 1) /* u16 name */                                              \
  X(delete_index,        87, "delete_index",         0, -2, 2)                                                             \
  X(assert_,             88, "assert",               0, -1, 1)                                                             \
  X(assert_message,      89, "assert_message",       0, -1, 1)
// clang-format on
