// Writing instructions: operand widths, stack depth, branches, the line table, and the
// module's names table and constant pool.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "script/front/compiler_state.h"

namespace tavlo_script {
namespace {

// The diagnostic for an operand that is too large. detail refers to string literals, so it never
// dangles.
struct Overflow {
  DiagnosticCode code;
  std::string_view detail;
};

// What an operand that does not fit stands for. `field` is the operand's position
// among the instruction's operands.
Overflow overflow_of(Opcode op, int field) {
  switch (op) {
    case Opcode::load_const:
    case Opcode::format_value: return {DiagnosticCode::too_many_constants, "constant index above 65535"};
    case Opcode::call_keyword:
      if (field == 2) return {DiagnosticCode::too_many_constants, "constant index above 65535"};
      return {DiagnosticCode::too_many_arguments, "argument count above 255"};
    case Opcode::call_method:
      if (field == 1) return {DiagnosticCode::too_many_arguments, "argument count above 255"};
      return {DiagnosticCode::too_many_constants, "name index above 65535"};
    case Opcode::call: return {DiagnosticCode::too_many_arguments, "argument count above 255"};
    case Opcode::load_local:
    case Opcode::store_local:
    case Opcode::delete_local:
    case Opcode::rebind_upvalue:
      // Operand 1 is the capture; operands 0 and 2 are local slots and fall through to the other
      // message.
      if (op == Opcode::rebind_upvalue && field == 1) {
        return {DiagnosticCode::too_many_locals, "capture index above 255"};
      }
      return {DiagnosticCode::too_many_locals, "local slot above 255"};
    case Opcode::load_upvalue:
    case Opcode::store_upvalue: return {DiagnosticCode::too_many_locals, "capture index above 255"};
    case Opcode::make_function:
      if (field == 0) return {DiagnosticCode::not_compiled, "function index above 65535"};
      return {DiagnosticCode::too_many_locals, "function has too many defaults or captures"};
    case Opcode::load_component:
    case Opcode::has_component:
    case Opcode::load_field:
    case Opcode::store_field:
      if (field == 1) return {DiagnosticCode::not_compiled, "component field index above 255"};
      return {DiagnosticCode::not_compiled, "component index above 65535"};
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set:
    case Opcode::build_dict: return {DiagnosticCode::not_compiled, "display item count above 65535"};
    case Opcode::build_string: return {DiagnosticCode::not_compiled, "f-string piece count above 65535"};
    case Opcode::unpack_sequence:
    case Opcode::unpack_star: return {DiagnosticCode::not_compiled, "unpacking target count above 255"};
    case Opcode::list_append:
    case Opcode::set_add:
    case Opcode::dict_insert:
    case Opcode::list_extend:
    case Opcode::dict_merge: return {DiagnosticCode::not_compiled, "comprehension clause count above 255"};
    default:
      if (has_name_operand(op)) return {DiagnosticCode::too_many_constants, "name index above 65535"};
      return {DiagnosticCode::not_compiled, "operand out of range"};
  }
}

// The pool identity of a constant as bytes: equal keys exactly when operator== holds.
std::string constant_key(const Constant& c) {
  // The kind comes first, so that values of different kinds with the same bytes, such as true and
  // a number, cannot share an entry. Numbers are keyed by their bits, which keeps 0.0 and -0.0
  // apart.
  std::string key(1, static_cast<char>(c.kind));
  auto append = [&key](const auto& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
  };
  switch (c.kind) {
    case ConstantKind::nil: break;
    case ConstantKind::boolean: append(c.bool_value); break;
    case ConstantKind::integer: append(c.int_value); break;
    case ConstantKind::number: append(c.float_value); break;
    case ConstantKind::vec2:
      // Narrowed to float first, so two doubles that round to the same float give the same key.
      append(static_cast<float>(c.float_value));
      append(c.vec2_y);
      break;
    case ConstantKind::string: append(c.string_index); break;
    case ConstantKind::tuple:
      // Each item adds four bytes, so tuples of different lengths have different keys.
      for (std::uint32_t item : c.tuple_items) append(item);
      break;
  }
  return key;
}

}  // namespace

Compiler::Compiler(SymbolTable& symbol_table, Arena& scratch) : symbols(symbol_table), arena(scratch) {
  name_dunder_ = symbols.intern("__name__");
  tavlo_module_ = symbols.intern("tavlo");
}

void Compiler::report_at(DiagnosticCode code, const SourceSpan& span, std::string_view detail) {
  // Positions inside an f-string field are those of the field's own text.
  module.add_diagnostic(Diagnostic{code, fstring_depth_ > 0 ? span_ : span, detail, current_module});
}

void Compiler::report(DiagnosticCode code, std::string_view detail) { report_at(code, span_, detail); }

// The limit itself is allowed. Too large a value is reported and replaced by 0, so emission can go
// on with the right instruction length; slot 256 in a one-byte operand is written as 0. The
// diagnostic keeps the result from being run.
std::uint32_t Compiler::fit(Opcode op, int field, std::uint32_t value, std::uint32_t limit) {
  if (value <= limit) return value;
  Overflow overflow = overflow_of(op, field);
  report(overflow.code, overflow.detail);
  return 0;
}

// last_instruction is the offset of the opcode byte. compile_chained_test compares it with the
// offset where an operand began to see whether that operand is a single load_local.
void Compiler::begin_instruction(Opcode op) {
  current->last_instruction = current->code.size();
  current->code.push_back(static_cast<std::uint8_t>(op));
}

// Follows the stack in the order of emission, not along branches. Code that joins several paths
// has to correct the depth with set_depth, as the comprehension and condition code does. max_depth
// keeps the highest value reached.
void Compiler::apply_effect(Opcode op, std::uint32_t operand) {
  std::int32_t effect = stack_effect(op);
  if (effect == kEffectByOperand) effect = stack_effect_with_operand(op, operand);
  current->depth += effect;
  current->max_depth = std::max(current->max_depth, current->depth);
}

void Compiler::emit(Opcode op) {
  begin_instruction(op);
  apply_effect(op, 0);
}

void Compiler::emit_u8(Opcode op, std::uint32_t operand) {
  // The fitted value is also what apply_effect receives, so the tracked depth agrees with the
  // bytes written.
  operand = fit(op, 0, operand, 0xFF);
  begin_instruction(op);
  write_u8(operand);
  apply_effect(op, operand);
}

// The value must lie between -128 and 127, as it is stored in one signed byte: -1 is written as
// 255.
void Compiler::emit_small_int(std::int32_t value) {
  begin_instruction(Opcode::load_small_int);
  write_u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(value)));
  apply_effect(Opcode::load_small_int, 0);
}

