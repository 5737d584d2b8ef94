#pragma once
// Name resolution of one module, done once and read by the compiler, the checker and
// type inference: the scopes of the module (its body, each def, lambda and
// comprehension), what each one binds, in source order and by kind, which names it
// declares global, and the names a star import brings in once the package's modules
// are known. Each pass keeps its own per-pass state (slots and captures in the
// compiler, flow facts in the checker, types in inference) and asks this result
// where a name is bound.

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/front/source_span.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"

namespace tavlo_script {

using SymbolSet = std::unordered_set<Symbol>;

enum class ScopeKind : std::uint8_t { module = 0, function = 1, lambda = 2, comprehension = 3 };

enum class BindingKind : std::uint8_t {
  parameter,      // a parameter of the def or lambda whose scope this is
  target,         // a plain name an assignment, augmented assignment, for or comprehension clause binds
  function,       // the name of a def
  component,      // the name of a component declaration
  global,         // a name of a global statement: declared, not bound
  import_module,  // import m (binds the text of m up to its first ".") or import m as a (binds a)
  import_member,  // from m import x (binds x) or from m import x as a (binds a)
  import_all,     // from m import *: binds the members of m once they are known; name is m
  handler,        // the name of "except ... as name"
};

struct Binding {
  BindingKind kind = BindingKind::target;
  Symbol name = SymbolTable::kEmpty;  // the name bound, declared global, or (import_all) the module
  SourceSpan span;                    // the name node, parameter or import item; a def's or component's statement
  bool in_block = false;  // inside the block of an if, while, for or try rather than directly in the scope's body
  bool in_try = false;    // inside a try statement, whose blocks may never run
};

struct Scope {
  ScopeKind kind = ScopeKind::module;
  const Node* node = nullptr;         // the def, lambda or comprehension; null for the module body
  std::uint32_t parent = 0;           // index of the enclosing scope; the module body is its own
  std::uint32_t end = 0;              // one past the index of the last scope nested in this one
  std::span<const Binding> bindings;  // in source order: parameters first, then the statements' own
                                      // bindings before those of the blocks inside them
  SymbolSet names;    // every name bound here (all bindings but global and import_all); filled
                      // only when all scopes are wanted, as the passes that want defs read bindings
  SymbolSet globals;  // the names declared global here
};

// The scopes of one module in source order, each before the scopes nested in it, so
// that the scopes inside scope i are those from i + 1 up to its end.
class ModuleScopes {
 public:
  ModuleScopes() = default;
  // Scopes point into the bindings they share: moved, never copied.
  ModuleScopes(ModuleScopes&&) noexcept = default;
  ModuleScopes& operator=(ModuleScopes&&) noexcept = default;
  ModuleScopes(const ModuleScopes&) = delete;
  ModuleScopes& operator=(const ModuleScopes&) = delete;

  const Scope& module() const { return scopes_.front(); }
  const std::vector<Scope>& scopes() const { return scopes_; }
  // The scope that a def, lambda or comprehension of this module opens; null for any
  // other node, and for a node of another tree (an f-string field parsed later).
  const Scope* find(const Node* node) const;
  // The names declared global by the scopes nested in this one, at any depth.
  SymbolSet globals_below(const Scope& scope) const;
  // Binds, in every scope with a star import, the members that `members` gives for
  // the imported module (null: a module the package does not have).
  void bind_star_imports(const std::function<const SymbolSet*(Symbol module)>& members);

 private:
  friend class Binder;
  std::vector<Scope> scopes_{1};
  std::vector<Binding> bindings_;  // every scope's bindings, a scope's own together
  std::vector<std::pair<const Node*, std::uint32_t>> by_node_;  // node -> scope index, sorted by node
};

// Which scopes bind_module opens: all of them with their name sets, or only the
// module body's and the defs' with their bindings and globals, which is all that a
// pass needs when it reads no lambda or comprehension (they hold no statements, so
// no def and no global). Finding only the defs walks statements alone, not every
// expression.
enum class ScopesWanted : std::uint8_t { all, defs };

// The scopes of a module body. The symbols are those the tree was parsed with: a
// dotted import binds the symbol of its first part, which the tokenizer interned.
ModuleScopes bind_module(const NodeList& body, const SymbolTable& symbols, ScopesWanted wanted = ScopesWanted::all);

}  // namespace tavlo_script
