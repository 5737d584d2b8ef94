// Code themes: the built-in table, the choice by preference value, and the
// system theme made from the host's colours.
#include "editor/code/code_theme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/kit/theme.h"

namespace tvu::code {
namespace {

class CodeThemes : public ::testing::Test {
 protected:
  void TearDown() override { tvu_set_system_colors(nullptr); }
};

TEST_F(CodeThemes, BuiltInThemesAndTheirChoice) {
  EXPECT_EQ(CodeTheme::count(), 10u);
  const char* keys[] = {"tavlo-dark",   "tavlo-light", "tavlo-deep-dark", "tavlo-deep-light", "dracula",
                        "github-light", "one-dark",    "one-light",       "solarized-dark",   "solarized-light"};
  for (uint32_t i = 0; i < CodeTheme::count(); ++i) {
    const CodeTheme& theme = CodeTheme::at(i);
    EXPECT_EQ(theme.id, i + 1);
    EXPECT_STREQ(theme.key, keys[i]);
    EXPECT_EQ(theme.is_dark, i % 2 == 0) << keys[i];
    EXPECT_EQ(theme.italic_comments, i < 2 ? 1 : 0) << keys[i];
    EXPECT_EQ(&CodeTheme::chosen(i + 1, false), &theme);
    // Only the first two give the caret line a band of its own.
    EXPECT_EQ(theme.current_line != theme.background, i < 2) << keys[i];
  }
  EXPECT_EQ(&CodeTheme::at(10), &CodeTheme::at(0));
  EXPECT_EQ(&CodeTheme::dark(), &CodeTheme::at(0));
  EXPECT_EQ(&CodeTheme::light(), &CodeTheme::at(1));
  EXPECT_EQ(CodeTheme::dark().background, 0x0A0E0AFFu);

  for (const bool dark : {true, false}) {
    EXPECT_EQ(&CodeTheme::chosen(0, dark), &CodeTheme::current(dark));
    EXPECT_EQ(&CodeTheme::chosen(11, dark), &CodeTheme::current(dark));
    EXPECT_EQ(CodeTheme::current(dark).id, dark ? 1u : 2u);
  }

  const CodeTheme& dracula = CodeTheme::chosen(5, true);
  EXPECT_EQ(dracula.keyword, 0xFF79C6FFu);
  EXPECT_EQ(dracula.background, 0x282A36FFu);
  EXPECT_EQ(dracula.color(TokenKind::keyword), 0xFF79C6FFu);
  EXPECT_EQ(dracula.color(TokenKind::decorator), 0xFFB86CFFu);
  EXPECT_EQ(dracula.color(TokenKind::number), 0xBD93F9FFu);
  EXPECT_EQ(dracula.color(TokenKind::name), dracula.text);
  EXPECT_EQ(dracula.color(TokenKind::space), dracula.text);
  EXPECT_EQ(dracula.color(static_cast<TokenKind>(12)), dracula.text);
  // The last theme's last colours, to catch a shifted column in the table.
  EXPECT_EQ(CodeTheme::at(9).current_match, 0xFF8C1AB3u);
  EXPECT_EQ(CodeTheme::at(9).error_line, 0xC2352B1Au);
}

TEST_F(CodeThemes, SystemThemeFollowsTheHostColours) {
  // background, text, accent, on accent, emphasis (s5), faint (s6), fill, reserved
  const TVUSystemColors light{0xF0F0F000, 0x10101000, 0x2060C011, 0, 0xA020F022, 0x80808033, 0, 0};
  tvu_set_system_colors(&light);
  const uint32_t generation = tvu::themeGeneration();
  const CodeTheme& theme = CodeTheme::current(true);
  EXPECT_EQ(theme.id, 16 + generation);
  EXPECT_STREQ(theme.key, "system");
  EXPECT_EQ(theme.background, 0xF0F0F0FFu);
  EXPECT_EQ(theme.current_line, 0xF0F0F0FFu);
  EXPECT_EQ(theme.keyword, 0xA020F0FFu);
  EXPECT_EQ(theme.builtin, 0xA020F0FFu);
  EXPECT_EQ(theme.string, 0x101010FFu);
  EXPECT_EQ(theme.comment, 0x808080FFu);
  EXPECT_EQ(theme.caret, 0x2060C0FFu);
  EXPECT_EQ(theme.selection, 0x2060C080u);
  EXPECT_EQ(theme.find_match, 0x2060C080u);
  EXPECT_EQ(theme.current_match, 0xA020F099u);
  EXPECT_EQ(theme.error_line, 0u);
  EXPECT_EQ(theme.italic_comments, 1);
  EXPECT_FALSE(theme.is_dark);
  // With system colours every preference value gives the system theme.
  EXPECT_EQ(&CodeTheme::chosen(5, false), &theme);
  EXPECT_EQ(&CodeTheme::chosen(0, false), &theme);

  // Asking again without a change rebuilds nothing; new colours rebuild it once.
  EXPECT_EQ(CodeTheme::current(false).id, 16 + generation);
  const TVUSystemColors dark{0x202020FF, 0xE0E0E0FF, 0x40A0FFFF, 0, 0xFF8000FF, 0x707070FF, 0, 0};
  tvu_set_system_colors(&dark);
  EXPECT_EQ(tvu::themeGeneration(), generation + 1);
  EXPECT_EQ(CodeTheme::current(false).id, 17 + generation);
  EXPECT_TRUE(CodeTheme::current(false).is_dark);
  EXPECT_EQ(CodeTheme::current(false).keyword, 0xFF8000FFu);

  tvu_set_system_colors(nullptr);
  EXPECT_EQ(CodeTheme::current(true).id, 1u);
}

TEST_F(CodeThemes, DarknessIsTheLumaOfTheBackground) {
  struct Case {
    uint32_t background;
    bool dark;
  };
  // 0.299 × 255 = 76.2 (dark); 0.587 × 255 = 149.7 (light); grey 127 dark, 128 light.
  for (const Case c : {Case{0xFF0000FF, true}, Case{0x00FF00FF, false}, Case{0x7F7F7FFF, true},
                       Case{0x808080FF, false}}) {
    const TVUSystemColors colours{c.background, 0, 0, 0, 0, 0, 0, 0};
    tvu_set_system_colors(&colours);
    EXPECT_EQ(CodeTheme::current(false).is_dark, c.dark) << std::hex << c.background;
  }
}

}  // namespace
}  // namespace tvu::code
