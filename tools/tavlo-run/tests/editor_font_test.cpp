// A bitmap font made by the font editor from a TrueType file runs in a game:
// the engine reads the written description and atlas and draws one quad per
// glyph, each the size of its box in the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/pixel/font_doc.h"
#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run_test {
namespace {

// Carries a font from the editor into a running game. The test commits a size 16 remake of a
// TrueType font, saves the document's description and atlas beside a small script, and has the
// runner play two ticks while writing its frames to a file. It then measures the quads of the last
// frame against the glyph boxes that the same document still holds. The font bytes come from a
// fixed system path, and a file that does not open gives an empty vector.
std::vector<std::uint8_t> dejaVuSans() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EditorFont, TextDrawsOneQuadPerGlyphOfTheAtlasSizes) {
  tvu::font::FontDoc doc;
  // Nulls and zero lengths hand in no saved bytes, so the wanted state below starts from the
  // document's own initial one and differs only in size.
  doc.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  tvu::font::FontState wanted = doc.state;
  wanted.size = 16;
  const std::vector<std::uint8_t> source = dejaVuSans();
  ASSERT_TRUE(doc.commit({doc.remake(wanted, std::make_shared<const std::vector<std::uint8_t>>(source), "ttf")}));

  ScratchFolder scratch;
  scratch.write("score.font.json", doc.json());
  scratch.write("score.font.png", doc.pngBytes());
  scratch.write("main.py", "def start():\n    world.spawn(text=Text('Score', font='score'), x=0, y=0)\n");
  const std::string frames = (scratch / "frames.jsonl").string();
  const CommandRun run = runCommand({scratch.path().string(), "--ticks", "2", "--frames", frames});
  ASSERT_EQ(run.status, 0) << run.messages;

  std::istringstream lines(readText(scratch / "frames.jsonl"));
  std::string line, last;
  while (std::getline(lines, line)) {
    // Overwriting on each non-empty line leaves the newest frame, the one drawn after start() has
    // spawned the text.
    if (!line.empty()) last = line;
  }
  tvu::sound::Json frame;
  ASSERT_TRUE(tvu::sound::parseJson(last.data(), last.size(), frame));
  const tvu::sound::Json* quads = frame.get("quads");
  ASSERT_NE(quads, nullptr);
  ASSERT_EQ(quads->elements.size(), 5u) << last;
  const std::string text = "Score";
  for (size_t i = 0; i < text.size(); ++i) {
    // Glyphs are looked up by unsigned byte, and quad i is expected to belong to letter i.
    const tvu::font::GlyphInfo& glyph = doc.state.glyphs.at(static_cast<std::uint8_t>(text[i]));
    // The bounds start inside out, so the first vertex replaces all four.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const tvu::sound::Json& vertex : quads->elements[i].elements) {
      left = std::min(left, vertex.elements[0].number);
      right = std::max(right, vertex.elements[0].number);
      top = std::min(top, vertex.elements[1].number);
      bottom = std::max(bottom, vertex.elements[1].number);
    }
    EXPECT_DOUBLE_EQ(right - left, glyph.w) << text[i];
    EXPECT_DOUBLE_EQ(bottom - top, glyph.h) << text[i];
  }
}

}  // namespace
}  // namespace tavlo_run_test
