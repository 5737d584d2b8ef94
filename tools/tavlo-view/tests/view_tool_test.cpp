// tavlo-view's commands end to end: the board's picture and accessibility
// text, and every way a run can fail.
#include "test-support/test_paths.h"
#include "tools/tavlo-view/view_tool.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/theme.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/font_doc.h"
#include "editor/sound/sound_bank.h"
#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"

namespace tavlo_view {
namespace {

namespace fs = std::filesystem;

// Shader caches stay out of the home folder; the driver is pinned from the start,
// as the tool pins it after each context it makes.
class GlDriverPin : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    // The variable is set before the first context is made, because the driver reads its
    // environment when it starts. The last argument replaces a value that the shell may have set
    // already.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // The context lives until the end of SetUp, so the driver's libraries are loaded when they are
    // pinned. Where no context can be made nothing is pinned, and the tests still run.
    const std::unique_ptr<tavlo_gpu::OffscreenContext> context = tavlo_gpu::OffscreenContext::create(error);
    if (context != nullptr) tavlo_gpu::pinDriverLibraries();
  }
};
// The initialiser runs before main, so the environment is registered before googletest starts the
// tests. Googletest owns the object from then on and deletes it, so it must not be deleted here.
// The variable exists to make the call happen and is not read.
[[maybe_unused]] ::testing::Environment* const kGlDriverPin = ::testing::AddGlobalTestEnvironment(new GlDriverPin);

// A decoded picture, stored row by row from the top left. at() does not check its arguments, so a
// test asserts the size, or relies on a size it has already established, before it reads a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Decodes a file to three channels whatever it holds, so alpha is dropped and the pixels compare
// directly with 0xRRGGBB values. A file that cannot be opened gives a picture of width 0 with no
// pixels, which the width assertions in the tests then catch.
Picture load(const fs::path& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  for (int i = 0; i < p.width * p.height; ++i) {
    // Three bytes become one word with red on top: FF, 00, 4D gives 0xFF004D.
    p.rgb.push_back((uint32_t{data[3 * i]} << 16) | (uint32_t{data[3 * i + 1]} << 8) | data[3 * i + 2]);
  }
  stbi_image_free(data);
  return p;
}

class ViewToolTest : public ::testing::Test {
 protected:
  // Gives the test an empty folder named after itself, so tests that run at the same time do not
  // share files. The folder is removed first as well, because a run that was aborted never reaches
  // TearDown.
  void SetUp() override {
    const char* scratch = std::getenv("TEST_TMPDIR");
    dir = fs::path(scratch ? scratch : fs::temp_directory_path().c_str()) /
          ("tavlo-view-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the tool in this process and returns its exit status. Across these tests 0 is success, 1
  // is a run that failed on a file, a pane, a control or a command, and 2 is a request the tool
  // does not accept. Both texts are cleared first, so a test that compares two runs must copy
  // `out` before the second one.
  int run(const std::vector<std::string>& args) {
    out.clear();
    err.clear();
    return runViewTool(args, &out, &err);
  }

  fs::path dir;
  std::string out;
  std::string err;
};

TEST_F(ViewToolTest, FullPictureOfTheBoardInBothAppearances) {
  // The expected height comes from the view itself and not from a constant, so the board can grow
  // without changing the test. It is laid out with no platform, at the 800 × 600 the tool uses
  // when no size is given, and the runs below pass --boxes so that their text is measured in the
  // same way. The frame must be built before contentHeight is read.
  TVUViewHandle* board = tvu_view_create(TVU_VIEW_KIT, nullptr);
  tvu_view_set_size(board, 800, 600);
  tvu_view_frame(board, 0);
  const int boardHeight = static_cast<int>(std::ceil(tvu::viewOf(board)->contentHeight));
  tvu_view_destroy(board);
  // If the board fitted in 600 points, a picture made with --full would have the same height as
  // one made without it, and the height check below would prove nothing.
  ASSERT_GT(boardHeight, 600);

  struct Case {
    const char* flag;
    uint32_t ground;
    uint32_t accent;
  };
  // A null flag stands for the light appearance, which is what the tool draws when it is told
  // nothing. Both cases write to the same path, so the second also shows that an existing picture
  // is replaced.
  const Case cases[] = {{nullptr, 0xF3F5EC, 0x5A7000}, {"--dark", 0x0A0E0A, 0xB5D432}};
  for (const Case& c : cases) {
    const fs::path png = dir / "kit.png";
    std::vector<std::string> args = {"picture", "0", png.string(), "--full", "--boxes"};
    if (c.flag) args.push_back(c.flag);
    ASSERT_EQ(run(args), 0) << err;
    EXPECT_TRUE(err.empty());
    // The picture is first written under a temporary name beside the target; after a successful
    // run that name must be gone again.
    EXPECT_FALSE(fs::exists(dir / "kit.png.saving"));
    const Picture p = load(png);
    ASSERT_EQ(p.width, 800);
    EXPECT_EQ(p.height, boardHeight);
    EXPECT_EQ(p.at(2, 2), c.ground);
    EXPECT_EQ(p.at(42, 302), c.accent) << "inside the Run button's left padding";  // Run spans 40..103, 288..316
  }
}

TEST_F(ViewToolTest, SizeAndScaleSetThePictureInPixels) {
  const fs::path png = dir / "small.png";
  // The scale multiplies the pixels and not the layout: 300 × 200 points at scale 3 give 900 × 600
  // pixels. The ground colour is the light board's again, since --touch does not change the
  // appearance.
  ASSERT_EQ(run({"picture", "0", png.string(), "--size", "300x200", "--scale", "3", "--touch"}), 0) << err;
  const Picture p = load(png);
  EXPECT_EQ(p.width, 900);
  EXPECT_EQ(p.height, 600);
  EXPECT_EQ(p.at(5, 5), 0xF3F5EC);
}

TEST_F(ViewToolTest, AccessPrintsTheViewsTextUnchanged) {
  ASSERT_EQ(run({"access", "0", "--boxes"}), 0) << err;
  // rfind with position 0 tests that the listing starts with this text. The group's width is the
  // view's 800 less a margin of 24 on both sides, which is 752; the text stops before the height,
  // so the content of the group may grow.
  EXPECT_EQ(out.rfind("document \"Kit\" [0 0 800 600]\n  group \"Buttons\" [24 24 752 ", 0), 0u);
  EXPECT_EQ(out.back(), '\n');
  ASSERT_EQ(run({"access", "0", "--size", "400x300", "--dark", "--boxes"}), 0);
  EXPECT_EQ(out.rfind("document \"Kit\" [0 0 400 300]\n", 0), 0u);
}

// A node's role and label: the access line without its rectangle, states or value.
std::vector<std::string> rolesAndLabels(const std::string& text) {
  // The indent is kept, so comparing two of these lists also compares how the nodes are nested.
  // For example `  button "Close" [10 20 60 28]` becomes `  button "Close"`.
  std::vector<std::string> nodes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break still counts; the loop then ends because start passes the
    // end of the text.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t open = line.find('"');
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    // A node without a label has no quotes, so its line is cut before the rectangle instead. When
    // it has no rectangle either, find returns npos and substr keeps the whole line.
    nodes.push_back(close == std::string::npos ? line.substr(0, line.find(" [")) : line.substr(0, close + 1));
    start = end + 1;
  }
  return nodes;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle of the first access line that starts (after its indent) with `node`.
Box boxOf(const std::string& text, const std::string& node) {
  // The box stays zero when the node is missing or its rectangle cannot be read, so callers assert
  // a width above 0 before using it. The match needs the rectangle directly after `node`: a node
  // with a value or a state must be passed with it, as in `button "Hide Message" = 41`.
  Box box;
  const size_t at = text.find(node + " [");
  if (at == std::string::npos) return box;
  float x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(text.c_str() + at + node.size(), " [%f %f %f %f]", &x, &y, &w, &h) != 4) return box;
  // The origin is rounded up and the size down, so the box starts inside the real one and passes
  // its far edge by less than a point. Sample points a few pixels inside it are therefore inside
  // the control.
  box = {static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y)), static_cast<int>(w), static_cast<int>(h)};
  return box;
}

// The guide pane shows a project's guide and restores progress once that guide
// is read; progress of another guide changes nothing.
TEST_F(ViewToolTest, TheGuidePaneShowsTheProjectsGuideWithItsProgress) {
  const fs::path project = dir / "game";
  fs::create_directories(project);
  std::ofstream(project / "main.py") << "SPEED = 2\n";
  std::ofstream(project / "guide.json") << R"({"title":"Coins","steps":[{"title":"Run it","done":"run"},)"
                                        << R"({"title":"Last one"}]})";
  // The progress marks both steps, 0 and 1, as done and names the guide "coins", so the pane must
  // show the closing heading as well as the steps.
  ASSERT_EQ(run({"access", "72", "--boxes", "--project", project.string(), "--progress",
                 R"({"current":1,"done":[0,1],"guide":"coins"})"}),
            0)
      << err;
  const std::vector<std::string> nodes = rolesAndLabels(out);
  for (const char* node : {"  heading \"Coins\"", "    list-item \"Run it\"", "    list-item \"Last one\"",
                           "  heading \"Guide done\"", "  button \"Close\""}) {
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), node), nodes.end()) << node << "\n" << out;
  }
  // The same progress under another guide's name must be ignored: the pane is then still at a
  // step, with a Next button and no closing heading.
  ASSERT_EQ(run({"access", "72", "--boxes", "--project", project.string(), "--progress",
                 R"({"current":1,"done":[0,1],"guide":"first-steps"})"}),
            0);
  EXPECT_EQ(out.find("Guide done"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Next\""), std::string::npos) << out;
}

TEST_F(ViewToolTest, TheInterfaceFontsMeasureTheSameNodesAsTheFixedMetrics) {
  ASSERT_EQ(run({"access", "0", "--boxes"}), 0) << err;
  // The listing is copied because the next run clears `out`. With --boxes the text is measured by
  // fixed metrics, without it by the interface fonts.
  const std::string boxes = out;
  ASSERT_EQ(run({"access", "0"}), 0) << err;
  // The fonts may move and resize controls but must not add, drop, rename or reorder them. The
  // following check makes sure that the two runs really measured differently; otherwise this
  // comparison would pass for nothing.
  EXPECT_EQ(rolesAndLabels(out), rolesAndLabels(boxes));
  EXPECT_NE(out, boxes) << "real widths move the rectangles";
}

