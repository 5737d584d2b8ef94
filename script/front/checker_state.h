#pragma once
// The package checker's context, shared by the checker's source files and by nothing
// else. One Checker lives for one check_package call: the package-wide tables are
// filled by the early passes, then every module is walked once with a chain of scopes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/front/checker.h"
#include "script/front/binder.h"
#include "script/front/syntax_tree.h"

namespace tavlo_script {

// One module body, def, lambda or comprehension while its body is walked: what it
// binds, from the module's scopes, and what the walk has learnt of its names so far.
struct CheckScope {
  const Scope* bound = nullptr;  // its bindings and global declarations
  CheckScope* parent = nullptr;  // the scope it stands in; null for a module body
  SymbolSet world_get_names;     // plain names last assigned a world.get() result
  SymbolSet component_names;     // plain names last assigned a component-like value

  ScopeKind kind() const { return bound->kind; }
  bool binds(Symbol name) const { return bound->names.contains(name); }
  bool declares_global(Symbol name) const { return bound->globals.contains(name); }
};

// A def whose calls are held against its parameters.
struct Signature {
  std::vector<Symbol> params;
  std::uint32_t required = 0;  // leading parameters without a default
  std::string_view params_text;  // "x, y, speed", interned
  std::unordered_map<Symbol, std::uint32_t> positions;  // parameter name -> first index
};

using SignatureTable = std::unordered_map<Symbol, Signature>;

struct MechanicState {
  const SymbolSet* own_members = nullptr;
  std::string_view key_prefix;                      // "score.", interned
  std::unordered_map<Symbol, Symbol> string_constants;  // top-level name -> string text
  bool printed = false;
};

class Checker {
 public:
  Checker(SymbolTable& symbols, const CheckOptions& options);
  CheckResult run(const std::vector<PackageModule>& modules);

 private:
  // Passes and package tables (check_package.cpp).
  // Binds the module's scopes into `scopes` and fills its members and signatures.
  void build_module_tables(const PackageModule& module, ModuleScopes& scopes);
  void collect_own_names(const PackageModule& module);
  void collect_component_fields(const std::vector<PackageModule>& modules);
  void collect_dict_attributes(const Node* node);
  void check_module(const PackageModule& module, std::uint16_t position);
  void check_imports(const NodeList& body);
  void check_settings(const NodeList& body);

  // Statements (checker_statements.cpp).
  void check_block(const NodeList& statements, CheckScope& scope);
  void check_statement(const Node* statement, CheckScope& scope);
  void check_assignment(const AssignNode* node, CheckScope& scope);
  void check_function(const FunctionNode* node, CheckScope& scope);
  void check_component(const ComponentNode* node);
  bool valid_field_type(const Node* annotation) const;
  void check_target(const Node* target, CheckScope& scope);
  void check_hidden_modules(const CheckScope& scope, const ArenaArray<Parameter>* params,
                            std::string_view function_name);

  // Expressions, names, calls and version gates (checker_expressions.cpp).
  void check_expression(const Node* node, CheckScope& scope);
  // Each direct child of node as an expression, in the tree's order.
  void check_parts(const Node* node, CheckScope& scope);
  // The scope that a def, lambda or comprehension opens inside `scope`.
  std::unique_ptr<CheckScope> open_scope(const Node* node, CheckScope& scope) const;
  // The scope of a def or lambda, with its parameters' defaults checked outside it.
  std::unique_ptr<CheckScope> open_function_scope(const Node* node, const ArenaArray<Parameter>& params,
                                                  CheckScope& scope);
  void check_name(const NameNode* node, const CheckScope& scope);
  void check_attribute_gates(const AttributeNode* node, const CheckScope& scope);
  void check_module_member(const AttributeNode* node, Symbol module);
  void check_world_get_compare(const CompareNode* node, const CheckScope& scope);
  void check_call(const CallNode* node, CheckScope& scope);
  void check_lambda(const LambdaNode* node, CheckScope& scope);
  void check_comprehension(const Node* node, CheckScope& scope);
  void version_gate(std::string_view feature, const SourceSpan& span, std::string_view detail);
  const Signature* callee_signature(const Node* callee, const CheckScope& scope, std::string& description) const;

  // Questions about names (checker_expressions.cpp).
  bool is_project_module(Symbol name) const { return module_members_.contains(name); }
  bool is_component(Symbol name) const { return component_fields_.contains(name); }
  const CheckScope* binding_scope(Symbol name, const CheckScope& scope) const;
  bool named_in_chain(Symbol name, const CheckScope& scope) const;
  bool unshadowed_engine_global(Symbol name, const CheckScope& scope) const;
  bool world_get_valued(const Node* node, const CheckScope& scope) const;
  bool component_like(const Node* node, const CheckScope& scope) const;
  // A plain name X that is a project module and that no scope binds, else kEmpty.
  Symbol unbound_module(const Node* node, const CheckScope& scope) const;

  // Mechanic rules (checker_mechanics.cpp).
  void start_mechanic(const NodeList& body);
  void check_mechanic_node(const Node* node, std::uint32_t depth);
  void check_mechanic_call(const CallNode* node);
  bool storage_key_passes(const Node* key) const;
  bool owned_by_mechanic(Symbol name) const { return mechanic_.own_members->contains(name); }

  void report(DiagnosticCode code, const SourceSpan& span, std::string_view detail = {});
  bool starts_with_prefix(Symbol text) const;

  SymbolTable& symbols_;
  const CheckOptions& options_;
  CheckResult result_;

  // Fixed vocabularies, interned at the start.
  SymbolSet engine_globals_;
  SymbolSet builtins_;
  SymbolSet refused_;
  SymbolSet scalar_types_;
  SymbolSet vector_types_;
  Symbol list_ = SymbolTable::kEmpty;
  Symbol dict_ = SymbolTable::kEmpty;
  Symbol tavlo_ = SymbolTable::kEmpty;
  Symbol math_ = SymbolTable::kEmpty;
  Symbol tune_ = SymbolTable::kEmpty;
  Symbol dunder_name_ = SymbolTable::kEmpty;
  Symbol world_ = SymbolTable::kEmpty;
  Symbol get_ = SymbolTable::kEmpty;
  Symbol print_ = SymbolTable::kEmpty;
  Symbol storage_ = SymbolTable::kEmpty;
  Symbol net_ = SymbolTable::kEmpty;
  std::unordered_set<std::string_view> mechanic_names_;
  SymbolSet storage_key_calls_;  // save, load, has, delete
  Symbol storage_clear_ = SymbolTable::kEmpty;

  // Package-wide tables.
  std::unordered_map<Symbol, SourceSpan> declared_components_;
  std::unordered_set<const Node*> setting_statements_;
  std::unordered_map<Symbol, SymbolSet> module_members_;
  std::unordered_map<Symbol, SignatureTable> signatures_;
  std::unordered_map<Symbol, SymbolSet> own_names_;
  std::unordered_map<Symbol, SymbolSet> component_fields_;
  SymbolSet dict_names_;
  SymbolSet dict_attributes_;
  std::vector<ModuleScopes> scopes_;  // by module position; empty for a module without a tree

  // The module being walked.
  const ModuleScopes* module_scopes_ = nullptr;
  std::string_view module_text_;
  Symbol module_symbol_ = SymbolTable::kEmpty;
  std::uint16_t module_position_ = 0;
  bool is_mechanic_ = false;
  MechanicState mechanic_;
  SymbolSet setting_names_;
  std::uint32_t loop_depth_ = 0;
  std::uint32_t function_depth_ = 0;
};

}  // namespace tavlo_script
