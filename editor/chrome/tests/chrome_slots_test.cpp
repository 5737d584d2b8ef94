// The window root's pane slots: the preset at creation, views kept, parked and
// brought back as the layout changes, the parking limit, and the device class.
#include <algorithm>

#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/registry/register_pixel_editors.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/tilemap_view.h"

namespace tvu::testing {
namespace {

std::vector<uint32_t> kindsOf(const Chrome& c) {
  std::vector<uint32_t> kinds;
  for (uint32_t i = 0; i < c.slots.count; ++i) kinds.push_back(c.slots[i].kind);
  return kinds;
}

TEST_F(ChromeTest, CreationGivesTheCodePresetWithPlaceholdersAndOnePanesChangedAction) {
  ChromeServices none = chromeServices();
  none.makeView = nullptr;
  setChromeServices(none);
  TVUChrome* h = tvu_chrome_create(nullptr);
  chromes.push_back(h);
  Chrome& c = *reinterpret_cast<Chrome*>(h);
  EXPECT_EQ(kindsOf(c), (std::vector<uint32_t>{kPaneFiles, kPaneCode, kPanePreview, kPaneConsole}));
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_EQ(c.slots[i].viewKind, -1);
    EXPECT_EQ(c.slots[i].view->kind, 208u + c.slots[i].kind);
    EXPECT_EQ(c.slots[i].handle->view, c.slots[i].view);
  }
  EXPECT_EQ(drain(c), (std::vector<std::string>{"4"}));
  EXPECT_STREQ(c.title, "Untitled");
  EXPECT_STREQ(c.accessName(), "Project Window");
}

TEST_F(ChromeTest, ADocumentViewIsParkedAndComesBackForItsFile) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"enemy"}}})));
  View* code = c.slots[0].view;
  ASSERT_EQ(c.slots[0].viewKind, 1);
  const uint32_t parkedBefore = c.parked.count;  // the preset's main script

  // Changing the pane to a sprite parks the code view; changing it back returns it.
  c.layout_.setKind(1, kPaneSprite);
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].viewKind, 7);
  ASSERT_EQ(c.parked.count, parkedBefore + 1);
  EXPECT_EQ(c.parked[c.parked.count - 1].view, code);
  EXPECT_EQ(fake(c.slots[0].view).file, "");  // "enemy" is no picture: the sprite view has no file
  EXPECT_TRUE(c.slots[0].view->emptyPane);
  c.layout_.setKind(1, kPaneCode);
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].view, code);
  EXPECT_EQ(c.parked.count, parkedBefore);

  // A closed pane's module opened in another pane brings the same view there.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneCode, {"enemy"}}})));
  View* enemy = c.slots[1].view;
  ASSERT_TRUE(c.layout_.close(2));
  c.layoutChanged(true);
  ASSERT_TRUE(c.layout_.addTab(1, "enemy"));
  c.layoutChanged(true);
  EXPECT_EQ(c.slots[0].view, enemy);
}

TEST_F(ChromeTest, TwoNamesSharingAKeyNeverSwapEditors) {
  ASSERT_EQ(fileKey("m41073"), fileKey("m78672"));  // the 32-bit keys collide
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m41073"}}})));
  View* first = c.slots[0].view;
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m78672"}}})));
  EXPECT_NE(c.slots[0].view, first);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m41073"}}})));
  EXPECT_EQ(c.slots[0].view, first);
}

TEST_F(ChromeTest, WithTwentyFiveParkedTheEarliestGoesAndATablessCodeViewIsNeverParked) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {}}})));
  const uint32_t before = c.parked.count;
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  EXPECT_EQ(c.parked.count, before);  // the code pane showed no tab

  std::vector<View*> views;
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m" + std::to_string(i)}}})));
    views.push_back(c.slots[0].view);
  }
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  ASSERT_EQ(c.parked.count, 24u);
  EXPECT_EQ(c.parked[0].view, views[1]);   // m0 (and the preset's script before it) went
  EXPECT_EQ(c.parked[23].view, views[24]);  // the others keep their order
  EXPECT_EQ(FakeView::alive, 24);
}

