// Bringing one writer's changes onto a settings file that another writer has
// rewritten since: setting by setting, what the one writer changed is put onto
// the other's values, and everything it left alone stays as the other wrote it.
#include <algorithm>

#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_doc_rules.h"

namespace tvu::settings {
namespace {

template <typename Link>
bool sameLinks(const std::vector<Link>& a, const std::vector<Link>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Link& x, const Link& y) { return sameJson(x.json, y.json); });
}

template <typename Value>
void keepIfChanged(const Value& base, const Value& mine, Value& theirs) {
  if (!(mine == base)) theirs = mine;
}

const sound::Json* keptMember(const sound::Json& object, std::string_view key) {
  return object.type == JsonType::Object ? object.get(key) : nullptr;
}

bool sameOrBothAbsent(const sound::Json* a, const sound::Json* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return sameJson(*a, *b);
}

// Top-level kept values, one key at a time: a key `mine` set, changed or
// removed takes its value (or its absence) into `theirs`.
void keepKeptValues(const sound::Json& base, const sound::Json& mine, sound::Json& theirs) {
  if (theirs.type != JsonType::Object) theirs = jsonObject();
  std::vector<std::string> keys;
  for (const sound::Json* object : {&base, &mine}) {
    if (object->type != JsonType::Object) continue;
    for (const sound::JsonMember& member : object->members) {
      if (!isModelledKey(member.key) && std::find(keys.begin(), keys.end(), member.key) == keys.end()) {
        keys.push_back(member.key);
      }
    }
  }
  for (const std::string& key : keys) {
    const sound::Json* was = keptMember(base, key);
    const sound::Json* now = keptMember(mine, key);
    if (sameOrBothAbsent(was, now)) continue;
    if (now == nullptr) {
      jsonRemove(theirs, key);
    } else {
      jsonField(theirs, key) = *now;
    }
  }
}

}  // namespace

void keepOwnEdits(const ProjectSettingsDoc& base, const ProjectSettingsDoc& mine, ProjectSettingsDoc& theirs) {
  keepIfChanged(base.title, mine.title, theirs.title);
  keepIfChanged(base.creator, mine.creator, theirs.creator);
  keepIfChanged(base.defaultPalette, mine.defaultPalette, theirs.defaultPalette);
  keepIfChanged(base.mainScript, mine.mainScript, theirs.mainScript);
  // The size is one setting: a width from one writer with a height from the other is neither's.
  if (mine.width != base.width || mine.height != base.height) {
    theirs.width = mine.width;
    theirs.height = mine.height;
  }
  keepIfChanged(base.effectsOn, mine.effectsOn, theirs.effectsOn);
  for (size_t i = 0; i < mine.effects.size(); ++i) {
    keepIfChanged(base.effects[i].on, mine.effects[i].on, theirs.effects[i].on);
    keepIfChanged(base.effects[i].intensity, mine.effects[i].intensity, theirs.effects[i].intensity);
  }
  if (!sameLinks(base.packs, mine.packs)) theirs.packs = mine.packs;
  if (!sameLinks(base.mechanics, mine.mechanics)) theirs.mechanics = mine.mechanics;
  keepKeptValues(base.keptJson, mine.keptJson, theirs.keptJson);
}

}  // namespace tvu::settings
