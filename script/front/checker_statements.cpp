// The checker's walk over statements: where return, break, continue and global may
// stand, refused imports and exceptions, stray tune() annotations, component
// declarations, and names that hide a module of the project (what each scope binds
// comes from the binder).

#include <algorithm>
#include <memory>

#include "script/front/checker_state.h"
#include "script/front/settings.h"

namespace tavlo_script {
namespace {

// A text without a dot comes back whole, because find then yields npos and substr stops at the
// end: "a.b.c" gives "a", "a" gives "a". The result is a view into the argument, so it lives only
// as long as that text.
std::string_view root_text(std::string_view dotted) { return dotted.substr(0, dotted.find('.')); }

// Where each wanted name is first bound in a scope (not by an import or inside a try).
struct HiddenBinding {
  SourceSpan span;
  bool found = false;
  // Tells check_hidden_modules that a later parameter of the same name may still replace this
  // entry; a binding made by a statement may not be replaced.
  bool by_parameter = false;
};
using HiddenBindings = std::unordered_map<Symbol, HiddenBinding>;

// Fills in entries that the caller has already put in wanted and adds none. The first eligible
// binding in the list's order wins. A name bound only by skipped kinds or inside a try keeps found
// == false, and the caller then drops it.
void find_first_bindings(const Scope& scope, HiddenBindings& wanted) {
  for (const Binding& binding : scope.bindings) {
    // What a try binds may never be bound; the search leaves it alone.
    const bool statement_binding = binding.kind == BindingKind::target || binding.kind == BindingKind::function ||
                                   binding.kind == BindingKind::component;
    if (!statement_binding || binding.in_try) continue;
    auto found = wanted.find(binding.name);
    if (found == wanted.end() || found->second.found) continue;
    found->second = HiddenBinding{binding.span, true};
  }
}

}  // namespace

// Order matters: check_assignment updates the scope's name sets as it goes, so each statement is
// judged by the assignments walked before it.
void Checker::check_block(const NodeList& statements, CheckScope& scope) {
  for (const Node* statement : statements) check_statement(statement, scope);
}

void Checker::check_statement(const Node* statement, CheckScope& scope) {
  if (statement == nullptr) return;
  switch (statement->kind) {
    case NodeKind::expression_statement: {
      const auto* node = static_cast<const ExprStmtNode*>(statement);
      // Such a statement ends here whether or not it is a known setting, so its value is not
      // walked. check_assignment differs: it reports the stray annotation and still checks the
      // value and targets.
      if (is_tune_annotation(node->annotation, symbols_)) {
        // A setting's own mistake was reported by the settings reader.
        if (!setting_statements_.contains(statement)) report(DiagnosticCode::tune_misplaced, statement->span);
        return;
      }
      check_expression(node->value, scope);
      return;
    }
    case NodeKind::assignment: check_assignment(static_cast<const AssignNode*>(statement), scope); return;
    case NodeKind::augmented_assignment: {
      const auto* node = static_cast<const AugAssignNode*>(statement);
      check_expression(node->value, scope);
      // x += 1 reads x before writing it, so a plain name is checked as an expression.
      // check_target would return on it without looking.
      if (node_as<NameNode>(node->target) != nullptr) {
        check_expression(node->target, scope);
      } else {
        check_target(node->target, scope);
      }
      return;
    }
    case NodeKind::if_statement: {
      const auto* node = static_cast<const IfNode*>(statement);
      check_expression(node->test, scope);
      check_block(node->body, scope);
      check_block(node->orelse, scope);
      return;
    }
    case NodeKind::while_statement: {
      const auto* node = static_cast<const WhileNode*>(statement);
      check_expression(node->test, scope);
      // Only the body counts as inside the loop. The else block runs after the loop has ended, so
      // a break there belongs to an enclosing loop; in an outermost loop it finds depth 0 and is
      // reported. The for case follows the same rule.
      loop_depth_ += 1;
      check_block(node->body, scope);
      loop_depth_ -= 1;
      check_block(node->orelse, scope);
      return;
    }
    case NodeKind::for_statement: {
      const auto* node = static_cast<const ForNode*>(statement);
      check_expression(node->iterable, scope);
      check_target(node->target, scope);
      loop_depth_ += 1;
      check_block(node->body, scope);
      loop_depth_ -= 1;
      check_block(node->orelse, scope);
      return;
    }
    case NodeKind::function: check_function(static_cast<const FunctionNode*>(statement), scope); return;
    case NodeKind::return_statement:
      if (function_depth_ == 0) report(DiagnosticCode::return_outside_function, statement->span);
      check_expression(static_cast<const ReturnNode*>(statement)->value, scope);
      return;
    case NodeKind::break_statement:
      if (loop_depth_ == 0) report(DiagnosticCode::break_outside_loop, statement->span);
      return;
    case NodeKind::continue_statement:
      if (loop_depth_ == 0) report(DiagnosticCode::continue_outside_loop, statement->span);
      return;
    case NodeKind::global_statement:
      if (scope.kind() == ScopeKind::module) report(DiagnosticCode::global_at_module_level, statement->span);
      return;
    case NodeKind::import_statement:
      for (const ImportName& item : static_cast<const ImportNode*>(statement)->names) {
        std::string_view root = root_text(symbols_.text(item.name));
        // An import is judged by its root alone, so a.b is refused exactly when a is. A root for
        // which find gives kEmpty is never looked up in refused_.
        const Symbol root_symbol = symbols_.find(root);
        if (root_symbol != SymbolTable::kEmpty && refused_.contains(root_symbol)) {
          report(DiagnosticCode::module_not_available, item.span, root);
        }
      }
      return;
    case NodeKind::from_import: {
      const Symbol module = static_cast<const FromImportNode*>(statement)->module;
      // In the from form these two modules pass even if refused_ holds them; the plain import
      // above has no such exception.
      if (module != tavlo_ && module != math_ && refused_.contains(module)) {
        report(DiagnosticCode::module_not_available, statement->span, symbols_.text(module));
      }
      return;
    }
    case NodeKind::assert_statement: check_parts(statement, scope); return;
    case NodeKind::del_statement:
      for (const Node* target : static_cast<const DelNode*>(statement)->targets) check_target(target, scope);
      return;
    case NodeKind::try_statement: {
      // Reported, and still checked inside so that its other mistakes show at once.
      report(DiagnosticCode::no_exceptions, statement->span, "try");
      const auto* node = static_cast<const TryNode*>(statement);
      check_block(node->body, scope);
      for (const ExceptHandler& handler : node->handlers) check_block(handler.body, scope);
      check_block(node->orelse, scope);
      check_block(node->finalbody, scope);
      return;
    }
    case NodeKind::raise_statement: {
      report(DiagnosticCode::no_exceptions, statement->span, "raise");
      const auto* node = static_cast<const RaiseNode*>(statement);
      check_expression(node->exception, scope);
      check_expression(node->cause, scope);
      return;
    }
    case NodeKind::component: check_component(static_cast<const ComponentNode*>(statement)); return;
    default: return;
  }
}

// The two name sets follow the order of the walk, not the control flow: after p = world.get(...),
// a later p = 3 clears the mark even if it stands in an if branch.
void Checker::check_assignment(const AssignNode* node, CheckScope& scope) {
  if (is_tune_annotation(node->annotation, symbols_) && !setting_statements_.contains(node)) {
    report(DiagnosticCode::tune_misplaced, node->span);
  }
  check_expression(node->value, scope);
  for (const Node* target : node->targets) check_target(target, scope);

  const auto* name = node->targets.count == 1 ? node_as<NameNode>(node->targets[0]) : nullptr;
  // a = b = v has two targets and a, b = v has one tuple target, so neither touches the sets. A
  // name declared global belongs to the module's scope, so nothing about it is recorded here.
  if (name == nullptr || scope.declares_global(name->name)) return;
  // Asked before forgetting the old value, so that x = x keeps what x held.
  const bool world_get = world_get_valued(node->value, scope);
  // Only an attribute such as a.b can set this mark; a value of another form, such as a call or a
  // plain name, clears it.
  const bool component = node_as<AttributeNode>(node->value) != nullptr && component_like(node->value, scope);
  scope.world_get_names.erase(name->name);
  scope.component_names.erase(name->name);
  if (world_get) scope.world_get_names.insert(name->name);
  if (component) scope.component_names.insert(name->name);
}

void Checker::check_function(const FunctionNode* node, CheckScope& scope) {
  std::unique_ptr<CheckScope> inner = open_function_scope(node, node->params, scope);
  check_hidden_modules(*inner, &node->params, symbols_.text(node->name));
  // A loop around the def does not enclose its body: with loop_depth_ at 1, the body starts again
  // at 0 and a bare break in it is reported, then 1 is restored. function_depth_ is counted up
  // instead of reset, since a nested def is still inside a function.
  const std::uint32_t loop_depth = loop_depth_;
  loop_depth_ = 0;
  function_depth_ += 1;
  check_block(node->body, *inner);
  function_depth_ -= 1;
  loop_depth_ = loop_depth;
}

void Checker::check_component(const ComponentNode* node) {
  // The table spans the package and emplace keeps the first declaration, so the later one is
  // reported, even from another module. Components with an empty name are left out, so they never
  // clash with each other. The fields are checked in either case.
  if (node->name != SymbolTable::kEmpty && !declared_components_.emplace(node->name, node->span).second) {
    report(DiagnosticCode::duplicate_component, node->span, symbols_.text(node->name));
  }
  SymbolSet seen;
  for (const ComponentField& field : node->fields) {
    if (!seen.insert(field.name).second) {
      report(DiagnosticCode::duplicate_component_field, field.span, symbols_.text(field.name));
    }
    if (!valid_field_type(field.annotation)) {
      report(DiagnosticCode::invalid_component_field_type, field.span, symbols_.text(field.name));
    }
  }
}

// Accepts a plain scalar or vector name, list_ indexed by one plain name, or dict_ indexed by a
// pair of them. Containers do not nest, because plain accepts nothing but a name.
bool Checker::valid_field_type(const Node* annotation) const {
  auto plain = [this](const Node* node) {
    const auto* name = node_as<NameNode>(node);
    return name != nullptr && (scalar_types_.contains(name->name) || vector_types_.contains(name->name));
  };
  if (plain(annotation)) return true;
  const auto* subscript = node_as<SubscriptNode>(annotation);
  const auto* container = subscript != nullptr ? node_as<NameNode>(subscript->object) : nullptr;
  if (container == nullptr) return false;
  if (container->name == list_) return plain(subscript->index);
  const auto* pair = node_as<TupleNode>(subscript->index);
  // The count is tested before the items are read, so a tuple of one or three fails without
  // indexing past its end.
  return container->name == dict_ && pair != nullptr && pair->items.count == 2 && plain(pair->items[0]) &&
         plain(pair->items[1]);
}

// Checks what storing to a target reads. A plain name is only bound, so it needs nothing, while
// a[i] = v still evaluates a and i. Unpacking recurses: in (a, b.c, *rest) only b.c leads to a
// check.
void Checker::check_target(const Node* target, CheckScope& scope) {
  if (target == nullptr) return;
  switch (target->kind) {
    case NodeKind::name: return;
    case NodeKind::attribute: {
      const auto* node = static_cast<const AttributeNode*>(target);
      check_attribute_gates(node, scope);
      check_expression(node->object, scope);
      return;
    }
    case NodeKind::subscript: check_parts(target, scope); return;
    case NodeKind::tuple:
    case NodeKind::list:
    case NodeKind::starred:
      for_each_child(target, [this, &scope](const Node* item) { check_target(item, scope); });
      return;
    default: check_expression(target, scope); return;
  }
}

// Gathers the scope's names that are also project modules, finds where each is bound, then reports
// each name at most once. params is null for a scope without parameters.
void Checker::check_hidden_modules(const CheckScope& scope, const ArenaArray<Parameter>* params,
                                   std::string_view function_name) {
  HiddenBindings wanted;
  auto consider = [&](Symbol name) {
    // The module's own name is exempt, and a name declared global makes no local binding that
    // could hide anything.
    if (name != module_symbol_ && !scope.declares_global(name)) wanted.emplace(name, HiddenBinding{});
  };
  // Whichever of the two sets is smaller is walked, so a scope costs what it binds.
  const SymbolSet& names = scope.bound->names;
  // With 4 names and 60 modules this does 4 lookups; with the sizes swapped, the other branch also
  // does 4. Both collect the same names.
  if (names.size() <= module_members_.size()) {
    for (Symbol name : names) {
      if (is_project_module(name)) consider(name);
    }
  } else {
    for (const auto& [module, members] : module_members_) {
      if (names.contains(module)) consider(module);
    }
  }
  if (wanted.empty()) return;
  find_first_bindings(*scope.bound, wanted);
  if (params != nullptr) {
    // Only when no statement binds it; the last parameter of the name wins.
    for (const Parameter& param : *params) {
      auto entry = wanted.find(param.name);
      if (entry == wanted.end() || (entry->second.found && !entry->second.by_parameter)) continue;
      entry->second = HiddenBinding{param.span, true, true};
    }
  }
  std::vector<std::pair<SourceSpan, Symbol>> found;
  for (const auto& [name, binding] : wanted) {
    if (binding.found) found.emplace_back(binding.span, name);
  }
  // The unordered map gives no dependable order, so sorting by source offset keeps the reports
  // stable between runs; the symbol breaks ties.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.offset != b.first.offset ? a.first.offset < b.first.offset : a.second < b.second;
  });
  for (const auto& [span, name] : found) {
    // The detail joins both names with a bar, as in "score|update" for a function update that
    // binds score.
    std::string detail(symbols_.text(name));
    detail += '|';
    detail += function_name;
    report(DiagnosticCode::module_name_hidden, span, detail);
  }
}

}  // namespace tavlo_script