// A code view leaving its pane hands its edits the host has not copied yet to
// the game, with one save asked for; when it goes for good it writes nothing,
// since the file may have moved on since. A view its host never loaded, or
// the person never edited, writes nothing either.
TEST_F(ChromeTest, ACodeViewLeavingItsPaneHandsItsEditsToTheGame) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "m0.py", "x = 1\n");
  setText(g, "main.py", "y = 1\n");
  tvu_chrome_set_game(handle(c), g);
  const auto held = [g](const char* name) {
    uint32_t length = 0;
    const uint8_t* bytes = tvu_game_file(g, name, &length);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string("<none>");
  };
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m0"}}, {kPaneCode, {}}})));
  drain(c);
  FakeView& m0 = fake(c.slots[0].view);
  m0.module = "m0";
  m0.text = "x = 2\n";  // typed, not yet copied by the host
  m0.edited = true;
  fake(c.slots[1].view).module = "main";  // the main script's pane without a tab, never loaded: no text yet
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m1"}}})));
  EXPECT_EQ(held("m0.py"), "x = 2\n");
  EXPECT_EQ(held("main.py"), "y = 1\n");
  std::vector<std::string> actions = drain(c);
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "11"), 1);

  setText(g, "m0.py", "x = 3\n");  // another pane's edit, stored by the host
  for (int i = 2; i < 26; ++i) ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m" + std::to_string(i)}}})));
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));
  for (uint32_t i = 0; i < c.parked.count; ++i) ASSERT_NE(c.parked[i].view, &m0);
  EXPECT_EQ(held("m0.py"), "x = 3\n");
}

// The pixel views' documents go through the same hand-over: an edit the host
// has not copied yet reaches the game's files with one save asked for, and a
// view without edits writes nothing.
TEST_F(ChromeTest, AnEvictedPixelViewHandsItsDocumentToTheGameFirst) {
  ChromeServices services = chromeServices();
  services.makeView = [](uint32_t kind) -> View* {
    if (kind == 7 || kind == 8 || kind == 9) return pixel::makePixelView(kind);
    return isFakeKind(kind) ? new FakeView() : nullptr;
  };
  setChromeServices(services);
  pixel::registerPixelEditors();
  setChromeServices(services);  // the pixel editors' registration put their maker in front

  const std::vector<uint32_t> redWords(16, 0xFF0000FFu);
  const std::vector<uint8_t> red = pixel::encodePng(redWords.data(), 4, 4);
  pixel::TilemapDoc blankMap;
  blankMap.blank(4, 4, 8);
  const std::string mapText = blankMap.json();
  const std::string fontText =
      "{\"name\":\"t\",\"size\":8,\"lineHeight\":10,\"baseline\":8,\"atlasWidth\":4,\"atlasHeight\":4,"
      "\"glyphs\":{\"65\":{\"x\":0,\"y\":0,\"w\":2,\"h\":2,\"xoff\":0,\"yoff\":0,\"advance\":3}}}";

  using Edit = void (*)(View&);
  const Edit stroke = [](View& v) {
    pixel::SpriteView& sprite = static_cast<pixel::SpriteView&>(v);
    sprite.doc.colour = 0x00FF00FFu;
    sprite.stroke.down(sprite.doc, pixel::Tool::kPencil, pixel::SelectMode::kReplace, 1, 1);
    sprite.stroke.up(sprite.doc);
  };
  const Edit cell = [](View& v) {
    pixel::TilemapDoc& d = static_cast<pixel::TilemapView&>(v).document;
    d.begin();
    d.setCell(1, 2, 3, 0, 0);
    d.end();
  };
  const Edit glyph = [](View& v) {
    font::FontDoc& d = static_cast<font::FontView&>(v).document;
    ASSERT_TRUE(font::commitReplace(d, d.setGlyph(65, font::kAdvance, 7)));
  };
  struct Case {
    uint32_t pane;
    const char* file;
    Edit edit;  // null: the view is only looked at
  } cases[] = {{kPaneSprite, "hero.png", stroke},      {kPaneTilemap, "level.tilemap", cell},
               {kPaneFont, "title.font.json", glyph},  {kPaneSprite, "hero.png", nullptr},
               {kPaneTilemap, "level.tilemap", nullptr}, {kPaneFont, "title.font.json", nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + (k.edit ? " edited" : " untouched"));
    Chrome& c = newChrome();
    TVUGame* g = newGame();
    setText(g, "hero.png", std::string(red.begin(), red.end()));
    setText(g, "level.tilemap", mapText);
    setText(g, "title.font.json", fontText);
    setText(g, "title.font.png", std::string(red.begin(), red.end()));
    tvu_chrome_set_game(handle(c), g);
    ASSERT_TRUE(setLayout(c, panesJson({{k.pane, {k.file}}})));
    TVUViewHandle* h = c.slots[0].handle;
    View* view = c.slots[0].view;
    // What the host does on the pane's file-shown action.
    if (k.pane == kPaneSprite) {
      ASSERT_TRUE(tvu_view_set_image(h, red.data(), red.size(), nullptr, 0));
    }
    if (k.pane == kPaneTilemap) {
      ASSERT_TRUE(tvu_view_set_tilemap(h, mapText.data(), mapText.size()));
    }
    if (k.pane == kPaneFont) {
      ASSERT_TRUE(tvu_view_set_font(h, fontText.data(), fontText.size(), red.data(), red.size(), nullptr, 0, nullptr));
    }
    if (k.edit) k.edit(*view);
    std::vector<uint8_t> saved;  // what the host's edit sync would have copied
    if (k.pane == kPaneSprite) saved.resize(tvu_view_image_png(h, nullptr, 0));
    if (k.pane == kPaneTilemap) saved.resize(tvu_view_tilemap(h, nullptr, 0));
    if (k.pane == kPaneFont) saved.resize(tvu_view_font_json(h, nullptr, 0));
    if (k.pane == kPaneSprite) tvu_view_image_png(h, saved.data(), static_cast<uint32_t>(saved.size()));
    if (k.pane == kPaneTilemap) tvu_view_tilemap(h, reinterpret_cast<char*>(saved.data()), static_cast<uint32_t>(saved.size()));
    if (k.pane == kPaneFont) tvu_view_font_json(h, reinterpret_cast<char*>(saved.data()), static_cast<uint32_t>(saved.size()));
    uint32_t length = 0;
    const uint8_t* before = tvu_game_file(g, k.file, &length);
    const std::vector<uint8_t> original(before, before + length);

    for (int i = 1; i <= 24; ++i) ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"m" + std::to_string(i)}}})));
    drain(c);
    ASSERT_TRUE(setLayout(c, panesJson({{kPaneConsole, {}}})));  // 26 parked with the preset's script: two go
    for (uint32_t i = 0; i < c.parked.count; ++i) ASSERT_NE(c.parked[i].view, view);
    const std::vector<std::string> actions = drain(c);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "11"), k.edit ? 1 : 0);
    const uint8_t* after = tvu_game_file(g, k.file, &length);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(after, after + length), k.edit ? saved : original);
  }
}

