// The bytecode interpreter loop: fetch, decode, the per-instruction bookkeeping
// and control flow. Everything else is handed to the instruction families
// (interp_*.cpp), one entry point each; only the cheap cases that cannot go wrong
// (locals, constants, jumps, int and float arithmetic, calls of script functions
// and of builtins that run no script, indexing, for loops over ranges, lists and
// tuples) are done here, before the family code is asked. Where a rule has a
// helper (int // and %, range stepping, the string-key probe, the lasting store),
// the loop calls the one its family calls: it only decides when the cheap case
// applies.
//
// Dispatch is threaded: every handler ends with its own jump through the handler
// table (a GNU extension that GCC and Clang share), which the processor predicts
// far better than one shared jump.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/vm/argument_checks.h"
#include "script/vm/ascii_classes.h"
#include "script/vm/ascii_text_answers.h"
#include "script/vm/builtins.h"
#include "script/vm/debug_views.h"
#include "script/vm/dict_int_keys.h"
#include "script/vm/dict_key_hints.h"
#include "script/vm/heap_frame_tuples.h"
#include "script/vm/library.h"
#include "script/vm/list_moves.h"
#include "script/vm/method_ids.h"
#include "script/vm/quickening.h"
#include "script/vm/slice_walk.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

struct OperandSizes {
  std::uint8_t size[256];
  OperandSizes() {
    for (unsigned byte = 0; byte < 256; ++byte) size[byte] = operand_size(opcode_from_byte(static_cast<std::uint8_t>(byte)));
  }
};

// An internal opcode of the quickened code and its handler.
struct QuickHandler {
  std::uint8_t number;
  const void* handler;
};

// The handler of every byte: the listed opcodes' own, the internal opcodes' own,
// `code_end` for the byte after the code (kCodeEndByte), `refused` for the rest.
struct HandlerTable {
  const void* at[256];
  HandlerTable(const void* const* listed, const QuickHandler* quick, std::size_t quick_count, const void* code_end,
               const void* refused) {
    for (unsigned byte = 0; byte < 256; ++byte) at[byte] = byte < kOpcodeCount ? listed[byte] : refused;
    for (std::size_t i = 0; i < quick_count; ++i) at[quick[i].number] = quick[i].handler;
    at[kCodeEndByte] = code_end;
  }
};

// One handler for every byte: the fetch of code that must be looked at before
// each instruction runs.
struct CheckedTable {
  const void* at[256];
  explicit CheckedTable(const void* check) {
    for (unsigned byte = 0; byte < 256; ++byte) at[byte] = check;
  }
};

// An unpacking, plain or quickened (its names all locals).
bool unpacks(std::uint8_t byte) {
  return byte == static_cast<std::uint8_t>(Opcode::unpack_sequence) || byte == static_cast<std::uint8_t>(QuickOp::unpack_locals);
}

std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int16_t s16_at(const std::uint8_t* p) { return static_cast<std::int16_t>(u16_at(p)); }

// Int and float results that need no failure path; false sends the instruction
// to its family, which owns every rule (and every message) of the operator. An
// int meeting a float is widened as the family widens it; ordering across the two
// is left to the family, which compares them exactly.
// Always in line: with as many handlers as the loop has, the compiler would
// otherwise call some of them (== and != of ints among them) out of line.
template <Opcode op>
[[gnu::always_inline]] inline bool quick_arithmetic(const Value& a, const Value& b, Value* out) {
  constexpr bool comparison = op >= Opcode::compare_eq && op <= Opcode::compare_ge;
  constexpr bool bitwise = op >= Opcode::bit_and && op <= Opcode::shift_right;
  if (a.tag == Tag::integer && b.tag == Tag::integer) {
    const std::int64_t x = a.i;
    const std::int64_t y = b.i;
    std::int64_t r;
    if constexpr (op == Opcode::add) {
      if (__builtin_add_overflow(x, y, &r)) return false;
    } else if constexpr (op == Opcode::subtract) {
      if (__builtin_sub_overflow(x, y, &r)) return false;
    } else if constexpr (op == Opcode::multiply) {
      if (__builtin_mul_overflow(x, y, &r)) return false;
    } else if constexpr (op == Opcode::divide) {
      // Both exact as doubles, so the quotient is rounded once; larger ints are
      // divided by the family, which rounds them once as well.
      constexpr std::int64_t kExact = std::int64_t{1} << 53;
      if (y == 0 || x > kExact || x < -kExact || y > kExact || y < -kExact) return false;
      *out = Value::number(static_cast<double>(x) / static_cast<double>(y));
      return true;
    } else if constexpr (op == Opcode::floor_divide) {
      if (y == 0 || !detail::int_floor_divide(x, y, &r)) return false;
    } else if constexpr (op == Opcode::modulo) {
      if (y == 0) return false;
      r = detail::int_mod(x, y);
    } else if constexpr (op == Opcode::bit_and) {
      r = x & y;
    } else if constexpr (op == Opcode::bit_or) {
      r = x | y;
    } else if constexpr (op == Opcode::bit_xor) {
      r = x ^ y;
    } else if constexpr (op == Opcode::shift_left) {
      if (y < 0 || y >= 64) return false;
      r = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y);
      if ((r >> y) != x) return false;
    } else if constexpr (op == Opcode::shift_right) {
      if (y < 0) return false;
      r = x >> (y < 63 ? y : 63);
    } else {
      static_assert(comparison);
      bool truth;
      if constexpr (op == Opcode::compare_eq) truth = x == y;
      if constexpr (op == Opcode::compare_ne) truth = x != y;
      if constexpr (op == Opcode::compare_lt) truth = x < y;
      if constexpr (op == Opcode::compare_le) truth = x <= y;
      if constexpr (op == Opcode::compare_gt) truth = x > y;
      if constexpr (op == Opcode::compare_ge) truth = x >= y;
      *out = Value::boolean(truth);
      return true;
    }
    *out = Value::integer(r);
    return true;
  }
  // Texts compared for equality, mostly a character against a constant.
  if constexpr (op == Opcode::compare_eq || op == Opcode::compare_ne) {
    if (a.tag == Tag::ref && b.tag == Tag::ref) {
      const StringObj* x = as_string(a);
      const StringObj* y = as_string(b);
      if (!x || !y) return false;
      const bool same = same_text(x, y);
      *out = Value::boolean(op == Opcode::compare_eq ? same : !same);
      return true;
    }
  }
  if constexpr (bitwise) {
    return false;
  } else {
    double x;
    double y;
    if (a.tag == Tag::number && b.tag == Tag::number) {
      x = a.f;
      y = b.f;
    } else if (comparison) {
      return false;
    } else if (a.tag == Tag::number && b.tag == Tag::integer) {
      x = a.f;
      y = static_cast<double>(b.i);
    } else if (a.tag == Tag::integer && b.tag == Tag::number) {
      x = static_cast<double>(a.i);
      y = b.f;
    } else {
      return false;
    }
    // Comparisons with a NaN come out as Python gives them: only != is true.
    if constexpr (op == Opcode::add) *out = Value::number(x + y);
    if constexpr (op == Opcode::subtract) *out = Value::number(x - y);
    if constexpr (op == Opcode::multiply) *out = Value::number(x * y);
    if constexpr (op == Opcode::divide) {
      if (y == 0.0) return false;
      *out = Value::number(x / y);
    }
    if constexpr (op == Opcode::floor_divide) {
      if (y == 0.0) return false;
      *out = Value::number(detail::float_floor_divide(x, y));
    }
    if constexpr (op == Opcode::modulo) {
      if (y == 0.0) return false;
      *out = Value::number(detail::float_mod(x, y));
    }
    if constexpr (op == Opcode::compare_eq) *out = Value::boolean(x == y);
    if constexpr (op == Opcode::compare_ne) *out = Value::boolean(x != y);
    if constexpr (op == Opcode::compare_lt) *out = Value::boolean(x < y);
    if constexpr (op == Opcode::compare_le) *out = Value::boolean(x <= y);
    if constexpr (op == Opcode::compare_gt) *out = Value::boolean(x > y);
    if constexpr (op == Opcode::compare_ge) *out = Value::boolean(x >= y);
    return true;
  }
}

// The loop iterators among the values a return leaves behind, kept for the
// tick's next loops; out of line, so that the usual return (nothing left
// behind) pays one comparison.
[[gnu::noinline]] void keep_left_iterators(Heap& heap, Value* first, Value* last) {
  for (Value* v = first; v < last; ++v) {
    if (v->tag == Tag::ref && v->o->kind == ObjectKind::iterator && (v->o->flags & object_flag::loop_only) != 0) {
      heap.keep_loop_iterator(static_cast<IteratorObj*>(v->o));
    }
  }
}

// `item in o` for a text item and a text, list or tuple o, decided as the
// family decides it: a text holds the item's bytes (UTF-8 keeps code points
// whole), and a sequence holds an equal text; nothing but a text equals a text.
// False leaves any other container to the family.
bool text_membership(const Object* o, const StringObj* item, bool* found) {
  if (o->kind == ObjectKind::string) {
    const auto* text = static_cast<const StringObj*>(o);
    if (item->length == 1) {
      *found = text->length != 0 && std::memchr(text->data(), item->data()[0], text->length) != nullptr;
    } else {
      *found = std::string_view(text->data(), text->length).find(std::string_view(item->data(), item->length)) !=
               std::string_view::npos;
    }
    return true;
  }
  const Value* items;
  std::uint32_t count;
  if (o->kind == ObjectKind::list) {
    items = static_cast<const ListObj*>(o)->items;
    count = static_cast<const ListObj*>(o)->length;
  } else if (o->kind == ObjectKind::tuple) {
    items = static_cast<const TupleObj*>(o)->items();
    count = static_cast<const TupleObj*>(o)->count;
  } else {
    return false;
  }
  *found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const StringObj* other = as_string(items[i]);
    if (!other) continue;
    if (same_text(other, item)) {
      *found = true;
      break;
    }
  }
  return true;
}

// <, <=, > and >= of two tuples or two strings, ordered by the one rule the
// family uses, without its round trip through the operand stack; false where
// that rule refuses the pair, so that the family reports it.
template <Opcode op>
inline bool quick_order(const VM& vm, const Value& a, const Value& b, Value* out) {
  if constexpr (op < Opcode::compare_lt || op > Opcode::compare_ge) {
    return false;
  } else {
    const Object* x = object_of(a);
    const Object* y = object_of(b);
    if (!x || !y || x->kind != y->kind ||
        (x->kind != ObjectKind::tuple && x->kind != ObjectKind::list && x->kind != ObjectKind::string)) {
      return false;
    }
    int order = 0;
    bool decided = false;
    if (x->kind != ObjectKind::string) {
      // Tuples and lists decided by their int or float items (times,
      // priorities, sequence numbers: a heap's `[at, seq, kind] < other`) are
      // ordered here; the first pair of anything else, a NaN or an int beside a
      // float among them, hands the whole pair to the general rule.
      const bool lists = x->kind == ObjectKind::list;
      const Value* xs = lists ? static_cast<const ListObj*>(x)->items : static_cast<const TupleObj*>(x)->items();
      const Value* ys = lists ? static_cast<const ListObj*>(y)->items : static_cast<const TupleObj*>(y)->items();
      const std::uint32_t nx = lists ? static_cast<const ListObj*>(x)->length : static_cast<const TupleObj*>(x)->count;
      const std::uint32_t ny = lists ? static_cast<const ListObj*>(y)->length : static_cast<const TupleObj*>(y)->count;
      const std::uint32_t shorter = nx < ny ? nx : ny;
      std::uint32_t i = 0;
      for (; i < shorter; ++i) {
        const Value& p = xs[i];
        const Value& q = ys[i];
        if (p.tag == Tag::integer && q.tag == Tag::integer) {
          if (p.i == q.i) continue;
          order = p.i < q.i ? -1 : 1;
        } else if (p.tag == Tag::number && q.tag == Tag::number && p.f == p.f && q.f == q.f) {
          if (p.f == q.f) continue;
          order = p.f < q.f ? -1 : 1;
        } else {
          break;
        }
        decided = true;
        break;
      }
      if (i == shorter) {
        order = nx == ny ? 0 : (nx < ny ? -1 : 1);
        decided = true;
      }
    }
    if (!decided) {
      VM::Failure refused;
      order = vm.compare(a, b, &refused);
      if (refused.kind != RuntimeErrorKind::none) return false;
    }
    // 2: a NaN inside leaves the pair unordered, and every ordering is false.
    bool truth;
    if constexpr (op == Opcode::compare_lt) truth = order != 2 && order < 0;
    if constexpr (op == Opcode::compare_le) truth = order != 2 && order <= 0;
    if constexpr (op == Opcode::compare_gt) truth = order != 2 && order > 0;
    if constexpr (op == Opcode::compare_ge) truth = order != 2 && order >= 0;
    *out = Value::boolean(truth);
    return true;
  }
}

