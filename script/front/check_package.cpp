// The checker's entry points and the order of its passes: package tables first
// (members, signatures, own names, components, dict attributes), then one walk per
// module with its import, settings, statement and mechanic rules.

#include <string>

#include "script/front/checker_state.h"
#include "script/front/name_tables.h"
#include "script/front/settings.h"
#include "script/front/statement_walk.h"

namespace tavlo_script {
namespace {

// Diagnostics name their module with 16 bits.
constexpr std::size_t kMostModules = 65536;

// Interning gives every listed word a symbol even when no module mentions it, so membership tests
// compare symbols rather than text.
SymbolSet interned_set(SymbolTable& symbols, const std::vector<std::string_view>& texts) {
  SymbolSet set;
  for (std::string_view text : texts) set.insert(symbols.intern(text));
  return set;
}

// Counts parameters as required up to the first one with a default. For def f(a, b, c=1) this
// gives required 2, positions a 0, b 1, c 2, and params_text "a, b, c".
Signature signature_of(const FunctionNode* function, SymbolTable& symbols) {
  Signature signature;
  std::string text;
  bool counting_required = true;
  for (const Parameter& param : function->params) {
    counting_required = counting_required && param.default_value == nullptr;
    if (counting_required) signature.required += 1;
    // The size is read before the push below, so it is this parameter's own index.
    signature.positions.emplace(param.name, static_cast<std::uint32_t>(signature.params.size()));
    signature.params.push_back(param.name);
    if (!text.empty()) text += ", ";
    text += symbols.text(param.name);
  }
  // Interned so that the text is held by the symbol table, not by the local string that ends with
  // this call.
  signature.params_text = symbols.text(symbols.intern(text));
  return signature;
}

// The plain name of a declaration statement (name: annotation, or one plain target), or kEmpty.
Symbol declared_name(const Node* statement) {
  if (const auto* expression = node_as<ExprStmtNode>(statement)) {
    const auto* name = node_as<NameNode>(expression->value);
    return name != nullptr ? name->name : SymbolTable::kEmpty;
  }
  const auto* assignment = node_as<AssignNode>(statement);
  if (assignment == nullptr || assignment->targets.count != 1) return SymbolTable::kEmpty;
  const auto* name = node_as<NameNode>(assignment->targets[0]);
  return name != nullptr ? name->name : SymbolTable::kEmpty;
}

// For "a.b.c" this gives "a". Without a dot, find gives npos and substr returns the whole name.
std::string_view root_of(std::string_view dotted) { return dotted.substr(0, dotted.find('.')); }

}  // namespace

// Every word the rules compare against is interned here, before any module is walked.
// check_imports relies on it: it looks roots up with find, and a refused root must already have a
// symbol.
Checker::Checker(SymbolTable& symbols, const CheckOptions& options) : symbols_(symbols), options_(options) {
  engine_globals_ = interned_set(symbols_, tavlo_global_names());
  builtins_ = interned_set(symbols_, builtin_names());
  refused_ = interned_set(symbols_, refused_modules());
  scalar_types_ = interned_set(symbols_, {"int", "float", "bool", "str", "Entity"});
  vector_types_ = interned_set(symbols_, {"Vector2", "Vector2i", "Vector3", "Vector3i", "Vector4", "Vector4i", "Color"});
  storage_key_calls_ = interned_set(symbols_, {"save", "load", "has", "delete"});
  const std::pair<Symbol Checker::*, std::string_view> words[] = {
      {&Checker::list_, "list"},        {&Checker::dict_, "dict"},       {&Checker::tavlo_, "tavlo"},
      {&Checker::math_, "math"},        {&Checker::tune_, "tune"},       {&Checker::dunder_name_, "__name__"},
      {&Checker::world_, "world"},      {&Checker::get_, "get"},         {&Checker::print_, "print"},
      {&Checker::storage_, "storage"},  {&Checker::net_, "net"},         {&Checker::storage_clear_, "clear"},
  };
  for (const auto& [member, text] : words) this->*member = symbols_.intern(text);
  // Mechanics stay as text, since check_module compares them with the module's name byte for byte.
  for (const std::string& mechanic : options_.mechanic_modules) mechanic_names_.insert(mechanic);
}

// Adds one finding, stamped with the position of the module being checked. The detail is interned
// because callers pass strings that end with their call, while the diagnostic keeps only a view.
void Checker::report(DiagnosticCode code, const SourceSpan& span, std::string_view detail) {
  std::string_view message = detail.empty() ? std::string_view() : symbols_.text(symbols_.intern(detail));
  result_.diagnostics.push_back(Diagnostic{code, span, message, module_position_});
  if (severity(code) == Severity::warning) {
    result_.warnings += 1;
  } else {
    result_.errors += 1;
  }
}

// Each pass needs the tables of the passes before it complete for the whole package, which is why
// they are separate loops. The result is moved out at the end, so a Checker serves one run.
CheckResult Checker::run(const std::vector<PackageModule>& modules) {
  // Positions 0 to 65535 fit the 16-bit field, so 65536 modules still pass and one more is refused
  // before any work is done.
  if (modules.size() > kMostModules) {
    report(DiagnosticCode::not_compiled, SourceSpan{0, 1, 1, 0}, "module count above 65536");
    return std::move(result_);
  }
  // Sized once, so that scopes_[i] belongs to modules[i] and the pointer check_module takes into
  // this vector stays valid. A module without a tree keeps an empty entry.
  scopes_.resize(modules.size());
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node != nullptr) build_module_tables(modules[i], scopes_[i]);
  }
  for (const PackageModule& module : modules) {
    if (module.node != nullptr) collect_own_names(module);
  }
  collect_component_fields(modules);
  for (const PackageModule& module : modules) {
    if (module.node == nullptr) continue;
    // Needs dict_names_ from every module, so that a dict named in a later module also counts for
    // an attribute assigned in an earlier one.
    for (const Node* statement : module.node->body) collect_dict_attributes(statement);
  }
  // A star import binds the members of the module it names, as its own body binds them.
  for (ModuleScopes& scopes : scopes_) {
    // The members come from module_members_, copied before any star import was bound, so the
    // result does not depend on the order of the modules. Null tells the binder that the package
    // has no such module.
    scopes.bind_star_imports([this](Symbol module) -> const SymbolSet* {
      auto members = module_members_.find(module);
      return members != module_members_.end() ? &members->second : nullptr;
    });
  }
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node != nullptr) check_module(modules[i], static_cast<std::uint16_t>(i));
  }
  return std::move(result_);
}

