// Translations that no longer fit: the views with tight controls are laid out
// with the interface fonts in every interface language, and any text the kit
// had to end with "…" where the English text at the same control did not is
// named with its locale, control and width.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/render/font_set.h"
#include "test-support/png_writer.h"

namespace tavlo_view {
namespace {

constexpr std::string_view kEllipsis = "\u2026";
constexpr float kWindowWidth = 1280;
constexpr float kWindowHeight = 800;
// A small laptop's window too, where the toolbar and the pane bars are tightest.
constexpr float kSmallWindowWidth = 960;
constexpr float kSmallWindowHeight = 600;
constexpr float kViewWidth = 900;
constexpr float kViewHeight = 640;
constexpr uint32_t kWorkspaces = 4;  // code, pixel art, sound, debug

// One drawn text: where it is (the view's name and the control it lies in,
// plus its order among the texts of that control) and what was drawn.
struct Drawn {
  std::string place;
  std::string text;
  float width = 0;  // the control's width, the room the text had
};

struct Node {
  std::string key;
  float x, y, w, h;
};

// The smallest control whose rectangle holds the text's start, so a label is
// told apart from the row or bar around it.
const Node* controlAt(const std::vector<Node>& nodes, float x, float y) {
  const Node* best = nullptr;
  for (const Node& n : nodes) {
    if (x < n.x || x > n.x + n.w || y < n.y || y > n.y + n.h) continue;
    if (best == nullptr || n.w * n.h < best->w * best->h) best = &n;
  }
  return best;
}

void collect(const std::string& view, const TVUFrame* frame, const std::vector<Node>& nodes,
             std::vector<Drawn>* out) {
  if (frame == nullptr) return;
  std::map<std::string, int> order;
  for (uint32_t l = 0; l < frame->layer_count; ++l) {
    const TVULayer& layer = frame->layers[l];
    const float dy = layer.offset_y - ((layer.flags & TVU_LAYER_SCROLL_Y) ? frame->scroll_y : 0);
    for (uint32_t i = 0; i < layer.command_count; ++i) {
      const TVUCommand& c = layer.commands[i];
      if (c.kind != TVU_CMD_TEXT || c.text_offset + c.text_length > layer.text_length) continue;
      const float x = c.x0 + layer.offset_x + 1;
      const float y = c.y0 + dy - c.radius / 3;  // inside the glyphs, above the baseline
      const Node* at = controlAt(nodes, x, y);
      std::string place = view + " " + std::to_string(layer.id) + ":" + (at ? at->key : "-");
      place += "#" + std::to_string(order[place]++);
      out->push_back({place, std::string(layer.text + c.text_offset, c.text_length), at ? at->w : 0});
    }
  }
}

std::vector<Node> viewNodes(TVUViewHandle* view) {
  std::vector<Node> nodes;
  const uint32_t count = tvu_view_access_build(view);
  for (uint32_t i = 0; i < count; ++i) {
    TVUAccessNode n{};
    if (tvu_view_access_node(view, i, &n)) nodes.push_back({n.key, n.x, n.y, n.w, n.h});
  }
  return nodes;
}

std::vector<Node> chromeNodes(TVUChrome* chrome) {
  std::vector<Node> nodes;
  const uint32_t count = tvu_chrome_access_build(chrome);
  for (uint32_t i = 0; i < count; ++i) {
    TVUAccessNode n{};
    if (tvu_chrome_access_node(chrome, i, &n)) nodes.push_back({n.key, n.x, n.y, n.w, n.h});
  }
  return nodes;
}

struct ViewCloser {
  void operator()(TVUViewHandle* v) const { tvu_view_destroy(v); }
};

// The window's own texts and those of each shown pane, in its current state.
void collectWindow(TVUChrome* c, const std::string& name, std::vector<Drawn>* out) {
  const TVUFrame* root = tvu_chrome_frame(c, 0);
  const std::vector<Node> nodes = chromeNodes(c);
  collect(name, root, nodes, out);
  collect(name + " overlay", tvu_chrome_top_frame(c), nodes, out);
  const int count = tvu_chrome_pane_count(c);
  for (int i = 0; i < count; ++i) {
    TVUChromePane pane{};
    tvu_chrome_pane(c, static_cast<uint32_t>(i), &pane);
    TVUViewHandle* view = tvu_chrome_pane_view(c, static_cast<uint32_t>(i));
    if (!pane.visible || pane.width <= 0 || pane.height <= 0 || view == nullptr) continue;
    const TVUFrame* frame = tvu_view_frame(view, 0);
    collect(name + " pane " + std::to_string(i), frame, viewNodes(view), out);
  }
}

// A window with a small project open as the editor opens it, so its panes show
// a script, a sprite and the project's files rather than empty placeholders.
struct Window {
  tavlo_host::ManualLoop loop;
  std::shared_ptr<tavlo_host::HostSession> session;
  TVUChrome* chrome = nullptr;
};

std::unique_ptr<Window> window(uint32_t workspace, float width = kWindowWidth, float height = kWindowHeight) {
  tavlo_host::FileMap files;
  const std::string settings = "{}";
  const std::string script = "x = 1\n";
  files["settings.tavloproj"] = {settings.begin(), settings.end()};
  files["main.py"] = {script.begin(), script.end()};
  files["hero.png"] = tavlo_test::solidPng(16, 16, 0xFF0000FFu);
  const auto archive = tavlo_host::HostProjectFolder::archive(files);
  auto w = std::make_unique<Window>();
  if (!archive) return w;
  w->session = tavlo_host::HostSession::create(*archive, std::nullopt, "Fit", nullptr, w->loop);
  if (w->session == nullptr) return w;
  w->chrome = w->session->chrome();
  tvu_chrome_set_size(w->chrome, width, height);
  tvu_chrome_set_workspace(w->chrome, workspace);
  w->session->drain();
  w->session->reconcile(true);
  tvu_chrome_frame(w->chrome, 0);
  return w;
}

// A single view of the kind at the size, after `setUp`, laid out twice so that
// what its first frame loads is drawn.
void collectView(const TVUPlatform& platform, uint32_t kind, const std::string& name, float width, float height,
                 const std::function<void(TVUViewHandle*)>& setUp, std::vector<Drawn>* out) {
  std::unique_ptr<TVUViewHandle, ViewCloser> view(tvu_view_create(kind, &platform));
  if (!view) return;
  tvu_view_set_size(view.get(), width, height);
  tvu_view_set_platform(view.get(), 0);
  if (setUp) setUp(view.get());
  tvu_view_frame(view.get(), 0);
  collect(name, tvu_view_frame(view.get(), 0), viewNodes(view.get()), out);
}

// Every text of the views with tight controls, laid out in the current locale.
std::vector<Drawn> layOutAll(const TVUPlatform& platform) {
  std::vector<Drawn> drawn;
  for (uint32_t w = 0; w < kWorkspaces; ++w) {
    auto c = window(w);
    auto small = window(w, kSmallWindowWidth, kSmallWindowHeight);
    if (c->chrome == nullptr || small->chrome == nullptr) return {};
    collectWindow(c->chrome, "window workspace " + std::to_string(w), &drawn);
    collectWindow(small->chrome, "small window workspace " + std::to_string(w), &drawn);
  }
  // Each of the window's own menus, opened from its menu bar as a pointer opens it.
  std::vector<std::string> menus;
  {
    auto c = window(0);
    if (c->chrome == nullptr) return {};
    for (const Node& n : chromeNodes(c->chrome)) {
      if (n.key.starts_with("menu.") && !n.key.starts_with("menu.row.")) menus.push_back(n.key);
    }
  }
  for (const std::string& menu : menus) {
    auto c = window(0);
    const uint32_t count = tvu_chrome_access_build(c->chrome);
    for (uint32_t i = 0; i < count; ++i) {
      TVUAccessNode n{};
      if (tvu_chrome_access_node(c->chrome, i, &n) && menu == n.key) tvu_chrome_access_do(c->chrome, n.id, 1);
    }
    collectWindow(c->chrome, "window " + menu, &drawn);
  }

  const auto single = [&](uint32_t kind, const std::string& name, const std::function<void(TVUViewHandle*)>& setUp) {
    collectView(platform, kind, name, kViewWidth, kViewHeight, setUp, &drawn);
  };
  for (uint32_t s = 0; s < tvu::prefs::sectionCount(); ++s) {
    const std::string key = tvu::prefs::sectionAt(s).key;
    single(TVU_VIEW_APP_SETTINGS, "settings " + key,
           [&key](TVUViewHandle* v) { tvu_app_settings_show(v, key.c_str()); });
  }
  single(TVU_VIEW_SPRITE, "sprite", nullptr);
  single(TVU_VIEW_SFX, "sound effect", nullptr);
  single(TVU_VIEW_BANK, "sound bank", nullptr);
  // The sheets, in the window they open in.
  for (const auto& [kind, name] : std::vector<std::pair<uint32_t, std::string>>{
           {TVU_VIEW_NEW_ASSET, "new asset sheet"}, {TVU_VIEW_EXPORT, "export sheet"},
           {TVU_VIEW_SIGN_IN, "sign-in sheet"}, {TVU_VIEW_PUBLISH, "publish sheet"},
           {TVU_VIEW_HOME_PLACES, "places sheet"}}) {
    single(kind, name, [](TVUViewHandle* v) { tvu_view_set_sheet_window(v, 1); });
  }
  return drawn;
}

// Texts that end with "…" of their own, such as a menu row that asks more
// before it acts: every English text the tables know and every translation of
// one locale. A drawn text that ends with "…" and is none of them was cut.
struct WholeTexts {
  std::set<uint64_t> english;
  std::set<std::string> translated;
};

WholeTexts wholeTexts(uint32_t locale) {
  WholeTexts whole;
  for (uint32_t index = 1; index < tvu::kL10nLocaleCount; ++index) {
    uint32_t count = 0;
    const tvu::L10nRow* rows = tvu::l10nEntries(index, &count);
    for (uint32_t i = 0; i < count; ++i) {
      whole.english.insert(rows[i].hash);
      if (index != locale) continue;
      if (rows[i].text) whole.translated.insert(rows[i].text);
      if (rows[i].singular) whole.translated.insert(rows[i].singular);
    }
  }
  return whole;
}

bool cut(const std::string& text, const WholeTexts& whole) {
  return text.ends_with(kEllipsis) && !whole.english.contains(tvu::l10nHash(text.c_str())) &&
         !whole.translated.contains(text);
}

// A cut allowed for now: a locale and the text as it is drawn there.
using KnownCuts = std::set<std::pair<std::string, std::string>>;

// Texts cut in a locale that English shows whole and that are not known, as
// "locale place: text (width)".
std::vector<std::string> newCuts(const std::string& locale, const std::vector<Drawn>& english,
                                 const std::vector<Drawn>& translated, const WholeTexts& whole,
                                 const KnownCuts& known = {}) {
  std::set<std::string> cutInEnglish;
  for (const Drawn& d : english) {
    if (cut(d.text, whole)) cutInEnglish.insert(d.place);
  }
  std::vector<std::string> found;
  for (const Drawn& d : translated) {
    if (!cut(d.text, whole) || cutInEnglish.contains(d.place) || known.contains({locale, d.text})) continue;
    found.push_back(locale + " " + d.place + ": \"" + d.text + "\" (" + std::to_string(static_cast<int>(d.width)) +
                    ")");
  }
  return found;
}

// Cuts known while their translations are being shortened; any other cut
// fails the test. None is known now.
const KnownCuts kKnownCuts = {};

class LocaleFit : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::registerEditor();
    before_ = tvu::prefs::systemLocaleTags();
    std::string error;
    fonts_ = tavlo_render::FontSet::create(false, error);
    ASSERT_NE(fonts_, nullptr) << error;
  }
  void TearDown() override { tvu_set_locale(before_.c_str()); }

