// The reference's `Mesh` example as the player draws it, in Tavlo Script and in
// Python: its four corners and two triangles fill the whole diamond it says, and
// nothing beside it.

#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shells/desktop/tests/program/program_fixture.h"

namespace {

// The example game of a symbol of the reference's examples: the code of the fenced
// block after its "## " line.
std::string referenceExample(const std::string& symbol) {
  std::ifstream in(TAVLO_HELP_EXAMPLES_FILE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t heading = all.find("\n## " + symbol + "\n");
  if (heading == std::string::npos) return {};
  const std::string open = "```python game\n";
  const size_t start = all.find(open, heading);
  const size_t end = all.find("```", start + open.size());
  if (start == std::string::npos || end == std::string::npos) return {};
  return all.substr(start + open.size(), end - start - open.size());
}

// The screenshot's colour at a point of the 320 x 180 scene, which the 800 x 600
// window shows twice as large, centred between bars.
std::array<int, 3> sceneColour(const stbi_uc* pixels, double x, double y) {
  const int column = 80 + static_cast<int>(x * 2);
  const int row = 120 + static_cast<int>(y * 2);
  const stbi_uc* pixel = pixels + (static_cast<std::size_t>(row) * 800 + column) * 3;
  return {pixel[0], pixel[1], pixel[2]};
}

class ReferenceMesh : public PlayerProgram {
 protected:
  // Plays the game two ticks and checks its picture: the example's diamond, centred at
  // (160, 90), reaches 15 pixels left and right and 20 up and down, in its fill colour.
  void expectTheWholeDiamond(const std::string& runtime) {
    const PlayerRun run = this->run({"--ticks", "2", "--screenshot", path("shot.png")});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path("shot.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const std::array<int, 3> fill = {153, 102, 255};
    // Each quarter of the diamond, in both of its triangles.
    for (const auto& [x, y] : {std::pair{167.0, 86.0}, std::pair{167.0, 94.0}, std::pair{153.0, 86.0},
                               std::pair{153.0, 94.0}, std::pair{160.0, 73.0}, std::pair{160.0, 107.0}}) {
      const std::array<int, 3> seen = sceneColour(pixels, x, y);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], fill[c], 6) << runtime << " at " << x << "," << y;
    }
    // Beside the corners, the background.
    for (const auto& [x, y] : {std::pair{160.0, 66.0}, std::pair{179.0, 90.0}, std::pair{141.0, 90.0},
                               std::pair{170.0, 104.0}}) {
      const std::array<int, 3> seen = sceneColour(pixels, x, y);
      EXPECT_GT(std::abs(seen[2] - fill[2]) + std::abs(seen[0] - fill[0]), 60) << runtime << " at " << x << "," << y;
    }
    stbi_image_free(pixels);
  }
};

TEST_F(ReferenceMesh, TheExampleFillsItsDiamondInTavloScript) {
  const std::string example = referenceExample("Mesh");
  ASSERT_FALSE(example.empty());
  writeGame({{"settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})"}, {"main.py", example}});
  expectTheWholeDiamond("Tavlo Script");
}

// Python takes the example as the reference's start page says: after `from tavlo import *`.
TEST_F(ReferenceMesh, TheExampleFillsItsDiamondInPython) {
  const std::string example = referenceExample("Mesh");
  ASSERT_FALSE(example.empty());
  writeGame({{"main.py", "from tavlo import *\n" + example}});
  expectTheWholeDiamond("Python");
}

}  // namespace
