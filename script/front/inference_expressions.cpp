// The type of an expression. Typing a call of a package function binds its arguments
// to the function's parameters, so a call counts once in every pass that types it;
// parts of an expression that decide nothing about its type are not typed at all.

#include "script/front/type_inference_state.h"

namespace tavlo_script::inference {
namespace {

TypeFact fact_of(InferredType kind, std::uint32_t shape = 0) { return TypeFact{kind, shape, Conflict::none}; }

InferredType literal_kind(const LiteralNode* literal) {
  switch (literal->value.tag) {
    case Tag::number: return InferredType::number;
    case Tag::integer: return InferredType::integer;
    case Tag::boolean: return InferredType::boolean;
    // Any other tag counts as nil, which is a known type and not the same as unknown.
    default: return InferredType::nil;
  }
}

InferredType field_kind(FieldType type) {
  switch (type) {
    case FieldType::integer: return InferredType::integer;
    case FieldType::number: return InferredType::number;
    case FieldType::boolean: return InferredType::boolean;
    case FieldType::string: return InferredType::string;
    case FieldType::entity: return InferredType::entity;
    case FieldType::vector2: return InferredType::vector2;
    default: return InferredType::unknown;
  }
}

InferredType native_kind(NativeType type) {
  switch (type) {
    // A native function declared to return nothing has the known result nil; only types missing
    // from this list become unknown.
    case NativeType::none: return InferredType::nil;
    case NativeType::boolean: return InferredType::boolean;
    case NativeType::integer: return InferredType::integer;
    case NativeType::number: return InferredType::number;
    case NativeType::str: return InferredType::string;
    case NativeType::entity: return InferredType::entity;
    case NativeType::vector2: return InferredType::vector2;
    case NativeType::list: return InferredType::list;
    case NativeType::tuple: return InferredType::tuple;
    case NativeType::bytes: return InferredType::bytes;
    case NativeType::dict: return InferredType::dict;
    default: return InferredType::unknown;
  }
}

// Builtins whose result type does not depend on their arguments.
InferredType fixed_builtin_kind(std::string_view name) {
  // These answers hold whatever the arguments are. Builtins whose result follows their arguments,
  // such as abs and sorted, are dealt with in builtin_call_fact before it asks here, and a name
  // found nowhere gives unknown.
  if (name == "len" || name == "int" || name == "ord" || name == "round") return InferredType::integer;
  if (name == "float") return InferredType::number;
  if (name == "str" || name == "chr" || name == "hex" || name == "repr") return InferredType::string;
  if (name == "bool" || name == "any" || name == "all" || name == "isinstance") return InferredType::boolean;
  if (name == "dict") return InferredType::dict;
  if (name == "tuple") return InferredType::tuple;
  return InferredType::unknown;
}

}  // namespace

InferredType default_kind(const Node* default_value) {
  if (node_as<StringNode>(default_value) != nullptr) return InferredType::string;
  if (const auto* literal = node_as<LiteralNode>(default_value)) return literal_kind(literal);
  return InferredType::unknown;
}

// Recurses through the parts that decide the type. It is more than a query: a call met on the way
// widens the parameter facts of the called function and may set changed_. A missing node gives the
// default fact.
TypeFact Inference::type_of(const Node* node) {
  if (node == nullptr) return {};
  switch (node->kind) {
    case NodeKind::literal: return fact_of(literal_kind(static_cast<const LiteralNode*>(node)));
    case NodeKind::string:
    case NodeKind::fstring: return fact_of(InferredType::string);
    case NodeKind::name: return name_fact(static_cast<const NameNode*>(node)->name);
    case NodeKind::attribute: return attribute_fact(static_cast<const AttributeNode*>(node));
    case NodeKind::subscript: return subscript_fact(static_cast<const SubscriptNode*>(node));
    case NodeKind::call: return call_fact(static_cast<const CallNode*>(node));
    case NodeKind::tuple:
      return sequence_fact(node, static_cast<const TupleNode*>(node)->items, InferredType::tuple);
    case NodeKind::list: return sequence_fact(node, static_cast<const ListNode*>(node)->items, InferredType::list);
    case NodeKind::dict: return dict_fact(static_cast<const DictNode*>(node));
    case NodeKind::unary: return type_of(static_cast<const UnaryNode*>(node)->operand);
    case NodeKind::binary: {
      const auto* binary = static_cast<const BinaryNode*>(node);
      // The left side is typed in a statement of its own because C++ leaves the order of function
      // arguments open, and typing a side may bind calls whose facts the other side reads.
      TypeFact left = type_of(binary->left);
      return binary_operation_fact(left, type_of(binary->right));
    }
    // The operands are not typed, so in f(x) < 3 the call to f binds nothing from here.
    case NodeKind::compare: return fact_of(InferredType::boolean);
    // "and" and "or" yield one of their operands rather than a boolean, so the result is the join
    // of them all.
    case NodeKind::boolop: return joined_facts(static_cast<const BoolOpNode*>(node)->operands);
    case NodeKind::conditional: {
      const auto* conditional = static_cast<const ConditionalNode*>(node);
      // The condition has no say in the type and is skipped. The body goes first for the same
      // reason as the left side of a binary operation.
      TypeFact body = type_of(conditional->body);
      return join(body, type_of(conditional->orelse));
    }
    default: return {};
  }
}

TypeFact Inference::joined_facts(const NodeList& operands) {
  if (operands.empty()) return {};
  // Starting from the first operand instead of a default fact means that a single operand comes
  // back unchanged.
  TypeFact joined = type_of(operands[0]);
  for (std::uint32_t i = 1; i < operands.count; ++i) joined = join(joined, type_of(operands[i]));
  return joined;
}

TypeFact Inference::name_fact(Symbol name) const {
  // A name the function declares global skips the local lookup. A name that is not among the
  // function's variables falls through to the module's, as does every name when no function is
  // being typed.
  if (scope_.function != nullptr && !scope_.function->globals.contains(name)) {
    if (const TypeFact* local = scope_.function->variables.find(name)) return *local;
  }
  return module_variables_.get(name);
}

TypeFact Inference::attribute_fact(const AttributeNode* attribute) {
  if (const auto* space = node_as<NameNode>(attribute->object)) {
    std::string_view name = text(space->name);
    if (name == "screen") return fact_of(InferredType::integer);
    if (name == "math") return fact_of(InferredType::number);
    if (name == "time") {
      std::string_view member = text(attribute->attribute);
      // Under time only fps and frame count in whole numbers; any other member is taken as a
      // float.
      bool counts = member == "fps" || member == "frame";
      return fact_of(counts ? InferredType::integer : InferredType::number);
    }
  }
  // X.Component.field: the field's declared type, whatever X is.
  const auto* component = node_as<AttributeNode>(attribute->object);
  if (component == nullptr) return {};
  // The key is the last two names: e.Health.current looks up the pair Health and current, and e
  // itself is never typed.
  auto found = component_fields_.find(symbol_pair(component->attribute, attribute->attribute));
  return found == component_fields_.end() ? TypeFact{} : fact_of(field_kind(found->second));
}

TypeFact Inference::subscript_fact(const SubscriptNode* subscript) {
  TypeFact object = type_of(subscript->object);
  // Shape 0 means that nothing is recorded about the contents.
  if (object.shape == 0) return {};
  const Shape& shape = shapes_[object.shape];
  // A literal key such as d["hp"] reads the fact of that one field, nested shape included. Any
  // other index gets the common element kind without a shape, so a second subscript, as in
  // rows[0][1], finds nothing.
  if (const auto* key = node_as<StringNode>(subscript->index)) return shape.fields.get(key->text);
  return fact_of(shape.element);
}

TypeFact Inference::sequence_fact(const Node* display, const NodeList& items, InferredType kind) {
  InferredType element = InferredType::unknown;
  bool all_float = true;
  for (const Node* item : items) {
    // Only the kind of each item is kept. Every item is typed even after all_float has become
    // false, so that the calls inside it are bound.
    InferredType item_kind = type_of(item).kind;
    all_float = all_float && item_kind == InferredType::number;
    element = join_kinds(element, item_kind);
  }
  // Two floats in brackets are how scripts write a point.
  if (kind == InferredType::tuple && items.count == 2 && all_float) return fact_of(InferredType::vector2);
  // Asked for only after the point case has returned, so (1.0, 2.0) is a vector2 without a shape,
  // while (1, 2.0) and [1.0, 2.0] go on to have their element kinds joined into one.
  std::uint32_t shape = display_shape(display);
  join_element(shape, element);
  return fact_of(kind, shape);
}

TypeFact Inference::dict_fact(const DictNode* dict) {
  std::uint32_t shape = display_shape(dict);
  // An empty dict has no keys to judge by and is not marked as string-keyed.
  bool string_keys = dict->keys.count > 0;
  for (std::uint32_t i = 0; i < dict->keys.count; ++i) {
    const auto* key = node_as<StringNode>(dict->keys[i]);
    if (key == nullptr) {
      // One key that is not a string literal is enough to withhold the mark, but the literal keys
      // still get their fields. For {"hp": 3, k: 4} the field hp is recorded as an integer and the
      // 4 is not typed.
      string_keys = false;
      continue;
    }
    join_field(shape, key->text, type_of(i < dict->values.count ? dict->values[i] : nullptr));
  }
  if (string_keys) mark_string_keyed(shape);
  return fact_of(InferredType::dict, shape);
}

FunctionFacts* Inference::package_function(Symbol name) {
  auto found = functions_.find(name);
  return found == functions_.end() ? nullptr : &found->second;
}

const FunctionFacts* Inference::function(Symbol name) const {
  auto found = functions_.find(name);
  return found == functions_.end() ? nullptr : &found->second;
}

FunctionFacts* Inference::qualified_function(Symbol module, Symbol name) {
  auto found = qualified_functions_.find(symbol_pair(module, name));
  // The pair leads to a function symbol, and that symbol to the facts, so a qualified call and a
  // plain one update the same record.
  return found == qualified_functions_.end() ? nullptr : package_function(found->second);
}

// Widens each parameter fact by the argument given for it. Existing facts are joined and not
// replaced, so a parameter gathers the types from all the calls that are typed.
void Inference::bind_arguments(FunctionFacts& function, const CallNode* call) {
  auto bind = [&](std::uint32_t parameter, const Node* argument) {
    TypeFact fact = type_of(argument);  // may bind other calls of the same function first
    // The parameter is read after the argument is typed. In f(f(1)) the inner call has already
    // widened parameter 0, and a copy taken earlier would overwrite that.
    TypeFact joined = join(function.parameters[parameter], fact);
    // Set only when the join adds something, so repeating a call with known types leaves the flag
    // alone.
    if (joined != function.parameters[parameter]) changed_ = true;
    function.parameters[parameter] = joined;
  };
  auto count = static_cast<std::uint32_t>(function.parameters.size());
  // Arguments beyond the last parameter are not typed, so calls inside them bind nothing here.
  for (std::uint32_t i = 0; i < call->args.count && i < count; ++i) bind(i, call->args[i]);
  for (const KeywordArgument& keyword : call->keywords) {
    if (keyword.name == SymbolTable::kEmpty) continue;  // ** mapping
    auto found = function.parameter_index.find(keyword.name);
    // A keyword that matches no parameter is passed over together with its value.
    if (found != function.parameter_index.end()) bind(found->second, keyword.value);
  }
}

// The package's own functions are tried first, so a script function called len takes the place of
// the builtin. Next come engine constructors and then builtins. The result is read after the
// arguments are bound and is whatever is known of the function's returns at that moment.
TypeFact Inference::call_fact(const CallNode* call) {
  if (const auto* callee = node_as<NameNode>(call->callee)) {
    if (FunctionFacts* function = package_function(callee->name)) {
      bind_arguments(*function, call);
      return function->returns;
    }
    std::string_view name = text(callee->name);
    int row = registry_.find(name);
    if (row >= 0 && registry_.rows()[row].kind == NativeKind::constructor) return fact_of(InferredType::engine_value);
    return builtin_call_fact(name, call);
  }
  const auto* attribute = node_as<AttributeNode>(call->callee);
  const auto* object = attribute != nullptr ? node_as<NameNode>(attribute->object) : nullptr;
  // A callee that is neither a name nor name.member gives the default fact, and its arguments are
  // not typed.
  if (object == nullptr) return {};
  if (FunctionFacts* function = qualified_function(object->name, attribute->attribute)) {
    bind_arguments(*function, call);
    return function->returns;
  }
  return engine_call_fact(object->name, attribute->attribute);
}

TypeFact Inference::builtin_call_fact(std::string_view name, const CallNode* call) {
  if (name == "list" || name == "sorted") {
    // The result shares the shape of the first argument, so list(xs)[0] has the element kind known
    // for xs. Without arguments there is no shape.
    std::uint32_t shape = call->args.empty() ? 0 : type_of(call->args[0]).shape;
    return fact_of(InferredType::list, shape);
  }
  if (name == "abs" || name == "min" || name == "max") {
    TypeFact joined = joined_facts(call->args);
    // Mixed arguments give no single result type, rather than a conflict of the call itself.
    if (joined.kind == InferredType::conflicting) joined = fact_of(InferredType::unknown, joined.shape);
    return joined;
  }
  // The arguments are not typed here, since the name alone settles the result: str(f(1)) binds
  // nothing for f.
  return fact_of(fixed_builtin_kind(name));
}

TypeFact Inference::engine_call_fact(Symbol object, Symbol member) {
  // The buffer is a member that each engine call overwrites, so its text holds only until the next
  // one.
  dotted_.assign(text(object));
  dotted_ += '.';
  dotted_ += text(member);
  int row = registry_.find(dotted_);
  if (row < 0) return {};
  // These two queries carry a fixed shape, which gives a subscript of their result something to
  // look up. Other engine calls that return a list have shape 0, so indexing them gives the
  // default fact.
  bool entity_query = dotted_ == "world.all" || dotted_ == "world.near";
  return fact_of(native_kind(registry_.rows()[row].return_type), entity_query ? kEntityListShape : 0);
}

}  // namespace tavlo_script::inference