TEST_F(ChromeTest, TheDeviceClassFollowsTheIpadsShapeAndStaysDesktopOnAMac) {
  struct Case {
    uint32_t platform;
    float w, h;
    uint32_t device;
  } cases[] = {{kPlatformIpad, 1024, 768, kDeviceTabletLandscape},
               {kPlatformIpad, 768, 1024, kDeviceTabletPortrait},
               {kPlatformMac, 768, 1024, kDeviceDesktop},
               {kPlatformMac, 1024, 768, kDeviceDesktop}};
  for (const Case& k : cases) {
    Chrome& c = newChrome(k.w, k.h);
    tvu_chrome_set_platform(handle(c), k.platform);
    EXPECT_EQ(c.workspaces.device, k.device) << k.platform << " " << k.w << "x" << k.h;
  }
}

TEST_F(ChromeTest, AKeyboardLeavesTheViewsAtLeastTwoHundredPoints) {
  Chrome& c = newChrome(1000, 800);
  c.keyboardHeight = 700;
  c.keyboardShown = 1;
  c.applySize();
  EXPECT_EQ(c.height, 200);
  c.setChromeSize(1000, 150);
  EXPECT_EQ(c.height, 150);
}

TEST_F(ChromeTest, SettingsReachEverySlotView) {
  Chrome& c = newChrome();
  tvu_chrome_set_touch(handle(c), 1);
  tvu_chrome_set_platform(handle(c), kPlatformWindows);
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    EXPECT_TRUE(c.slots[i].view->touch);
    EXPECT_EQ(c.slots[i].view->hostPlatform, kPlatformWindows);
    EXPECT_EQ(c.slots[i].view->project, &c.session);
    EXPECT_EQ(c.slots[i].view->paneId, c.slots[i].id);
  }
  // A view kind from the host replaces the kind's views.
  tvu_chrome_set_pane_view_kind(handle(c), kPaneFiles, 70);
  EXPECT_EQ(c.slots[0].viewKind, 70);
  tvu_chrome_set_pane_view_kind(handle(c), 17, 1);  // out of range: nothing
}

}  // namespace
}  // namespace tvu::testing
