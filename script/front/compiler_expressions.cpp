// Expressions: each leaves exactly one value on the operand stack.

#include <string>

#include "script/front/compiler_state.h"

namespace tavlo_script {
namespace {

// Leaves *out untouched and returns false for an operator outside the four cases.
// compile_expression then emits nothing, so the operand's own value stands as the result.
bool unary_opcode(UnaryOp op, Opcode* out) {
  switch (op) {
    case UnaryOp::minus: *out = Opcode::negate; return true;
    case UnaryOp::plus: *out = Opcode::positive; return true;
    case UnaryOp::logical_not: *out = Opcode::not_; return true;
    case UnaryOp::invert: *out = Opcode::invert; return true;
  }
  return false;
}

// The constant of a value that fold_number or a literal gave.
Constant constant_of(const Value& value) {
  switch (value.tag) {
    case Tag::boolean: return Constant::boolean(value.b);
    case Tag::integer: return Constant::integer(value.i);
    case Tag::number: return Constant::number(value.f);
    // A nil literal comes through here too, since nil has no case of its own.
    default: return Constant::nil();
  }
}

}  // namespace

// Needs no success flag, unlike the two operator lookups beside it: equality and unlisted
// operators fall to the default, so the callers can emit the result directly.
Opcode compare_opcode(CompareOp op) {
  switch (op) {
    case CompareOp::not_equal: return Opcode::compare_ne;
    case CompareOp::less: return Opcode::compare_lt;
    case CompareOp::less_equal: return Opcode::compare_le;
    case CompareOp::greater: return Opcode::compare_gt;
    case CompareOp::greater_equal: return Opcode::compare_ge;
    case CompareOp::is: return Opcode::compare_is;
    case CompareOp::is_not: return Opcode::compare_is_not;
    case CompareOp::in: return Opcode::compare_in;
    case CompareOp::not_in: return Opcode::compare_not_in;
    default: return Opcode::compare_eq;
  }
}

// The operator's numeric value is the index into the table, so the table must keep the enumerator
// order of BinaryOp. Value 4 gives floor_divide, while 2 and 7 both give multiply. A value of 13
// or more returns false with *out unset.
bool binary_opcode(BinaryOp op, Opcode* out) {
  static constexpr Opcode kOpcodes[] = {
      Opcode::add,      Opcode::subtract, Opcode::multiply, Opcode::divide,      Opcode::floor_divide,
      Opcode::modulo,   Opcode::power,    Opcode::multiply, Opcode::bit_and,     Opcode::bit_or,
      Opcode::bit_xor,  Opcode::shift_left, Opcode::shift_right,
  };
  auto index = static_cast<std::size_t>(op);
  if (index >= std::size(kOpcodes)) return false;
  *out = kOpcodes[index];
  return true;
}

// Dispatches on the node kind and recurses through the helpers below. Parents count the values
// they expect on the stack, so even a null node or an unsupported kind loads nil instead of
// leaving the stack one value short.
void Compiler::compile_expression(const Node* node) {
  if (node == nullptr) {
    emit(Opcode::load_nil);
    return;
  }
  mark_position(node);
  SpanScope scope(*this, node->span);
  switch (node->kind) {
    case NodeKind::literal: compile_literal(static_cast<const LiteralNode*>(node)); return;
    case NodeKind::string:
      emit_u16(Opcode::load_const, string_constant(symbols.text(static_cast<const StringNode*>(node)->text)));
      return;
    case NodeKind::fstring: {
      auto* fstring = static_cast<const FStringNode*>(node);
      compile_fstring(symbols.text(fstring->text), fstring->raw);
      return;
    }
    case NodeKind::list_comprehension:
    case NodeKind::set_comprehension:
    case NodeKind::dict_comprehension:
    case NodeKind::generator: compile_comprehension(node); return;
    case NodeKind::name: load_name(static_cast<const NameNode*>(node)->name, node->span); return;
    case NodeKind::attribute: compile_attribute(static_cast<const AttributeNode*>(node)); return;
    case NodeKind::subscript: {
      auto* subscript = static_cast<const SubscriptNode*>(node);
      compile_expression(subscript->object);
      compile_expression(subscript->index);
      emit(Opcode::load_index);
      return;
    }
    // A bound left out is a null node and compiles to nil, so three values are pushed whatever the
    // source gave, and the operand can be fixed at 3. For a[:5] they are nil, 5 and nil.
    case NodeKind::slice: {
      auto* slice = static_cast<const SliceNode*>(node);
      compile_expression(slice->lower);
      compile_expression(slice->upper);
      compile_expression(slice->step);
      emit_u8(Opcode::build_slice, 3);
      return;
    }
    case NodeKind::call: compile_call(static_cast<const CallNode*>(node)); return;
    case NodeKind::tuple: compile_tuple(static_cast<const TupleNode*>(node)); return;
    case NodeKind::list: compile_items(static_cast<const ListNode*>(node)->items, Opcode::build_list); return;
    case NodeKind::set: compile_items(static_cast<const SetNode*>(node)->items, Opcode::build_set); return;
    case NodeKind::dict: compile_dict(static_cast<const DictNode*>(node)); return;
    case NodeKind::unary: {
      auto* unary = static_cast<const UnaryNode*>(node);
      compile_expression(unary->operand);
      Opcode op;
      if (unary_opcode(unary->op, &op)) emit(op);
      return;
    }
    case NodeKind::binary: {
      auto* binary = static_cast<const BinaryNode*>(node);
      compile_expression(binary->left);
      compile_expression(binary->right);
      Opcode op;
      if (binary_opcode(binary->op, &op)) emit(op);
      return;
    }
    case NodeKind::compare: compile_compare(static_cast<const CompareNode*>(node)); return;
    case NodeKind::boolop: compile_boolop(static_cast<const BoolOpNode*>(node)); return;
    case NodeKind::conditional: compile_conditional(static_cast<const ConditionalNode*>(node)); return;
    case NodeKind::lambda: compile_lambda(static_cast<const LambdaNode*>(node)); return;
    // compile_spread_call unwraps starred arguments itself and compiles just their inner value. A
    // starred item in a list, set or tuple display does arrive here and is reported, with nil in
    // its place.
    case NodeKind::starred:
      report(DiagnosticCode::not_compiled, "starred expression");
      emit(Opcode::load_nil);
      return;
    default:
      report(DiagnosticCode::not_compiled, node_kind_name(node->kind));
      emit(Opcode::load_nil);
      return;
  }
}

void Compiler::compile_literal(const LiteralNode* node) {
  const Value& value = node->value;
  switch (value.tag) {
    case Tag::boolean: emit(value.b ? Opcode::load_true : Opcode::load_false); return;
    case Tag::integer:
      // These bounds are the range of a signed byte. 127 goes through emit_small_int and takes no
      // constant, while 128 goes into the constant table.
      if (value.i >= -128 && value.i <= 127) {
        emit_small_int(static_cast<std::int32_t>(value.i));
      } else {
        emit_u16(Opcode::load_const, int_constant(value.i));
      }
      return;
    case Tag::number: emit_u16(Opcode::load_const, float_constant(value.f)); return;
    default: emit(Opcode::load_nil); return;
  }
}

// Returns a pointer into the map so that null can mean "not a component"; index 0 is a valid
// component and could not serve as that signal.
const std::uint32_t* Compiler::component_of(Symbol name) const {
  auto found = component_index.find(name);
  return found == component_index.end() ? nullptr : &found->second;
}

// Matches the shape object.Component.field, where the object does not name a module and the field
// belongs to that component. The outputs are written on success alone, so a caller must test the
// result before it uses them.
bool Compiler::component_field(const AttributeNode* node, std::uint32_t* component, std::uint32_t* field) const {
  const auto* holder = node_as<AttributeNode>(node->object);
  if (holder == nullptr || names_module(holder->object)) return false;
  const std::uint32_t* index = component_of(holder->attribute);
  if (index == nullptr) return false;
  std::int64_t name = find_name(symbols.text(node->attribute));
  // A negative result means the text is not in the name table, so no component field can carry it.
  // The test must precede the cast to unsigned below.
  if (name < 0) return false;
  std::uint32_t position = module.components[*index].field_index(static_cast<std::uint32_t>(name));
  if (position == kNoField) return false;
  *component = *index;
  *field = position;
  return true;
}

// Tries the most specific form first: component field, then module global, then whole component,
// then a lookup by name. The order decides the meaning: with a module on the left, a name that is
// also a component still loads the module's global.
void Compiler::compile_attribute(const AttributeNode* node) {
  std::uint32_t component = 0;
  std::uint32_t field = 0;
  if (component_field(node, &component, &field)) {
    // Compiles the object two levels down and skips the component in between. For e.Position.x,
    // with Position a component, e is pushed and one load_field replaces a component load followed
    // by an attribute load.
    compile_expression(static_cast<const AttributeNode*>(node->object)->object);
    emit_u16_u8(Opcode::load_field, component, field);
    return;
  }
  Symbol target = module_target(node->object);
  if (target == SymbolTable::kEmpty) {
    if (const std::uint32_t* index = component_of(node->attribute)) {
      compile_expression(node->object);
      emit_u16(Opcode::load_component, *index);
      return;
    }
  } else {
    emit_u16(Opcode::load_global, global_name(target, node->attribute));
    return;
  }
  compile_expression(node->object);
  // compile_call looks for this instruction at the end of the callee's code and turns it into a
  // method call, so nothing may be emitted after it here.
  emit_u16(Opcode::load_attr, symbol_name(node->attribute));
}

// Chooses between has_component, call_spread, call_keyword, call_method and call. Apart from the
// component test, the callee is compiled first and lies under its arguments.
void Compiler::compile_call(const CallNode* node) {
  // x.has(C) becomes a single instruction when C is a plain name of a component. Nothing is
  // emitted until the whole pattern matches, so x.has(y) with some other name falls through to an
  // ordinary call.
  if (const auto* callee = node_as<AttributeNode>(node->callee);
      callee != nullptr && node->args.count == 1 && node->keywords.empty() && symbols.text(callee->attribute) == "has") {
    if (const auto* argument = node_as<NameNode>(node->args[0])) {
      if (const std::uint32_t* index = component_of(argument->name)) {
        compile_expression(callee->object);
        emit_u16(Opcode::has_component, *index);
        return;
      }
    }
  }
  // Marks where the callee's code starts, so the method test further down can tell that the last
  // instruction belongs to the callee and not to earlier code.
  const std::size_t before = code_size();
  compile_expression(node->callee);
  // The count has to fit the one-byte operand of the call. On this early return the callee's value
  // is already on the stack and stands in for the result, which keeps the count at one value.
  if (node->args.count > 0xFF) {
    report(DiagnosticCode::too_many_arguments, "positional argument count above 255");
    return;
  }
  bool spread = false;
  for (const Node* argument : node->args) spread = spread || node_as<StarredNode>(argument) != nullptr;
  // A keyword with an empty name carries a mapping to be merged. One such keyword, or one starred
  // argument, sends the whole call through the spread form, as the number of arguments is then
  // unknown at compile time.
  for (const KeywordArgument& keyword : node->keywords) spread = spread || keyword.name == SymbolTable::kEmpty;
  if (spread) {
    compile_spread_call(node);
    return;
  }
  if (!node->keywords.empty()) {
    if (node->keywords.count > 0xFF) {
      report(DiagnosticCode::too_many_arguments, "keyword argument count above 255");
      return;
    }
    // Names travel as one string constant, joined by a separator in the same order as the values.
    // f(a, x=1, y=2) pushes a, 1 and 2, with counts 1 and 2 and x and y in the names string.
    std::string names;
    for (const Node* argument : node->args) compile_expression(argument);
    for (const KeywordArgument& keyword : node->keywords) {
      compile_expression(keyword.value);
      if (!names.empty()) names += '\x1F';
      names += symbols.text(keyword.name);
    }
    emit_call_keyword(node->args.count, node->keywords.count, string_constant(names));
    return;
  }
  std::vector<std::uint8_t>& code = current->code;
  const std::size_t last = current->last_instruction;
  // load_attr takes three bytes, an opcode and a two-byte name, so last + 3 must be exactly the
  // end of the code. Callees that ended in load_field, load_component or load_global fail the
  // opcode test and use the plain call.
  if (last != SIZE_MAX && last >= before && last + 3 == code.size() &&
      code[last] == static_cast<std::uint8_t>(Opcode::load_attr)) {
    const std::uint32_t name = read_operand(code.data() + last + 1, 2);
    // Cutting off load_attr leaves the object itself on the stack, with the arguments to go above
    // it. o.move(1, 2) becomes o, 1, 2, call_method with the name move and count 2. The name has
    // to be read before the cut.
    code.resize(last);
    // The old offset now points past the end of the code, so it is cleared before the arguments
    // are compiled.
    current->last_instruction = SIZE_MAX;
    for (const Node* argument : node->args) compile_expression(argument);
    emit_u16_u8(Opcode::call_method, name, node->args.count);
    return;
  }
  for (const Node* argument : node->args) compile_expression(argument);
  emit_u8(Opcode::call, node->args.count);
}

// Expects the callee on the stack already. Positional arguments are gathered into one list and
// keywords into one dict, in source order. f(1, *xs, k=2) appends 1, extends with xs, then inserts
// k into a new dict.
void Compiler::compile_spread_call(const CallNode* node) {
  emit_u16(Opcode::build_list, 0);
  for (const Node* argument : node->args) {
    if (const auto* starred = node_as<StarredNode>(argument)) {
      compile_expression(starred->value);
      emit_u8(Opcode::list_extend, 0);
    } else {
      compile_expression(argument);
      emit_u8(Opcode::list_append, 0);
    }
  }
  if (!node->keywords.empty()) {
    emit_u16(Opcode::build_dict, 0);
    for (const KeywordArgument& keyword : node->keywords) {
      if (keyword.name == SymbolTable::kEmpty) {
        compile_expression(keyword.value);
        emit_u8(Opcode::dict_merge, 0);
      } else {
        emit_u16(Opcode::load_const, string_constant(symbols.text(keyword.name)));
        compile_expression(keyword.value);
        emit_u8(Opcode::dict_insert, 0);
      }
    }
  }
  // The operand tells whether a dict lies above the argument list; without keywords none was
  // built.
  emit_u8(Opcode::call_spread, node->keywords.empty() ? 0 : 1);
}

// Decides whether a node can become one constant, and measures it. A leaf has depth 0 and size 1;
// a tuple adds one to its deepest item and one to the sum of sizes. (1, (2, 3, 4), 5) has an inner
// depth 1 and size 4, so depth 2 and size 7 overall. Both outputs are valid only on true.
bool Compiler::foldable(const Node* node, std::uint32_t* depth, std::uint64_t* size) const {
  Value number;
  if (node_as<StringNode>(node) != nullptr || node_as<LiteralNode>(node) != nullptr || fold_number(node, &number)) {
    *depth = 0;
    *size = 1;
    return true;
  }
  const auto* tuple = node_as<TupleNode>(node);
  // Pairs are refused because compile_tuple builds them with build_vec2. A nested pair therefore
  // stops the outer tuple from folding as well.
  if (tuple == nullptr || tuple->items.count < 3 || tuple->items.count > kMaxConstantTupleItems) return false;
  std::uint32_t deepest = 0;
  std::uint64_t total = 1;
  for (const Node* item : tuple->items) {
    std::uint32_t item_depth = 0;
    std::uint64_t item_size = 0;
    if (!foldable(item, &item_depth, &item_size)) return false;
    deepest = std::max(deepest, item_depth);
    total += item_size;
  }
  if (deepest + 1 > kMaxConstantTupleDepth || total > kMaxConstantTupleSize) return false;
  *depth = deepest + 1;
  *size = total;
  return true;
}

// Call it only after foldable accepted the node: whatever is not a string, literal or number is
// cast to a tuple unchecked.
std::uint32_t Compiler::fold_constant(const Node* node) {
  if (const auto* string = node_as<StringNode>(node)) return string_constant(symbols.text(string->text));
  if (const auto* literal = node_as<LiteralNode>(node)) return add_constant(constant_of(literal->value));
  Value number;
  if (fold_number(node, &number)) return add_constant(constant_of(number));
  const auto* tuple = static_cast<const TupleNode*>(node);
  std::vector<std::uint32_t> items;
  items.reserve(tuple->items.count);
  // Items are added before their tuple, because the tuple constant refers to them by index.
  for (const Node* item : tuple->items) items.push_back(fold_constant(item));
  return add_constant(Constant::tuple(std::move(items)));
}

// A foldable tuple costs one load_const however many items it has. Otherwise the items are pushed
// in order; a pair gets build_vec2, and an empty or one-item tuple goes to build_tuple.
void Compiler::compile_tuple(const TupleNode* node) {
  std::uint32_t depth = 0;
  std::uint64_t size = 0;
  if (node->items.count >= 3 && foldable(node, &depth, &size)) {
    emit_u16(Opcode::load_const, fold_constant(node));
    return;
  }
  for (const Node* item : node->items) compile_expression(item);
  if (node->items.count == 2) {
    emit(Opcode::build_vec2);
  } else {
    emit_u16(Opcode::build_tuple, node->items.count);
  }
}

void Compiler::compile_items(const NodeList& items, Opcode build) {
  for (const Node* item : items) compile_expression(item);
  emit_u16(build, items.count);
}

void Compiler::compile_dict(const DictNode* node) {
  bool merges = false;
  // A null key marks a mapping merged into the dict, with the mapping in the value slot.
  for (const Node* key : node->keys) merges = merges || key == nullptr;
  if (!merges) {
    for (std::uint32_t i = 0; i < node->keys.count; ++i) {
      compile_expression(node->keys[i]);
      compile_expression(node->values[i]);
    }
    // The operand counts pairs, not values: three entries push six values.
    emit_u16(Opcode::build_dict, node->keys.count);
    return;
  }
  // A single merge makes the whole dict grow entry by entry from an empty one, so pairs and merged
  // mappings are applied in source order.
  emit_u16(Opcode::build_dict, 0);
  for (std::uint32_t i = 0; i < node->keys.count; ++i) {
    if (node->keys[i] == nullptr) {
      compile_expression(node->values[i]);
      emit_u8(Opcode::dict_merge, 0);
    } else {
      compile_expression(node->keys[i]);
      compile_expression(node->values[i]);
      emit_u8(Opcode::dict_insert, 0);
    }
  }
}

void Compiler::compile_compare(const CompareNode* node) {
  const std::uint32_t count = node->comparators.count;
  if (count == 1) {
    compile_expression(node->left);
    compile_expression(node->comparators[0]);
    emit(compare_opcode(node->ops[0]));
    return;
  }
  // a < b < c: every middle operand is evaluated once and kept in a temporary.
  const std::int32_t before = depth();
  // One temporary serves a chain of any length, since its value is loaded back before the next
  // operand overwrites it. In a < b < c < d it holds b, then c.
  const std::uint32_t temp = new_temp(node->span);
  compile_expression(node->left);
  std::vector<std::size_t> exits;
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    compile_expression(node->comparators[i]);
    emit(Opcode::dup);
    emit_u8(Opcode::store_local, temp);
    emit(compare_opcode(node->ops[i]));
    // When the test is false the jump keeps that result as the value of the whole chain; otherwise
    // it is popped. The depth is then set for the path that goes on, where the middle operand is
    // reloaded as the next left side.
    exits.push_back(emit_jump(Opcode::jump_if_false_or_pop));
    set_depth(before);
    emit_u8(Opcode::load_local, temp);
  }
  compile_expression(node->comparators[count - 1]);
  emit(compare_opcode(node->ops[count - 1]));
  for (std::size_t exit : exits) patch_jump(exit);
  release_temp();
  // The exits and the final comparison meet here with one value each, whatever depth the
  // straight-line count had reached.
  set_depth(before + 1);
}

