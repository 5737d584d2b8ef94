#pragma once
// Fixed vocabularies of the script language that several stages share: the names every
// module sees without importing, the engine namespaces, the standard-library modules a
// script may not import, and the table of features that need a newer application.
// Every text is a view into static data that lives as long as the process.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlo_script {

// The 41 names of the engine's globals; the last eleven are the engine namespaces.
std::vector<std::string_view> tavlo_global_names();
// The 55 builtins in builtin id order: 40 functions, then 15 exception names.
std::vector<std::string_view> builtin_names();
// "tavlo", "math", "struct".
std::vector<std::string_view> importable_modules();
// "world", "time", ... "struct": the engine globals that hold members.
std::vector<std::string_view> native_namespaces();
// The 35 standard-library modules an import may not name.
std::vector<std::string_view> refused_modules();

struct ApiSince {
  std::string_view feature;
  std::string_view version;
};

// The first of the version table's rows; the row count is stored through `count` when given.
const ApiSince* api_since_table(std::uint32_t* count);
// The version from which a feature may be used, or an empty view (null data) for an unknown one.
std::string_view api_since(std::string_view feature);
// -1 when version a is older than b, 0 when equal, 1 when newer. Components are decimal
// runs separated by "."; a missing or digitless component counts 0, and anything after
// a component's digits up to the next "." is skipped (so 26.8 == 26.8.0 < 26.10).
int compare_versions(std::string_view a, std::string_view b);

}  // namespace tavlo_script
