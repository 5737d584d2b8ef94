// The desktop's colour chooser, offered from the launch on: a click on a
// colour swatch in the sample's code opens the code pane's colour card, its
// "Custom…" button asks the chooser (answered by the script here), and the
// answer is written over the literal in the code.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/window/colour_panel.h"

// After the fixture: X11's macros would clash with the test framework's names.
#include <SDL2/SDL_syswm.h>

namespace {

using tavlo_host::AccessNode;
using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using Application = tavlo_program_test::Application;

// The first node of the window whose key `wanted` accepts.
std::optional<AccessNode> nodeWhere(AppWindowController& controller,
                                    const std::function<bool(const std::string&)>& wanted) {
  const auto tree = controller.session().accessTree();
  const auto found = std::find_if(tree.nodes.begin(), tree.nodes.end(),
                                  [&wanted](const AccessNode& node) { return wanted(node.key); });
  return found == tree.nodes.end() ? std::nullopt : std::optional<AccessNode>(*found);
}

bool isSwatch(const std::string& key) {
  return key.starts_with("code.colour.") && key.size() > 12 && std::isdigit(static_cast<unsigned char>(key[12]));
}

// A press of the mouse at the middle of the node, through the X server.
bool click(AppWindowController& controller, const AccessNode& node) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(controller.window().port().window(), &info) != SDL_TRUE) return false;
  const int x = static_cast<int>(node.rect.x + node.rect.width / 2);
  const int y = static_cast<int>(node.rect.y + node.rect.height / 2);
  const std::string command = "xdotool mousemove --window " + std::to_string(info.info.x11.window) + " " +
                              std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class ColourChooser : public Application {
 protected:
  // Clicks the node and pumps until the click's release has reached the window
  // and the window has drawn a frame after it, so the tree then shows what the
  // click did.
  bool clickAndDraw(AppWindowController& controller, const AccessNode& node) {
    const int released = buttonReleases_;
    if (!click(controller, node) || !pumpUntil([&] { return buttonReleases_ > released; })) return false;
    int frames = 0;
    controller.window().port().beforePresent = [&frames](int, int) { ++frames; };
    controller.window().view().forceFrame = true;
    const bool drawn = pumpUntil([&] { return frames > 0; });
    controller.window().port().beforePresent = nullptr;
    return drawn;
  }
  void TearDown() override {
    tavlo_app::ColourPanel::shared().close();
    tavlo_app::ColourPanel::shared().setAsker(tavlo_app::zenityColourAsker());
    Application::TearDown();
  }
};

TEST_F(ColourChooser, ASwatchsCustomButtonAsksTheDesktopsChooserAndTheCodeTakesItsAnswer) {
  AppDelegate& app = start("colour #FF000080\n");
  tavlo_app::ColourPanel::shared().setAsker(tavlo_app::scriptedColourAsker(
      [this] { return services_->nextAnswer(); }, [this](const std::string& line) { services_->note(line); }));
  app.launch(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u) << said_.str();
  AppWindowController& game = *app.projects()[0];
  const std::string before = game.session().fileText("main.py").value_or("");
  ASSERT_NE(before.find("Color(0.4, 0.8, 1)"), std::string::npos);
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown(); }));
  // The swatches stand on the lines near the end of the script.
  game.session().goTo("main", 58, 1);
  ASSERT_TRUE(pumpUntil([&] { return nodeWhere(game, isSwatch).has_value(); })) << "no colour swatch shows";

  const auto custom = [&] {
    return nodeWhere(game, [](const std::string& key) { return key == "code.colour.custom"; });
  };
  // One click at a time, each followed until it has reached the window and a
  // frame drawn after it shows whether the card opened. Clicking again on every
  // pass until the card showed piled presses onto the swatch faster than a
  // loaded machine drew the card, and the wait ran out.
  for (int tried = 0; tried < 3 && !custom().has_value(); ++tried) {
    const auto swatch = nodeWhere(game, isSwatch);
    ASSERT_TRUE(swatch.has_value());
    ASSERT_TRUE(clickAndDraw(game, *swatch)) << "the click never reached the window";
  }
  ASSERT_TRUE(custom().has_value()) << "the colour card shows no custom-colour button";
  EXPECT_TRUE(picture(
      game.window().port(), [&] { game.window().view().forceFrame = true; }, pictureFile("colour-card.png")));

  ASSERT_TRUE(clickAndDraw(game, *custom())) << "the click never reached the window";
  ASSERT_TRUE(pumpUntil([&] {
    game.session().syncAllEdits();
    return game.session().fileText("main.py").value_or("") != before;
  })) << said_.str();
  const std::string after = game.session().fileText("main.py").value_or("");
  EXPECT_NE(said_.str().find("tavlo scripted: colour #"), std::string::npos) << said_.str();
  // The chosen red at half opacity stands where a literal was; the rest of the code is as it was.
  EXPECT_NE(after.find("Color(1, 0, 0, 0.502)"), std::string::npos) << after;
  EXPECT_EQ(after.substr(0, after.find("draw.rect(200, 168")), before.substr(0, before.find("draw.rect(200, 168")));
}

}  // namespace