// Fills the module's scopes, its member set and its signature table. The table is stored even when
// it is empty, so callee_signature can look up a project module with at().
void Checker::build_module_tables(const PackageModule& module, ModuleScopes& scopes) {
  const Symbol name = symbols_.intern(module.name);
  scopes = bind_module(module.node->body, symbols_);
  const Scope& body = scopes.module();
  module_members_[name] = body.names;

  // Only functions bound once at the top level and never rebound keep a signature:
  // any other binding of the name, or a global declaration of it anywhere, rebinds it.
  SignatureTable table;
  // Starts with the names that nested scopes declare global, since any of those scopes may assign
  // them while running.
  SymbolSet rebound = scopes.globals_below(body);
  for (const Node* statement : module.node->body) {
    const auto* function = node_as<FunctionNode>(statement);
    if (function == nullptr || function->name == SymbolTable::kEmpty) continue;
    // A second def of the same name makes the signature ambiguous: the name is marked here and the
    // first def's entry is erased below.
    if (table.contains(function->name)) {
      rebound.insert(function->name);
    } else {
      table.emplace(function->name, signature_of(function, symbols_));
    }
  }
  for (const Binding& binding : body.bindings) {
    // A def inside an if or try block counts as a rebinding, because whether it runs is not known.
    // With def f(a) at the top and another def f(a, b) under an if, calls of f are not held
    // against either.
    const bool top_level_def = binding.kind == BindingKind::function && !binding.in_block;
    // A star import is left out because its binding carries the module's name, not a name it
    // binds.
    if (!top_level_def && binding.kind != BindingKind::import_all) rebound.insert(binding.name);
  }
  // The loop variable hides the module's name only inside this loop; the line after it uses the
  // module's again.
  for (Symbol name : rebound) table.erase(name);
  signatures_[name] = std::move(table);
}

