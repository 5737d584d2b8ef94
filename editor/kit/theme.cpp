// The stored themes, the derived accent and high-contrast themes, and the theme generation.
#include "editor/kit/theme.h"

#include <cstring>

namespace tvu {
namespace {

// Values are positional and follow the order of TVU_THEME_TOKENS, as in kDark below. A token
// inserted into that list needs its value at the same place in both tables. A missing last value
// would still compile and become 0, which is fully transparent.
constexpr Theme kLight = {
    0xF3F5ECFF, 0xFAFBF6FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xDCE1D2FF, 0x0000000F, 0x00000017, 0x00000021,
    0x1C2418FF, 0x59644FFF, 0x656F5CFF, 0x5A7000FF, 0x4C5F00FF, 0x435300FF, 0xFFFFFFFF, 0x5A70001F,
    0x4A5C00FF, 0x5A700073, 0x1F7A5EFF, 0x9A5B00FF, 0xC2352BFF, 0x1D6FA3FF, 0xC2352B1A, 0xC2352B26,
    0xC2352B33, 0x5A700038, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000029, 0x0000000F, 0x00000024,
};

constexpr Theme kDark = {
    0x0A0E0AFF, 0x111611FF, 0x1A201AFF, 0x222A22FF, 0x263026FF, 0xFFFFFF12, 0xFFFFFF1C, 0xFFFFFF26,
    0xE2E8D6FF, 0x8E9C82FF, 0x7E8C74FF, 0xB5D432FF, 0xC3DE4EFF, 0x9DB82AFF, 0x0A0E0AFF, 0xB5D4322E,
    0xC8E64AFF, 0xB5D43280, 0x5EDCB7FF, 0xF0B44CFF, 0xFF7A70FF, 0x89DDFFFF, 0xFF7A7029, 0xFF7A7038,
    0xFF7A7047, 0x9BBC0F4D, 0x505E50FF, 0x0A0E0AFF, 0xFFFFFF1F, 0xFFFFFF0F, 0x00000080,
};

// The macro pairs each token's spelling with its member pointer, so the rows follow the member
// order and a renamed token also changes the string that callers look up.
constexpr ThemeToken kTokens[kThemeTokenCount] = {
#define TVU_THEME_ROW(name) {#name, &Theme::name},
    TVU_THEME_TOKENS(TVU_THEME_ROW)
#undef TVU_THEME_ROW
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0x000000FF;
constexpr uint32_t kOpaque = 0xFF;
constexpr float kAccentInkContrast = 4.5f;
constexpr int kAccentInkSteps = 21;

// Alphas of the accent's translucent tokens, light / dark.
struct AccentAlphas {
  uint32_t tint;
  uint32_t outline;
  uint32_t selection;
};
constexpr AccentAlphas kLightAlphas{0x1F, 0x73, 0x38};
constexpr AccentAlphas kDarkAlphas{0x2E, 0x80, 0x4D};

bool systemSet = false;
SystemColors system{};
// One buffer holds whichever system palette is current. Its address stays the same when the
// palette changes, so comparing theme pointers can't reveal a change and users must watch the
// generation.
Theme highContrast{};
bool accentSet = false;
Theme accentLight{};
Theme accentDark{};
uint32_t generation = 0;

uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | alpha; }

// Copies the whole base theme first and then replaces only the accent family and the text
// selection, so grounds, text and status colours stay those of the base.
void deriveAccentTheme(Theme& out, const Theme& base, uint32_t a, bool dark) {
  out = base;
  const AccentAlphas& alphas = dark ? kDarkAlphas : kLightAlphas;
  out.accent = a;
  out.accentHover = dark ? mixColour(a, kWhite, 0.12) : mixColour(a, kBlack, 0.1);
  out.accentPressed = dark ? mixColour(a, kBlack, 0.12) : mixColour(a, kBlack, 0.2);
  const double l = relativeLuminance(a);
  // White has luminance 1 and black 0, so these are the two contrast ratios written out. With l =
  // 0.5 white gives 1.05 / 0.55 = 1.9 and black 0.55 / 0.05 = 11, so black is chosen.
  const auto onWhite = static_cast<float>(1.05 / (l + 0.05));
  const auto onBlack = static_cast<float>((l + 0.05) / 0.05);
  out.onAccent = onWhite > onBlack ? kWhite : kBlack;
  out.accentTint = withAlpha(a, alphas.tint);
  out.accentOutline = withAlpha(a, alphas.outline);
  out.textSelection = withAlpha(a, alphas.selection);
  uint32_t ink = a;
  // Each step moves a tenth of the distance still left, so steps compound: two of them cover 19
  // percent, not 20. An accent that already reads well on the ground is kept unchanged.
  for (int step = 0; step < kAccentInkSteps; ++step) {
    if (contrastRatio(ink, base.ground) >= kAccentInkContrast) break;
    ink = mixColour(ink, dark ? kWhite : kBlack, 0.1);
  }
  out.accentInk = ink;
}

// Assigns all the tokens, because the buffer is reused and a token left out would keep its colour
// from the previous palette.
void buildHighContrast(const SystemColors& c) {
  // The host's alpha byte is overridden: 0x12345600 becomes 0x123456FF.
  const uint32_t background = c.background | kOpaque;
  const uint32_t text = c.text | kOpaque;
  const uint32_t accent = c.accent | kOpaque;
  const uint32_t faint = c.faint | kOpaque;
  const uint32_t fill = c.fill | kOpaque;
  Theme& t = highContrast;
  t.ground = t.surface = t.raised = t.overlay = t.fieldGround = background;
  t.text = t.textSecondary = t.separator = t.success = t.warning = t.danger = t.info = t.fieldEdge = text;
  t.accent = t.accentHover = t.accentPressed = t.accentInk = t.accentOutline = t.textSelection = accent;
  t.onAccent = c.onAccent | kOpaque;
  t.textTertiary = t.hairline = faint;
  t.fill = t.fillHover = t.fillPressed = t.dangerTint = t.dangerTintHover = t.dangerTintPressed = t.segmentSelected =
      fill;
  t.accentTint = 0;  // no tints and no shadows in high contrast
  t.shadow = 0;
}

}  // namespace

const Theme& storedLightTheme() { return kLight; }
const Theme& storedDarkTheme() { return kDark; }

// System colours win over an accent, and then `dark` has no effect. The accent stays stored
// meanwhile and shows again once the system colours are cleared.
const Theme* themeFor(bool dark) {
  if (systemSet) return &highContrast;
  if (accentSet) return dark ? &accentDark : &accentLight;
  return dark ? &kDark : &kLight;
}

void setSystemColors(const SystemColors* colours) {
  const bool set = colours != nullptr;
  // Returns when nothing changes. With null on both sides `!set` ends the test before memcmp could
  // read the pointer. The comparison covers the whole struct, so a difference in `reserved` alone
  // also counts as a change.
  if (set == systemSet && (!set || std::memcmp(colours, &system, sizeof system) == 0)) return;
  systemSet = set;
  if (set) {
    system = *colours;
    buildHighContrast(system);
  }
  generation += 1;
}

const SystemColors* systemColors() { return systemSet ? &system : nullptr; }

// Compares addresses, not colours, so a copy of the high-contrast theme is not recognised.
bool isHighContrast(const Theme& theme) { return systemSet && &theme == &highContrast; }

void setAccent(uint32_t light, uint32_t dark) {
  if (light == 0 && dark == 0) {
    if (accentSet) {
      accentSet = false;
      generation += 1;
    }
    return;
  }
  // Zero means "not given", which differs from opaque black, 0x000000FF. With light 0x336699FF and
  // dark 0 both themes derive from 0x336699FF.
  const uint32_t lightAccent = (light ? light : dark) | kOpaque;
  const uint32_t darkAccent = (dark ? dark : light) | kOpaque;
  // This works because deriveAccentTheme stores the opaque accent unmodified in `accent`.
  if (accentSet && accentLight.accent == lightAccent && accentDark.accent == darkAccent) return;
  accentSet = true;
  deriveAccentTheme(accentLight, kLight, lightAccent, false);
  deriveAccentTheme(accentDark, kDark, darkAccent, true);
  // Counted even while system colours hide the accent.
  generation += 1;
}

uint32_t themeGeneration() { return generation; }

const ThemeToken* themeTokens(uint32_t* count) {
  if (count) *count = kThemeTokenCount;
  return kTokens;
}

}  // namespace tvu
