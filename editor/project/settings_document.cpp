// Reading and writing the settings document's kept JSON.
#include "editor/project/settings_document.h"

namespace tvu {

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

}  // namespace tvu
