// The settings a game carries: only the keys the player reads, in the
// platform's JSON form, with ids for the exported assets.
#include <cmath>
#include <limits>

#include "editor/export/export_forms.h"
#include "editor/export/export_texts.h"
#include "editor/export/scoped_arena.h"
#include "editor/picture/palette.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::exporter {
namespace {

constexpr int64_t kDefaultFormatVersion = 1;
constexpr int64_t kDefaultSceneWidth = 320;
constexpr int64_t kDefaultSceneHeight = 180;
constexpr double kDefaultIntensity = 0.5;
constexpr const char* kEffectKeys[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
constexpr std::string_view kUnwrittenPalette = "pico8";  // the player's own default
constexpr const char* kEpoch = "1970-01-01T00:00:00.000Z";
// Keys every engine host reads from the settings whole, carried into a game as they stand.
constexpr const char* kCarriedKeys[] = {"mechanics", "music"};

SwiftJson text(std::string_view value) {
  SwiftJson node;
  node.kind = SwiftKind::string;
  node.text = value;
  return node;
}

SwiftJson whole(int64_t value) {
  SwiftJson node;
  node.kind = SwiftKind::integer;
  node.integer = value;
  return node;
}

SwiftJson flag(bool value) {
  SwiftJson node;
  node.kind = SwiftKind::boolean;
  node.boolean = value;
  return node;
}

SwiftJson number(double value) {
  SwiftJson node;
  node.kind = SwiftKind::number;
  node.number = value;
  return node;
}

// Appends without looking for an earlier member of the same name, so a caller that must not repeat
// a key has to put it once.
void put(SwiftJson& object, std::string_view key, SwiftJson value) { object.members.push_back({std::string(key), std::move(value)}); }

std::string stringAt(const JsonValue* object, const char* key) {
  const JsonValue* v = object != nullptr ? object->get(key) : nullptr;
  return v != nullptr && v->type == JsonType::String ? std::string(v->text) : std::string();
}

// Every integer the settings give goes through here: a number that is not
// finite reads as the default, one out of range holds at the range's end.
template <typename Int>
Int integerAt(const JsonValue* object, const char* key, Int fallback) {
  const JsonValue* v = object != nullptr ? object->get(key) : nullptr;
  if (v == nullptr || v->type != JsonType::Number || !std::isfinite(v->number)) return fallback;
  constexpr double kMax = static_cast<double>(std::numeric_limits<Int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<Int>::min());
  // For int64_t kMax rounds up to 2^63, which no int64_t holds, so the test must be >=: a plain >
  // would let 2^63 reach the cast, whose result is undefined.
  if (v->number >= kMax) return std::numeric_limits<Int>::max();
  if (v->number <= kMin) return std::numeric_limits<Int>::min();
  // The cast drops the fraction towards zero: 320.9 gives 320 and -1.5 gives -1.
  return static_cast<Int>(v->number);
}

std::string upper(std::string value) {
  for (char& c : value) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return value;
}

// Takes the project's own values when meta is an object, and otherwise makes a complete default
// one. Only the second case draws from state, for a new project id; gaps inside an existing object
// are filled by empty texts or integer defaults, not by a new id.
SwiftJson metaOf(const JsonValue* meta, uint64_t* state) {
  SwiftJson out;
  SwiftJson tool;
  if (meta != nullptr && meta->type == JsonType::Object) {
    put(out, "projectID", text(upper(stringAt(meta, "projectID"))));
    put(out, "schema", text(stringAt(meta, "schema")));
    put(out, "formatVersion", whole(integerAt<int64_t>(meta, "formatVersion", kDefaultFormatVersion)));
    put(out, "createdAt", text(isoTimestamp(stringAt(meta, "createdAt").c_str())));
    put(out, "modifiedAt", text(isoTimestamp(stringAt(meta, "modifiedAt").c_str())));
    put(out, "revision", whole(integerAt<int64_t>(meta, "revision", 0)));
    const JsonValue* from = meta->get("tool");
    put(tool, "name", text(stringAt(from, "name")));
    put(tool, "version", text(stringAt(from, "version")));
  } else {
    put(out, "projectID", text(uuidText(state)));
    put(out, "schema", text("tavlo.project"));
    put(out, "formatVersion", whole(kDefaultFormatVersion));
    put(out, "createdAt", text(kEpoch));
    put(out, "modifiedAt", text(kEpoch));
    put(out, "revision", whole(0));
    put(tool, "name", text("Tavlo"));
    put(tool, "version", text("0 (0)"));
  }
  put(out, "tool", std::move(tool));
  return out;
}

// Three cases for main: absent, or player not an object, gives "main.py"; an object gives its
// name, empty when that is no string; a main of another type gives an empty name.
SwiftJson playerOf(const JsonValue* player) {
  SwiftJson main;
  const JsonValue* from = player != nullptr && player->type == JsonType::Object ? player->get("main") : nullptr;
  if (from != nullptr) {
    put(main, "name", text(from->type == JsonType::Object ? stringAt(from, "name") : std::string()));
    const JsonValue* shown = from->type == JsonType::Object ? from->get("displayName") : nullptr;
    if (shown != nullptr && shown->type == JsonType::String) put(main, "displayName", text(shown->text));
  } else {
    put(main, "name", text("main.py"));
  }
  SwiftJson out;
  put(out, "main", std::move(main));
  return out;
}

// packs must be a non-null array, which settingsForExport checks before the call. An entry's
// missing texts become empty, while alias is left out altogether unless it is a string.
SwiftJson packsOf(const JsonValue* packs) {
  SwiftJson out;
  out.kind = SwiftKind::array;
  for (const JsonValue* pack = packs->first; pack != nullptr; pack = pack->next) {
    SwiftJson entry;
    put(entry, "id", text(stringAt(pack, "id")));
    put(entry, "title", text(stringAt(pack, "title")));
    put(entry, "version", text(stringAt(pack, "version")));
    put(entry, "revision", whole(integerAt<int64_t>(pack, "revision", 0)));
    const JsonValue* alias = pack->get("alias");
    if (alias != nullptr && alias->type == JsonType::String) put(entry, "alias", text(alias->text));
    out.elements.push_back(std::move(entry));
  }
  return out;
}

// Writes one entry for each of names, in that order, so the file list decides what appears: a
// project asset whose file is not in names is dropped, and a file unknown to the settings still
// gets an entry.
SwiftJson assetsOf(const JsonValue* assets, const std::vector<std::string>& names, uint64_t* state) {
  SwiftJson out;
  out.kind = SwiftKind::array;
  for (const std::string& name : names) {
    std::string id;
    if (assets != nullptr && assets->type == JsonType::Array) {
      for (const JsonValue* asset = assets->first; asset != nullptr; asset = asset->next) {
        const JsonValue* named = asset->get("name");
        if (named != nullptr && named->type == JsonType::String && name == named->text) {
          id = upper(stringAt(asset, "id"));
          // The first asset with the name wins, even if its id is empty.
          break;
        }
      }
    }
    // Covers a name without a match as well as a match without a usable id. Each such file moves
    // the random state on by one UUID.
    if (id.empty()) id = uuidText(state);
    SwiftJson entry;
    put(entry, "name", text(name));
    put(entry, "id", text(id));
    out.elements.push_back(std::move(entry));
  }
  return out;
}

// None when the render settings say nothing but the defaults.
bool renderOf(const JsonValue* render, SwiftJson* out) {
  const JsonValue* enabled = render->get("enabled");
  // Rendering counts as on unless a boolean says otherwise, whereas a single effect below counts
  // as off unless a boolean switches it on.
  const bool on = enabled != nullptr && enabled->type == JsonType::Boolean ? enabled->boolean != 0 : true;
  bool plain = on;
  put(*out, "enabled", flag(on));
  for (const char* key : kEffectKeys) {
    const JsonValue* effect = render->get(key);
    const JsonValue* effectOn = effect != nullptr ? effect->get("enabled") : nullptr;
    const bool switched = effectOn != nullptr && effectOn->type == JsonType::Boolean && effectOn->boolean != 0;
    const JsonValue* amount = effect != nullptr ? effect->get("intensity") : nullptr;
    const double intensity =
        amount != nullptr && amount->type == JsonType::Number && std::isfinite(amount->number) ? amount->number
                                                                                               : kDefaultIntensity;
    // The exact comparison works because 0.5 has an exact binary form. Bloom off at 0.5 stays
    // plain; bloom off at 0.7 does not, and then the whole set of effects goes out.
    plain = plain && !switched && intensity == kDefaultIntensity;
    SwiftJson entry;
    put(entry, "enabled", flag(switched));
    put(entry, "intensity", number(intensity));
    put(*out, key, std::move(entry));
  }
  return !plain;
}

}  // namespace

// Copies a parsed tree into the writer's form by calling itself for each element and member, so
// the depth of the call stack follows the nesting of the JSON.
SwiftJson fromJsonValue(const JsonValue* value) {
  SwiftJson out;
  if (value == nullptr) return text("");
  switch (value->type) {
    case JsonType::Boolean: return flag(value->boolean != 0);
    case JsonType::Number:
      // Whole numbers inside the limit become integers, so 3 and 3.0 both turn into the integer 3
      // while 2.5 stays a number; NaN fails the comparisons and falls through.
      if (value->number > -kWholeLimit && value->number < kWholeLimit && value->number == std::trunc(value->number)) {
        return whole(static_cast<int64_t>(value->number));
      }
      return number(value->number);
    case JsonType::String: return text(value->text != nullptr ? value->text : "");
    case JsonType::Array:
      out.kind = SwiftKind::array;
      for (const JsonValue* e = value->first; e != nullptr; e = e->next) {
        // Null elements are dropped, which moves later ones forward: [1, null, 2] becomes [1, 2].
        if (e->type != JsonType::Null) out.elements.push_back(fromJsonValue(e));
      }
      return out;
    case JsonType::Object:
      for (const JsonValue* m = value->first; m != nullptr; m = m->next) {
        if (m->type != JsonType::Null) put(out, m->name != nullptr ? m->name : "", fromJsonValue(m));
      }
      return out;
    default: return text("");
  }
}

// Builds the result member by member and writes out only at the end, so a failed parse leaves both
// out and randomState as they were. Null settings are no failure: each lookup below allows for a
// null root and falls back to its default or leaves the key out.
bool settingsForExport(const char* settings, uint64_t length, const std::vector<std::string>& assetNames,
                       std::string* out, uint64_t* randomState) {
  // The parsed tree lives in this arena, so root and the values below it must not be used after
  // the function returns.
  ScopedArena scoped;
  const JsonValue* root = nullptr;
  if (settings != nullptr) {
    // The parser takes a 32-bit length; without this test the cast would wrap, and 2^32 + 5 bytes
    // would be read as 5.
    if (length > std::numeric_limits<uint32_t>::max()) return false;
    root = jsonParse(settings, static_cast<uint32_t>(length), &scoped.arena);
    if (root == nullptr || root->type != JsonType::Object) return false;
  }
  SwiftJson result;
  // The old key is read only when "title" is absent; a present but empty title does not fall back
  // to it.
  const bool oldTitle = root != nullptr && root->get("title") == nullptr;
  const std::string title = stringAt(root, oldTitle ? settings::kOldTitleKey.data() : "title");
  if (!title.empty()) put(result, "title", text(title));
  if (const std::string creator = stringAt(root, "creator"); !creator.empty()) put(result, "creator", text(creator));
  // metaOf may draw from randomState before assetsOf does, so swapping the two calls would change
  // the ids made from a given seed.
  put(result, "meta", metaOf(root != nullptr ? root->get("meta") : nullptr, randomState));
  put(result, "player", playerOf(root != nullptr ? root->get("player") : nullptr));
  const JsonValue* packs = root != nullptr ? root->get("packs") : nullptr;
  if (packs != nullptr && packs->type == JsonType::Array && packs->first != nullptr) put(result, "packs", packsOf(packs));
  const JsonValue* lesson = root != nullptr ? root->get("lesson") : nullptr;
  if (lesson != nullptr && lesson->type != JsonType::Null) put(result, "lesson", fromJsonValue(lesson));
  put(result, "assets", assetsOf(root != nullptr ? root->get("assets") : nullptr, assetNames, randomState));
  const std::string palette = stringAt(root, "defaultPalette");
  uint32_t paletteCount = 0;
  const pixel::Palette* palettes = pixel::palettes(&paletteCount);
  for (uint32_t i = 0; i < paletteCount; ++i) {
    // Only an id in the palette table is written; an unknown one is left out like the default.
    if (palette == palettes[i].id && palette != kUnwrittenPalette) put(result, "defaultPalette", text(palette));
  }
  const JsonValue* size = root != nullptr ? root->get("sceneSize") : nullptr;
  if (size != nullptr && size->type == JsonType::Object) {
    const int32_t width = integerAt<int32_t>(size, "width", kDefaultSceneWidth);
    const int32_t height = integerAt<int32_t>(size, "height", kDefaultSceneHeight);
    // Both sides go out when either differs: a width of 640 without a height gives 640 by 180.
    if (width != kDefaultSceneWidth || height != kDefaultSceneHeight) {
      SwiftJson scene;
      put(scene, "width", whole(width));
      put(scene, "height", whole(height));
      put(result, "sceneSize", std::move(scene));
    }
  }
  // The runners read these as the editor's game session does, so they go out as
  // written: without them a game's mechanics would never run and its music would
  // play with other voices than in the editor.
  for (const char* key : kCarriedKeys) {
    const JsonValue* value = root != nullptr ? root->get(key) : nullptr;
    if (value != nullptr && value->type != JsonType::Null) put(result, key, fromJsonValue(value));
  }
  const JsonValue* render = root != nullptr ? root->get("render") : nullptr;
  if (render != nullptr && render->type == JsonType::Object) {
    SwiftJson effects;
    if (renderOf(render, &effects)) put(result, "render", std::move(effects));
  }
  SwiftJson experimental;
  put(experimental, "runtime", text("tavlo-script"));
  put(result, "experimental", std::move(experimental));
  if (out != nullptr) *out = swiftJsonText(result);
  return true;
}

}  // namespace tvu::exporter
