// Front matter keys and bodies, and flag sections over the build's flags.
#include <gtest/gtest.h>

#include "editor/home/library/help_front_matter.h"

namespace tvu::help {
namespace {

// A key counts only when it starts its line in exactly this case, and the last of two equal keys
// wins. Quotes come off in pairs, so a lone quote mark stays as the value. A block without a
// closing line is no front matter: the title is empty and the body is the whole text, opening
// dashes included.
TEST(HelpFrontMatter, ReadsKeysAndBody) {
  struct Case {
    const char* text;
    const char* title;
    const char* body;
  };
  const Case cases[] = {
      {"---\ntitle: \"Start\"\nsymbol: tavlo.world\n---\n# Body", "Start", "# Body"},
      {"---\ntitle: 'x'\ntitle: Later\n---\n", "Later", ""},
      {"---\ntitle: \"\n---\nb", "\"", "b"},
      {"---\n  title: Indented\n---\nb", "", "b"},
      {"---\ntitle: Never closed\n# a", "", "---\ntitle: Never closed\n# a"},
      {"---  \r\ntitle: CR\n---", "CR", ""},
      {"no front matter", "", "no front matter"},
      {"---", "", "---"},
  };
  for (const Case& c : cases) {
    // Four of the cases find no title, yet each checks the body too, so frontMatter must fill it
    // whether or not the key is there.
    std::string_view body;
    EXPECT_EQ(frontMatter(c.text, "title", &body), c.title) << c.text;
    EXPECT_EQ(body, c.body) << c.text;
  }
  EXPECT_EQ(frontMatter("---\nTitle: no\n---\n", "title"), "");
}

TEST(HelpFrontMatter, FlagSections) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // These results hold for a build with net and account off and mcp on. Sections nest: in the
  // third case the first closing marker ends only the mcp section, so c stays hidden with net and
  // just d is left. A section left open hides the rest, a stray closing marker vanishes, and a
  // marker without the space before its end is plain text.
  const Case cases[] = {
      {"a\n<!-- flag: net -->\nb\n<!-- /flag -->\nc\n", "a\nc\n"},
      {"<!-- flag: !net -->\nb\n<!-- /flag -->\n", "b\n"},
      {"<!-- flag: net -->\n<!-- flag: mcp -->\nb\n<!-- /flag -->\nc\n<!-- /flag -->\nd", "d"},
      {"<!-- flag: mcp -->\nb\n<!-- /flag -->\n", "b\n"},
      {"<!-- /flag -->\na\n", "a\n"},
      {"<!-- flag: account -->\nrest\n", ""},
      {"<!-- flag: net-->\nb\n", "<!-- flag: net-->\nb\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(withFlags(c.text, flagShown), c.shown) << c.text;
  EXPECT_FALSE(flagShown("debugger_values"));
  // Flag names are matched by exact case, so "Net" is not the hidden "net"; it counts as shown, as
  // the empty name does.
  EXPECT_TRUE(flagShown("Net"));
  EXPECT_TRUE(flagShown(""));
}

}  // namespace
}  // namespace tvu::help
