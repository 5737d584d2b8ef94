// The passes over a package and the report. Facts of variables, parameters, returns
// and shapes carry over from pass to pass and only move up the lattice, so the passes
// settle; what each scope saw is recorded afresh in every pass, and the last pass's
// records make the report.

#include "script/front/type_inference.h"

#include "script/front/binder.h"
#include "script/front/type_inference_state.h"

namespace tavlo_script {
namespace inference {

// The object keeps references to `modules` and `symbols`, so both must outlive it. `components`
// and `names` are read only while it is being built.
Inference::Inference(const std::vector<PackageModule>& modules, const std::vector<ComponentDef>& components,
                     const std::vector<std::string>& names, const SymbolTable& symbols)
    : modules_(modules), symbols_(symbols) {
  new_shape();  // id 0 stands for no shape
  // Order matters here: this shape must land at index 1, the value of kEntityListShape, because
  // the next line and later lookups use that constant as the id. It lists itself as its member, as
  // every base shape does.
  shapes_.emplace_back().members.push_back(kEntityListShape);
  shapes_[kEntityListShape].element = InferredType::entity;

  // A name the trees never use has no symbol and cannot be read, so it is passed over.
  auto symbol_of = [&](std::uint32_t index) {
    // An index past the end of `names` also gives kEmpty, so the component or field that carries
    // it is skipped and nothing is read out of range.
    return index < names.size() ? symbols.find(names[index]) : SymbolTable::kEmpty;
  };
  for (const ComponentDef& component : components) {
    Symbol component_name = symbol_of(component.name);
    if (component_name == SymbolTable::kEmpty) continue;
    for (const ComponentFieldDef& field : component.fields) {
      Symbol field_name = symbol_of(field.name);
      if (field_name != SymbolTable::kEmpty) component_fields_.try_emplace(symbol_pair(component_name, field_name), field.type);
    }
  }

  // Gives each distinct module name a small id, so modules a, b, a get creator ids 0, 1, 0.
  // Modules without a tree get an entry too, which keeps creator_of_module_ indexable by package
  // position.
  std::unordered_map<std::string_view, std::uint32_t> creators;
  for (const PackageModule& module : modules) {
    auto [slot, added] = creators.try_emplace(module.name, static_cast<std::uint32_t>(created_by_.size()));
    if (added) created_by_.emplace_back();
    creator_of_module_.push_back(slot->second);
  }
  build_function_table();
}

// The first top-level def of each name, in package order, is the function of that name.
void Inference::build_function_table() {
  for (std::uint32_t m = 0; m < modules_.size(); ++m) {
    if (modules_[m].node == nullptr) continue;
    Symbol module_name = symbols_.find(modules_[m].name);
    const ModuleScopes scopes = bind_module(modules_[m].node->body, symbols_, ScopesWanted::defs);
    for (const Node* statement : modules_[m].node->body) {
      const auto* def = node_as<FunctionNode>(statement);
      if (def == nullptr) continue;
      auto [slot, added] = functions_.try_emplace(def->name);
      // A later def of the same name is dropped whole. Its parameters and globals never mix with
      // those of the def that holds the name.
      if (!added) continue;
      FunctionFacts& function = slot->second;
      function.node = def;
      function.module = m;
      if (const Scope* scope = scopes.find(def)) {
        function.globals = scopes.globals_below(*scope);
        function.globals.insert(scope->globals.begin(), scope->globals.end());
      }
      for (const Parameter& parameter : def->params) {
        // A repeated parameter name keeps its first index, yet each parameter still gets its own
        // slot below, so slots stay aligned with the positions in the def.
        function.parameter_index.try_emplace(parameter.name, static_cast<std::uint32_t>(function.parameters.size()));
        function.parameters.push_back(TypeFact{default_kind(parameter.default_value), 0, Conflict::none});
      }
      // Reached only by the def that won the name, so a module whose def lost has no qualified
      // entry for it.
      if (module_name != SymbolTable::kEmpty) qualified_functions_.try_emplace(symbol_pair(module_name, def->name), def->name);
    }
  }
}

// Repeats whole passes until one changes nothing. If pass 3 is the first to leave changed_ false,
// the report says 3 passes and converged; if pass 12 still changes a fact, it says 12 and not
// converged.
InferenceReport Inference::run() {
  InferenceReport report;
  for (std::uint32_t pass = 1; pass <= kMaxInferencePasses; ++pass) {
    changed_ = false;
    records_.clear();
    record_index_.clear();
    // All module scopes come before any function, so function bodies in this pass start from the
    // module variables of the whole package. The report's entries follow the same order.
    for (std::uint32_t m = 0; m < modules_.size(); ++m) {
      if (modules_[m].node != nullptr) visit_module_scope(m);
    }
    for (const PackageModule& module : modules_) {
      if (module.node == nullptr) continue;
      for (const Node* statement : module.node->body) {
        const auto* def = node_as<FunctionNode>(statement);
        FunctionFacts* function = def != nullptr ? package_function(def->name) : nullptr;
        // The lookup by name returns the first def's facts even for a later def of that name.
        // Comparing nodes keeps the first from being visited twice.
        if (function != nullptr && function->node == def) visit_function_scope(*function);
      }
    }
    report.passes = pass;
    if (!changed_) break;
  }
  report.converged = !changed_;
  fill_report(report);
  return report;
}

// Puts each variable in exactly one of unboxable, other_types, conflicting and unknown, so those
// four add up to `variables`. unknown_parameters is a part of unknown and must not be added again.
// Only conflicting and unknown variables get an entry.
void Inference::fill_report(InferenceReport& report) const {
  for (const ScopeRecord& record : records_) {
    for (const ScopeVariable& variable : record.variables) {
      ++report.variables;
      InferredType kind = variable.fact.kind;
      if (is_unboxable(kind)) {
        ++report.unboxable;
        continue;
      }
      if (kind != InferredType::unknown && kind != InferredType::conflicting) {
        ++report.other_types;
        continue;
      }
      InferenceEntry entry{modules_[record.module].name, record.scope, std::string(text(variable.name)), kind,
                           variable.line, {}};
      if (kind == InferredType::conflicting) {
        ++report.conflicting;
        entry.reason = variable.fact.conflict == Conflict::numeric
                           ? "used as both int and float -- a native build monomorphises this"
                           : "assigned values of two genuinely different types";
      } else if (variable.parameter) {
        ++report.unknown;
        ++report.unknown_parameters;
        entry.reason = "a parameter, and no call site pins it down";
      } else {
        ++report.unknown;
        // The recorded reason is a view, so it is copied into the entry; the fallback sentence
        // covers a variable for which no reason was noted.
        entry.reason = variable.reason.empty() ? "assigned from something whose type is not known"
                                               : std::string(variable.reason);
      }
      report.entries.push_back(std::move(entry));
    }
  }
}

}  // namespace inference

InferenceReport infer_types(const std::vector<PackageModule>& modules, const std::vector<ComponentDef>& components,
                            const std::vector<std::string>& names, const SymbolTable& symbols) {
  // The working tables die at the end of this statement, which is why the report's entries own
  // their strings.
  return inference::Inference(modules, components, names, symbols).run();
}

}  // namespace tavlo_script
