// The smaller operations on an open project: the settings file, pack
// downloads, sounds imported into a bank, the newer-version notice, and going
// to a script line or a pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "editor/base/sha256.h"
#include "editor/capi/view_handle.h"
#include "editor/code/code_view.h"
#include "editor/settings/pack_library.h"
#include "platform/http/http_session.h"
#include "platform/images/decode_rgba.h"
#include "shells/linux/host/project_identity.h"
#include "shells/linux/host/tests/picture_bytes.h"
#include "shells/linux/host/tests/project_session.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_host_test {
namespace {

using tavlo_host::CoreBytes;
using tavlo_host::HostSession;

// Drives an open project's smaller operations and checks what they leave in three places: the
// game's files, the session's own values and the store that outlives a session. Tests change the
// project's starting files first, then call open(), and reset the session before opening again
// over the same store. The pack tests add a loopback server and an HTTP session whose replies are
// posted to the main loop, so a download moves on only while drive() runs that loop.
const std::string kSettings = R"({"meta": {"projectID": "P"}})";

class SessionSettings : public ProjectSession {
 protected:
  void setSettings(const std::string& text) { session->setSettings(CoreBytes::bytes(text)); }
  // A key that is absent, or whose value is not a list of texts, reads as an empty list.
  std::vector<std::string> seen() const {
    return store->texts(HostSession::kNewerSeenKey).value_or(std::vector<std::string>{});
  }
  // Replaces the arena's settings before the project is opened.
  void settingsAre(const std::string& text) {
    // Only an entry already in the list is rewritten, and a session that is already open is not
    // told.
    for (auto& [name, bytes] : files) {
      if (name == "settings.tavloproj") bytes = text;
    }
  }
};

TEST_F(SessionSettings, StoredSettingsSetTheMainScriptAndSceneSize) {
  open();
  // A missing or unusable value falls back to a default rather than to the case before: "no
  // player" follows game.py and still gives main.py. Width and height fall back separately, so
  // 256.5 by 144 gives 320 by 144.
  const struct {
    const char* what;
    std::string settings;
    std::string mainScript;
    std::string sceneSize;
  } cases[] = {
      {"both", R"({"player": {"main": {"name": "game.py"}}, "sceneSize": {"width": 256, "height": 144}})", "game.py",
       "256 \u00D7 144"},
      {"no player", R"({"sceneSize": {"width": 400, "height": 240}})", "main.py", "400 \u00D7 240"},
      {"a width with a fraction", R"({"sceneSize": {"width": 256.5}})", "main.py", "320 \u00D7 180"},
      {"each side on its own", R"({"sceneSize": {"width": 256.5, "height": 144}})", "main.py", "320 \u00D7 144"},
      {"a size that is no object", R"({"player": {"main": {"name": "a.py"}}, "sceneSize": 3})", "a.py",
       "320 \u00D7 180"},
  };
  // All cases run on one session in this order. The last leaves a.py and 320 by 180, which the
  // check with broken JSON after the loop relies on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setSettings(c.settings);
    EXPECT_EQ(file("settings.tavloproj"), c.settings);
    EXPECT_EQ(session->mainScript(), c.mainScript);
    EXPECT_EQ(session->sceneSize(), c.sceneSize);
  }
  // Bytes that are no JSON are stored all the same, and the values stay.
  setSettings("{not json");
  EXPECT_EQ(file("settings.tavloproj"), "{not json");
  EXPECT_EQ(session->mainScript(), "a.py");
  EXPECT_EQ(session->sceneSize(), "320 \u00D7 180");
}

// A project found without an id gets one before it is exported, as an edit
// saved with it, and keeps it for every later export; one with an id keeps its own.
TEST_F(SessionSettings, AProjectWithoutAnIdIsGivenOneThatStays) {
  settingsAre(R"({"title": "Arena", "meta": {"revision": 3}})");
  open();
  session->giveProjectId();
  const std::string given = file("settings.tavloproj");
  const std::string id = tavlo_host::projectIdOf(CoreBytes::bytes(given));
  EXPECT_EQ(id.size(), 36u) << given;
  // The title and the revision must survive, since the id is added to the settings already there
  // rather than written over them.
  EXPECT_NE(given.find("\"Arena\""), std::string::npos) << given;
  EXPECT_NE(given.find("\"revision\""), std::string::npos) << given;
  EXPECT_TRUE(session->edited());
  session->giveProjectId();
  // The text is compared whole, so a second call may neither draw a new id nor reformat the file.
  EXPECT_EQ(file("settings.tavloproj"), given);

  setSettings(kSettings);
  session->giveProjectId();
  EXPECT_EQ(file("settings.tavloproj"), kSettings);
}

