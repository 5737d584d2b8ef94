// Expressions, from lambda and the conditional expression down to atoms,
// displays, comprehensions and trailers.
//
// Every level that can recurse into itself (nested brackets, unary chains,
// comprehensions and the like) takes one nesting level (deeper), and every
// node that wraps what came before it (binary chains, "**", trailers) takes
// one level above the deepest point of what it wraps (wrap), so both the
// parser's stack and the depth of the tree it builds stay bounded.

#include "script/front/parser_state.h"

namespace tavlo_script {

namespace {

// Precedence of the binary operators below comparison, loosest first.
bool binary_operator(TokenKind kind, BinaryOp& op, int& precedence) {
  // A higher number binds tighter, and operators that share a number group from left to right.
  // "**" is missing because power handles it, and comparisons because they chain instead of
  // nesting. On false, op and precedence keep their old values.
  switch (kind) {
    case TokenKind::pipe: op = BinaryOp::bit_or; precedence = 1; return true;
    case TokenKind::caret: op = BinaryOp::bit_xor; precedence = 2; return true;
    case TokenKind::amp: op = BinaryOp::bit_and; precedence = 3; return true;
    case TokenKind::shift_left: op = BinaryOp::shift_left; precedence = 4; return true;
    case TokenKind::shift_right: op = BinaryOp::shift_right; precedence = 4; return true;
    case TokenKind::plus: op = BinaryOp::add; precedence = 5; return true;
    case TokenKind::minus: op = BinaryOp::subtract; precedence = 5; return true;
    case TokenKind::star: op = BinaryOp::multiply; precedence = 6; return true;
    case TokenKind::slash: op = BinaryOp::divide; precedence = 6; return true;
    case TokenKind::double_slash: op = BinaryOp::floor_divide; precedence = 6; return true;
    case TokenKind::percent: op = BinaryOp::modulo; precedence = 6; return true;
    case TokenKind::at: op = BinaryOp::matmul; precedence = 6; return true;
    default: return false;
  }
}

// The comparison operator at `kind` (followed by `next`), and how many tokens it takes.
int comparison_operator(TokenKind kind, TokenKind next, CompareOp& op) {
  // A result of 0 means no comparison starts here and leaves op alone. The caller must advance by
  // exactly the returned count, which is 2 for "is not" and "not in".
  switch (kind) {
    case TokenKind::equal: op = CompareOp::equal; return 1;
    case TokenKind::not_equal: op = CompareOp::not_equal; return 1;
    case TokenKind::less: op = CompareOp::less; return 1;
    case TokenKind::less_equal: op = CompareOp::less_equal; return 1;
    case TokenKind::greater: op = CompareOp::greater; return 1;
    case TokenKind::greater_equal: op = CompareOp::greater_equal; return 1;
    case TokenKind::kw_in: op = CompareOp::in; return 1;
    case TokenKind::kw_is:
      if (next == TokenKind::kw_not) {
        op = CompareOp::is_not;
        return 2;
      }
      op = CompareOp::is;
      return 1;
    case TokenKind::kw_not:
      if (next != TokenKind::kw_in) return 0;  // a "not" that is not "not in" ends the chain
      op = CompareOp::not_in;
      return 2;
    default: return 0;
  }
}

// An f-string token spans its prefix, its quotes and the raw text between
// them, so what it spans beyond the text tells a two-letter prefix (rf, fr:
// raw) from one letter: one quote on each side adds 2, three add 6.
bool fstring_is_raw(const Token& token, std::string_view text) {
  // The lengths are unsigned, so without this test the subtraction would wrap around to a huge
  // number.
  if (token.span.length < text.size()) return false;
  // For rf"ab" the token spans 6 and the text 2, leaving 4: raw. For f"ab" it is 5 - 2 = 3, not
  // raw. With triple quotes the same prefixes leave 8 and 7, so the cases never overlap.
  std::uint64_t prefix_and_quotes = token.span.length - text.size();
  return prefix_and_quotes == 2 + 2 || prefix_and_quotes == 2 + 6;
}

}  // namespace

Node* Parser::expression() {
  Nesting nesting(*this);
  if (!deeper()) return nullptr;
  if (at(TokenKind::kw_lambda)) return lambda();
  std::uint64_t first = position_;
  // The body comes first in the text, so it is parsed before it is known whether an "if" follows.
  // Body and test are or_tests, while the else part is a full expression: a if p else b if q else
  // c groups as a if p else (b if q else c).
  Node* body = or_test();
  if (!accept(TokenKind::kw_if)) return body;
  Node* test = or_test();
  expect(TokenKind::kw_else, DiagnosticCode::unexpected_token);
  Node* orelse = expression();
  auto* node = make<ConditionalNode>(first);
  if (node != nullptr) {
    node->test = test;
    node->body = body;
    node->orelse = orelse;
  }
  return node;
}

Node* Parser::lambda() {
  std::uint64_t first = position_;
  advance();
  ArenaArray<Parameter> params = parameter_list(ParameterMode::lambda);
  expect(TokenKind::colon, DiagnosticCode::expected_colon);
  // Goes back through expression, so a lambda inside a lambda takes another nesting level.
  Node* body = expression();
  auto* node = make<LambdaNode>(first);
  if (node != nullptr) {
    node->params = params;
    node->body = body;
  }
  return node;
}

Node* Parser::or_test() { return bool_operation(BoolOp::or_); }
Node* Parser::and_test() { return bool_operation(BoolOp::and_); }

// All operands of one "or" (or "and") go into one node.
Node* Parser::bool_operation(BoolOp op) {
  TokenKind keyword = op == BoolOp::or_ ? TokenKind::kw_or : TokenKind::kw_and;
  std::uint64_t first = position_;
  // Operands come from the next tighter level: a or b and c or d gives one "or" node with a, the
  // node for b and c, and d. A lone operand is returned as it is, without a wrapper.
  Node* operand = op == BoolOp::or_ ? and_test() : not_test();
  if (!at(keyword)) return operand;
  std::size_t mark = node_stack_.size();
  node_stack_.push_back(operand);
  while (accept(keyword)) node_stack_.push_back(op == BoolOp::or_ ? and_test() : not_test());
  // The flat list keeps a long chain from deepening the tree, which is why this loop needs no
  // wrap.
  NodeList operands = take_nodes(mark);
  auto* node = make<BoolOpNode>(first);
  if (node != nullptr) {
    node->op = op;
    node->operands = operands;
  }
  return node;
}

Node* Parser::not_test() {
  if (!at(TokenKind::kw_not)) return comparison();
  // Each "not" recurses once and so takes a level. The operand ends up in comparison, so not a ==
  // b means not (a == b).
  Nesting nesting(*this);
  if (!deeper()) return nullptr;
  std::uint64_t first = position_;
  advance();
  Node* operand = not_test();
  auto* node = make<UnaryNode>(first);
  if (node != nullptr) {
    node->op = UnaryOp::logical_not;
    node->operand = operand;
  }
  return node;
}

// a < b < c is one node holding the whole chain.
Node* Parser::comparison() {
  std::uint64_t first = position_;
  // Zero lies below every precedence in the table, so this reads all the binary operators and
  // stops at a comparison.
  Node* left = binary(0);
  CompareOp op = CompareOp::equal;
  // Just a probe that tells whether a node is needed; the loop asks again and sets op for itself.
  if (comparison_operator(kind(), peek(1).kind, op) == 0) return left;
  std::size_t mark = node_stack_.size();
  std::size_t op_mark = compare_stack_.size();
  while (int length = comparison_operator(kind(), peek(1).kind, op)) {
    for (int i = 0; i < length; ++i) advance();
    // Pushed before the right operand is parsed. A comparison in brackets inside that operand
    // stacks its operators above this one and takes them off again before returning.
    compare_stack_.push_back(op);
    node_stack_.push_back(binary(0));
  }
  ArenaArray<CompareOp> ops = take(compare_stack_, op_mark);
  NodeList comparators = take_nodes(mark);
  auto* node = make<CompareNode>(first);
  if (node != nullptr) {
    node->left = left;
    // One operator is pushed per comparator, so both lists have the same length. For a < b <= c,
    // left is a, the operators are < and <=, and the comparators are b and c.
    node->ops = ops.items;
    node->comparators = comparators;
  }
  return node;
}

// The left-associative levels from "|" down to "*", by precedence climbing.
Node* Parser::binary(int min_precedence) {
  Nesting nesting(*this);
  std::uint64_t first = position_;
  Node* left = factor();
  BinaryOp op = BinaryOp::add;
  int precedence = 0;
  // In 1 - 2 - 3 the right side is read by binary(6), which stops at the second "-" because 5 < 6,
  // so the loop wraps (1 - 2) as the new left side. In 1 + 2 * 3 the same binary(6) accepts "*"
  // and takes 2 * 3 whole.
  while (binary_operator(kind(), op, precedence) && precedence >= min_precedence) {
    // Asked before the operator is consumed, so a refusal returns the tree built so far with the
    // operator still current.
    if (!wrap()) return left;
    advance();
    Node* right = binary(precedence + 1);
    auto* node = make<BinaryNode>(first);
    if (node != nullptr) {
      node->op = op;
      node->left = left;
      node->right = right;
    }
    left = node;
  }
  return left;
}

Node* Parser::factor() {
  UnaryOp op;
  switch (kind()) {
    case TokenKind::minus: op = UnaryOp::minus; break;
    case TokenKind::plus: op = UnaryOp::plus; break;
    case TokenKind::tilde: op = UnaryOp::invert; break;
    default: return power();
  }
  // Signs recurse one by one, as in - - x, so each takes a level; a factor without a sign takes
  // none here.
  Nesting nesting(*this);
  if (!deeper()) return nullptr;
  std::uint64_t first = position_;
  advance();
  Node* operand = factor();
  auto* node = make<UnaryNode>(first);
  if (node != nullptr) {
    node->op = op;
    node->operand = operand;
  }
  return node;
}

// "**" binds to its right through factor: -2 ** 2 is -(2 ** 2), 2 ** -1 is valid.
Node* Parser::power() {
  Nesting nesting(*this);
  std::uint64_t first = position_;
  Node* base = primary();
  if (!at(TokenKind::double_star)) return base;
  if (!wrap()) return base;
  advance();
  // Reading the exponent through factor makes the operator group to the right: 2 ** 3 ** 2 is 2 **
  // (3 ** 2).
  Node* exponent = factor();
  auto* node = make<BinaryNode>(first);
  if (node != nullptr) {
    node->op = BinaryOp::power;
    node->left = base;
    node->right = exponent;
  }
  return node;
}

Node* Parser::primary() {
  Nesting nesting(*this);
  std::uint64_t first = position_;
  Node* node = atom();
  if (position_ == first) return node;  // no atom: the error is reported, trailers would only add noise
  // Each trailer wraps the node before it and keeps the same start: a.b(c)[d] becomes an
  // attribute, then a call around it, then a subscript around that. The loop costs one level per
  // trailer, since the tree deepens although the parser does not recurse for it.
  while (at(TokenKind::dot) || at(TokenKind::lparen) || at(TokenKind::lbracket)) {
    if (!wrap()) return node;
    if (at(TokenKind::lparen)) {
      node = call(node, first);
    } else if (at(TokenKind::lbracket)) {
      node = subscript(node, first);
    } else {
      advance();
      if (!at(TokenKind::identifier)) {
        expect(TokenKind::identifier, DiagnosticCode::expected_name);
        // The dot is already consumed; what stood before it is still returned, so the tree keeps
        // the usable part.
        return node;
      }
      Symbol attribute = current().symbol;
      advance();
      auto* access = make<AttributeNode>(first);
      if (access != nullptr) {
        access->object = node;
        access->attribute = attribute;
      }
      // May be null when the arena is full; later trailers are still parsed, around a null object.
      node = access;
    }
  }
  return node;
}

Node* Parser::call(Node* callee, std::uint64_t first) {
  advance();
  // Positional and starred arguments go on one stack, keyword and "**" arguments on the other:
  // f(1, k=2, *r) gives the args 1 and *r and the keywords k=2. Calls nested in an argument use
  // the same stacks above these marks.
  std::size_t arg_mark = node_stack_.size();
  std::size_t keyword_mark = keyword_stack_.size();
  while (!at(TokenKind::rparen) && !at(TokenKind::end_of_file)) {
    std::uint64_t argument_first = position_;
    // Two tokens are needed to tell f(a=1) from f(a): an identifier alone may begin any
    // expression.
    if (at(TokenKind::identifier) && peek(1).kind == TokenKind::assign) {
      KeywordArgument keyword;
      keyword.name = current().symbol;
      advance();
      advance();
      keyword.value = expression();
      keyword.span = span_from(argument_first);
      keyword_stack_.push_back(keyword);
    } else if (accept(TokenKind::double_star)) {
      // The name is left unset, which is what sets a "**" mapping apart from a named argument.
      KeywordArgument keyword;
      keyword.value = expression();
      keyword.span = span_from(argument_first);
      keyword_stack_.push_back(keyword);
    } else if (accept(TokenKind::star)) {
      Node* value = expression();
      auto* starred = make<StarredNode>(argument_first);
      if (starred != nullptr) starred->value = value;
      node_stack_.push_back(starred);
    } else {
      // Must be worked out before the argument is parsed and against the marks, because the stacks
      // may also hold arguments of calls around this one.
      bool only_argument = node_stack_.size() == arg_mark && keyword_stack_.size() == keyword_mark;
      Node* argument = expression();
      if (only_argument && at(TokenKind::kw_for)) {
        std::uint64_t for_first = position_;
        NodeList clauses = comprehension_clauses();
        auto* generator = make<GeneratorNode>(for_first);
        if (generator != nullptr) {
          generator->element = argument;
          generator->clauses = clauses;
        }
        node_stack_.push_back(generator);
        break;  // an unparenthesised generator must be the only argument
      }
      node_stack_.push_back(argument);
    }
    // After a trailing comma the loop condition sees the ")" and ends, so f(a,) is accepted.
    if (!accept(TokenKind::comma)) break;
  }
  expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
  NodeList args = take_nodes(arg_mark);
  ArenaArray<KeywordArgument> keywords = take(keyword_stack_, keyword_mark);
  auto* node = make<CallNode>(first);
  if (node != nullptr) {
    node->callee = callee;
    node->args = args;
    node->keywords = keywords;
  }
  return node;
}

Node* Parser::subscript(Node* object, std::uint64_t first) {
  advance();
  std::uint64_t index_first = position_;
  // A leading colon means the lower bound is left out, as in x[:n].
  Node* index = at(TokenKind::colon) ? nullptr : expression();
  if (accept(TokenKind::colon)) {
    Node* upper = nullptr;
    Node* step = nullptr;
    // Another colon or the "]" means no upper bound. In x[::2] lower and upper stay null and step
    // is 2; in x[1:] only lower is set.
    if (!at(TokenKind::colon) && !at(TokenKind::rbracket)) upper = expression();
    if (accept(TokenKind::colon) && !at(TokenKind::rbracket)) step = expression();
    auto* slice = make<SliceNode>(index_first);
    if (slice != nullptr) {
      slice->lower = index;
      slice->upper = upper;
      slice->step = step;
    }
    index = slice;
  } else if (at(TokenKind::comma)) {
    // x[a, b]: a tuple of plain expressions, no slices inside.
    std::size_t mark = node_stack_.size();
    // The first item is already parsed and must go on the stack before display_items, which starts
    // at the comma. x[a,] therefore gives a tuple of one.
    node_stack_.push_back(index);
    display_items(TokenKind::rbracket);
    NodeList items = take_nodes(mark);
    auto* tuple = make<TupleNode>(index_first);
    if (tuple != nullptr) tuple->items = items;
    index = tuple;
  }
  expect(TokenKind::rbracket, DiagnosticCode::unexpected_token);
  auto* node = make<SubscriptNode>(first);
  if (node != nullptr) {
    node->object = object;
    node->index = index;
  }
  return node;
}

Node* Parser::atom() {
  std::uint64_t first = position_;
  // Still refers to this token after advance, so the cases below can read its symbol, value and
  // length once the position has moved on.
  const Token& token = current();
  switch (token.kind) {
    case TokenKind::identifier: {
      advance();
      auto* node = make<NameNode>(first);
      if (node != nullptr) node->name = token.symbol;
      return node;
    }
    case TokenKind::integer:
    case TokenKind::number:
    case TokenKind::kw_true:
    case TokenKind::kw_false:
    case TokenKind::kw_none: {
      advance();
      auto* node = make<LiteralNode>(first);
      if (node == nullptr) return nullptr;
      if (token.kind == TokenKind::kw_true || token.kind == TokenKind::kw_false) {
        // The value comes from the keyword itself; numbers carry theirs in the token, and None
        // leaves the node's value as it was made.
        node->value = Value::boolean(token.kind == TokenKind::kw_true);
      } else if (token.kind != TokenKind::kw_none) {
        node->value = token.value;
      }
      return node;
    }
    case TokenKind::string: return strings();
    case TokenKind::fstring: {
      advance();
      auto* node = make<FStringNode>(first);
      if (node == nullptr) return nullptr;
      // The text is stored whole, and nothing inside its braces is parsed here.
      node->text = token.symbol;
      node->raw = fstring_is_raw(token, text(token.symbol));
      return node;
    }
    // Starred items of displays and expression lists arrive here through expression. The star
    // covers a full expression: *a or b stars the result of a or b.
    case TokenKind::star: {
      advance();
      Node* value = expression();
      auto* node = make<StarredNode>(first);
      if (node != nullptr) node->value = value;
      return node;
    }
    case TokenKind::lparen: return parenthesised();
    case TokenKind::lbracket: return bracketed();
    case TokenKind::lbrace: return braced();
    default:
      if (is_unsupported_keyword(token.kind)) {
        report_here(DiagnosticCode::unsupported_construct, token_kind_name(token.kind));
      } else {
        report_here(DiagnosticCode::expected_expression, token_kind_name(token.kind));
      }
      // No token is consumed on an error. primary relies on this to see that there was no atom,
      // and any loop above must make its own progress.
      return nullptr;
  }
}

// Adjacent string literals join into one node; f-strings never join.
Node* Parser::strings() {
  std::uint64_t first = position_;
  Symbol joined = current().symbol;
  advance();
  // A single literal keeps the symbol it has; the buffer and the symbol table are used only when
  // there is something to join.
  if (at(TokenKind::string)) {
    join_scratch_.assign(text(joined));
    while (at(TokenKind::string)) {
      join_scratch_ += text(current().symbol);
      advance();
    }
    // Interned once, after the last piece, so "a" "b" "c" adds abc but not ab.
    joined = symbols_.intern(join_scratch_);
  }
  auto* node = make<StringNode>(first);
  if (node != nullptr) node->text = joined;
  return node;
}

// Expects the first item to be on node_stack_ already and leaves the rest there for the caller to
// take. An item that fails is pushed as null, so it keeps its place.
void Parser::display_items(TokenKind closing) {
  while (accept(TokenKind::comma)) {
    if (at(closing)) break;
    node_stack_.push_back(expression());
  }
}

// (), (x) with no node of its own, (x,) and (x, y), or a generator (x for …).
Node* Parser::parenthesised() {
  std::uint64_t first = position_;
  advance();
  if (accept(TokenKind::rparen)) return make<TupleNode>(first);
  Node* element = expression();
  if (at(TokenKind::kw_for)) {
    NodeList clauses = comprehension_clauses();
    expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
    auto* node = make<GeneratorNode>(first);
    if (node != nullptr) {
      node->element = element;
      node->clauses = clauses;
    }
    return node;
  }
  if (!at(TokenKind::comma)) {
    expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
    // The parentheses leave no trace: the node returned is the inner one, and its own span leaves
    // them out.
    return element;
  }
  // Marked after the first element is parsed and before it is pushed, so the tuple takes exactly
  // its own items.
  std::size_t mark = node_stack_.size();
  node_stack_.push_back(element);
  display_items(TokenKind::rparen);
  expect(TokenKind::rparen, DiagnosticCode::unexpected_token);
  NodeList items = take_nodes(mark);
  auto* node = make<TupleNode>(first);
  if (node != nullptr) node->items = items;
  return node;
}

Node* Parser::bracketed() {
  std::uint64_t first = position_;
  advance();
  // The comprehension path below returns without using this mark; it has pushed nothing of its own
  // by then, so the stack stays level.
  std::size_t mark = node_stack_.size();
  if (!at(TokenKind::rbracket)) {
    Node* element = expression();
    if (at(TokenKind::kw_for)) {
      NodeList clauses = comprehension_clauses();
      expect(TokenKind::rbracket, DiagnosticCode::unexpected_token);
      auto* node = make<ListCompNode>(first);
      if (node != nullptr) {
        node->element = element;
        node->clauses = clauses;
      }
      return node;
    }
    node_stack_.push_back(element);
    display_items(TokenKind::rbracket);
  }
  expect(TokenKind::rbracket, DiagnosticCode::unexpected_token);
  NodeList items = take_nodes(mark);
  auto* node = make<ListNode>(first);
  if (node != nullptr) node->items = items;
  return node;
}

// {} is a dict; {k: v …} a dict, {**m …} a dict, {x …} a set, and their comprehensions.
Node* Parser::braced() {
  std::uint64_t first = position_;
  advance();
  if (accept(TokenKind::rbrace)) return make<DictNode>(first);
  if (accept(TokenKind::double_star)) return dict_display(first, nullptr, expression());
  // What follows this first element decides the kind of display: a colon makes a dict, "for" a set
  // comprehension, and otherwise it is a set. The choice is final, so in {1, 2: 3} the colon is
  // refused as a missing "}".
  Node* element = expression();
  if (accept(TokenKind::colon)) {
    Node* value = expression();
    if (!at(TokenKind::kw_for)) return dict_display(first, element, value);
    NodeList clauses = comprehension_clauses();
    expect(TokenKind::rbrace, DiagnosticCode::unexpected_token);
    auto* node = make<DictCompNode>(first);
    if (node != nullptr) {
      node->key = element;
      node->value = value;
      node->clauses = clauses;
    }
    return node;
  }
  if (at(TokenKind::kw_for)) {
    NodeList clauses = comprehension_clauses();
    expect(TokenKind::rbrace, DiagnosticCode::unexpected_token);
    auto* node = make<SetCompNode>(first);
    if (node != nullptr) {
      node->element = element;
      node->clauses = clauses;
    }
    return node;
  }
  std::size_t mark = node_stack_.size();
  node_stack_.push_back(element);
  display_items(TokenKind::rbrace);
  expect(TokenKind::rbrace, DiagnosticCode::unexpected_token);
  NodeList items = take_nodes(mark);
  auto* node = make<SetNode>(first);
  if (node != nullptr) node->items = items;
  return node;
}

// The rest of a dict display after its first entry; a null key marks "**" mapping.
Node* Parser::dict_display(std::uint64_t first, Node* first_key, Node* first_value) {
  std::size_t mark = node_stack_.size();
  // Entries must go on in pairs, even with a null key or a failed value, because the split below
  // finds keys and values by even and odd offsets.
  node_stack_.push_back(first_key);
  node_stack_.push_back(first_value);
  while (accept(TokenKind::comma)) {
    if (at(TokenKind::rbrace)) break;
    if (accept(TokenKind::double_star)) {
      node_stack_.push_back(nullptr);
      node_stack_.push_back(expression());
      continue;
    }
    Node* key = expression();
    // A missing colon is reported, but a value is still tried and pushed, which keeps the pairs
    // whole.
    expect(TokenKind::colon, DiagnosticCode::expected_colon);
    Node* value = expression();
    node_stack_.push_back(key);
    node_stack_.push_back(value);
  }
  expect(TokenKind::rbrace, DiagnosticCode::unexpected_token);
  // The entries were pushed as key, value pairs: split them into the two lists.
  std::size_t pairs = (node_stack_.size() - mark) / 2;
  // For {a: 1, b: 2} the stack above the mark holds a 1 b 2. This loop appends a b and the next
  // one 1 2, giving a 1 b 2 a b 1 2 with each list in one piece.
  for (std::size_t i = 0; i < pairs; ++i) {
    Node* key = node_stack_[mark + 2 * i];
    node_stack_.push_back(key);
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    Node* value = node_stack_[mark + 2 * i + 1];
    node_stack_.push_back(value);
  }
  // Values come off first because they lie on top. With two pairs they start at mark + 6 and the
  // keys at mark + 4.
  NodeList values = take_nodes(mark + 3 * pairs);
  NodeList keys = take_nodes(mark + 2 * pairs);
  // Drops the original pairs, which were copied and not moved; left behind, they would end up in
  // the list of an enclosing display.
  node_stack_.resize(mark);
  auto* node = make<DictNode>(first);
  if (node != nullptr) {
    node->keys = keys;
    node->values = values;
  }
  return node;
}

// The clauses' iterables and conditions are or_tests, which reach nested
// displays without passing through expression(): this level counts for them.
NodeList Parser::comprehension_clauses() {
  Nesting nesting(*this);
  // A refusal leaves the "for" unread, so the caller finds it where it expects the closing
  // bracket.
  if (!deeper()) return {};
  std::size_t mark = node_stack_.size();
  while (at(TokenKind::kw_for)) {
    std::uint64_t first = position_;
    advance();
    // Targets are read as primaries, below the comparison level; otherwise x in xs would be taken
    // as one comparison and the "in" would be gone.
    Node* target = target_list();
    expect(TokenKind::kw_in, DiagnosticCode::unexpected_token);
    // With expression() here, the filter in x for x in a if b would be read as the start of a
    // conditional, a if b else.
    Node* iterable = or_test();  // a conditional or lambda iterable needs parentheses
    // Finished clauses already lie between the two marks. The conditions are stacked above them
    // and taken off before this clause is pushed, so only clauses remain for the final list.
    std::size_t condition_mark = node_stack_.size();
    while (accept(TokenKind::kw_if)) node_stack_.push_back(or_test());
    NodeList conditions = take_nodes(condition_mark);
    auto* clause = make<ClauseNode>(first);
    if (clause != nullptr) {
      clause->target = target;
      clause->iterable = iterable;
      clause->conditions = conditions;
    }
    node_stack_.push_back(clause);
  }
  return take_nodes(mark);
}

}  // namespace tavlo_script