TEST_F(ViewToolTest, ThePictureShowsGlyphInkInTheRunButton) {
  ASSERT_EQ(run({"access", "0"}), 0) << err;
  // This box hides the fixture's run() for the rest of the test, which is why the next call is
  // written this->run. It is measured with the interface fonts, like the picture below, so that it
  // fits what is drawn.
  const Box run = boxOf(out, "button \"Run\"");
  ASSERT_GT(run.w, 0) << out;
  const fs::path png = dir / "kit.png";
  ASSERT_EQ(this->run({"picture", "0", png.string(), "--full"}), 0) << err;
  const Picture p = load(png);
  ASSERT_GE(p.width, run.x + run.w);
  ASSERT_GE(p.height, run.y + run.h);
  // The sample lies 3 pixels in from the left edge at half height, beside the label, and so gives
  // the button's plain fill. What differs from it further in counts as ink.
  const uint32_t fill = p.at(run.x + 3, run.y + run.h / 2);
  int ink = 0;
  std::vector<uint32_t> shades;
  // The scan keeps 4 pixels from the top and bottom and 6 from the sides, so the button's edge and
  // rounded corners are not counted as glyphs.
  for (int y = run.y + 4; y < run.y + run.h - 4; ++y) {
    for (int x = run.x + 6; x < run.x + run.w - 6; ++x) {
      const uint32_t c = p.at(x, y);
      if (c == fill) continue;
      ++ink;
      // Distinct colours are collected too. A label drawn as a plain box could pass the count of
      // ink pixels, but it would bring one shade, while smoothed glyph edges bring many.
      if (std::find(shades.begin(), shades.end(), c) == shades.end()) shades.push_back(c);
    }
  }
  EXPECT_GT(ink, 30);
  EXPECT_GT(shades.size(), 4u) << "anti-aliased glyph edges, not a flat box";
}

// The wrong argument is named on the first line, then the usage follows.
TEST_F(ViewToolTest, BadArgumentsAreNamedBeforeTheUsage) {
  // Each row holds the arguments and the text expected after the tool's name on the first error
  // line. Files named here, such as a.png, do not exist, so the rows also show that a wrong
  // combination is refused before a file is opened: the status would be 1 otherwise.
  const struct {
    std::vector<std::string> args;
    std::string first;
  } cases[] = {
      {{}, "no command given (picture, access or art)"},
      {{"access"}, "access needs a KIND"},
      {{"draw", "0"}, "unknown command 'draw' (picture, access or art)"},
      {{"access", "kit"}, "the KIND is a view kind number, not 'kit'"},
      {{"access", "-1"}, "the KIND is a view kind number, not '-1'"},
      {{"access", "0", "--full"}, "--full is for pictures only"},
      {{"access", "0", "--scale", "2"}, "--scale is for pictures only"},
      {{"access", "0", "--size", "800"}, "--size does not take '800'"},
      {{"access", "0", "--size", "0x600"}, "--size does not take '0x600'"},
      {{"access", "0", "--size"}, "--size needs a value"},
      {{"picture", "0"}, "picture needs OUT.png after the KIND"},
      {{"picture", "0", "--full"}, "picture needs OUT.png after the KIND"},
      {{"picture", "0", "a.png", "--scale", "5"}, "--scale does not take '5'"},
      {{"picture", "0", "a.png", "--scale", "0"}, "--scale does not take '0'"},
      {{"picture", "0", "a.png", "--wide"}, "unknown option '--wide'"},
      {{"access", "80", "--platform", "linux"}, "--platform does not take 'linux'"},
      {{"access", "80", "--platform"}, "--platform needs a value"},
      {{"access", "0", "--show", "sound"}, "--show and --info are for kind 80"},
      {{"access", "80", "--show"}, "--show needs a value"},
      {{"access", "0", "--info", "ai-status=off"}, "--show and --info are for kind 80"},
      {{"access", "80", "--info", "ai-status"}, "--info does not take 'ai-status'"},
      {{"access", "80", "--info", "=off"}, "--info does not take '=off'"},
      {{"access", "0", "--file", "a.png"}, "--file is for kinds 7, 8 and 9"},
      {{"picture", "1", "a.png", "--file", "a.png"}, "--file is for kinds 7, 8 and 9"},
      {{"access", "7", "--file"}, "--file needs a value"},
      {{"access", "1", "--pixel", "22"}, "--pixel is for kinds 7, 8 and 9"},
      {{"access", "7", "--pixel", "resize"}, "--pixel does not take 'resize'"},
      {{"access", "0", "--activity", "a.json"}, "--activity is for kind 82"},
      {{"access", "82", "--ask", "zed"}, "--ask is for kind 81, and --ask-project needs --ask"},
      {{"access", "81", "--ask-project", "Game"}, "--ask is for kind 81, and --ask-project needs --ask"},
      {{"access", "70", "--progress", "{}"}, "--progress is for kind 72"},
      {{"access", "0", "--export-setup", "1"}, "--export-setup, --export-state and --download are for kind 60"},
      {{"access", "60", "--export-state", "two"}, "--export-state does not take 'two'"},
      {{"access", "60", "--download"}, "--download needs a value"},
      {{"access", "60", "--email", "me@example.org"}, "--email is for kind 84"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), 2) << ::testing::PrintToString(c.args);
    // The usage must follow directly on the next line, and nothing may reach the normal output, so
    // that a script reading the listing does not take an error for one.
    EXPECT_EQ(err.rfind("tavlo-view: " + c.first + "\nusage: tavlo-view picture KIND OUT.png", 0), 0u) << err;
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(ViewToolTest, TheSettingsShowASectionOnAPlatform) {
  // One section is shown on two platforms. The Windows settings have an AI tab and the iPad ones
  // do not, while the iPad run is the one checked for a Done button.
  ASSERT_EQ(run({"access", "80", "--platform", "windows", "--show", "sound"}), 0) << err;
  EXPECT_NE(out.find("slider \"Game volume\" = 100 %"), std::string::npos) << out;
  EXPECT_NE(out.find("tab \"AI\""), std::string::npos) << out;
  ASSERT_EQ(run({"access", "80", "--platform", "ipad", "--show", "sound", "--boxes"}), 0) << err;
  EXPECT_EQ(out.find("tab \"AI\""), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Done\""), std::string::npos) << out;
}

TEST_F(ViewToolTest, TheSettingsTakeTheHostsTexts) {
  // The press switches the setting and --info hands over the host's text in the same run, because
  // a run builds its view anew and keeps nothing from the one before. The value after the first
  // "=" holds a name and a number parted by a tab; the name must come back in the label of the
  // Forget button.
  ASSERT_EQ(run({"access", "80", "--platform", "windows", "--show", "ai", "--press", "settings.app.ai.enabled",
                 "--info", "ai-allowed=Claude Code\t1718000000"}),
            0)
      << err;
  EXPECT_NE(out.find("button \"Forget: Claude Code\""), std::string::npos) << out;
  EXPECT_NE(out.find("checkbox \"Ask before changing the project\""), std::string::npos) << out;
}

TEST_F(ViewToolTest, TheAssistantPaneShowsAnActivityFileAndTheSheetAsksItsQuestion) {
  const fs::path activity = dir / "activity.json";
  // One session is at work and has one proposal that waits. The first gives the Stop button its
  // reason, the second the Accept button.
  std::ofstream(activity) << R"({"sessions":[{"session":3,"client":"claude-code","state":"working",)"
                             R"("proposals":[{"proposal":1,"summary":"main.py","state":"waiting"}]}]})";
  ASSERT_EQ(run({"access", "82", "--boxes", "--activity", activity.string()}), 0) << err;
  EXPECT_NE(out.find("button \"Stop Claude\u2019s Work\""), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Accept the change\""), std::string::npos) << out;

  // This file is sound JSON of the wrong shape: `sessions` is an object where a list is expected.
  // It must fail like the missing file does, with status 1 and the path in the message, and not
  // show an empty pane.
  std::ofstream(dir / "bad.json") << R"({"sessions":{}})";
  for (const fs::path& bad : {dir / "bad.json", dir / "missing.json"}) {
    EXPECT_EQ(run({"access", "82", "--boxes", "--activity", bad.string()}), 1) << bad;
    EXPECT_NE(err.find(bad.string()), std::string::npos) << err;
  }

  // The sheet turns the first client id into a full name with the place it runs in. The second id
  // is shown as it was given, and the project's name is added to the question.
  ASSERT_EQ(run({"access", "81", "--boxes", "--ask", "claude-ai"}), 0) << err;
  EXPECT_NE(out.find("Claude Desktop, on this computer"), std::string::npos) << out;
  ASSERT_EQ(run({"access", "81", "--boxes", "--ask", "zed", "--ask-project", "Space Game"}), 0) << err;
  EXPECT_NE(out.find("zed wants to open Space Game"), std::string::npos) << out;
}

TEST_F(ViewToolTest, SettingsPictures) {
  // On a large iPad the settings are a card over a dimmed view.
  const fs::path card = dir / "card.png";
  ASSERT_EQ(run({"picture", "80", card.string(), "--platform", "ipad", "--size", "1400x1000"}), 0) << err;
  const Picture c = load(card);
  ASSERT_EQ(c.width, 1400);
  ASSERT_EQ(c.height, 1000);
  // The sum of the three channels, 0 to 765, serves as brightness. The margin of 60 asks for about
  // 20 per channel, so a slight difference in shade does not pass for a dimmed backdrop.
  const auto grey = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
  EXPECT_LT(grey(c.at(20, 20)) + 60, grey(c.at(700, 600))) << "dimmed around the card";
  // Opposite corners, each 20 pixels in, have the same colour, which shows that the backdrop
  // surrounds the card on both sides.
  EXPECT_EQ(c.at(20, 20), c.at(1380, 980));

  // A row shown by the host is lit.
  const fs::path lit = dir / "lit.png";
  const fs::path plain = dir / "plain.png";
  // The two runs differ in one thing: this one names a row inside the section, the next names the
  // section alone. The pixel in the row must then differ and the one below the rows must not, so
  // the light is on the row and not on the whole page.
  ASSERT_EQ(run({"picture", "80", lit.string(), "--platform", "windows", "--show", "sound.volume"}), 0) << err;
  ASSERT_EQ(run({"picture", "80", plain.string(), "--platform", "windows", "--show", "sound"}), 0) << err;
  const Picture a = load(lit);
  const Picture b = load(plain);
  EXPECT_NE(a.at(700, 130), b.at(700, 130)) << "inside the volume row, under its slider";
  EXPECT_EQ(a.at(700, 400), b.at(700, 400)) << "below the rows";
}

TEST_F(ViewToolTest, KindsWithoutAViewAndUnwritableOutputsFail) {
  // A kind without a view gives status 2, as a wrong argument does, but the comparison of the full
  // text shows that no usage follows. Kind 10 and kind 208 are tried with different commands.
  EXPECT_EQ(run({"access", "10"}), 2);
  EXPECT_EQ(err, "tavlo-view: no view of kind 10\n");
  EXPECT_EQ(run({"picture", "208", (dir / "x.png").string()}), 2);
  EXPECT_EQ(err, "tavlo-view: no view of kind 208\n");

  // The view exists here and the output path is at fault, so the status is 1 and the message
  // carries the system's reason in lower case.
  const std::string missing = (dir / "no-such-folder" / "kit.png").string();
  EXPECT_EQ(run({"picture", "0", missing}), 1);
  EXPECT_EQ(err, "tavlo-view: cannot write " + missing + ": no such file or directory\n");
}

TEST_F(ViewToolTest, AFailedWriteKeepsTheEarlierPicture) {
  const fs::path png = dir / "kit.png";
  // The first picture is 100 × 100 and the second run asks for the default size, so an overwritten
  // file would show in its width as well as in its length.
  ASSERT_EQ(run({"picture", "0", png.string(), "--size", "100x100"}), 0);
  const auto before = fs::file_size(png);
  fs::create_directory(dir / "kit.png.saving");  // the temporary file cannot be made
  EXPECT_EQ(run({"picture", "0", png.string()}), 1);
  // Opening the temporary name fails because a folder holds it. The message names the picture that
  // was asked for, not the temporary file.
  EXPECT_EQ(err, "tavlo-view: cannot write " + png.string() + ": is a directory\n");
  EXPECT_EQ(fs::file_size(png), before);
  EXPECT_EQ(load(png).width, 100);
}

