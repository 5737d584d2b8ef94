#pragma once
// The recursive-descent parser's state and shared helpers. Internal to the
// front end: the statement half lives in parser_statements.cpp and
// parser_compound.cpp, the expression half in parser_expressions.cpp, and the
// lists (parameters, targets, expression lists) in parser_lists.cpp.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/parser.h"

namespace tavlo_script {

class Parser {
 public:
  Parser(const std::vector<Token>& tokens, SymbolTable& symbols, Arena& arena);
  ParseResult run();

 private:
  friend class Nesting;
  enum class ParameterMode : std::uint8_t { def, lambda };

  // --- Token access and panic-mode reporting (parser.cpp) ---
  const Token& current() const { return token_at(position_); }
  const Token& peek(std::uint64_t ahead) const { return token_at(position_ + ahead); }
  const Token& token_at(std::uint64_t index) const {
    return index < token_count_ ? tokens_[index] : tokens_[token_count_ - 1];
  }
  TokenKind kind() const { return current().kind; }
  bool at(TokenKind k) const { return kind() == k; }
  void advance() {
    if (position_ + 1 < token_count_) ++position_;
  }
  bool accept(TokenKind k);
  // On a mismatch reports `code` with the expected kind's name (first error of the line only).
  bool expect(TokenKind k, DiagnosticCode code);
  void report(DiagnosticCode code, SourceSpan span, std::string_view detail);
  void report_here(DiagnosticCode code, std::string_view detail) { report(code, current().span, detail); }
  // Skips to the end of the logical line; stops before indent, dedent or end of file.
  void synchronise();
  // synchronise, then also skips an indented block that follows, so a refused
  // line costs one diagnostic however much it holds.
  void skip_line_and_block();
  // One level deeper; false, with diagnostic 42, past kMaxNesting.
  bool deeper();
  // One more node around everything parsed so far in the current level (a
  // binary chain, "**", a trailer): it lifts that whole subtree, so it counts
  // one level above the deepest point reached there. False, with diagnostic
  // 42, past kMaxNesting. Together with deeper() this bounds the tree's depth
  // as well as the parser's recursion.
  bool wrap();
  // Whether a compound statement still has room for its header and its block:
  // refused at its keyword (diagnostic 42), it is skipped whole with its block
  // rather than leaving the block to be read as stray lines.
  bool room_for_compound_statement();

  // Span from token `first` to the last token consumed.
  SourceSpan span_from(std::uint64_t first) const;
  std::string_view text(Symbol symbol) const { return symbols_.text(symbol); }

  // A new node of type T spanning from token `first` to the last token consumed.
  // Null once the arena has run out: from then on no node is built, so the
  // root is null too and no caller mistakes a truncated tree for a whole one.
  template <typename T>
  T* make(std::uint64_t first) {
    void* memory = out_of_memory_ ? nullptr : arena_.allocate(sizeof(T), alignof(T));
    if (memory == nullptr) {
      out_of_memory_ = true;
      return nullptr;
    }
    T* node = new (memory) T();
    node->kind = T::kKind;
    node->span = span_from(first);
    return node;
  }

  // Moves stack[mark..] into an exact-size arena array and pops it off the stack.
  template <typename T>
  ArenaArray<T> take(std::vector<T>& stack, std::size_t mark) {
    ArenaArray<T> array;
    std::size_t count = stack.size() - mark;
    if (count > 0 && !out_of_memory_) {
      array.items = arena_.allocate_array<T>(count);
      out_of_memory_ = array.items == nullptr;
      if (array.items != nullptr) {
        for (std::size_t i = 0; i < count; ++i) array.items[i] = stack[mark + i];
        array.count = static_cast<std::uint32_t>(count);
      }
    }
    stack.resize(mark);
    return array;
  }
  NodeList take_nodes(std::size_t mark) { return take(node_stack_, mark); }
  Symbol docstring_of(const NodeList& body) const;

  // --- Statements (parser_statements.cpp) ---
  void statement_line();  // pushes its statements onto node_stack_
  void simple_statement_list();
  NodeList block();
  void skip_nested_block();
  Node* simple_statement();
  Node* keyword_only_statement();
  Node* return_statement();
  Node* raise_statement();
  Node* assert_statement();
  Node* del_statement();
  Node* global_statement();
  Node* import_statement();
  Node* from_import();
  void import_item();  // pushes onto import_stack_
  Symbol dotted_name();
  Node* expression_statement();

  // --- Compound statements (parser_compound.cpp) ---
  Node* compound_statement();
  Node* if_statement();
  Node* while_statement();
  Node* for_statement();
  Node* function_definition();
  Node* try_statement();
  Node* component_declaration();
  void component_field();  // pushes onto field_stack_
  NodeList else_block();

  // --- Expressions (parser_expressions.cpp) ---
  Node* expression();
  Node* lambda();
  Node* or_test();
  Node* and_test();
  Node* bool_operation(BoolOp op);
  Node* not_test();
  Node* comparison();
  Node* binary(int min_precedence);
  Node* factor();
  Node* power();
  Node* primary();
  Node* call(Node* callee, std::uint64_t first);
  Node* subscript(Node* object, std::uint64_t first);
  Node* atom();
  Node* strings();
  Node* parenthesised();
  Node* bracketed();
  Node* braced();
  Node* dict_display(std::uint64_t first, Node* first_key, Node* first_value);
  NodeList comprehension_clauses();
  // Continues a display after its first item: further items after each ",", a trailing comma allowed.
  void display_items(TokenKind closing);

  // --- Lists (parser_lists.cpp) ---
  Node* comma_list(Node* (Parser::*item)(), bool (*ends)(TokenKind));
  Node* expression_list();
  Node* target_list();
  Node* target();
  ArenaArray<Parameter> parameter_list(ParameterMode mode);
  static bool assignable(const Node* node);
  // Reports diagnostic 18 at token `first` unless `target` may be assigned
  // to. A target missing because the arena ran out is not the script's fault.
  bool check_target(const Node* target, std::uint64_t first);

  const Token* tokens_;
  std::uint64_t token_count_;
  SymbolTable& symbols_;
  Arena& arena_;
  std::vector<Diagnostic> diagnostics_;
  std::uint64_t position_ = 0;
  bool error_reported_ = false;
  bool out_of_memory_ = false;
  std::uint32_t depth_ = 0;
  std::uint32_t high_water_ = 0;  // deepest depth_ reached in the innermost open Nesting

  // Temporary lists, used as stacks: each list is collected from a mark and
  // copied once into the arena when its node is built.
  std::vector<Node*> node_stack_;
  std::vector<CompareOp> compare_stack_;
  std::vector<KeywordArgument> keyword_stack_;
  std::vector<Parameter> parameter_stack_;
  std::vector<ImportName> import_stack_;
  std::vector<Symbol> symbol_stack_;
  std::vector<ExceptHandler> handler_stack_;
  std::vector<ComponentField> field_stack_;
  std::string join_scratch_;
};

// A level of the grammar: restores the nesting depth when it returns, and
// measures the deepest point reached inside it for wrap().
class Nesting {
 public:
  explicit Nesting(Parser& parser)
      : parser_(parser), saved_depth_(parser.depth_), saved_high_water_(parser.high_water_) {
    parser.high_water_ = parser.depth_;
  }
  ~Nesting() {
    parser_.depth_ = saved_depth_;
    if (parser_.high_water_ < saved_high_water_) parser_.high_water_ = saved_high_water_;
  }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Parser& parser_;
  std::uint32_t saved_depth_;
  std::uint32_t saved_high_water_;
};

}  // namespace tavlo_script
