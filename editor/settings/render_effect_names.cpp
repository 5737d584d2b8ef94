// The render effects' keys as "settings.tavloproj" stores them and their titles.
#include "editor/settings/render_effect_names.h"

#include "editor/base/l10n.h"

namespace tvu::settings {
namespace {

constexpr const char* kKeys[kEffectCount] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
L10nLiteral names[kEffectCount] = {l10nLiteral("Bloom"), l10nLiteral("Scanlines"), l10nLiteral("Curvature"),
                                   l10nLiteral("Vignette"), l10nLiteral("Aberration")};

}  // namespace

const char* effectKey(uint32_t index) { return index < kEffectCount ? kKeys[index] : ""; }

const char* effectName(uint32_t index) { return index < kEffectCount ? names[index].text() : ""; }

}  // namespace tvu::settings
