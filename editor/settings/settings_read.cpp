// Reading "settings.tavloproj" into the document: every value of the wrong
// type reads as its default, so a loaded object never fails.
#include <cmath>
#include <cstring>

#include "editor/picture/palette.h"
#include "editor/settings/project_settings_doc.h"
#include "editor/settings/saturating_int.h"
#include "editor/settings/settings_doc_rules.h"

namespace tvu::settings {
namespace {

// Parses settings text into keptJson and then copies the settings it knows into typed fields. load
// starts from a fresh document, so a member the helpers reject leaves that field at its default.
// Members without a field stay in keptJson, which json() later uses as the base of what it writes.
// Links go through packLink and mechanicLink, which keep the entry's whole JSON beside the fields
// read from it.
std::string stringMember(const sound::Json& object, std::string_view key) {
  const sound::Json* value = object.get(key);
  return value != nullptr && value->type == JsonType::String ? value->text : std::string();
}

// A number, or a boolean as 0 or 1; anything else, and a number that is not
// finite, gives the fallback.
double finiteNumber(const sound::Json& object, std::string_view key, double fallback) {
  const double value = object.num(key, fallback);
  return std::isfinite(value) ? value : fallback;
}

// The match is exact, against the palettes built into the editor. load assigns defaultPalette only
// on a match, so an unknown id leaves the default in place.
bool isBuiltInPalette(const std::string& id) {
  uint32_t count = 0;
  const pixel::Palette* rows = pixel::palettes(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (id == rows[i].id) return true;
  }
  return false;
}

void readRender(ProjectSettingsDoc& doc, const sound::Json& render) {
  if (render.type != JsonType::Object) return;
  // Only a real boolean turns the switch: a 0 or 1 is not one.
  if (const sound::Json* enabled = render.get("enabled"); enabled != nullptr && enabled->type == JsonType::Boolean) {
    doc.effectsOn = enabled->boolean != 0;
  }
  // Effects are read one by one: a missing or non-object entry keeps that effect's defaults and
  // the rest are still read.
  for (uint32_t i = 0; i < kEffectCount; ++i) {
    const sound::Json* effect = render.get(effectKey(i));
    if (effect == nullptr || effect->type != JsonType::Object) continue;
    if (const sound::Json* on = effect->get("enabled"); on != nullptr && on->type == JsonType::Boolean) {
      doc.effects[i].on = on->boolean != 0;
    }
    doc.effects[i].intensity = finiteNumber(*effect, "intensity", kDefaultIntensity);
  }
}

}  // namespace

// The merge skips these top-level keys when it compares kept values, because they are carried by
// the document's own fields.
bool isModelledKey(std::string_view key) {
  for (std::string_view modelled : kModelledKeys) {
    if (key == modelled) return true;
  }
  return false;
}

void dropSourceText(sound::Json& value) {
  // Only an object's text is dropped. A string keeps its value in the same member, so clearing it
  // there would lose data.
  if (value.type == JsonType::Object) value.text.clear();
  for (sound::Json& element : value.elements) dropSourceText(element);
  for (sound::JsonMember& member : value.members) dropSourceText(member.value);
}

// The fields are copies for lookup, while linksJson writes link.json alone. A change to title or
// alias must also go into json to reach the file.
PackLink packLink(sound::Json entry) {
  PackLink link;
  link.id = stringMember(entry, "id");
  link.title = stringMember(entry, "title");
  link.version = stringMember(entry, "version");
  link.alias = stringMember(entry, "alias");
  dropSourceText(entry);
  link.json = std::move(entry);
  return link;
}

MechanicLink mechanicLink(sound::Json entry) {
  MechanicLink link;
  link.id = stringMember(entry, "id");
  const sound::Json* module = entry.get("module");
  // An entry without a string module uses its id: {"id": "jump"} gives module "jump". The fallback
  // stays in the field and is not added to link.json.
  link.module = module != nullptr && module->type == JsonType::String ? module->text : link.id;
  dropSourceText(entry);
  link.json = std::move(entry);
  return link;
}

std::string gameTitle(const sound::Json& settings) {
  // Presence decides, not type: a "title" holding a number gives empty text and the old key is not
  // consulted.
  return settings.get("title") != nullptr ? stringMember(settings, "title") : stringMember(settings, kOldTitleKey);
}

bool ProjectSettingsDoc::load(const char* text, uint64_t length) {
  // The reset below would wipe the generation and the scripts, so both are carried across it. The
  // generation is bumped before any parsing, so a failed load also counts as a change.
  const int32_t nextGeneration = generation;
  std::vector<std::string> keptScripts = std::move(scripts);
  *this = ProjectSettingsDoc();
  scripts = std::move(keptScripts);
  generation = nextGeneration;
  bumpGeneration(generation);

  // Null or empty input returns false with the fresh document in place. The settings rewrite
  // relies on this to start a new file from defaults, while refusing non-empty text that fails.
  if (text == nullptr || length == 0) return false;
  sound::Json root;
  if (!sound::parseJson(text, length, root) || root.type != JsonType::Object) return false;
  dropSourceText(root);
  keptJson = std::move(root);
  loaded = true;

  // Must run before the old key is erased below, since gameTitle reads it from keptJson.
  title = gameTitle(keptJson);
  // An old title is written back under "title" alone.
  if (const sound::Json* old = keptJson.get(kOldTitleKey);
      keptJson.get("title") == nullptr && old != nullptr && old->type == JsonType::String) {
    std::erase_if(keptJson.members, [](const sound::JsonMember& m) { return m.key == kOldTitleKey; });
  }
  creator = stringMember(keptJson, "creator");
  if (const sound::Json* size = keptJson.get("sceneSize"); size != nullptr && size->type == JsonType::Object) {
    // Each side falls back on its own: {"width": 800} gives 800 by the default height.
    width = saturatingInt32(finiteNumber(*size, "width", kDefaultSceneWidth));
    height = saturatingInt32(finiteNumber(*size, "height", kDefaultSceneHeight));
  }
  if (const sound::Json* render = keptJson.get("render")) readRender(*this, *render);
  if (std::string palette = stringMember(keptJson, "defaultPalette"); isBuiltInPalette(palette)) {
    defaultPalette = std::move(palette);
  }
  if (const sound::Json* player = keptJson.get("player")) {
    if (const sound::Json* main = player->get("main")) {
      if (const sound::Json* name = main->get("name"); name != nullptr && name->type == JsonType::String) {
        mainScript = name->text;
      }
    }
  }
  if (const sound::Json* list = keptJson.get("packs"); list != nullptr && list->type == JsonType::Array) {
    for (const sound::Json& entry : list->elements) {
      // Entries that are not objects are skipped, and json() rebuilds the list from these links,
      // so they do not return on writing.
      if (entry.type == JsonType::Object) packs.push_back(packLink(entry));
    }
  }
  if (const sound::Json* list = keptJson.get("mechanics"); list != nullptr && list->type == JsonType::Array) {
    for (const sound::Json& entry : list->elements) {
      if (entry.type == JsonType::Object) mechanics.push_back(mechanicLink(entry));
    }
  }
  if (const sound::Json* experimental = keptJson.get("experimental")) runtime = stringMember(*experimental, "runtime");
  return true;
}

}  // namespace tvu::settings
