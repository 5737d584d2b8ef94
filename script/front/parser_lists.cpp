// Expression lists, target lists, parameter lists and what may be assigned to.

#include "script/front/parser_state.h"

namespace tavlo_script {

namespace {

bool ends_expression_list(TokenKind kind) {
  switch (kind) {
    case TokenKind::assign:
    case TokenKind::rparen:
    case TokenKind::rbracket:
    case TokenKind::newline:
    case TokenKind::end_of_file: return true;
    default: return false;
  }
}

bool ends_target_list(TokenKind kind) {
  switch (kind) {
    case TokenKind::kw_in:
    case TokenKind::assign:
    case TokenKind::colon:
    case TokenKind::newline:
    case TokenKind::end_of_file: return true;
    default: return false;
  }
}

}  // namespace

// Items parsed by `item` and separated by ","; a "," followed by a token that
// `ends` accepts is a trailing comma. Once a "," is seen the items form a tuple.
Node* Parser::comma_list(Node* (Parser::*item)(), bool (*ends)(TokenKind)) {
  std::uint64_t first = position_;
  Node* head = (this->*item)();
  if (!at(TokenKind::comma)) return head;
  std::size_t mark = node_stack_.size();
  node_stack_.push_back(head);
  while (at(TokenKind::comma)) {
    bool trailing = ends(peek(1).kind);
    advance();
    if (trailing) break;
    node_stack_.push_back((this->*item)());
  }
  NodeList items = take_nodes(mark);
  auto* node = make<TupleNode>(first);
  if (node != nullptr) node->items = items;
  return node;
}

// Statement values, return values, for iterables: a, b (or a,) is a tuple.
Node* Parser::expression_list() { return comma_list(&Parser::expression, ends_expression_list); }

// The targets of a for loop or a comprehension clause: names, attributes,
// subscripts and starred ones.
Node* Parser::target_list() { return comma_list(&Parser::target, ends_target_list); }

Node* Parser::target() {
  if (!at(TokenKind::star)) return primary();
  std::uint64_t first = position_;
  advance();
  Node* value = primary();
  auto* node = make<StarredNode>(first);
  if (node != nullptr) node->value = value;
  return node;
}

// def mode: "(" … ")" with annotations; lambda mode: up to the ":" (left for the caller).
ArenaArray<Parameter> Parser::parameter_list(ParameterMode mode) {
  bool def_mode = mode == ParameterMode::def;
  if (def_mode && !expect(TokenKind::lparen, DiagnosticCode::unexpected_token)) return {};
  TokenKind end = def_mode ? TokenKind::rparen : TokenKind::colon;
  std::size_t mark = parameter_stack_.size();
  bool defaulted_before = false;
  while (!at(end) && !at(TokenKind::newline) && !at(TokenKind::end_of_file)) {
    if (at(TokenKind::star) || at(TokenKind::double_star)) {
      report_here(DiagnosticCode::unsupported_star_parameters, token_kind_name(kind()));
      advance();
      accept(TokenKind::identifier);
      accept(TokenKind::comma);
      continue;
    }
    if (!at(TokenKind::identifier)) {
      expect(TokenKind::identifier, DiagnosticCode::expected_name);
      break;
    }
    Parameter parameter;
    parameter.name = current().symbol;
    parameter.span = current().span;
    advance();
    for (std::size_t i = mark; i < parameter_stack_.size(); ++i) {
      if (parameter_stack_[i].name == parameter.name) {
        report(DiagnosticCode::duplicate_parameter, parameter.span, text(parameter.name));
        break;
      }
    }
    if (def_mode && accept(TokenKind::colon)) parameter.annotation = expression();
    bool defaulted = accept(TokenKind::assign);
    if (defaulted) parameter.default_value = expression();
    if (defaulted) {
      defaulted_before = true;
    } else if (defaulted_before) {
      // Refused as Python refuses it: a call could not leave out the defaulted
      // parameter, so its default would quietly land on the wrong one.
      report(DiagnosticCode::unexpected_token, parameter.span, text(parameter.name));
    }
    parameter_stack_.push_back(parameter);
    if (!accept(TokenKind::comma)) break;
  }
  ArenaArray<Parameter> params = take(parameter_stack_, mark);
  if (def_mode) expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
  return params;
}

bool Parser::check_target(const Node* target, std::uint64_t first) {
  if (out_of_memory_ || assignable(target)) return true;
  report(DiagnosticCode::invalid_assignment_target, token_at(first).span, {});
  return false;
}

bool Parser::assignable(const Node* node) {
  if (node == nullptr) return false;
  switch (node->kind) {
    case NodeKind::name:
    case NodeKind::attribute:
    case NodeKind::subscript: return true;
    case NodeKind::starred: return assignable(static_cast<const StarredNode*>(node)->value);
    case NodeKind::tuple:
    case NodeKind::list: {
      const NodeList& items = node->kind == NodeKind::tuple ? static_cast<const TupleNode*>(node)->items
                                                            : static_cast<const ListNode*>(node)->items;
      for (const Node* item : items) {
        if (!assignable(item)) return false;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace tavlo_script