// A 60-line script whose line 42 reads a name nothing defines.
std::string sixtyLines() {
  // The line break goes before every line but the first, so the text has no break at its end and
  // counts exactly 60 lines.
  std::string text;
  for (int n = 1; n <= 60; ++n) {
    if (n > 1) text += '\n';
    // This case must be tested first: 42 ends in 2 and would otherwise become a `def` line. As it
    // is, the line stays in the body of step_32, where `score` is a parameter and `bonus_points`
    // is the one name left undefined.
    if (n == 42) {
      text += "    score = score + bonus_points";
    } else if (n % 10 == 2) {
      text += "def step_" + std::to_string(n) + "(score):";
    } else if (n % 10 == 0 || n == 1) {
      text += n == 1 ? "# a script" : "    return score";
    } else {
      text += "    score = score + " + std::to_string(n);
    }
  }
  return text;
}

TEST_F(ViewToolTest, AScriptIsDrawnCheckedWithItsErrorRow) {
  const fs::path script = dir / "f.py";
  std::ofstream(script) << sixtyLines();
  const fs::path png = dir / "p.png";
  ASSERT_EQ(run({"picture", "1", png.string(), "--script", script.string(), "--at", "40:1"}), 0) << err;
  const Picture p = load(png);
  ASSERT_EQ(p.width, 800);
  EXPECT_EQ(p.at(2, 2), 0xF6F8EFu);  // the light code background

  ASSERT_EQ(run({"access", "1", "--script", script.string(), "--at", "40:1"}), 0) << err;
  EXPECT_NE(out.find("f, 60 lines, 1 problem"), std::string::npos) << out;
  EXPECT_NE(out.find("] code.error.41.close\n"), std::string::npos) << out;
  const Box close = boxOf(out, "button \"Hide Message\" = 41");
  ASSERT_GT(close.w, 0) << out;

  // The row's box and the squiggle are in the danger colours: find reddish
  // pixels between the line's top and the close button's bottom.
  int reddish = 0;
  // The scan starts 24 pixels above the close button to take in the text line with its squiggle,
  // and ends at the bottom of the button to take in the message row.
  for (int y = close.y - 24; y < close.y + close.h; ++y) {
    for (int x = 50; x < 400; ++x) {
      const uint32_t c = p.at(x, y);
      const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF);
      // Reddish means that red exceeds green by more than 40. The code's own background, 0xF6F8EF,
      // has slightly more green than red and cannot count.
      if (r > g + 40) ++reddish;
    }
  }
  EXPECT_GT(reddish, 20);
}

// An 80-line script whose line 44 reads a name nothing defines; line 45 is an indented blank.
std::string eightyLines() {
  std::string text;
  for (int n = 1; n <= 80; ++n) {
    if (n == 43) {
      text += "def make():\n";
    } else if (n == 44) {
      text += "    print(nowhere)\n";
    } else if (n == 45) {
      // The four spaces put column 5 at the end of the line, at the depth of the function's body,
      // which is where the typing test places its caret.
      text += "    \n";
    } else {
      text += "x" + std::to_string(n) + " = " + std::to_string(n) + "\n";
    }
  }
  return text;
}

// The box of the node whose line ends with its key.
Box boxOfKey(const std::string& text, const std::string& key) {
  // The key must follow the closing bracket and end the line, so `code.completion` does not find
  // `code.completion.0`. A missing key gives a zero box.
  const size_t end = text.find("] " + key + "\n");
  if (end == std::string::npos) return {};
  // The search goes backwards from the end of the rectangle to its own opening bracket, so a
  // bracket earlier on the line, in a label or a value, does no harm.
  const size_t open = text.rfind('[', end);
  float x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(text.c_str() + open, "[%f %f %f %f]", &x, &y, &w, &h) != 4) return {};
  return {static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y)), static_cast<int>(w), static_cast<int>(h)};
}

TEST_F(ViewToolTest, TypingACallShowsTheSignatureCardAboveAndTheCompletionsBelow) {
  const fs::path script = dir / "f.py";
  std::ofstream(script) << eightyLines();
  // Both runs share these arguments, so the boxes read from the listing belong to the state that
  // the picture shows. The typed text ends inside the first argument: the open bracket calls for
  // the signature and the letters "na" for the completions.
  const std::vector<std::string> typing = {"--script", script.string(), "--at", "45:5", "--type", "world.spawn(na"};
  std::vector<std::string> args = {"access", "1"};
  args.insert(args.end(), typing.begin(), typing.end());
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_NE(out.find("group \"Parameters\" = spawn(name=None"), std::string::npos) << out;
  EXPECT_NE(out.find("list-item \"name=\" = 0 selected ["), std::string::npos) << out;
  const Box card = boxOfKey(out, "code.signature");
  const Box popup = boxOfKey(out, "code.completion");
  const Box first = boxOfKey(out, "code.completion.0");
  const Box line45Error = boxOfKey(out, "code.error.44.close");
  ASSERT_GT(card.h, 0) << out;
  ASSERT_GT(popup.h, 0) << out;
  ASSERT_GT(line45Error.h, 0) << "the undefined name on line 44 and the one being typed: " << out;
  EXPECT_NE(out.find("] code.error.43.close\n"), std::string::npos) << out;
  // The popup keeps 4 points free above its first row.
  EXPECT_EQ(first.y, popup.y + 4);
  EXPECT_LT(card.y + card.h, line45Error.y - 20) << "the card ends above line 45";
  EXPECT_GE(popup.y, line45Error.y) << "the popup starts below line 45";

  const fs::path png = dir / "p.png";
  args = {"picture", "1", png.string()};
  args.insert(args.end(), typing.begin(), typing.end());
  ASSERT_EQ(run(args), 0) << err;
  const Picture p = load(png);
  ASSERT_EQ(p.width, 800);
  // A pixel near the bottom right corner gives the plain code background. The three samples near
  // the edges of the card, the popup and the error row must differ from it, so the parts are drawn
  // and not merely listed.
  const uint32_t code = p.at(790, 590);
  EXPECT_NE(p.at(card.x + card.w - 8, card.y + card.h - 4), code) << "the card is drawn";
  EXPECT_NE(p.at(popup.x + popup.w - 8, popup.y + popup.h - 6), code) << "the popup is drawn";
  EXPECT_NE(p.at(line45Error.x - 60, line45Error.y + 12), code) << "the error row is drawn";
}