TEST_F(SessionSettings, SettingsEqualToTheStoredOnesChangeNothing) {
  open();
  show({{"code", "main"}});
  const std::string stored = file("settings.tavloproj");
  // The count is taken before either call, so the equal settings must add nothing to it and the
  // different ones exactly one.
  const std::uint32_t before = stores();
  // A change the open pane would follow at a reconcile.
  change("main.py", "moved = 1\n");
  setSettings(stored);
  EXPECT_FALSE(session->edited());
  EXPECT_EQ(stores(), before);
  // The pane still shows its old text, which proves that equal settings return before any
  // reconcile; the different settings below do bring the pane up to date.
  EXPECT_NE(text(0), "moved = 1\n");

  setSettings(kSettings);
  EXPECT_TRUE(session->edited());
  EXPECT_EQ(stores(), before + 1);
  EXPECT_EQ(text(0), "moved = 1\n");
}

TEST_F(SessionSettings, ScriptNamesAreTheTopLevelScriptsInCodePointOrder) {
  add("a.py", "");
  add("Main.py", "");
  add("lib/x.py", "");
  add("notes.md", "");
  open();
  // Capital M (77) sorts before small a (97), so Main.py comes first, where an order that ignores
  // case would put a.py there. lib/x.py is left out for its folder and notes.md for its ending.
  EXPECT_EQ(session->scriptNames(), (std::vector<std::string>{"Main.py", "a.py", "main.py"}));
}

TEST_F(SessionSettings, TheNewerNoticeShowsOncePerProject) {
  settingsAre(R"({"meta": {"projectID": "P"}, "tavlo": {"wrote": "99.0", "needs": "99.0"}})");
  open();
  EXPECT_EQ(session->newerTavlo(), "99.0");
  EXPECT_TRUE(session->showNewerNotice());
  EXPECT_EQ(tvu_chrome_hint(session->chrome()), 2);
  session->markNewerSeen();
  EXPECT_EQ(seen(), std::vector<std::string>{"P"});
  // Marking twice must not store the id twice, or repeats would push other projects out of the
  // limited list.
  session->markNewerSeen();
  EXPECT_EQ(seen(), std::vector<std::string>{"P"});
  // A new session over the same store shows that the mark is kept in the store and not in the
  // session.
  session.reset();
  open();
  EXPECT_FALSE(session->showNewerNotice());
  EXPECT_EQ(tvu_chrome_hint(session->chrome()), 0);
  session.reset();

  // Without a store the notice could never be marked, so it never shows.
  open(false);
  // With no store, the project counts as seen, which is what keeps the notice away.
  EXPECT_TRUE(session->newerSeen());
  EXPECT_FALSE(session->showNewerNotice());
}

TEST_F(SessionSettings, AProjectNeedingNoNewerTavloShowsNoNotice) {
  settingsAre(kSettings);
  open();
  EXPECT_FALSE(session->newerTavlo());
  EXPECT_FALSE(session->showNewerNotice());
  EXPECT_EQ(tvu_chrome_hint(session->chrome()), 0);
}

TEST_F(SessionSettings, TheSeenListKeepsTheLatest200) {
  settingsAre(kSettings);
  std::vector<std::string> ids;
  // The list starts full with p0 to p199. Marking P makes 201, so the oldest, p0, is dropped: p1
  // is now first and P last.
  for (int i = 0; i < 200; ++i) ids.push_back("p" + std::to_string(i));
  store->set(HostSession::kNewerSeenKey, ids);
  open();
  session->markNewerSeen();
  const std::vector<std::string> kept = seen();
  ASSERT_EQ(kept.size(), 200u);
  EXPECT_EQ(kept.front(), "p1");
  EXPECT_EQ(kept.back(), "P");

  // A value of another kind counts as empty and is replaced.
  store->set(HostSession::kNewerSeenKey, std::string("P"));
  EXPECT_FALSE(session->newerSeen());
  session->markNewerSeen();
  EXPECT_EQ(seen(), std::vector<std::string>{"P"});
}

TEST_F(SessionSettings, ASoundImportedIntoABankPaneReachesTheGame) {
  open();
  show({{"sound-bank", ""}, {"sprite", "ball.png"}});
  const std::string ping = file("ping.wav");
  const std::string before = file("sounds.soundbank");
  // The sound itself is good, but view 1 is the sprite pane, so the import is refused. The next
  // call has the right pane and bytes that are no sound. Neither may touch the bank.
  EXPECT_FALSE(session->importSound(view(1), "ping.wav", CoreBytes::bytes(ping)));
  EXPECT_FALSE(session->importSound(view(0), "noise.wav", CoreBytes::bytes("not a sound")));
  EXPECT_EQ(file("sounds.soundbank"), before);
  EXPECT_TRUE(session->importSound(view(0), "sounds/ping.wav", CoreBytes::bytes(ping)));
  EXPECT_NE(file("sounds.soundbank"), before);
  EXPECT_EQ(tvu_sound_bank_count(session->soundBank(view(0))), 1u);
}

