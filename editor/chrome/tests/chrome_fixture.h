// A window root over fake pane views: kinds 1, 2, 7, 8, 70 and 72 are made by a
// registered maker and record what the window root tells them through recording
// pane services; every other kind gets its placeholder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "editor/chrome/chrome.h"
#include "editor/project/game_handle.h"
#include "editor/chrome/glyphs.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/chrome_services.h"
#include "editor/prefs/prefs.h"

namespace tvu::testing {

class FakeView : public View {
 public:
  static inline int alive = 0;
  FakeView() { ++alive; }
  ~FakeView() override { --alive; }
  void build(double) override {}
  void layout() override {
    for (const auto& r : controls) targets.add(-1, kRoleButton, "fake.control", "", r[0], r[1], r[2], r[3], kActionPress);
  }
  void openAt(const char* name, const char* at) override { opened.push_back(std::string(name) + "@" + at); }
  void attachGame(game::Session* g) override { attached = g; }
  bool event(const TVUEvent& e) override {
    if (e.kind == TVU_EVENT_KEY_DOWN) {
      keysDown.push_back(e.character);
      if (takesKeys) return true;
    }
    return View::event(e);
  }
  uint32_t commandState(const char* name, const char** reason) const override {
    if (refuse.empty() || refuse != name) return 1;
    *reason = "Refused by the view";
    return 0;
  }
  float leastWidth() const override { return least[0]; }
  float leastHeight() const override { return least[1]; }

  float least[2] = {0, 0};  // the content size the view asks the window for
  std::string text;
  std::string module;
  bool edited = false;  // the person edited the text: its Undo is on
  int replacements = 0;
  std::string file;  // sprite views
  int follows = 0;
  std::vector<std::string> opened;
  std::vector<std::string> helpOpened;
  std::string readMe;
  std::string performed;
  std::string findQuery;
  std::string refuse;
  std::vector<uint32_t> keysDown;  // the characters of the key presses that reached the view
  bool takesKeys = false;          // key presses are used, as a text view uses its own chords
  game::Session* attached = nullptr;
  std::vector<std::array<float, 4>> controls;  // focusable controls, in view coordinates
  int32_t litLine = -2;                 // -2: never told
  std::vector<std::string> guideSteps;  // guide views
};

inline FakeView& fake(View* v) { return *static_cast<FakeView*>(v); }

inline bool isFakeKind(uint32_t kind) {
  return kind == 1 || kind == 2 || kind == 7 || kind == 8 || kind == 20 || kind == 21 || kind == 22 || kind == 70 ||
         kind == 72;
}

// What the fake asset search reports: an asset is named by scripts as its name
// less the extension, and a use is any line of a script holding that name.
inline std::vector<AssetUse> fakeUses(game::Session& g, std::string_view asset) {
  const std::string code(asset.substr(0, asset.find('.')));
  std::vector<AssetUse> rows;
  for (const std::string& name : g.fileNames()) {
    if (!name.ends_with(".py")) continue;
    const std::vector<uint8_t>& bytes = *g.file(name);
    std::string text(bytes.begin(), bytes.end());
    int32_t line = 0;
    for (size_t start = 0; start <= text.size(); ++line) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string row = text.substr(start, end - start);
      if (row.find(code) != std::string::npos) rows.push_back({name, line, row});
      start = end + 1;
    }
  }
  return rows;
}