// A project given with a script is attached before the script opens, so its
// assets fill the popup's rows, and --hover holds the command key over the caret.
TEST_F(ViewToolTest, AProjectsAssetsFillTheCodeViewsCards) {
  const fs::path project = dir / "cards";
  fs::create_directories(project);
  const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(project / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("hero.png", tavlo_test::solidPng(32, 24, 0xD03020FFu));
  write("coin.wav", tavlo_test::writeWav(std::vector<double>(4410, 0.5)));
  std::ofstream(project / "main.py") << "";
  const fs::path script = dir / "f.py";
  // The second line stops after the opening bracket. `jump = Sound(` is 13 characters long, so
  // column 14 is the place where the argument would be typed.
  std::ofstream(script) << "hero = Sprite(\"hero\")\njump = Sound(";

  // Nothing is typed in this run: edit action 11 opens the completions. The first row has a play
  // button of its own because it stands for the project's sound file.
  ASSERT_EQ(run({"access", "1", "--boxes", "--script", script.string(), "--project", project.string(), "--at",
                 "2:14", "--edit", "11"}),
            0)
      << err;
  EXPECT_NE(out.find("\"Play coin\""), std::string::npos) << out;
  EXPECT_NE(out.find("] code.completion.0.play\n"), std::string::npos) << out;

  const fs::path plain = dir / "plain.png";
  const fs::path hovered = dir / "hovered.png";
  // Column 17 of `hero = Sprite("hero")` lies after the h inside the quotes, so the pointer that
  // --hover puts over the caret is on the asset's name.
  const std::vector<std::string> at = {"--boxes", "--script", script.string(), "--project", project.string(),
                                       "--at", "1:17"};
  std::vector<std::string> args = {"picture", "1", plain.string()};
  args.insert(args.end(), at.begin(), at.end());
  ASSERT_EQ(run(args), 0) << err;
  // Element 2 is the output path. Changing it and adding --hover keeps everything else equal, so
  // pixels that differ between the two pictures come from the hover card.
  args[2] = hovered.string();
  args.push_back("--hover");
  ASSERT_EQ(run(args), 0) << err;
  const Picture a = load(plain);
  const Picture b = load(hovered);
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  // The card holds the picture's red thumbnail.
  size_t red = 0;
  // A pixel counts when it has the sprite's colour in the hovered picture and not in the plain
  // one. More than 32 × 24 = 768 of them means that the thumbnail is larger than the sprite
  // itself.
  for (size_t i = 0; i < b.rgb.size(); ++i) red += b.rgb[i] == 0xD03020u && a.rgb[i] != 0xD03020u;
  EXPECT_GT(red, 32u * 24u) << "the hover card shows hero's thumbnail";
}

TEST_F(ViewToolTest, TheShowPickerActionShowsATileTuplesSheet) {
  const fs::path project = dir / "tiles";
  fs::create_directories(project);
  const std::vector<uint8_t> png = tavlo_test::solidPng(64, 32, 0x30A050FFu);
  std::ofstream(project / "sheet.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The grid size comes from the description beside the picture. With 16-pixel cells the 64 × 32
  // sheet has 4 columns and 2 rows, and the tuple (16, 0, 16, 16) is column 1, row 0, as the
  // listing must say.
  std::ofstream(project / "sheet.meta.json") << R"({"gridSize": 16})";
  std::ofstream(project / "main.py") << "";
  const fs::path script = dir / "t.py";
  std::ofstream(script) << "s = Sprite(\"sheet\", tile=(16, 0, 16, 16))\n";
  // Column 27 is just after the bracket that opens the tuple, so the caret is inside the tile and
  // action 15 opens the picker for it.
  const std::vector<std::string> at = {"--script", script.string(), "--project", project.string(), "--at", "1:27"};

  std::vector<std::string> args = {"access", "1"};
  args.insert(args.end(), at.begin(), at.end());
  args.insert(args.end(), {"--edit", "15"});
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_NE(out.find("] code.tile.cell.1.0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("(16, 0, 16, 16) · Column 1, row 0"), std::string::npos) << out;

  const fs::path plain = dir / "plain.png";
  const fs::path picked = dir / "picked.png";
  args = {"picture", "1", plain.string()};
  args.insert(args.end(), at.begin(), at.end());
  ASSERT_EQ(run(args), 0) << err;
  args[2] = picked.string();
  args.insert(args.end(), {"--edit", "15"});
  ASSERT_EQ(run(args), 0) << err;
  const Picture a = load(plain);
  const Picture b = load(picked);
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  size_t green = 0;
  // Counts the sheet's green where the plain picture did not have it. At its own size the sheet
  // could bring 64 × 32 = 2048 such pixels at most, so a larger count proves the zoom too.
  for (size_t i = 0; i < b.rgb.size(); ++i) green += b.rgb[i] == 0x30A050u && a.rgb[i] != 0x30A050u;
  EXPECT_GT(green, 64u * 32u) << "the picker shows the whole sheet, zoomed";
}

TEST_F(ViewToolTest, TypedTextGoesInCharacterByCharacter) {
  const fs::path script = dir / "empty.py";
  std::ofstream(script) << "";
  // Typing the colon and the line break leaves two lines. The word "empty" in the expected text is
  // the script's name, from empty.py, just as f.py is listed as "f"; it does not say that the
  // script has no text.
  ASSERT_EQ(run({"access", "1", "--script", script.string(), "--type", "if x:\n"}), 0) << err;
  EXPECT_NE(out.find("= empty, 2 lines"), std::string::npos) << out;
}

TEST_F(ViewToolTest, EditActionsRunAsTheHostsMenusDo) {
  const fs::path script = dir / "main.py";
  std::ofstream(script) << "def jump():\n    pass\n";
  // Action 12 opens the list of symbols, which must hold the function defined in the script.
  ASSERT_EQ(run({"access", "1", "--script", script.string(), "--edit", "12"}), 0) << err;
  EXPECT_NE(out.find("] code.symbols.query\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\"jump, this file\""), std::string::npos) << out;
  // The same run without the action is the control: it shows that the list is not there by itself.
  // The last run shows that --edit is refused when no script is given.
  ASSERT_EQ(run({"access", "1", "--script", script.string()}), 0) << err;
  EXPECT_EQ(out.find("code.symbols"), std::string::npos) << out;
  EXPECT_EQ(run({"access", "1", "--edit", "12"}), 2);
}

TEST_F(ViewToolTest, TheDockPicturesTheCodeViewsDockedPicker) {
  const fs::path script = dir / "colours.py";
  // The colour is written in parts of 1: 0.302 * 255 is 77, or 0x4D, so the tuple means 0xFF004D,
  // the colour looked for in the picture. Column 24 is just after the bracket that opens it.
  std::ofstream(script) << "r = Rect(16, 16, fill=(1, 0, 0.302))\n";
  const fs::path png = dir / "dock.png";
  ASSERT_EQ(run({"picture", "1", png.string(), "--touch", "--size", "700x420", "--script", script.string(), "--at",
                 "1:24", "--edit", "15", "--dock"}),
            0)
      << err;
  const Picture p = load(png);
  ASSERT_EQ(p.width, 700);
  // Eight swatches a row in a 424-point room: the palette's red opens the second row.
  EXPECT_EQ(p.at(34, 154), 0xFF004Du);
  // The dock needs a script, and it belongs to pictures: the next run has a script but asks for
  // the listing and is refused as well.
  EXPECT_EQ(run({"picture", "1", png.string(), "--dock"}), 2);
  EXPECT_EQ(run({"access", "1", "--script", script.string(), "--dock"}), 2);
}

TEST_F(ViewToolTest, ScriptsBelongToTheCodeViewAndMustBeReadable) {
  EXPECT_EQ(run({"access", "0", "--script", "f.py"}), 2);
  EXPECT_EQ(err.rfind("tavlo-view: --script and its options are for kind 1, with --script\nusage: ", 0), 0u) << err;
  EXPECT_EQ(run({"access", "1", "--at", "1:1"}), 2);
  EXPECT_EQ(run({"access", "1", "--type", "x"}), 2);
  EXPECT_EQ(run({"access", "1", "--script", "f.py", "--at", "0:1"}), 2);
  const std::string missing = (dir / "missing.py").string();
  // A well-formed request for a file that is not there is status 1, with the reason and without
  // the usage.
  EXPECT_EQ(run({"access", "1", "--script", missing}), 1);
  EXPECT_EQ(err, "tavlo-view: cannot read " + missing + ": no such file\n");
}

// The box of pixels in (x0, y0)-(x1, y1) that differ from the pixel at its corner.
struct InkBox {
  // The box starts inside out, so the first differing pixel sets all four sides. Without such a
  // pixel x1 stays -1, which is what callers test for. Unlike the limits passed to inkWithin, x1
  // and y1 here belong to the ink.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
InkBox inkWithin(const Picture& p, int x0, int y0, int x1, int y1) {
  InkBox b;
  // The ground is read near the bottom left corner, so the area passed in must be empty there.
  // Were ink under that point, the background would be counted instead.
  const uint32_t ground = p.at(x0 + 2, y1 - 2);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (p.at(x, y) == ground) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

TEST_F(ViewToolTest, TheWindowListsItsPanesAndDrawsEachViewInItsPane) {
  ASSERT_EQ(run({"access", "192", "--size", "1280x800", "--boxes"}), 0) << err;
  // The rectangles fill the window below a 44-point toolbar with one point between neighbours.
  // Across, 217 + 1 = 218, 218 + 637 + 1 = 856 and 856 + 424 = 1280; in the right column, 44 + 393
  // + 1 = 438 and 438 + 362 = 800.
  for (const char* pane : {"group \"Files\" [0 44 217 756]", "group \"Code\" [218 44 637 756]",
                           "group \"Preview\" [856 44 424 393]", "group \"Console\" [856 438 424 362]"}) {
    EXPECT_NE(out.find(pane), std::string::npos) << pane << "\n" << out;
  }

  const fs::path png = dir / "window.png";
  ASSERT_EQ(run({"picture", "192", png.string(), "--size", "1280x800", "--boxes"}), 0) << err;
  const Picture p = load(png);
  ASSERT_EQ(p.width, 1280);
  // Each placeholder's glyph and name sit centred in its pane's content, below the bar.
  struct Content {
    int x0, y0, x1, y1;
  } panes[] = {{0, 76, 217, 800}, {856, 76, 1280, 437}};
  // The content starts at 76, which is the toolbar's 44 plus a pane bar of 32. One pixel is left
  // out on all sides so that a divider is not taken for ink. The 40 points of free space and the
  // tolerance of 3 then show that the placeholder is centred and not stretched.
  for (const Content& c : panes) {
    const InkBox ink = inkWithin(p, c.x0 + 1, c.y0 + 1, c.x1 - 1, c.y1 - 1);
    ASSERT_GE(ink.x1, 0) << c.x0 << "," << c.y0;
    EXPECT_GT(ink.y0, c.y0 + 40);
    EXPECT_LT(ink.y1, c.y1 - 40);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, (c.x0 + c.x1) / 2.0, 3);
  }
  // The console is a view of its own: its filter stands at the right of the strip
  // under the pane bar.
  const InkBox strip = inkWithin(p, 857, 471, 1279, 470 + 32);
  ASSERT_GE(strip.x1, 0);
  // 1068 is the middle of the pane, 856 + 424 / 2, so all the ink of the strip lies in its right
  // half.
  EXPECT_GT(strip.x0, 1068);
  EXPECT_GT(strip.x1, 1200);
}

TEST_F(ViewToolTest, AnOpenBarMenuFillsItsTitle) {
  ASSERT_EQ(run({"access", "192", "--size", "1280x800", "--boxes", "--platform", "windows"}), 0) << err;
  std::smatch box;
  // The match results point into the searched string, so the search uses a copy that later runs do
  // not clear.
  const std::string listing = out;
  ASSERT_TRUE(std::regex_search(listing, box, std::regex(R"(menu-item "File" \[([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)\])")))
      << out;
  const int x = static_cast<int>(std::stof(box[1])) + 5;  // inside the fill, before the title's text
  // Half the height below the top of the title's box; x is 5 points in, so that the sample meets
  // the fill and not a letter.
  const int y = static_cast<int>(std::stof(box[2]) + std::stof(box[4]) / 2);
  const fs::path shut = dir / "shut.png";
  const fs::path open = dir / "open.png";
  // The two pictures differ in the press alone, so a darker pixel at the same place is the mark of
  // the open menu.
  ASSERT_EQ(run({"picture", "192", shut.string(), "--size", "1280x800", "--boxes", "--platform", "windows"}), 0) << err;
  ASSERT_EQ(run({"picture", "192", open.string(), "--size", "1280x800", "--boxes", "--platform", "windows", "--press",
                 "menu.File"}),
            0)
      << err;
  // The pressed fill is a translucent shade over the bar: the open title is darker there.
  const auto brightness = [](uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
  EXPECT_LT(brightness(load(open).at(x, y)), brightness(load(shut).at(x, y)));
}

// A project opens in the window as the editor opens it: a sprite pane shows the
// sprite's own pixels, loaded from the project's files.
TEST_F(ViewToolTest, AWindowWithAProjectShowsItsSpriteAsTheEditorLoadsIt) {
  const fs::path project = dir / "Sprites";
  fs::create_directories(project);
  std::ofstream(project / "settings.tavloproj") << "{}";
  std::ofstream(project / "main.py") << "x = 1\n";
  const std::vector<std::uint8_t> red = tavlo_test::solidPng(16, 16, 0xFF0000FFu);
  std::ofstream(project / "hero.png", std::ios::binary).write(reinterpret_cast<const char*>(red.data()),
                                                               static_cast<std::streamsize>(red.size()));
  const fs::path layout = dir / "layout.json";
  // The layout gives the code pane 30 % of the width and the sprite pane the rest, and names
  // hero.png as the sprite pane's tab. No press or command is needed for the file to be loaded.
  std::ofstream(layout) << R"({"version":1,"focused":1,"root":{"split":"h","ratio":0.3,)"
                        << R"("a":{"id":1,"pane":"code","main":true,"tab":0,"tabs":["main"]},)"
                        << R"("b":{"id":2,"pane":"sprite","tab":0,"tabs":["hero.png"]}}})";
  const fs::path png = dir / "sprite-window.png";
  ASSERT_EQ(run({"picture", "192", png.string(), "--size", "1280x800", "--boxes", "--project", project.string(),
                 "--layout", layout.string()}),
            0)
      << err;
  const Picture p = load(png);
  ASSERT_EQ(p.width, 1280);
  std::size_t redPixels = 0;
  // Pure red is the sprite's colour, and a pixel has to match it exactly. Blended or tinted pixels
  // are not counted, which can only make the count smaller.
  for (const uint32_t rgb : p.rgb) redPixels += rgb == 0xFF0000u;
  // The sprite is drawn enlarged in its pane: far more red than its 256 pixels.
  EXPECT_GT(redPixels, 16u * 16u * 4u);

  const Picture golden = load(fs::path(TAVLO_SOURCE_DIR) / "tools/tavlo-view/tests/goldens/sprite-window.png");
  // The sizes are asserted before the loop, because it reads both pictures with one index. A
  // missing file loads with width 0 and ends the test here, with the message that says how to
  // approve a picture.
  ASSERT_EQ(golden.width, p.width) << "no approved picture: look at " << png << " and copy it to goldens/ when right";
  ASSERT_EQ(golden.height, p.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < p.rgb.size(); ++i) differing += p.rgb[i] != golden.rgb[i];
  // One pixel in 500 may differ: for 1280 × 800 that is 2048 of 1,024,000. A pixel counts as soon
  // as one channel differs, however little.
  EXPECT_LE(differing, p.rgb.size() / 500) << differing << " pixels differ from the approved picture " << png;
}

// `--open` opens a project file as the file list does: after the workspace
// switch, the sprite pane shows the picture; a name the project lacks is refused.
TEST_F(ViewToolTest, AWindowOpensAProjectFileInItsPane) {
  const fs::path project = dir / "Opened";
  fs::create_directories(project);
  std::ofstream(project / "settings.tavloproj") << "{}";
  std::ofstream(project / "main.py") << "x = 1\n";
  const std::vector<std::uint8_t> red = tavlo_test::solidPng(16, 16, 0xFF0000FFu);
  std::ofstream(project / "hero.png", std::ios::binary).write(reinterpret_cast<const char*>(red.data()),
                                                               static_cast<std::streamsize>(red.size()));
  const auto redPixels = [](const fs::path& png) {
    std::size_t n = 0;
    for (const uint32_t rgb : load(png).rgb) n += rgb == 0xFF0000u;
    return n;
  };
  const fs::path shut = dir / "workspace.png";
  const fs::path open = dir / "opened.png";
  const std::vector<std::string> base = {"--size", "1280x800", "--boxes", "--project", project.string(),
                                         "--perform", "workspace.pixel-art"};
  // The first picture has the workspace switched but no file opened. That it has no red shows that
  // the red in the second comes from the file that --open names and not from the workspace.
  std::vector<std::string> args = {"picture", "192", shut.string()};
  args.insert(args.end(), base.begin(), base.end());
  ASSERT_EQ(run(args), 0) << err;
  args[2] = open.string();
  args.insert(args.end(), {"--open", "hero.png"});
  ASSERT_EQ(run(args), 0) << err;
  EXPECT_EQ(redPixels(shut), 0u);
  EXPECT_GT(redPixels(open), 16u * 16u * 4u);

  // The project is there but the name is not in it, so the request fails in the window with status
  // 1. Without a project the same option is refused as a wrong argument.
  EXPECT_EQ(run({"access", "192", "--boxes", "--project", project.string(), "--open", "villain.png"}), 1);
  EXPECT_EQ(err, "tavlo-view: cannot open villain.png\n");
  EXPECT_EQ(run({"access", "192", "--boxes", "--open", "hero.png"}), 2);  // needs a project
}

TEST_F(ViewToolTest, TheWindowsCommandsAndTheirFailures) {
  // A fresh window already has the workspace's own layout, so there is nothing to reset. The
  // refusal must bring status 1 and the window's reason, not pass silently.
  EXPECT_EQ(run({"access", "192", "--boxes", "--perform", "workspace.reset"}), 1);
  EXPECT_EQ(err, "tavlo-view: workspace.reset refused: The layout is the workspace's own\n");
  EXPECT_EQ(run({"access", "0", "--boxes", "--perform", "run.run"}), 2);  // the window's alone
  // A layout file or a project folder that cannot be read is status 1 too; for the folder the
  // message must say that it cannot be read.
  EXPECT_EQ(run({"access", "192", "--boxes", "--layout", (dir / "none.json").string()}), 1);
  EXPECT_EQ(run({"access", "192", "--boxes", "--project", (dir / "none").string()}), 1);
  EXPECT_NE(err.find("tavlo-view: cannot read"), std::string::npos) << err;

  const fs::path layout = dir / "layout.json";
  std::ofstream(layout) << R"({"version":1,"focused":1,"root":{"id":1,"pane":"sprite","main":true}})";
  // The layout holds a single sprite pane, and the command then adds the console. Both must be
  // listed, which shows that the command works on the given layout and does not replace it.
  ASSERT_EQ(run({"access", "192", "--boxes", "--layout", layout.string(), "--perform", "view.show-console"}), 0) << err;
  EXPECT_NE(out.find("group \"Sprite\""), std::string::npos) << out;
  EXPECT_NE(out.find("group \"Console\""), std::string::npos) << out;
}

TEST_F(ViewToolTest, ANarrowIpadWindowIsCompactAndAKeyboardFoldsThePanes) {
  // At 800 points wide the iPad window offers its panes as radio buttons and has a tray. These
  // controls stand for the compact form, which the wider touch runs below do not ask for.
  ASSERT_EQ(run({"access", "192", "--boxes", "--platform", "ipad", "--touch", "--size", "800x1000"}), 0) << err;
  EXPECT_NE(out.find("radio \"Code\""), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Full Tray\""), std::string::npos) << out;
  EXPECT_NE(out.find("radio \"Keys\""), std::string::npos) << out;

  const fs::path layout = dir / "stacked.json";
  std::ofstream(layout) << R"({"version":1,"focused":1,"root":{"split":"v","ratio":0.5,)"
                           R"("a":{"id":1,"pane":"code","main":true},"b":{"split":"v","ratio":0.5,)"
                           R"("a":{"id":2,"pane":"preview"},"b":{"id":3,"pane":"console"}}}})";
  // The stacked panes are listed once without a keyboard, to show that the preview and the divider
  // are there before the keyboard takes them away.
  ASSERT_EQ(run({"access", "192", "--boxes", "--touch", "--size", "1024x768", "--layout", layout.string()}), 0) << err;
  EXPECT_NE(out.find("document \"Preview\""), std::string::npos) << out;
  EXPECT_NE(out.find("slider \"Divider Between Code and Preview\""), std::string::npos) << out;
  // The keyboard takes 300 of the 768 points and leaves 468 for the toolbar and three stacked
  // panes. The focused code pane keeps its content; the other two give up theirs.
  ASSERT_EQ(run({"access", "192", "--boxes", "--touch", "--size", "1024x768", "--layout", layout.string(),
                 "--keyboard", "300"}),
            0)
      << err;
  EXPECT_NE(out.find("document \"Code\""), std::string::npos) << out;
  EXPECT_EQ(out.find("document \"Preview\""), std::string::npos) << "folded to its bar: " << out;
  EXPECT_EQ(out.find("document \"Console\""), std::string::npos) << out;
  EXPECT_EQ(out.find("slider \""), std::string::npos) << "the folded dividers are fixed";
  // The height must be a number.
  EXPECT_EQ(run({"access", "192", "--boxes", "--keyboard", "tall"}), 2);
}

TEST_F(ViewToolTest, ADraggedBarPreviewsWhereItsPaneWouldDock) {
  const fs::path still = dir / "still.png";
  const fs::path dragged = dir / "dragged.png";
  ASSERT_EQ(run({"picture", "192", still.string(), "--size", "1280x800", "--boxes"}), 0) << err;
  // The console (pane 4) held at the window's left edge: docked along the whole left side at 30 %.
  ASSERT_EQ(run({"picture", "192", dragged.string(), "--size", "1280x800", "--boxes", "--drag", "4:10,400"}), 0)
      << err;
  const Picture before = load(still);
  const Picture after = load(dragged);
  // The preview is 30 % of 1280, or 384 points wide. So x = 300 lies inside it, x = 500 lies
  // outside, and the point (1000, 700) is in the place the console still occupies during the drag.
  EXPECT_NE(after.at(300, 600), before.at(300, 600)) << "inside the preview, over the code pane";
  EXPECT_EQ(after.at(500, 600), before.at(500, 600)) << "right of the preview's 384 points";
  EXPECT_NE(after.at(1000, 700), before.at(1000, 700)) << "the dragged console is veiled";

  // A pane that does not exist and the last pane of a window are well-formed requests that fail,
  // with status 1. Dragging in a single view, or giving a point without its y, is status 2.
  EXPECT_EQ(run({"access", "192", "--boxes", "--drag", "9:10,400"}), 1);
  EXPECT_EQ(err, "tavlo-view: no pane 9\n");
  const fs::path layout = dir / "alone.json";
  std::ofstream(layout) << R"({"version":1,"focused":1,"root":{"id":1,"pane":"code","main":true}})";
  EXPECT_EQ(run({"access", "192", "--boxes", "--layout", layout.string(), "--drag", "1:10,400"}), 1);
  EXPECT_EQ(err, "tavlo-view: pane 1 cannot be dragged\n");
  EXPECT_EQ(run({"access", "0", "--boxes", "--drag", "1:10,400"}), 2);
  EXPECT_EQ(run({"access", "192", "--boxes", "--drag", "1:10"}), 2);
}

TEST_F(ViewToolTest, TheWindowShowsAHintCardAConvertedProjectAndWhatsNew) {
  ASSERT_EQ(run({"access", "192", "--boxes", "--size", "1280x800", "--hint", "1"}), 0) << err;
  EXPECT_NE(out.find("dialog \"This is your game\" = Press Run, then walk"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Got It\""), std::string::npos) << out;
  // --converted takes three values, the last two being the folder's name and the name that was
  // taken. The card must use both, in this order; with two values, as at the end of the test, the
  // option is refused.
  ASSERT_EQ(run({"access", "192", "--boxes", "--converted", "2", "old 2", "old", "--whats-new", "note"}), 0) << err;
  EXPECT_NE(out.find("dialog \"Now a folder: old 2\" = old was already there, so this one is old 2."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("button \"Show in Finder\""), std::string::npos) << out;
  EXPECT_NE(out.find("dialog \"Updated to Tavlo 26.8\""), std::string::npos) << out;
  ASSERT_EQ(run({"access", "192", "--boxes", "--whats-new", "panel"}), 0) << err;
  EXPECT_NE(out.find("dialog \"What's New\""), std::string::npos) << out;
  // The built-in release notes, with their help links named by the help folder's pages.
  EXPECT_NE(out.find("button \"Getting Started\""), std::string::npos) << out;
  EXPECT_EQ(out.find("Updated to"), std::string::npos) << "the note is due only after an update: " << out;
  // The last three runs are refused for their values: a hint number that is not accepted, a word
  // other than those used above, and too few values.
  EXPECT_EQ(run({"access", "192", "--boxes", "--hint", "4"}), 2);
  EXPECT_EQ(run({"access", "192", "--boxes", "--whats-new", "later"}), 2);
  EXPECT_EQ(run({"access", "192", "--boxes", "--converted", "1", "a"}), 2);
}

// A 16 × 16 picture, transparent but for one red pixel at (0, 0).
fs::path redDotPicture(const fs::path& dir) {
  // A zero word has alpha 0, so the picture starts out transparent. The words are 0xRRGGBBAA, and
  // the one at index 0 is the top left pixel.
  std::vector<uint32_t> words(16 * 16, 0);
  words[0] = 0xFF0000FF;
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), 16, 16);
  const fs::path path = dir / "sprite.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  return path;
}

TEST_F(ViewToolTest, APictureFileOpensInTheSpriteView) {
  const fs::path file = redDotPicture(dir);
  ASSERT_EQ(run({"access", "7", "--file", file.string(), "--boxes"}), 0) << err;
  const size_t line = out.find("sprite.canvas");
  ASSERT_NE(line, std::string::npos) << out;
  // The line that holds the key is cut out up to the key. If it is the first line, rfind returns
  // npos, and adding 1 makes that 0, the start of the text.
  const size_t start = out.rfind('\n', line) + 1;
  const std::string canvas = out.substr(start, line - start);
  EXPECT_NE(canvas.find("document \"sprite\" = 16 \u00D7 16 pixels, Pencil"), std::string::npos) << canvas;

  // The canvas rectangle, and the fitted zoom and origin of the picture in it.
  float x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(canvas.c_str() + canvas.find('['), "[%f %f %f %f]", &x, &y, &w, &h), 4) << canvas;
  const float zoom = 24;  // the largest level within 0.85 × min(w, h) / 16 at the default size
  // These two checks guard the constant above: the room must allow a zoom of 24 but not one of 32.
  // If the default layout changes so far that another level fits, the test stops here and not at a
  // puzzling pixel.
  ASSERT_LT(zoom, 0.85f * std::min(w, h) / 16);
  ASSERT_GT(32, 0.85f * std::min(w, h) / 16);
  // The 16-pixel picture is centred, so its corner lies 8 picture pixels, or 8 * 24 = 192 points,
  // left of and above the middle of the canvas. Rounding down matches the whole pixel it is drawn
  // at.
  const int ox = static_cast<int>(std::floor(x + w / 2 - zoom * 8));
  const int oy = static_cast<int>(std::floor(y + h / 2 - zoom * 8));

  const fs::path png = dir / "sprite-view.png";
  ASSERT_EQ(run({"picture", "7", png.string(), "--file", file.string(), "--boxes"}), 0) << err;
  const Picture picture = load(png);
  ASSERT_EQ(picture.width, 800);
  // The red pixel covers 24 × 24 points from the origin. Points 1 and 22 are inside it; 25 along
  // either side is in a neighbour, which is transparent and must not be red.
  EXPECT_EQ(picture.at(ox + 1, oy + 1), 0xFF0000u);
  EXPECT_EQ(picture.at(ox + 22, oy + 22), 0xFF0000u);  // clear of the pixel grid's line at 24
  EXPECT_NE(picture.at(ox + 25, oy + 1), 0xFF0000u) << "one pixel is the zoom wide";
  EXPECT_NE(picture.at(ox + 1, oy + 25), 0xFF0000u);
}

TEST_F(ViewToolTest, APixelCommandOpensTheResizeSheet) {
  const fs::path file = redDotPicture(dir);
  // --pixel takes a command's number, and 22 opens the sheet for a new size. The current size in
  // the sheet comes from the file, so the file must be open before the command runs.
  ASSERT_EQ(run({"access", "7", "--file", file.string(), "--pixel", "22", "--boxes"}), 0) << err;
  EXPECT_NE(out.find("\"Resize Image\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"Current: 16 \u00D7 16\""), std::string::npos) << out;
  EXPECT_NE(out.find("sprite.resize.anchor.top-left"), std::string::npos) << out;
}

TEST_F(ViewToolTest, CommandTwentyThreeShowsTheExportSheet) {
  const fs::path file = redDotPicture(dir);
  // Command 23 runs on an open picture in the same way and leaves its sheet in the listing.
  ASSERT_EQ(run({"access", "7", "--file", file.string(), "--boxes", "--pixel", "23"}), 0) << err;
  EXPECT_NE(out.find("sprite.export.sheet"), std::string::npos) << out;
  EXPECT_NE(out.find("\"Save\u2026\""), std::string::npos) << out;
}

TEST_F(ViewToolTest, APictureFileMustBeReadableAndAPicture) {
  const fs::path missing = dir / "missing.png";
  // Two failures with status 1 must be told apart by their text: a file that is not there, and one
  // that is there but cannot be decoded. The ending .png does not make a file a picture.
  EXPECT_EQ(run({"access", "7", "--file", missing.string(), "--boxes"}), 1);
  EXPECT_EQ(err, "tavlo-view: cannot read " + missing.string() + ": no such file\n");
  const fs::path text = dir / "notes.png";
  std::ofstream(text) << "not a picture";
  EXPECT_EQ(run({"access", "7", "--file", text.string(), "--boxes"}), 1);
  EXPECT_EQ(err, "tavlo-view: " + text.string() + " is not a PNG picture\n");
  EXPECT_TRUE(out.empty());
}

// A 3 × 2 map of 16-pixel cells with tile (1, 0) of "tiles.png" at row 1,
// column 2; the tileset is two tiles, the second solid green.
fs::path greenTileMap(const fs::path& dir) {
  // The two tiles lie side by side in a 32 × 16 picture. All of it is opaque black at first, then
  // columns 16 to 31 are made green, which is the tile at column 1, row 0.
  std::vector<uint32_t> words(32 * 16, 0x000000FF);
  for (int y = 0; y < 16; ++y) {
    for (int x = 16; x < 32; ++x) words[static_cast<size_t>(y) * 32 + x] = 0x00FF00FF;
  }
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), 32, 16);
  std::ofstream(dir / "tiles.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const fs::path map = dir / "level.tilemap";
  // The map names its image without the ending .png, and the picture lies in the same folder. Rows
  // and columns count from 0, so the one filled cell is at the bottom right of the map.
  std::ofstream(map) << R"({"version": 1, "image": "tiles", "cell": [16, 16], "rows": 2, "columns": 3,
                          "cells": [{"r": 1, "c": 2, "tile": [1, 0]}]})";
  return map;
}

