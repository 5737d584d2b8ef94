// Pack and mechanic manifests: a member of the wrong type counts as absent and
// takes its default, the first of two equal keys counts, and numbers are
// truncated where an integer is stored.
#include <algorithm>

#include "editor/settings/pack_library_parts.h"
#include "editor/pack_files/pack_names.h"
#include "editor/settings/saturating_int.h"

namespace tvu::packs {
namespace {

// Turns a parsed manifest object into a `Pack` or a `Mechanic`. `readPack` and `readMechanic` each
// fill a local record and move it into `*out` only once nothing can refuse it, so a false result
// leaves the caller's record untouched. The small helpers supply defaults for absent members, and
// `readInterface` does the nested lists of a mechanic. Several fields fall back to ones read just
// before them, so the order of the assignments matters.
constexpr std::string_view kDefaultVersion = "1.0";
constexpr double kDefaultRevision = 1;
constexpr double kDefaultLanguage = 1;
constexpr std::string_view kModuleExtension = ".py";
// Characters a module name cannot hold: it names a file and a script module.
constexpr std::string_view kModuleRefused = "/\\.: ";

std::string text(const sound::Json& object, std::string_view key, std::string_view fallback = {}) {
  return object.str(key, fallback);
}

int32_t whole(const sound::Json& object, std::string_view key, double fallback) {
  return settings::finiteInt32(object.num(key, fallback));
}

// The non-empty texts of an array; others are skipped.
std::vector<std::string> texts(const sound::Json* array) {
  std::vector<std::string> out;
  // Null is accepted, so callers can pass the result of `get` straight in; an absent key gives an
  // empty list.
  if (array == nullptr || array->type != JsonType::Array) return out;
  for (const sound::Json& each : array->elements) {
    if (each.type == JsonType::String && !each.text.empty()) out.push_back(each.text);
  }
  return out;
}

// Takes a pointer so that an absent object yields the fallback. Hooks and wire then read as "{}",
// while an absent interface stays "".
std::string compact(const sound::Json* object, std::string_view fallback) {
  return object != nullptr ? sound::jsonWrite(*object) : std::string(fallback);
}

// Appends to the lists of `out`, so it expects a freshly made mechanic. Entries that are no
// objects or have no name are dropped one by one without refusing the manifest.
void readInterface(const sound::Json& face, Mechanic* out) {
  out->uses = texts(face.get("uses"));
  if (const sound::Json* list = member(face, "functions", JsonType::Array)) {
    for (const sound::Json& each : list->elements) {
      if (each.type != JsonType::Object) continue;
      MechanicFunction function{text(each, "name"), text(each, "signature"), text(each, "doc")};
      // The engine calls these itself; they are no part of what a game calls.
      if (function.name.empty() || function.name == "start" || function.name == "update" ||
          function.name.starts_with("on_hit_")) {
        // The first two names must match exactly, the last is a prefix: "on_hit_wall" is skipped,
        // but "on_hit" and "starter" are kept.
        continue;
      }
      // A function "heal" without a signature is shown as "heal()".
      if (function.signature.empty()) function.signature = function.name + "()";
      out->functions.push_back(std::move(function));
    }
  }
  if (const sound::Json* list = member(face, "settings", JsonType::Array)) {
    for (const sound::Json& each : list->elements) {
      if (each.type != JsonType::Object) continue;
      // The values are matched to the struct by position, so this list must follow the field order
      // of `MechanicSetting`. The numbers share one type, and swapping two would still compile.
      MechanicSetting setting{text(each, "name"), text(each, "kind", "number"), text(each, "label"),
                              each.num("min", 0),  each.num("max", 1),            each.num("step", 1),
                              each.num("default", 0)};
      if (!setting.name.empty()) out->settings.push_back(std::move(setting));
    }
  }
  if (const sound::Json* list = member(face, "components", JsonType::Array)) {
    for (const sound::Json& each : list->elements) {
      if (each.type != JsonType::Object) continue;
      MechanicComponent component{text(each, "name"), {}};
      // Only the keys are kept: {"hp": 3, "armor": 1} gives "hp" and "armor". A component without
      // this object stays in the list with no fields.
      if (const sound::Json* fields = member(each, "fields", JsonType::Object)) {
        for (const sound::JsonMember& field : fields->members) component.fields.push_back(field.key);
      }
      if (!component.name.empty()) out->components.push_back(std::move(component));
    }
  }
}

}  // namespace

// Fills only what a manifest tells. The final move replaces the whole record, so archive, picture
// and download fields set on `*out` beforehand return to their defaults.
bool readPack(const sound::Json& object, Pack* out) {
  Pack pack;
  pack.id = packIdOf(object);
  if (pack.id.empty()) return false;
  // Needs the id read above, which stands in for a missing title.
  pack.title = text(object, "title", pack.id);
  pack.version = text(object, "version", kDefaultVersion);
  pack.revision = whole(object, "revision", kDefaultRevision);
  pack.description = text(object, "description");
  pack.provider = text(object, "provider");
  pack.license = text(object, "license");
  pack.sourceURL = text(object, "sourceURL");
  pack.author = text(object, "author", pack.provider);
  pack.licence = text(object, "licence");
  pack.credit = text(object, "credit");
  pack.category = text(object, "category");
  const sound::Json* required = member(object, "creditRequired", JsonType::Boolean);
  // Only a JSON boolean counts; a 1 or a "true" in quotes leaves the credit optional.
  pack.creditRequired = required != nullptr && required->boolean != 0;
  *out = std::move(pack);
  return true;
}

bool readMechanic(const sound::Json& object, Mechanic* out) {
  Mechanic mechanic;
  mechanic.id = text(object, "id");
  mechanic.module = text(object, "module", mechanic.id);
  // The module defaults to the id, so an id "a.b" is refused unless the manifest names a module of
  // its own. The empty test is needed because the character search finds nothing in an empty text.
  if (mechanic.id.empty() || mechanic.module.empty() ||
      mechanic.module.find_first_of(kModuleRefused) != std::string::npos) {
    return false;
  }
  mechanic.files = texts(object.get("files"));
  // Also covers an array without a single usable text. Module "dash" gives "dash.py", and this
  // default goes through the name check below like a listed file.
  if (mechanic.files.empty()) mechanic.files.push_back(mechanic.module + std::string(kModuleExtension));
  // The files are written into the project as they are named.
  if (!std::all_of(mechanic.files.begin(), mechanic.files.end(), [](const std::string& f) { return isSafePackName(f); })) {
    return false;
  }
  mechanic.title = text(object, "title", mechanic.id);
  mechanic.version = text(object, "version", kDefaultVersion);
  mechanic.revision = whole(object, "revision", kDefaultRevision);
  mechanic.language = whole(object, "language", kDefaultLanguage);
  mechanic.description = text(object, "description");
  mechanic.category = text(object, "category");
  mechanic.engine = text(object, "engine");
  // A mechanic has one licence field, so either spelling fills it and "licence" wins. In a pack
  // the two keys are separate facts.
  mechanic.licence = text(object, "licence", text(object, "license"));
  mechanic.author = text(object, "author", text(object, "provider"));
  mechanic.credit = text(object, "credit");
  if (const sound::Json* needs = member(object, "requires", JsonType::Object)) {
    mechanic.requiresMechanics = texts(needs->get("mechanics"));
    mechanic.requiresPacks = texts(needs->get("packs"));
    mechanic.requiresGame = texts(needs->get("game"));
  }
  const sound::Json* hooks = member(object, "hooks", JsonType::Object);
  mechanic.hooks = compact(hooks, "{}");
  // The gate is copied out for direct use and also remains inside the hooks text.
  if (hooks != nullptr) mechanic.gate = text(*hooks, "gate");
  mechanic.example = text(object, "example");
  if (const sound::Json* test = member(object, "test", JsonType::Object)) {
    mechanic.testFrames = whole(*test, "frames", 0);
  }
  mechanic.wire = compact(member(object, "wire", JsonType::Object), "{}");
  const sound::Json* face = member(object, "interface", JsonType::Object);
  mechanic.interface = compact(face, "");
  if (face != nullptr) readInterface(*face, &mechanic);
  if (const sound::Json* digests = member(object, "sha256", JsonType::Object)) {
    for (const sound::JsonMember& each : digests->members) {
      if (each.value.type == JsonType::String) mechanic.sha256.push_back({each.key, each.value.text});
    }
  }
  *out = std::move(mechanic);
  return true;
}

}  // namespace tvu::packs
