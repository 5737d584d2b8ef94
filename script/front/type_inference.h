#pragma once
// Package type inference: for every variable, parameter and function result of a
// script package, whether one static type fits every value it can hold. A variable
// of one unboxable type could live unboxed in a native build; every variable that
// cannot is listed with a sentence that says why.
//
// Facts only move up the lattice of inferred_type.h, so repeating the passes over the
// package settles; a limit on the passes bounds the work when it does not.

#include <cstdint>
#include <string>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/inferred_type.h"
#include "script/front/module.h"
#include "script/front/symbol_table.h"

namespace tavlo_script {

inline constexpr std::uint32_t kMaxInferencePasses = 12;

// One variable whose type is unknown or conflicting.
struct InferenceEntry {
  std::string module;
  std::string scope;  // "<module>" or the function's name
  std::string name;
  InferredType kind = InferredType::unknown;
  std::uint32_t line = 0;  // of the first assignment seen; 0 when none was recorded
  std::string reason;
};

struct InferenceReport {
  std::uint32_t variables = 0;  // counted over all scopes
  std::uint32_t unboxable = 0;
  std::uint32_t unknown = 0;
  std::uint32_t conflicting = 0;
  std::uint32_t other_types = 0;         // nil, str, list, dict, tuple, bytes, engine value
  std::uint32_t unknown_parameters = 0;  // of the unknown ones
  std::uint32_t passes = 0;              // 1 to kMaxInferencePasses
  bool converged = true;                 // the last pass changed nothing
  std::vector<InferenceEntry> entries;   // module scopes in package order, then functions
};

// Never fails and changes none of its inputs. `components` and `names` are the compiled
// package's component definitions and the names table they index; `symbols` is the
// table the trees were parsed with. Modules without a tree are skipped.
InferenceReport infer_types(const std::vector<PackageModule>& modules, const std::vector<ComponentDef>& components,
                            const std::vector<std::string>& names, const SymbolTable& symbols);

}  // namespace tavlo_script