TEST_F(ViewToolTest, ATilemapFileOpensInTheTilemapView) {
  const fs::path map = greenTileMap(dir);
  ASSERT_EQ(run({"access", "8", "--file", map.string(), "--boxes"}), 0) << err;
  const size_t line = out.find("tilemap.canvas");
  ASSERT_NE(line, std::string::npos) << out;
  const size_t start = out.rfind('\n', line) + 1;
  const std::string canvas = out.substr(start, line - start);
  EXPECT_NE(canvas.find("document \"level\" = 3 \u00D7 2 cells of 16 px"), std::string::npos) << canvas;
  EXPECT_NE(out.find("tilemap.tiles"), std::string::npos) << "the tileset beside the map is taken up";

  // The map is fitted in the canvas: find its placement from the canvas rectangle.
  float x = 0, y = 0, w = 0, h = 0;
  // The canvas rectangle is read as fractions and used twice: to limit the scan for green and to
  // compute where the middle of the map should be.
  ASSERT_EQ(std::sscanf(canvas.c_str() + canvas.find('['), "[%f %f %f %f]", &x, &y, &w, &h), 4) << canvas;
  const fs::path png = dir / "level.png";
  ASSERT_EQ(run({"picture", "8", png.string(), "--file", map.string(), "--boxes"}), 0) << err;
  const Picture picture = load(png);
  ASSERT_EQ(picture.width, 800);
  // Scan the canvas for the green cell: it must be the cell at row 1, column 2 of the map.
  int gx0 = -1, gy0 = -1, gx1 = -1, gy1 = -1;
  for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
    for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
      if (picture.at(px, py) != 0x00FF00u) continue;
      // The scan goes row by row, so the first green pixel is the top left one of the solid cell.
      // The far sides are then found as the largest x and y.
      if (gx0 < 0) gx0 = px, gy0 = py;
      gx1 = std::max(gx1, px);
      gy1 = std::max(gy1, py);
    }
  }
  ASSERT_GE(gx0, 0) << "the tile's pixels are drawn";
  // gx1 - gx0 + 1 is the width of the green, and one more point is covered by the grid line.
  const float cell = static_cast<float>(gx1 - gx0 + 2);  // the grid line takes a point
  EXPECT_NEAR(gy1 - gy0 + 2, cell, 2) << "a square cell";
  // The cell is in column 2 and row 1, so the map begins two cells to its left and one cell above
  // it. Adding 1.5 cells across and 1 cell down gives the middle of a 3 × 2 map, which must be the
  // middle of the canvas to within half a cell and a point.
  const float mapLeft = static_cast<float>(gx0) - 2 * cell;
  const float mapTop = static_cast<float>(gy0) - cell;
  EXPECT_NEAR(mapLeft + 1.5f * cell, x + w / 2, cell / 2 + 1) << "three columns centred";
  EXPECT_NEAR(mapTop + cell, y + h / 2, cell / 2 + 1) << "two rows centred";
}

