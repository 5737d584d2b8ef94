// Compound statements: if, while, for, def, try and component declarations.

#include "script/front/parser_state.h"

namespace tavlo_script {

// Picks a statement parser by the current keyword and builds one tree node per compound statement.
// The parsers here share a shape: remember the position of the keyword, step over it, parse the
// header and its blocks through the expression and block parsers, then make the node and fill it
// in. A part that failed stays null or empty, and a null node from make is passed on to the
// caller. Handlers and fields collect on shared stacks above a mark taken beforehand. Component
// declarations are the default case and skip their first token unchecked, so call this only on a
// token that starts a compound statement.
Node* Parser::compound_statement() {
  switch (kind()) {
    case TokenKind::kw_if: return if_statement();
    case TokenKind::kw_while: return while_statement();
    case TokenKind::kw_for: return for_statement();
    case TokenKind::kw_def: return function_definition();
    case TokenKind::kw_try: return try_statement();
    default: return component_declaration();
  }
}

// An absent "else" gives an empty list and consumes nothing, so callers need no test of their own.
NodeList Parser::else_block() { return accept(TokenKind::kw_else) ? block() : NodeList{}; }

// Parses from "if" or "elif"; an elif chain nests as one-element orelse lists.
Node* Parser::if_statement() {
  std::uint64_t first = position_;
  advance();
  Node* test = expression();
  NodeList body = block();
  NodeList orelse;
  if (at(TokenKind::kw_elif)) {
    // Recursion happens once per "elif", so a long chain must count against the nesting limit. In
    // if a / elif b / elif c / else, the else goes to c, the innermost node, because the outer
    // calls take this branch and never reach else_block.
    Nesting nesting(*this);
    // When the limit refuses the chain, its remaining branches are skipped with their blocks, so
    // no stray "elif" or "else" is left for the caller.
    if (deeper() && room_for_compound_statement()) {
      std::size_t mark = node_stack_.size();
      if (Node* nested = if_statement()) node_stack_.push_back(nested);
      orelse = take_nodes(mark);
    } else {
      while (at(TokenKind::kw_elif) || at(TokenKind::kw_else)) skip_line_and_block();
    }
  } else {
    orelse = else_block();
  }
  auto* node = make<IfNode>(first);
  if (node != nullptr) {
    node->test = test;
    node->body = body;
    node->orelse = orelse;
  }
  return node;
}

Node* Parser::while_statement() {
  std::uint64_t first = position_;
  advance();
  Node* test = expression();
  NodeList body = block();
  NodeList orelse = else_block();
  auto* node = make<WhileNode>(first);
  if (node != nullptr) {
    node->test = test;
    node->body = body;
    node->orelse = orelse;
  }
  return node;
}

Node* Parser::for_statement() {
  std::uint64_t first = position_;
  advance();
  Node* target = target_list();
  // target_list accepts whatever a primary can be, such as f() or 3, so the target is checked
  // afterwards. The result is ignored on purpose: the error is placed at the "for" keyword and
  // parsing goes on.
  check_target(target, first);
  expect(TokenKind::kw_in, DiagnosticCode::unexpected_token);
  // A list, unlike the single expression of a while test: for x in 1, 2 loops over a tuple.
  Node* iterable = expression_list();
  NodeList body = block();
  NodeList orelse = else_block();
  auto* node = make<ForNode>(first);
  if (node != nullptr) {
    node->target = target;
    node->iterable = iterable;
    node->body = body;
    node->orelse = orelse;
  }
  return node;
}

Node* Parser::function_definition() {
  std::uint64_t first = position_;
  advance();
  if (!at(TokenKind::identifier)) {
    // Already known to fail; expect is called here to report the missing name.
    expect(TokenKind::identifier, DiagnosticCode::expected_name);
    synchronise();
    return nullptr;
  }
  Symbol name = current().symbol;
  advance();
  ArenaArray<Parameter> params = parameter_list(ParameterMode::def);
  Node* returns = accept(TokenKind::arrow) ? expression() : nullptr;
  NodeList body = block();
  auto* node = make<FunctionNode>(first);
  if (node != nullptr) {
    node->name = name;
    node->params = params;
    node->body = body;
    node->docstring = docstring_of(body);
    node->returns = returns;
  }
  return node;
}

// Accepted whole here; the checker and the compiler refuse it in their own words.
Node* Parser::try_statement() {
  std::uint64_t first = position_;
  advance();
  NodeList body = block();
  // Entries below the mark belong to a try statement around this one and must stay untouched.
  std::size_t mark = handler_stack_.size();
  while (at(TokenKind::kw_except)) {
    std::uint64_t handler_first = position_;
    advance();
    ExceptHandler handler;
    // A bare "except:" goes straight to its block, with neither type nor name; "as" is looked for
    // only after a type.
    if (!at(TokenKind::colon)) {
      handler.type = expression();
      if (accept(TokenKind::kw_as)) {
        if (at(TokenKind::identifier)) {
          handler.name = current().symbol;
          advance();
        } else {
          expect(TokenKind::identifier, DiagnosticCode::expected_name);
        }
      }
    }
    handler.body = block();
    handler.span = span_from(handler_first);
    // Pushed only once its block is parsed: a try nested in that block uses the same stack and has
    // taken its own handlers off by now.
    handler_stack_.push_back(handler);
  }
  ArenaArray<ExceptHandler> handlers = take(handler_stack_, mark);
  NodeList orelse = else_block();
  NodeList finalbody = accept(TokenKind::kw_finally) ? block() : NodeList{};
  auto* node = make<TryNode>(first);
  if (node != nullptr) {
    node->body = body;
    node->handlers = handlers;
    node->orelse = orelse;
    node->finalbody = finalbody;
  }
  return node;
}

Node* Parser::component_declaration() {
  std::uint64_t first = position_;
  advance();
  Symbol name = current().symbol;
  // The body must be indented on lines of its own: a one-line body is refused.
  if (!expect(TokenKind::identifier, DiagnosticCode::expected_name) ||
      !expect(TokenKind::colon, DiagnosticCode::expected_colon) ||
      !expect(TokenKind::newline, DiagnosticCode::expected_end_of_line) ||
      !expect(TokenKind::indent, DiagnosticCode::expected_indented_block)) {
    // The chain of checks stops at its first failure, so one diagnostic covers the header.
    synchronise();
    return nullptr;
  }
  // Error reporting is once per line; clearing the flag lets the first field line report its own.
  error_reported_ = false;
  std::size_t mark = field_stack_.size();
  while (!at(TokenKind::end_of_file)) {
    if (accept(TokenKind::dedent)) break;
    std::uint64_t before = position_;
    if (accept(TokenKind::kw_pass)) {
      accept(TokenKind::newline);
    } else if (at(TokenKind::identifier)) {
      component_field();
    } else {
      // Docstrings, methods and nested statements. A refused line takes any
      // block under it along, so later fields still belong to the component.
      report_here(DiagnosticCode::component_body_fields_only, token_kind_name(kind()));
      skip_line_and_block();
    }
    // Guards against an endless loop: a turn that consumed nothing steps over one token.
    if (position_ == before) advance();
  }
  ArenaArray<ComponentField> fields = take(field_stack_, mark);
  auto* node = make<ComponentNode>(first);
  if (node != nullptr) {
    node->name = name;
    node->fields = fields;
  }
  return node;
}

void Parser::component_field() {
  std::uint64_t first = position_;
  // Still names the field's own token after advance, so the error below points at the name and not
  // at what follows it.
  const Token& name = current();
  advance();
  if (!accept(TokenKind::colon)) {
    report(DiagnosticCode::component_field_needs_annotation, name.span, text(name.symbol));
    synchronise();
    return;
  }
  ComponentField field;
  field.name = name.symbol;
  field.annotation = expression();
  if (accept(TokenKind::assign)) field.default_value = expression();
  field.span = span_from(first);
  field_stack_.push_back(field);
  // A dedent or the end of the file also closes the field. The dedent is left in place, because
  // the loop in component_declaration needs it to end the body.
  if (!at(TokenKind::end_of_file) && !at(TokenKind::dedent) &&
      !expect(TokenKind::newline, DiagnosticCode::expected_end_of_line)) {
    synchronise();
  }
  error_reported_ = false;
}

}  // namespace tavlo_script
