// Which asset names the scripts of a game use without the game holding them.
#include "editor/export/missing_assets.h"

#include <algorithm>
#include <array>

#include "editor/base/l10n.h"
#include "editor/code/asset_refs.h"
#include "editor/code/editor.h"
#include "editor/project/asset_index.h"
#include "editor/project/game_session.h"
#include "engine/compiled_scripts.h"

namespace tvu::exporter {
namespace {

// The kinds a player plays or draws by name; fonts and tilemaps fall back on their own.
constexpr std::array<assets::Kind, 3> kReported = {assets::Kind::Image, assets::Kind::Sound, assets::Kind::Music};
// tavlo-texts: every text
constexpr const char* kKindWords[] = {"pictures", "sounds", "music"};
constexpr const char* kWarning = "The code uses files this game does not have ({names}); the exported game stops when it first asks for one of them.";
// Bytes of the formatted warning; names past it are cut off.
constexpr size_t kWarningBytes = 4096;

const char* localisedWords(const char* english) { return l10nLookup(l10nHash(english), english); }

}  // namespace

std::vector<MissingAsset> missingAssets(const std::vector<Entry>& files) {
  game::Session session;
  // An empty file is a file, not a removal, so it is given a byte it never reads.
  static const uint8_t kNoBytes = 0;
  for (const Entry& file : files) {
    session.setFile(file.name, file.bytes.empty() ? &kNoBytes : file.bytes.data(), file.bytes.size());
  }
  assets::AssetIndex index;
  index.sync(&session);
  std::vector<MissingAsset> missing;
  for (const Entry& file : files) {
    if (!isScriptModuleFile(file.name)) continue;
    code::Editor editor;
    editor.set_text(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    for (const code::AssetWarning& warning : code::asset_warnings(editor, index)) {
      if (warning.kind != code::kUnknownAsset) continue;
      const auto kind = static_cast<assets::Kind>(warning.asset);
      if (std::find(kReported.begin(), kReported.end(), kind) == kReported.end()) continue;
      MissingAsset found{kind, warning.name};
      if (std::find(missing.begin(), missing.end(), found) == missing.end()) missing.push_back(std::move(found));
    }
  }
  return missing;
}

std::string missingAssetsWarning(const std::vector<MissingAsset>& missing) {
  if (missing.empty()) return {};
  std::string names;
  for (size_t k = 0; k < kReported.size(); ++k) {
    std::string group;
    for (const MissingAsset& asset : missing) {
      if (asset.kind != kReported[k]) continue;
      group += (group.empty() ? "" : ", ") + std::string("\u201C") + asset.name + "\u201D";
    }
    if (group.empty()) continue;
    names += (names.empty() ? "" : "; ") + std::string(localisedWords(kKindWords[k])) + " " + group;
  }
  const L10nArg arg{"names", 0, names.c_str(), 0};
  char words[kWarningBytes];
  l10nFormat(words, sizeof words, localisedWords(kWarning), &arg, 1);
  return words;
}

}  // namespace tvu::exporter