TEST_F(SessionSettings, GoingToALineAndFocusingAPane) {
  open();
  show({{"sprite", "ball.png"}, {"tilemap", "arena.tilemap"}, {"sound-bank", ""}});
  // A copy, so its id can still be compared after focus() has run.
  const HostSession::Pane last = session->panes.back();
  session->focus(last);
  ASSERT_TRUE(session->focusedPane());
  EXPECT_EQ(session->focusedPane()->id(), last.id());

  // Going to a module without a script and without a code pane opens the asset and no more.
  session->goTo("enemies", 12, 3);
  EXPECT_TRUE(std::any_of(session->panes.begin(), session->panes.end(),
                          [](const HostSession::Pane& pane) { return pane.info.view_kind == 1; }));
  // Going to a missing script must not create it.
  EXPECT_EQ(file("enemies.py"), "<none>");

  // add() changes the files the next open() reads, so the session is closed and opened again
  // before the script can be found.
  add("enemies.py", "a = 1\nb = 2\nc = 3\n");
  session.reset();
  open();
  show({{"code", "main"}});
  session->goTo("enemies", 2, 1);
  const auto code = std::find_if(session->panes.begin(), session->panes.end(),
                                 [](const HostSession::Pane& pane) { return pane.info.view_kind == 1; });
  // Stops here if no code pane exists, because the lines below read through the iterator.
  ASSERT_NE(code, session->panes.end());
  EXPECT_EQ(session->loaded.at(code->view).name, "enemies.py");
  const std::string caret = CoreBytes::string([&code](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_view_caret_label(code->view, 0, reinterpret_cast<char*>(buffer), capacity);
  });
  EXPECT_NE(caret.find('2'), std::string::npos) << caret;
}

// The Debug workspace has no code pane and its Console sits in a corner: Go to
// Line opens the script beside the roomiest pane, scrolled to the line.
TEST_F(SessionSettings, GoingToALineFromTheDebugConsoleShowsItInARoomyPane) {
  open();
  show({{"code", "main"}});
  TVUChrome* chrome = session->chrome();
  ASSERT_NE(tvu_chrome_perform(chrome, "workspace.debug"), 0);
  ASSERT_NE(tvu_chrome_frame(chrome, 0.5), nullptr);
  session->reconcile(true);
  // Reads the panes afresh at each call and returns a copy. The console found before goTo()
  // therefore keeps its old size, to be compared with the size it has afterwards.
  const auto ofKind = [this](std::int32_t kind) -> std::optional<HostSession::Pane> {
    for (const HostSession::Pane& pane : session->readPanes()) {
      if (pane.info.view_kind == kind) return pane;
    }
    return std::nullopt;
  };
  const auto console = ofKind(TVU_VIEW_CONSOLE);
  ASSERT_TRUE(console.has_value());
  ASSERT_FALSE(ofKind(TVU_VIEW_CODE).has_value());
  session->focus(*console);

  constexpr std::uint32_t kLine = 90;
  session->goTo("main", kLine, 0);
  ASSERT_NE(tvu_chrome_frame(chrome, 1.0), nullptr);
  const auto code = ofKind(TVU_VIEW_CODE);
  const auto consoleAfter = ofKind(TVU_VIEW_CONSOLE);
  ASSERT_TRUE(code.has_value());
  ASSERT_TRUE(consoleAfter.has_value());
  EXPECT_GT(code->info.width * code->info.height, console->info.width * console->info.height)
      << "the script has more room than the console had";
  EXPECT_EQ(consoleAfter->info.width * consoleAfter->info.height, console->info.width * console->info.height)
      << "the console keeps its room";
  // The view is drawn once more before its scroll position is read, at a time later than the
  // chrome's last frame.
  ASSERT_NE(tvu_view_frame(code->view, 1.5), nullptr);
  // The cast holds because ofKind() picked this pane by the code view's kind.
  const auto& view = *static_cast<const tvu::code::CodeView*>(tvu::viewOf(code->view));
  const float top = view.line_top_in_view(static_cast<std::int32_t>(kLine));
  EXPECT_GE(top, view.code_top()) << "the line is below the top edge";
  EXPECT_LT(top, view.visible_height()) << "and above the bottom edge";
}

