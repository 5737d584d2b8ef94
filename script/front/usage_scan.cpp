/*
 * Walks the syntax tree of one module and adds to its interface the components that assignments
 * imply, the storage keys that calls name, and the engine paths the code uses. scan_module_usage
 * passes the top-level statements to one UsageScan, whose visit recurses through them while
 * keeping a stack of function and lambda scopes. An engine name counts only when neither that
 * stack nor a top-level definition hides it, so a scope must be on the stack before its body is
 * visited and off it afterwards. Once all statements are visited, finish hands the gathered
 * results to the interface.
 */
#include "script/front/usage_scan.h"

#include <set>
#include <string>
#include <vector>

#include "script/bridge/native_registry.h"
#include "script/front/name_tables.h"

namespace tavlo_script {
namespace {

using Scope = std::unordered_set<Symbol>;

constexpr std::string_view kAny = "any";

// Calls of these plain names give a dict value their own name as its field type.
constexpr std::string_view kConstructorTypes[] = {"int",      "float",   "bool",     "str",     "list",
                                                  "dict",     "Vector2", "Vector2i", "Vector3", "Vector3i",
                                                  "Vector4",  "Vector4i", "Color"};

// Unpacks nested targets, so `a, (b, *c)` adds a, b and c. Attribute and subscript targets match
// no branch and add nothing, because `a.x = 1` binds no new name.
void bind_target(const Node* target, Scope& scope) {
  if (const auto* name = node_as<NameNode>(target)) {
    scope.insert(name->name);
  } else if (const auto* tuple = node_as<TupleNode>(target)) {
    for (const Node* item : tuple->items) bind_target(item, scope);
  } else if (const auto* list = node_as<ListNode>(target)) {
    for (const Node* item : list->items) bind_target(item, scope);
  } else if (const auto* starred = node_as<StarredNode>(target)) {
    bind_target(starred->value, scope);
  }
}

// Every name a function body binds anywhere, nested blocks included, is local to
// the whole body. Nested functions bind only their own name.
void declare_locals(const Node* node, Scope& scope) {
  // A lambda is not entered: its parameters belong to a scope of its own, which visit pushes when
  // it gets there.
  if (node == nullptr || node->kind == NodeKind::lambda) return;
  if (const auto* function = node_as<FunctionNode>(node)) {
    scope.insert(function->name);
    return;
  }
  if (const auto* assignment = node_as<AssignNode>(node)) {
    for (const Node* target : assignment->targets) bind_target(target, scope);
  } else if (const auto* augmented = node_as<AugAssignNode>(node)) {
    bind_target(augmented->target, scope);
  } else if (const auto* loop = node_as<ForNode>(node)) {
    bind_target(loop->target, scope);
  }
  // Going on into the children finds bindings inside nested blocks, such as an assignment in the
  // body of a loop.
  for_each_child(node, [&scope](const Node* child) { declare_locals(child, scope); });
}

// Serves one module: results pile up over the calls to visit, and finish comes once, last. The
// symbol table and the top-level names are held by reference and must outlive the scan.
class UsageScan {
 public:
  UsageScan(const SymbolTable& symbols, const TopLevelNames& names) : symbols_(symbols), names_(names) {
    // The set holds views, so the texts behind these names have to outlive the scan.
    for (std::string_view global : tavlo_global_names()) globals_.insert(global);
  }

  // Cases that return have dealt with their children themselves; cases that break go on to the
  // general walk over the children at the end.
  void visit(const Node* node) {
    if (node == nullptr) return;
    switch (node->kind) {
      case NodeKind::function: {
        const auto* function = static_cast<const FunctionNode*>(node);
        Scope scope = parameter_scope(function->params);
        // Locals of the whole body are gathered before any statement is visited. A name read in
        // the first statement and assigned in the third is therefore local in both.
        for (const Node* statement : function->body) declare_locals(statement, scope);
        scopes_.push_back(std::move(scope));
        for (const Node* statement : function->body) visit(statement);
        scopes_.pop_back();
        return;
      }
      case NodeKind::lambda: {
        const auto* lambda = static_cast<const LambdaNode*>(node);
        // parameter_scope finishes before the push, so default values are visited while the
        // lambda's own parameters are not yet on the stack.
        scopes_.push_back(parameter_scope(lambda->params));
        visit(lambda->body);
        scopes_.pop_back();
        return;
      }
      case NodeKind::assignment: {
        const auto* assignment = static_cast<const AssignNode*>(node);
        // After this the general walk still visits targets and value, so engine names inside the
        // assigned value are recorded as uses as well.
        for (const Node* target : assignment->targets) infer_component(target, assignment->value);
        break;
      }
      case NodeKind::call: note_storage_key(static_cast<const CallNode*>(node)); break;
      case NodeKind::name:
      case NodeKind::attribute: {
        // A dotted path is taken whole; only a chain broken by a call, subscript or
        // literal is looked into piece by piece.
        std::string path;
        const NameNode* root = nullptr;
        if (dotted_path(node, path, root)) {
          // Returning here keeps the children unvisited; otherwise `a.b.c` would also be noted as
          // `a.b` and as `a`.
          note_use(path, root);
          return;
        }
        break;
      }
      default: break;
    }
    for_each_child(node, [this](const Node* child) { visit(child); });
  }

