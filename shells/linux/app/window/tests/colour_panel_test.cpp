// The colour texts and the one chooser of the process: answers reach the request
// being served, a new request retargets it, and a pane that is gone or refuses
// the colour drops the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/colour_panel.h"

namespace {

using tavlo_app::ColourPanel;
using tavlo_app::colourFromHex;
using tavlo_app::rgbaOf;

std::optional<std::uint32_t> packed(const char* hex) {
  const auto colour = colourFromHex(hex);
  return colour.has_value() ? rgbaOf(*colour) : std::nullopt;
}

TEST(ColourTexts, HexadecimalTextsGivePackedColours) {
  EXPECT_EQ(packed("ff8000"), 0xFF8000FFu);
  EXPECT_EQ(packed("#FF8000"), 0xFF8000FFu);
  EXPECT_EQ(packed("11223344"), 0x11223344u);
  for (const char* bad : {"fff", "#fff", "1234567", "red", "", "#", "##ff8000", "ff80 00", "+f8000"}) {
    EXPECT_FALSE(colourFromHex(bad).has_value()) << bad;
  }
  EXPECT_EQ(rgbaOf({0.5, 0, 1, 1}), 0x8000FFFFu) << "127.5 rounds away from zero";
  EXPECT_EQ(rgbaOf({-0.2, 1.7, 0, 0}), 0x00FF0000u) << "components are clamped";
  EXPECT_FALSE(rgbaOf({std::nan(""), 0, 0, 1}).has_value());
}

TEST(ColourTexts, ChooserAnswersKeepTheRequestsAlphaWhenTheyHaveNone) {
  const auto rgb = tavlo_app::chooserColour("rgb(255,128,0)\n", 0x44 / 255.0);
  ASSERT_TRUE(rgb.has_value());
  EXPECT_EQ(rgbaOf(*rgb), 0xFF800044u);
  const auto rgba = tavlo_app::chooserColour("rgba(0,0,255,0.5)", 1.0);
  ASSERT_TRUE(rgba.has_value());
  EXPECT_EQ(rgbaOf(*rgba), 0x0000FF80u);
  EXPECT_EQ(rgbaOf(*tavlo_app::chooserColour("#11223344", 1.0)), 0x11223344u);
  for (const char* bad : {"rgb(1,2)", "rgb(1,2,3,4)", "rgba(1,2,3)", "rgb(a,b,c)", "hsl(1,2,3)", "rgb(1,2,3"}) {
    EXPECT_FALSE(tavlo_app::chooserColour(bad, 1.0).has_value()) << bad;
  }
  EXPECT_EQ(tavlo_app::hexOf(0xFF800044u), "#FF8000");
}

// A chooser that stays open until the test answers.
class HeldQuestion final : public tavlo_app::ColourQuestion {
 public:
  explicit HeldQuestion(std::optional<std::string>& answer) : answer_(answer) {}
  std::optional<std::string> poll() override { return answer_; }

 private:
  std::optional<std::string>& answer_;
};

class ColourPanelTest : public ::testing::Test {
 protected:
  ColourPanel panel{[this](const std::string& initial) -> std::unique_ptr<tavlo_app::ColourQuestion> {
    asked.push_back(initial);
    return std::make_unique<HeldQuestion>(answer);
  }};
  void TearDown() override {
    tvu_view_destroy(first);
    tvu_view_destroy(second);
  }
  std::optional<std::string> answer;
  std::vector<std::string> asked;
  // Two code views with no colour request of theirs: the core refuses colours for them.
  TVUViewHandle* first = tvu_view_create(TVU_VIEW_CODE, nullptr);
  TVUViewHandle* second = tvu_view_create(TVU_VIEW_CODE, nullptr);
};

TEST_F(ColourPanelTest, ANewRequestRetargetsTheOpenChooser) {
  int changed = 0;
  panel.show(first, 5, "ff8000", [](TVUViewHandle*) { return false; }, [&changed] { ++changed; });
  ASSERT_EQ(asked, std::vector<std::string>{"#FF8000"});
  EXPECT_FALSE(panel.poll()) << "the chooser is still open";
  panel.show(second, 9, "not a colour", [](TVUViewHandle*) { return false; }, [&changed] { ++changed; });
  EXPECT_EQ(asked.size(), 1u) << "the open chooser serves the new request";
  EXPECT_EQ(panel.view(), second);
  EXPECT_EQ(panel.serial(), 9u);
  // The answer reaches the new pane, which is gone: the panel lets go of it.
  answer = "rgb(1,2,3)";
  EXPECT_TRUE(panel.poll());
  EXPECT_EQ(panel.view(), nullptr);
  EXPECT_EQ(panel.serial(), 0u);
  EXPECT_EQ(changed, 0);
}

TEST_F(ColourPanelTest, AColourTheCoreRefusesClosesThePanel) {
  int changed = 0;
  // Alive, but not a view that took this request: the core answers false.
  panel.show(first, 5, "#00ff00", [](TVUViewHandle*) { return true; }, [&changed] { ++changed; });
  panel.chose({1, 0, 0, 1});
  EXPECT_EQ(panel.view(), nullptr);
  EXPECT_EQ(changed, 0);
  // A cancelled chooser sends nothing.
  panel.show(first, 6, "#00ff00", [](TVUViewHandle*) { return true; }, [&changed] { ++changed; });
  answer = "";
  EXPECT_TRUE(panel.poll());
  EXPECT_EQ(panel.serial(), 6u) << "a cancel leaves the request served, as closing the panel does";
}

TEST(ColourScript, ScriptedAnswersAreLoggedAndCancelIsEmpty) {
  std::vector<std::string> lines = {"colour #11223344", "cancel"};
  std::vector<std::string> log;
  std::size_t next = 0;
  const auto asker = tavlo_app::scriptedColourAsker(
      [&]() -> std::optional<std::string> {
        if (next >= lines.size()) return std::nullopt;
        return lines[next++];
      },
      [&log](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(asker("#FF8000")->poll(), "#11223344");
  EXPECT_EQ(asker("#FF8000")->poll(), "");
  EXPECT_EQ(asker("#FF8000")->poll(), "") << "past the script's end: cancel";
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "tavlo scripted: colour #FF8000 -> #11223344");
  EXPECT_EQ(log[1], "tavlo scripted: colour #FF8000 -> cancel");
}

}  // namespace
