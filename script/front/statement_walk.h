#pragma once
// Small helpers for walkers of statement lists (the compiler and the checker): the
// plain names that an assignment target binds, the statement lists directly inside
// a compound statement, and what a block binds in the scope it runs in.

#include "script/front/syntax_tree.h"

namespace tavlo_script {

// Calls fn with each plain name node that an assignment target binds, through tuple,
// list and starred targets; attribute and subscript targets bind no name.
template <typename Fn>
void for_each_target_name(const Node* target, Fn&& fn) {
  if (target == nullptr) return;
  switch (target->kind) {
    case NodeKind::name: fn(static_cast<const NameNode*>(target)); return;
    case NodeKind::starred: for_each_target_name(static_cast<const StarredNode*>(target)->value, fn); return;
    case NodeKind::tuple:
      for (const Node* item : static_cast<const TupleNode*>(target)->items) for_each_target_name(item, fn);
      return;
    case NodeKind::list:
      for (const Node* item : static_cast<const ListNode*>(target)->items) for_each_target_name(item, fn);
      return;
    default: return;
  }
}

// Calls fn for every statement list directly inside an if, while, for or try statement
// (each handler's body included), in source order; nothing for other statements.
template <typename Fn>
void for_each_block(const Node* statement, Fn&& fn) {
  switch (statement->kind) {
    case NodeKind::if_statement:
      fn(static_cast<const IfNode*>(statement)->body);
      fn(static_cast<const IfNode*>(statement)->orelse);
      break;
    case NodeKind::while_statement:
      fn(static_cast<const WhileNode*>(statement)->body);
      fn(static_cast<const WhileNode*>(statement)->orelse);
      break;
    case NodeKind::for_statement:
      fn(static_cast<const ForNode*>(statement)->body);
      fn(static_cast<const ForNode*>(statement)->orelse);
      break;
    case NodeKind::try_statement: {
      auto* node = static_cast<const TryNode*>(statement);
      fn(node->body);
      for (const ExceptHandler& handler : node->handlers) fn(handler.body);
      fn(node->orelse);
      fn(node->finalbody);
      break;
    }
    default: break;
  }
}

// The binder for_each_binding calls, with every event ignored: a pass derives from
// it and hides the events it reads.
struct BindingVisitor {
  void target(const NameNode*) {}          // a plain name an assignment, augmented assignment or for binds
  void function(const FunctionNode*) {}    // a def
  void component(const ComponentNode*) {}  // a component declaration
  void global(Symbol) {}                   // each name of a global statement
  void import_modules(const ImportNode*) {}
  void import_members(const FromImportNode*) {}
  void handler_name(Symbol) {}             // the name of "except ... as name"
};

// What the statements of a block bind in the scope they run in, found once for
// every pass that declares names before it reads them (the compiler's locals, the
// checker's scopes): the binder hears of each binding in source order, the blocks
// of if, while, for and try statements included. A def's body is a scope of its
// own and is not entered.
template <typename Binder>
void for_each_binding(const NodeList& block, Binder& binder);

// for_each_binding of one statement.
template <typename Binder>
void for_each_statement_binding(const Node* statement, Binder& binder) {
  if (statement == nullptr) return;
  auto bind_target = [&binder](const NameNode* name) { binder.target(name); };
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
    case NodeKind::function: binder.function(static_cast<const FunctionNode*>(statement)); break;
    case NodeKind::component: binder.component(static_cast<const ComponentNode*>(statement)); break;
    case NodeKind::global_statement:
      for (Symbol name : static_cast<const GlobalNode*>(statement)->names) binder.global(name);
      break;
    case NodeKind::import_statement: binder.import_modules(static_cast<const ImportNode*>(statement)); break;
    case NodeKind::from_import: binder.import_members(static_cast<const FromImportNode*>(statement)); break;
    case NodeKind::try_statement:
      for (const ExceptHandler& handler : static_cast<const TryNode*>(statement)->handlers) {
        if (handler.name != SymbolTable::kEmpty) binder.handler_name(handler.name);
      }
      break;
    default: break;
  }
  for_each_block(statement, [&binder](const NodeList& inner) { for_each_binding(inner, binder); });
}

template <typename Binder>
void for_each_binding(const NodeList& block, Binder& binder) {
  for (const Node* statement : block) for_each_statement_binding(statement, binder);
}

}  // namespace tavlo_script