  // Components are appended to those already in the interface, while storage and uses replace what
  // was there. The components are moved out, so a second call would append emptied ones.
  void finish(ModuleInterface& interface) {
    for (InterfaceComponent& component : inferred_) interface.components.push_back(std::move(component));
    interface.storage.assign(storage_.begin(), storage_.end());
    interface.uses.assign(uses_.begin(), uses_.end());
  }

 private:
  // Defaults are read in the scope around the function; the parameters then start its own.
  Scope parameter_scope(const ArenaArray<Parameter>& parameters) {
    Scope scope;
    for (const Parameter& parameter : parameters) {
      visit(parameter.default_value);
      scope.insert(parameter.name);
    }
    return scope;
  }

  // Recurses down to the leftmost name and appends on the way back, so `a.b.c` grows as "a",
  // "a.b", "a.b.c". When the chain starts with anything but a name, it returns false and leaves
  // `path` and `root` as they were.
  bool dotted_path(const Node* node, std::string& path, const NameNode*& root) const {
    if (const auto* name = node_as<NameNode>(node)) {
      path = symbols_.text(name->name);
      root = name;
      return true;
    }
    const auto* attribute = node_as<AttributeNode>(node);
    if (attribute == nullptr || !dotted_path(attribute->object, path, root)) return false;
    path += '.';
    path += symbols_.text(attribute->attribute);
    return true;
  }

  // A global of the engine that no local, parameter or top-level definition hides.
  bool refers_to_engine(const NameNode* root) const {
    // One hit at any depth is enough to hide the name, so the order of the search does not matter.
    // At module level the stack is empty and only the top-level definitions can hide it.
    for (const Scope& scope : scopes_) {
      if (scope.contains(root->name)) return false;
    }
    return !names_.defined.contains(root->name) && globals_.contains(symbols_.text(root->name));
  }

  void note_use(std::string_view path, const NameNode* root) {
    if (!refers_to_engine(root)) return;
    std::string_view used = symbols_.text(root->name);
    // Tries prefixes from short to long, and a later hit replaces an earlier one, so the longest
    // registered path wins. For `a.b.c` with only "a.b" registered, "a.b" is recorded; with
    // nothing registered, just the root "a".
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
      if (registry_.find(path.substr(0, dot)) >= 0) used = path.substr(0, dot);
    }
    if (registry_.find(path) >= 0) used = path;
    // `used` may point into the caller's path, so the set stores its own copy.
    uses_.emplace(used);
  }

  // Takes the key from the first argument of a call whose path begins with "storage.", either a
  // string literal or a name found among the top-level string constants. Any other expression adds
  // no key.
  void note_storage_key(const CallNode* call) {
    std::string path;
    const NameNode* root = nullptr;
    if (!dotted_path(call->callee, path, root) || !path.starts_with("storage.") || !refers_to_engine(root) ||
        call->args.empty()) {
      return;
    }
    if (const auto* literal = node_as<StringNode>(call->args[0])) {
      storage_.emplace(symbols_.text(literal->text));
    } else if (const auto* name = node_as<NameNode>(call->args[0])) {
      auto constant = names_.strings.find(name->name);
      if (constant != names_.strings.end()) storage_.emplace(constant->second);
    }
  }

