// The compiler's entry point: name tables, module bodies in package order, the entry
// function and the final verification.

#include <memory>

#include "script/front/compiler_state.h"
#include "script/front/name_tables.h"
#include "script/front/settings.h"
#include "script/front/binder.h"
#include "script/front/verifier.h"

namespace tavlo_script {
namespace {

// The arena is made on a thread's first call and emptied on every later one, so whatever an
// earlier compilation put in it is gone. Two compilers on one thread must not use it at the same
// time.
Arena& scratch_arena() {
  thread_local std::unique_ptr<Arena> arena;
  if (!arena) arena = std::make_unique<Arena>(262144, ArenaGrowth::growable);
  arena->reset();
  return *arena;
}

}  // namespace

// Runs before collect_settings and compile_module_body, which look up module_symbols by module
// index. A module without a node still gets its symbol, so that positions stay in step.
void Compiler::set_up_package(const std::vector<PackageModule>& modules) {
  for (std::string_view name : tavlo_global_names()) plain_globals.insert(symbols.intern(name));
  for (std::string_view name : builtin_names()) plain_globals.insert(symbols.intern(name));
  for (std::string_view name : native_namespaces()) namespaces.insert(symbols.intern(name));
  for (const PackageModule& package_module : modules) {
    Symbol name = symbols.intern(package_module.name);
    module_names.insert(name);
    module_symbols.push_back(name);
  }
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node == nullptr) continue;
    const auto index = static_cast<std::uint16_t>(i);
    for (const Node* statement : modules[i].node->body) {
      if (const auto* assignment = node_as<AssignNode>(statement)) {
        for (const Node* target : assignment->targets) {
          // The first emplace wins: if modules 0 and 2 both assign x, module 0 owns it. Only plain
          // names in top-level statements count here, so the targets of `a, b = 1, 2` get no
          // owner.
          if (const auto* name = node_as<NameNode>(target)) top_level_owner.emplace(name->name, index);
        }
      } else if (const auto* function = node_as<FunctionNode>(statement)) {
        top_level_owner.emplace(function->name, index);
      }
    }
  }
  // A declared component's maker is found from every module, as the component is;
  // a name that an assignment or a def owns stays theirs.
  for (std::size_t i = 0; i < modules.size(); ++i) {
    // This needs its own pass after the first: with a component Stats in module 0 and a def Stats
    // in module 1, the owner must be 1.
    if (modules[i].node == nullptr) continue;
    for (const Node* statement : modules[i].node->body) {
      const auto* component = node_as<ComponentNode>(statement);
      if (component != nullptr && component->name != SymbolTable::kEmpty) {
        top_level_owner.emplace(component->name, static_cast<std::uint16_t>(i));
      }
    }
  }
}

void Compiler::collect_settings(const std::vector<PackageModule>& modules) {
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node == nullptr) continue;
    for (const Node* statement : modules[i].node->body) {
      Setting setting;
      DiagnosticCode code = DiagnosticCode::none;
      SourceSpan span;
      // A mistaken declaration is the checker's to report; here it is simply no setting.
      if (read_setting(statement, symbols, setting, code, span) != SettingRead::setting) continue;
      // The dotted name keeps settings of the same name in two modules apart.
      module.settings.push_back(ModuleSetting{global_name(module_symbols[i], setting.name), setting.kind,
                                              setting.min, setting.max});
    }
  }
}

void Compiler::compile_module_body(const PackageModule& package_module, std::uint16_t index) {
  // The body takes its place in module.functions before anything in it is compiled, and functions
  // inside it are appended after it. It is held as an index because that growth can move the
  // elements.
  const auto function = static_cast<std::uint32_t>(module.functions.size());
  module.functions.emplace_back();
  FunctionState state;
  state.function_index = function;
  state.is_module_body = true;
  state.module_name = module_symbols[index];
  current = &state;
  current_module = index;

  // The module's own globals: what its body binds (in blocks too) by assignment, for
  // or def, and what the functions in it declare global.
  scopes = bind_module(package_module.node->body, symbols, ScopesWanted::defs);
  module_top_level = scopes.globals_below(scopes.module());
  for (const Binding& binding : scopes.module().bindings) {
    if (binding.kind == BindingKind::target || binding.kind == BindingKind::function) {
      module_top_level.insert(binding.name);
    }
  }
  // One Compiler serves every module, so entries left from the previous module would otherwise
  // still apply in this one.
  aliases.clear();
  imported.clear();
  // Top-level imports are entered before any code is compiled, so a function written above an
  // import is compiled with it already known.
  for (const Node* statement : package_module.node->body) enter_import(statement);

  compile_block(package_module.node->body);
  emit(Opcode::return_nil);
  finish_function(state, symbol_name(state.module_name), 0, 1);
  // state is about to go out of scope, and current must not keep pointing at it.
  current = nullptr;
  module.module_bodies.push_back(function);
  if (package_module.name == "main") module.entry_function = function;
}

Module Compiler::finish_package(const std::vector<PackageModule>& modules) {
  bool has_main = false;
  for (const PackageModule& package_module : modules) {
    has_main = has_main || (package_module.node != nullptr && package_module.name == "main");
  }
  // Without a main module the last compiled body is the entry; in a package of helpers a and b
  // that is b.
  if (!has_main && !module.module_bodies.empty()) module.entry_function = module.module_bodies.back();
  module.stamp = 0;
  module.loops_own_iterators = true;
  Module result = std::move(module);
  // Only a result free of diagnostics is verified: after a reported overflow the code holds 0 in
  // place of the real operand, so checking it would tell nothing new.
  if (result.diagnostics.empty()) {
    VerifyResult verified = verify_module(result);
    if (!verified.ok()) {
      result.add_diagnostic(Diagnostic{DiagnosticCode::not_compiled, SourceSpan{0, 1, 1, 0},
                                       verify_error_message(verified.error), 0});
    }
  }
  return result;
}

Module compile_package(const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  // Diagnostics name their module with 16 bits.
  if (modules.size() > 65536) {
    // Exactly 65536 modules still pass, with indices 0 to 65535. One more would wrap to index 0 in
    // the uint16_t casts.
    Module refused;
    refused.add_diagnostic(
        Diagnostic{DiagnosticCode::not_compiled, SourceSpan{0, 1, 1, 0}, "module count above 65536", 0});
    return refused;
  }
  Compiler compiler(symbols, scratch_arena());
  compiler.set_up_package(modules);
  // Components and settings of the whole package are collected before the first body is compiled,
  // so a body can use those of a later module.
  compiler.collect_components(modules);
  compiler.collect_settings(modules);
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node != nullptr) compiler.compile_module_body(modules[i], static_cast<std::uint16_t>(i));
  }
  return compiler.finish_package(modules);
}

std::unordered_map<std::string, std::vector<std::string>> package_components(
    const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  // A local arena leaves the thread's scratch arena alone. set_up_package is not needed, as
  // collect_components works without module_symbols.
  Arena arena(4096, ArenaGrowth::growable);
  Compiler compiler(symbols, arena);
  compiler.collect_components(modules);
  std::unordered_map<std::string, std::vector<std::string>> components;
  const Module& module = compiler.module;
  for (const ComponentDef& component : module.components) {
    // The lookup creates the entry, so a component whose fields were all refused is still listed,
    // with no fields.
    std::vector<std::string>& fields = components[module.names[component.name]];
    for (const ComponentFieldDef& field : component.fields) fields.push_back(module.names[field.name]);
  }
  return components;
}

}  // namespace tavlo_script
