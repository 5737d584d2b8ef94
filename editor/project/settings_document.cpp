// Reading and writing the settings file's kept JSON, and the fallback rewrite.
#include "editor/project/settings_document.h"

#include <cmath>

namespace tvu {
namespace {

// In the same order as the on and intensity arrays of SettingsEffects, which are read with the
// same index.
constexpr const char* kEffectKeys[kSettingsEffectCount] = {"bloom", "scanlines", "curvature", "vignette",
                                                           "aberration"};
constexpr double kDefaultIntensity = 0.5;

// Builds the whole "render" object while checking whether it differs from the defaults. All
// effects off at 0.5 removes the key, but a bloom at 0.6 writes it, even when switched off.
void putEffects(sound::Json& kept, const SettingsEffects& effects) {
  bool plain = effects.enabled;
  sound::Json render = jsonObject();
  jsonField(render, "enabled") = jsonBool(effects.enabled);
  for (size_t i = 0; i < kSettingsEffectCount; ++i) {
    plain = plain && !effects.on[i] && effects.intensity[i] == kDefaultIntensity;
    sound::Json effect = jsonObject();
    jsonField(effect, "enabled") = jsonBool(effects.on[i]);
    jsonField(effect, "intensity") = jsonNumber(effects.intensity[i]);
    jsonField(render, kEffectKeys[i]) = std::move(effect);
  }
  // Settings that say nothing but the defaults carry no "render" at all.
  if (plain) {
    jsonRemove(kept, "render");
  } else {
    jsonField(kept, "render") = std::move(render);
  }
}

}  // namespace

// Whatever was kept before is replaced. After a failure, which includes valid JSON that is not an
// object, kept is an empty object, not half-read data.
bool SettingsDocument::load(const char* text, uint64_t length) {
  kept = jsonObject();
  if (text == nullptr || length == 0) return true;
  sound::Json parsed;
  if (!sound::parseJson(text, length, parsed) || parsed.type != JsonType::Object) {
    kept = jsonObject();
    return false;
  }
  kept = std::move(parsed);
  kept.text.clear();
  return true;
}

std::string SettingsDocument::json() const { return foundationJson(kept, FoundationWriter::Serialization); }

// Returns false, with out untouched, for an edit or for stored text that cannot be read. A missing
// file starts from an empty object; top-level keys other than "render" and "assets" are carried
// over.
bool rewriteKeptSettings(const std::vector<uint8_t>* stored, const SettingsRewrite& rewrite, std::string* out) {
  if (rewrite.edit) return false;
  SettingsDocument doc;
  const bool loaded = stored != nullptr ? doc.load(reinterpret_cast<const char*>(stored->data()), stored->size())
                                        : doc.load(nullptr, 0);
  if (!loaded) return false;
  if (rewrite.effects != nullptr) putEffects(doc.kept, *rewrite.effects);
  if (rewrite.assets != nullptr) jsonField(doc.kept, "assets") = *rewrite.assets;
  *out = doc.json();
  return true;
}

}  // namespace tvu
