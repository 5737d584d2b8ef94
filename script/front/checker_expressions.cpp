// The checker's expression rules: how a name resolves through the scopes and the
// package tables, what may be read from another module and when, calls held against
// the def they call, and the gates that note which newer engine features are used.

#include <algorithm>
#include <memory>
#include <string>

#include "script/front/checker_state.h"
#include "script/front/comprehension_parts.h"
#include "script/front/name_tables.h"

namespace tavlo_script {
namespace {

bool is_none(const Node* node) {
  const auto* literal = node_as<LiteralNode>(node);
  return literal != nullptr && literal->value.tag == Tag::nil;
}

// Only these four operators can ask whether a value is None; ordering and membership tests do not
// raise the gate.
bool compares_identity_or_equality(CompareOp op) {
  return op == CompareOp::equal || op == CompareOp::not_equal || op == CompareOp::is || op == CompareOp::is_not;
}

// "a|b|c": the details of the call findings.
std::string joined(std::string_view a, std::string_view b, std::string_view c) {
  std::string text(a);
  text += '|';
  text += b;
  text += '|';
  text += c;
  return text;
}

std::string dotted(std::string_view left, std::string_view right) {
  std::string text(left);
  text += '.';
  text += right;
  return text;
}

}  // namespace

// Walks outward and returns the nearest scope that binds the name or declares it global. A global
// declaration ends the walk at the declaring scope, not at the module's, so callers that care must
// ask declares_global themselves. Null means that no scope around the use mentions the name.
const CheckScope* Checker::binding_scope(Symbol name, const CheckScope& scope) const {
  for (const CheckScope* s = &scope; s != nullptr; s = s->parent) {
    if (s->binds(name) || s->declares_global(name)) return s;
  }
  return nullptr;
}

// Unlike binding_scope, this ignores global declarations. With global world in a def and no
// binding of world around it, binding_scope returns the def's scope but this returns false, so
// world still means the engine's.
bool Checker::named_in_chain(Symbol name, const CheckScope& scope) const {
  for (const CheckScope* s = &scope; s != nullptr; s = s->parent) {
    if (s->binds(name)) return true;
  }
  return false;
}

// A project module of the same name takes precedence over the engine's, as does any binding in the
// scopes around the use.
bool Checker::unshadowed_engine_global(Symbol name, const CheckScope& scope) const {
  return engine_globals_.contains(name) && !is_project_module(name) && !named_in_chain(name, scope);
}

// True for a direct call of the engine's world.get, or for a name that its binding scope has
// listed in world_get_names.
bool Checker::world_get_valued(const Node* node, const CheckScope& scope) const {
  if (const auto* call = node_as<CallNode>(node)) {
    const auto* callee = node_as<AttributeNode>(call->callee);
    const auto* object = callee != nullptr ? node_as<NameNode>(callee->object) : nullptr;
    // A non-null object implies a non-null callee, so the test of object must come first.
    return object != nullptr && callee->attribute == get_ && object->name == world_ &&
           unshadowed_engine_global(world_, scope);
  }
  if (const auto* name = node_as<NameNode>(node)) {
    const CheckScope* bound = binding_scope(name->name, scope);
    return bound != nullptr && bound->world_get_names.contains(name->name);
  }
  return false;
}

// Judges by names alone: an attribute counts if it is called like a component or was assigned a
// dict somewhere in the package, and a plain name if its binding scope lists it in
// component_names.
bool Checker::component_like(const Node* node, const CheckScope& scope) const {
  if (const auto* attribute = node_as<AttributeNode>(node)) {
    // A module's or the engine's member is never a component.
    if (const auto* object = node_as<NameNode>(attribute->object)) {
      // The name must be unbound for this to apply; a local that happens to share a module's name
      // is an ordinary object.
      if (binding_scope(object->name, scope) == nullptr &&
          (is_project_module(object->name) || engine_globals_.contains(object->name))) {
        return false;
      }
    }
    return is_component(attribute->attribute) || dict_attributes_.contains(attribute->attribute);
  }
  if (const auto* name = node_as<NameNode>(node)) {
    const CheckScope* bound = binding_scope(name->name, scope);
    return bound != nullptr && bound->component_names.contains(name->name);
  }
  return false;
}

// Returns the project module that a plain name stands for, or kEmpty when the node is something
// else or a scope around it binds the name.
Symbol Checker::unbound_module(const Node* node, const CheckScope& scope) const {
  const auto* name = node_as<NameNode>(node);
  if (name == nullptr || !is_project_module(name->name) || named_in_chain(name->name, scope)) {
    return SymbolTable::kEmpty;
  }
  return name->name;
}

// Null is accepted, so callers can pass optional parts such as a missing default value. A case
// that returns has dealt with its children itself; one that breaks leaves them to check_parts.
void Checker::check_expression(const Node* node, CheckScope& scope) {
  if (node == nullptr) return;
  switch (node->kind) {
    case NodeKind::name: check_name(static_cast<const NameNode*>(node), scope); return;
    case NodeKind::attribute: {
      const auto* attribute = static_cast<const AttributeNode*>(node);
      // The gates look at the whole chain, so they run here at each attribute, before the walk
      // goes down to the object.
      check_attribute_gates(attribute, scope);
      const Symbol module = unbound_module(attribute->object, scope);
      if (module != SymbolTable::kEmpty) {
        check_module_member(attribute, module);
      } else {
        check_expression(attribute->object, scope);
      }
      return;
    }
    case NodeKind::call: check_call(static_cast<const CallNode*>(node), scope); return;
    case NodeKind::dict: {
      const auto* dict = static_cast<const DictNode*>(node);
      // Each key is followed by its own value, which keeps the findings in source order.
      for (std::uint32_t i = 0; i < dict->keys.count; ++i) {
        check_expression(dict->keys[i], scope);
        if (i < dict->values.count) check_expression(dict->values[i], scope);
      }
      return;
    }
    // Breaks instead of returning, because the operands still need checking as expressions.
    case NodeKind::compare: check_world_get_compare(static_cast<const CompareNode*>(node), scope); break;
    case NodeKind::lambda: check_lambda(static_cast<const LambdaNode*>(node), scope); return;
    case NodeKind::list_comprehension:
    case NodeKind::set_comprehension:
    case NodeKind::dict_comprehension:
    case NodeKind::generator: check_comprehension(node, scope); return;
    case NodeKind::literal:
    case NodeKind::string:
    case NodeKind::fstring:  // its fields are not checked
    // Clauses are handled by check_comprehension, which knows the scope each part belongs to.
    case NodeKind::comprehension_clause: return;
    default: break;
  }
  // Subscripts, slices, operators, comparisons, conditionals and displays: each part in order.
  check_parts(node, scope);
}

void Checker::check_parts(const Node* node, CheckScope& scope) {
  for_each_child(node, [this, &scope](const Node* child) { check_expression(child, scope); });
}

std::unique_ptr<CheckScope> Checker::open_scope(const Node* node, CheckScope& scope) const {
  // On the heap: scopes nested in scopes keep each walk frame small.
  auto inner = std::make_unique<CheckScope>();
  // Requires module_scopes_ to be the scopes of the module that holds this node, as they are found
  // by node address.
  inner->bound = module_scopes_->find(node);
  // A plain pointer: the outer scope must outlive the inner one, which holds because the callers
  // keep it on the stack for the whole walk of the node.
  inner->parent = &scope;
  return inner;
}

// Defaults are evaluated where the def or lambda stands, so they are checked in the outer scope.
// In lambda x=y: x, y is looked up outside and x inside.
std::unique_ptr<CheckScope> Checker::open_function_scope(const Node* node, const ArenaArray<Parameter>& params,
                                                         CheckScope& scope) {
  std::unique_ptr<CheckScope> inner = open_scope(node, scope);
  for (const Parameter& param : params) check_expression(param.default_value, scope);
  return inner;
}

// Resolves in a fixed order: scopes, builtins, engine globals, project modules. The first match
// wins, and a name that matches none is reported.
void Checker::check_name(const NameNode* node, const CheckScope& scope) {
  const Symbol name = node->name;
  if (name == SymbolTable::kEmpty) return;
  if (const CheckScope* bound = binding_scope(name, scope)) {
    // A local needs nothing more. A name bound at module level, or declared global on the way out,
    // goes on to the test for a name shared with a project module.
    if (bound->kind() != ScopeKind::module && !bound->declares_global(name)) return;
    auto own = own_names_.find(module_symbol_);
    if (own != own_names_.end() && own->second.contains(name)) {
      // Reading enemy in module main, where main assigns enemy and a module enemy exists, records
      // main.enemy as the use.
      version_gate("own name over module", node->span, dotted(module_text_, symbols_.text(name)));
    }
    return;
  }
  if (builtins_.contains(name) || name == dunder_name_) return;
  if (engine_globals_.contains(name)) {
    // When a project module has the engine global's name, the use means the module and needs no
    // newer engine.
    if (!is_project_module(name)) version_gate(symbols_.text(name), node->span, {});
    return;
  }
  if (is_project_module(name)) return;
  // tune gets its own code, as the name is known but does not belong in an ordinary expression.
  report(name == tune_ ? DiagnosticCode::tune_misplaced : DiagnosticCode::undefined_name, node->span,
         symbols_.text(name));
}

// Notes which newer features an attribute access relies on. Up to two gates can apply: one for a
// component's name read from a component, then one for the engine member or the pair of
// attributes.
void Checker::check_attribute_gates(const AttributeNode* node, const CheckScope& scope) {
  const Symbol member = node->attribute;
  const auto* object_attribute = node_as<AttributeNode>(node->object);
  const auto* object_name = node_as<NameNode>(node->object);
  if (is_component(member) && component_like(node->object, scope)) {
    // A component's own field of that name is read as the field, as ever.
    const bool own_field = object_attribute != nullptr && is_component(object_attribute->attribute) &&
                           component_fields_.at(object_attribute->attribute).contains(member);
    if (!own_field) {
      // component_like accepts only attributes and plain names, so exactly one of the two pointers
      // is set here.
      const Symbol holder = object_attribute != nullptr ? object_attribute->attribute : object_name->name;
      version_gate("attribute over component", node->span, dotted(symbols_.text(holder), symbols_.text(member)));
    }
  }
  if (object_attribute != nullptr) {
    const auto* root = node_as<NameNode>(object_attribute->object);
    // When the chain starts at the engine or at a project module, the middle name is a member of
    // that, not an attribute of some object, so the pair is not looked up.
    if (root != nullptr && (unshadowed_engine_global(root->name, scope) ||
                            (binding_scope(root->name, scope) == nullptr && is_project_module(root->name)))) {
      return;
    }
    // The feature leaves out the root: a.b.c asks for ".b.c" whatever a is, and so does f().b.c,
    // where there is no root name.
    version_gate("." + dotted(symbols_.text(object_attribute->attribute), symbols_.text(member)), node->span, {});
    return;
  }
  if (object_name != nullptr && unshadowed_engine_global(object_name->name, scope)) {
    version_gate(dotted(symbols_.text(object_name->name), symbols_.text(member)), node->span, {});
  }
}

// The module must come from unbound_module, since its members are looked up with at(), which
// throws for an unknown key.
void Checker::check_module_member(const AttributeNode* node, Symbol module) {
  const Symbol member = node->attribute;
  const std::string_view module_text = symbols_.text(module);
  auto own = own_names_.find(module);
  if (own != own_names_.end() && own->second.contains(member)) {
    version_gate("own name over module", node->span, dotted(module_text, symbols_.text(member)));
  }
  if (member != SymbolTable::kEmpty && !module_members_.at(module).contains(member)) {
    report(DiagnosticCode::no_such_module_member, node->span, symbols_.text(member));
  }
  // Module bodies run in name order at load time; a def runs once they all have.
  if (function_depth_ == 0 && !is_mechanic_ && !module_text_.empty() && module_text > module_text_) {
    report(DiagnosticCode::reads_later_sibling, node->span, module_text);
  }
}

// Takes a chained comparison pair by pair. In a == b is None the pairs are a with b, then b with
// None, each with its own operator.
void Checker::check_world_get_compare(const CompareNode* node, const CheckScope& scope) {
  const Node* left = node->left;
  for (std::uint32_t i = 0; i < node->comparators.count; ++i) {
    const Node* right = node->comparators[i];
    if (compares_identity_or_equality(node->ops[i]) &&
        ((is_none(left) && world_get_valued(right, scope)) || (is_none(right) && world_get_valued(left, scope)))) {
      version_gate("world.get() is None", node->span, {});
    }
    // The right side of this pair is the left side of the next.
    left = right;
  }
}

// Finds the def a call reaches, either a plain name in this module or module.name, and writes its
// printed form to description. Null means that the call cannot be held against a def, and
// check_call then skips the argument rules.
const Signature* Checker::callee_signature(const Node* callee, const CheckScope& scope,
                                           std::string& description) const {
  const SignatureTable* table = nullptr;
  Symbol function = SymbolTable::kEmpty;
  if (const auto* name = node_as<NameNode>(callee)) {
    // A local of the same name, in any function around the call, is what gets called.
    for (const CheckScope* s = &scope; s != nullptr && s->kind() != ScopeKind::module; s = s->parent) {
      // The walk stops before the module's scope, because the signature table has already dropped
      // names that are rebound there.
      if (s->binds(name->name) || s->declares_global(name->name)) return nullptr;
    }
    auto found = signatures_.find(module_symbol_);
    if (found == signatures_.end()) return nullptr;
    table = &found->second;
    function = name->name;
    description = symbols_.text(function);
  } else if (const auto* attribute = node_as<AttributeNode>(callee)) {
    const Symbol module = unbound_module(attribute->object, scope);
    if (module == SymbolTable::kEmpty) return nullptr;
    // Every project module had its table stored before the walk began, so at() finds it.
    table = &signatures_.at(module);
    function = attribute->attribute;
    description = dotted(symbols_.text(module), symbols_.text(function));
  } else {
    return nullptr;
  }
  auto signature = table->find(function);
  return signature != table->end() ? &signature->second : nullptr;
}

// Holds the arguments against the signature first, then notes engine keyword gates, and last
// checks the callee and arguments as expressions. The last step runs whatever the first found.
void Checker::check_call(const CallNode* node, CheckScope& scope) {
  std::string description;
  const Signature* signature = callee_signature(node->callee, scope, description);
  // A spread call's values are known only when it runs.
  const bool spread =
      std::any_of(node->args.begin(), node->args.end(), [](const Node* arg) { return node_as<StarredNode>(arg); }) ||
      std::any_of(node->keywords.begin(), node->keywords.end(),
                  [](const KeywordArgument& keyword) { return keyword.name == SymbolTable::kEmpty; });
  if (signature != nullptr && !spread) {
    const auto params = static_cast<std::uint32_t>(signature->params.size());
    const std::uint32_t positional = node->args.count;
    if (positional > params) {
      // The finding points at the first argument too many. For def f(a, b, c=1), the call f(1, 2,
      // 3, 4) marks the argument at index 3 with the detail "f|4|a, b, c".
      const Node* extra = node->args[params];
      report(DiagnosticCode::too_many_positional, extra != nullptr ? extra->span : node->span,
             joined(description, std::to_string(positional), signature->params_text));
    }
    // Capped at the number of parameters, so surplus arguments are not counted as filling
    // positions that do not exist.
    const std::uint32_t given_by_position = std::min(positional, params);
    std::unordered_set<std::uint32_t> given_by_keyword;
    for (const KeywordArgument& keyword : node->keywords) {
      auto param = signature->positions.find(keyword.name);
      if (param == signature->positions.end()) {
        report(DiagnosticCode::no_such_parameter, keyword.span,
               joined(description, symbols_.text(keyword.name), signature->params_text));
      } else if (param->second < given_by_position || !given_by_keyword.insert(param->second).second) {
        // Reached when the parameter was filled by position or by an earlier keyword. With def
        // f(a, b), f(1, a=2) lands here, as a's index 0 is below the one position given.
        report(DiagnosticCode::parameter_given_twice, keyword.span,
               joined(description, symbols_.text(keyword.name), signature->params_text));
      }
    }
    // The first required parameter left out: past the positional ones, skip those named.
    std::uint32_t missing = given_by_position;
    while (missing < signature->required && given_by_keyword.contains(missing)) missing += 1;
    // Reports only the first gap. For def f(a, b, c=1), f(c=3, a=1) has keyword indexes 2 and 0;
    // the search skips 0, stops at 1, which is below required 2, and names b.
    if (missing < signature->required) {
      report(DiagnosticCode::missing_parameter, node->span,
             joined(description, symbols_.text(signature->params[missing]), signature->params_text));
    }
  }
  const auto* callee_name = node_as<NameNode>(node->callee);
  if (callee_name != nullptr && !node->keywords.empty() && unshadowed_engine_global(callee_name->name, scope)) {
    for (const KeywordArgument& keyword : node->keywords) {
      // An empty name marks a spread keyword, which names no single parameter to look up.
      if (keyword.name == SymbolTable::kEmpty) continue;
      std::string feature(symbols_.text(callee_name->name));
      feature += '(';
      feature += symbols_.text(keyword.name);
      feature += "=)";
      // A call f(k=1) of an engine global f asks for the feature "f(k=)", so one keyword can need
      // a newer version than the function itself.
      version_gate(feature, keyword.span, {});
    }
  }
  check_expression(node->callee, scope);
  for (const Node* arg : node->args) check_expression(arg, scope);
  for (const KeywordArgument& keyword : node->keywords) check_expression(keyword.value, scope);
}

void Checker::check_lambda(const LambdaNode* node, CheckScope& scope) {
  std::unique_ptr<CheckScope> inner = open_function_scope(node, node->params, scope);
  check_expression(node->body, *inner);
}

// In [y for row in rows for y in row], rows is looked up outside the comprehension, while row and
// y are looked up inside it.
void Checker::check_comprehension(const Node* node, CheckScope& scope) {
  const ComprehensionParts parts = comprehension_parts(node);
  std::unique_ptr<CheckScope> inner = open_scope(node, scope);
  // The first iterable is read where the comprehension stands; the rest inside it.
  bool first = true;
  for (const Node* clause : parts.clauses) {
    const auto* c = node_as<ClauseNode>(clause);
    if (c == nullptr) continue;
    check_expression(c->iterable, first ? scope : *inner);
    // Set after the first real clause, so a skipped entry does not use up the outer lookup.
    first = false;
    for (const Node* condition : c->conditions) check_expression(condition, *inner);
  }
  // Checked after the clauses, so the findings come in the order of evaluation, not of the text.
  check_expression(parts.element, *inner);
  // The value is null where a comprehension has none, and check_expression then returns at once.
  check_expression(parts.value, *inner);
}

// Looks up the version that introduced a feature and does nothing when the table gives none, so
// callers may pass names that were never gated. The detail, when given, replaces the feature's key
// in what is shown.
void Checker::version_gate(std::string_view feature, const SourceSpan& span, std::string_view detail) {
  const std::string_view version = api_since(feature);
  if (version.empty()) return;
  const std::string_view what = detail.empty() ? feature : detail;
  // Only a strictly newer version replaces the stored one, so among uses that need the same
  // version the first stays as needs_feature.
  if (result_.needs_version.empty() || compare_versions(version, result_.needs_version) > 0) {
    result_.needs_version = version;
    result_.needs_feature = what;
  }
  const std::string& target = options_.target_version;
  // Tested for each use, not just for the newest, so every place beyond the target gets its own
  // finding. Its detail joins the use and the version with a bar.
  if (!target.empty() && compare_versions(version, target) > 0) {
    std::string needs(what);
    needs += '|';
    needs += version;
    report(DiagnosticCode::needs_newer_version, span, needs);
  }
}

}  // namespace tavlo_script