TEST_F(ViewToolTest, ATilemapFileMustLoadButItsTilesetMayBeMissing) {
  const fs::path text = dir / "notes.tilemap";
  // The list is not closed, so the text does not parse and the view must not open.
  std::ofstream(text) << "[1, 2";
  EXPECT_EQ(run({"access", "8", "--file", text.string(), "--boxes"}), 1);
  EXPECT_EQ(err, "tavlo-view: " + text.string() + " is not a tilemap\n");
  const fs::path alone = dir / "alone.tilemap";
  // The version and the cell size are left out as well as the picture. The map still opens with
  // status 0, and the view offers to choose a tileset.
  std::ofstream(alone) << R"({"image": "gone", "rows": 2, "columns": 2})";
  ASSERT_EQ(run({"access", "8", "--file", alone.string(), "--boxes"}), 0) << err;
  EXPECT_NE(out.find("tilemap.chooseTileset"), std::string::npos) << out;
}

// Whether two 0xRRGGBB pixels differ by at most `slack` in every channel.
bool near(uint32_t a, uint32_t b, int slack) {
  // The shifts 0, 8 and 16 pick blue, green and red in turn. With a slack of 2, 0x101010 and
  // 0x121010 are near, while 0x101010 and 0x131010 are not.
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > slack) return false;
  }
  return true;
}

TEST_F(ViewToolTest, TheWindowsToolbarShowsItsMenuBarAndAPressedMaximizeLeavesTheCodePaneAlone) {
  ASSERT_EQ(run({"access", "192", "--size", "1280x800", "--boxes", "--platform", "windows"}), 0) << err;
  EXPECT_NE(out.find("title-bar \"Toolbar\""), std::string::npos) << out;
  EXPECT_NE(out.find("menu-bar \"Menu Bar\""), std::string::npos) << out;
  EXPECT_NE(out.find("menu-item \"File\""), std::string::npos) << out;

  ASSERT_EQ(run({"access", "192", "--size", "1280x800", "--boxes", "--platform", "windows", "--press",
                 "pane.1.maximize"}), 0) << err;
  // The code pane takes the full 1280 points below the toolbar, its button now restores, and the
  // files pane is no longer listed.
  EXPECT_NE(out.find("group \"Code\" [0 44 1280 756]"), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Restore Panes\""), std::string::npos) << out;
  EXPECT_EQ(out.find("group \"Files\""), std::string::npos) << out;

  EXPECT_EQ(run({"access", "192", "--boxes", "--press", "pane.99.close"}), 1);
  EXPECT_EQ(err, "tavlo-view: no control pane.99.close\n");
  // The workspace button opens the window's own workspace menu; a disabled row of a menu does nothing.
  ASSERT_EQ(run({"access", "192", "--boxes", "--platform", "windows", "--press", "chrome.workspace"}), 0) << err;
  EXPECT_NE(out.find("menu \"Workspaces\""), std::string::npos) << out;
  EXPECT_NE(out.find("menu-item \"Code\" = Ctrl+1 checked"), std::string::npos) << out;
  // Presses happen in the order given: the first opens the pane's menu, the second chooses a row
  // in it. A press that finds its control but has no effect is status 1 with its own message,
  // apart from that for a control that does not exist.
  EXPECT_EQ(run({"access", "192", "--boxes", "--platform", "windows", "--press", "pane.1.more", "--press",
                 "menu.row.5"}), 1);  // Make Main Pane, with the code pane main already
  EXPECT_EQ(err, "tavlo-view: pressing menu.row.5 did nothing\n");
  EXPECT_EQ(run({"access", "0", "--press", "run.run"}), 1);  // a single view presses its own targets
  EXPECT_EQ(err, "tavlo-view: the view has no target run.run\n");
  EXPECT_EQ(run({"access", "0", "--perform", "edit.undo"}), 2);  // the window's alone
}

