// The program's command line and its interface languages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shells/linux/app/program/arguments.h"
#include "shells/linux/app/program/locale_list.h"

namespace {

using tavlo_program::Arguments;
using tavlo_program::parseArguments;

TEST(CommandLine, ModesPathsAndOptions) {
  struct Case {
    std::vector<std::string> words;
    Arguments::Mode mode;
    std::string path;
  };
  // --mcp means relay only when it stands alone: with a path on either side of it the editor opens
  // that path. --help tolerates no companion. An option lacking its value is bad, and so is --run
  // without --screenshot. Ticks must be a whole number above zero, so both 0 and 12x are refused.
  const Case cases[] = {
      {{}, Arguments::Mode::editor, ""},
      {{"Game.tavlo"}, Arguments::Mode::editor, "Game.tavlo"},
      {{"--mcp"}, Arguments::Mode::relay, ""},
      {{"--mcp", "x"}, Arguments::Mode::editor, "x"},
      {{"x", "--mcp"}, Arguments::Mode::editor, "x"},
      {{"--version"}, Arguments::Mode::version, ""},
      {{"--help"}, Arguments::Mode::help, ""},
      {{"--help", "x"}, Arguments::Mode::bad, ""},
      {{"--bogus"}, Arguments::Mode::bad, ""},
      {{"a", "b"}, Arguments::Mode::bad, ""},
      {{"--screenshot"}, Arguments::Mode::bad, ""},
      {{"--run", "x"}, Arguments::Mode::bad, ""},
      {{"--ticks", "0", "--screenshot", "p.png"}, Arguments::Mode::bad, ""},
      {{"--ticks", "12x", "--screenshot", "p.png"}, Arguments::Mode::bad, ""},
      {{"--run", "--screenshot", "p.png", "Game.tavlo"}, Arguments::Mode::editor, "Game.tavlo"},
      {{"--access"}, Arguments::Mode::bad, ""},
      {{"--access", "t.txt", "Game.tavlo"}, Arguments::Mode::editor, "Game.tavlo"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += word + " ";
    SCOPED_TRACE(line);
    const Arguments parsed = parseArguments(c.words);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.path.value_or(""), c.path);
    // The problem text must be filled exactly when the mode is bad, so both directions are checked
    // at once.
    EXPECT_EQ(parsed.mode == Arguments::Mode::bad, !parsed.problem.empty());
  }
  EXPECT_TRUE(parseArguments({"--mcp", "x"}).keepTitles);
  const Arguments picture = parseArguments({"--run", "--ticks", "90", "--screenshot", "out.png"});
  ASSERT_EQ(picture.mode, Arguments::Mode::editor);
  EXPECT_TRUE(picture.run);
  EXPECT_EQ(picture.ticks, 90);
  EXPECT_EQ(picture.screenshot.value_or(""), "out.png");
  // Without --ticks the count is 60, even when --run is not given.
  EXPECT_EQ(parseArguments({"--screenshot", "p.png"}).ticks, 60);
  EXPECT_EQ(parseArguments({"--access", "t.txt", "--screenshot", "p.png"}).access.value_or(""), "t.txt");
}

TEST(InterfaceLanguages, TavloLocaleElseTheEnvironmentInGettextsOrder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string list;
  };
  // The first variable that is set decides. An empty TAVLO_LOCALE still hides LANG and gives an
  // empty list, and so does LC_ALL set to C. LANGUAGE may name several: fr_CA:en_US becomes
  // fr-CA,en-US, with hyphens for underscores and commas for colons. An encoding such as .UTF-8 is
  // dropped.
  const Case cases[] = {
      {{{"TAVLO_LOCALE", "de"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
      {{{"TAVLO_LOCALE", ""}, {"LANG", "fr_FR.UTF-8"}}, ""},
      {{{"LANGUAGE", "fr_CA:en_US"}, {"LANG", "de_DE.UTF-8"}}, "fr-CA,en-US"},
      {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, ""},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ja-JP"},
      {{{"LANG", "fr_CA.UTF-8"}}, "fr-CA"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Null stands for an unset variable and an empty string for one set to nothing. The second
    // case depends on that difference.
    const std::string list = tavlo_program::localeList([&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(list, c.list);
  }
}

}  // namespace
