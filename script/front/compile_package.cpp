// The compiler's entry point: name tables, module bodies in package order, the entry
// function and the final verification.

#include <memory>

#include "script/front/compiler_state.h"
#include "script/front/name_tables.h"
#include "script/front/settings.h"
#include "script/front/statement_walk.h"
#include "script/front/verifier.h"

namespace tavlo_script {
namespace {

void collect_bound_names(const Node* target, std::unordered_set<Symbol>& out) {
  for_each_target_name(target, [&out](const NameNode* name) { out.insert(name->name); });
}

// Names that functions declare global: they are the module's own globals too.
void collect_global_declarations(const NodeList& block, std::unordered_set<Symbol>& out) {
  for (const Node* statement : block) {
    if (statement == nullptr) continue;
    if (const auto* global = node_as<GlobalNode>(statement)) {
      for (Symbol name : global->names) out.insert(name);
    } else if (const auto* function = node_as<FunctionNode>(statement)) {
      collect_global_declarations(function->body, out);
    } else {
      for_each_block(statement, [&out](const NodeList& inner) { collect_global_declarations(inner, out); });
    }
  }
}

// Every name that the module's own code binds as a module global: by any assignment
// target, augmented assignment, for target or def at the top level or in the blocks
// of its top-level statements, and through global declarations in its functions.
void collect_module_bindings(const NodeList& block, std::unordered_set<Symbol>& out) {
  for (const Node* statement : block) {
    if (statement == nullptr) continue;
    switch (statement->kind) {
      case NodeKind::assignment:
        for (const Node* target : static_cast<const AssignNode*>(statement)->targets) collect_bound_names(target, out);
        break;
      case NodeKind::augmented_assignment:
        collect_bound_names(static_cast<const AugAssignNode*>(statement)->target, out);
        break;
      case NodeKind::for_statement: collect_bound_names(static_cast<const ForNode*>(statement)->target, out); break;
      case NodeKind::function: {
        auto* function = static_cast<const FunctionNode*>(statement);
        out.insert(function->name);
        collect_global_declarations(function->body, out);
        break;
      }
      default: break;
    }
    for_each_block(statement, [&out](const NodeList& inner) { collect_module_bindings(inner, out); });
  }
}

Arena& scratch_arena() {
  thread_local std::unique_ptr<Arena> arena;
  if (!arena) arena = std::make_unique<Arena>(262144, ArenaGrowth::growable);
  arena->reset();
  return *arena;
}

}  // namespace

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
          if (const auto* name = node_as<NameNode>(target)) top_level_owner.emplace(name->name, index);
        }
      } else if (const auto* function = node_as<FunctionNode>(statement)) {
        top_level_owner.emplace(function->name, index);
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
      module.settings.push_back(ModuleSetting{global_name(module_symbols[i], setting.name), setting.kind,
                                              setting.min, setting.max});
    }
  }
}

void Compiler::compile_module_body(const PackageModule& package_module, std::uint16_t index) {
  const auto function = static_cast<std::uint32_t>(module.functions.size());
  module.functions.emplace_back();
  FunctionState state;
  state.function_index = function;
  state.is_module_body = true;
  state.module_name = module_symbols[index];
  current = &state;
  current_module = index;

  module_top_level.clear();
  collect_module_bindings(package_module.node->body, module_top_level);
  aliases.clear();
  imported.clear();
  for (const Node* statement : package_module.node->body) enter_import(statement);

  compile_block(package_module.node->body);
  emit(Opcode::return_nil);
  finish_function(state, symbol_name(state.module_name), 0, 1);
  current = nullptr;
  module.module_bodies.push_back(function);
  if (package_module.name == "main") module.entry_function = function;
}

Module Compiler::finish_package(const std::vector<PackageModule>& modules) {
  bool has_main = false;
  for (const PackageModule& package_module : modules) {
    has_main = has_main || (package_module.node != nullptr && package_module.name == "main");
  }
  if (!has_main && !module.module_bodies.empty()) module.entry_function = module.module_bodies.back();
  module.stamp = 0;
  module.loops_own_iterators = true;
  Module result = std::move(module);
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
    Module refused;
    refused.add_diagnostic(
        Diagnostic{DiagnosticCode::not_compiled, SourceSpan{0, 1, 1, 0}, "module count above 65536", 0});
    return refused;
  }
  Compiler compiler(symbols, scratch_arena());
  compiler.set_up_package(modules);
  compiler.collect_components(modules);
  compiler.collect_settings(modules);
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node != nullptr) compiler.compile_module_body(modules[i], static_cast<std::uint16_t>(i));
  }
  return compiler.finish_package(modules);
}

std::unordered_map<std::string, std::vector<std::string>> package_components(
    const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  Arena arena(4096, ArenaGrowth::growable);
  Compiler compiler(symbols, arena);
  compiler.collect_components(modules);
  std::unordered_map<std::string, std::vector<std::string>> components;
  const Module& module = compiler.module;
  for (const ComponentDef& component : module.components) {
    std::vector<std::string>& fields = components[module.names[component.name]];
    for (const ComponentFieldDef& field : component.fields) fields.push_back(module.names[field.name]);
  }
  return components;
}

}  // namespace tavlo_script
