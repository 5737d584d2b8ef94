// A project window on Xvfb at the sizes people use, read through its
// accessibility tree as a screen reader reads it: a layout saved in a larger
// window fits a smaller one, every workspace fits the smallest common window,
// each editor keeps a canvas to work on, and no control lies over another. The
// Inspector's Values tab, pressed with xdotool in the Debug workspace while the
// game runs, lists the game's globals. Each leaves its picture beside the
// scratch folder.
#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/sound/sound_bank.h"
#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/host/access_node.h"
#include "shells/linux/render/png_file.h"

namespace {

using tavlo_app::ProjectWindow;
using tavlo_host::AccessNode;

// A person's layout at 1600 x 1000: the files, a sprite, a tile map, and the game
// over its console, side by side, each editor a little over 300 points wide.
constexpr const char* kWideLayout =
    R"({"focused":1,"maximized":0,"root":{"a":{"id":2,"pane":"files"},"b":{"a":{"id":1,"main":true,)"
    R"("pane":"sprite","tab":0,"tabs":["tiles.png"]},"b":{"a":{"id":3,"pane":"tilemap","tab":0,)"
    R"("tabs":["arena.tilemap"]},"b":{"a":{"id":4,"pane":"preview"},"b":{"id":5,"pane":"console"},)"
    R"("ratio":0.5,"split":"v"},"ratio":0.32,"split":"h"},"ratio":0.24,"split":"h"},"ratio":0.15,"split":"h"},)"
    R"("version":1})";

// The least canvas, each way, that the editors keep in any of these windows.
constexpr double kCanvasFloor = 64;
// Roles a person presses or types into: button, menu item, checkbox, radio,
// text field, tab, list item, link, slider.
constexpr std::uint32_t kControlRoles[] = {4, 7, 8, 9, 10, 11, 13, 18, 19};
constexpr std::uint32_t kGroupRole = 2;
constexpr std::uint32_t kPressAction = 1;

// A group that takes presses (a tile picker) counts too. A divider's grip reaches a
// few points into the panes on either side by design, and its line lies between
// them: dividers are left out.
bool isControl(const AccessNode& node) {
  const auto* end = std::end(kControlRoles);
  const bool pressed = std::find(std::begin(kControlRoles), end, node.role) != end ||
                       (node.role == kGroupRole && node.takes(kPressAction));
  return pressed && !node.has(TVU_ACCESS_OFFSCREEN) && node.rect.width > 0 && node.rect.height > 0 &&
         !node.key.starts_with("divider.");
}

// Half a point of slack for rectangles that meet edge to edge.
constexpr double kSlack = 0.5;

bool disjoint(const tavlo_host::AccessRect& a, const tavlo_host::AccessRect& b) {
  return a.x + a.width <= b.x + kSlack || b.x + b.width <= a.x + kSlack || a.y + a.height <= b.y + kSlack ||
         b.y + b.height <= a.y + kSlack;
}

bool contains(const tavlo_host::AccessRect& outer, const tavlo_host::AccessRect& inner) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::string describe(const AccessNode& node) {
  char rect[96];
  std::snprintf(rect, sizeof rect, " [%.0f %.0f %.0f %.0f]", node.rect.x, node.rect.y, node.rect.width,
                node.rect.height);
  return node.uid + " " + node.key + " \"" + node.name + "\"" + rect;
}

class PaneFitTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    auto session = arenaSession();
    ASSERT_NE(session, nullptr);
    std::string error;
    window = ProjectWindow::open(*system, session, error);
    ASSERT_NE(window, nullptr) << error;
    windows->add(window.get());
    window->port().beforePresent = [this](int width, int height) {
      shown.bytes = system->device().readPixels(tavlo_gpu::kNoHandle, width, height);
      shown.width = width;
      shown.height = height;
      ++presented;
    };
    ASSERT_TRUE(pumpUntil([this] { return presented > 0; }));
  }
  void TearDown() override {
    if (window != nullptr) windows->remove(window.get());
    window.reset();
    DisplayTest::TearDown();
  }
  TVUChrome* chrome() { return window->session().chrome(); }
  std::string xWindow() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->port().window(), &info) != SDL_TRUE) return "";
    return std::to_string(info.info.x11.window);
  }
  // A game runs only while its window has the focus.
  void focusWindow() {
    ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow()));
    ASSERT_TRUE(pumpUntil([this] { return window->port().focused(); })) << "the window never took focus";
  }
  // Resizes the window and waits for a frame of that size.
  void resize(int width, int height) {
    SDL_SetWindowSize(window->port().window(), width, height);
    ASSERT_TRUE(pumpUntil([&] { return shown.width == width && shown.height == height; }))
        << "no frame at " << width << " x " << height;
  }
  // Waits for a frame drawn after now.
  void nextFrame() {
    const int before = presented;
    window->view().forceFrame = true;
    ASSERT_TRUE(pumpUntil([&] { return presented > before; }));
  }
  // Waits until the window's tree holds a node with the key; its index, or -1.
  int waitFor(const std::string& key) {
    int found = -1;
    pumpUntil([&] {
      tree = window->session().accessTree();
      for (std::size_t i = 0; i < tree.nodes.size() && found < 0; ++i) {
        if (tree.nodes[i].key == key) found = static_cast<int>(i);
      }
      return found >= 0;
    });
    return found;
  }
  // Presses a window-root control as a screen reader does.
  void press(const std::string& key) {
    const int at = waitFor(key);
    ASSERT_GE(at, 0) << "no control " << key;
    ASSERT_TRUE(window->session().accessDo(tree.nodes[static_cast<std::size_t>(at)], 1)) << key;
    nextFrame();
  }
  void picture(const std::string& name) {
    nextFrame();
    ASSERT_TRUE(tavlo_render::png::write(shown.bytes, shown.width, shown.height, path("../" + name)));
  }
  // Every canvas at least the floor each way, and no two controls overlapping
  // unless one holds the other (a row and its button).
  void expectFits(const std::string& where) {
    tree = window->session().accessTree();
    for (const AccessNode& node : tree.nodes) {
      if (node.key != "sprite.canvas" && node.key != "tilemap.canvas") continue;
      EXPECT_GE(node.rect.width, kCanvasFloor) << where << ": " << describe(node);
      EXPECT_GE(node.rect.height, kCanvasFloor) << where << ": " << describe(node);
    }
    std::vector<const AccessNode*> controls;
    for (const AccessNode& node : tree.nodes) {
      if (isControl(node)) controls.push_back(&node);
    }
    ASSERT_GT(controls.size(), 20u) << where;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const auto& a = controls[i]->rect;
        const auto& b = controls[j]->rect;
        EXPECT_TRUE(disjoint(a, b) || contains(a, b) || contains(b, a))
            << where << ": " << describe(*controls[i]) << " overlaps " << describe(*controls[j]);
      }
    }
  }

  std::unique_ptr<ProjectWindow> window;
  tavlo_render::Picture shown;
  int presented = 0;
  AccessNode::Tree tree;
};

