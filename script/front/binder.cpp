// The walk that finds a module's scopes and what each binds. Two walks per scope: one
// over its statements for its bindings (the blocks of if, while, for and try included,
// a def's body not), one for the scopes nested in it (over every node, or over the
// statements alone when only defs are wanted).

#include "script/front/binder.h"

#include <algorithm>
#include <string_view>

#include "script/front/comprehension_parts.h"
#include "script/front/statement_walk.h"

namespace tavlo_script {

const Scope* ModuleScopes::find(const Node* node) const {
  auto found = std::lower_bound(by_node_.begin(), by_node_.end(), node,
                                [](const auto& entry, const Node* key) { return entry.first < key; });
  return found != by_node_.end() && found->first == node ? &scopes_[found->second] : nullptr;
}

SymbolSet ModuleScopes::globals_below(const Scope& scope) const {
  SymbolSet globals;
  const auto index = static_cast<std::uint32_t>(&scope - scopes_.data());
  for (std::uint32_t i = index + 1; i < scope.end; ++i) {
    globals.insert(scopes_[i].globals.begin(), scopes_[i].globals.end());
  }
  return globals;
}

void ModuleScopes::bind_star_imports(const std::function<const SymbolSet*(Symbol module)>& members) {
  for (Scope& scope : scopes_) {
    for (const Binding& binding : scope.bindings) {
      if (binding.kind != BindingKind::import_all) continue;
      if (const SymbolSet* found = members(binding.name)) scope.names.insert(found->begin(), found->end());
    }
  }
}

class Binder {
 public:
  Binder(ModuleScopes& out, const SymbolTable& symbols, ScopesWanted wanted)
      : out_(out), symbols_(symbols), wanted_(wanted) {}

  void bind_body(const NodeList& body) {
    first_binding_.push_back(0);
    bind_scope_body(body, 0);
    close(0);
    // Every binding is in place: the scopes can point at theirs.
    for (std::size_t i = 0; i < out_.scopes_.size(); ++i) {
      out_.scopes_[i].bindings = std::span<const Binding>(out_.bindings_).subspan(first_binding_[i], binding_count_[i]);
    }
    std::sort(out_.by_node_.begin(), out_.by_node_.end());
  }

 private:
  std::uint32_t open(ScopeKind kind, const Node* node, std::uint32_t parent) {
    const auto index = static_cast<std::uint32_t>(out_.scopes_.size());
    Scope& scope = out_.scopes_.emplace_back();
    scope.kind = kind;
    scope.node = node;
    scope.parent = parent;
    out_.by_node_.emplace_back(node, index);
    first_binding_.push_back(static_cast<std::uint32_t>(out_.bindings_.size()));
    return index;
  }

  // A scope's own bindings are all added before the first scope nested in it opens.
  void close(std::uint32_t index) {
    Scope& scope = out_.scopes_[index];
    scope.end = static_cast<std::uint32_t>(out_.scopes_.size());
    const std::uint32_t first = first_binding_[index];
    const auto own_end =
        index + 1 < scope.end ? first_binding_[index + 1] : static_cast<std::uint32_t>(out_.bindings_.size());
    binding_count_.resize(out_.scopes_.size());
    binding_count_[index] = own_end - first;
    const bool names = wanted_ == ScopesWanted::all;
    for (std::uint32_t i = first; i < own_end; ++i) {
      const Binding& binding = out_.bindings_[i];
      if (binding.kind == BindingKind::global) {
        scope.globals.insert(binding.name);
      } else if (names && binding.kind != BindingKind::import_all) {
        scope.names.insert(binding.name);
      }
    }
  }

  // Adds a binding to the scope opened last: a scope's own bindings are all added
  // before any scope nested in it opens.
  void add(BindingKind kind, Symbol name, const SourceSpan& span, bool in_block, bool in_try) {
    out_.bindings_.push_back(Binding{kind, name, span, in_block, in_try});
  }

  void add_parameters(const ArenaArray<Parameter>& params) {
    for (const Parameter& param : params) add(BindingKind::parameter, param.name, param.span, false, false);
  }

  void bind_block(const NodeList& block, bool in_block, bool in_try) {
    for (const Node* statement : block) bind_statement(statement, in_block, in_try);
  }

  void bind_statement(const Node* statement, bool in_block, bool in_try) {
    if (statement == nullptr) return;
    auto bind = [&](BindingKind kind, Symbol name, const SourceSpan& span) {
      add(kind, name, span, in_block, in_try);
    };
    auto bind_target = [&](const NameNode* name) { bind(BindingKind::target, name->name, name->span); };
    switch (statement->kind) {
      case NodeKind::assignment:
        for (const Node* target : static_cast<const AssignNode*>(statement)->targets) {
          for_each_target_name(target, bind_target);
        }
        break;
      case NodeKind::augmented_assignment:
        for_each_target_name(static_cast<const AugAssignNode*>(statement)->target, bind_target);
        break;
      case NodeKind::for_statement: for_each_target_name(static_cast<const ForNode*>(statement)->target, bind_target); break;
      case NodeKind::function:
        bind(BindingKind::function, static_cast<const FunctionNode*>(statement)->name, statement->span);
        if (defs_met_ != nullptr) defs_met_->push_back(static_cast<const FunctionNode*>(statement));
        break;
      case NodeKind::component:
        bind(BindingKind::component, static_cast<const ComponentNode*>(statement)->name, statement->span);
        break;
      case NodeKind::global_statement:
        for (Symbol name : static_cast<const GlobalNode*>(statement)->names) {
          bind(BindingKind::global, name, statement->span);
        }
        break;
      case NodeKind::import_statement:
        for (const ImportName& item : static_cast<const ImportNode*>(statement)->names) {
          if (item.alias != SymbolTable::kEmpty) {
            bind(BindingKind::import_module, item.alias, item.span);
          } else if (item.name != SymbolTable::kEmpty) {
            bind(BindingKind::import_module, first_part(item.name), item.span);
          }
        }
        break;
      case NodeKind::from_import: {
        const auto* node = static_cast<const FromImportNode*>(statement);
        if (node->star) bind(BindingKind::import_all, node->module, statement->span);
        for (const ImportName& item : node->names) {
          bind(BindingKind::import_member, item.alias != SymbolTable::kEmpty ? item.alias : item.name, item.span);
        }
        break;
      }
      case NodeKind::try_statement:
        for (const ExceptHandler& handler : static_cast<const TryNode*>(statement)->handlers) {
          if (handler.name != SymbolTable::kEmpty) bind(BindingKind::handler, handler.name, handler.span);
        }
        break;
      default: break;
    }
    const bool inner_try = in_try || statement->kind == NodeKind::try_statement;
    for_each_block(statement, [&](const NodeList& block) { bind_block(block, true, inner_try); });
  }