// A pack the project links but lacks, served by a loopback pack server.
class SessionPacks : public SessionSettings {
 protected:
  void SetUp() override {
    SessionSettings::SetUp();
    // The variable would send the download to another server than this test's.
    if (const char* base = std::getenv(tavlo_host::kPacksBaseVariable)) savedBase = base;
    ::unsetenv(tavlo_host::kPacksBaseVariable);
    tavlo_host::HostPacks::forgetProcessState();
    tavlo_host::HostPacks::attach(&loop, nullptr);
    tvu::packs::resetLibrary();
  }
  // The session goes first, while the loop and the pack state it uses are still in place. The pack
  // state belongs to the process, so it is cleared and detached from this test's loop before that
  // loop is destroyed; otherwise the next test would inherit it.
  void TearDown() override {
    session.reset();
    tavlo_host::HostPacks::forgetProcessState();
    tavlo_host::HostPacks::attach(nullptr, nullptr);
    tvu::packs::resetLibrary();
    if (savedBase) ::setenv(tavlo_host::kPacksBaseVariable, savedBase->c_str(), 1);
    SessionSettings::TearDown();
  }
  // Registers a catalogue of one pack and serves its two files at the paths the catalogue names.
  // Sizes and digests are computed from the very bytes served, so the download's checks agree with
  // them.
  void offer(const std::string& id, const std::string& manifest, const std::string& archive) {
    const auto hex = [](const std::string& bytes) { return tvu::sha256Hex(bytes.data(), bytes.size()); };
    const std::string catalogue = R"({"base": ")" + server.url("/") + R"(", "packs": [{"id": ")" + id +
                                  R"(", "path": "files/)" + id + R"(.tavlopack", "manifest": "files/)" + id +
                                  R"(.json", "size": )" + std::to_string(archive.size()) + R"(, "manifestSize": )" +
                                  std::to_string(manifest.size()) + R"(, "sha256": ")" + hex(archive) +
                                  R"(", "manifestSha256": ")" + hex(manifest) + R"("}]})";
    ASSERT_GT(tvu_packs_catalogue(catalogue.data(), static_cast<std::uint32_t>(catalogue.size())), 0u);
    server.answer("/files/" + id + ".json", tavlo_test::FixtureAnswer::with(200, manifest));
    server.answer("/files/" + id + ".tavlopack", tavlo_test::FixtureAnswer::with(200, archive));
  }
  template <typename Condition>
  bool drive(Condition condition) {
    // Posted tasks run only on this thread, inside advance(). Each turn waits up to 0.2 seconds
    // for a post and then runs what is due; after 20 seconds the result is false, so a lost reply
    // fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.waitForPost(0.2);
      loop.advance(0);
    }
    return true;
  }

  // Stays empty when the variable was not set, and TearDown() then leaves it unset.
  std::optional<std::string> savedBase;
  tavlo_test::FixtureServer server;
  // Declared after the server, so it is destroyed before it, and before the inherited loop that
  // its tasks are posted to.
  tavlo_http::CurlSession http{[this](std::function<void()> task) { loop.post(std::move(task)); }};
};

TEST_F(SessionPacks, ADownloadedPackIsUnpackedIntoTheGameAndShown) {
  settingsAre(R"({"meta": {"projectID": "P"}, "packs": [{"id": "forest"}]})");
  open();
  // Set before downloadPack(), so that the download goes through this test's HTTP session.
  session->packSession = &http;
  show({{"sprite", "forest/oak.png"}});
  // The pane is opened on a picture the game does not hold yet, so the later check shows that an
  // open pane picks up the arriving file.
  EXPECT_EQ(file("forest/oak.png"), "<none>");
  const std::string oak = pngPicture(5, 3);
  const auto archive = tavlo_test::ZipWriter().add("oak.png", oak).finish();
  offer("forest", R"({"id": "forest", "title": "Forest"})", std::string(archive.begin(), archive.end()));

  session->downloadPack("forest");
  EXPECT_TRUE(session->packsObserved);
  ASSERT_TRUE(drive([this] { return file("forest/oak.png") != "<none>"; }));
  EXPECT_EQ(file("forest/oak.png"), oak);
  // Decodes the picture the pane itself shows. Its 5 by 3 size matches the packed picture, so the
  // pane has followed the file and not just the game.
  const auto shown = tavlo_images::decodeRGBA(CoreBytes::data([this](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_view_image_png(view(0), buffer, capacity);
  }));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 5u);
  EXPECT_EQ(shown->height, 3u);
  // One callback for the session however many downloads it starts.
  const std::size_t callbacks = tavlo_host::HostPacks::onInstalled().size();
  session->downloadPack("forest");
  EXPECT_EQ(tavlo_host::HostPacks::onInstalled().size(), callbacks);
  // The callback holds the session weakly: once the window is gone it does nothing.
  std::weak_ptr<HostSession> gone = session;
  session.reset();
  EXPECT_TRUE(gone.expired());
  for (const auto& installed : tavlo_host::HostPacks::onInstalled()) installed("forest");
}

}  // namespace
}  // namespace tavlo_host_test
