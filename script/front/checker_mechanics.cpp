// Rules for mechanics: modules of reusable game logic that load in an order their
// author does not choose and share storage and the console with the rest of the game.
// Their top level may not use another module, their storage keys must visibly be
// their own, the network is closed to them, and printing is discouraged.

#include <string>

#include "script/front/checker_state.h"

namespace tavlo_script {

void Checker::start_mechanic(const NodeList& body) {
  mechanic_ = MechanicState{};
  mechanic_.own_members = &module_members_.at(module_symbol_);
  mechanic_.key_prefix = symbols_.text(symbols_.intern(std::string(module_text_) + "."));
  for (const Node* statement : body) {
    const auto* assignment = node_as<AssignNode>(statement);
    if (assignment == nullptr || assignment->targets.count != 1) continue;
    const auto* name = node_as<NameNode>(assignment->targets[0]);
    const auto* text = node_as<StringNode>(assignment->value);
    if (name != nullptr && text != nullptr) mechanic_.string_constants[name->name] = text->text;
  }
}

// depth counts the defs and lambdas around the node: 0 is code that runs at load time.
void Checker::check_mechanic_node(const Node* node, std::uint32_t depth) {
  if (node == nullptr) return;
  if (const auto* lambda = node_as<LambdaNode>(node)) {
    for (const Parameter& param : lambda->params) check_mechanic_node(param.default_value, depth);
    check_mechanic_node(lambda->body, depth + 1);
    return;
  }
  if (const auto* function = node_as<FunctionNode>(node)) {
    for (const Parameter& param : function->params) check_mechanic_node(param.default_value, depth);
    for (const Node* statement : function->body) check_mechanic_node(statement, depth + 1);
    return;
  }
  if (const auto* name = node_as<NameNode>(node)) {
    if (!owned_by_mechanic(name->name)) {
      if (name->name == net_) report(DiagnosticCode::mechanic_forbidden_engine, name->span, "net");
      if (depth == 0 && name->name != module_symbol_ && is_project_module(name->name)) {
        report(DiagnosticCode::mechanic_top_level_use, name->span, symbols_.text(name->name));
      }
    }
  } else if (const auto* call = node_as<CallNode>(node)) {
    check_mechanic_call(call);
  }
  for_each_child(node, [this, depth](const Node* child) { check_mechanic_node(child, depth); });
}

void Checker::check_mechanic_call(const CallNode* node) {
  if (const auto* callee = node_as<NameNode>(node->callee)) {
    // Once per module: one warning says all there is to say.
    if (callee->name == print_ && !owned_by_mechanic(print_) && !mechanic_.printed) {
      mechanic_.printed = true;
      report(DiagnosticCode::mechanic_prints, node->span);
    }
    return;
  }
  const auto* callee = node_as<AttributeNode>(node->callee);
  const auto* object = callee != nullptr ? node_as<NameNode>(callee->object) : nullptr;
  if (object == nullptr || object->name != storage_ || owned_by_mechanic(storage_)) return;
  if (callee->attribute == storage_clear_) {
    // Clearing would take every other module's keys with it.
    report(DiagnosticCode::mechanic_storage_key, node->span, mechanic_.key_prefix);
  } else if (storage_key_calls_.contains(callee->attribute)) {
    if (node->args.empty()) {
      report(DiagnosticCode::mechanic_storage_key, node->span, mechanic_.key_prefix);
    } else if (!storage_key_passes(node->args[0])) {
      const Node* key = node->args[0];
      report(DiagnosticCode::mechanic_storage_key, key != nullptr ? key->span : node->span, mechanic_.key_prefix);
    }
  }
}

bool Checker::starts_with_prefix(Symbol text) const {
  return symbols_.text(text).starts_with(mechanic_.key_prefix);
}

bool Checker::storage_key_passes(const Node* key) const {
  // Only the leftmost piece of a sum has to show whose key it is.
  const Node* node = key;
  while (const auto* binary = node_as<BinaryNode>(node)) {
    if (binary->op != BinaryOp::add) return false;
    node = binary->left;
  }
  if (const auto* text = node_as<StringNode>(node)) return starts_with_prefix(text->text);
  if (const auto* text = node_as<FStringNode>(node)) {
    const std::string_view raw = symbols_.text(text->text);
    return raw.substr(0, raw.find('{')).starts_with(mechanic_.key_prefix);
  }
  if (const auto* name = node_as<NameNode>(node)) {
    auto constant = mechanic_.string_constants.find(name->name);
    return constant != mechanic_.string_constants.end() && starts_with_prefix(constant->second);
  }
  return false;
}

}  // namespace tavlo_script
