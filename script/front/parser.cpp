/*
 * Drives a parse from source text to a module node plus diagnostics, and holds the helpers for
 * errors, nesting and spans. Control moves through the tokens by position_ until the end-of-file
 * token. The first error sets error_reported_, which mutes later ones until synchronise clears it
 * and skips towards a line or block boundary.
 */
#include "script/front/parser.h"

#include "script/front/parser_state.h"
#include "script/front/tokenizer.h"

namespace tavlo_script {

namespace {

// Stands in for the token array when a caller hands over none.
const Token kEndOfFile{};

}  // namespace

// Keeps a pointer into the caller's vector, so that vector must outlive the parser and stay
// unchanged. An empty one is replaced by a single token, so there is a current token to read.
Parser::Parser(const std::vector<Token>& tokens, SymbolTable& symbols, Arena& arena)
    : tokens_(tokens.empty() ? &kEndOfFile : tokens.data()),
      token_count_(tokens.empty() ? 1 : tokens.size()),
      symbols_(symbols),
      arena_(arena) {}

ParseResult Parser::run() {
  std::size_t mark = node_stack_.size();
  while (!at(TokenKind::end_of_file)) {
    std::uint64_t before = position_;
    statement_line();
    // Forces progress when a statement consumed nothing; otherwise the loop would spin on the same
    // token.
    if (position_ == before) advance();
  }
  ParseResult result;
  NodeList body = take_nodes(mark);
  ModuleNode* module = make<ModuleNode>(0);
  if (module != nullptr) {
    module->body = body;
    module->docstring = docstring_of(body);
  }
  result.module = module;
  result.diagnostics = std::move(diagnostics_);
  return result;
}

bool Parser::accept(TokenKind k) {
  if (!at(k)) return false;
  advance();
  return true;
}

bool Parser::expect(TokenKind k, DiagnosticCode code) {
  if (accept(k)) return true;
  report_here(code, token_kind_name(k));
  return false;
}

void Parser::report(DiagnosticCode code, SourceSpan span, std::string_view detail) {
  if (error_reported_) return;
  // Set before the check below, so an error dropped at an unreadable token still silences its
  // follow-ups.
  error_reported_ = true;
  // Where the parser stops at a token the tokenizer could not read, the tokenizer
  // has already said why; a second mark there ("expected end of line") only misleads.
  if (at(TokenKind::invalid) && span.offset == current().span.offset) return;
  diagnostics_.push_back(Diagnostic{code, span, detail, 0});
}

void Parser::synchronise() {
  error_reported_ = false;
  while (true) {
    switch (kind()) {
      case TokenKind::newline: advance(); return;
      // Indents and dedents are not consumed, because skip_nested_block has to see the indent and
      // its count depends on the pairs staying whole.
      case TokenKind::indent:
      case TokenKind::dedent:
      case TokenKind::end_of_file: return;
      default: advance(); break;
    }
  }
}

void Parser::skip_line_and_block() {
  synchronise();
  skip_nested_block();
}

void Parser::skip_nested_block() {
  if (!at(TokenKind::indent)) return;
  std::uint64_t open = 0;
  while (!at(TokenKind::end_of_file)) {
    if (at(TokenKind::indent)) ++open;
    // The first token is an indent, so `open` is at least 1 before a dedent lowers it. Indent,
    // indent, dedent, dedent counts 1, 2, 1, 0 and stops past the last.
    if (at(TokenKind::dedent) && --open == 0) {
      advance();
      return;
    }
    advance();
  }
}

bool Parser::deeper() {
  if (depth_ >= kMaxNesting) {
    report_here(DiagnosticCode::nesting_too_deep, {});
    return false;
  }
  ++depth_;
  if (high_water_ < depth_) high_water_ = depth_;
  return true;
}

bool Parser::wrap() {
  // Counts from the deepest level recorded, not just the current one: depth 3 with high water 5
  // makes both 6.
  std::uint32_t level = (high_water_ > depth_ ? high_water_ : depth_) + 1;
  if (level > kMaxNesting) {
    report_here(DiagnosticCode::nesting_too_deep, {});
    return false;
  }
  depth_ = high_water_ = level;
  return true;
}

bool Parser::room_for_compound_statement() {
  if (depth_ + 2 <= kMaxNesting) return true;
  report_here(DiagnosticCode::nesting_too_deep, {});
  return false;
}

SourceSpan Parser::span_from(std::uint64_t first) const {
  SourceSpan span = token_at(first).span;
  // The last consumed token ends the span: from a token at offset 4 to one at offset 10 with
  // length 3, the end is 13 and the length 9.
  const SourceSpan& last = token_at(position_ > 0 ? position_ - 1 : 0).span;
  std::uint64_t end = static_cast<std::uint64_t>(last.offset) + last.length;
  span.length = end > span.offset ? static_cast<std::uint32_t>(end - span.offset) : 0;
  return span;
}

Symbol Parser::docstring_of(const NodeList& body) const {
  if (body.empty()) return SymbolTable::kEmpty;
  const auto* statement = node_as<ExprStmtNode>(body[0]);
  // An annotated statement does not count as a docstring, even when its value is a string.
  if (statement == nullptr || statement->annotation != nullptr) return SymbolTable::kEmpty;
  const auto* string = node_as<StringNode>(statement->value);
  return string != nullptr ? string->text : SymbolTable::kEmpty;
}

ParseResult parse_tokens(const std::vector<Token>& tokens, SymbolTable& symbols, Arena& arena) {
  return Parser(tokens, symbols, arena).run();
}

ParseResult parse(std::string_view source, SymbolTable& symbols, Arena& arena) {
  TokenizeResult tokens = tokenize(source, symbols);
  ParseResult result = parse_tokens(tokens.tokens, symbols, arena);
  // The tokenizer's diagnostics come first and the parser's follow, so the joined list need not be
  // in source order.
  tokens.diagnostics.insert(tokens.diagnostics.end(), result.diagnostics.begin(), result.diagnostics.end());
  result.diagnostics = std::move(tokens.diagnostics);
  return result;
}

}  // namespace tavlo_script
