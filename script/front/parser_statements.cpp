// Statement lines, blocks and the simple statements.

#include "script/front/parser_state.h"

namespace tavlo_script {

namespace {

constexpr std::string_view kDecoratorDetail = "decorator";

// These kinds are tested only at the start of a line. After a header's colon, block() goes
// straight to simple_statement_list, so in "if a: while b: c" the "while" reaches
// expression_statement instead.
bool starts_compound_statement(TokenKind kind) {
  switch (kind) {
    case TokenKind::kw_def:
    case TokenKind::kw_for:
    case TokenKind::kw_if:
    case TokenKind::kw_try:
    case TokenKind::kw_while:
    case TokenKind::kw_component: return true;
    default: return false;
  }
}

// Writes op only when it returns true, so a caller may pass an uninitialised variable but must not
// read it after false.
bool augmented_operator(TokenKind kind, BinaryOp& op) {
  switch (kind) {
    case TokenKind::plus_assign: op = BinaryOp::add; return true;
    case TokenKind::minus_assign: op = BinaryOp::subtract; return true;
    case TokenKind::star_assign: op = BinaryOp::multiply; return true;
    case TokenKind::slash_assign: op = BinaryOp::divide; return true;
    case TokenKind::double_slash_assign: op = BinaryOp::floor_divide; return true;
    case TokenKind::percent_assign: op = BinaryOp::modulo; return true;
    case TokenKind::double_star_assign: op = BinaryOp::power; return true;
    case TokenKind::at_assign: op = BinaryOp::matmul; return true;
    case TokenKind::amp_assign: op = BinaryOp::bit_and; return true;
    case TokenKind::pipe_assign: op = BinaryOp::bit_or; return true;
    case TokenKind::caret_assign: op = BinaryOp::bit_xor; return true;
    case TokenKind::shift_left_assign: op = BinaryOp::shift_left; return true;
    case TokenKind::shift_right_assign: op = BinaryOp::shift_right; return true;
    default: return false;
  }
}

}  // namespace

// Leaves the line's statements on node_stack_, where the caller collects them from its own mark.
// It may return without consuming a token, because synchronise stops before an indent or dedent; a
// caller that loops must check for progress, as block() does.
void Parser::statement_line() {
  TokenKind k = kind();
  if (k == TokenKind::newline) {
    advance();
    return;
  }
  if (is_unsupported_keyword(k) || k == TokenKind::at) {
    // A decorator line goes; the definition under it parses on its own.
    report_here(DiagnosticCode::unsupported_construct,
                k == TokenKind::at ? kDecoratorDetail : std::string_view(token_kind_name(k)));
    synchronise();
    return;
  }
  if (starts_compound_statement(k)) {
    // The test comes before the keyword is consumed, so a refusal can drop the header together
    // with its block.
    if (!room_for_compound_statement()) {
      skip_line_and_block();
    } else if (Node* node = compound_statement()) {
      node_stack_.push_back(node);
    }
    // A malformed header has already skipped its line: the next line is a
    // statement line of its own, not the rest of this one.
    error_reported_ = false;
    return;
  }
  simple_statement_list();
}

// Parses statements separated by ";" up to the end of the line. The first error gives up the rest
// of the line, but the statements parsed before it stay on node_stack_.
void Parser::simple_statement_list() {
  while (true) {
    // A null node, as make returns once the arena has run out, is left out of the list.
    if (Node* node = simple_statement()) node_stack_.push_back(node);
    if (error_reported_) {
      synchronise();
      return;
    }
    if (!accept(TokenKind::semicolon)) break;
    // Allows a trailing ";": after "a = 1;" the loop ends here instead of asking for another
    // statement.
    if (at(TokenKind::newline) || at(TokenKind::end_of_file)) break;
  }
  // A dedent or the end of the file also ends the line and is left unconsumed, since block() looks
  // for both to close itself.
  if (!at(TokenKind::end_of_file) && !at(TokenKind::dedent) && !accept(TokenKind::newline)) {
    report_here(DiagnosticCode::expected_end_of_line, token_kind_name(kind()));
    synchronise();
  }
  error_reported_ = false;
}

// Parses what follows a compound header, from the colon on, and returns its statements. Failures
// are reported and give an empty list, so an empty body does not show by itself whether an error
// occurred.
NodeList Parser::block() {
  if (!expect(TokenKind::colon, DiagnosticCode::expected_colon)) {
    synchronise();
    return {};
  }
  // Opened before any call to deeper(), so that its destructor restores the depth on every return
  // below.
  Nesting nesting(*this);
  // Statements of enclosing blocks may already lie on the stack. Taking from this mark removes
  // just the ones this block adds, so nested blocks can share one stack.
  std::size_t mark = node_stack_.size();
  if (!accept(TokenKind::newline)) {
    // The rest of the header's line. Compound statements may not follow on
    // it, so it is a list of simple statements.
    if (!deeper()) {
      synchronise();
      return {};
    }
    simple_statement_list();
    return take_nodes(mark);
  }
  if (!at(TokenKind::indent)) {
    // The token is known to differ, so expect is called only for the diagnostic it reports.
    expect(TokenKind::indent, DiagnosticCode::expected_indented_block);
    synchronise();
    return {};
  }
  // Checked while still at the indent, so that skip_nested_block can pass over the whole body.
  if (!deeper()) {
    skip_nested_block();
    return {};
  }
  advance();
  error_reported_ = false;  // each line of the block has its own first error
  while (!at(TokenKind::dedent) && !at(TokenKind::end_of_file)) {
    std::uint64_t before = position_;
    statement_line();
    // Keeps the loop moving when a line consumed nothing, for example at an unexpected indent
    // where synchronise stops; without it the same token would be tried for ever.
    if (position_ == before) advance();
  }
  // The loop may also have ended at the end of the file with no dedent left, so a mismatch here is
  // not an error.
  accept(TokenKind::dedent);
  return take_nodes(mark);
}

// Chooses by the first token. Anything without a keyword here, including a token that cannot start
// a statement, goes to expression_statement, which leaves the reporting to the expression parser.
Node* Parser::simple_statement() {
  switch (kind()) {
    case TokenKind::kw_pass:
    case TokenKind::kw_break:
    case TokenKind::kw_continue: return keyword_only_statement();
    case TokenKind::kw_return: return return_statement();
    case TokenKind::kw_raise: return raise_statement();
    case TokenKind::kw_assert: return assert_statement();
    case TokenKind::kw_del: return del_statement();
    case TokenKind::kw_global: return global_statement();
    case TokenKind::kw_import: return import_statement();
    case TokenKind::kw_from: return from_import();
    default: return expression_statement();
  }
}

Node* Parser::keyword_only_statement() {
  std::uint64_t first = position_;
  TokenKind k = kind();
  // The kind is saved and the token consumed before make, because a node's span ends at the last
  // consumed token.
  advance();
  switch (k) {
    case TokenKind::kw_pass: return make<PassNode>(first);
    case TokenKind::kw_break: return make<BreakNode>(first);
    default: return make<ContinueNode>(first);
  }
}

Node* Parser::return_statement() {
  std::uint64_t first = position_;
  advance();
  Node* value = nullptr;
  // A bare "return" keeps a null value, which sets it apart from a return with an expression.
  if (!at(TokenKind::newline) && !at(TokenKind::end_of_file) && !at(TokenKind::semicolon)) {
    value = expression_list();
  }
  // The node is made after its operand so that its span covers the whole statement; the other
  // statements here follow the same order.
  auto* node = make<ReturnNode>(first);
  if (node != nullptr) node->value = value;
  return node;
}

Node* Parser::raise_statement() {
  std::uint64_t first = position_;
  advance();
  Node* exception = nullptr;
  Node* cause = nullptr;
  if (!at(TokenKind::newline) && !at(TokenKind::end_of_file) && !at(TokenKind::semicolon)) {
    exception = expression();
    // A cause is looked for only after an exception, so in "raise from e" the "from" is handed to
    // expression() as an operand.
    if (accept(TokenKind::kw_from)) cause = expression();
  }
  auto* node = make<RaiseNode>(first);
  if (node != nullptr) {
    node->exception = exception;
    node->cause = cause;
  }
  return node;
}

Node* Parser::assert_statement() {
  std::uint64_t first = position_;
  advance();
  Node* test = expression();
  Node* message = accept(TokenKind::comma) ? expression() : nullptr;
  auto* node = make<AssertNode>(first);
  if (node != nullptr) {
    node->test = test;
    node->message = message;
  }
  return node;
}

Node* Parser::del_statement() {
  std::uint64_t first = position_;
  advance();
  // The targets go above whatever enclosing blocks have already pushed, and take_nodes brings the
  // stack back to this mark.
  std::size_t mark = node_stack_.size();
  do {
    node_stack_.push_back(expression());
  } while (accept(TokenKind::comma));
  NodeList targets = take_nodes(mark);
  auto* node = make<DelNode>(first);
  if (node != nullptr) node->targets = targets;
  return node;
}

Node* Parser::global_statement() {
  std::uint64_t first = position_;
  advance();
  std::size_t mark = symbol_stack_.size();
  do {
    if (!at(TokenKind::identifier)) {
      expect(TokenKind::identifier, DiagnosticCode::expected_name);
      // Names read before the error are still taken below, so symbol_stack_ returns to its mark on
      // this path too.
      break;
    }
    symbol_stack_.push_back(current().symbol);
    advance();
  } while (accept(TokenKind::comma));
  SymbolList names = take(symbol_stack_, mark);
  auto* node = make<GlobalNode>(first);
  if (node != nullptr) node->names = names;
  return node;
}

// Reads "a" or "a.b.c" as one symbol. Returns kEmpty after reporting when no name comes first;
// when a later part is missing, it reports and returns the parts read so far.
Symbol Parser::dotted_name() {
  if (!at(TokenKind::identifier)) {
    expect(TokenKind::identifier, DiagnosticCode::expected_name);
    return SymbolTable::kEmpty;
  }
  Symbol first = current().symbol;
  advance();
  // A single name already has its symbol, so joining and interning are needed only for dotted
  // ones.
  if (!at(TokenKind::dot)) return first;
  join_scratch_.assign(text(first));
  while (accept(TokenKind::dot)) {
    if (!at(TokenKind::identifier)) {
      expect(TokenKind::identifier, DiagnosticCode::expected_name);
      break;
    }
    join_scratch_ += '.';
    join_scratch_ += text(current().symbol);
    advance();
  }
  // For "a.b.c" the scratch string grows from "a" to "a.b" to "a.b.c", and only the full text is
  // interned here.
  return symbols_.intern(join_scratch_);
}

void Parser::import_item() {
  std::uint64_t first = position_;
  ImportName item;
  item.name = dotted_name();
  if (accept(TokenKind::kw_as)) {
    if (at(TokenKind::identifier)) {
      item.alias = current().symbol;
      advance();
    } else {
      expect(TokenKind::identifier, DiagnosticCode::expected_name);
    }
  }
  item.span = span_from(first);
  // Pushed even after an error, when the name may be kEmpty; the error already reported makes
  // simple_statement_list abandon the line.
  import_stack_.push_back(item);
}

Node* Parser::import_statement() {
  std::uint64_t first = position_;
  advance();
  std::size_t mark = import_stack_.size();
  do {
    import_item();
  } while (accept(TokenKind::comma));
  ArenaArray<ImportName> names = take(import_stack_, mark);
  auto* node = make<ImportNode>(first);
  if (node != nullptr) node->names = names;
  return node;
}

Node* Parser::from_import() {
  std::uint64_t first = position_;
  advance();
  Symbol module = dotted_name();  // a relative import's leading "." fails here
  // Parsing goes on after a mismatch. As expect reports only the first error of a line, the steps
  // below add no further diagnostics.
  expect(TokenKind::kw_import, DiagnosticCode::unexpected_token);
  bool star = false;
  std::size_t mark = import_stack_.size();
  if (accept(TokenKind::star)) {
    star = true;
  } else {
    bool parenthesised = accept(TokenKind::lparen);
    // Testing for ")" before each item permits a trailing comma inside parentheses: "(a, b,)" ends
    // here after b. Without parentheses, "a," goes round again and reports a missing name.
    while (!(parenthesised && at(TokenKind::rparen))) {
      std::uint64_t item_first = position_;
      if (!at(TokenKind::identifier)) {
        expect(TokenKind::identifier, DiagnosticCode::expected_name);
        break;
      }
      ImportName item;
      item.name = current().symbol;
      advance();
      if (accept(TokenKind::kw_as)) {
        if (at(TokenKind::identifier)) {
          item.alias = current().symbol;
          advance();
        } else {
          expect(TokenKind::identifier, DiagnosticCode::expected_name);
        }
      }
      item.span = span_from(item_first);
      import_stack_.push_back(item);
      if (!accept(TokenKind::comma)) break;
    }
    if (parenthesised) expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
  }
  ArenaArray<ImportName> names = take(import_stack_, mark);
  auto* node = make<FromImportNode>(first);
  if (node != nullptr) {
    node->module = module;
    node->names = names;
    node->star = star;
  }
  return node;
}

// Parses the left side as an ordinary expression and lets the next token decide what it was: a
// target before "=" or an augmented operator, an annotated name before ":", or a plain expression.
// Whether it may be assigned to is therefore checked afterwards.
Node* Parser::expression_statement() {
  std::uint64_t first = position_;
  Node* target = expression_list();

  if (at(TokenKind::assign)) {
    std::size_t mark = node_stack_.size();
    node_stack_.push_back(target);
    Node* value = nullptr;
    while (accept(TokenKind::assign)) {
      Node* list = expression_list();
      // Another "=" makes the list just read a target, otherwise it is the value. In "a = b = 3",
      // a is pushed before the loop, b is pushed here, and 3 becomes the value.
      if (at(TokenKind::assign)) {
        node_stack_.push_back(list);
      } else {
        value = list;
      }
    }
    NodeList targets = take_nodes(mark);
    for (const Node* t : targets) {
      // Every target is reported at the statement's first token, so checking stops at the first
      // bad one.
      if (!check_target(t, first)) break;
    }
    auto* node = make<AssignNode>(first);
    if (node != nullptr) {
      node->targets = targets;
      node->value = value;
    }
    return node;
  }

  BinaryOp op;
  if (augmented_operator(kind(), op)) {
    advance();
    // The result is not needed: after a bad target the value is still parsed, and the diagnostic
    // makes the caller skip the rest of the line.
    check_target(target, first);
    Node* value = expression_list();
    auto* node = make<AugAssignNode>(first);
    if (node != nullptr) {
      node->op = op;
      node->target = target;
      node->value = value;
    }
    return node;
  }

  Node* annotation = nullptr;
  if (accept(TokenKind::colon)) {
    annotation = expression();
    // One "=" is taken after an annotation; a second is left for simple_statement_list, which
    // reports it as a missing end of line.
    if (accept(TokenKind::assign)) {
      // A setting line (NAME: tune(...) = value) takes this form.
      Node* value = expression_list();
      // Wraps the single target in a list so that annotated and plain assignments share the
      // AssignNode layout.
      std::size_t mark = node_stack_.size();
      node_stack_.push_back(target);
      NodeList targets = take_nodes(mark);
      auto* node = make<AssignNode>(first);
      if (node != nullptr) {
        node->targets = targets;
        node->value = value;
        node->annotation = annotation;
      }
      return node;
    }
  }
  // Covers both a plain expression, with a null annotation, and an annotation without a value such
  // as "x: t", where value holds the x.
  auto* node = make<ExprStmtNode>(first);
  if (node != nullptr) {
    node->value = target;
    node->annotation = annotation;
  }
  return node;
}

}  // namespace tavlo_script