// Copies a value field by field. A whole-record copy reads all 16 bytes in one
// load, which the processor cannot forward from the two narrower stores that made
// the value an instruction earlier; every stack round trip would wait for memory.
inline void copy_value(Value* to, const Value& from) {
  to->tag = from.tag;
  to->bits = from.bits;
}

// `operands` holds a container and a slice's three bounds. Reads its slice into
// `piece`, or assigns `assigned` to it, through a slice record that lives here
// for the one call; false where the general rule refuses, and nothing changed.
bool slice_in_place(VM& vm, const Value* operands, const Value* assigned, Value* piece) {
  SliceObj slice;
  slice.kind = ObjectKind::slice;
  slice.flags = object_flag::immortal;
  slice.ref_count = 0;
  slice.start = operands[1];
  slice.stop = operands[2];
  slice.step = operands[3];
  VM::Failure refused;
  if (assigned == nullptr) return vm.get_item(operands[0], Value::object(&slice), piece, &refused);
  return vm.set_item(operands[0], Value::object(&slice), *assigned, &refused);
}

// A lasting slot's store: an immediate written over an immediate (a float
// field of a lasting list, a counter) needs no count, so no call.
inline void store_lasting_value(Heap& heap, Value& slot, const Value& value) {
  if (value.tag != Tag::ref && slot.tag != Tag::ref) {
    copy_value(&slot, value);
    return;
  }
  heap.store_lasting(slot, value);
}

// A dict lookup of any other key; an int key (a memo's, a cell id's) is probed
// here without a call too.
inline bool find_other_key(const DictObj* dict, const Value& key, Value* out) {
  if (key.tag != Tag::integer) return Heap::dict_get(dict, key, out);
  const std::uint32_t slot = dict_find_int_slot(dict, key, int_key_hash(key.i));
  if (slot == kDictNoSlot) return false;
  *out = dict_entry_at(dict, slot).value;
  return true;
}

// container[index] of a list or tuple by an int in range, or of a dict holding
// the key: what the runs that index answer at once; anything else (a missing
// key, an index out of range, another kind) goes to load_index.
[[gnu::always_inline]] inline bool quick_index(const Heap& heap, const Object* o, const Value& index, Value* out,
                                               std::uint32_t* recent_text_entry) {
  if (index.tag == Tag::integer && (o->kind == ObjectKind::list || o->kind == ObjectKind::tuple)) {
    const bool list = o->kind == ObjectKind::list;
    const std::int64_t count = list ? static_cast<const ListObj*>(o)->length : static_cast<const TupleObj*>(o)->count;
    const std::int64_t i = index.i < 0 ? index.i + count : index.i;
    if (i < 0 || i >= count) return false;
    *out = list ? static_cast<const ListObj*>(o)->items[i] : static_cast<const TupleObj*>(o)->items()[i];
    return true;
  }
  if (index.tag == Tag::integer && o->kind == ObjectKind::string) {
    // text[i] of an all-ASCII text, a scanner's step: the shared string of that character.
    const auto* text = static_cast<const StringObj*>(o);
    if (text->code_points != text->length) return false;
    const std::int64_t i = index.i < 0 ? index.i + text->length : index.i;
    if (i < 0 || i >= text->length) return false;
    StringObj* character = heap.character_string(static_cast<unsigned char>(text->data()[i]));
    if (!character) return false;
    *out = Value::object(character);
    return true;
  }
  if (o->kind != ObjectKind::dict || o->is_set()) return false;
  const StringObj* text = as_string(index);
  if (!text) return find_other_key(static_cast<const DictObj*>(o), index, out);
  const DictEntry* entry = find_text_entry_noted(static_cast<const DictObj*>(o), text, recent_text_entry);
  if (!entry) return false;
  *out = entry->value;
  return true;
}

// Truthiness without a call for the immediate values that conditions mostly test.
inline bool quick_truthy(const VM& vm, const Value& v) {
  switch (v.tag) {
    case Tag::nil: return false;
    case Tag::boolean: return v.b;
    case Tag::integer: return v.i != 0;
    default: return vm.truthy(v);
  }
}

// Builtins that never run script code, so that their arguments can be read where
// they lie on the operand stack: nothing can grow (and so move) it while they run.
// min and max qualify only with two or more arguments, which they compare
// directly instead of iterating.
inline bool runs_no_script(std::uint16_t number, std::uint8_t count) {
  namespace b = detail::builtin;
  switch (number) {
    case b::abs: case b::int_: case b::float_: case b::str: case b::bool_: case b::isinstance:
    case b::round: case b::repr: case b::ord: case b::chr: case b::hex: case b::type: case b::divmod:
    case b::callable: case b::print:
      return true;
    case b::min: case b::max:
      return count >= 2;
    default:
      return false;
  }
}

std::string not_implemented(std::uint8_t byte) {
  std::string message(opcode_name(opcode_from_byte(byte)));
  message += " is not implemented yet";
  return message;
}

// No instruction is longer than this, so with more bytes left in the code an
// instruction can be decoded without looking at its length.
constexpr std::ptrdiff_t kLongestInstruction = 5;
// The longest run of instructions a handler takes in at once (a local's
// increment: load_local, load_small_int, add, store_local).
constexpr std::ptrdiff_t kLongestPattern = 7;
// The most values one step of the loop pushes in plain code: two, where a
// handler takes a run of instructions at once (two local loads, a loop's next
// key and value).
constexpr std::ptrdiff_t kPlainPushRoom = 2;

}  // namespace