// The result is the operand that decided, not a boolean made from it. In x and y, a false x jumps
// to the end and stays on the stack; otherwise it is popped and y is the result. The last operand
// needs no jump.
void Compiler::compile_boolop(const BoolOpNode* node) {
  const std::int32_t before = depth();
  const Opcode jump = node->op == BoolOp::and_ ? Opcode::jump_if_false_or_pop : Opcode::jump_if_true_or_pop;
  std::vector<std::size_t> exits;
  for (std::uint32_t i = 0; i < node->operands.count; ++i) {
    compile_expression(node->operands[i]);
    if (i + 1 < node->operands.count) {
      exits.push_back(emit_jump(jump));
      set_depth(before);
    }
  }
  for (std::size_t exit : exits) patch_jump(exit);
  set_depth(before + 1);
}

void Compiler::compile_conditional(const ConditionalNode* node) {
  const std::int32_t before = depth();
  std::vector<std::size_t> to_else;
  compile_test_jump(node->test, false, &to_else);
  compile_expression(node->body);
  std::size_t to_end = emit_jump(Opcode::jump);
  // Patched after the jump to the end is emitted, so a false test lands behind that jump, at the
  // start of the else branch.
  for (std::size_t jump : to_else) patch_jump(jump);
  // The body's value was counted but does not exist on the else path, so the depth goes back
  // before that branch is compiled.
  set_depth(before);
  compile_expression(node->orelse);
  patch_jump(to_end);
  set_depth(before + 1);
}

}  // namespace tavlo_script
