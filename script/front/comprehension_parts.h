#pragma once
// The pieces that every kind of comprehension has, so that walkers treat the four
// kinds as one: its clauses, the element (a dict comprehension's key) and, for a
// dict comprehension only, the value.

#include "script/front/syntax_tree.h"

namespace tavlo_script {

struct ComprehensionParts {
  NodeList clauses;
  const Node* element = nullptr;
  const Node* value = nullptr;
};

// Empty parts for a node that is no comprehension.
inline ComprehensionParts comprehension_parts(const Node* node) {
  if (const auto* list = node_as<ListCompNode>(node)) return {list->clauses, list->element, nullptr};
  if (const auto* set = node_as<SetCompNode>(node)) return {set->clauses, set->element, nullptr};
  if (const auto* generator = node_as<GeneratorNode>(node)) return {generator->clauses, generator->element, nullptr};
  if (const auto* dict = node_as<DictCompNode>(node)) return {dict->clauses, dict->key, dict->value};
  return {};
}

}  // namespace tavlo_script