RunResult VM::dispatch(std::uint32_t base_depth) {
  static const OperandSizes kSizes;
  RunResult result;
  Failure failure;
  bool ok = true;

  // The innermost frame's code, pc, locals and the stack top live in locals of
  // this function while instructions run. TAVLO_SAVE hands them back to the VM
  // before anything else can look (a family entry point, a failure, the hook) and
  // TAVLO_LOAD takes them up again afterwards: calls change the frame, and any
  // call that leaves the loop may move the locals or the stack.
  Frame* frame;
  const std::uint8_t* code;      // the innermost function's code, or its quickened copy
  bool quick_code;               // whether `code` is the quickened copy
  // The end of the code for the handlers that look ahead, or its start while the
  // profiler or the debugger hook watches, so that they look at nothing then.
  const std::uint8_t* fetch_limit;
  // How the next instruction is fetched: straight to its handler in a quickened
  // copy, which the verifier has vouched for; through near_end's checks in plain
  // code, which may be damaged, and in any code while a watcher must see every
  // instruction. Both copies end in kCodeEndByte, so the fetch may read one byte
  // past the last instruction.
  const void* const* handlers;
  const std::uint8_t* ip;        // the next instruction, or the one being executed
  const std::uint8_t* start;     // the instruction being executed
  std::uint8_t byte = 0;         // its opcode byte
  Value* locals;
  Value* sp;                     // one past the top of the operand stack
  Value* limit;                  // the end of the stack's room
  std::uint8_t spare_hint = 0;   // an entry guess that no instruction keeps (TAVLO_KEY_HINT)

#define TAVLO_LOAD()                                                                           \
  do {                                                                                         \
    frame = &frames_.back();                                                                   \
    code = watched ? plain_code_[frame->proto - module_.functions.data()].data() : frame->code; \
    quick_code = !watched && frame->quick;                                                     \
    fetch_limit = profiling || debugger_hook_ ? code : code + frame->proto->code.size();      \
    handlers = quick_code ? kHandlers.at : kChecked.at;                                        \
    ip = code + frame->pc;                                                                     \
    locals = locals_.data() + frame->locals_base;                                              \
    sp = stack_.top_pointer();                                                                 \
    limit = stack_.limit_pointer();                                                            \
  } while (0)
#define TAVLO_SAVE()                                                     \
  do {                                                                   \
    frame->pc = static_cast<std::uint32_t>(ip - code);                   \
    frame->instruction_start = static_cast<std::uint32_t>(start - code); \
    stack_.set_top_pointer(sp);                                          \
  } while (0)
// Without a room check: each frame is given room for the deepest stack its
// function declares when it is entered (push_frame, op_call), which the verifier
// has checked wherever quickened code runs; plain code, which may be code the
// verifier refused, also gets room for one step's pushes at near_end.
#define TAVLO_PUSH(v)      \
  do {                     \
    copy_value(sp++, (v)); \
  } while (0)
// Fetch: the next instruction's handler (see `handlers`). Neither `start` nor
// `byte` is set here: the few handlers that leave the loop (or need their
// opcode) set them before they look, so the common handlers carry neither.
#define TAVLO_NEXT()         \
  do {                       \
    goto* handlers[*ip];     \
  } while (0)
// Entered with ip at the instruction, whose byte is its plain opcode.
#define TAVLO_FAMILY(entry)                                                         \
  do {                                                                              \
    start = ip;                                                                     \
    byte = *ip;                                                                     \
    const std::uint8_t size = kSizes.size[byte];                                    \
    const std::uint32_t operand = read_operand(ip + 1, size);                       \
    ip += 1 + size;                                                                 \
    TAVLO_SAVE();                                                                   \
    ok = entry(opcode_from_byte(byte), operand, &failure);                          \
    goto after_family;                                                              \
  } while (0)
#define TAVLO_QUICK(op)                                       \
  do {                                                        \
    if (quick_arithmetic<op>(sp[-2], sp[-1], &sp[-2])) {      \
      --sp;                                                   \
      ++ip;                                                   \
      TAVLO_NEXT();                                           \
    }                                                         \
    goto arithmetic;                                          \
  } while (0)
// A comparison whose result the next instruction, a conditional jump, takes at
// once: the jump is made here and the bool never reaches the stack. Watchers see
// every instruction, so they get both.
#define TAVLO_COMPARE(op)                                                           \
  do {                                                                              \
    if (quick_arithmetic<op>(sp[-2], sp[-1], &sp[-2]) ||                            \
        quick_order<op>(*this, sp[-2], sp[-1], &sp[-2])) {                          \
      ++ip;                                                                         \
      if (!watched && fetch_limit - ip >= 3) {                                       \
        if (*ip == static_cast<std::uint8_t>(Opcode::jump_if_false)) {              \
          sp -= 2;                                                                  \
          start = ip;                                                               \
          TAVLO_BRANCH_IF(!sp->b);                                                  \
        }                                                                           \
        if (*ip == static_cast<std::uint8_t>(Opcode::jump_if_true)) {               \
          sp -= 2;                                                                  \
          start = ip;                                                               \
          TAVLO_BRANCH_IF(sp->b);                                                   \
        }                                                                           \
      }                                                                             \
      --sp;                                                                         \
      TAVLO_NEXT();                                                                 \
    }                                                                               \
    goto arithmetic;                                                                \
  } while (0)
#define TAVLO_BRANCH_IF(condition) \
  do {                             \
    if (condition) {               \
      ip += 3 + s16_at(ip + 1);    \
    } else {                       \
      ip += 3;                     \
    }                              \
    TAVLO_NEXT();                  \
  } while (0)

  // By opcode byte: op_<name> for every opcode in the list, every other byte refused.
#define TAVLO_HANDLER(name, number, text, size, effect, pops) &&op_##name,
  static const void* const kListed[kOpcodeCount] = {TAVLO_OPCODES(TAVLO_HANDLER)};
#undef TAVLO_HANDLER
#define TAVLO_QUICK_HANDLER(name, number) {number, &&q_##name},
  static const QuickHandler kQuick[] = {TAVLO_QUICK_OPS(TAVLO_QUICK_HANDLER)};
#undef TAVLO_QUICK_HANDLER
  static const HandlerTable kHandlers(kListed, kQuick, sizeof(kQuick) / sizeof(kQuick[0]), &&code_end, &&refused);
  static const CheckedTable kChecked(&&near_end);

  // Profiling and the debugger hook are switched between runs, never by the code
  // that runs; the watch path looks at both again before it acts.
  const bool watched = profiling || debugger_hook_;
  // Whether a loop's iterator is the loop's alone (see Module), and nothing that
  // watches the run could keep a copy of it.
  const bool loops_own_iterators = module_.loops_own_iterators && !watched;

  TAVLO_LOAD();
  TAVLO_NEXT();

near_end : {
  start = ip;
  if (limit - sp < kPlainPushRoom) [[unlikely]] {
    stack_.set_top_pointer(sp);
    stack_.reserve(stack_.size() + kPlainPushRoom);
    sp = stack_.top_pointer();
    limit = stack_.limit_pointer();
  }
  const std::uint8_t* code_end = code + frame->proto->code.size();
  if (ip >= code_end) {
    TAVLO_SAVE();
    build_error(result.error, RuntimeErrorKind::not_implemented_error, "ran off the end of a function");
    return result;
  }
  byte = *ip;
  // A damaged module whose last instruction lacks operand bytes stops here
  // instead of reading past its code.
  if (code_end - ip <= kSizes.size[byte]) {
    TAVLO_SAVE();
    build_error(result.error, RuntimeErrorKind::not_implemented_error, "ran off the end of a function");
    return result;
  }
  if (!watched) goto* kHandlers.at[byte];
}

  if (profiling) {
    ++profile.instructions;
    ++profile.opcode_counts[byte];
    if (!profile_stack_.empty()) ++profile.functions[profile_stack_.back()].instructions;
  }
  if (debugger_hook_) {
    TAVLO_SAVE();
    if (debugger_hook_->before_instruction(*this, describe_frame(*frame))) {
      result.stopped = true;
      if (frames_.size() > base_depth) frames_.resize(base_depth);
      if (profiling && profile_stack_.size() > base_depth) profile_stack_.resize(base_depth);
      return result;
    }
    TAVLO_LOAD();
    start = ip;
  }
  goto* kHandlers.at[byte];

  // ---- control flow ----
op_nop:
  ++ip;
  TAVLO_NEXT();
op_pop:
  --sp;
  ++ip;
  TAVLO_NEXT();
op_dup : {
  const Value top = sp[-1];
  TAVLO_PUSH(top);
  ++ip;
  TAVLO_NEXT();
}
op_not_:
  sp[-1] = Value::boolean(!quick_truthy(*this, sp[-1]));
  ++ip;
  TAVLO_NEXT();
op_jump:
  // Only a loop jumps back, so a run that never ends passes here (or through a call).
  if (s16_at(ip + 1) < 0 && --stop_countdown_ == 0) [[unlikely]] goto stop_check;
  TAVLO_BRANCH_IF(true);
op_jump_if_false:
  --sp;
  TAVLO_BRANCH_IF(!quick_truthy(*this, *sp));
op_jump_if_true:
  --sp;
  TAVLO_BRANCH_IF(quick_truthy(*this, *sp));
op_jump_if_false_or_pop:
  if (!quick_truthy(*this, sp[-1])) TAVLO_BRANCH_IF(true);
  --sp;
  TAVLO_BRANCH_IF(false);
op_jump_if_true_or_pop:
  if (quick_truthy(*this, sp[-1])) TAVLO_BRANCH_IF(true);
  --sp;
  TAVLO_BRANCH_IF(false);
op_return_:
op_return_nil : {
  // The value and the frame were written moments ago (a base case returns a few
  // instructions after its call): both are read field by field, as copy_value
  // reads, so that no wide load waits on the narrower stores that made them.
  Value value;
  const bool returns_value = *ip == static_cast<std::uint8_t>(Opcode::return_);
  if (returns_value) copy_value(&value, sp[-1]);
  if (profiling && !profile_stack_.empty()) profile_stack_.pop_back();
  const std::uint32_t locals_base = frame->locals_base;
  const std::uint32_t stack_base = frame->stack_base;
  // The iterators of the loops a return leaves (a search that returns what it
  // found): nothing else sees them, so the next loops of the tick take them.
  if (Value* base = stack_.data() + stack_base; sp - returns_value != base) [[unlikely]] {
    keep_left_iterators(heap_, base, sp - returns_value);
  }
  frames_.pop_back();
  locals_.shrink_to(locals_base);
  sp = stack_.data() + stack_base;
  if (frames_.size() <= base_depth) {
    stack_.set_top_pointer(sp);
    result.value = value;
    return result;
  }
  // Into the callee's slot, which the caller's stack held before the call.
  copy_value(sp++, value);
  stack_.set_top_pointer(sp);
  TAVLO_LOAD();
  TAVLO_NEXT();
}

  // ---- the cheap loads and stores ----
op_load_nil:
  TAVLO_PUSH(Value{});
  ++ip;
  TAVLO_NEXT();
op_load_true:
  TAVLO_PUSH(Value::boolean(true));
  ++ip;
  TAVLO_NEXT();
op_load_false:
  TAVLO_PUSH(Value::boolean(false));
  ++ip;
  TAVLO_NEXT();
op_load_small_int:
  TAVLO_PUSH(Value::integer(static_cast<std::int8_t>(ip[1])));
  ip += 2;
  TAVLO_NEXT();
op_load_const:
  TAVLO_PUSH(constants_[u16_at(ip + 1)]);
  ip += 3;
  TAVLO_NEXT();
op_load_local:
  // What follows a local load is looked at while nothing watches and the code
  // holds the longest pattern: the pairs and the increment below are done in one
  // step. Anything they cannot do goes on as the plain load.
  if (fetch_limit - ip >= kLongestPattern) {
    switch (static_cast<Opcode>(ip[2])) {
      case Opcode::load_index: {
        // container[local] of a list or tuple by an int in range.
        Object* o = object_of(sp[-1]);
        const Value& index = locals[ip[1]];
        if (!o || index.tag != Tag::integer) break;
        const Value* items;
        std::int64_t count;
        if (o->kind == ObjectKind::list) {
          items = static_cast<ListObj*>(o)->items;
          count = static_cast<ListObj*>(o)->length;
        } else if (o->kind == ObjectKind::tuple) {
          items = static_cast<TupleObj*>(o)->items();
          count = static_cast<TupleObj*>(o)->count;
        } else {
          break;
        }
        const std::int64_t i = index.i < 0 ? index.i + count : index.i;
        if (i < 0 || i >= count) break;
        copy_value(&sp[-1], items[i]);
        ip += 3;
        TAVLO_NEXT();
      }
      case Opcode::load_local:
        // Two locals at once, unless the second one indexes.
        if (ip[4] == static_cast<std::uint8_t>(Opcode::load_index)) break;
        copy_value(sp, locals[ip[1]]);
        copy_value(sp + 1, locals[ip[3]]);
        sp += 2;
        ip += 4;
        TAVLO_NEXT();
      case Opcode::load_small_int: {
        // local = local + small int, the counter of a while loop.
        Value& local = locals[ip[1]];
        std::int64_t sum;
        if (ip[4] != static_cast<std::uint8_t>(Opcode::add) || ip[5] != static_cast<std::uint8_t>(Opcode::store_local) ||
            ip[6] != ip[1] || local.tag != Tag::integer ||
            __builtin_add_overflow(local.i, static_cast<std::int8_t>(ip[3]), &sum)) {
          break;
        }
        local.i = sum;
        ip += 7;
        TAVLO_NEXT();
      }
      default: break;
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  ip += 2;
  TAVLO_NEXT();
op_store_local:
  copy_value(&locals[ip[1]], *--sp);
  ip += 2;
  TAVLO_NEXT();
op_load_global:
  if (Value* slot = global_slots_[u16_at(ip + 1)]) {
    TAVLO_PUSH(*slot);
    ip += 3;
    TAVLO_NEXT();
  }
  goto load_store;

  // An immediate into a global that already has its slot: nothing to escape.
op_store_global : {
  Value* slot = global_slots_[u16_at(ip + 1)];
  if (!slot || sp[-1].tag == Tag::ref) goto load_store;
  store_lasting_value(heap_, *slot, *--sp);
  ip += 3;
  TAVLO_NEXT();
}

  // ---- runs of the quickened code (quickening.h) ----
  // Only the quickened copy holds these bytes; plain code that does is damaged.
  // What a run cannot do in one step it begins the plain way: its first
  // instruction (or its loads) done here, then the plain handler of the next,
  // reached without a fetch.
#define TAVLO_QUICK_ONLY()                \
  do {                                    \
    if (!quick_code) [[unlikely]] {       \
      goto refused;                       \
    }                                     \
  } while (0)
// The entry guess of the run at ip (see VM::quick_code_): fetch_limit is the end
// of the quickened code whenever it runs unwatched; a watcher that came in the
// middle of a run gets a guess of no use rather than a byte of the code.
#define TAVLO_KEY_HINT() \
  (fetch_limit != code ? const_cast<std::uint8_t*>(ip + (fetch_limit - code) + kCodeEndPadding) : &spare_hint)
#define TAVLO_CONTINUE_WITH(length, name)          \
  do {                                             \
    ip += (length);                                \
    start = ip;                                    \
    byte = static_cast<std::uint8_t>(Opcode::name); \
    goto op_##name;                                \
  } while (0)
// A comparison whose jump follows (CMP; JF) and whose right operand is
// `right_value`, after `loads` bytes of loads: when the fast order takes
// `left`, the jump is decided at once and `popped` values leave the stack.
#define TAVLO_DECIDE_JUMP(op, left, loads, popped)                          \
  do {                                                                      \
    Value truth;                                                            \
    if (quick_arithmetic<op>(left, right_value, &truth) ||                  \
        quick_order<op>(*this, left, right_value, &truth)) {                \
      sp -= (popped);                                                       \
      ip += truth.b ? (loads) + 4 : (loads) + 4 + s16_at(ip + (loads) + 2); \
      TAVLO_NEXT();                                                         \
    }                                                                       \
  } while (0)
// The comparison left to the general rules, its operands pushed.
#define TAVLO_COMPARE_THE_GENERAL_WAY(op, loads) \
  do {                                           \
    ip += (loads);                               \
    start = ip;                                  \
    byte = static_cast<std::uint8_t>(op);        \
    goto arithmetic;                             \
  } while (0)
// L a; then L b, K k or load_const k (`loads` bytes in all); CMP; JF: the
// comparison decides the jump at once.
#define TAVLO_COMPARE_JUMP(op, right, loads)            \
  do {                                                  \
    TAVLO_QUICK_ONLY();                                 \
    const Value right_value = (right);                  \
    TAVLO_DECIDE_JUMP(op, locals[ip[1]], loads, 0);     \
    TAVLO_PUSH(locals[ip[1]]);                          \
    TAVLO_PUSH(right_value);                            \
    TAVLO_COMPARE_THE_GENERAL_WAY(op, loads);           \
  } while (0)
// A load (`loads` bytes: L b, K k or load_const k) and the arithmetic that
// takes it as its right operand, the left one already on the stack: the result
// takes the left one's place.
#define TAVLO_TOP(op, name, right, loads)                     \
  do {                                                        \
    TAVLO_QUICK_ONLY();                                       \
    const Value right_value = (right);                        \
    if (quick_arithmetic<op>(sp[-1], right_value, &sp[-1])) { \
      ip += (loads) + 1;                                      \
      TAVLO_NEXT();                                           \
    }                                                         \
    TAVLO_PUSH(right_value);                                  \
    TAVLO_CONTINUE_WITH(loads, name);                         \
  } while (0)
// A load (as above); CMP; JF: the stack's top compared with it decides the jump.
#define TAVLO_TOP_COMPARE_JUMP(op, right, loads)  \
  do {                                            \
    TAVLO_QUICK_ONLY();                           \
    const Value right_value = (right);            \
    TAVLO_DECIDE_JUMP(op, sp[-1], loads, 1);      \
    TAVLO_PUSH(right_value);                      \
    TAVLO_COMPARE_THE_GENERAL_WAY(op, loads);     \
  } while (0)
// A global as the right operand (TAVLO_TOP or TAVLO_TOP_COMPARE_JUMP over
// `*slot`); a global without its slot yet is loaded the plain way.
#define TAVLO_GLOBAL_TOP(run)                                  \
  do {                                                         \
    TAVLO_QUICK_ONLY();                                        \
    const Value* slot = global_slots_[u16_at(ip + 1)];         \
    if (!slot) goto global_plain;                              \
    run;                                                       \
  } while (0)
// L a; K k; modulo; K m; CMP; JF: `if n % 2 == 0`, the remainder never pushed.
#define TAVLO_MODULO_JUMP(op)                                                             \
  do {                                                                                    \
    TAVLO_QUICK_ONLY();                                                                   \
    Value rest;                                                                           \
    Value truth;                                                                          \
    if (quick_arithmetic<Opcode::modulo>(locals[ip[1]], Value::integer(static_cast<std::int8_t>(ip[3])), &rest) && \
        quick_arithmetic<op>(rest, Value::integer(static_cast<std::int8_t>(ip[6])), &truth)) { \
      ip += truth.b ? 11 : 11 + s16_at(ip + 9);                                           \
      TAVLO_NEXT();                                                                       \
    }                                                                                     \
    TAVLO_PUSH(locals[ip[1]]);                                                            \
    TAVLO_CONTINUE_WITH(2, load_small_int);                                               \
  } while (0)
// L a; L b; op; store_local c.
#define TAVLO_LOCALS_STORE(op, name)                                  \
  do {                                                                \
    TAVLO_QUICK_ONLY();                                               \
    Value sum;                                                        \
    if (quick_arithmetic<op>(locals[ip[1]], locals[ip[3]], &sum)) {   \
      copy_value(&locals[ip[6]], sum);                                \
      ip += 7;                                                        \
      TAVLO_NEXT();                                                   \
    }                                                                 \
    TAVLO_PUSH(locals[ip[1]]);                                        \
    TAVLO_PUSH(locals[ip[3]]);                                        \
    TAVLO_CONTINUE_WITH(4, name);                                     \
  } while (0)
// L a; L b; op, the result pushed.
#define TAVLO_LOCALS(op, name)                                        \
  do {                                                                \
    TAVLO_QUICK_ONLY();                                               \
    Value result;                                                     \
    if (quick_arithmetic<op>(locals[ip[1]], locals[ip[3]], &result)) { \
      TAVLO_PUSH(result);                                             \
      ip += 5;                                                        \
      TAVLO_NEXT();                                                   \
    }                                                                 \
    TAVLO_PUSH(locals[ip[1]]);                                        \
    TAVLO_PUSH(locals[ip[3]]);                                        \
    TAVLO_CONTINUE_WITH(4, name);                                     \
  } while (0)
// L a; K k; op.
#define TAVLO_LOCAL_SMALL(op, name)                                            \
  do {                                                                         \
    TAVLO_QUICK_ONLY();                                                        \
    const Value small = Value::integer(static_cast<std::int8_t>(ip[3]));       \
    Value sum;                                                                 \
    if (quick_arithmetic<op>(locals[ip[1]], small, &sum)) {                    \
      TAVLO_PUSH(sum);                                                         \
      ip += 5;                                                                 \
      TAVLO_NEXT();                                                            \
    }                                                                          \
    TAVLO_PUSH(locals[ip[1]]);                                                 \
    TAVLO_PUSH(small);                                                         \
    TAVLO_CONTINUE_WITH(4, name);                                              \
  } while (0)

q_local:
  TAVLO_QUICK_ONLY();
  TAVLO_PUSH(locals[ip[1]]);
  ip += 2;
  TAVLO_NEXT();
q_local_local:
  TAVLO_QUICK_ONLY();
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(locals[ip[3]]);
  ip += 4;
  TAVLO_NEXT();
q_local_store:
  TAVLO_QUICK_ONLY();
  copy_value(&locals[ip[3]], locals[ip[1]]);
  ip += 4;
  TAVLO_NEXT();
q_local_index : {
  TAVLO_QUICK_ONLY();
  // container[local] of a list or tuple by an int in range.
  Object* o = object_of(sp[-1]);
  const Value& index = locals[ip[1]];
  if (o && index.tag == Tag::integer && (o->kind == ObjectKind::list || o->kind == ObjectKind::tuple)) {
    const bool list = o->kind == ObjectKind::list;
    const std::int64_t count = list ? static_cast<ListObj*>(o)->length : static_cast<TupleObj*>(o)->count;
    const std::int64_t i = index.i < 0 ? index.i + count : index.i;
    if (i >= 0 && i < count) {
      copy_value(&sp[-1], list ? static_cast<ListObj*>(o)->items[i] : static_cast<TupleObj*>(o)->items()[i]);
      ip += 3;
      TAVLO_NEXT();
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_CONTINUE_WITH(2, load_index);
}
q_local_local_index : {
  TAVLO_QUICK_ONLY();
  // local[local] of a list or tuple by an int in range, or of a dict holding the key.
  if (const Object* o = object_of(locals[ip[1]])) {
    Value item;
    if (quick_index(heap_, o, locals[ip[3]], &item, &recent_text_entry_)) {
      TAVLO_PUSH(item);
      ip += 5;
      TAVLO_NEXT();
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(locals[ip[3]]);
  TAVLO_CONTINUE_WITH(4, load_index);
}
q_local_local_store_index : {
  TAVLO_QUICK_ONLY();
  // local[local] = value of a list by an int in range, as q_local_small_store_index.
  Object* o = object_of(locals[ip[1]]);
  const Value& index = locals[ip[3]];
  if (o && o->kind == ObjectKind::list && index.tag == Tag::integer) {
    auto* list = static_cast<ListObj*>(o);
    const Value value = sp[-1];
    const std::int64_t i = index.i < 0 ? index.i + list->length : index.i;
    if (i >= 0 && i < list->length) {
      if (o->in_frame()) {
        copy_value(&list->items[i], value);
        --sp;
        ip += 5;
        TAVLO_NEXT();
      }
      if (value.tag != Tag::ref || !value.o->in_frame()) {
        store_lasting_value(heap_, list->items[i], value);
        --sp;
        ip += 5;
        TAVLO_NEXT();
      }
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(locals[ip[3]]);
  TAVLO_CONTINUE_WITH(4, store_index);
}
q_local_small_add:
  TAVLO_LOCAL_SMALL(Opcode::add, add);
q_local_small_subtract:
  TAVLO_LOCAL_SMALL(Opcode::subtract, subtract);
q_local_small_multiply:
  TAVLO_LOCAL_SMALL(Opcode::multiply, multiply);
q_local_small_floor_divide:
  TAVLO_LOCAL_SMALL(Opcode::floor_divide, floor_divide);
q_local_small_modulo:
  TAVLO_LOCAL_SMALL(Opcode::modulo, modulo);
q_locals_add:
  TAVLO_LOCALS(Opcode::add, add);
q_locals_subtract:
  TAVLO_LOCALS(Opcode::subtract, subtract);
q_unpack_locals : {
  TAVLO_QUICK_ONLY();
  // The names' stores, which quickening found to be all local, made here first
  // name first; anything but a tuple or list of the names' count is unpacked
  // the plain way.
  const std::uint8_t count = ip[1];
  const Object* o = object_of(sp[-1]);
  if (!o) goto unpack_plainly;
  const Value* items;
  if (o->kind == ObjectKind::tuple && static_cast<const TupleObj*>(o)->count == count) {
    items = static_cast<const TupleObj*>(o)->items();
  } else if (o->kind == ObjectKind::list && static_cast<const ListObj*>(o)->length == count) {
    items = static_cast<const ListObj*>(o)->items;
  } else {
    goto unpack_plainly;
  }
  --sp;
  for (std::uint8_t i = 0; i < count; ++i) copy_value(&locals[ip[3 + 2 * i]], items[i]);
  ip += 2 + 2 * std::ptrdiff_t{count};
  TAVLO_NEXT();
}
q_locals_multiply:
  TAVLO_LOCALS(Opcode::multiply, multiply);
q_local_add_small_store : {
  TAVLO_QUICK_ONLY();
  // local = local + small int, the counter of a while loop.
  Value& local = locals[ip[1]];
  std::int64_t sum;
  if (local.tag == Tag::integer && !__builtin_add_overflow(local.i, static_cast<std::int8_t>(ip[3]), &sum)) {
    local.i = sum;
    ip += 7;
    TAVLO_NEXT();
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_CONTINUE_WITH(2, load_small_int);
}
q_locals_add_store:
  TAVLO_LOCALS_STORE(Opcode::add, add);
q_locals_subtract_store:
  TAVLO_LOCALS_STORE(Opcode::subtract, subtract);
q_locals_multiply_store:
  TAVLO_LOCALS_STORE(Opcode::multiply, multiply);
q_true_jump_if_false:
  // while True: the test that never jumps.
  TAVLO_QUICK_ONLY();
  ip += 4;
  TAVLO_NEXT();
q_locals_eq_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_eq, locals[ip[3]], 4);
q_locals_ne_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ne, locals[ip[3]], 4);
q_locals_lt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_lt, locals[ip[3]], 4);
q_locals_le_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_le, locals[ip[3]], 4);
q_locals_gt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_gt, locals[ip[3]], 4);
q_locals_ge_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ge, locals[ip[3]], 4);
q_local_small_eq_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_eq, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_small_ne_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ne, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_small_lt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_lt, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_small_le_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_le, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_small_gt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_gt, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_small_ge_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ge, Value::integer(static_cast<std::int8_t>(ip[3])), 4);
q_local_const_eq_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_eq, constants_[u16_at(ip + 3)], 5);
q_local_const_ne_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ne, constants_[u16_at(ip + 3)], 5);
q_local_const_lt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_lt, constants_[u16_at(ip + 3)], 5);
q_local_const_le_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_le, constants_[u16_at(ip + 3)], 5);
q_local_const_gt_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_gt, constants_[u16_at(ip + 3)], 5);
q_local_const_ge_jump:
  TAVLO_COMPARE_JUMP(Opcode::compare_ge, constants_[u16_at(ip + 3)], 5);
