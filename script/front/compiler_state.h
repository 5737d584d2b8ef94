#pragma once
// The code generator's state, shared by the compiler's source files and by nothing
// else. One Compiler lives for one compile_package call; one FunctionState per module
// body, def or lambda lives while that function's code is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/front/arena.h"
#include "script/front/binder.h"
#include "script/front/compiler.h"
#include "script/front/module.h"
#include "script/front/opcodes.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"

namespace tavlo_script {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextIndex = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

// A loop whose body is being written, for its break and continue statements.
struct LoopRecord {
  std::vector<std::size_t> break_jumps;     // operand positions of the jumps that leave the loop
  std::vector<std::size_t> continue_jumps;  // operand positions of the jumps to its next iteration
  std::size_t start = 0;                    // code offset of the loop's head
  std::int32_t break_depth = 0;     // operand stack depth a break leaves (a for loop's iterator popped)
  std::int32_t continue_depth = 0;  // operand stack depth a continue leaves
};

// A nested function held in a local: after each later store into a local it captured,
// rebind_upvalue refreshes the function's copy.
struct ClosureBinding {
  std::uint32_t slot = 0;
  std::vector<Symbol> names;  // the function's captures when it was made
};

struct FunctionState {
  FunctionState* parent = nullptr;    // the function this one is nested in; null for a module body
  std::uint32_t function_index = 0;   // its position among the module's functions
  std::vector<std::uint8_t> code;     // the bytecode written so far
  std::vector<LineEntry> lines;       // where each run of code starts on a new source line
  std::unordered_map<Symbol, std::uint32_t> locals;  // name -> slot of every named local, parameters first
  std::vector<Symbol> local_order;                    // names by slot
  std::unordered_set<Symbol> declared_globals;        // names a `global` statement gave the module
  std::vector<Symbol> captures;  // names captured from enclosing functions; a capture's index is its position
  std::vector<LoopRecord> loops;  // the loops around the code being written, innermost last
  std::int32_t depth = 0;         // operand stack height after the last instruction written
  std::int32_t max_depth = 0;     // the highest depth reached; the stack need where measuring fails
  std::uint32_t temps_in_use = 0;  // temporaries live above the named locals right now
  std::uint32_t max_temps = 0;     // the most live at once, added to the local count
  bool is_module_body = false;     // a module body: its names are the module's globals
  const Scope* scope = nullptr;    // what a def binds; null for a module body and a lambda
  Symbol module_name = SymbolTable::kEmpty;  // the module whose globals plain names reach
  std::vector<ClosureBinding> closures;  // nested functions to rebind after stores into their captures
  std::unordered_map<Symbol, std::uint32_t> comprehension_bindings;  // name -> temporary slot
  std::size_t last_instruction = SIZE_MAX;  // offset of the last opcode written
};

// Local slots are one byte wide in the bytecode, temporaries included.
inline constexpr std::uint32_t kMaxLocals = 256;

enum class NameKind : std::uint8_t { local, capture, global, module };

struct ResolvedName {
  NameKind kind = NameKind::global;
  std::uint32_t slot = 0;  // local slot or capture index
  std::uint32_t name = 0;  // names index for a global or module
  bool named_local = false;  // a local through the function's own locals (not a comprehension)
};

class Compiler {
 public:
  Compiler(SymbolTable& symbols, Arena& scratch);

  // Package set-up and module bodies (compile_package.cpp).
  void set_up_package(const std::vector<PackageModule>& modules);
  void compile_module_body(const PackageModule& module, std::uint16_t index);
  Module finish_package(const std::vector<PackageModule>& modules);

  // Emission (compiler_emit.cpp).
  void emit(Opcode op);
  void emit_u8(Opcode op, std::uint32_t operand);
  void emit_small_int(std::int32_t value);
  void emit_u16(Opcode op, std::uint32_t operand);
  void emit_u16_u8(Opcode op, std::uint32_t first, std::uint32_t second);
  void emit_u8_u8(Opcode op, std::uint32_t first, std::uint32_t second);
  void emit_rebind_upvalue(std::uint32_t closure_slot, std::uint32_t capture, std::uint32_t value_slot);
  void emit_make_function_op(std::uint32_t function, std::uint32_t defaults, std::uint32_t captures);
  void emit_call_keyword(std::uint32_t positional, std::uint32_t keywords, std::uint32_t constant);
  std::size_t emit_jump(Opcode op);  // returns the operand position
  void patch_jump(std::size_t operand_position);
  void emit_jump_back(std::size_t target);
  void mark_position(const Node* node);
  void set_depth(std::int32_t depth) { current->depth = depth; }
  std::int32_t depth() const { return current->depth; }
  std::size_t code_size() const { return current->code.size(); }

