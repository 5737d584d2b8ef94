// The settings library's part of the project services: every rewrite of the
// settings file and every inverted settings operation goes through the
// settings document, and renames, duplicates and deletes of project files
// carry their credit records along.
#include "editor/project/project_services.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/mechanic_text.h"

namespace tvu::settings {
namespace {

bool rewrite(const std::vector<uint8_t>* stored, const SettingsRewrite& change, std::string* out) {
  ProjectSettingsDoc doc;
  const bool loaded = stored != nullptr ? doc.load(reinterpret_cast<const char*>(stored->data()), stored->size())
                                        : doc.load(nullptr, 0);
  // A damaged file is refused rather than replaced by the defaults.
  if (!loaded && stored != nullptr && !stored->empty()) return false;
  if (change.edit) {
    Op op;
    if (!decodeOp(*change.edit, &op) || !doc.apply(op)) return false;
  }
  if (change.effects != nullptr) {
    doc.effectsOn = change.effects->enabled;
    for (uint32_t i = 0; i < kEffectCount; ++i) doc.effects[i] = {change.effects->on[i], change.effects->intensity[i]};
  }
  if (change.assets != nullptr) jsonField(doc.keptJson, "assets") = *change.assets;
  *out = doc.json();
  return true;
}

bool invertText(std::string_view text, std::string* inverse) {
  Op op;
  if (!decodeOp(text, &op)) return false;
  *inverse = encodeOp(op.inverse());
  return true;
}

bool libraryMechanic(std::string_view id, std::string_view moduleText, std::string* normalisedHash) {
  const packs::Mechanic* known = packs::findMechanic(id);
  if (known == nullptr) return false;
  if (normalisedHash) *normalisedHash = mechanics::normalisedHash(*known, moduleText);
  return true;
}

}  // namespace

void registerSettingsEdits() {
  static_assert(kSettingsEffectCount == kEffectCount);
  ProjectServices services = projectServices();
  services.rewriteSettings = rewrite;
  services.invertSettingsEdit = invertText;
  services.findMechanic = libraryMechanic;
  services.renameCredit = credits::renameOp;
  services.duplicateCredit = credits::duplicateOp;
  services.dropCredits = credits::dropOp;
  setProjectServices(services);
}

}  // namespace tvu::settings