q_local_top_add:
  TAVLO_TOP(Opcode::add, add, locals[ip[1]], 2);
q_local_top_subtract:
  TAVLO_TOP(Opcode::subtract, subtract, locals[ip[1]], 2);
q_local_top_multiply:
  TAVLO_TOP(Opcode::multiply, multiply, locals[ip[1]], 2);
q_local_top_divide:
  TAVLO_TOP(Opcode::divide, divide, locals[ip[1]], 2);
q_const_top_add:
  TAVLO_TOP(Opcode::add, add, constants_[u16_at(ip + 1)], 3);
q_const_top_subtract:
  TAVLO_TOP(Opcode::subtract, subtract, constants_[u16_at(ip + 1)], 3);
q_const_top_multiply:
  TAVLO_TOP(Opcode::multiply, multiply, constants_[u16_at(ip + 1)], 3);
q_const_top_divide:
  TAVLO_TOP(Opcode::divide, divide, constants_[u16_at(ip + 1)], 3);
q_const_top_eq_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_eq, constants_[u16_at(ip + 1)], 3);
q_const_top_ne_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ne, constants_[u16_at(ip + 1)], 3);
q_const_top_lt_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_lt, constants_[u16_at(ip + 1)], 3);
q_const_top_le_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_le, constants_[u16_at(ip + 1)], 3);
q_const_top_gt_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_gt, constants_[u16_at(ip + 1)], 3);
q_const_top_ge_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ge, constants_[u16_at(ip + 1)], 3);
q_small_top_eq_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_eq, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_small_top_ne_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ne, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_small_top_lt_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_lt, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_small_top_le_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_le, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_small_top_gt_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_gt, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_small_top_ge_jump:
  TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ge, Value::integer(static_cast<std::int8_t>(ip[1])), 2);
q_global_top_add:
  TAVLO_GLOBAL_TOP(TAVLO_TOP(Opcode::add, add, *slot, 3));
q_global_top_subtract:
  TAVLO_GLOBAL_TOP(TAVLO_TOP(Opcode::subtract, subtract, *slot, 3));
q_global_top_multiply:
  TAVLO_GLOBAL_TOP(TAVLO_TOP(Opcode::multiply, multiply, *slot, 3));
q_global_top_divide:
  TAVLO_GLOBAL_TOP(TAVLO_TOP(Opcode::divide, divide, *slot, 3));
q_global_top_eq_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_eq, *slot, 3));
q_global_top_ne_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ne, *slot, 3));
q_global_top_lt_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_lt, *slot, 3));
q_global_top_le_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_le, *slot, 3));
q_global_top_gt_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_gt, *slot, 3));
q_global_top_ge_jump:
  TAVLO_GLOBAL_TOP(TAVLO_TOP_COMPARE_JUMP(Opcode::compare_ge, *slot, 3));
q_local_modulo_eq_jump:
  TAVLO_MODULO_JUMP(Opcode::compare_eq);
q_local_modulo_ne_jump:
  TAVLO_MODULO_JUMP(Opcode::compare_ne);