  std::uint32_t intern_name(std::string_view text);
  std::uint32_t symbol_name(Symbol symbol);
  std::uint32_t global_name(Symbol module, Symbol name);
  std::int64_t find_name(std::string_view text) const;
  std::uint32_t add_constant(const Constant& constant);
  std::uint32_t int_constant(std::int64_t value);
  std::uint32_t float_constant(double value);
  std::uint32_t string_constant(std::string_view text);

  void report(DiagnosticCode code, std::string_view detail = {});
  void report_at(DiagnosticCode code, const SourceSpan& span, std::string_view detail = {});

  // Scopes and names (compiler_scopes.cpp).
  std::uint32_t declare_local(Symbol name, const SourceSpan& span);
  std::uint32_t new_temp(const SourceSpan& span);
  void release_temp();
  // Declares what a def's scope binds (through every nested block) as the current
  // function's locals, in source order, and its global statements as the
  // function's globals.
  void collect_locals(const Scope& scope);
  ResolvedName resolve(Symbol name);
  bool is_variable(Symbol name) const;
  void load_name(Symbol name, const SourceSpan& span);
  void store_name(Symbol name, const SourceSpan& span);
  void delete_name(Symbol name, const SourceSpan& span);
  // The module or engine namespace a plain name node stands for, or kEmpty.
  Symbol module_target(const Node* node) const;
  bool names_module(const Node* node) const { return module_target(node) != SymbolTable::kEmpty; }
  void enter_import(const Node* statement);

  // Components, declared and implied (compiler_components.cpp).
  void collect_components(const std::vector<PackageModule>& modules);
  void collect_settings(const std::vector<PackageModule>& modules);

  // Statements and functions (compiler_statements.cpp).
  void compile_block(const NodeList& statements);
  void compile_statement(const Node* statement);
  void assign_to(const Node* target, const SourceSpan& span);
  // The prologue every def and lambda shares: a new function in the module, its
  // state made current (nested in the one being compiled) and its parameters
  // declared as its first locals. Answers the function's index in the module.
  std::uint32_t open_function(FunctionState& state, const ArenaArray<Parameter>& params);
  void compile_function(const FunctionNode* node);
  void compile_lambda(const LambdaNode* node);
  void finish_function(FunctionState& state, std::uint32_t name, std::uint32_t param_count,
                       std::uint32_t first_line);

  // Expressions (compiler_expressions.cpp).
  void compile_expression(const Node* node);

  Module module;                     // the package's compiled form, written as compiling goes
  SymbolTable& symbols;              // the symbols every tree of the package was parsed with
  Arena& arena;                      // scratch for the trees of f-string fields parsed while compiling
  FunctionState* current = nullptr;  // the function whose code is being written
  std::uint16_t current_module = 0;  // index of the module being compiled, named in its diagnostics
  ModuleScopes scopes;               // the scopes of the module being compiled and what they bind

  std::unordered_set<Symbol> module_names;                    // the package's module names
  std::unordered_map<Symbol, std::uint16_t> top_level_owner;  // name -> first module binding it at its top level
  std::vector<Symbol> module_symbols;                         // module index -> name
  std::unordered_set<Symbol> module_top_level;  // names the module being compiled binds as its own globals
  std::unordered_map<Symbol, Symbol> aliases;            // import alias -> module or namespace
  std::unordered_map<Symbol, std::uint32_t> imported;    // from-import binding -> names index
  std::unordered_set<Symbol> plain_globals;  // engine globals and builtins, addressed by their plain names
  std::unordered_set<Symbol> namespaces;     // the engine namespaces (world, time, input, ...)
  std::unordered_map<Symbol, std::uint32_t> component_index;  // component name -> index in module.components

 private:
  void write_u8(std::uint32_t value) { current->code.push_back(static_cast<std::uint8_t>(value)); }
  void write_u16(std::uint32_t value) {
    write_u8(value & 0xFFu);
    write_u8((value >> 8) & 0xFFu);
  }
  void begin_instruction(Opcode op);
  void apply_effect(Opcode op, std::uint32_t operand);
  // The operand when it fits in `limit`; otherwise the overflow is reported and 0 written.
  std::uint32_t fit(Opcode op, int field, std::uint32_t value, std::uint32_t limit);
  bool write_branch(std::size_t operand_position, std::int64_t distance);

  // Statement helpers.
  void compile_if(const IfNode* node);
  void compile_while(const WhileNode* node);
  void compile_for(const ForNode* node);
  void compile_loop_exit(bool is_break);
  void compile_del(const DelNode* node);
  void compile_assert(const AssertNode* node);
  void assign_attribute(const AttributeNode* target);
  void assign_sequence(const NodeList& items, const SourceSpan& span);
  void emit_make_function(std::uint32_t function, const ArenaArray<Parameter>& params,
                          const std::vector<Symbol>& captures);

