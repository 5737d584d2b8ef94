#pragma once
// Small helpers for walkers of statement lists (the binder and the checker): the
// plain names that an assignment target binds, and the statement lists directly
// inside a compound statement.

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

}  // namespace tavlo_script
