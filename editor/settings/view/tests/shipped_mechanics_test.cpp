// The mechanics that ship with Tavlo, read from the archives the build packs
// into the application's resources: each is complete and agrees with its
// module, goes into an empty project through the mechanics model in every
// interface language and the game still compiles and runs, and its demo plays
// 60 frames without a problem.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/tunes.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "test-support/pack_library_add.h"
#include "test-support/test_paths.h"

namespace tvu::settings {
namespace {

// Runs every mechanic pack in the share directory through the pack library, a project session and
// the mechanics view. SetUp registers the archives with their manifests, so the tests look each
// mechanic up by id. One test holds the manifest against the archive's files, one adds each
// mechanic to a fresh session per language and ticks it, and one sends a single view through all
// demos in turn. Both playing tests count frames with kFrames and accept printed console lines,
// but no other kind.
constexpr uint32_t kFrames = 60;

// A file that cannot be opened reads as an empty string, so a caller that needs the text has to
// check for it. Binary mode keeps archive bytes unchanged.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing asset and an empty one both give an empty string.
std::string assetText(const packs::Mechanic& m, std::string_view name) {
  const packs::Asset* a = m.asset(name);
  return a == nullptr ? std::string() : std::string(a->bytes.begin(), a->bytes.end());
}

// The ids of the shipped mechanics, in name order.
std::vector<std::string> shippedIds() {
  std::vector<std::string> ids;
  const std::filesystem::path folder = std::filesystem::path(TAVLO_SHARE_DIR) / "Mechanics";
  std::error_code error;
  // With the error_code overload a missing folder gives an empty list instead of an exception; the
  // count check in the first test then fails.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // The stem is the id: "dash.tavlopack" would give "dash", and SetUp finds the manifest beside
    // it as "dash.json".
    if (entry.path().extension() == ".tavlopack") ids.push_back(entry.path().stem().string());
  }
  // A directory iterator promises no order, so sorting keeps the order of the runs the same on
  // each machine.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Problems and warnings of the session's newest run, one a line.
std::string complaints(const game::Session& s) {
  std::string all;
  // back() needs at least one run; a session that never ran reads like one without complaints.
  if (s.consoleRuns.empty()) return all;
  for (const game::ConsoleLine& line : s.consoleRuns.back().lines) {
    if (line.kind != game::ConsoleLine::kPrint) all += line.module + ":" + std::to_string(line.line) + " " + line.text + "\n";
  }
  return all;
}

class ShippedMechanics : public LibraryViewTest {
 public:
  void SetUp() override {
    LibraryViewTest::SetUp();
    ids = shippedIds();
    const std::filesystem::path folder = std::filesystem::path(TAVLO_SHARE_DIR) / "Mechanics";
    for (const std::string& id : ids) {
      const std::string archive = readText(folder / (id + ".tavlopack"));
      // A fatal failure here ends SetUp, and the test body is then skipped, so no test works with
      // a half-filled library.
      ASSERT_TRUE(tavlo_test::addPack(readText(folder / (id + ".json")),
                                      std::vector<uint8_t>(archive.begin(), archive.end())))
          << id;
    }
  }
  void TearDown() override {
    // The language test leaves the last locale set, also when an assertion ends it early, so the
    // first locale is put back for whatever runs next.
    l10nSetLocale(0);
    LibraryViewTest::TearDown();
  }

  std::vector<std::string> ids;
};

TEST_F(ShippedMechanics, EachIsCompleteCreditedAndAgreesWithItsModule) {
  // Without a minimum count an empty folder would let the loop below pass with nothing checked.
  ASSERT_GE(ids.size(), 12u);
  const std::vector<std::string>& categories = mechanics::categories();
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    const packs::Mechanic* m = packs::findMechanic(id);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->hasArchive);
    EXPECT_NE(std::find(categories.begin(), categories.end(), m->category), categories.end()) << m->category;
    EXPECT_FALSE(m->description.empty());
    EXPECT_FALSE(m->example.empty());
    EXPECT_EQ(m->licence, "CC0-1.0");
    EXPECT_FALSE(m->credit.empty());
    EXPECT_NE(m->cover, 0u) << "the build draws a cover from the demo";
    EXPECT_FALSE(mechanics::testScene(*m).empty());
    EXPECT_NE(m->asset("test/inputs.json"), nullptr);
    EXPECT_FALSE(m->functions.empty());
    for (const std::string& required : m->requiresMechanics) EXPECT_NE(packs::findMechanic(required), nullptr);
    // Locale 0 is left out because the module's own text serves it; only the others need a
    // translated page and string table.
    for (uint32_t locale = 1; locale < kL10nLocaleCount; ++locale) {
      const std::string code = l10nLocaleAt(locale).code;
      EXPECT_NE(m->asset("docs/" + code + ".md"), nullptr) << code;
      EXPECT_NE(m->asset("l10n/" + code + ".json"), nullptr) << code;
    }