inline PaneServices recordingServices() {
  PaneServices s{};
  s.setText = [](View& v, std::string_view t) { fake(&v).text = t; };
  s.replaceText = [](View& v, std::string_view t) {
    fake(&v).text = t;
    fake(&v).replacements += 1;
  };
  s.text = [](View& v) { return fake(&v).text; };
  s.setModuleName = [](View& v, std::string_view m) { fake(&v).module = m; };
  s.moduleName = [](View& v) { return fake(&v).module; };
  s.editState = [](View& v) { return fake(&v).edited ? 1u : 0u; };
  s.setFindQuery = [](View& v, std::string_view t) { fake(&v).findQuery = t; };
  s.codeNameForFile = [](std::string_view file, bool*) {
    return file.ends_with(".png") ? std::string(file.substr(0, file.size() - 4)) : std::string();
  };
  s.assetUses = fakeUses;
  s.spriteSetFile = [](View& v, std::string_view f) { fake(&v).file = f; };
  s.spritePerform = [](View& v, const char* c) {
    fake(&v).performed = c;
    return true;
  };
  s.spriteFollowFile = [](View& v, const std::vector<uint8_t>*, const std::vector<uint8_t>*) { fake(&v).follows += 1; };
  s.previewPerform = [](View& v, const char* c) {
    fake(&v).performed = c;
    return true;
  };
  s.helpOpen = [](View& v, const char* t) { fake(&v).helpOpened.push_back(t); };
  s.setLitLine = [](View& v, int32_t line) { fake(&v).litLine = line; };
  s.guideOpenAt = [](View& v, const char* step) { fake(&v).guideSteps.push_back(step); };
  s.helpShowReadMe = [](View& v, const uint8_t* b, uint32_t n, game::Session*) {
    fake(&v).readMe.assign(reinterpret_cast<const char*>(b), n);
  };
  return s;
}

class ChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerChromeServices();
    saved = chromeServices();
    ChromeServices s = saved;
    s.makeView = [](uint32_t kind) -> View* { return isFakeKind(kind) ? new FakeView() : nullptr; };
    setChromeServices(s);
    setPaneServices(recordingServices());
    prefs::reset();
  }
  void TearDown() override {
    for (TVUChrome* c : chromes) tvu_chrome_destroy(c);
    for (TVUGame* g : games) tvu_game_destroy(g);
    setChromeServices(saved);
    setPaneServices(PaneServices{});
    prefs::reset();
    EXPECT_EQ(FakeView::alive, 0);
  }

  Chrome& newChrome(float w = 1280, float h = 800) {
    TVUChrome* c = tvu_chrome_create(nullptr);
    chromes.push_back(c);
    tvu_chrome_set_size(c, w, h);
    Chrome& chrome = *reinterpret_cast<Chrome*>(c);
    drain(chrome);
    return chrome;
  }
  static TVUChrome* handle(Chrome& c) { return reinterpret_cast<TVUChrome*>(&c); }

  TVUGame* newGame() {
    TVUGame* g = tvu_game_create();
    games.push_back(g);
    return g;
  }
  static void setText(TVUGame* g, const char* name, const std::string& text) {
    tvu_game_set_file(g, name, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  }

  // Every action waiting, oldest first, as "kind" or "kind:name:text", taken as
  // the host takes them (changed files pushed first).
  static std::vector<std::string> drain(Chrome& c) {
    std::vector<std::string> out;
    TVUChromeAction a{};
    while (tvu_chrome_next_action(handle(c), &a)) {
      std::string s = std::to_string(a.kind);
      if (a.name[0] || a.text[0]) s += std::string(":") + a.name + ":" + a.text;
      out.push_back(s);
    }
    return out;
  }

  // A layout of one pane of each kind, left to right, with tabs; the first is focused, and main when it edits documents.
  static std::string panesJson(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& panes) {
    std::string leaves;
    for (size_t i = 0; i < panes.size(); ++i) {
      std::string tabs;
      for (const std::string& t : panes[i].second) tabs += (tabs.empty() ? "\"" : ",\"") + t + "\"";
      const std::string leaf = "{\"id\":" + std::to_string(i + 1) + ",\"pane\":\"" +
                               paneKindInfo(panes[i].first)->key + "\",\"tabs\":[" + tabs + "]" +
                               (i == 0 && paneKindIsDocument(panes[i].first) ? ",\"main\":true" : "") + "}";
      leaves = leaves.empty() ? leaf : "{\"split\":\"h\",\"ratio\":0.5,\"a\":" + leaves + ",\"b\":" + leaf + "}";
    }
    return "{\"version\":1,\"focused\":1,\"root\":" + leaves + "}";
  }
  static bool setLayout(Chrome& c, const std::string& json) {
    return tvu_chrome_set_layout(handle(c), json.c_str(), static_cast<uint32_t>(json.size())) == 1;
  }

  ChromeServices saved{};
  std::vector<TVUChrome*> chromes;
  std::vector<TVUGame*> games;
};

}  // namespace tvu::testing
