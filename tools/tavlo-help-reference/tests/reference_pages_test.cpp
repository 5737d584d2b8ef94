// The reference writer's parameter notes and the pages it makes of them.
#include <gtest/gtest.h>

#include "tools/tavlo-help-reference/reference_pages.h"

namespace tavlo_help_reference {
namespace {

// A note line has four fields parted by tabs: symbol, parameter, default value and meaning. The
// reader must skip the "#" line and the blank line and group the rest by symbol.
TEST(ReferencePages, ReadsParameterNotes) {
  std::map<std::string, std::vector<ParameterNote>> notes;
  std::string error;
  // The two tabs after "duration" leave its default empty, and the "\r" before the first newline
  // must not end up in the meaning. The second line fills all four fields, with "e" as the
  // default.
  ASSERT_TRUE(readParameterNotes("# note\n\nCamera.shake\tduration\t\tHow long.\r\nmath.log\tbase\te\tThe base.\n",
                                 notes, error));
  ASSERT_EQ(notes["Camera.shake"].size(), 1u);
  EXPECT_EQ(notes["Camera.shake"][0].meaning, "How long.");
  EXPECT_EQ(notes["math.log"][0].defaultValue, "e");
  // Two fields are too few, so the whole read fails, and the error counts lines from 1.
  EXPECT_FALSE(readParameterNotes("a\tb\n", notes, error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST(ReferencePages, WritesHeadingsAndTablesFromTheTables) {
  std::map<std::string, std::vector<ParameterNote>> notes;
  // The note gives no default, so the 8 expected in the heading and in the table row has to come
  // from the signature table. The "|" in the meaning is there to be escaped, since a bare one
  // would end the Markdown table cell.
  notes["Camera.shake"] = {{"duration", "", "Frames | ticks."}};
  notes["math.log"] = {{"x", "", "A positive number."}, {"base", "e", "The base."}};
  const auto files = referenceFiles(notes, R"json([{"title": "Getting Started", "pages": []}])json");
  const std::string& camera = files.at("en/reference/tavlo/Camera.md");
  EXPECT_NE(camera.find("symbol: tavlo.Camera\n"), std::string::npos);
  EXPECT_NE(camera.find("### `shake(intensity, duration=8)`"), std::string::npos) << camera;
  EXPECT_NE(camera.find("| `duration` | `8` | Frames \\| ticks. |"), std::string::npos) << camera;
  // A call the signature table lacks takes its parameters from the notes.
  EXPECT_NE(files.at("en/reference/tavlo/math/log.md").find("## `math.log(x, base=e)`"), std::string::npos);
  EXPECT_NE(files.at("en/reference/tavlo/Entity.md").find("### `entity.tweens.cancel()`"), std::string::npos);
  EXPECT_NE(files.at("en/reference/tavlo/Shapes.md").find("## `Rect(width, height, fill=None"), std::string::npos);
  EXPECT_TRUE(files.contains("en/reference/tavlo/net/host.md"));  // written, and hidden by its path
  const std::string& toc = files.at("help-toc.json");
  // The contents passed in as JSON must open the "docs" list of the written file, ahead of what
  // the writer adds.
  EXPECT_TRUE(toc.starts_with("{\n\"docs\": [{\"title\": \"Getting Started\""));
  EXPECT_NE(toc.find("{\"slug\": \"tavlo/world/spawn\", \"title\": \"world.spawn()\"}"), std::string::npos);
}

TEST(ReferencePages, ReadsExamplesAndRefusesRepeatsAndEmptyOnes) {
  std::map<std::string, std::string> examples;
  std::string error;
  // Text before the first "## " heading belongs to no symbol and is dropped, which is why two
  // entries come out and not three. Blank lines around an example are trimmed, its code fence
  // stays, and a heading that ends in "\r\n" still gives the plain name.
  ASSERT_TRUE(readExamples("a note\n## Sprite\n\n```python\nx = 1\n```\n\n## world.spawn\r\ntext\n", examples, error))
      << error;
  EXPECT_EQ(examples.at("Sprite"), "```python\nx = 1\n```");
  EXPECT_EQ(examples.at("world.spawn"), "text");
  EXPECT_EQ(examples.size(), 2u);

  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"## Sprite\none\n## Sprite\ntwo\n", "line 3: a second example of Sprite"},
      {"## Sprite\n\n   \n## Text\nok\n", "line 1: the example of Sprite has no text"},
      {"## Text\nok\n## Sprite\n", "line 3: the example of Sprite has no text"},
  };
  for (const auto& c : refused) {
    std::map<std::string, std::string> out;
    EXPECT_FALSE(readExamples(c.text, out, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// Each example stands after what it shows: a call, a constructor, a method under
// its heading, or the intro of a page; a symbol that names none is reported.
TEST(ReferencePages, PlacesEachExampleAfterWhatItShows) {
  const std::map<std::string, std::string> examples = {
      {"world.spawn", "SPAWN-EXAMPLE"}, {"Sprite", "SPRITE-EXAMPLE"}, {"Entity.tween", "TWEEN-EXAMPLE"},
      {"input.keyboard", "KEYS-EXAMPLE"}, {"world.nothing", "LOST"}};
  std::vector<std::string> unplaced;
  const auto files = referenceFiles({}, examples, "[]", &unplaced);
  EXPECT_EQ(unplaced, std::vector<std::string>{"world.nothing"});

  // Compares the first place of each text, so `first` has to be a string that does not occur
  // earlier on the page. It returns a copy of the page for further checks.
  const auto after = [&](const std::string& page, const std::string& first, const std::string& then) {
    const std::string& text = files.at(page);
    const size_t at = text.find(first);
    const size_t example = text.find(then);
    EXPECT_NE(at, std::string::npos) << page;
    EXPECT_NE(example, std::string::npos) << page;
    EXPECT_LT(at, example) << page;
    return text;
  };
  after("en/reference/tavlo/world/spawn.md", "## `world.spawn(", "Example:\n\nSPAWN-EXAMPLE\n");
  after("en/reference/tavlo/Sprite.md", "## `Sprite(", "SPRITE-EXAMPLE");
  // The method's example comes before the next method's heading.
  const std::string entity = after("en/reference/tavlo/Entity.md", "### `tween(", "TWEEN-EXAMPLE");
  EXPECT_LT(entity.find("TWEEN-EXAMPLE"), entity.find("### `animate("));
  after("en/reference/tavlo/input/keyboard.md", "# input.keyboard", "KEYS-EXAMPLE");
  // An example that found no place is reported in `unplaced` and must not leak into the text of a
  // page.
  for (const auto& [path, text] : files) EXPECT_EQ(text.find("LOST"), std::string::npos) << path;
}

}  // namespace
}  // namespace tavlo_help_reference