q_global_add_small_store : {
  TAVLO_QUICK_ONLY();
  // global = global + small int (`hits += 1` in a function that says `global
  // hits`): an int held by the global's slot is counted on where it lies.
  if (Value* slot = global_slots_[u16_at(ip + 1)]) {
    std::int64_t sum;
    if (slot->tag == Tag::integer && !__builtin_add_overflow(slot->i, static_cast<std::int8_t>(ip[4]), &sum)) {
      slot->i = sum;
      ip += 9;
      TAVLO_NEXT();
    }
  }
  goto global_plain;
}
q_global_local_index : {
  TAVLO_QUICK_ONLY();
  // table[key] of a global dict holding the key, or of a global list or tuple by
  // an int in range.
  const Value* slot = global_slots_[u16_at(ip + 1)];
  if (const Object* o = slot ? object_of(*slot) : nullptr) {
    Value item;
    if (quick_index(heap_, o, locals[ip[4]], &item, &recent_text_entry_)) {
      TAVLO_PUSH(item);
      ip += 6;
      TAVLO_NEXT();
    }
  }
  goto global_plain;
}
q_jump_back_iter:
  // A for loop's jump back: the next item is fetched without a second dispatch.
  TAVLO_QUICK_ONLY();
  if (--stop_countdown_ == 0) [[unlikely]] goto stop_check;
  ip += 3 + s16_at(ip + 1);
  goto op_for_iter_next;
q_global_local:
  TAVLO_QUICK_ONLY();
  if (const Value* slot = global_slots_[u16_at(ip + 1)]) {
    TAVLO_PUSH(*slot);
    TAVLO_PUSH(locals[ip[4]]);
    ip += 5;
    TAVLO_NEXT();
  }
  goto global_plain;
  // The load_global that begins a run, done the plain way: its byte in the
  // quickened code is the run's, so the family is handed the opcode itself.