  // The symbol of a dotted module name's text up to its first ".".
  Symbol first_part(Symbol dotted) const {
    const std::string_view text = symbols_.text(dotted);
    const std::size_t dot = text.find('.');
    return dot == std::string_view::npos ? dotted : symbols_.find(text.substr(0, dot));
  }

  // The bindings of a module body or def, then the scopes nested in it. When only
  // defs are wanted, the binding walk has met them all already.
  void bind_scope_body(const NodeList& body, std::uint32_t scope) {
    std::vector<const FunctionNode*> defs;
    defs_met_ = wanted_ == ScopesWanted::defs ? &defs : nullptr;
    bind_block(body, false, false);
    defs_met_ = nullptr;
    if (wanted_ == ScopesWanted::defs) {
      for (const FunctionNode* def : defs) open_def(def, scope);
    } else {
      for (const Node* statement : body) find_scopes(statement, scope);
    }
  }

  void open_def(const FunctionNode* def, std::uint32_t scope) {
    const std::uint32_t inner = open(ScopeKind::function, def, scope);
    add_parameters(def->params);
    bind_scope_body(def->body, inner);
    close(inner);
  }

  // Opens a scope for every def, lambda and comprehension at or below node, which
  // stands in `scope`. Defaults of parameters and the first iterable of a
  // comprehension are read where the def, lambda or comprehension stands.
  void find_scopes(const Node* node, std::uint32_t scope) {
    if (node == nullptr) return;
    switch (node->kind) {
      case NodeKind::function: {
        const auto* def = static_cast<const FunctionNode*>(node);
        find_in_parameters(def->params, scope);
        find_scopes(def->returns, scope);
        open_def(def, scope);
        return;
      }
      case NodeKind::lambda: {
        const auto* lambda = static_cast<const LambdaNode*>(node);
        find_in_parameters(lambda->params, scope);
        const std::uint32_t inner = open(ScopeKind::lambda, node, scope);
        add_parameters(lambda->params);
        find_scopes(lambda->body, inner);
        close(inner);
        return;
      }
      case NodeKind::list_comprehension:
      case NodeKind::set_comprehension:
      case NodeKind::dict_comprehension:
      case NodeKind::generator: find_in_comprehension(node, scope); return;
      case NodeKind::raise_statement: {
        const auto* raise = static_cast<const RaiseNode*>(node);
        find_scopes(raise->exception, scope);
        find_scopes(raise->cause, scope);
        return;
      }
      default: for_each_child(node, [&](const Node* child) { find_scopes(child, scope); }); return;
    }
  }

  void find_in_parameters(const ArenaArray<Parameter>& params, std::uint32_t scope) {
    for (const Parameter& param : params) {
      find_scopes(param.default_value, scope);
      find_scopes(param.annotation, scope);
    }
  }

  void find_in_comprehension(const Node* node, std::uint32_t scope) {
    const ComprehensionParts parts = comprehension_parts(node);
    const ClauseNode* first = nullptr;
    for (const Node* clause : parts.clauses) {
      if ((first = node_as<ClauseNode>(clause)) != nullptr) break;
    }
    if (first != nullptr) find_scopes(first->iterable, scope);
    const std::uint32_t inner = open(ScopeKind::comprehension, node, scope);
    for (const Node* clause : parts.clauses) {
      if (const auto* c = node_as<ClauseNode>(clause)) {
        for_each_target_name(c->target, [&](const NameNode* name) {
          add(BindingKind::target, name->name, name->span, false, false);
        });
      }
    }
    for (const Node* clause : parts.clauses) {
      const auto* c = node_as<ClauseNode>(clause);
      if (c == nullptr) continue;
      find_scopes(c->target, inner);
      if (c != first) find_scopes(c->iterable, inner);
      for (const Node* condition : c->conditions) find_scopes(condition, inner);
    }
    find_scopes(parts.element, inner);
    find_scopes(parts.value, inner);
    close(inner);
  }

  ModuleScopes& out_;
  const SymbolTable& symbols_;
  ScopesWanted wanted_;
  std::vector<const FunctionNode*>* defs_met_ = nullptr;  // the defs the binding walk meets, when kept
  std::vector<std::uint32_t> first_binding_;  // per scope: where its bindings start
  std::vector<std::uint32_t> binding_count_;  // per scope: how many it has, once closed
};

ModuleScopes bind_module(const NodeList& body, const SymbolTable& symbols, ScopesWanted wanted) {
  ModuleScopes scopes;
  Binder(scopes, symbols, wanted).bind_body(body);
  return scopes;
}

}  // namespace tavlo_script
