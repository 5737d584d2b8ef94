// Reading the starters file leniently: a member of the wrong type counts as absent.
#include "editor/home/basics/starters.h"

#include "editor/base/heap_json.h"

namespace tvu::home {
namespace {

// Absent and wrongly typed both come back as null, so the readers below leave the Starter's
// default in place.
const sound::Json* ofType(const sound::Json& entry, const char* key, JsonType type) {
  const sound::Json* v = entry.get(key);
  return v && v->type == type ? v : nullptr;
}

void readText(const sound::Json& entry, const char* key, std::string* out) {
  if (const sound::Json* v = ofType(entry, key, JsonType::String)) *out = v->text;
}

void readTexts(const sound::Json& entry, const char* key, std::vector<std::string>* out) {
  const sound::Json* list = ofType(entry, key, JsonType::Array);
  if (!list) return;
  for (const sound::Json& e : list->elements) {
    // Elements that are not strings are skipped and the rest close up, so positions can differ
    // from the file's.
    if (e.type == JsonType::String) out->push_back(e.text);
  }
}

}  // namespace

bool parseStarters(const char* text, uint64_t length, std::vector<Starter>* out) {
  // Cleared before anything can fail, so a bad text does not leave the previous starters behind.
  out->clear();
  sound::Json root;
  if (!text || !sound::parseJson(text, length, root) || root.type != JsonType::Array) return false;
  for (const sound::Json& entry : root.elements) {
    if (entry.type != JsonType::Object) continue;
    Starter s;
    readText(entry, "id", &s.id);
    if (s.id.empty()) continue;
    readText(entry, "description", &s.description);
    readText(entry, "verb", &s.verb);
    readText(entry, "controls", &s.controls);
    readText(entry, "counterpart", &s.counterpart);
    // Lines is a count: a negative or huge number is not one.
    if (const sound::Json* lines = ofType(entry, "lines", JsonType::Number);
        lines && lines->number >= 0 && lines->number < 2147483648.0) {
      // The range is checked first because converting a double that int32_t cannot hold is
      // undefined. A fraction is cut off: 12.9 reads as 12.
      s.lines = static_cast<int32_t>(lines->number);
    }
    if (const sound::Json* good = ofType(entry, "goodFirst", JsonType::Boolean)) s.goodFirst = good->boolean != 0;
    readTexts(entry, "mechanics", &s.mechanics);
    readTexts(entry, "include", &s.include);
    readTexts(entry, "guideSteps", &s.guideSteps);
    // Kept as JSON text because Setup::json puts it into the request unquoted, as "roles". An
    // empty array is still text, so it counts as having art there.
    if (const sound::Json* art = ofType(entry, "art", JsonType::Array)) s.art = sound::jsonWrite(*art);
    out->push_back(std::move(s));
  }
  return true;
}

}  // namespace tvu::home
