// The catalogue as the build assembles it in the resource folder: the lists
// read as the home reads them, every listed archive a project whose scripts
// compile and need no newer editor than this one, the starters' art drawable and
// every snippet group filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/assets/art_list.h"
#include "editor/base/heap_json.h"
#include "editor/home/basics/home_tables.h"
#include "editor/home/basics/starters.h"
#include "editor/project/version_needs.h"
#include "editor/project/version_stamp.h"
#include "engine/compiled_scripts.h"
#include "resources/tests/shipped_files.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-run/project_files.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

namespace tvu::home {
namespace {

// The entries of a manifest: a JSON array of objects.
std::vector<sound::Json> manifest(const std::string& name) {
  const std::string text = readText(kShare / name);
  sound::Json root;
  // The checks here are EXPECT because gtest's ASSERT macros return without a value and so only
  // compile in a void function. A manifest that fails a check is still returned, so callers must
  // cope with a short or empty list.
  EXPECT_TRUE(sound::parseJson(text.data(), text.size(), root)) << name;
  EXPECT_EQ(root.type, JsonType::Array) << name;
  for (const sound::Json& e : root.elements) EXPECT_EQ(e.type, JsonType::Object) << name;
  return root.elements;
}

// The archive holds a project that opens in this editor without asking for a
// newer one, whose scripts compile and whose game starts and runs a second
// without an error.
void expectProject(const std::filesystem::path& archive) {
  // The helper is called from loops, so the trace puts the archive's path on each failure. A
  // failed ASSERT below leaves only this function, and the caller's loop goes on to the next
  // archive.
  SCOPED_TRACE(archive.string());
  ASSERT_TRUE(std::filesystem::exists(archive));
  const tavlo_run::ProjectLoad project = tavlo_run::loadProjectArchive(archive);
  ASSERT_TRUE(project.ok) << project.error;
  const needs::Need need = needs::of(project.files);
  // Zero or less means the needed version is at most the one this editor writes; equal versions
  // pass.
  EXPECT_LE(stamp::compareVersions(need.version.c_str(), stamp::kWrote), 0) << need.version << " for " << need.why;
  const std::string settings = tavlo_run::settingsText(project.files);
  EXPECT_EQ(stamp::newerNeeded(settings.data(), settings.size()), "");
  // A round trip: the need is stamped into the settings text and read back, so what is compared is
  // the version a stamped project would carry.
  const std::string written = stamp::stamped(settings.data(), settings.size(), need.version);
  EXPECT_LE(stamp::compareVersions(stamp::read(written.data(), written.size()).needs.c_str(), stamp::kWrote), 0);
  ASSERT_TRUE(project.files.count("main.py"));
  const CompiledScripts compiled =
      tavlo_run::compileProjectScripts(scriptSourcesOf(project.files), tavlo_run::settingsText(project.files));
  EXPECT_NE(compiled.runtime, nullptr) << compiled.errorText;
  const std::string path = archive.string();
  // The array holds views, so the path needs a named string that outlives the run; a view of a
  // temporary string would dangle.
  const std::string_view arguments[] = {path, "--ticks", "30"};
  std::ostringstream diagnostics;
  EXPECT_EQ(tavlo_run::runCommandLine(arguments, tavlo_run::scriptRunnerHooks(), diagnostics), 0) << diagnostics.str();
}

TEST(Catalogue, StartersAreReadableDrawableProjects) {
  const std::string text = readText(kShare / "Starters.json");
  std::vector<Starter> starters;
  ASSERT_TRUE(parseStarters(text.data(), text.size(), &starters));
  std::set<std::string> ids;
  for (const Starter& s : starters) {
    SCOPED_TRACE(s.id);
    // insert reports false for an id already in the set, so a duplicate fails here.
    EXPECT_TRUE(ids.insert(s.id).second);
    EXPECT_FALSE(s.description.empty());
    EXPECT_FALSE(verbWords(s.verb).empty());
    // Controls may be left out, but those given must map to words.
    EXPECT_TRUE(s.controls.empty() || !controlsWords(s.controls).empty());
    if (!s.art.empty()) {
      std::vector<art::Role> roles;
      std::string error;
      EXPECT_TRUE(art::parseArtList(s.art.data(), s.art.size(), &roles, &error)) << error;
      EXPECT_TRUE(art::canFill(roles, art::kPixel));
    }
    expectProject(kShare / (s.id + ".tavlo"));
  }
  // The set now holds the id of each starter in the list, so these two lookups prove that both
  // named starters are listed.
  EXPECT_TRUE(ids.count(kBlankStarter));
  EXPECT_TRUE(ids.count(kEmptyStarter));
}

TEST(Catalogue, TheSimpleStarterHasTheSpeedItsGuideChanges) {
  const tavlo_run::ProjectLoad blank = tavlo_run::loadProjectArchive(kShare / "StarterBlank.tavlo");
  ASSERT_TRUE(blank.ok) << blank.error;
  const std::vector<uint8_t>& bytes = blank.files.at("main.py");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  bool found = false;
  // The whole line must match: "SPEED = 20", an indented copy or one with a trailing comment does
  // not count.
  for (std::string line; std::getline(lines, line);) found = found || line == "SPEED = 2";
  EXPECT_TRUE(found);
}

TEST(Catalogue, EveryListedGameHasItsManifestAndArchive) {
  const std::vector<sound::Json> games = manifest("Games.json");
  EXPECT_FALSE(games.empty());
  for (const sound::Json& game : games) {
    const std::string id = game.str("id", "");
    SCOPED_TRACE(id);
    const std::vector<sound::Json> entries = manifest(id + ".json");
    // This has to stop the test, since entries[0] is read next and an empty list has no such
    // element.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].str("id", ""), id);
    EXPECT_FALSE(entries[0].str("title", "").empty());
    EXPECT_EQ(entries[0].str("license", ""), "CC0");
    const sound::Json* covers = entries[0].get("covers");
    // The order matters: the pointer is tested before its type and elements are read, and the list
    // must be non-empty for elements[0] below.
    ASSERT_TRUE(covers && covers->type == JsonType::Array && !covers->elements.empty());
    EXPECT_EQ(covers->elements[0].str("resourceName", ""), id);
    expectProject(kShare / (id + ".tavlo"));
  }
}

TEST(Catalogue, SnippetsFillEveryGroup) {
  uint32_t groupCount = 0;
  snippetGroups(&groupCount);
  std::set<int32_t> filled;
  for (const sound::Json& snippet : manifest("Snippets.json")) {
    const std::string id = snippet.str("id", "");
    const std::string category = snippet.str("category", "");
    SCOPED_TRACE(id);
    const int32_t group = snippetGroupOf(category.c_str());
    EXPECT_GE(group, 0) << category;
    // A negative group lands in the set too, but the last loop starts at 0 and never looks it up.
    filled.insert(group);
    expectProject(kShare / "Snippets" / (id + ".tavlo"));
  }
  // With a groupCount of 3 this looks up 0, 1 and 2, and names each group that no snippet filled.
  for (int32_t g = 0; g < static_cast<int32_t>(groupCount); ++g) EXPECT_TRUE(filled.count(g)) << "group " << g;
}

}  // namespace
}  // namespace tvu::home
