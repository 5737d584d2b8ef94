// Statements and scopes: what each kind of statement teaches the inference about the
// variables it assigns, and the record a scope leaves for the report.

#include "script/front/type_inference_state.h"

namespace tavlo_script::inference {
namespace {

// Relies on the order of NodeKind: statement kinds must lie between these two, or visit_statement
// will not descend into them.
bool is_statement(NodeKind kind) { return kind >= NodeKind::expression_statement && kind <= NodeKind::component; }

}  // namespace

// Starting from a fresh ScopePass keeps the lines, reasons and parameters of the scope visited
// before out of this one's record, which close_scope builds from scope_ once the body is done.
void Inference::visit_module_scope(std::uint32_t module) {
  scope_ = ScopePass{};
  scope_.module = module;
  for (const Node* statement : modules_[module].node->body) visit_statement(statement);
  close_scope("<module>");
}

void Inference::visit_function_scope(FunctionFacts& function) {
  scope_ = ScopePass{};
  scope_.module = function.module;
  scope_.function = &function;
  // Parameter facts are matched to the declared parameters by position, so function.parameters
  // must not be longer than params. Joining them into the variables before the body is visited
  // lets its statements read them.
  for (std::uint32_t i = 0; i < function.parameters.size(); ++i) {
    Symbol name = function.node->params[i].name;
    TypeFact current = function.variables.get(name);
    TypeFact joined = join(current, function.parameters[i]);
    if (joined != current) changed_ = true;
    function.variables.set(name, joined);
    // A parameter's line is that of its def. It is set before the body runs, and record_name only
    // adds missing lines, so a later assignment to the parameter does not move it.
    scope_.lines[name] = function.node->span.line;
    scope_.parameters.insert(name);
  }
  for (const Node* statement : function.node->body) visit_statement(statement);
  close_scope(std::string(text(function.node->name)));
}

// Each name inside a loop's tuple target, however deep, is assigned unknown.
void Inference::assign_unknown_names(const Node* target, std::uint32_t line, const Node* source) {
  // Subscript and attribute targets inside the tuple match neither branch and teach nothing.
  if (const auto* name = node_as<NameNode>(target)) {
    record_name(name->name, TypeFact{}, line, source);
  } else if (const auto* tuple = node_as<TupleNode>(target)) {
    for (const Node* item : tuple->items) assign_unknown_names(item, line, source);
  }
}

// Records are keyed by module and scope name. Closing the same scope again finds its record and
// rebuilds the variable list from empty, so repeated passes replace what was kept rather than
// adding to it.
void Inference::close_scope(std::string scope_name) {
  const std::string& module_name = modules_[scope_.module].name;
  auto [slot, added] = record_index_.try_emplace(module_name + ":" + scope_name,
                                                 static_cast<std::uint32_t>(records_.size()));
  if (added) records_.emplace_back();
  ScopeRecord& record = records_[slot->second];
  record.module = scope_.module;
  // The name is moved only here, after the key above was built from it.
  record.scope = std::move(scope_name);
  record.variables.clear();

  auto keep = [&](Symbol name, const TypeFact& fact, const std::unordered_map<Symbol, std::uint32_t>& lines) {
    ScopeVariable variable{name, fact, 0, {}, scope_.parameters.contains(name)};
    if (auto line = lines.find(name); line != lines.end()) variable.line = line->second;
    if (auto reason = scope_.reasons.find(name); reason != scope_.reasons.end()) variable.reason = reason->second;
    record.variables.push_back(variable);
  };
  if (scope_.function != nullptr) {
    for (const FactTable::Entry& entry : scope_.function->variables.entries()) keep(entry.name, entry.fact, scope_.lines);
  } else {
    // Module variables share one table, so a module's own are picked out through the list of names
    // record_name filed under its creator. That list includes globals first assigned inside a
    // function.
    for (Symbol name : created_by_[creator_of_module_[scope_.module]]) {
      keep(name, module_variables_.get(name), module_lines_);
    }
  }
}

void Inference::visit_statement(const Node* node) {
  // A def met inside a statement list is not analysed, nor anything inside it.
  if (node == nullptr || node->kind == NodeKind::function) return;
  switch (node->kind) {
    case NodeKind::expression_statement:
      visit_expression_statement(static_cast<const ExprStmtNode*>(node));
      break;
    case NodeKind::assignment: {
      const auto* assignment = static_cast<const AssignNode*>(node);
      // The value is typed before any target is written, so in a = b = 1 both names are given the
      // same int fact.
      TypeFact fact = type_of(assignment->value);
      for (const Node* target : assignment->targets) {
        assign(target, fact, assignment->value, node->span.line, assignment->value);
      }
      break;
    }
    case NodeKind::augmented_assignment: {
      // The value's own type, not the operation's: x += 0.5 makes an int x conflicting.
      const auto* augmented = static_cast<const AugAssignNode*>(node);
      // Only a plain name learns from an augmented assignment; xs[0] += 1 leaves the elements as
      // they were.
      if (const auto* name = node_as<NameNode>(augmented->target)) {
        record_name(name->name, type_of(augmented->value), node->span.line, augmented->value);
      }
      break;
    }
    case NodeKind::for_statement:
      visit_for(static_cast<const ForNode*>(node));
      break;
    case NodeKind::return_statement:
      visit_return(static_cast<const ReturnNode*>(node));
      break;
    default:
      break;
  }
  // Nested bodies are reached here, after the node's own effect, so a for loop's target already
  // has its fact when the statements of the body read it. Children that are expressions are
  // skipped.
  for_each_child(node, [&](const Node* child) {
    if (is_statement(child->kind)) visit_statement(child);
  });
}

// xs.append(v), xs.insert(i, v) and s.add(v) widen the elements of every display xs may hold.
void Inference::visit_expression_statement(const ExprStmtNode* statement) {
  const auto* call = node_as<CallNode>(statement->value);
  const auto* method = call != nullptr ? node_as<AttributeNode>(call->callee) : nullptr;
  if (method == nullptr) return;
  std::string_view name = text(method->attribute);
  // insert takes its value second: xs.insert(0, 2.5) has two arguments and the one at index 1 is
  // float. A call with too few arguments is ignored below.
  std::uint32_t value_index = name == "insert" ? 1 : 0;
  if (name != "append" && name != "insert" && name != "add") return;
  if (call->args.count <= value_index) return;
  TypeFact receiver = type_of(method->object);
  if (receiver.shape == 0) return;
  InferredType value = type_of(call->args[value_index]).kind;
  std::vector<std::uint32_t> members = shapes_[receiver.shape].members;
  // A receiver that may be either of two lists widens both, for instance members 3 and 5. The
  // union's own element follows when refresh_union next meets it.
  for (std::uint32_t member : members) join_element(member, value);
}

// The target gets an int from a call to range, otherwise the element kind of the iterable's shape.
// Only a kind is stored for elements, so a loop over a list of lists gives its target the kind
// list with shape 0. An iterable without a shape leaves the target unknown.
void Inference::visit_for(const ForNode* loop) {
  TypeFact element;
  const auto* call = node_as<CallNode>(loop->iterable);
  const auto* callee = call != nullptr ? node_as<NameNode>(call->callee) : nullptr;
  if (callee != nullptr && text(callee->name) == "range") {
    element.kind = InferredType::integer;
  } else if (std::uint32_t shape = type_of(loop->iterable).shape; shape != 0) {
    element.kind = shapes_[shape].element;
  }
  if (const auto* name = node_as<NameNode>(loop->target)) {
    record_name(name->name, element, loop->span.line, loop->iterable);
  } else if (node_as<TupleNode>(loop->target) != nullptr) {
    assign_unknown_names(loop->target, loop->span.line, loop->iterable);
  }
}

// A bare return counts as None, which joins into other kinds without a clash: return and return 1
// in one function together give int. A return outside a function is ignored.
void Inference::visit_return(const ReturnNode* statement) {
  if (scope_.function == nullptr) return;
  TypeFact value = statement->value != nullptr ? type_of(statement->value) : TypeFact{InferredType::nil};
  TypeFact& returns = scope_.function->returns;
  TypeFact joined = join(returns, value);
  if (joined != returns) changed_ = true;
  returns = joined;
}

// `pair_with` is the value written in the same shape as a tuple target, when there is one:
// a, b = 1, 2.5 gives a and b their own types; (a, b), c = (1, 2), 3 pairs the inner
// target with the inner display the same way. Names with nothing to pair with are unknown.
void Inference::assign(const Node* target, const TypeFact& fact, const Node* pair_with, std::uint32_t line,
                       const Node* source) {
  if (target == nullptr) return;
  switch (target->kind) {
    case NodeKind::tuple: {
      const NodeList& targets = static_cast<const TupleNode*>(target)->items;
      const auto* values = node_as<TupleNode>(pair_with);
      // The counts must match for items to pair. In a, b = f() there is no tuple to pair with, so
      // both names become unknown, and the null value passed down makes nested targets unknown
      // too.
      bool paired = values != nullptr && values->items.count == targets.count;
      for (std::uint32_t i = 0; i < targets.count; ++i) {
        const Node* value = paired ? values->items[i] : nullptr;
        // source stays the whole right-hand side at each depth, and the reason for an unknown name
        // is drawn from it.
        assign(targets[i], paired ? type_of(value) : TypeFact{}, value, line, source);
      }
      break;
    }
    case NodeKind::subscript:
      assign_subscript(static_cast<const SubscriptNode*>(target), fact);
      break;
    case NodeKind::name:
      record_name(static_cast<const NameNode*>(target)->name, fact, line, source);
      break;
    default:
      break;
  }
}

// d["hp"] = 3 joins int into the field hp of each display d may hold and marks those displays
// string keyed. With an index that is not a string literal, as in xs[i] = 2.5, the element kind is
// widened instead.
void Inference::assign_subscript(const SubscriptNode* target, const TypeFact& fact) {
  std::uint32_t shape = type_of(target->object).shape;
  if (shape == 0) return;
  const auto* key = node_as<StringNode>(target->index);
  // Copied so that the loop does not read the list through shapes_, to which join_field may add a
  // union on the way.
  std::vector<std::uint32_t> members = shapes_[shape].members;
  for (std::uint32_t member : members) {
    if (key != nullptr) {
      join_field(member, key->text, fact);
      mark_string_keyed(member);
    } else {
      join_element(member, fact.kind);
    }
  }
}

// Names assigned at module level or declared global in the function go to the shared module table,
// others to the function's own. A later assignment joins with the stored fact, so int then float
// gives conflicting, not float. The first one stores its fact as it is and, at module level, files
// the name under the module's creator once.
void Inference::record_name(Symbol name, const TypeFact& fact, std::uint32_t line, const Node* source) {
  bool module_level = scope_.function == nullptr || scope_.function->globals.contains(name);
  FactTable& table = module_level ? module_variables_ : scope_.function->variables;
  if (const TypeFact* existing = table.find(name)) {
    TypeFact old = *existing;
    TypeFact joined = join(old, fact);
    if (joined != old) changed_ = true;
    table.set(name, joined);
  } else {
    table.set(name, fact);
    changed_ = true;
    if (module_level) created_by_[creator_of_module_[scope_.module]].push_back(name);
  }
  // The module level works on the module lines directly, as a function assigning a global does.
  (module_level ? module_lines_ : scope_.lines).try_emplace(name, line);
  // The first unknown assignment in the scope supplies the reason, and it stays even if another
  // assignment gives the name a type.
  if (fact.kind == InferredType::unknown && source != nullptr) scope_.reasons.try_emplace(name, unknown_reason(source));
}

// The views lead to string literals, which last as long as the program, so a caller may hold one
// without copying. source must not be null; record_name checks that first.
std::string_view Inference::unknown_reason(const Node* source) const {
  switch (source->kind) {
    case NodeKind::attribute: return "a field read the component pass could not resolve";
    case NodeKind::subscript: return "an element of a list or dict whose contents are not known";
    case NodeKind::name: return "another name whose type is not known";
    case NodeKind::call: {
      const auto* callee = node_as<NameNode>(static_cast<const CallNode*>(source)->callee);
      // A callee that is not a plain name, such as the method in xs.pop(), gets this reason.
      if (callee == nullptr) return "a call to the engine -- needs a return type on the registry row";
      return functions_.contains(callee->name) ? "a call to a function that returns no single type"
                                               : "a call to a builtin with no known return type";
    }
    default: return "an expression of no known type";
  }
}

}  // namespace tavlo_script::inference