  void infer_component(const Node* target, const Node* value) {
    const auto* attribute = node_as<AttributeNode>(target);
    // Accepts a single step such as `e.Health = {...}` and turns down `a.b.Health`, whose object
    // is itself an attribute. Tuple and plain name targets fail the first test.
    if (attribute == nullptr || node_as<AttributeNode>(attribute->object) != nullptr) return;
    const DictNode* dict = node_as<DictNode>(value);
    // A name on the right stands for the top-level dict constant of that name, if there is one.
    if (const auto* name = node_as<NameNode>(value)) {
      auto constant = names_.dicts.find(name->name);
      if (constant != names_.dicts.end()) dict = constant->second;
    }
    if (dict == nullptr || dict->keys.empty()) return;
    std::string_view component_name = symbols_.text(attribute->attribute);
    // A component the module declares itself is left alone, so guesses are never added beside its
    // declaration.
    if (names_.declared_components.contains(component_name)) return;
    for (std::uint32_t i = 0; i < dict->keys.count; ++i) {
      const auto* key = node_as<StringNode>(dict->keys[i]);
      if (key == nullptr) continue;
      // The component is created here and not earlier, so a dict without a string key implies
      // none. `e.Health = {"hp": 10, "label": "x"}` gives Health with hp as int and label as str.
      merge_field(component(component_name), symbols_.text(key->text), guess_type(dict->values[i]));
    }
  }

  // Components and their fields are found through indexes: a module may imply many
  // of them, and a dict display may hold many keys.
  std::size_t component(std::string_view name) {
    // The new index is the size before the push. inferred_ and field_index_ must grow together,
    // since one index serves both. An index is returned, not a reference, because later pushes may
    // move the elements.
    auto [position, added] = component_index_.try_emplace(std::string(name), inferred_.size());
    if (added) {
      inferred_.push_back(InterfaceComponent{std::string(name), {}});
      field_index_.emplace_back();
    }
    return position->second;
  }

  // Two different guesses for one field leave it untyped; "any" never overrides a guess.
  void merge_field(std::size_t component, std::string_view name, std::string_view type) {
    std::vector<InterfaceField>& fields = inferred_[component].fields;
    // The stored position is the field's place in `fields`, taken before the push. Fields
    // therefore must not be reordered or removed while the scan runs.
    auto [position, added] = field_index_[component].try_emplace(std::string(name), fields.size());
    if (added) {
      fields.push_back(InterfaceField{std::string(name), std::string(type)});
      return;
    }
    InterfaceField& field = fields[position->second];
    if (field.type == kAny) {
      field.type = type;
    } else if (type != kAny && type != field.type) {
      field.type = kAny;
    }
  }

  // Judges by the form of the value alone and evaluates nothing. The returned views point at
  // string literals, so they stay valid after the tree is gone.
  std::string_view guess_type(const Node* value) const {
    if (value == nullptr) return kAny;
    switch (value->kind) {
      case NodeKind::literal:
        switch (static_cast<const LiteralNode*>(value)->value.tag) {
          case Tag::number: return "float";
          case Tag::integer: return "int";
          case Tag::boolean: return "bool";
          default: return kAny;
        }
      case NodeKind::string:
      case NodeKind::fstring: return "str";
      case NodeKind::list: return "list";
      case NodeKind::dict: return "dict";
      case NodeKind::call: {
        const auto* callee = node_as<NameNode>(static_cast<const CallNode*>(value)->callee);
        // Only a call by plain name can match a constructor; a dotted callee gives "any".
        if (callee == nullptr) return kAny;
        std::string_view text = symbols_.text(callee->name);
        for (std::string_view type : kConstructorTypes) {
          if (type == text) return type;
        }
        return kAny;
      }
      case NodeKind::unary: {
        const auto* unary = static_cast<const UnaryNode*>(value);
        // `not x` is a bool whatever x is. Other unary operators keep the operand's type, so a
        // minus before an integer literal gives int.
        return unary->op == UnaryOp::logical_not ? "bool" : guess_type(unary->operand);
      }
      default: return kAny;
    }
  }

  const SymbolTable& symbols_;
  const TopLevelNames& names_;
  std::unordered_set<std::string_view> globals_;
  NativeRegistry registry_;
  // Innermost last, and empty while module-level code outside functions and lambdas is visited.
  std::vector<Scope> scopes_;
  std::vector<InterfaceComponent> inferred_;  // in the order first met
  std::unordered_map<std::string, std::size_t> component_index_;
  std::vector<std::unordered_map<std::string, std::size_t>> field_index_;  // one per inferred component
  std::set<std::string> storage_;  // std::string orders by unsigned bytes
  std::set<std::string> uses_;
};

}  // namespace

// `names` must be complete before the call: the scan only reads it, both to tell which engine
// names are hidden and to look up string and dict constants.
void scan_module_usage(const ModuleNode& module, const SymbolTable& symbols, const TopLevelNames& names,
                       ModuleInterface& interface) {
  UsageScan scan(symbols, names);
  for (const Node* statement : module.body) scan.visit(statement);
  scan.finish(interface);
}

}  // namespace tavlo_script