TEST_F(PaneFitTest, ALayoutSavedAt1600By1000FitsAt1280By800AndAt800By600) {
  resize(1600, 1000);
  ASSERT_EQ(tvu_chrome_set_layout(chrome(), kWideLayout, static_cast<std::uint32_t>(std::string(kWideLayout).size())), 1);
  window->session().drain();
  ASSERT_GE(waitFor("tilemap.canvas"), 0);
  // What the host keeps for the project, as it would reopen it.
  std::string saved(static_cast<std::size_t>(tvu_chrome_project_json(chrome(), nullptr, 0)) + 1, '\0');
  saved.resize(static_cast<std::size_t>(tvu_chrome_project_json(chrome(), saved.data(), static_cast<std::uint32_t>(saved.size()))));
  ASSERT_NE(saved.find("\"sprite\""), std::string::npos) << saved;

  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1280, 800}, Size{800, 600}}) {
    const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height);
    resize(s.width, s.height);
    ASSERT_EQ(tvu_chrome_restore_project(chrome(), saved.data(), static_cast<std::uint32_t>(saved.size())), 1);
    window->session().drain();
    ASSERT_GE(waitFor("sprite.canvas"), 0) << where;
    ASSERT_GE(waitFor("tilemap.canvas"), 0) << where;
    nextFrame();
    expectFits(where + " after 1600x1000");
    picture("pane-fit-" + where + ".png");
  }
}

TEST_F(PaneFitTest, EveryWorkspaceFitsAt800By600) {
  // A bank with a sound made here, whose row says so beside its waveform.
  tvu::sound::SoundBank made;
  tvu::sound::Recipe recipe;
  recipe.present = 1;
  recipe.preset = 1;
  made.add("coin", tvu::sound::renderRecipe(recipe), &recipe, tvu::sound::kMadeHere);
  const std::vector<std::uint8_t> bytes = made.save();
  TVUSoundBank* bank = window->session().openBank("sounds.soundbank");
  ASSERT_TRUE(tvu_sound_bank_set_data(bank, "sounds.soundbank", bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  window->session().syncEdits();
  resize(800, 600);
  struct Workspace {
    std::uint32_t index;
    const char* key;
    const char* file;  // opened in its main pane, or none
    const char* shows;  // a node the file's pane shows then
  };
  for (const Workspace w : {Workspace{1, "pixel-art", "tiles.png", "sprite.canvas"}, Workspace{0, "code", nullptr, nullptr},
                            Workspace{2, "sound", "sounds.soundbank", "bank.sound.coin"},
                            Workspace{3, "debug", nullptr, nullptr}}) {
    tvu_chrome_set_workspace(chrome(), w.index);
    window->session().drain();
    if (w.file != nullptr) {
      tvu_chrome_open_file(chrome(), w.file);
      window->session().drain();
      ASSERT_GE(waitFor(w.shows), 0) << w.key;
    }
    nextFrame();
    expectFits(std::string("the ") + w.key + " workspace at 800x600");
    picture(std::string("pane-fit-") + w.key + "-800x600.png");
  }
}

TEST_F(PaneFitTest, TheInspectorsValuesTabListsTheRunningGamesGlobals) {
  focusWindow();
  tvu_chrome_set_workspace(chrome(), 3);
  window->session().drain();
  press("run.run");
  const int tab = waitFor("inspector.tab.values");
  ASSERT_GE(tab, 0) << "the Inspector offers no Values tab while the game runs";
  const tavlo_host::AccessRect r = tree.nodes[static_cast<std::size_t>(tab)].rect;
  ASSERT_TRUE(xdotool("mousemove --window " + xWindow() + " " + std::to_string(std::lround(r.x + r.width / 2)) + " " +
                      std::to_string(std::lround(r.y + r.height / 2)) + " click 1"));
  ASSERT_GE(waitFor("inspector.value.main.score"), 0) << "the Values tab lists no score";
  // Two seconds of play on the test's clock, a game step at a time, so that the values have moved.
  ASSERT_TRUE(pumpUntil([this] {
    loop.advance(1.0 / 30);
    return tvu_game_frame_number(window->session().game()) >= 60;
  }));
  const int score = waitFor("inspector.value.main.score");
  ASSERT_GE(score, 0);
  const AccessNode& row = tree.nodes[static_cast<std::size_t>(score)];
  EXPECT_EQ(row.name, "score");
  EXPECT_NE(row.value, "0") << "the score the game counted";
  picture("inspector-values.png");
}

}  // namespace