TEST_F(ViewToolTest, TheToolbarEndsInItsSeparatorAndTheFocusedPanesBarIsTinted) {
  const fs::path png = dir / "window.png";
  ASSERT_EQ(run({"picture", "192", png.string(), "--size", "1280x800", "--boxes", "--platform", "windows"}), 0) << err;
  const Picture p = load(png);
  ASSERT_EQ(p.height, 800);
  const tvu::Theme& theme = *tvu::themeFor(false);
  // Theme colours carry their alpha in the low byte and loaded pictures have none, so the shift
  // brings both to 0xRRGGBB.
  const auto rgb = [](uint32_t rgba) { return rgba >> 8; };
  // Between the menu bar and the workspace segments the toolbar is empty down to its separator.
  EXPECT_TRUE(near(p.at(420, 42), rgb(theme.surface), 2));
  // The toolbar is 44 points high and its last row, 43, is the separator. The separator is
  // composited over the surface before it is compared, because that is how it appears on the
  // screen.
  EXPECT_TRUE(near(p.at(420, 43), rgb(tvu::over(theme.separator, theme.surface)), 2));
  // Empty stretches of two bars: the focused code pane's, tinted with the accent, and the files pane's.
  const uint32_t tint = tvu::over((theme.accent & 0xFFFFFF00u) | 0x14, theme.surface);
  EXPECT_TRUE(near(p.at(500, 60), rgb(tint), 2)) << std::hex << p.at(500, 60);
  EXPECT_TRUE(near(p.at(105, 60), rgb(theme.surface), 2)) << std::hex << p.at(105, 60);
  EXPECT_NE(p.at(500, 60), p.at(105, 60));
}

TEST_F(ViewToolTest, ThePreviewRunsItsProjectForTheAskedTicks) {
  const fs::path project = dir / "game";
  fs::create_directories(project);
  std::ofstream(project / "main.py") << "def update():\n    if time.frame == 1:\n        print(\"hi\")\n";
  const fs::path png = dir / "preview.png";
  // The picture is centred and 640 points wide in a pane of 700, which leaves 30 on both sides: x
  // = 31 and x = 669 are inside it and x = 29 is not. The middle and the corners have the colour
  // that stands for the game.
  ASSERT_EQ(run({"picture", "2", png.string(), "--boxes", "--size", "700x500", "--project", project.string(),
                 "--ticks", "30"}),
            0)
      << err;
  Picture p = load(png);
  ASSERT_EQ(p.width, 700);
  EXPECT_EQ(p.at(350, 257), 0xFF00FFu);
  EXPECT_EQ(p.at(31, 78), 0xFF00FFu);   // the picture's corners, whole scale 2
  EXPECT_EQ(p.at(669, 436), 0xFF00FFu);
  EXPECT_NE(p.at(29, 257), 0xFF00FFu);

  // Not run, the pane shows where the game would go and places no picture.
  ASSERT_EQ(run({"picture", "2", png.string(), "--boxes", "--size", "700x500", "--project", project.string()}), 0)
      << err;
  EXPECT_NE(load(png).at(350, 257), 0xFF00FFu);
  // After three ticks the game is running, so the button must offer a pause. The absence of Run
  // shows that the one replaces the other.
  ASSERT_EQ(run({"access", "2", "--boxes", "--size", "700x500", "--project", project.string(), "--ticks", "3"}), 0)
      << err;
  EXPECT_NE(out.find("\"Pause\""), std::string::npos) << out;
  EXPECT_EQ(out.find("\"Run\""), std::string::npos) << out;

  EXPECT_EQ(run({"picture", "2", png.string(), "--boxes", "--ticks", "3"}), 2);  // ticks need a project
  EXPECT_EQ(run({"picture", "2", png.string(), "--boxes", "--project", project.string(), "--ticks", "x"}), 2);
  // A project folder that does not exist is status 1; ticks without a project, or ticks that are
  // not a number, are status 2.
  EXPECT_EQ(run({"picture", "2", png.string(), "--boxes", "--project", (dir / "none").string()}), 1);
}