  std::string before_;  // the system's language tags, given back as they were
  std::shared_ptr<tavlo_render::FontSet> fonts_;
};

TEST_F(LocaleFit, NoTranslationIsCutWhereEnglishFits) {
  const TVUPlatform platform = fonts_->measurer();
  tvu_set_locale("en");
  const std::vector<Drawn> english = layOutAll(platform);
  ASSERT_GT(english.size(), 100u) << "the views drew their texts";

  std::vector<std::string> cuts;
  for (const char* locale : {"fr", "de", "es", "ja", "ko", "zh-Hans"}) {
    ASSERT_EQ(std::string(tvu_set_locale(locale)), locale);
    const std::vector<Drawn> translated = layOutAll(platform);
    ASSERT_GT(translated.size(), 100u) << "the views drew their texts in " << locale;
    const WholeTexts whole = wholeTexts(static_cast<uint32_t>(tvu::l10nLocaleFind(locale)));
    for (std::string& c : newCuts(locale, english, translated, whole, kKnownCuts)) cuts.push_back(std::move(c));
  }
  std::string listed;
  for (const std::string& c : cuts) listed += c + "\n";
  EXPECT_TRUE(cuts.empty()) << "texts cut where English fits:\n" << listed;
}

// The check itself: a text cut at a control English shows whole is found; one
// English cuts too, a whole text, and a translation whose own last letter is
// "…" are not.
TEST(LocaleFitCheck, OnlyCutsEnglishDoesNotShareAreReported) {
  WholeTexts whole;
  whole.english.insert(tvu::l10nHash("Open\u2026"));
  whole.translated.insert("\u00D6ffnen\u2026");
  const std::vector<Drawn> english = {{"bar 1:run#0", "Run", 40},
                                      {"bar 1:title#0", "A long ti\u2026", 60},
                                      {"bar 1:stop#0", "Stop", 40},
                                      {"menu 2:row.0#0", "Open\u2026", 200}};
  const std::vector<Drawn> german = {{"bar 1:run#0", "Ausf\u00FC\u2026", 40},
                                     {"bar 1:title#0", "Ein lan\u2026", 60},
                                     {"bar 1:stop#0", "Halt", 40},
                                     {"menu 2:row.0#0", "\u00D6ffnen\u2026", 200}};
  EXPECT_EQ(newCuts("de", english, german, whole),
            std::vector<std::string>{"de bar 1:run#0: \"Ausf\u00FC\u2026\" (40)"});
  // A whole English text ending in "…" does not hide a cut at its control.
  const std::vector<Drawn> cutMenu = {{"menu 2:row.0#0", "\u00D6ff\u2026", 200}};
  EXPECT_EQ(newCuts("de", english, cutMenu, whole).size(), 1u);
  // A known cut is allowed only in its own locale.
  const KnownCuts known = {{"de", "Ausf\u00FC\u2026"}};
  EXPECT_TRUE(newCuts("de", english, german, whole, known).empty());
  EXPECT_EQ(newCuts("fr", english, german, whole, known).size(), 1u);
}

// The whole way from a laid-out view to a report: the sprite editor squeezed
// until its animation's name no longer fits cuts it with "…", and that is the
// one cut reported against the same view at its full size.
TEST_F(LocaleFit, ALabelSqueezedOutOfItsRoomIsReportedAsCut) {
  const TVUPlatform platform = fonts_->measurer();
  tvu_set_locale("en");
  std::vector<Drawn> roomy;
  std::vector<Drawn> squeezed;
  collectView(platform, TVU_VIEW_SPRITE, "sprite", kViewWidth, kViewHeight, nullptr, &roomy);
  collectView(platform, TVU_VIEW_SPRITE, "sprite", 160, 120, nullptr, &squeezed);
  const std::vector<std::string> cuts = newCuts("en", roomy, squeezed, wholeTexts(0));
  ASSERT_EQ(cuts.size(), 1u) << ::testing::PrintToString(cuts);
  EXPECT_TRUE(cuts[0].starts_with("en sprite 23:sprite.animation#0: ")) << cuts[0];
}

}  // namespace
}  // namespace tavlo_view
