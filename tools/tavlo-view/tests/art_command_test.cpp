// tavlo-view art end to end: the house list's sheets and cover, their listing,
// and lists, styles and folders that fail.
#include "tools/tavlo-view/view_tool.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tavlo_view {
namespace {

namespace fs = std::filesystem;

// Runs the art command inside the test process and checks its exit code, its two output texts and
// the files it leaves. Each test works in a scratch folder named after itself, so tests do not
// meet each other's files. The expected codes are 0 for success, 2 for arguments or lists that
// cannot be used, and 1 for a folder or file that cannot be written.
class ArtCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("TEST_TMPDIR");
    // The temporary path behind c_str() lives until the end of this whole expression, long enough
    // for fs::path to copy it.
    dir = fs::path(scratch ? scratch : fs::temp_directory_path().c_str()) /
          ("tavlo-view-art-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Empties both texts first, so they belong to the latest run alone; a test that compares two
  // runs has to copy the first.
  int run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    std::vector<std::string> all = {"art"};
    all.insert(all.end(), args.begin(), args.end());
    return runViewTool(all, &out, &err);
  }
  std::string writeList(const std::string& text) {
    const std::string path = (dir / "list.json").string();
    // The unnamed stream closes at the end of this statement, so the list is fully written before
    // the tool reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path dir;
  std::string out;
  std::string err;
};

TEST_F(ArtCommandTest, TheHouseListInPixelStyle) {
  const fs::path sheets = dir / "out";
  fs::create_directories(sheets);
  ASSERT_EQ(run({"house", "pixel", "4", sheets.string()}), 0) << err;
  std::istringstream lines(out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const std::string file = line.substr(0, line.find(' '));
    int w = 0, h = 0, channels = 0;
    // stbi_info reads the size from the picture's header without decoding the pixels.
    ASSERT_TRUE(stbi_info((sheets / file).c_str(), &w, &h, &channels)) << file;
    // Cuts out the line's second word. In "coin.png 16x64 sha256:..." the name has 8 characters
    // and the next space is at 14, so 14 - 8 - 1 = 5 characters from position 9 give "16x64".
    EXPECT_EQ(line.substr(file.size() + 1, line.find(' ', file.size() + 1) - file.size() - 1),
              std::to_string(w) + "x" + std::to_string(h));
    EXPECT_NE(line.find(" sha256:"), std::string::npos);
    // The last 71 characters are "sha256:" (7) and 64 hex digits, so a coin.png line of 16x64 has
    // 8 + 1 + 2 + 1 + 2 + 1 + 71 = 86. Anything extra on the line fails here.
    EXPECT_EQ(line.size(), file.size() + 1 + std::to_string(w).size() + 1 + std::to_string(h).size() + 1 + 71);
  }
  // Also keeps an empty listing from passing, as the loop above would then check nothing.
  EXPECT_EQ(count, 70);
  int w = 0, h = 0, channels = 0;
  ASSERT_TRUE(stbi_info((sheets / "cover.png").c_str(), &w, &h, &channels));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  EXPECT_TRUE(err.empty());
}

// Each sheet's sidecar cuts it into its square frames and names each sprite's
// frames as an animation, as the engine reads a ".meta.json".
TEST_F(ArtCommandTest, SheetsComeWithTheSidecarThatCutsThem) {
  const std::string list = writeList(R"([{"role":"coin"}])");
  ASSERT_EQ(run({list, "generated", "4", dir.string()}), 0) << err;
  std::ifstream meta(dir / "coin.meta.json");
  const std::string text((std::istreambuf_iterator<char>(meta)), std::istreambuf_iterator<char>());
  // coin.png is 16 wide and 64 tall: four 16-pixel frames, one under the other.
  EXPECT_EQ(text, "{\"gridSize\": 16, \"gridEnabled\": true, \"animations\": [\n"
                  "  {\"id\": 1, \"name\": \"coin\", \"fps\": 8, \"tiles\": [0, 1, 2, 3]}\n]}\n");
}

TEST_F(ArtCommandTest, APaletteChangesTheSheets) {
  const std::string list = writeList(R"([{"role":"coin"}])");
  ASSERT_EQ(run({list, "generated", "4", dir.string()}), 0) << err;
  const std::string plain = out;
  ASSERT_EQ(run({list, "generated", "4", dir.string(), "--palette", "gameboy"}), 0) << err;
  EXPECT_NE(out, plain);
  // Name and size, 15 characters with the closing space, stay the same under the palette, so the
  // difference found above lies in the hash.
  EXPECT_EQ(out.substr(0, 15), "coin.png 16x64 ");
}

TEST_F(ArtCommandTest, FailuresSayWhy) {
  EXPECT_EQ(run({(dir / "missing.json").string(), "pixel", "4", dir.string()}), 2);
  EXPECT_EQ(err, "tavlo-view: cannot read " + (dir / "missing.json").string() + ": no such file\n");

  const std::string bad = writeList(R"([{"role":"Hero"}])");
  EXPECT_EQ(run({bad, "pixel", "4", dir.string()}), 2);
  // rfind from position 0 asks whether the text starts with this. The reason's wording is left
  // open, and the size check below only makes sure that there is one.
  EXPECT_EQ(err.rfind("tavlo-view: " + bad + ": ", 0), 0U) << err;
  EXPECT_GT(err.size(), ("tavlo-view: " + bad + ": \n").size());

  const std::string knight = writeList(R"([{"role":"knight","kind":"character"}])");
  EXPECT_EQ(run({knight, "1bit", "4", dir.string()}), 2);
  EXPECT_EQ(err, "tavlo-view: the style 1bit cannot draw this list\n");

  // A folder that is not there is made; one that cannot be made says why.
  EXPECT_EQ(run({knight, "flat", "4", (dir / "no" / "such").string()}), 0) << err;
  EXPECT_TRUE(fs::exists(dir / "no" / "such" / "knight.png"));
  // A plain file standing where a parent folder is needed makes the creation fail for root too,
  // unlike the locked folder below.
  std::ofstream(dir / "file") << "a file, not a folder";
  EXPECT_EQ(run({knight, "flat", "4", (dir / "file" / "art").string()}), 1);
  EXPECT_EQ(err.rfind("tavlo-view: cannot make the folder " + (dir / "file" / "art").string() + ": ", 0), 0U) << err;
  fs::create_directories(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir / "locked").c_str(), W_OK) != 0) {  // not when the tests run as root
    EXPECT_EQ(run({knight, "flat", "4", (dir / "locked").string()}), 1);
    EXPECT_EQ(err.rfind("tavlo-view: cannot write " + (dir / "locked" / "knight.png").string() + ": ", 0), 0U) << err;
    EXPECT_GT(err.size(), ("tavlo-view: cannot write " + (dir / "locked" / "knight.png").string() + ": \n").size());
  }
  // Gives write permission back before TearDown deletes the tree, since removing entries from a
  // folder needs it.
  fs::permissions(dir / "locked", fs::perms::owner_all);

  const struct {
    std::vector<std::string> args;
    std::string first;
  } wrong[] = {
      {{knight, "oil", "4", dir.string()}, "no art style is called 'oil'"},
      {{knight, "flat", "x4", dir.string()}, "the SEED is a whole number, not 'x4'"},
      {{knight, "flat", "4"}, "art needs LIST STYLE SEED OUTDIR"},
      {{knight, "flat", "4", dir.string(), "--palette"}, "--palette needs a NAME"},
      {{knight, "flat", "4", dir.string(), "--dark", "x"}, "art takes no '--dark'"},
  };
  for (const auto& c : wrong) {
    EXPECT_EQ(run(c.args), 2) << c.first;
    // The message must come first and the usage text directly on the next line.
    EXPECT_EQ(err.rfind("tavlo-view: " + c.first + "\nusage: ", 0), 0U) << err;
  }
}

}  // namespace
}  // namespace tavlo_view
