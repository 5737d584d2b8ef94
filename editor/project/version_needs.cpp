// needs::of walks the file map once: non-script files against the rows, then
// every script parsed into one package that the checker asks for the newest
// feature it uses.
#include "editor/project/version_needs.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "script/front/arena.h"
#include "script/front/checker.h"
#include "script/front/name_tables.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"

namespace tvu::needs {
namespace {

// The result for a project that uses nothing newer; `why` is then empty.
constexpr const char* kFloor = "26.7";

// A key is either a file extension alone or extension:member. The second form asks for a member at
// the top level of the file's JSON object.
constexpr Row kRows[] = {
    {"tilemap:things", "26.8"},
    {"tilemap:kinds", "26.8"},
};
constexpr uint32_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// The package of a project's scripts is parsed and checked with these.
constexpr uint64_t kSymbolCapacity = 16384;
constexpr uint64_t kArenaChunkBytes = 65536;

constexpr std::string_view kScriptExtension = ".py";
// ".py" alone is a hidden file, not a script.
constexpr size_t kMinScriptName = 4;

bool newer(std::string_view a, std::string_view b) { return tavlo_script::compare_versions(a, b) > 0; }

void raise(Need& need, std::string_view version, std::string_view why) {
  // Only a strictly newer version replaces the need, so among equal versions the first reason
  // found stays.
  if (!newer(version, need.version)) return;
  need.version = std::string(version);
  need.why = std::string(why);
}

bool isScript(std::string_view name) {
  return name.size() >= kMinScriptName && name.ends_with(kScriptExtension);
}

// Present, not null, and neither an empty array nor an empty object.
bool memberUsed(const sound::Json& root, std::string_view member) {
  const sound::Json* value = root.get(member);
  if (value == nullptr || value->type == JsonType::Null) return false;
  if (value->type == JsonType::Array) return !value->elements.empty();
  if (value->type == JsonType::Object) return !value->members.empty();
  // Any other value counts as used, even false, 0 or an empty string.
  return true;
}

void fileNeeds(Need& need, std::string_view name, const std::vector<uint8_t>& bytes) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return;
  const std::string_view extension = name.substr(dot + 1);
  bool parsed = false;
  bool isObject = false;
  sound::Json root;
  for (const Row& row : kRows) {
    const std::string_view key = row.key;
    // A row with the bare extension applies whatever the file contains, even if it is empty.
    if (key == extension) {
      raise(need, row.version, key);
      continue;
    }
    // The colon has to follow the extension directly: extension "tile" is a prefix of
    // "tilemap:things", but the character after it is m, so the row is skipped.
    if (!key.starts_with(extension) || key.size() <= extension.size() || key[extension.size()] != ':') continue;
    if (bytes.empty()) continue;
    // Parsed at most once per file, and only if a row asks for a member. A file that does not
    // parse, or whose root is no object, matches no such row and raises no error.
    if (!parsed) {
      parsed = true;
      isObject = sound::parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root) &&
                 root.type == JsonType::Object;
    }
    if (isObject && memberUsed(root, key.substr(extension.size() + 1))) raise(need, row.version, key);
  }
}

}  // namespace

const char* floor() { return kFloor; }

const Row* rows(uint32_t* count) {
  if (count != nullptr) *count = kRowCount;
  return kRows;
}

Need of(const FileMap& files) {
  Need need{kFloor, std::string()};
  std::vector<std::pair<std::string, std::string_view>> scripts;
  for (const auto& [name, bytes] : files) {
    // Only files at the top level count; a name with a slash is passed over.
    if (name.empty() || name.find('/') != std::string::npos) continue;
    if (isScript(name)) {
      // The module is named after the file without ".py". The source is a view into `files`, not a
      // copy, so the map must stay unchanged until the check is done.
      scripts.emplace_back(name.substr(0, name.size() - kScriptExtension.size()),
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      continue;
    }
    fileNeeds(need, name, bytes);
  }
  if (scripts.empty()) return need;

  // All scripts share one symbol table and one arena. Both are declared before `modules`, so they
  // outlive the parsed trees it points to.
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kArenaChunkBytes, tavlo_script::ArenaGrowth::growable);
  std::vector<tavlo_script::PackageModule> modules;
  modules.reserve(scripts.size());
  for (const auto& [module, source] : scripts) {
    const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
    bool failed = false;
    for (const tavlo_script::Diagnostic& diagnostic : parsed.diagnostics) {
      if (tavlo_script::severity(diagnostic.code) == tavlo_script::Severity::error) failed = true;
    }
    // A script with errors stays in the package under its name but without a tree; warnings alone
    // do not drop the tree.
    modules.push_back({module, failed ? nullptr : parsed.module});
  }
  const tavlo_script::CheckResult check = tavlo_script::check_package(modules, symbols);
  // Scripts come last, so a file row that already needs the same version keeps its reason.
  if (!check.needs_version.empty()) raise(need, check.needs_version, check.needs_feature);
  return need;
}

const std::string& reads() {
  static std::once_flag once;
  static std::string newest;
  // Computed on the first call, even if several threads arrive together, and unchanged after that,
  // so the returned reference stays valid.
  std::call_once(once, [] {
    newest = kFloor;
    for (const Row& row : kRows) {
      if (newer(row.version, newest)) newest = row.version;
    }
    uint32_t count = 0;
    // The script API's table is included, so the result is the newest version that the floor, the
    // rows or that table names.
    const tavlo_script::ApiSince* since = tavlo_script::api_since_table(&count);
    for (uint32_t i = 0; i < count; ++i) {
      if (newer(since[i].version, newest)) newest = std::string(since[i].version);
    }
  });
  return newest;
}

}  // namespace tvu::needs