global_plain : {
  if (Value* slot = global_slots_[u16_at(ip + 1)]) {
    TAVLO_PUSH(*slot);
    ip += 3;
    TAVLO_NEXT();
  }
  start = ip;
  const std::uint32_t operand = u16_at(ip + 1);
  ip += 3;
  TAVLO_SAVE();
  ok = exec_load_store(Opcode::load_global, operand, &failure);
  goto after_family;
}
q_local_const_index : {
  TAVLO_QUICK_ONLY();
  // A record's field: local[constant] of a dict holding the key, or of a list
  // or tuple by an int in range.
  Object* o = object_of(locals[ip[1]]);
  const Value& index = constants_[u16_at(ip + 3)];
  if (o) {
    Value item;
    bool found = false;
    if (o->kind == ObjectKind::dict && !o->is_set()) {
      if (const StringObj* text = as_string(index)) {
        const DictEntry* entry = find_hinted_text_entry(static_cast<DictObj*>(o), text, TAVLO_KEY_HINT());
        if (entry) item = entry->value;
        found = entry != nullptr;
      } else {
        found = find_other_key(static_cast<const DictObj*>(o), index, &item);
      }
    } else if (index.tag == Tag::integer && (o->kind == ObjectKind::list || o->kind == ObjectKind::tuple)) {
      const bool list = o->kind == ObjectKind::list;
      const std::int64_t count = list ? static_cast<ListObj*>(o)->length : static_cast<TupleObj*>(o)->count;
      const std::int64_t i = index.i < 0 ? index.i + count : index.i;
      if (i >= 0 && i < count) {
        item = list ? static_cast<ListObj*>(o)->items[i] : static_cast<TupleObj*>(o)->items()[i];
        found = true;
      }
    }
    if (found) {
      TAVLO_PUSH(item);
      ip += 6;
      TAVLO_NEXT();
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(constants_[u16_at(ip + 3)]);
  TAVLO_CONTINUE_WITH(5, load_index);
}
q_local_small_index : {
  TAVLO_QUICK_ONLY();
  // local[k] of a list or tuple by a small int in range.
  Object* o = object_of(locals[ip[1]]);
  if (o && (o->kind == ObjectKind::list || o->kind == ObjectKind::tuple)) {
    const bool list = o->kind == ObjectKind::list;
    const std::int64_t count = list ? static_cast<ListObj*>(o)->length : static_cast<TupleObj*>(o)->count;
    const std::int64_t k = static_cast<std::int8_t>(ip[3]);
    const std::int64_t i = k < 0 ? k + count : k;
    if (i >= 0 && i < count) {
      TAVLO_PUSH(list ? static_cast<ListObj*>(o)->items[i] : static_cast<TupleObj*>(o)->items()[i]);
      ip += 5;
      TAVLO_NEXT();
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(Value::integer(static_cast<std::int8_t>(ip[3])));
  TAVLO_CONTINUE_WITH(4, load_index);
}
q_local_small_store_index : {
  TAVLO_QUICK_ONLY();
  // local[k] = value of a list by a small int in range; a lasting list takes
  // immediates and values that already last, as store_index does.
  Object* o = object_of(locals[ip[1]]);
  if (o && o->kind == ObjectKind::list) {
    auto* list = static_cast<ListObj*>(o);
    const Value value = sp[-1];
    const std::int64_t k = static_cast<std::int8_t>(ip[3]);
    const std::int64_t i = k < 0 ? k + list->length : k;
    if (i >= 0 && i < list->length) {
      if (o->in_frame()) {
        copy_value(&list->items[i], value);
        --sp;
        ip += 5;
        TAVLO_NEXT();
      }
      if (value.tag != Tag::ref || !value.o->in_frame()) {
        store_lasting_value(heap_, list->items[i], value);
        --sp;
        ip += 5;
        TAVLO_NEXT();
      }
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(Value::integer(static_cast<std::int8_t>(ip[3])));
  TAVLO_CONTINUE_WITH(4, store_index);
}
q_local_const_store_index : {
  TAVLO_QUICK_ONLY();
  // A record's field written (`e["x"] = x`, `e["hp"] -= 7`) where the dict
  // holds the key, kept as op_store_index keeps it; a new key, a value a
  // lasting dict cannot take here, or anything but a dict goes that way.
  Object* o = object_of(locals[ip[1]]);
  const StringObj* text = as_string(constants_[u16_at(ip + 3)]);
  if (o && text && o->kind == ObjectKind::dict && !o->is_set()) {
    const Value value = sp[-1];
    const bool lasting = !o->in_frame();
    if (!lasting || value.tag != Tag::ref || !value.o->in_frame()) {
      if (DictEntry* entry = find_hinted_text_entry(static_cast<DictObj*>(o), text, TAVLO_KEY_HINT())) {
        if (lasting) {
          store_lasting_value(heap_, entry->value, value);
        } else {
          copy_value(&entry->value, value);
        }
        --sp;
        ip += 6;
        TAVLO_NEXT();
      }
    }
  }
  TAVLO_PUSH(locals[ip[1]]);
  TAVLO_PUSH(constants_[u16_at(ip + 3)]);
  TAVLO_CONTINUE_WITH(5, store_index);
}
// load_const k or K k (`length` bytes); op: the right operand never pushed
// (a constant's + - * / are the const_top steps'). Anything else is the plain
// load's, then the operator's.
#define TAVLO_OPERAND(op, right, length, load)                \
  do {                                                        \
    TAVLO_QUICK_ONLY();                                       \
    if (quick_arithmetic<op>(sp[-1], (right), &sp[-1])) {     \
      ip += (length) + 1;                                     \
      TAVLO_NEXT();                                           \
    }                                                         \
    goto load;                                                \
  } while (0)
#define TAVLO_CONST_OPERAND(op) TAVLO_OPERAND(op, constants_[u16_at(ip + 1)], 3, op_load_const)
#define TAVLO_SMALL_OPERAND(op) TAVLO_OPERAND(op, Value::integer(static_cast<std::int8_t>(ip[1])), 2, op_load_small_int)
q_const_floor_divide:
  TAVLO_CONST_OPERAND(Opcode::floor_divide);
q_const_modulo:
  TAVLO_CONST_OPERAND(Opcode::modulo);
q_const_bit_and:
  TAVLO_CONST_OPERAND(Opcode::bit_and);
q_small_add:
  TAVLO_SMALL_OPERAND(Opcode::add);
q_small_subtract:
  TAVLO_SMALL_OPERAND(Opcode::subtract);
q_small_multiply:
  TAVLO_SMALL_OPERAND(Opcode::multiply);
q_small_floor_divide:
  TAVLO_SMALL_OPERAND(Opcode::floor_divide);
q_small_modulo:
  TAVLO_SMALL_OPERAND(Opcode::modulo);
#undef TAVLO_CONST_OPERAND
#undef TAVLO_SMALL_OPERAND
#undef TAVLO_OPERAND
#undef TAVLO_KEY_HINT
#undef TAVLO_QUICK_ONLY
#undef TAVLO_CONTINUE_WITH
#undef TAVLO_COMPARE_JUMP
#undef TAVLO_TOP_COMPARE_JUMP
#undef TAVLO_DECIDE_JUMP
#undef TAVLO_COMPARE_THE_GENERAL_WAY
#undef TAVLO_MODULO_JUMP
#undef TAVLO_LOCALS_STORE
#undef TAVLO_LOCAL_SMALL
#undef TAVLO_LOCALS

  // ---- calls of script functions that take exactly their arguments ----
op_call : {
  if (--stop_countdown_ == 0) [[unlikely]] goto stop_check;
  const std::uint8_t count = ip[1];
  Value* callee = sp - count - 1;
  if (object_of(*callee, ObjectKind::builtin)) {
    const std::uint16_t number = static_cast<BuiltinObj*>(callee->o)->number;
    if (number == detail::builtin::range) goto call_range;
    if (number == detail::builtin::len && count == 1) goto call_len;
    if (number == detail::builtin::ord && count == 1) goto call_ord;
    if (!runs_no_script(number, count)) goto calls;
    // Called in place: the arguments stay on the stack while the builtin reads them.
    start = ip;
    ip += 2;
    TAVLO_SAVE();
    Value out;
    ok = call_builtin(number, CallArgs{callee + 1, count, nullptr, nullptr, 0}, &out, &failure);
    if (!ok) goto after_family;
    sp = callee;
    copy_value(sp++, out);
    TAVLO_NEXT();
  }
  FunctionObj* function = as_function(*callee);
  if (function && function->default_count == 0 && frames_.size() < kMaxFrames) {
    const FunctionProto& proto = module_.functions[function->proto];
    if (count == proto.param_count && proto.local_count >= count) {
      start = ip;
      ip += 2;
      TAVLO_SAVE();
      const auto locals_base = static_cast<std::uint32_t>(locals_.size());
      Value* parameters = locals_.extend(proto.local_count);
      for (std::uint8_t i = 0; i < count; ++i) copy_value(&parameters[i], callee[1 + i]);
      for (std::uint32_t i = count; i < proto.local_count; ++i) parameters[i] = Value{};
      stack_.set_top_pointer(callee);
      // The callee's room, which its pushes no longer check (see TAVLO_PUSH).
      if (limit - callee < proto.max_stack) [[unlikely]] {
        stack_.reserve(stack_.size() + proto.max_stack);
        limit = stack_.limit_pointer();
        callee = stack_.top_pointer();
      }
      if (profiling) {
        push_frame(proto, locals_base, static_cast<std::uint32_t>(stack_.size()), function);
      } else {
        // push_frame without the profiler's count: the function's own number
        // finds its quickened copy.
        const std::vector<std::uint8_t>& quick = quick_code_[function->proto];
        const bool quick_copy = quickening && !quick.empty();
        const std::uint8_t* entry = quick_copy ? quick.data() : plain_code_[function->proto].data();
        frames_.push_back(
            Frame{&proto, 0, 0, locals_base, static_cast<std::uint32_t>(stack_.size()), function, entry, quick_copy});
        if (!watched) {
          // What TAVLO_LOAD would read back from the frame just written, taken
          // from where it was made; the stack has not moved.
          frame = &frames_.back();
          code = entry;
          quick_code = quick_copy;
          fetch_limit = code + proto.code.size();
          handlers = quick_code ? kHandlers.at : kChecked.at;
          ip = code;
          locals = parameters;
          sp = callee;
          TAVLO_NEXT();
        }
      }
      TAVLO_LOAD();
      TAVLO_NEXT();
    }
  }
  if (const auto* method = static_cast<const MethodObj*>(object_of(*callee, ObjectKind::method))) {
    // A bound method kept in a local (`pop = queue.pop`) is called on its
    // receiver with the arguments where they lie, as `queue.pop(0)` is below;
    // what that leaves to the general way (a sort, a method the receiver lacks)
    // goes the general way here too.
    const Value receiver = method->receiver;
    const std::uint16_t id = method->method;
    Object* o = object_of(receiver);
    if (method->engine == 0 && o &&
        (o->kind == ObjectKind::string || o->kind == ObjectKind::list || o->kind == ObjectKind::dict ||
         o->kind == ObjectKind::tuple) &&
        id != detail::kSort && detail::method_applies(o, id)) {
      start = ip;
      ip += 2;
      TAVLO_SAVE();
      Value out;
      ok = call_applicable_method(id, receiver, CallArgs{callee + 1, count, nullptr, nullptr, 0}, &out, &failure);
      if (!ok) goto after_family;
      sp = callee;
      copy_value(sp++, out);
      TAVLO_NEXT();
    }
  }
  goto calls;
}

  // A method of a string, list, tuple or dict, looked up by its number and called
  // with its arguments where they lie. Sorting may run a key function, which could
  // move the stack, so it goes the general way.
op_call_method : {
  const std::uint16_t name = u16_at(ip + 1);
  const std::uint8_t count = ip[3];
  Value* receiver = sp - count - 1;
  Object* o = object_of(*receiver);
  if (!o || (o->kind != ObjectKind::string && o->kind != ObjectKind::list && o->kind != ObjectKind::dict &&
             o->kind != ObjectKind::tuple)) {
    goto calls;
  }
  std::int16_t& id = method_ids_[name];
  if (id == -2) id = static_cast<std::int16_t>(detail::method_number(name_text(name)));
  if (id < 0) goto calls;
  // Calls answered where they stand, without the method's own dispatch: a
  // character-class test, a search from an int start and a case fold of an
  // ASCII string (a lexer's inner loop, a word count), d.get of a string key
  // (counting and lookup tables), l.append, and d.items() at the head
  // of a loop that unpacks its pairs. Each answers exactly as the general method
  // does, and falls to it for anything else.
  if (o->kind == ObjectKind::string && count == 0) {
    if (const std::uint8_t accepted = detail::ascii_classes_of(static_cast<std::uint16_t>(id))) {
      bool answered = false;
      const bool all = detail::ascii_string_is(static_cast<const StringObj*>(o), accepted, &answered);
      if (answered) {
        ip += 4;
        sp = receiver;
        copy_value(sp++, Value::boolean(all));
        TAVLO_NEXT();
      }
    }
  }
  if (o->kind == ObjectKind::string) {
    // Out of line, so that the loop's own code stays as small as it was.
    Value answer;
    if (detail::answer_ascii_text_call(heap_, static_cast<std::uint16_t>(id), static_cast<const StringObj*>(o),
                                       receiver + 1, count, &answer)) {
      ip += 4;
      sp = receiver;
      copy_value(sp++, answer);
      TAVLO_NEXT();
    }
  } else if (id == detail::kGet && o->kind == ObjectKind::dict && (count == 1 || count == 2) && !o->is_set()) {
    if (const StringObj* key = as_string(receiver[1])) {
      const auto* dict = static_cast<const DictObj*>(o);
      const DictEntry* entry = find_recent_text_entry(dict, key, &recent_text_entry_);
      const Value found = entry ? entry->value : count == 2 ? receiver[2] : Value{};
      ip += 4;
      sp = receiver;
      copy_value(sp++, found);
      TAVLO_NEXT();
    }
    if (receiver[1].tag == Tag::integer) {
      // A memo's or a cell table's d.get(n), probed as `n in d` is.
      const auto* dict = static_cast<const DictObj*>(o);
      const std::uint32_t slot = dict_find_int_slot(dict, receiver[1], int_key_hash(receiver[1].i));
      const Value found = slot != kDictNoSlot ? dict_entry_at(dict, slot).value : count == 2 ? receiver[2] : Value{};
      ip += 4;
      sp = receiver;
      copy_value(sp++, found);
      TAVLO_NEXT();
    }
  } else if (id == detail::kAppend && o->kind == ObjectKind::list && count == 1) {
    // l.append(x), the list method's one step: a lasting list keeps an escaped
    // value, as the method stores it. A list that cannot grow goes the general
    // way, which reports it.
    const bool lasting = !heap_.in_frame_region(o);
    const Value kept = heap_.value_to_store(receiver[1], lasting);
    if (heap_.list_push(static_cast<ListObj*>(o), kept)) {
      ip += 4;
      sp = receiver;
      copy_value(sp++, Value{});
      TAVLO_NEXT();
    }
    if (lasting) heap_.release(kept);
  } else if (id == detail::kPop && o->kind == ObjectKind::list && count <= 1 &&
             (count == 0 || receiver[1].tag == Tag::integer)) {
    // l.pop() and l.pop(i) in range, a stack's or a queue's step: a lasting
    // list's count of the item goes, as the method lets it go (the item stays
    // valid until the end of the tick). An empty list or a bad index goes the
    // general way, which reports it.
    auto* list = static_cast<ListObj*>(o);
    std::int64_t index = count == 0 ? std::int64_t{list->length} - 1 : receiver[1].i;
    if (index < 0) index += list->length;
    if (index >= 0 && index < list->length) {
      const Value item = detail::take_list_item(list, static_cast<std::uint32_t>(index));
      if (!o->in_frame()) heap_.release(item);
      ip += 4;
      sp = receiver;
      copy_value(sp++, item);
      TAVLO_NEXT();
    }
  } else if (id == detail::kInsert && o->kind == ObjectKind::list && count == 2 && receiver[1].tag == Tag::integer) {
    // l.insert(i, x), a sorted list's or a queue's step, stored as append
    // stores and moved into place.
    auto* list = static_cast<ListObj*>(o);
    const bool lasting = !o->in_frame();
    const Value kept = heap_.value_to_store(receiver[2], lasting);
    const std::int64_t old_length = list->length;
    if (heap_.list_push(list, kept)) {
      detail::move_pushed_item(list, old_length, receiver[1].i);
      ip += 4;
      sp = receiver;
      copy_value(sp++, Value{});
      TAVLO_NEXT();
    }
    if (lasting) heap_.release(kept);
  } else if (id == detail::kItems && o->kind == ObjectKind::dict && count == 0 && !o->is_set() &&
             fetch_limit - ip >= 10 && ip[4] == static_cast<std::uint8_t>(Opcode::get_iter) &&
             ip[5] == static_cast<std::uint8_t>(Opcode::for_iter_next) &&
             unpacks(ip[8]) && ip[9] == 2) {
    // `for k, v in d.items()`: the same snapshot of the entries as the method's
    // list of pairs, kept as keys and values side by side, so that the loop takes
    // each pair apart without a tuple being made for it (object_flag::pairs).
    const auto* dict = static_cast<const DictObj*>(o);
    const std::uint32_t items = dict->live <= UINT32_MAX / 2 ? dict->live * 2 : 0;
    ListObj* list = items != 0 || dict->live == 0 ? heap_.new_list(items > 4 ? items : 4, false) : nullptr;
    IteratorObj* iterator = list ? heap_.new_iterator(Value::object(list), false) : nullptr;
    if (iterator) {
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        const DictEntry& entry = dict->entries[i];
        if (entry.state != 1) continue;
        list->items[list->length++] = entry.key;
        list->items[list->length++] = entry.value;
      }
      iterator->flags |= object_flag::pairs;
      ip += 5;
      sp = receiver;
      copy_value(sp++, Value::object(iterator));
      TAVLO_NEXT();
    }
  }
  if (id == detail::kSort || !detail::method_applies(o, static_cast<std::uint16_t>(id))) goto calls;
  start = ip;
  ip += 4;
  TAVLO_SAVE();
  Value out;
  ok = call_applicable_method(static_cast<std::uint16_t>(id), *receiver, CallArgs{receiver + 1, count, nullptr, nullptr, 0},
                              &out, &failure);
  if (!ok) goto after_family;
  sp = receiver;
  copy_value(sp++, out);
  TAVLO_NEXT();
}

  // range() of ints, the head of most counted loops. Followed by get_iter (and no
  // watcher that would see that instruction), the iterator is made at once and
  // both are marked as the loop's own, so the loop can hand their memory back.
call_range : {
  const std::uint8_t count = ip[1];
  Value* args = sp - count;
  std::int64_t bounds[3] = {0, 0, 1};
  if (count == 0 || count > 3) goto calls;
  for (std::uint8_t i = 0; i < count; ++i) {
    if (args[i].tag != Tag::integer) goto calls;
  }
  if (count == 1) {
    bounds[1] = args[0].i;
  } else {
    bounds[0] = args[0].i;
    bounds[1] = args[1].i;
    if (count == 3) bounds[2] = args[2].i;
  }
  if (bounds[2] == 0) goto calls;
  const bool loop_only = loops_own_iterators && fetch_limit - ip > 2 && ip[2] == static_cast<std::uint8_t>(Opcode::get_iter);
  RangeObj* range = loop_only ? heap_.loop_range(bounds[0], bounds[1], bounds[2])
                              : heap_.new_range(bounds[0], bounds[1], bounds[2], false);
  if (!range) goto calls;
  sp = args - 1;
  ip += 2;
  if (loop_only) {
    IteratorObj* iterator = heap_.loop_iterator(Value::object(range));
    if (iterator) {
      range->flags |= object_flag::loop_only;
      iterator->flags |= object_flag::loop_only;
      *sp++ = Value::object(iterator);
      ++ip;
      TAVLO_NEXT();
    }
  }
  *sp++ = Value::object(range);
  TAVLO_NEXT();
}

  // len() of a string or container.
call_len : {
  Object* o = object_of(sp[-1]);
  std::int64_t length;
  if (!o) goto calls;
  switch (o->kind) {
    case ObjectKind::string: length = static_cast<StringObj*>(o)->code_points; break;
    case ObjectKind::list: length = static_cast<ListObj*>(o)->length; break;
    case ObjectKind::tuple: length = static_cast<TupleObj*>(o)->count; break;
    case ObjectKind::dict: length = static_cast<DictObj*>(o)->live; break;
    default: goto calls;
  }
  sp -= 2;
  *sp++ = Value::integer(length);
  ip += 2;
  TAVLO_NEXT();
}

  // ord() of one ASCII character, the text walked byte by byte; any other
  // argument goes to the builtin, which owns the refusals.
call_ord : {
  const StringObj* text = as_string(sp[-1]);
  if (!text || text->length != 1 || static_cast<unsigned char>(text->data()[0]) >= 0x80) goto calls;
  const auto code = static_cast<unsigned char>(text->data()[0]);
  sp -= 2;
  *sp++ = Value::integer(code);
  ip += 2;
  TAVLO_NEXT();
}

  // A comprehension's item onto a list of this tick; a lasting list escapes it in the family.
op_list_append : {
  ListObj* list = as_list(sp[-2 - ip[1]]);
  if (!list || !list->in_frame()) goto iteration;
  // Most appends have room: only growing the buffer needs the heap.
  if (list->length < list->capacity) {
    list->items[list->length++] = sp[-1];
  } else if (!heap_.list_push(list, sp[-1])) {
    goto iteration;
  }
  --sp;
  ip += 2;
  TAVLO_NEXT();
}

  // A comprehension's key and value, or its set item, into a dict or set of this
  // tick; lasting targets escape what they take in the family.
op_dict_insert : {
  Object* o = object_of(sp[-3 - ip[1]]);
  if (!o || o->kind != ObjectKind::dict || !o->in_frame() ||
      !heap_.dict_set(static_cast<DictObj*>(o), sp[-2], sp[-1])) {
    goto iteration;
  }
  sp -= 2;
  ip += 2;
  TAVLO_NEXT();
}
op_set_add : {
  Object* o = object_of(sp[-2 - ip[1]]);
  if (!o || o->kind != ObjectKind::dict || !o->is_set() || !o->in_frame()) goto iteration;
  auto* set = static_cast<DictObj*>(o);
  // An item equal to one the set holds leaves the held one in place.
  Value found;
  if (!Heap::dict_get(set, sp[-1], &found) && !heap_.dict_set(set, sp[-1], Value{})) goto iteration;
  --sp;
  ip += 2;
  TAVLO_NEXT();
}

  // ---- tuples made and taken apart ----
  // A pair that is not two floats is the tuple it reads as (a grid cell, an id
  // and a count); two floats may make a Vector2, which the family decides.
op_build_vec2 : {
  if (sp[-2].is_float() && sp[-1].is_float()) goto containers;
  TupleObj* pair = heap_.new_frame_tuple(sp - 2, 2);
  if (!pair) goto containers;
  --sp;
  copy_value(&sp[-1], Value::object(pair));
  ++ip;
  TAVLO_NEXT();
}
op_build_tuple : {
  const std::uint16_t count = u16_at(ip + 1);
  TupleObj* tuple = heap_.new_frame_tuple(sp - count, count);
  if (!tuple) goto containers;
  sp -= count;
  *sp++ = Value::object(tuple);
  ip += 3;
  TAVLO_NEXT();
}
  // A tuple or list of exactly the names' count: its items go on the stack last first.
op_unpack_sequence : {
  const std::uint8_t count = ip[1];
  const Object* o = object_of(sp[-1]);
  if (!o) goto iteration;
  const Value* items;
  if (o->kind == ObjectKind::tuple && static_cast<const TupleObj*>(o)->count == count) {
    items = static_cast<const TupleObj*>(o)->items();
  } else if (o->kind == ObjectKind::list && static_cast<const ListObj*>(o)->length == count) {
    items = static_cast<const ListObj*>(o)->items;
  } else {
    goto iteration;
  }
  if (count == 0) goto iteration;
  --sp;
  // Every name a local (`a, b = pair`, `for j, u in enumerate(us)`): the stores
  // that follow are made here, first name first, as they would store.
  if (const std::ptrdiff_t run = 2 + 2 * std::ptrdiff_t{count}; fetch_limit - ip >= run) {
    bool stores = true;
    for (std::uint8_t i = 0; i < count && stores; ++i) {
      stores = ip[2 + 2 * i] == static_cast<std::uint8_t>(Opcode::store_local);
    }
    if (stores) {
      for (std::uint8_t i = 0; i < count; ++i) copy_value(&locals[ip[3 + 2 * i]], items[i]);
      ip += run;
      TAVLO_NEXT();
    }
  }
  // Code the verifier refused has room for two pushes only (see near_end).
  if (limit - sp < count) {
    ++sp;
    goto iteration;
  }
  for (std::uint8_t i = count; i > 0; --i) copy_value(sp++, items[i - 1]);
  ip += 2;
  TAVLO_NEXT();
}

  // ---- for loops over ranges, lists and tuples ----
op_get_iter : {
  if (object_of(sp[-1], ObjectKind::iterator)) {
    ++ip;
    TAVLO_NEXT();
  }
  IteratorObj* iterator = loops_own_iterators ? heap_.loop_iterator(sp[-1]) : heap_.new_iterator(sp[-1], false);
  if (!iterator) goto iteration;
  if (loops_own_iterators) iterator->flags |= object_flag::loop_only;
  sp[-1] = Value::object(iterator);
  ++ip;
  TAVLO_NEXT();
}
op_for_iter_next : {
  auto* iterator = static_cast<IteratorObj*>(object_of(sp[-1], ObjectKind::iterator));
  if (!iterator) goto iteration;
  Object* source = object_of(iterator->source);
  if (!source) goto iteration;
  std::uint64_t& position = iterator->position;
  Value item;
  switch (source->kind) {
    case ObjectKind::range: {
      std::int64_t value;
      if (!detail::range_value_at(*static_cast<const RangeObj*>(source), position, &value)) goto loop_done;
      ++position;
      item = Value::integer(value);
      break;
    }
    case ObjectKind::list: {
      const auto* list = static_cast<const ListObj*>(source);
      if ((iterator->flags & object_flag::pairs) != 0) {
        // Made only where unpack_sequence 2 follows (see op_call_method); its two
        // stores, when the body begins with them, are made here too.
        if (position + 1 >= list->length) goto loop_done;
        if (fetch_limit - ip < 10 || !unpacks(ip[3]) || ip[4] != 2) {
          goto iteration;
        }
        const Value key = list->items[position];
        const Value value = list->items[position + 1];
        position += 2;
        if (ip[5] == static_cast<std::uint8_t>(Opcode::store_local) &&
            ip[7] == static_cast<std::uint8_t>(Opcode::store_local)) {
          copy_value(&locals[ip[6]], key);
          copy_value(&locals[ip[8]], value);
          ip += 9;
          TAVLO_NEXT();
        }
        TAVLO_PUSH(value);
        TAVLO_PUSH(key);
        ip += 5;
        TAVLO_NEXT();
      }
      if (position >= list->length) goto loop_done;
      item = list->items[position++];
      break;
    }
    case ObjectKind::tuple: {
      const auto* tuple = static_cast<const TupleObj*>(source);
      if (position >= tuple->count) goto loop_done;
      item = tuple->items()[position++];
      break;
    }
    case ObjectKind::string: {
      // A text walked character by character (the position counts bytes): an
      // ASCII character is the shared string of its byte; others go to the family.
      const auto* text = static_cast<const StringObj*>(source);
      if (position >= text->length) goto loop_done;
      StringObj* character = heap_.character_string(static_cast<unsigned char>(text->data()[position]));
      if (!character) goto iteration;
      ++position;
      item = Value::object(character);
      break;
    }
    default: goto iteration;
  }
  // The loop variable stored at once, where the loop body begins with that.
  if (fetch_limit - ip >= kLongestInstruction && ip[3] == static_cast<std::uint8_t>(Opcode::store_local)) {
    copy_value(&locals[ip[4]], item);
    ip += 5;
    TAVLO_NEXT();
  }
  TAVLO_PUSH(item);
  ip += 3;
  TAVLO_NEXT();
loop_done:
  --sp;
  // Nothing but this loop can see its own iterator, nor the range made for it:
  // their memory goes back, or they serve the next loop.
  if ((iterator->flags & object_flag::loop_only) != 0) {
    if (!heap_.give_back_newest(iterator, sizeof(IteratorObj))) {
      heap_.keep_loop_iterator(iterator);
    } else if ((source->flags & object_flag::loop_only) != 0) {
      heap_.give_back_newest(source, sizeof(RangeObj));
    }
  }
  TAVLO_BRANCH_IF(true);
}

  // ---- indexing lists, tuples and dicts where nothing can go wrong ----
op_load_index : {
  Object* o = object_of(sp[-2]);
  if (!o) goto containers;
  const Value index = sp[-1];
  Value item;
  if (o->kind == ObjectKind::list || o->kind == ObjectKind::tuple) {
    if (index.tag != Tag::integer) goto containers;
    const bool list = o->kind == ObjectKind::list;
    const std::int64_t count = list ? static_cast<ListObj*>(o)->length : static_cast<TupleObj*>(o)->count;
    const std::int64_t i = index.i < 0 ? index.i + count : index.i;
    if (i < 0 || i >= count) goto containers;
    item = list ? static_cast<ListObj*>(o)->items[i] : static_cast<TupleObj*>(o)->items()[i];
  } else if (o->kind == ObjectKind::dict && !o->is_set()) {
    if (const StringObj* text = as_string(index)) {
      const DictEntry* entry = find_text_entry_noted(static_cast<const DictObj*>(o), text, &recent_text_entry_);
      if (!entry) goto containers;
      item = entry->value;
    } else if (!find_other_key(static_cast<const DictObj*>(o), index, &item)) {
      goto containers;
    }
  } else if (o->kind == ObjectKind::string) {
    // One character of a text that is all ASCII: the shared string of that character.
    const auto* text = static_cast<const StringObj*>(o);
    if (index.tag != Tag::integer || text->code_points != text->length) goto containers;
    const std::int64_t i = index.i < 0 ? index.i + text->length : index.i;
    if (i < 0 || i >= text->length) goto containers;
    StringObj* character = heap_.character_string(static_cast<unsigned char>(text->data()[i]));
    if (!character) goto containers;
    item = Value::object(character);
  } else {
    goto containers;
  }
  --sp;
  copy_value(&sp[-1], item);
  ++ip;
  TAVLO_NEXT();
}
op_store_index : {
  // value container index: a lasting container takes immediates and values that
  // already last (a count more for them) here, and leaves everything that must be
  // copied out of the tick to its family.
  Object* o = object_of(sp[-2]);
  if (!o) goto containers;
  const Value value = sp[-3];
  const Value index = sp[-1];
  const bool lasting = !o->in_frame();
  if (lasting && value.tag == Tag::ref && value.o->in_frame()) goto containers;
  if (o->kind == ObjectKind::list) {
    auto* list = static_cast<ListObj*>(o);
    if (index.tag != Tag::integer) goto containers;
    const std::int64_t i = index.i < 0 ? index.i + list->length : index.i;
    if (i < 0 || i >= list->length) goto containers;
    if (lasting) {
      store_lasting_value(heap_, list->items[i], value);
    } else {
      copy_value(&list->items[i], value);
    }
  } else if (o->kind == ObjectKind::dict && !o->is_set()) {
    auto* dict = static_cast<DictObj*>(o);
    const StringObj* text = as_string(index);
    // A count kept under a word or a kind (`counts[k] = counts.get(k, 0) + 1`):
    // a key the dict holds takes its new value where it lies.
    if (DictEntry* held = text ? find_recent_text_entry(dict, text, &recent_text_entry_) : nullptr) {
      if (lasting) {
        store_lasting_value(heap_, held->value, value);
      } else {
        copy_value(&held->value, value);
      }
    } else if (lasting) {
      const std::uint32_t slot = text                         ? kDictNoSlot
                                 : index.tag == Tag::integer ? dict_find_int_slot(dict, index, int_key_hash(index.i))
                                                             : Heap::dict_find_slot(dict, index, hash_value(index));
      if (slot != kDictNoSlot) {
        store_lasting_value(heap_, dict_entry_at(dict, slot).value, value);
      } else if (index.tag == Tag::ref || value.tag == Tag::ref || !heap_.dict_set(dict, index, value)) {
        // A new key that is a plain value, with a plain value, needs no escape.
        goto containers;
      }
    } else if (!heap_.dict_set(dict, index, value)) {
      goto containers;
    }
  } else {
    goto containers;
  }
  sp -= 3;
  ++ip;
  TAVLO_NEXT();
}

  // ---- arithmetic that cannot fail ----
op_add : {
  if (quick_arithmetic<Opcode::add>(sp[-2], sp[-1], &sp[-2])) {
    --sp;
    ++ip;
    TAVLO_NEXT();
  }
  // A word built a character at a time (`word += text[i]`), joined as the
  // family joins two texts; a region that is spent goes to the family, which
  // reports it.
  const StringObj* left = as_string(sp[-2]);
  const StringObj* right = left ? as_string(sp[-1]) : nullptr;
  if (!right) goto arithmetic;
  StringObj* joined = heap_.new_frame_string(std::uint64_t{left->length} + right->length,
                                             left->code_points + right->code_points, [&](char* data) {
                                               std::memcpy(data, left->data(), left->length);
                                               std::memcpy(data + left->length, right->data(), right->length);
                                             });
  if (!joined) goto arithmetic;
  --sp;
  copy_value(&sp[-1], Value::object(joined));
  ++ip;
  TAVLO_NEXT();
}
op_subtract:
  TAVLO_QUICK(Opcode::subtract);
op_multiply:
  TAVLO_QUICK(Opcode::multiply);
op_divide:
  TAVLO_QUICK(Opcode::divide);
op_floor_divide:
  TAVLO_QUICK(Opcode::floor_divide);
op_modulo:
  TAVLO_QUICK(Opcode::modulo);
op_bit_and:
  TAVLO_QUICK(Opcode::bit_and);
op_bit_or:
  TAVLO_QUICK(Opcode::bit_or);
op_bit_xor:
  TAVLO_QUICK(Opcode::bit_xor);
op_shift_left:
  TAVLO_QUICK(Opcode::shift_left);
op_shift_right:
  TAVLO_QUICK(Opcode::shift_right);
op_compare_eq:
  TAVLO_COMPARE(Opcode::compare_eq);
op_compare_ne:
  TAVLO_COMPARE(Opcode::compare_ne);
op_compare_lt:
  TAVLO_COMPARE(Opcode::compare_lt);
op_compare_le:
  TAVLO_COMPARE(Opcode::compare_le);
op_compare_gt:
  TAVLO_COMPARE(Opcode::compare_gt);
op_compare_ge:
  TAVLO_COMPARE(Opcode::compare_ge);

  // `in` a dict or set, a memo's test: a key is looked up as the family looks it up.
op_compare_in:
op_compare_not_in : {
  Object* o = object_of(sp[-1]);
  if (!o) goto arithmetic;
  bool found;
  if (o->kind != ObjectKind::dict) {
    // A text in a text or in a list or tuple of texts: a character among
    // operators, a word among keywords.
    const StringObj* item = as_string(sp[-2]);
    if (!item || !text_membership(o, item, &found)) goto arithmetic;
  } else if (sp[-2].tag == Tag::integer) {
    found = dict_find_int_slot(static_cast<DictObj*>(o), sp[-2], int_key_hash(sp[-2].i)) != kDictNoSlot;
  } else if (const StringObj* text = as_string(sp[-2])) {
    found = find_recent_text_entry(static_cast<DictObj*>(o), text, &recent_text_entry_) != nullptr;
  } else {
    Value ignored;
    found = Heap::dict_get(static_cast<DictObj*>(o), sp[-2], &ignored);
  }
  const bool truth = *ip == static_cast<std::uint8_t>(Opcode::compare_in) ? found : !found;
  sp -= 2;
  ++ip;
  if (!watched && fetch_limit - ip >= 3 && *ip == static_cast<std::uint8_t>(Opcode::jump_if_false)) {
    start = ip;
    TAVLO_BRANCH_IF(!truth);
  }
  *sp++ = Value::boolean(truth);
  TAVLO_NEXT();
}

op_load_upvalue: {
  // A closure reads what it captured on every call (a counter's list, a
  // factory's factor): the running closure's slot is pushed here, and the
  // family is left to word a missing one.
  const std::uint8_t size = kSizes.size[*ip];
  const std::uint32_t slot = read_operand(ip + 1, size);
  const FunctionObj* closure = frame->closure;
  if (closure == nullptr || slot >= closure->capture_count) goto load_store;
  TAVLO_PUSH(closure->captures()[slot]);
  ip += 1 + size;
  TAVLO_NEXT();
}

  // ---- the instruction families ----
  // The opcodes the loop leaves to their family at once.
op_store_upvalue:
op_load_attr:
op_store_attr:
load_store:
  TAVLO_FAMILY(exec_load_store);
op_call_keyword:
op_call_spread:
op_make_function:
op_make_closure:
op_rebind_upvalue:
calls:
  TAVLO_FAMILY(exec_call);
op_negate:
  // A negative literal is its number and a negation (`perm[k::-1]`, `** -1.5`).
  if (sp[-1].tag == Tag::integer && sp[-1].i != INT64_MIN) {
    sp[-1].i = -sp[-1].i;
    ++ip;
    TAVLO_NEXT();
  }
  if (sp[-1].tag == Tag::number) {
    sp[-1].f = -sp[-1].f;
    ++ip;
    TAVLO_NEXT();
  }
  goto arithmetic;
op_power : {
  // A float raised to a number, or a number to a float, as the family raises it.
  const Value a = sp[-2];
  const Value b = sp[-1];
  if ((a.tag == Tag::number && (b.tag == Tag::number || b.tag == Tag::integer)) ||
      (a.tag == Tag::integer && b.tag == Tag::number)) {
    const double x = a.as_number();
    const double y = b.as_number();
    if (!(x == 0.0 && y < 0.0 && std::isfinite(y))) {
      --sp;
      sp[-1] = Value::number(std::pow(x, y));
      ++ip;
      TAVLO_NEXT();
    }
  }
  goto arithmetic;
}
  // `x is None` and `x is not None`, a lookup's answer tested: the rule is the
  // value's own, and the jump that takes the answer is made here.
op_compare_is:
op_compare_is_not : {
  const bool same = sp[-2].identical(sp[-1]);
  const bool truth = *ip == static_cast<std::uint8_t>(Opcode::compare_is) ? same : !same;
  sp -= 2;
  ++ip;
  if (!watched && fetch_limit - ip >= 3 && *ip == static_cast<std::uint8_t>(Opcode::jump_if_false)) {
    start = ip;
    TAVLO_BRANCH_IF(!truth);
  }
  *sp++ = Value::boolean(truth);
  TAVLO_NEXT();
}
op_positive:
op_invert:
arithmetic : {
  // Entered with ip at the operator, whose byte is its plain opcode.
  start = ip;
  byte = *ip;
  ++ip;
  TAVLO_SAVE();
  ok = exec_arithmetic(opcode_from_byte(byte), &failure);
  goto after_family;
}
  // An f-string's number fields and the joining of its pieces, done where they
  // lie when they can be; anything else goes through the family.
op_format_value : {
  Value formatted;
  if (!detail::format_number_with(heap_, sp[-1], number_field_spec(u16_at(ip + 1)), &formatted)) goto iteration;
  copy_value(&sp[-1], formatted);
  ip += 3;
  TAVLO_NEXT();
}
op_build_string : {
  const std::uint16_t count = u16_at(ip + 1);
  Value joined;
  if (!detail::concatenate_strings(heap_, sp - count, count, &joined)) goto iteration;
  sp -= count;
  copy_value(sp++, joined);
  ip += 3;
  TAVLO_NEXT();
}
op_build_slice : {
  if (watched || ip[1] != 3 || fetch_limit - ip < 3) goto containers;
  const bool read = ip[2] == static_cast<std::uint8_t>(Opcode::load_index);
  if (!read && ip[2] != static_cast<std::uint8_t>(Opcode::store_index)) goto containers;
  const StringObj* text = read && sp[-1].is_nil() ? as_string(sp[-4]) : nullptr;
  if (!text || text->code_points != text->length) {
    // A list's or tuple's slice read (`perm[k::-1]`, `items[:]`), or a list's
    // slice assigned from a list or tuple (`perm[:k + 1] = ...`), by int or
    // missing bounds: the slice record lives here for the one instruction that
    // reads it, instead of in the frame region. What fails (a bad step, a value
    // to assign that must be iterated) is done again by the family, which words
    // the error; neither path has changed anything by then.
    Object* o = object_of(sp[-4]);
    if (!o || !(o->kind == ObjectKind::list || (read && o->kind == ObjectKind::tuple))) goto containers;
    for (int k = 1; k <= 3; ++k) {
      if (!sp[-k].is_nil() && sp[-k].tag != Tag::integer) goto containers;
    }
    if (!read) {
      const Object* source = object_of(sp[-5]);
      if (!source || (source->kind != ObjectKind::list && source->kind != ObjectKind::tuple)) goto containers;
    }
    if (read) {
      // Cut here by the family's walk and maker (detail::slice_walk,
      // detail::cut_slice), without the slice record and the family's checks.
      if (!sp[-1].is_nil() && sp[-1].i == 0) goto containers;
      const bool list = o->kind == ObjectKind::list;
      const Value* items = list ? static_cast<ListObj*>(o)->items : static_cast<TupleObj*>(o)->items();
      const std::int64_t length = list ? static_cast<ListObj*>(o)->length : static_cast<TupleObj*>(o)->count;
      const detail::SliceWalk walk = detail::slice_walk(length, !sp[-3].is_nil(), sp[-3].i, !sp[-2].is_nil(), sp[-2].i,
                                                        sp[-1].is_nil() ? 1 : sp[-1].i);
      Object* piece = detail::cut_slice(heap_, items, !list, walk);
      if (!piece) goto containers;
      sp -= 3;
      copy_value(&sp[-1], Value::object(piece));
    } else if (o->in_frame() && (sp[-1].is_nil() || sp[-1].i == 1) && object_of(sp[-5]) != o) {
      // A list of the tick given as many items as its slice holds (a prefix
      // turned round): they are copied over the old ones, as the family would
      // replace them, without its room check.
      auto* list = static_cast<ListObj*>(o);
      const Object* source = object_of(sp[-5]);
      const bool from_list = source->kind == ObjectKind::list;
      const Value* items = from_list ? static_cast<const ListObj*>(source)->items
                                     : static_cast<const TupleObj*>(source)->items();
      const std::int64_t added = from_list ? static_cast<const ListObj*>(source)->length
                                           : static_cast<const TupleObj*>(source)->count;
      const std::int64_t begin = sp[-3].is_nil() ? 0 : detail::clamp_bound(sp[-3].i, list->length);
      std::int64_t end = sp[-2].is_nil() ? list->length : detail::clamp_bound(sp[-2].i, list->length);
      if (end < begin) end = begin;
      if (end - begin == added) {
        if (added != 0) std::memmove(static_cast<void*>(list->items + begin), items, added * sizeof(Value));
      } else if (!slice_in_place(*this, sp - 4, &sp[-5], nullptr)) {
        goto containers;
      }
      sp -= 5;
    } else {
      if (!slice_in_place(*this, sp - 4, &sp[-5], nullptr)) goto containers;
      sp -= 5;
    }
    ip += 3;
    TAVLO_NEXT();
  }
  // text[a:b] of an all-ASCII text by ints, a scanner's look-ahead: the piece is
  // cut at once, without the slice record load_index would read. Anything else
  // (a step, other bounds, other containers) builds the slice in the family.
  const std::int64_t length = text->length;
  std::int64_t bounds[2] = {0, length};
  for (int k = 0; k < 2; ++k) {
    const Value& bound = sp[-3 + k];
    if (bound.is_nil()) continue;
    if (bound.tag != Tag::integer) goto containers;
    bounds[k] = detail::clamp_bound(bound.i, length);
  }
  const std::int64_t count = bounds[0] < bounds[1] ? bounds[1] - bounds[0] : 0;
  StringObj* piece = heap_.new_piece_text(std::string_view(text->data() + (count ? bounds[0] : 0), count));
  if (!piece) goto containers;
  sp -= 3;
  copy_value(&sp[-1], Value::object(piece));
  ip += 3;
  TAVLO_NEXT();
}
  // A list display: a literal of items (a token's `[kind, text]`, a row) keeps
  // exactly its items' room, as most are never appended to; an empty one keeps
  // the first step's room, as most are.
op_build_list : {
  const std::uint16_t count = u16_at(ip + 1);
  ListObj* list = heap_.new_list(count != 0 ? count : 4, false);
  if (!list) goto containers;
  sp -= count;
  for (std::uint16_t i = 0; i < count; ++i) copy_value(&list->items[i], sp[i]);
  list->length = count;
  *sp++ = Value::object(list);
  ip += 3;
  TAVLO_NEXT();
}
op_build_dict:
op_build_set:
op_delete_index:
containers:
  TAVLO_FAMILY(exec_container);
op_format_dynamic:
op_convert_value:
op_unpack_star:
op_list_extend:
op_dict_merge:
iteration:
  TAVLO_FAMILY(exec_iteration);
unpack_plainly : {
  // A quickened unpacking of anything but a tuple or list of its count: the
  // family unpacks it (or words why not) as the plain instruction would, and the
  // stores that follow run as they stand.
  start = ip;
  const std::uint32_t count = ip[1];
  ip += 2;
  TAVLO_SAVE();
  ok = exec_iteration(Opcode::unpack_sequence, count, &failure);
  goto after_family;
}
op_load_component:
op_load_field:
op_store_field:
op_has_component:
op_delete_global:
op_delete_local:
op_delete_attr:
op_assert_:
op_assert_message:
  TAVLO_FAMILY(exec_component);

  // The instruction at ip has not started: the check may stop the run before it,
  // or it runs as if nothing had looked.
stop_check : {
  // The instruction below counts itself again when it runs.
  stop_countdown_ = check_interval_ + 1;
  if (heap_.collection_due() && base_depth == 0 && debugger_hook_ == nullptr) {
    start = ip;
    TAVLO_SAVE();
    collect_frame_region();
    TAVLO_LOAD();
  }
  if (check_interval_ != kStopCheckInterval) {
    if (--stop_check_passes_ != 0) goto* kHandlers.at[*ip];
    stop_check_passes_ = kStopCheckInterval / check_interval_;
  }
  if (stop_check_ != nullptr) {
    start = ip;
    TAVLO_SAVE();
    std::string message;
    if (stop_check_->should_stop(&message)) {
      build_error(result.error, RuntimeErrorKind::error, std::move(message));
      result.stopped = true;
      return result;
    }
  }
  goto* kHandlers.at[*ip];
}

after_family:
  // The entry point ran with the VM's own view of the frame and the stack.
  if (!ok) {
    build_error(result.error, failure.kind, std::move(failure.message));
    return result;
  }
  TAVLO_LOAD();
  TAVLO_NEXT();

  // The byte after the last instruction, or the same byte inside the code,
  // which is refused.
code_end:
  if (ip >= code + frame->proto->code.size()) goto near_end;
  goto refused;

  // Modules are joined into one package at compile time; nothing is imported
  // while the code runs.
op_import_name:
op_import_from:
op_import_star:
refused:
  start = ip;
  byte = *ip;
  TAVLO_SAVE();
  build_error(result.error, RuntimeErrorKind::not_implemented_error, not_implemented(byte));
  return result;

#undef TAVLO_LOAD
#undef TAVLO_SAVE
#undef TAVLO_PUSH
#undef TAVLO_NEXT
#undef TAVLO_FAMILY
#undef TAVLO_QUICK
#undef TAVLO_COMPARE
#undef TAVLO_BRANCH_IF
}

}  // namespace tavlo_script