// Notes the top-level defs and assigned names that equal a project module's name, which check_name
// and check_module_member later gate. The same walk fills dict_names_, one set shared by all
// modules.
void Checker::collect_own_names(const PackageModule& module) {
  SymbolSet& own = own_names_[symbols_.intern(module.name)];
  for (const Node* statement : module.node->body) {
    if (const auto* function = node_as<FunctionNode>(statement)) {
      if (is_project_module(function->name)) own.insert(function->name);
      continue;
    }
    const auto* assignment = node_as<AssignNode>(statement);
    if (assignment == nullptr) continue;
    for (const Node* target : assignment->targets) {
      const auto* name = node_as<NameNode>(target);
      if (name != nullptr && is_project_module(name->name)) own.insert(name->name);
    }
    // Only a single target counts: stats = {} notes stats, while a = b = {} notes neither name.
    if (assignment->targets.count == 1 && node_as<DictNode>(assignment->value) != nullptr) {
      if (const auto* name = node_as<NameNode>(assignment->targets[0])) dict_names_.insert(name->name);
    }
  }
}

void Checker::collect_component_fields(const std::vector<PackageModule>& modules) {
  for (const auto& [component, fields] : package_components(modules, symbols_)) {
    // The lookup creates the entry, so a component without fields still has an empty set.
    SymbolSet& set = component_fields_[symbols_.intern(component)];
    for (const std::string& field : fields) set.insert(symbols_.intern(field));
  }
}

// Walks the whole tree, defs included, and notes attributes that are assigned a dict display or a
// name in dict_names_. Only the attribute's name is kept: after e.stats = {}, component_like
// accepts stats on other objects too.
void Checker::collect_dict_attributes(const Node* node) {
  if (const auto* assignment = node_as<AssignNode>(node)) {
    const auto* value_name = node_as<NameNode>(assignment->value);
    const bool dict_value = node_as<DictNode>(assignment->value) != nullptr ||
                            (value_name != nullptr && dict_names_.contains(value_name->name));
    if (dict_value) {
      for (const Node* target : assignment->targets) {
        if (const auto* attribute = node_as<AttributeNode>(target)) dict_attributes_.insert(attribute->attribute);
      }
    }
  }
  for_each_child(node, [this](const Node* child) { collect_dict_attributes(child); });
}

// Sets the per-module state that the rules read, runs them, then clears it. The position must be
// set before the first report, and module_scopes_ before any walk that opens a scope.
void Checker::check_module(const PackageModule& module, std::uint16_t position) {
  module_text_ = module.name;
  module_symbol_ = symbols_.intern(module.name);
  module_position_ = position;
  loop_depth_ = 0;
  function_depth_ = 0;
  const NodeList& body = module.node->body;

  check_imports(body);
  module_scopes_ = &scopes_[position];
  CheckScope scope;
  scope.bound = &module_scopes_->module();
  check_hidden_modules(scope, nullptr, {});

  // Must be known before check_block, since check_module_member excuses mechanics from the load
  // order rule.
  is_mechanic_ = mechanic_names_.contains(module.name);

  check_settings(body);
  check_block(body, scope);
  if (is_mechanic_) {
    // The mechanic rules take a second walk over the same body, so their findings follow the
    // general ones.
    start_mechanic(body);
    for (const Node* statement : body) check_mechanic_node(statement, 0);
  }

  module_text_ = {};
  module_symbol_ = SymbolTable::kEmpty;
  is_mechanic_ = false;
  mechanic_ = MechanicState{};
}

