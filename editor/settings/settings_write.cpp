// Writing the document back as "settings.tavloproj" and the queries over it.
// The text is written in the same form as the version stamp writes the file,
// keys in byte order, so neither rewrites what the other wrote.
#include <cmath>

#include "editor/base/text_hash.h"
#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_doc_rules.h"

namespace tvu::settings {
namespace {

// Builds the file text from a copy of keptJson, replacing the members that have typed fields and
// leaving the others as loaded. Settings at their default are mostly removed instead of written,
// which works because load gives the same default for a missing member. hash() runs over that same
// text, so it follows what would be saved and not the fields themselves. The lookups at the end
// find text fields, links and kept values in the document.
constexpr const char* kRuntime = "tavlo-script";

// Every member with the key goes, so a file that repeated an owned key
// cannot keep a second value beside the one written.
void removeAll(sound::Json& object, std::string_view key) {
  std::erase_if(object.members, [&](const sound::JsonMember& member) { return member.key == key; });
}

// The key must not be a view of a name inside this object, because the removal would leave it
// dangling before the push copies it. Pushing at the end is fine, as the final writer orders the
// keys.
void put(sound::Json& object, std::string_view key, sound::Json value) {
  removeAll(object, key);
  object.members.push_back({std::string(key), std::move(value)});
}

sound::Json arrayOf(std::vector<sound::Json> elements) {
  sound::Json array;
  array.type = JsonType::Array;
  array.elements = std::move(elements);
  return array;
}

sound::Json playerJson(const ProjectSettingsDoc& doc) {
  sound::Json main = jsonObject();
  // The player member is rebuilt from nothing, so displayName is fetched from the kept JSON to
  // survive. Other members under "player" are not carried over.
  if (const sound::Json* shown = doc.kept({"player", "main", "displayName"});
      shown != nullptr && shown->type == JsonType::String) {
    jsonField(main, "displayName") = *shown;
  }
  jsonField(main, "name") = jsonString(doc.mainScript);
  sound::Json player = jsonObject();
  jsonField(player, "main") = std::move(main);
  return player;
}

// An intensity that is not finite would write an unreadable number.
double writtenIntensity(double intensity) { return std::isfinite(intensity) ? intensity : kDefaultIntensity; }

// True when the render member can be left out: master switch on, each effect off and each
// intensity at its default. A NaN intensity counts as the default, matching what renderJson would
// write.
bool plainRender(const ProjectSettingsDoc& doc) {
  if (!doc.effectsOn) return false;
  for (const EffectSetting& effect : doc.effects) {
    if (effect.on || writtenIntensity(effect.intensity) != kDefaultIntensity) return false;
  }
  return true;
}

sound::Json renderJson(const ProjectSettingsDoc& doc) {
  sound::Json render = jsonObject();
  jsonField(render, "enabled") = jsonBool(doc.effectsOn);
  // Once one effect differs, all are written, including those still at their defaults.
  for (uint32_t i = 0; i < kEffectCount; ++i) {
    sound::Json effect = jsonObject();
    jsonField(effect, "enabled") = jsonBool(doc.effects[i].on);
    jsonField(effect, "intensity") = jsonNumber(writtenIntensity(doc.effects[i].intensity));
    jsonField(render, effectKey(i)) = std::move(effect);
  }
  return render;
}

template <typename Link>
uint32_t indexOf(const std::vector<Link>& links, std::string_view id) {
  // With duplicate ids the first link wins; kNoLink means none matched.
  for (size_t i = 0; i < links.size(); ++i) {
    if (links[i].id == id) return static_cast<uint32_t>(i);
  }
  return kNoLink;
}

template <typename Link>
sound::Json linksJson(const std::vector<Link>& links) {
  std::vector<sound::Json> entries;
  entries.reserve(links.size());
  for (const Link& link : links) entries.push_back(link.json);
  return arrayOf(std::move(entries));
}

}  // namespace

std::string ProjectSettingsDoc::json() const {
  // Works on a copy, so this const method leaves keptJson as it was. A document without a loaded
  // object starts from an empty one.
  sound::Json out = keptJson.type == JsonType::Object ? keptJson : jsonObject();
  out.text.clear();
  const auto textOrNothing = [&](std::string_view key, const std::string& value) {
    // Empty text removes the key, and a missing key reads back as empty text, so nothing is lost
    // between save and load.
    if (value.empty()) {
      removeAll(out, key);
    } else {
      put(out, key, jsonString(value));
    }
  };
  textOrNothing("title", title);
  textOrNothing("creator", creator);
  put(out, "player", playerJson(*this));
  if (packs.empty()) {
    removeAll(out, "packs");
  } else {
    put(out, "packs", linksJson(packs));
  }
  if (mechanics.empty()) {
    removeAll(out, "mechanics");
  } else {
    put(out, "mechanics", linksJson(mechanics));
  }
  if (defaultPalette == kDefaultPalette) {
    removeAll(out, "defaultPalette");
  } else {
    put(out, "defaultPalette", jsonString(defaultPalette));
  }
  // Both sides must be at their default to drop the size. If only the width differs, width and
  // height are both written.
  if (width == kDefaultSceneWidth && height == kDefaultSceneHeight) {
    removeAll(out, "sceneSize");
  } else {
    sound::Json size = jsonObject();
    jsonField(size, "height") = jsonNumber(height);
    jsonField(size, "width") = jsonNumber(width);
    put(out, "sceneSize", std::move(size));
  }
  removeAll(out, "midiSoundfontQuality");
  if (plainRender(*this)) {
    removeAll(out, "render");
  } else {
    put(out, "render", renderJson(*this));
  }
  // Replaces the whole member with the fixed runtime; the value load put in the runtime field is
  // not used here.
  sound::Json experimental = jsonObject();
  jsonField(experimental, "runtime") = jsonString(kRuntime);
  put(out, "experimental", std::move(experimental));
  return foundationJson(out, FoundationWriter::Encoder);
}

uint64_t ProjectSettingsDoc::hash() const {
  // Serialises the whole document on each call. Two documents that differ only in state json()
  // leaves out, such as undo steps, hash alike.
  const std::string text = json();
  uint64_t state = kFnvOffsetBasis;
  hashBytes(&state, text.data(), text.size());
  return state;
}

const std::string* ProjectSettingsDoc::textField(Field field) const {
  switch (field) {
    case Field::title: return &title;
    case Field::creator: return &creator;
    case Field::defaultPalette: return &defaultPalette;
    case Field::mainScript: return &mainScript;
    // Fields that hold no text give null, so a caller must check before using the result.
    default: return nullptr;
  }
}

std::string* ProjectSettingsDoc::textField(Field field) {
  // Reuses the const lookup so the field mapping exists once. Dropping const is allowed because
  // this overload is called on a non-const document.
  return const_cast<std::string*>(static_cast<const ProjectSettingsDoc*>(this)->textField(field));
}

uint32_t ProjectSettingsDoc::packIndex(std::string_view id) const { return indexOf(packs, id); }

uint32_t ProjectSettingsDoc::mechanicIndex(std::string_view id) const { return indexOf(mechanics, id); }

const sound::Json* ProjectSettingsDoc::kept(const std::vector<std::string>& path) const {
  // An empty path gives null, so the root itself cannot be fetched.
  if (path.empty()) return nullptr;
  const sound::Json* at = &keptJson;
  for (const std::string& name : path) {
    // Steps go through objects only: {"packs", "0"} gives null because "packs" holds an array. The
    // returned pointer refers into keptJson and must not be kept across a change to it.
    if (at->type != JsonType::Object) return nullptr;
    at = at->get(name);
    if (at == nullptr) return nullptr;
  }
  return at;
}

}  // namespace tvu::settings
