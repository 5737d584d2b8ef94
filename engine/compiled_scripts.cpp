// Which files of a game are its script modules.
#include "engine/compiled_scripts.h"

namespace {

// ".py" alone is no module: a name needs a byte before the extension.
constexpr std::size_t kShortestModuleFile = kScriptModuleExtension.size() + 1;

}  // namespace

bool isScriptModuleFile(std::string_view fileName) {
  return fileName.size() >= kShortestModuleFile && fileName.front() != '.' &&
         fileName.find('/') == std::string_view::npos && fileName.ends_with(kScriptModuleExtension);
}

std::string_view scriptModuleName(std::string_view fileName) {
  if (fileName.ends_with(kScriptModuleExtension)) fileName.remove_suffix(kScriptModuleExtension.size());
  return fileName;
}

ScriptSources scriptSourcesOf(const std::map<std::string, std::vector<std::uint8_t>, std::less<>>& files) {
  ScriptSources sources;
  for (const auto& [name, bytes] : files) {
    if (!isScriptModuleFile(name)) continue;
    sources.emplace(std::string(scriptModuleName(name)), std::string(bytes.begin(), bytes.end()));
  }
  return sources;
}
