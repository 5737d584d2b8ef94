// What the host asks of a project before saving or opening it: the settings to
// write, the version the files need, whether a newer editor is needed, and which
// linked asset packs are missing.
#include "editor/project/game_session.h"

#include "editor/base/heap_json.h"
#include "editor/project/version_stamp.h"

namespace tvu::game {
namespace {

constexpr std::string_view kPacksKey = "packs";
constexpr std::string_view kPackIdKey = "id";
constexpr std::string_view kPackAliasKey = "alias";

}  // namespace

// Gives the settings text stamped with the version the files need, or null when the project has no
// settings file. The pointer leads to a member that the next call overwrites; the stored file
// itself is not changed.
const std::string* Session::settingsToWrite() {
  const std::vector<uint8_t>* settings = file(kSettingsFile);
  if (settings == nullptr) return nullptr;
  stampedSettings = stamp::stamped(reinterpret_cast<const char*>(settings->data()), settings->size(),
                                   projectNeeds().version);
  return &stampedSettings;
}

// The scan over the files is repeated only when filesGeneration has moved since the last one.
const needs::Need& Session::projectNeeds() {
  if (needsGeneration != filesGeneration) {
    needsCache = needs::of(files);
    needsGeneration = filesGeneration;
  }
  return needsCache;
}

const std::string& Session::newerTavlo() {
  const std::vector<uint8_t>* settings = file(kSettingsFile);
  newerNeed = settings != nullptr
                  ? stamp::newerNeeded(reinterpret_cast<const char*>(settings->data()), settings->size())
                  : std::string();
  return newerNeed;
}

// Fills two lists in step: the id at an index belongs to the folder at the same index. Settings
// that are absent or do not parse leave both empty.
void Session::computeMissingPacks() {
  missingPackIds.clear();
  missingPackFolders_.clear();
  const std::vector<uint8_t>* settings = file(kSettingsFile);
  if (settings == nullptr) return;
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root)) return;
  const sound::Json* packs = root.type == JsonType::Object ? root.get(kPacksKey) : nullptr;
  if (packs == nullptr || packs->type != JsonType::Array) return;
  for (const sound::Json& pack : packs->elements) {
    if (pack.type != JsonType::Object) continue;
    const std::string id = pack.str(kPackIdKey, "");
    if (id.empty()) continue;
    std::string alias = pack.str(kPackAliasKey, "");
    // A pack without an alias lives in a folder named after its id.
    if (alias.empty()) alias = id;
    const std::string folder = alias + "/";
    // The files are sorted by name, so the first name not below "art/" decides: "art/hero.png"
    // means the pack is there, while "art2/x.png" or the end means no file lies in that folder.
    const auto first = files.lower_bound(folder);
    if (first != files.end() && first->first.starts_with(folder)) continue;
    missingPackIds.push_back(id);
    missingPackFolders_.push_back(alias);
  }
}

// Computed afresh on each call, so the reference shows new contents after a later call to this or
// missingPackFolders.
const std::vector<std::string>& Session::missingPacks() {
  computeMissingPacks();
  return missingPackIds;
}

const std::vector<std::string>& Session::missingPackFolders() {
  computeMissingPacks();
  return missingPackFolders_;
}

}  // namespace tvu::game