void Compiler::emit_u16(Opcode op, std::uint32_t operand) {
  operand = fit(op, 0, operand, 0xFFFF);
  begin_instruction(op);
  write_u16(operand);
  apply_effect(op, operand);
}

void Compiler::emit_u16_u8(Opcode op, std::uint32_t first, std::uint32_t second) {
  first = fit(op, 0, first, 0xFFFF);
  second = fit(op, 1, second, 0xFF);
  begin_instruction(op);
  write_u16(first);
  write_u8(second);
  // Both operands travel in one number, the first in the low 16 bits: 5 and 2 become 131077.
  // stack_effect_with_operand has to unpack the same layout.
  apply_effect(op, first | (second << 16));
}

void Compiler::emit_u8_u8(Opcode op, std::uint32_t first, std::uint32_t second) {
  first = fit(op, 0, first, 0xFF);
  second = fit(op, 1, second, 0xFF);
  begin_instruction(op);
  write_u8(first);
  write_u8(second);
  // The first operand is one byte here, so the second is shifted by 8 only: 3 and 2 become 515.
  apply_effect(op, first | (second << 8));
}

void Compiler::emit_rebind_upvalue(std::uint32_t closure_slot, std::uint32_t capture, std::uint32_t value_slot) {
  closure_slot = fit(Opcode::rebind_upvalue, 0, closure_slot, 0xFF);
  capture = fit(Opcode::rebind_upvalue, 1, capture, 0xFF);
  value_slot = fit(Opcode::rebind_upvalue, 2, value_slot, 0xFF);
  begin_instruction(Opcode::rebind_upvalue);
  write_u8(closure_slot);
  write_u8(capture);
  write_u8(value_slot);
  apply_effect(Opcode::rebind_upvalue, 0);
}

// Only the function index is checked here. The caller must keep defaults and captures at 255 or
// below, as compile_component_maker does by giving up on wider components; a larger defaults count
// would run into the bits of captures.
void Compiler::emit_make_function_op(std::uint32_t function, std::uint32_t defaults, std::uint32_t captures) {
  function = fit(Opcode::make_function, 0, function, 0xFFFF);
  begin_instruction(Opcode::make_function);
  write_u16(function);
  write_u8(defaults);
  write_u8(captures);
  apply_effect(Opcode::make_function, function | (defaults << 16) | (captures << 24));
}

void Compiler::emit_call_keyword(std::uint32_t positional, std::uint32_t keywords, std::uint32_t constant) {
  positional = fit(Opcode::call_keyword, 0, positional, 0xFF);
  keywords = fit(Opcode::call_keyword, 1, keywords, 0xFF);
  constant = fit(Opcode::call_keyword, 2, constant, 0xFFFF);
  begin_instruction(Opcode::call_keyword);
  write_u8(positional);
  write_u8(keywords);
  write_u16(constant);
  // The constant is left out because only the two counts are passed on for the effect.
  apply_effect(Opcode::call_keyword, positional | (keywords << 8));
}

// Writes a two-byte placeholder and returns the offset of that operand, not of the opcode. The
// caller hands it to patch_jump once the target is reached.
std::size_t Compiler::emit_jump(Opcode op) {
  begin_instruction(op);
  std::size_t position = current->code.size();
  write_u16(0);
  apply_effect(op, 0);
  return position;
}

