// Looking up code themes, the colour of each token kind, and the system theme,
// rebuilt from the host's colours only when the theme generation has moved.
#include "editor/code/code_theme.h"

#include "editor/code/code_theme_table.h"
#include "editor/kit/theme.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// Chooses the theme the code view draws with. System colours win whenever the host has set them;
// otherwise a stored choice or the light or dark appearance picks from the built-in table. The
// system theme is kept in function statics and rebuilt when the theme generation changes.
constexpr uint32_t kSystemThemeIdBase = 16;
constexpr uint32_t kAlphaMask = 0xFF;
constexpr uint32_t kHalfAlpha = 0x80;
constexpr uint32_t kCurrentMatchAlpha = 0x99;
constexpr double kDarkLumaBelow = 127.5;

// Replaces the alpha in the low byte and leaves the colour alone.
uint32_t set_alpha(uint32_t colour, uint32_t alpha) { return (colour & ~kAlphaMask) | alpha; }

// The weights add up to 1, so luma runs from 0 to 255: pure red gives about 76 and is dark, pure
// green about 150 and is not.
bool luma_is_dark(uint32_t colour) {
  const double r = (colour >> 24) & 0xFF;
  const double g = (colour >> 16) & 0xFF;
  const double b = (colour >> 8) & 0xFF;
  return 0.299 * r + 0.587 * g + 0.114 * b < kDarkLumaBelow;
}

CodeTheme system_theme_from(const tvu::SystemColors& s, uint32_t generation) {
  const uint32_t ground = set_alpha(s.background, kOpaque);
  const uint32_t text = set_alpha(s.text, kOpaque);
  const uint32_t emphasis = set_alpha(s.emphasis, kOpaque);
  const uint32_t faint = set_alpha(s.faint, kOpaque);
  CodeTheme t{};
  // Starts above the built-in ids 1 to 10 and moves with the generation, so new colours get a new
  // id.
  t.id = kSystemThemeIdBase + generation;
  t.background = ground;
  t.current_line = ground;
  t.text = t.string = t.number = t.function = t.type = t.decorator = t.op = t.punct = text;
  t.keyword = t.builtin = emphasis;
  t.comment = t.line_number = faint;
  t.caret = set_alpha(s.accent, kOpaque);
  t.selection = set_alpha(s.accent, kHalfAlpha);
  t.find_match = set_alpha(s.accent, kHalfAlpha);
  t.current_match = set_alpha(s.emphasis, kCurrentMatchAlpha);
  t.error_line = 0;
  t.italic_comments = 1;
  t.key = "system";
  t.is_dark = luma_is_dark(s.background);
  return t;
}

// Returns null while the host has set no system colours.
const CodeTheme* system_theme() {
  // Callers get a pointer to this one object; a later rebuild overwrites it in place.
  static CodeTheme theme{};
  static bool built = false;
  static uint32_t built_generation = 0;
  const tvu::SystemColors* colours = tvu::systemColors();
  if (!colours) return nullptr;
  const uint32_t generation = tvu::themeGeneration();
  // The flag is needed because the first generation may equal the initial 0.
  if (!built || generation != built_generation) {
    theme = system_theme_from(*colours, generation);
    built = true;
    built_generation = generation;
  }
  return &theme;
}

}  // namespace

uint32_t CodeTheme::color(TokenKind kind) const {
  switch (kind) {
    case TokenKind::keyword: return keyword;
    case TokenKind::number: return number;
    case TokenKind::string: return string;
    case TokenKind::comment: return comment;
    case TokenKind::op: return op;
    case TokenKind::punct: return punct;
    case TokenKind::function: return function;
    case TokenKind::builtin: return builtin;
    case TokenKind::type: return type;
    case TokenKind::decorator: return decorator;
    case TokenKind::space:
    case TokenKind::name: break;
  }
  // Spaces, names and any kind not listed take the plain text colour.
  return text;
}

const CodeTheme& CodeTheme::dark() { return kBuiltinCodeThemes[0]; }
const CodeTheme& CodeTheme::light() { return kBuiltinCodeThemes[1]; }

const CodeTheme& CodeTheme::current(bool dark_appearance) {
  if (const CodeTheme* system = system_theme()) return *system;
  return dark_appearance ? dark() : light();
}

const CodeTheme& CodeTheme::chosen(uint32_t value, bool dark_appearance) {
  // Values count from 1, so 3 reads table entry 2; 0 falls through to the appearance's theme.
  if (value >= 1 && value <= kBuiltinCodeThemeCount && !tvu::systemColors()) return kBuiltinCodeThemes[value - 1];
  return current(dark_appearance);
}

uint32_t CodeTheme::count() { return kBuiltinCodeThemeCount; }

// Unlike chosen, counts from 0 and ignores system colours.
const CodeTheme& CodeTheme::at(uint32_t index) {
  return index < kBuiltinCodeThemeCount ? kBuiltinCodeThemes[index] : kBuiltinCodeThemes[0];
}

}  // namespace tvu::code