void Checker::check_imports(const NodeList& body) {
  for (const Node* statement : body) {
    if (const auto* import = node_as<ImportNode>(statement)) {
      bool refused = false;
      for (const ImportName& item : import->names) {
        // For import a.b the root is a. find gives kEmpty for a root that was never interned,
        // which therefore cannot be a refused one.
        Symbol root = symbols_.find(root_of(symbols_.text(item.name)));
        refused = refused || (root != SymbolTable::kEmpty && refused_.contains(root));
      }
      // A refused root is reported by the statement rules, once per module name.
      if (!refused) report(DiagnosticCode::unnecessary_import, statement->span);
      continue;
    }
    const auto* from = node_as<FromImportNode>(statement);
    if (from == nullptr || from->module == SymbolTable::kEmpty) continue;
    // The engine's names and the project's modules are visible without an import. A refused module
    // falls through both branches and gets no finding here.
    if (from->module == tavlo_ || from->module == math_ || is_project_module(from->module)) {
      report(DiagnosticCode::unnecessary_import, statement->span);
    } else if (!refused_.contains(from->module)) {
      report(DiagnosticCode::module_not_available, statement->span, symbols_.text(from->module));
    }
  }
}

// Works in two passes: the first gathers the module's settings, the second looks for assignments
// to them. Two passes are needed so that an assignment standing above its setting is found as
// well.
void Checker::check_settings(const NodeList& body) {
  setting_names_.clear();
  for (const Node* statement : body) {
    Setting setting;
    DiagnosticCode code = DiagnosticCode::none;
    SourceSpan span;
    const SettingRead read = read_setting(statement, symbols_, setting, code, span);
    if (read == SettingRead::not_a_setting) continue;
    // Marked even when refused, so that the second pass does not treat the setting's own line as
    // an assignment.
    setting_statements_.insert(statement);
    const std::string_view name = symbols_.text(declared_name(statement));
    if (read == SettingRead::refused) {
      // A refused setting does not enter setting_names_, so later assignments to its name are not
      // reported.
      report(code, span, name);
    } else if (!setting_names_.insert(setting.name).second) {
      // The insert failed, so an earlier statement already declared this setting.
      report(DiagnosticCode::setting_assigned, statement->span, name);
    }
  }
  if (setting_names_.empty()) return;
  // Top-level code that assigns a setting would undo what the person set while playing.
  auto check_target = [this](const NameNode* name) {
    if (setting_names_.contains(name->name)) {
      report(DiagnosticCode::setting_assigned, name->span, symbols_.text(name->name));
    }
  };
  for (const Node* statement : body) {
    if (setting_statements_.contains(statement)) continue;
    if (const auto* assignment = node_as<AssignNode>(statement)) {
      // Each name inside a target is tested, so unpacking into several names reports only those
      // that are settings. Blocks nested in the body are not entered here.
      for (const Node* target : assignment->targets) for_each_target_name(target, check_target);
    } else if (const auto* augmented = node_as<AugAssignNode>(statement)) {
      for_each_target_name(augmented->target, check_target);
    }
  }
}

CheckResult check_package(const std::vector<PackageModule>& modules, SymbolTable& symbols,
                          const CheckOptions& options) {
  Checker checker(symbols, options);
  return checker.run(modules);
}

CheckResult check_package(const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  // Default options name no mechanics and no target version, so needs_version is still worked out
  // but no use is reported as too new.
  return check_package(modules, symbols, CheckOptions{});
}

CheckResult check(const ModuleNode* module, SymbolTable& symbols) {
  // Without a tree there is nothing to check, and the result has no findings and zero counts.
  if (module == nullptr) return CheckResult{};
  return check_package({PackageModule{"main", module}}, symbols);
}

}  // namespace tavlo_script