    // The settings the pages show and reset to are the module's own tunes.
    const std::string file = m->module + ".py";
    const std::string source = assetText(*m, file);
    const std::vector<mechanics::Tune> tunes = mechanics::tunes(source);
    // Has to be fatal, as the loop below indexes both lists with the same i. Settings and tunes
    // must therefore also come in the same order.
    ASSERT_EQ(tunes.size(), m->settings.size());
    ASSERT_FALSE(tunes.empty());
    for (size_t i = 0; i < tunes.size(); ++i) {
      const packs::MechanicSetting& s = m->settings[i];
      EXPECT_EQ(s.name, tunes[i].name);
      EXPECT_EQ(s.label, tunes[i].label);
      EXPECT_EQ(s.defaultValue, tunes[i].value) << s.name;
      EXPECT_EQ(s.min, tunes[i].min) << s.name;
      EXPECT_EQ(s.max, tunes[i].max) << s.name;
      // Compared as two truths, so a switch declared as a number fails just like a number declared
      // as a switch.
      EXPECT_EQ(s.kind == "switch", tunes[i].kind == mechanics::kTuneSwitch) << s.name;
    }
    // The recorded hash is how a copy the person left alone is recognised.
    EXPECT_EQ(m->hash(file), mechanics::normalisedHash(*m, source));
  }
}

TEST_F(ShippedMechanics, EachGoesIntoAnEmptyProjectInEveryLanguageAndTheGameRuns) {
  const std::filesystem::path starter = std::filesystem::path(TAVLO_RESOURCES_DIR) / "starters" / "StarterEmpty";
  const std::string mainText = readText(starter / "main.py");
  const std::string settingsText = readText(starter / "settings.tavloproj");
  ASSERT_FALSE(mainText.empty());
  for (uint32_t locale = 0; locale < kL10nLocaleCount; ++locale) {
    l10nSetLocale(locale);
    for (const std::string& id : ids) {
      SCOPED_TRACE(std::string(l10nLocaleCode()) + " " + id);
      const packs::Mechanic& m = *packs::findMechanic(id);
      // A new session for each mechanic keeps the project empty; a requirement left by an earlier
      // one would make the count of added mechanics too small.
      game::Session session;
      session.setFile("main.py", reinterpret_cast<const uint8_t*>(mainText.data()), mainText.size());
      session.setFile(game::kSettingsFile, reinterpret_cast<const uint8_t*>(settingsText.data()),
                      settingsText.size());
      std::string message;
      std::vector<std::string> added;
      ASSERT_TRUE(mechanics::add(session, id, &message, &added)) << message;
      // The mechanic asked for comes last, after those it requires. With two requirements the list
      // holds three ids.
      ASSERT_EQ(added.back(), id);
      EXPECT_EQ(added.size(), m.requiresMechanics.size() + 1);

      const std::vector<uint8_t>* copy = session.file(m.module + ".py");
      ASSERT_NE(copy, nullptr);
      const std::string copied(copy->begin(), copy->end());
      // The hash has to come out the same in every language, although the translated text itself
      // differs, as the check below demands.
      EXPECT_EQ(mechanics::normalisedHash(m, copied), m.hash(m.module + ".py"))
          << "a translated copy still counts as unchanged";
      if (locale != 0) {
        EXPECT_NE(copied, assetText(m, m.module + ".py")) << "the module's comments come translated";
        EXPECT_NE(mechanics::line(m), m.description);
        const std::string page = mechanics::docText(m, true);
        for (const packs::MechanicSetting& s : m.settings) {
          // Each setting needs its own bullet on the translated page, such as "- `HEIGHT`: ", so a
          // setting dropped in translation is noticed.
          EXPECT_NE(page.find("- `" + s.name + "`: "), std::string::npos) << s.name;
          EXPECT_FALSE(mechanics::settingLabel(m, s).empty());
        }
      }

      session.run(1000);
      // The loop ends as soon as the session stops running, which leaves the error of the failing
      // frame for the message below. Time goes from 1000 in steps of a thirtieth and reaches 1002
      // at frame 60.
      for (uint32_t frame = 1; frame <= kFrames && session.state == game::kRunning; ++frame) {
        session.tick(1000 + frame / 30.0);
      }
      EXPECT_EQ(session.state, game::kRunning) << session.error.message;
      EXPECT_EQ(complaints(session), "");
      session.stop();
    }
  }
}

TEST_F(ShippedMechanics, EachDemoPlaysSixtyFramesWithoutAProblem) {
  TVUViewHandle* v = make(TVU_VIEW_MECHANICS, 800, 900);
  attach(v, "{}");
  ProjectSettingsView& s = view(v);
  // Kept outside the loop so that time never runs backwards for the one view that plays all demos.
  double now = 50;
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    tvu_view_show_mechanic(v, id.c_str());
    // The demo is checked only after a frame has followed the request to show the mechanic.
    tvu_view_frame(v, now);
    ASSERT_NE(s.demo, nullptr);
    ASSERT_EQ(s.demoMechanicId, id);
    // 62 view frames against the 60 demanded of the demo leave room for two that do not advance
    // it.
    for (uint32_t i = 0; i < kFrames + 2; ++i) {
      now += 1.0 / 30;
      tvu_view_frame(v, now);
    }
    ASSERT_EQ(s.demo->state, game::kRunning) << s.demo->error.message;
    EXPECT_GE(s.demo->frame, kFrames);
    EXPECT_TRUE(s.drawn) << "the demo drew a picture";
    EXPECT_EQ(complaints(*s.demo), "");
  }
}

}  // namespace
}  // namespace tvu::settings