TEST_F(ViewToolTest, TheAudioPaneOpensAProjectFileAndDecodesItBeforeTheFrame) {
  const fs::path project = dir / "sounds";
  fs::create_directories(project);
  std::ofstream(project / "main.py") << "def update():\n    pass\n";
  const std::vector<uint8_t> wav = tavlo_test::writeWav(std::vector<double>(22050, 0.5));
  std::ofstream(project / "beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                              static_cast<std::streamsize>(wav.size()));
  // The file's controls must be in the listing of this one run, so the sound has to be opened and
  // decoded before the frame is built.
  ASSERT_EQ(run({"access", "22", "--boxes", "--project", project.string(), "--open", "beep.wav"}), 0) << err;
  EXPECT_NE(out.find("\"Play\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"Position\""), std::string::npos) << out;
  const fs::path png = dir / "audio.png";
  ASSERT_EQ(run({"picture", "22", png.string(), "--boxes", "--project", project.string(), "--open", "beep.wav"}), 0)
      << err;

  // The project exists but lacks the file, which is status 1 and named in the message. The two
  // runs after it ask for something the tool does not accept: --open without a project, and --open
  // for the preview.
  EXPECT_EQ(run({"access", "22", "--boxes", "--project", project.string(), "--open", "none.wav"}), 1);
  EXPECT_NE(err.find("tavlo-view: the project has no file none.wav"), std::string::npos) << err;
  EXPECT_EQ(run({"access", "22", "--boxes", "--open", "beep.wav"}), 2) << "--open needs a project";
  EXPECT_EQ(run({"access", "2", "--boxes", "--project", project.string(), "--open", "beep.wav"}), 2)
      << "only the audio pane opens a file";
}

TEST_F(ViewToolTest, TheSoundEffectPaneOpensABankAtASound) {
  const fs::path project = dir / "sfx";
  fs::create_directories(project / "sounds");
  std::ofstream(project / "main.py") << "def update():\n    pass\n";
  tvu::sound::SoundBank made;
  tvu::sound::Recipe recipe;
  // The recipe is marked present and rendered once; both sounds share the result. They differ in
  // name alone, so the pane's name field shows which of them the target picked.
  recipe.present = 1;
  recipe.preset = 1;
  const std::vector<uint8_t> wav = tvu::sound::renderRecipe(recipe);
  made.add("zap", wav, &recipe, tvu::sound::kMadeHere);
  made.add("boom", wav, &recipe, tvu::sound::kMadeHere);
  const std::vector<uint8_t> bytes = made.save();
  std::ofstream(project / "sounds" / "effects.soundbank", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(project / "notes.txt") << "not a bank";

  // The part after "#" picks a sound inside the bank. "boom" was added second, so opening the bank
  // at its start would show "zap" instead and fail the check below.
  ASSERT_EQ(run({"access", "20", "--boxes", "--project", project.string(), "--open",
                 "sounds/effects.soundbank#sound:boom"}),
            0)
      << err;
  EXPECT_NE(out.find("\"boom\""), std::string::npos) << out;
  EXPECT_EQ(out.find("\"zap\""), std::string::npos) << "the target picked the second sound";
  EXPECT_NE(out.find("\"Laser\""), std::string::npos) << out;
  // In the window's tray the "Effects" tab holds the last three groups and no preset.
  ASSERT_EQ(run({"access", "20", "--boxes", "--size", "420x900", "--project", project.string(), "--open",
                 "sounds/effects.soundbank#sound:boom", "--tray", "300:340:3"}),
            0)
      << err;
  EXPECT_EQ(out.find("\"Laser\""), std::string::npos) << out;
  EXPECT_NE(out.find("heading \"Echo\""), std::string::npos) << out;
  EXPECT_EQ(run({"access", "20", "--boxes", "--tray", "340:300:3"}), 2) << "the tray edge is below the card edge";
  // notes.txt is in the project and can be read, but it is no bank, so this is status 1 with its
  // own message and not a missing file.
  EXPECT_EQ(run({"access", "20", "--boxes", "--project", project.string(), "--open", "notes.txt"}), 1);
  EXPECT_NE(err.find("is no sound bank"), std::string::npos) << err;
}

TEST_F(ViewToolTest, TheBankPaneListsAProjectBank) {
  const fs::path project = dir / "banks";
  fs::create_directories(project / "sounds");
  std::ofstream(project / "main.py") << "def update():\n    pass\n";
  tvu::sound::SoundBank bank;
  // Imported sounds come without a recipe, hence the null. Their names are in the order in which
  // they were added, and the list must keep it.
  bank.add("coin", tavlo_test::writeWav(std::vector<double>(4410, 0.5)), nullptr, tvu::sound::kImported);
  bank.add("laser", tavlo_test::writeWav(std::vector<double>(8820, 0.5)), nullptr, tvu::sound::kImported);
  const std::vector<uint8_t> bytes = bank.save();
  std::ofstream(project / "sounds" / "sfx.soundbank", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  ASSERT_EQ(run({"access", "21", "--boxes", "--project", project.string(), "--open", "sounds/sfx.soundbank"}), 0)
      << err;
  const size_t coin = out.find("list-item \"coin\"");
  const size_t laser = out.find("list-item \"laser\"");
  // The first position is asserted before the two are compared: npos is the largest value, so a
  // missing "laser" would otherwise pass as standing after "coin".
  ASSERT_NE(coin, std::string::npos) << out;
  EXPECT_LT(coin, laser) << "rows in bank order";
  EXPECT_NE(out.find("text \"sfx\""), std::string::npos) << "the chip names the bank: " << out;

  // Presses open the effect panel on the selected sound and choose an effect.
  ASSERT_EQ(run({"access", "21", "--boxes", "--project", project.string(), "--open", "sounds/sfx.soundbank#sound:laser",
                 "--press", "bank.fx-open", "--press", "bank.fx.pitch"}),
            0)
      << err;
  EXPECT_NE(out.find("heading \"Audio FX\""), std::string::npos) << out;
  EXPECT_NE(out.find("slider \"Semitones\""), std::string::npos) << out;

  // main.py is a project file but not a bank, so it is refused by its content with status 1.
  EXPECT_EQ(run({"access", "21", "--boxes", "--project", project.string(), "--open", "main.py"}), 1);
  EXPECT_NE(err.find("is no sound bank"), std::string::npos) << err;
}

TEST_F(ViewToolTest, TheDebugPanesShowTheRunningProject) {
  const fs::path project = dir / "debug";
  fs::create_directories(project);
  std::ofstream(project / "main.py") << "def start():\n"
                                        "    world.spawn(name=\"hero\")\n"
                                        "def update():\n"
                                        "    if time.frame == 5:\n"
                                        "        print(\"hi\")\n";
  // Kinds are kept as text because they go straight into the arguments. In the second row the
  // bracket follows the label at once, so a state such as disabled, which would stand between
  // them, fails the match.
  const struct {
    const char* kind;
    const char* shown;
  } panes[] = {
      {"6", "link \"Go to main, line 5: hi\""},
      {"3", "button \"Next Frame\" ["},  // enabled once the game runs
      {"4", "list-item \"hero\" = layer 128"},
      {"5", "text \"Nothing picked\" = Pick an entity in the paused preview or the outliner."},
  };
  for (const auto& pane : panes) {
    // A run starts the project anew and plays 10 ticks, so frame 5 has passed and its output
    // exists before any pane is listed.
    ASSERT_EQ(run({"access", pane.kind, "--boxes", "--size", "600x400", "--project", project.string(), "--ticks", "10"}),
              0)
        << err;
    EXPECT_NE(out.find(pane.shown), std::string::npos) << pane.kind << ":\n" << out;
    const fs::path png = dir / (std::string("debug") + pane.kind + ".png");
    EXPECT_EQ(run({"picture", pane.kind, png.string(), "--boxes", "--size", "600x400", "--project", project.string(),
                   "--ticks", "10"}),
              0)
        << err;
  }
}

// A font made from DejaVu Sans at 16 px, written as a project keeps it: the
// description, its atlas and the source font beside them.
fs::path dejaVuFont(const fs::path& dir) {
  const char* const source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::ifstream in(source, std::ios::binary);
  const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  tvu::font::FontDoc doc;
  // Loading nothing gives a new document whose state serves as the starting point. A copy of that
  // state is changed to 16 px, and remake() builds the edit from it and the font's bytes.
  doc.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  tvu::font::FontState wanted = doc.state;
  wanted.size = 16;
  // The description and the atlas must be read after this commit, since it is what puts the new
  // font into the document. The check is an EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  EXPECT_TRUE(doc.commit({doc.remake(wanted, std::make_shared<const std::vector<uint8_t>>(ttf), "ttf")}));
  const std::string json = doc.json();
  const std::vector<uint8_t>& png = doc.pngBytes();
  // The three files share the stem "hud" in one folder, so the view can find the atlas and the
  // source font from the path of the description, which is what is returned.
  std::ofstream(dir / "hud.font.json", std::ios::binary) << json;
  std::ofstream(dir / "hud.font.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(dir / "hud.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(ttf.data()), static_cast<std::streamsize>(ttf.size()));
  return dir / "hud.font.json";
}

// The rectangle "[x y w h]" on the listing's line that ends with the key.
bool nodeRect(const std::string& listing, const std::string& key, float rect[4]) {
  // The key must have a space before it and a line break after it, so `font.try` does not match a
  // longer key. Unlike boxOfKey(), the values stay fractions and the result says whether the node
  // was found.
  const size_t at = listing.find(" " + key + "\n");
  if (at == std::string::npos) return false;
  const size_t start = listing.rfind('\n', at) + 1;
  const size_t open = listing.find('[', start);
  // The first bracket must come before the key. This turns down a line without a rectangle,
  // whether find went on to a later line or returned npos. The label must not hold a bracket of
  // its own, as the first one on the line is read.
  return open < at &&
         std::sscanf(listing.c_str() + open, "[%f %f %f %f]", &rect[0], &rect[1], &rect[2], &rect[3]) == 4;
}

TEST_F(ViewToolTest, AFontFileOpensInTheFontView) {
  const fs::path file = dejaVuFont(dir);
  ASSERT_EQ(run({"access", "9", "--file", file.string(), "--boxes"}), 0) << err;
  // Glyph keys use the character's code, and 65 is A, as the label of the same line must confirm.
  const size_t glyph = out.find(" font.glyph.65\n");
  ASSERT_NE(glyph, std::string::npos) << out;
  const std::string line = out.substr(out.rfind('\n', glyph) + 1, glyph - out.rfind('\n', glyph));
  EXPECT_NE(line.find("radio \"A\""), std::string::npos) << line;
  EXPECT_NE(out.find("\"Size\" = 16 px"), std::string::npos) << out;
  float field[4] = {};
  ASSERT_TRUE(nodeRect(out, "font.try", field)) << out;

  // The first try-out row, 1x, lies 16 below the field; the text starts 36 in.
  const fs::path png = dir / "font-view.png";
  ASSERT_EQ(run({"picture", "9", png.string(), "--file", file.string(), "--boxes"}), 0) << err;
  const Picture picture = load(png);
  ASSERT_EQ(picture.width, 800);
  // The row is 16 pixels high like the font. The scan starts 36 to the right of the field's margin
  // of 12, which leaves out what stands before the text, and ends at 400.
  const int top = static_cast<int>(field[1] + field[3]) + 16;
  int white = 0;
  int black = 0;
  for (int y = top; y < top + 16; ++y) {
    for (int x = 12 + 36; x < 400; ++x) {
      // Pure white and pure black are counted apart, so both the glyphs and the ground behind them
      // must be there. A blank or missing row would fail one of the two counts.
      if (picture.at(x, y) == 0xFFFFFFu) ++white;
      if (picture.at(x, y) == 0x000000u) ++black;
    }
  }
  EXPECT_GT(white, 100) << "the try text's glyph pixels";
  EXPECT_GT(black, 1000) << "the ground the text is tried on";
}

TEST_F(ViewToolTest, AFontFileMustBeAFontDescription) {
  const fs::path text = dir / "notes.font.json";
  // This is sound JSON, but a list and not an object, so it must be turned down as a description
  // and not as an unreadable file.
  std::ofstream(text) << "[1, 2]";
  EXPECT_EQ(run({"access", "9", "--file", text.string(), "--boxes"}), 1);
  EXPECT_EQ(err, "tavlo-view: " + text.string() + " is not a font description\n");
  const fs::path missing = dir / "missing.font.json";
  EXPECT_EQ(run({"picture", "9", (dir / "x.png").string(), "--file", missing.string(), "--boxes"}), 1);
  EXPECT_EQ(err, "tavlo-view: cannot read " + missing.string() + ": no such file\n");
}

// The sheet is opened as a host opens it: the project attached first, then the
// kind and name begun, so the proposed name and the tilesets come from the files.
TEST_F(ViewToolTest, ProjectSettingsTakeTheProjectAsTheHostHandsItOver) {
  const fs::path project = dir / "Gem Run";
  fs::create_directories(project);
  std::ofstream(project / "main.py") << "";
  std::ofstream(project / "level.py") << "";
  std::ofstream(project / "settings.tavloproj") << R"({"sceneSize":{"width":300,"height":200}})";

  // Tall enough that the Display section, below Credits, is on the screen a reader reads.
  ASSERT_EQ(run({"access", "41", "--size", "800x1400", "--project", project.string(), "--press", "settings.entry"}), 0)
      << err;
  EXPECT_NE(out.find("button \"Resolution\" = Custom ["), std::string::npos) << out;
  EXPECT_NE(out.find("] settings.width\n"), std::string::npos) << out;
  EXPECT_NE(out.find("menu\n  item \"level.py\"\n  item \"main.py\" checked\n"), std::string::npos) << out;

  // This sheet needs no project. The missing menu shows that the one listed above came from the
  // press and is not printed in every listing.
  ASSERT_EQ(run({"access", "42", "--boxes", "--show-mechanic", ""}), 0) << err;
  EXPECT_NE(out.find("document \"Mechanics\""), std::string::npos) << out;
  EXPECT_EQ(out.find("menu\n"), std::string::npos);

  const fs::path card = dir / "card.png";
  const fs::path sheet = dir / "sheet.png";
  ASSERT_EQ(run({"picture", "41", card.string(), "--boxes", "--size", "900x700"}), 0) << err;
  ASSERT_EQ(run({"picture", "41", sheet.string(), "--boxes", "--size", "900x700", "--sheet"}), 0) << err;
  // The floating card leaves the corner to the dimmed backdrop; the sheet window fills it.
  EXPECT_NE(load(card).at(5, 5), load(sheet).at(5, 5));
  // Both options are tied to their kinds: the sprite view has no sheet form here, and the code
  // view shows no mechanics.
  EXPECT_EQ(run({"access", "7", "--sheet"}), 2);
  EXPECT_EQ(run({"access", "1", "--show-mechanic", "dash"}), 2);
}

TEST_F(ViewToolTest, TheExportSheetShowsTheStateTheHostReports) {
  // The state comes after the download sheet opens, which starts idle.
  ASSERT_EQ(run({"access", "60", "--boxes", "--download", "Hop", "--export-state", "2:Hop (Web).zip"}), 0) << err;
  EXPECT_NE(out.find("dialog \"Download Hop\""), std::string::npos) << out;
  EXPECT_NE(out.find("Downloaded \u201CHop (Web).zip\u201D"), std::string::npos) << out;
  // A message keeps the colons after the state's own.
  ASSERT_EQ(run({"access", "60", "--boxes", "--export-setup", "2", "--export-state", "5:https://h/0123456789ab/"}), 0)
      << err;
  EXPECT_NE(out.find("text \"https://h/0123456789ab/\""), std::string::npos) << out;
  EXPECT_NE(out.find("button \"Copied\""), std::string::npos) << out;
  // The address is filled in ahead, and the field must list it as its value.
  ASSERT_EQ(run({"access", "84", "--boxes", "--email", "me@example.org"}), 0) << err;
  EXPECT_NE(out.find("\"Email\" = me@example.org"), std::string::npos) << out;
}

TEST_F(ViewToolTest, TheNewAssetSheetOpensForAKindAndNameInTheProject) {
  const fs::path project = dir / "game";
  fs::create_directories(project);
  // The size is chosen to tell cell sizes apart: 72 × 48 pixels in cells of 8 are 9 columns and 6
  // rows, the 54 tiles expected further down.
  const std::vector<uint8_t> png = tavlo_test::solidPng(72, 48, 0x4080C0FFu);
  std::ofstream(project / "sprite.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(project / "main.py") << "";

  // The project already has a sprite.png, so the proposed name must move on to sprite2. A sheet
  // that did not read the project would propose the plain name.
  ASSERT_EQ(run({"access", "43", "--project", project.string(), "--begin", "image"}), 0) << err;
  EXPECT_NE(out.find("radio \"Image\" = Pixel art selected"), std::string::npos) << out;
  EXPECT_NE(out.find("text-field \"Name\" = sprite2 "), std::string::npos) << out;

  // The name follows the kind after a colon and may hold a space. It is free in the project, so it
  // is kept as given.
  ASSERT_EQ(run({"access", "43", "--size", "800x900", "--project", project.string(), "--begin", "tilemap:level 2"}), 0)
      << err;
  EXPECT_NE(out.find("text-field \"Name\" = level 2 "), std::string::npos) << out;
  EXPECT_NE(out.find("list-item \"sprite\" = 54 tiles "), std::string::npos) << out;
  EXPECT_NE(out.find("list-item \"Tavlo’s Tiles\""), std::string::npos) << out;

  const fs::path picture = dir / "map.png";
  ASSERT_EQ(run({"picture", "43", picture.string(), "--size", "800x900", "--project", project.string(), "--begin",
                 "tilemap"}),
            0)
      << err;
  const Picture p = load(picture);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 900);
  // The sprite's colour stands in its thumbnail.
  EXPECT_NE(std::find(p.rgb.begin(), p.rgb.end(), 0x4080C0u), p.rgb.end());

  // The preview begins no asset, so the option is refused for it.
  EXPECT_EQ(run({"access", "2", "--begin", "image"}), 2);
}

}  // namespace
}  // namespace tavlo_view
