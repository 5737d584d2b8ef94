// Comprehensions, compiled inline: the container, one iterator per clause below the
// element on the stack, and the variables in temporaries of the enclosing function.

#include <unordered_set>

#include "script/front/comprehension_parts.h"
#include "script/front/compiler_state.h"

namespace tavlo_script {
namespace {

// The plain names a target binds, each once, in order of appearance.
void collect_variables(const Node* target, std::vector<Symbol>& out, std::unordered_set<Symbol>& seen) {
  if (const auto* name = node_as<NameNode>(target)) {
    if (seen.insert(name->name).second) out.push_back(name->name);
  } else if (const auto* tuple = node_as<TupleNode>(target)) {
    for (const Node* item : tuple->items) collect_variables(item, out, seen);
  } else if (const auto* list = node_as<ListNode>(target)) {
    for (const Node* item : list->items) collect_variables(item, out, seen);
  } else if (const auto* starred = node_as<StarredNode>(target)) {
    // `*rest` binds rest like any other name of the target: it must not reach the enclosing scope.
    collect_variables(starred->value, out, seen);
  }
}

}  // namespace

void Compiler::compile_comprehension(const Node* node) {
  Opcode build = Opcode::build_list;
  Opcode add = Opcode::list_append;
  if (node->kind == NodeKind::set_comprehension) {
    build = Opcode::build_set;
    add = Opcode::set_add;
  } else if (node->kind == NodeKind::dict_comprehension) {
    build = Opcode::build_dict;
    add = Opcode::dict_insert;
  }
  const ComprehensionParts parts = comprehension_parts(node);
  const Node* element = parts.element;
  const Node* value = parts.value;
  const NodeList clauses = parts.clauses;
  emit_u16(build, 0);
  if (clauses.empty()) return;

  std::vector<Symbol> variables;
  std::unordered_set<Symbol> seen;
  for (const Node* clause : clauses) {
    if (const auto* c = node_as<ClauseNode>(clause)) collect_variables(c->target, variables, seen);
  }

  // As in Python, the first iterable is evaluated where the comprehension stands,
  // before its variables exist: [x for x in x] iterates the outer x.
  const auto* first = node_as<ClauseNode>(clauses[0]);
  compile_expression(first != nullptr ? first->iterable : nullptr);
  emit(Opcode::get_iter);

  struct Saved {
    Symbol name;
    bool bound;
    std::uint32_t slot;
  };
  std::vector<Saved> saved;
  saved.reserve(variables.size());
  for (Symbol name : variables) {
    auto found = current->comprehension_bindings.find(name);
    saved.push_back(Saved{name, found != current->comprehension_bindings.end(),
                          found != current->comprehension_bindings.end() ? found->second : 0});
    current->comprehension_bindings[name] = new_temp(node->span);
  }

  std::vector<std::size_t> heads;
  std::vector<std::size_t> exits;
  std::vector<std::vector<std::size_t>> skips(clauses.count);
  for (std::uint32_t i = 0; i < clauses.count; ++i) {
    const auto* clause = node_as<ClauseNode>(clauses[i]);
    if (i > 0) {
      compile_expression(clause != nullptr ? clause->iterable : nullptr);
      emit(Opcode::get_iter);
    }
    heads.push_back(code_size());
    exits.push_back(emit_jump(Opcode::for_iter_next));
    assign_to(clause != nullptr ? clause->target : nullptr, node->span);
    if (clause == nullptr) continue;
    for (const Node* condition : clause->conditions) compile_test_jump(condition, false, &skips[i]);
  }

  compile_expression(element);
  if (add == Opcode::dict_insert) compile_expression(value);
  emit_u8(add, clauses.count);

  for (std::uint32_t i = clauses.count; i-- > 0;) {
    for (std::size_t skip : skips[i]) patch_jump(skip);
    emit_jump_back(heads[i]);
    patch_jump(exits[i]);
    set_depth(depth() - 1);  // the clause's iterator is gone
  }

  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    if (it->bound) {
      current->comprehension_bindings[it->name] = it->slot;
    } else {
      current->comprehension_bindings.erase(it->name);
    }
    release_temp();
  }
}

}  // namespace tavlo_script
