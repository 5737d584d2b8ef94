#pragma once
// The working tables of one run of infer_types and the operations its passes share:
// shapes and the join of facts (inference_shapes.cpp), the type of an expression
// (inference_expressions.cpp), statements and scopes (inference_statements.cpp), and
// the passes with the report (type_inference.cpp). Everything lives for one call.
//
// Lookups go through hash tables keyed by node, symbol or symbol pair, so one pass
// costs time in proportion to the size of the package.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/bridge/native_registry.h"
#include "script/front/syntax_tree.h"
#include "script/front/type_inference.h"

namespace tavlo_script::inference {

// Facts by symbol, kept in the order the symbols were first stored.
class FactTable {
 public:
  struct Entry {
    Symbol name;
    TypeFact fact;
  };

  // Null when the symbol has no fact.
  const TypeFact* find(Symbol name) const;
  // The stored fact, or unknown when there is none.
  TypeFact get(Symbol name) const;
  // Stores the fact, adding the symbol at the end when it is new.
  void set(Symbol name, const TypeFact& fact);
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Symbol, std::uint32_t> index_;
};

// Element and field types of the lists, tuples and dicts of one display, or of a
// union of such shapes.
struct Shape {
  InferredType element = InferredType::unknown;
  FactTable fields;  // string keys of a dict
  bool string_keyed = false;
  std::vector<std::uint32_t> members;  // a union's base shapes, sorted; a base shape holds itself
  bool refreshing = false;  // a union whose fields lead back to itself is not refreshed within itself
};

// Shape of the entity lists that the world queries return.
inline constexpr std::uint32_t kEntityListShape = 1;

struct FunctionFacts {
  const FunctionNode* node = nullptr;
  std::uint32_t module = 0;  // index in the package
  std::vector<TypeFact> parameters;
  std::unordered_map<Symbol, std::uint32_t> parameter_index;
  TypeFact returns;
  FactTable variables;
  // Names the def declares global, with those the defs inside it declare: its own
  // assignments to them are taken as the module's.
  std::unordered_set<Symbol> globals;
};

// One variable as a scope left it at the close of its visit.
struct ScopeVariable {
  Symbol name = SymbolTable::kEmpty;
  TypeFact fact;
  std::uint32_t line = 0;
  std::string_view reason;  // empty when none was recorded
  bool parameter = false;
};

struct ScopeRecord {
  std::uint32_t module = 0;
  std::string scope;
  std::vector<ScopeVariable> variables;
};

class Inference {
 public:
  Inference(const std::vector<PackageModule>& modules, const std::vector<ComponentDef>& components,
            const std::vector<std::string>& names, const SymbolTable& symbols);

  InferenceReport run();

  // --- shapes and joins ---
  TypeFact join(const TypeFact& a, const TypeFact& b);
  // The shape a display node owns, made the first time it is asked for.
  std::uint32_t display_shape(const Node* display);
  const Shape& shape(std::uint32_t id) const { return shapes_[id]; }
  void join_element(std::uint32_t shape, InferredType kind);
  void join_field(std::uint32_t shape, Symbol key, const TypeFact& fact);
  void mark_string_keyed(std::uint32_t shape);

  // --- expressions ---
  TypeFact type_of(const Node* node);

  // What a finished run knows: the package's module variables, and a package function by name (or null).
  const FactTable& module_variables() const { return module_variables_; }
  const FunctionFacts* function(Symbol name) const;

 private:
  // A scope being visited in the current pass.
  struct ScopePass {
    std::uint32_t module = 0;
    FunctionFacts* function = nullptr;  // null at the module level
    std::unordered_map<Symbol, std::uint32_t> lines;  // function scopes; the module level keeps module_lines_
    std::unordered_map<Symbol, std::string_view> reasons;
    std::unordered_set<Symbol> parameters;
  };

  struct MemberListHash {
    std::size_t operator()(const std::vector<std::uint32_t>& members) const;
  };

  std::uint32_t new_shape();
  std::uint32_t join_shapes(std::uint32_t a, std::uint32_t b);
  void refresh_union(std::uint32_t id);

  TypeFact name_fact(Symbol name) const;
  TypeFact attribute_fact(const AttributeNode* attribute);
  TypeFact subscript_fact(const SubscriptNode* subscript);
  TypeFact call_fact(const CallNode* call);
  TypeFact builtin_call_fact(std::string_view name, const CallNode* call);
  TypeFact engine_call_fact(Symbol object, Symbol member);
  TypeFact sequence_fact(const Node* display, const NodeList& items, InferredType kind);
  TypeFact dict_fact(const DictNode* dict);
  TypeFact joined_facts(const NodeList& operands);
  void bind_arguments(FunctionFacts& function, const CallNode* call);
  FunctionFacts* package_function(Symbol name);
  FunctionFacts* qualified_function(Symbol module, Symbol name);

  void build_function_table();
  void visit_module_scope(std::uint32_t module);
  void visit_function_scope(FunctionFacts& function);
  void close_scope(std::string scope_name);
  void visit_statement(const Node* node);
  void visit_expression_statement(const ExprStmtNode* statement);
  void visit_for(const ForNode* loop);
  void visit_return(const ReturnNode* statement);
  void assign(const Node* target, const TypeFact& fact, const Node* pair_with, std::uint32_t line,
              const Node* source);
  void assign_unknown_names(const Node* target, std::uint32_t line, const Node* source);
  void assign_subscript(const SubscriptNode* target, const TypeFact& fact);
  void record_name(Symbol name, const TypeFact& fact, std::uint32_t line, const Node* source);
  std::string_view unknown_reason(const Node* source) const;
  void fill_report(InferenceReport& report) const;

  std::string_view text(Symbol symbol) const { return symbols_.text(symbol); }

  const std::vector<PackageModule>& modules_;
  const SymbolTable& symbols_;
  NativeRegistry registry_;

  // Component field types by (component name, field name) symbols; the first definition wins.
  std::unordered_map<std::uint64_t, FieldType> component_fields_;

  std::deque<Shape> shapes_;  // a deque: references to shapes stay valid while unions are made
  std::unordered_map<const Node*, std::uint32_t> display_shapes_;
  std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, MemberListHash> unions_;

  std::unordered_map<Symbol, FunctionFacts> functions_;
  // (module name symbol, function name symbol) to the function's name.
  std::unordered_map<std::uint64_t, Symbol> qualified_functions_;

  FactTable module_variables_;
  std::unordered_map<Symbol, std::uint32_t> module_lines_;
  // Modules with the same name share a creator: each module's creator id, and what each id created.
  std::vector<std::uint32_t> creator_of_module_;
  std::vector<std::vector<Symbol>> created_by_;

  ScopePass scope_;
  std::vector<ScopeRecord> records_;
  std::unordered_map<std::string, std::uint32_t> record_index_;

  std::string dotted_;  // scratch for engine row names
  bool changed_ = false;
};

// A parameter's first fact, from its default: a string or a literal's own type, else unknown.
InferredType default_kind(const Node* default_value);

// Two symbols as one hash key.
inline std::uint64_t symbol_pair(Symbol a, Symbol b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

}  // namespace tavlo_script::inference