  // Component helpers.
  // A component no module declares, implied by the dict displays assigned to an
  // attribute of its name (e.Health = {"hp": 3}), and one of its fields.
  struct ImpliedField {
    Symbol name = SymbolTable::kEmpty;
    FieldType type = FieldType::integer;  // the type of its values so far
    bool typed = false;                   // false until a value of a known type is seen
  };
  struct ImpliedComponent {
    std::vector<ImpliedField> fields;  // first-seen order
    std::unordered_map<Symbol, std::size_t> positions;  // field name -> index in fields
    bool mixed = false;  // its dicts disagree, so no component is implied
  };
  bool field_type_of(const Node* annotation, ComponentFieldDef* field) const;
  void scan_for_components(const Node* node);
  // Binds a declared component's name to a function that makes the dict of its
  // fields, which world.spawn and an entity's attribute take as the component.
  void compile_component_maker(const ComponentNode* node);
  void take_dict_fields(Symbol component, const DictNode* dict);

  // Comprehensions and f-strings.
  void compile_comprehension(const Node* node);
  void compile_fstring(std::string_view text, bool raw);
  void compile_fstring_field(std::string_view field, bool raw, std::string& pending, std::uint32_t& pieces,
                             bool& last_is_literal);

  // Expression helpers.
  void compile_literal(const LiteralNode* node);
  void compile_attribute(const AttributeNode* node);
  void compile_call(const CallNode* node);
  void compile_spread_call(const CallNode* node);
  void compile_tuple(const TupleNode* node);
  void compile_items(const NodeList& items, Opcode build);
  void compile_dict(const DictNode* node);
  void compile_compare(const CompareNode* node);
  void compile_boolop(const BoolOpNode* node);
  void compile_conditional(const ConditionalNode* node);
  // Compiles a test that only decides a jump: the jumps it makes when its truth is
  // `jump_when` are added to `jumps`, to be patched to the target; otherwise it
  // falls through. The stack is as it was before, either way.
  void compile_test_jump(const Node* node, bool jump_when, std::vector<std::size_t>* jumps);
  void compile_chained_test(const CompareNode* node, std::vector<std::size_t>* jumps);
  bool component_field(const AttributeNode* node, std::uint32_t* component, std::uint32_t* field) const;
  const std::uint32_t* component_of(Symbol name) const;
  bool foldable(const Node* node, std::uint32_t* depth, std::uint64_t* size) const;
  std::uint32_t fold_constant(const Node* node);

  // Top-level name -> the first dict display assigned to it.
  std::unordered_map<Symbol, const DictNode*> dict_bindings_;
  std::unordered_map<Symbol, ImpliedComponent> component_candidates_;  // component name -> its implied fields
  std::uint32_t fstring_depth_ = 0;  // f-strings being compiled, nested specs included
  TextIndex name_index_;             // text -> index in module.names
  std::vector<std::uint32_t> symbol_names_;  // symbol -> names index + 1, 0 when not yet
  std::unordered_map<std::uint64_t, std::uint32_t> dotted_names_;  // (module, name) symbols -> names index
  std::unordered_map<std::string, std::uint32_t> constant_index_;  // a constant's key -> index in the pool
  SourceSpan span_;  // the node being compiled, where diagnostics point
  Symbol name_dunder_ = SymbolTable::kEmpty;   // "__name__"
  Symbol tavlo_module_ = SymbolTable::kEmpty;  // "tavlo", whose members are engine names

  friend class SpanScope;
};

// Points diagnostics at a node while it is compiled, and back at the enclosing one after.
class SpanScope {
 public:
  // Inside an f-string field the nodes' own positions are those of the field's text,
  // so diagnostics keep pointing at the f-string.
  SpanScope(Compiler& compiler, const SourceSpan& span) : compiler_(compiler), saved_(compiler.span_) {
    if (compiler.fstring_depth_ == 0) compiler.span_ = span;
  }
  ~SpanScope() { compiler_.span_ = saved_; }
  SpanScope(const SpanScope&) = delete;
  SpanScope& operator=(const SpanScope&) = delete;

 private:
  Compiler& compiler_;
  SourceSpan saved_;
};

}  // namespace tavlo_script

namespace tavlo_script {

// The instruction of a binary or augmented operator; false for a code outside the table.
bool binary_opcode(BinaryOp op, Opcode* out);
// The instruction of a comparison operator.
Opcode compare_opcode(CompareOp op);

}  // namespace tavlo_script