// The distance counts from the byte after the operand and must fit a signed 16-bit number. If it
// does not, the operand stays at the 0 that emit_jump wrote and the diagnostic stops the module
// from being run.
bool Compiler::write_branch(std::size_t operand_position, std::int64_t distance) {
  if (distance < std::numeric_limits<std::int16_t>::min() || distance > std::numeric_limits<std::int16_t>::max()) {
    report(DiagnosticCode::branch_too_long, "branch distance above 32767 bytes");
    return false;
  }
  auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(distance));
  // Low byte first: a distance of -5 is 0xFFFB and is stored as FB, then FF.
  current->code[operand_position] = static_cast<std::uint8_t>(bits & 0xFFu);
  current->code[operand_position + 1] = static_cast<std::uint8_t>(bits >> 8);
  return true;
}

// The target is the current end of the code, so this must be called just before the instruction to
// land on. With the operand at 10 and 20 bytes of code the distance is 8.
void Compiler::patch_jump(std::size_t operand_position) {
  write_branch(operand_position, static_cast<std::int64_t>(current->code.size()) -
                                     static_cast<std::int64_t>(operand_position) - 2);
}

// The target is an offset already emitted, so the distance is negative: from an operand at 31 back
// to 4 it is -29.
void Compiler::emit_jump_back(std::size_t target) {
  std::size_t position = emit_jump(Opcode::jump);
  write_branch(position, static_cast<std::int64_t>(target) - static_cast<std::int64_t>(position + 2));
}

void Compiler::mark_position(const Node* node) {
  // A node parsed from an f-string field has the field's positions, not the file's.
  if (node == nullptr || fstring_depth_ > 0) return;
  std::vector<LineEntry>& lines = current->lines;
  auto offset = static_cast<std::uint32_t>(current->code.size());
  const std::uint32_t line = node->span.line;
  const std::uint32_t column = node->span.column;
  // Nothing was emitted since the last mark, so the newer position replaces it. This keeps one
  // entry per offset, with the offsets rising.
  if (!lines.empty() && lines.back().offset == offset) {
    lines.back().line = line;
    lines.back().column = column;
  } else if (lines.empty() || lines.back().line != line || lines.back().column != column) {
    lines.push_back(LineEntry{offset, line, column});
  }
}

// The index is the position in module.names, so entries must not be moved or removed once handed
// out.
std::uint32_t Compiler::intern_name(std::string_view text) {
  auto found = name_index_.find(text);
  if (found != name_index_.end()) return found->second;
  auto index = static_cast<std::uint32_t>(module.names.size());
  module.names.emplace_back(text);
  name_index_.emplace(std::string(text), index);
  return index;
}

std::uint32_t Compiler::symbol_name(Symbol symbol) {
  // A symbol beyond the table skips the cache, which would otherwise be resized to reach it.
  if (symbol >= symbols.count()) return intern_name(symbols.text(symbol));
  // Growing to at least double the size avoids a resize for each new symbol. New slots are 0,
  // which means not looked up yet.
  if (symbol >= symbol_names_.size()) symbol_names_.resize(std::max<std::size_t>(symbol + 1, symbol_names_.size() * 2), 0);
  std::uint32_t& cached = symbol_names_[symbol];
  // Stored one higher than the index, since index 0 is a real name and 0 marks an empty slot.
  if (cached == 0) cached = intern_name(symbols.text(symbol)) + 1;
  return cached - 1;
}

std::uint32_t Compiler::global_name(Symbol module_symbol, Symbol name) {
  // The module symbol fills the high half and the name the low half, so a repeated lookup needs no
  // string: module 2 and name 7 give 0x200000007.
  const std::uint64_t key = (std::uint64_t{module_symbol} << 32) | name;
  auto found = dotted_names_.find(key);
  if (found != dotted_names_.end()) return found->second;
  std::string text(symbols.text(module_symbol));
  text += '.';
  text += symbols.text(name);
  std::uint32_t index = intern_name(text);
  dotted_names_.emplace(key, index);
  return index;
}

// Only looks, never adds. The signed 64-bit result leaves room for -1 beside every 32-bit index.
std::int64_t Compiler::find_name(std::string_view text) const {
  auto found = name_index_.find(text);
  return found == name_index_.end() ? -1 : std::int64_t{found->second};
}

std::uint32_t Compiler::add_constant(const Constant& constant) {
  std::string key = constant_key(constant);
  auto found = constant_index_.find(key);
  // Checked before the limit, so a constant already in the pool is still found when the pool is
  // full.
  if (found != constant_index_.end()) return found->second;
  if (module.constants.size() >= kMaxConstants) {
    report(DiagnosticCode::too_many_constants, "constant pool above 65536 entries");
    return 0;
  }
  auto index = static_cast<std::uint32_t>(module.constants.size());
  module.constants.push_back(constant);
  constant_index_.emplace(std::move(key), index);
  return index;
}

std::uint32_t Compiler::int_constant(std::int64_t value) { return add_constant(Constant::integer(value)); }
std::uint32_t Compiler::float_constant(double value) { return add_constant(Constant::number(value)); }
std::uint32_t Compiler::string_constant(std::string_view text) {
  // The constant holds an index into the names table, so equal texts share one name and therefore
  // one constant.
  return add_constant(Constant::string(intern_name(text)));
}

}  // namespace tavlo_script
