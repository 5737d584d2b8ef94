// The exporter through its C calls: the needs it lists, the names it makes,
// the game package, the credits and licence entries, the outer archive and the
// words of every failure.
#include "editor/export/exporter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/capi/tvu_export.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "test-support/export_runtime.h"
#include "test-support/png_writer.h"
#include "test-support/test_paths.h"
#include "test-support/smf_writer.h"
#include "test-support/zip_writer.h"

namespace tvu::exporter {
namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, std::string>>;

// Drives an export through its C calls: create one for a kind, set a project, list the needs,
// supply bytes for them, build, then read the entries, the game package, the archive, the error or
// the warning. The helpers cover those steps, so a test states its project, the needs it leaves
// out and the results it expects. The runtime bytes supplied are short texts that carry the need's
// name, which shows which need ended up in which entry. An Exporter owns its handle and destroys
// it through Closer, and the helpers copy names and bytes out of it.
struct Closer {
  void operator()(TVUExport* e) const { tvu_export_destroy(e); }
};
using Exporter = std::unique_ptr<TVUExport, Closer>;

// Settings whose project and asset ids are given, so two builds are equal byte for byte.
constexpr const char* kFixedSettings =
    R"({"title": "Hop", "meta": {"projectID": "abc"}, "assets": [{"name": "main.py", "id": "1"}]})";

// Files is a list of pairs and not a map, so the archive is written in the order given. Several
// tests depend on that order.
Bytes archiveOf(const Files& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, text] : files) zip.add(name, text);
  return zip.finish();
}

// The overload for binary contents, such as a sound bank inside a project or a MIDI song.
Bytes archiveOf(const std::vector<std::pair<std::string, Bytes>>& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, bytes] : files) zip.add({name, bytes});
  return zip.finish();
}

// The calls return null when there is no result. That becomes an empty string here, and the length
// is not looked at.
std::string textOf(const uint8_t* bytes, uint32_t length) {
  return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

// The fixed time is what the archive's entries are stamped with, so two builds of one project can
// be equal byte for byte. Reading the project is expected to succeed, so a test with unreadable
// bytes has to call tvu_export_set_project itself.
Exporter loaded(uint32_t kind, const Bytes& project) {
  Exporter e(tvu_export_create(kind));
  tvu_export_set_time(e.get(), 1700000000);
  EXPECT_TRUE(tvu_export_set_project(e.get(), project.data(), static_cast<uint32_t>(project.size())));
  return e;
}

// Walks the indexes until the call reports no need, then checks the result against the count, so
// both ways of listing are compared wherever a test reads the names.
std::vector<std::string> needNames(TVUExport* e) {
  std::vector<std::string> names;
  TVUExportNeed need{};
  for (uint32_t i = 0; tvu_export_need(e, i, &need); ++i) names.push_back(need.name);
  EXPECT_EQ(names.size(), tvu_export_need_count(e));
  return names;
}

// Supplies every need with its stand-in bytes, but for those left out.
void supplyAll(TVUExport* e, const std::vector<std::string>& leftOut = {}) {
  // The names are copied out before the first supply, so the loop does not depend on how supplying
  // changes the exporter.
  for (const std::string& name : needNames(e)) {
    if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
    const Bytes bytes = tavlo_test::standInRuntime(name);
    EXPECT_TRUE(tvu_export_supply(e, name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()))) << name;
  }
}

std::vector<std::string> entryNames(TVUExport* e) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < tvu_export_entry_count(e); ++i) names.push_back(tvu_export_entry_name(e, i));
  return names;
}

std::string entryText(TVUExport* e, std::string_view name) {
  for (uint32_t i = 0; i < tvu_export_entry_count(e); ++i) {
    if (name != tvu_export_entry_name(e, i)) continue;
    uint32_t length = 0;
    const uint8_t* bytes = tvu_export_entry(e, i, &length);
    return textOf(bytes, length);
  }
  // Tells an entry that is absent from one that is there with no bytes, which gives an empty text.
  return "(missing)";
}

// Unpacks the package with the exporter's own unzip, which keeps directory order, so tests can
// compare the names as an ordered list.
std::vector<Entry> gameEntries(TVUExport* e) {
  uint32_t length = 0;
  const uint8_t* bytes = tvu_export_game(e, &length);
  std::vector<Entry> entries;
  EXPECT_TRUE(unzip(bytes, length, &entries));
  return entries;
}

std::vector<std::string> namesOf(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.name);
  return names;
}

// A game package built from the project with every need supplied.
std::vector<Entry> packaged(const Bytes& project, const std::vector<std::string>& leftOut = {}) {
  Exporter e = loaded(TVU_EXPORT_WEB, project);
  supplyAll(e.get(), leftOut);
  EXPECT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
  // The entries are copies, so they stay valid when the exporter is destroyed on return.
  return gameEntries(e.get());
}

TEST(ExporterWindows, NamesEntriesAndMissingFiles) {
  const Bytes project = archiveOf(Files{{"settings.tavloproj", R"({"title": "My Game!"})"}, {"main.py", "pass"}});
  Exporter e = loaded(TVU_EXPORT_WINDOWS, project);
  EXPECT_STREQ(tvu_export_title(e.get()), "My Game!");
  // The title keeps its exclamation mark, but names made for files drop it: "My Game!" gives "My
  // Game.exe".
  EXPECT_STREQ(tvu_export_exe_name(e.get()), "My Game.exe");
  EXPECT_STREQ(tvu_export_file_name(e.get()), "My Game (Windows).zip");
  EXPECT_EQ(needNames(e.get()),
            (std::vector<std::string>{"Windows/TavloPlayer.exe", "Windows/SDL2.dll", "export-licenses.txt"}));

  supplyAll(e.get(), {"Windows/SDL2.dll"});
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "Windows runtime not found");
  // A failed build leaves no partial result, not even the entries whose files were supplied.
  EXPECT_EQ(tvu_export_entry_count(e.get()), 0u);

  const Bytes sdl = tavlo_test::standInRuntime("Windows/SDL2.dll");
  tvu_export_supply(e.get(), "Windows/SDL2.dll", sdl.data(), static_cast<uint32_t>(sdl.size()));
  // A null read in place of the licence text, with the runtime now complete, so the build gets
  // past the runtime and fails with the licence's own message.
  tvu_export_supply(e.get(), "export-licenses.txt", nullptr, 0);
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "licenses.txt not found in the app");

  // Supplying again replaces the null read. A failed build does not spoil the exporter: the next
  // one succeeds and clears the error.
  supplyAll(e.get());
  ASSERT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
  EXPECT_STREQ(tvu_export_error(e.get()), "");
  // The player takes the game's name, and the others lose their "Windows/" folder and "export-"
  // prefix.
  EXPECT_EQ(entryNames(e.get()), (std::vector<std::string>{"My Game.exe", "game.tavlo", "SDL2.dll", "licenses.txt"}));
  EXPECT_EQ(entryText(e.get(), "My Game.exe"), "stand-in for Windows/TavloPlayer.exe\n");
  EXPECT_EQ(entryText(e.get(), "SDL2.dll"), "stand-in for Windows/SDL2.dll\n");
  uint32_t gameLength = 0;
  const uint8_t* game = tvu_export_game(e.get(), &gameLength);
  // The package inside the archive and the one tvu_export_game returns must be the same bytes.
  EXPECT_EQ(entryText(e.get(), "game.tavlo"), textOf(game, gameLength));
}

TEST(ExporterWindows, APythonGameIsRefusedInWordsAndNothingIsMade) {
  struct Case {
    const char* what;
    Files files;
  };
  // Two signs mark a Python game: the runtime named in the settings, or an import of tavlo in
  // main.py. The second case has no settings file at all.
  const Case cases[] = {
      {"settings naming the Python runtime",
       Files{{"settings.tavloproj", R"({"experimental": {"runtime": "python"}})"}, {"main.py", "pass"}}},
      {"a main.py importing the tavlo module", Files{{"main.py", "import tavlo\n\ndef start():\n    pass\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exporter e = loaded(TVU_EXPORT_WINDOWS, archiveOf(c.files));
    // Everything is supplied, so the refusal can come from the game alone and not from a missing
    // file.
    supplyAll(e.get());
    EXPECT_FALSE(tvu_export_build(e.get()));
    EXPECT_STREQ(tvu_export_error(e.get()),
                 "Windows builds play Tavlo Script games only; this game runs on the Python runtime.");
    EXPECT_EQ(tvu_export_entry_count(e.get()), 0u);
  }
}

TEST(ExporterWeb, NeedsStartWithTheRuntimeThenLicencesThenPacks) {
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"settings.tavloproj", R"({"packs": [{"id": "forest"}]})"}}));
  const std::vector<std::string> names = needNames(e.get());
  // One linked pack brings two needs, its archive and its JSON file, both named by the pack's id
  // and listed after the fixed four.
  EXPECT_EQ(names, (std::vector<std::string>{"WebFull/tavlo.js", "WebFull/tavlo.wasm", "WebFull/index.html",
                                             "export-licenses.txt", "forest.tavlopack", "forest.json"}));
  TVUExportNeed need{};
  ASSERT_TRUE(tvu_export_need(e.get(), 1, &need));
  // Index 1 is a runtime file, in group 0 and required. Index 4 below is the pack's archive, in
  // group 1 and optional.
  EXPECT_EQ(need.group, 0u);
  EXPECT_EQ(need.required, 1u);
  EXPECT_EQ(need.supplied, 0u);
  ASSERT_TRUE(tvu_export_need(e.get(), 4, &need));
  EXPECT_EQ(need.group, 1u);
  EXPECT_EQ(need.required, 0u);
  // The six needs have the indexes 0 to 5, so 6 is past the end. A null result pointer is refused
  // as well.
  EXPECT_FALSE(tvu_export_need(e.get(), 6, &need));
  EXPECT_FALSE(tvu_export_need(e.get(), 0, nullptr));
  EXPECT_FALSE(tvu_export_supply(e.get(), "WebFull/other.js", nullptr, 0)) << "only a listed need is taken";

  supplyAll(e.get(), {"WebFull/tavlo.wasm"});
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "Web runtime not found (WebFull)");
}

TEST(ExporterWeb, EmptyOrFailedReadsOfARequiredFileAreNotSupplies) {
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"main.py", "pass"}}));
  supplyAll(e.get());
  // Both pointers go in with length 0: null for a read that failed, the other for a file that is
  // empty. The supply is accepted, as the need is listed, but it takes away the good bytes
  // supplied earlier, so the need counts as open again and the build fails.
  for (const uint8_t* bytes : {static_cast<const uint8_t*>(nullptr), reinterpret_cast<const uint8_t*>("x")}) {
    EXPECT_TRUE(tvu_export_supply(e.get(), "WebFull/tavlo.wasm", bytes, 0));
    TVUExportNeed need{};
    ASSERT_TRUE(tvu_export_need(e.get(), 1, &need));
    EXPECT_EQ(need.supplied, 0u);
    EXPECT_FALSE(tvu_export_build(e.get()));
    EXPECT_STREQ(tvu_export_error(e.get()), "Web runtime not found (WebFull)");
  }
}

TEST(ExporterWeb, ShareBuildsExactlyTheWebExport) {
  // The settings give the project and main.py fixed ids. Missing ids are filled with fresh ones,
  // and the two archives would then differ.
  const Bytes project = archiveOf(Files{{"settings.tavloproj", kFixedSettings}, {"main.py", "pass"}});
  Exporter web = loaded(TVU_EXPORT_WEB, project);
  Exporter share = loaded(TVU_EXPORT_SHARE, project);
  for (TVUExport* e : {web.get(), share.get()}) {
    supplyAll(e);
    ASSERT_TRUE(tvu_export_build(e)) << tvu_export_error(e);
  }
  EXPECT_EQ(entryNames(web.get()),
            (std::vector<std::string>{"tavlo.js", "tavlo.wasm", "index.html", "game.tavlo", "licenses.txt"}));
  EXPECT_EQ(entryText(web.get(), "tavlo.wasm"), "stand-in for WebFull/tavlo.wasm\n");
  // The share export carries the web export's name as well, not one of its own.
  EXPECT_STREQ(tvu_export_file_name(share.get()), "Hop (Web).zip");
  uint32_t webLength = 0;
  uint32_t shareLength = 0;
  const uint8_t* webZip = tvu_export_zip(web.get(), &webLength);
  const uint8_t* shareZip = tvu_export_zip(share.get(), &shareLength);
  ASSERT_NE(webZip, nullptr);
  EXPECT_EQ(textOf(webZip, webLength), textOf(shareZip, shareLength));
}

TEST(ExporterWeb, APythonGameIsRefusedInWordsByEveryExport) {
  struct Case {
    const char* settings;
    const char* main;
    bool python;
  };
  // The runtime named in the settings decides where there is one: "tavlo-script" lets a main.py
  // that imports tavlo through. With no runtime named, the import alone marks a Python game.
  const Case cases[] = {
      {R"({"experimental": {"runtime": "python"}})", "pass", true},
      {R"({})", "import tavlo\n", true},
      {R"({"experimental": {"runtime": "tavlo-script"}})", "import tavlo\n", false},
      {R"({})", "def update():\n    pass\n", false},
  };
  for (const Case& c : cases) {
    const Bytes project = archiveOf(Files{{"settings.tavloproj", c.settings}, {"main.py", c.main}});
    for (uint32_t kind : {TVU_EXPORT_WEB, TVU_EXPORT_SHARE, TVU_EXPORT_WINDOWS}) {
      Exporter e = loaded(kind, project);
      supplyAll(e.get());
      const bool refused = c.python;
      // The refusal has two wordings, one for Windows and one that the web and share exports have
      // in common.
      const char* words = kind == TVU_EXPORT_WINDOWS ? kPythonGameForWindows : kPythonGameForWeb;
      EXPECT_EQ(tvu_export_build(e.get()), !refused) << c.settings << " " << c.main << " kind " << kind;
      EXPECT_STREQ(tvu_export_error(e.get()), refused ? words : "") << c.settings << " kind " << kind;
      uint32_t length = 0;
      EXPECT_EQ(tvu_export_zip(e.get(), &length) == nullptr, refused) << "a refused game leaves no archive";
    }
  }
  // The words come in the interface's language.
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("de")));
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"main.py", "import tavlo\n"}}));
  supplyAll(e.get());
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()),
               "Web-Builds spielen nur Tavlo-Script-Spiele; dieses Spiel läuft mit der Python-Laufzeit.");
  // The language is set for the whole process, so it goes back to 0; later tests compare English
  // words.
  l10nSetLocale(0);
}

TEST(ExporterWeb, ArchiveNames) {
  struct Case {
    const char* settings;
    const char* name;
    const char* fileName;
  };
  // An empty title counts as none, so the name given by the host is used, and "TavloGame" when
  // that is empty too. The older "name" key helps when "title" is absent: with an empty title
  // beside it the result is "Demo", not "Old". Settings that cannot be read also fall back to the
  // host's name, and the project is still accepted.
  const Case cases[] = {
      {R"({"title": ""})", "Demo", "Demo (Web).zip"},
      {R"({})", "", "TavloGame (Web).zip"},
      {R"({"title": "Title"})", "Demo", "Title (Web).zip"},
      {"not json", "Demo", "Demo (Web).zip"},
      {R"({"name": "Old"})", "Demo", "Old (Web).zip"},  // an older project's key for the title
      {R"({"name": "Old", "title": ""})", "Demo", "Demo (Web).zip"},
  };
  for (const Case& c : cases) {
    Exporter e(tvu_export_create(TVU_EXPORT_WEB));
    // The name may come before the project or after it.
    tvu_export_set_name(e.get(), c.name);
    const Bytes project = archiveOf(Files{{"settings.tavloproj", c.settings}});
    ASSERT_TRUE(tvu_export_set_project(e.get(), project.data(), static_cast<uint32_t>(project.size())));
    EXPECT_STREQ(tvu_export_file_name(e.get()), c.fileName) << c.settings;
    // Taking the name away and setting it again, now with the project loaded, must give the same
    // file name as setting it first.
    tvu_export_set_name(e.get(), nullptr);
    tvu_export_set_name(e.get(), c.name);
    EXPECT_STREQ(tvu_export_file_name(e.get()), c.fileName) << c.settings;
  }
}

TEST(ExporterFailures, NoProjectBadSettingsAndBadHandles) {
  // A number that is no export kind gives no handle, so there is nothing to destroy.
  EXPECT_EQ(tvu_export_create(3), nullptr);
  Exporter e(tvu_export_create(TVU_EXPORT_WEB));
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "No project to export");
  const uint8_t junk[] = {1, 2, 3};
  // Bytes that are no archive leave the exporter as if no project had been set: it lists no needs,
  // and the build fails with the same words as before.
  EXPECT_FALSE(tvu_export_set_project(e.get(), junk, sizeof junk));
  EXPECT_EQ(tvu_export_need_count(e.get()), 0u);
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "No project to export");

  // An array is valid JSON but not a settings object. The project is still accepted, as loaded
  // expects, and the fault is reported by the build.
  Exporter bad = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"settings.tavloproj", "[1]"}}));
  supplyAll(bad.get());
  EXPECT_FALSE(tvu_export_build(bad.get()));
  EXPECT_STREQ(tvu_export_error(bad.get()), "settings.tavloproj is not readable");
  // Starts at 7 to show that a call with no result sets the length to 0 and does not leave the old
  // value.
  uint32_t length = 7;
  EXPECT_EQ(tvu_export_zip(bad.get(), &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(tvu_export_game(bad.get(), &length), nullptr);

  // A null handle is answered with false, an empty text or null, so a host may ask without
  // checking its handle first.
  EXPECT_FALSE(tvu_export_build(nullptr));
  EXPECT_STREQ(tvu_export_error(nullptr), "");
  EXPECT_STREQ(tvu_export_file_name(nullptr), "");
  EXPECT_EQ(tvu_export_entry_name(nullptr, 0), nullptr);
}

TEST(ExporterFailures, AGamePastTheArchiveLimitsIsRefusedInWords) {
  // A project archive holds at most 65,534 entries (65,535 marks ZIP64); a
  // linked pack's files then take the game past what a ZIP without ZIP64 counts.
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", R"({"packs": [{"id": "forest"}]})");
  // With the settings entry this makes 65,534 entries, the most a project may hold. The pack's two
  // files bring the game to 65,536, one more than a ZIP without ZIP64 can count.
  for (int i = 0; i < 65533; ++i) zip.add("f" + std::to_string(i), "");
  const Bytes project = zip.finish();
  const Bytes pack = archiveOf(Files{{"tree.png", "tree"}, {"rock.png", "rock"}});
  Exporter e = loaded(TVU_EXPORT_WEB, project);
  // The pack's archive is held back here because the next line supplies one with real entries,
  // whose number is what matters.
  supplyAll(e.get(), {"forest.tavlopack"});
  tvu_export_supply(e.get(), "forest.tavlopack", pack.data(), static_cast<uint32_t>(pack.size()));
  EXPECT_FALSE(tvu_export_build(e.get()));
  EXPECT_STREQ(tvu_export_error(e.get()), "This game is too large to export.");
  EXPECT_EQ(tvu_export_entry_count(e.get()), 0u);
  // The length pointer may be null when the caller does not want the length.
  EXPECT_EQ(tvu_export_game(e.get(), nullptr), nullptr);
}

TEST(ExporterPackage, SettingsFirstThenTheProjectsFiles) {
  const std::vector<Entry> entries =
      packaged(archiveOf(Files{{"main.py", "print(1)"}, {"settings.tavloproj", kFixedSettings}}));
  // The project lists main.py first, but the package starts with the settings wherever they stood.
  ASSERT_EQ(namesOf(entries), (std::vector<std::string>{"settings.tavloproj", "main.py"}));
  EXPECT_EQ(std::string(entries[1].bytes.begin(), entries[1].bytes.end()), "print(1)");
  // The settings are the exported form, not the project's own text.
  sound::Json settings;
  ASSERT_TRUE(sound::parseJson(reinterpret_cast<const char*>(entries[0].bytes.data()), entries[0].bytes.size(),
                               settings));
  EXPECT_EQ(settings.str("title", ""), "Hop");
  // The project's own text has no "experimental" key and spells the id in small letters, so this
  // key and the capitals below show that the exported form was written.
  ASSERT_NE(settings.get("experimental"), nullptr);
  EXPECT_EQ(settings.get("meta")->str("projectID", ""), "ABC");
}

TEST(ExporterPackage, FilesAGameNeverReadsAreLeftOut) {
  const char* animated = R"({"animations": [{"name": "run", "fps": 8, "tiles": [0, 1]}]})";
  const std::vector<Entry> entries = packaged(archiveOf(Files{{"settings.tavloproj", kFixedSettings},
                                                              {".origin/main.py", "old"},
                                                              {".credits.json", "{}"},
                                                              {"fonts/pixel.ttf", "font"},
                                                              {"fonts/pixel.otf", "font"},
                                                              {"hero.png", "png"},
                                                              {"hero.meta.json", R"({"gridSize": 8})"},
                                                              {"bat.meta.json", animated}}));
  // The ".origin" copy, the credits and both fonts are gone. Of the two sidecars, hero's holds no
  // animation and is dropped, while bat's has one and stays, even with no bat.png beside it.
  EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"settings.tavloproj", "hero.png", "bat.meta.json"}));
}

TEST(ExporterPackage, ABanksSoundsReplaceTheBank) {
  // Of the four sounds, two can be exported. The name "../../escape" would leave the bank's
  // folder, and "gone" points to a file that the bank does not hold; both are passed over without
  // failing the build.
  const Bytes bank = archiveOf(Files{
      {"manifest.json", R"({"name": "sfx", "sounds": [{"name": "jump", "file": "jump.wav"},
                                                     {"name": "../../escape", "file": "jump.wav"},
                                                     {"name": "coin", "file": "coin.ogg"},
                                                     {"name": "gone", "file": "missing.wav"}]})"},
      {"jump.wav", "RIFFjump"},
      {"coin.ogg", "OggScoin"}});
  const std::vector<Entry> entries = packaged(archiveOf(std::vector<std::pair<std::string, Bytes>>{
      {"settings.tavloproj", tavlo_test::bytesOf(kFixedSettings)}, {"sfx.soundbank", bank}}));
  // The bank itself is gone, and its sounds stand in a folder "sfx" under their sound names. The
  // ending is ".wav" whatever the file in the bank was called, so coin.ogg becomes sfx/coin.wav.
  ASSERT_EQ(namesOf(entries), (std::vector<std::string>{"settings.tavloproj", "sfx/jump.wav", "sfx/coin.wav"}));
  EXPECT_EQ(std::string(entries[1].bytes.begin(), entries[1].bytes.end()), "RIFFjump");
}

TEST(ExporterPackage, PacksGoUnderTheirAliasOrId) {
  const Bytes pack = archiveOf(Files{{"tree.png", "tree"}, {"sub/rock.png", "rock"}});
  struct Case {
    const char* link;
    std::vector<std::string> names;
  };
  // An alias replaces the id as the folder's name. One that would climb out, like "../up", costs
  // the pack its files, but the build still succeeds.
  const Case cases[] = {
      {R"({"id": "forest"})", {"settings.tavloproj", "forest/tree.png", "forest/sub/rock.png"}},
      {R"({"id": "forest", "alias": "trees"})", {"settings.tavloproj", "trees/tree.png", "trees/sub/rock.png"}},
      // The game looks for an empty alias's files under the id, as the editor places them.
      {R"({"id": "forest", "alias": ""})", {"settings.tavloproj", "forest/tree.png", "forest/sub/rock.png"}},
      {R"({"id": "forest", "alias": "../up"})", {"settings.tavloproj"}},
  };
  for (const Case& c : cases) {
    const std::string settings = std::string(R"({"meta": {}, "packs": [)") + c.link + "]}";
    Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"settings.tavloproj", settings}}));
    supplyAll(e.get(), {"forest.tavlopack"});
    // The need is named by the pack's id even when the link has an alias; the alias matters for
    // the folder in the game alone.
    tvu_export_supply(e.get(), "forest.tavlopack", pack.data(), static_cast<uint32_t>(pack.size()));
    ASSERT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
    EXPECT_EQ(namesOf(gameEntries(e.get())), c.names) << c.link;
  }
  // A pack the host could not find still builds, without its files.
  const std::vector<Entry> without = packaged(
      archiveOf(Files{{"settings.tavloproj", R"({"meta": {}, "packs": [{"id": "forest"}]})"}}), {"forest.tavlopack"});
  EXPECT_EQ(namesOf(without), (std::vector<std::string>{"settings.tavloproj"}));
}

TEST(ExporterPackage, PackIdsThatAreNoSafeFileNameListNoNeed) {
  // Two layers of escaping apply to the last entries. The four backslashes in the source are two
  // in the JSON text and one in the id that is read, and "tab\\t" ends in a real tab character.
  for (const char* id : {"../x", "", ".hidden", "a/b", "a\\\\b", "c:d", "tab\\t"}) {
    const std::string settings = std::string(R"({"packs": [{"id": ")") + id + R"("}, {"id": "ok"}]})";
    Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(Files{{"settings.tavloproj", settings}}));
    const std::vector<std::string> names = needNames(e.get());
    // The first four names are the web runtime and the licences. After them come just the needs of
    // "ok", so a refused id does not stop the links behind it from being read.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"ok.tavlopack", "ok.json"}))
        << id;
  }
}

TEST(ExporterPackage, MusicNeedsItsInstrumentsAndCarriesTheSuppliedOnes) {
  const Bytes song = tavlo_test::writeThreeInstrumentSmf();
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(std::vector<std::pair<std::string, Bytes>>{
                                          {"settings.tavloproj", tavlo_test::bytesOf(kFixedSettings)},
                                          {"music/song.mid", song}}));
  const std::vector<std::string> names = needNames(e.get());
  // Four fixed needs and three instruments.
  ASSERT_EQ(names.size(), 7u);
  // The song uses programs 0 and 33 and the drums. A font is named by its three-digit program
  // number, and the drums go by 128, one past the last MIDI program.
  EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
            (std::vector<std::string>{"Instruments-standard/000.sf2", "Instruments-standard/033.sf2",
                                      "Instruments-standard/128.sf2"}));
  // Two instruments stay unsupplied. They are optional, so the build succeeds.
  supplyAll(e.get(), {"Instruments-standard/033.sf2", "Instruments-standard/128.sf2"});
  ASSERT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
  const std::vector<Entry> entries = gameEntries(e.get());
  // The package holds the one instrument that was supplied, moved from "Instruments-standard/" to
  // "instruments/". A missing one leaves no empty entry behind.
  EXPECT_EQ(namesOf(entries),
            (std::vector<std::string>{"settings.tavloproj", "music/song.mid", "instruments/000.sf2"}));
  EXPECT_EQ(entries[2].bytes, tavlo_test::standInRuntime("Instruments-standard/000.sf2"));
}

TEST(ExporterPackage, ASynthSongNeedsNoInstruments) {
  // The players' synthesiser plays a ".music.mid" song; the plain MIDI song beside it plays through the fonts.
  const Bytes song = tavlo_test::writeThreeInstrumentSmf();
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(std::vector<std::pair<std::string, Bytes>>{
                                          {"settings.tavloproj", tavlo_test::bytesOf(kFixedSettings)},
                                          {"theme.music.mid", song},
                                          {"theme.music.json", tavlo_test::bytesOf("{}")},
                                          {"drums.music.midi", song}}));
  // The same song asks for three fonts under a plain ".mid" name, while here the list ends with
  // the licences. The ".music.midi" ending counts as well, also with no JSON file next to the
  // song.
  EXPECT_EQ(needNames(e.get()), (std::vector<std::string>{"WebFull/tavlo.js", "WebFull/tavlo.wasm",
                                                          "WebFull/index.html", "export-licenses.txt"}));
}

// Builds a web export of a game with one picture and the credits text a test hands in; null leaves
// the credits file out. The build must succeed whatever that text holds, since credits that cannot
// be read do not stop an export.
class ExporterCredits : public ::testing::Test {
 protected:
  static constexpr const char* kCredits =
      R"({"files": {"F1": {"name": "hero.png", "from": {"kind": "pack", "id": "heroes", "title": "Heroes"},
                             "author": "Di", "licence": "CC0-1.0"}}, "thanks": "Mum"})";
  Exporter built(const char* credits) {
    Files files{{"settings.tavloproj", kFixedSettings}, {"hero.png", "png"}};
    if (credits != nullptr) files.emplace_back(".credits.json", credits);
    Exporter e = loaded(TVU_EXPORT_WEB, archiveOf(files));
    supplyAll(e.get());
    EXPECT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
    return e;
  }
};

TEST_F(ExporterCredits, CreditsAddAFileAndExtendTheLicences) {
  Exporter e = built(kCredits);
  EXPECT_EQ(entryNames(e.get()), (std::vector<std::string>{"tavlo.js", "tavlo.wasm", "index.html", "game.tavlo",
                                                           "licenses.txt", "CREDITS.txt"}));
  const std::string credits = entryText(e.get(), "CREDITS.txt");
  const std::string intro =
      "Credits\n\nArt and sound in this game, made by others and shared under the licences named:\n\n";
  // Asserted and not just expected, because substr below throws when the text is shorter than the
  // intro.
  ASSERT_TRUE(credits.starts_with(intro)) << credits;
  const std::string text = credits.substr(intro.size());
  EXPECT_NE(text.find("Heroes by Di"), std::string::npos) << text;
  EXPECT_NE(text.find("Thanks\n\nMum"), std::string::npos) << text;
  const std::string rule(60, '=');
  // The licence text comes first, then a heading between two rules of 60 signs, then the same
  // credits as in CREDITS.txt but without their intro.
  EXPECT_EQ(entryText(e.get(), "licenses.txt"), "stand-in for export-licenses.txt\n\n\n" + rule +
                                                    "\nArt and sound in this game\n" + rule + "\n\n" + text);
  // The credits file stays out of the game and out of its asset ids.
  const std::vector<Entry> game = gameEntries(e.get());
  EXPECT_EQ(namesOf(game), (std::vector<std::string>{"settings.tavloproj", "hero.png"}));
}

TEST_F(ExporterCredits, WithoutCreditsTheLicencesStandAlone) {
  // No credits file, one with nothing in it to credit, and one that is not JSON must end the same
  // way: no CREDITS.txt, and the licence text as it was supplied.
  for (const char* credits : {static_cast<const char*>(nullptr), "{}", "not json"}) {
    Exporter e = built(credits);
    EXPECT_EQ(entryText(e.get(), "CREDITS.txt"), "(missing)");
    EXPECT_EQ(entryText(e.get(), "licenses.txt"), "stand-in for export-licenses.txt\n");
  }
}

// A project folder keeps no ".credits.json": its starter art is credited from the
// settings' art record, in the words Project Settings shows for the same files.
TEST_F(ExporterCredits, AFolderCreditsItsStarterArtAsProjectSettingsDoes) {
  // The art record pairs a file name with the hash of the file's bytes, so the hash is taken from
  // the same three bytes that hero.png gets below. "gone.png" has a record but no file in the
  // project.
  const std::string hash = tvu::credits::hashOf(tavlo_test::bytesOf("png"));
  const std::string settings = R"({"title": "Hop", "art": {"style": "pixel", "files": {"hero.png": ")" + hash +
                               R"(", "gone.png": ")" + hash + R"("}}})";
  Exporter e = loaded(TVU_EXPORT_WEB, archiveOf({{"settings.tavloproj", settings}, {"hero.png", "png"}}));
  supplyAll(e.get());
  ASSERT_TRUE(tvu_export_build(e.get())) << tvu_export_error(e.get());
  const std::string credits = entryText(e.get(), "CREDITS.txt");
  EXPECT_NE(credits.find("- The house art family by Brennock, CC0\n"), std::string::npos) << credits;

  // The same settings and picture go into a game session, from which projectText makes the words
  // that Project Settings shows. The exported credits must end with exactly that text after a
  // blank line.
  tvu::game::Session session;
  session.setFile("settings.tavloproj", tavlo_test::bytesOf(settings).data(), settings.size());
  session.setFile("hero.png", tavlo_test::bytesOf("png").data(), 3);
  const std::string shown = tvu::credits::projectText(session);
  // With an empty text the check below would ask for no more than two line breaks at the end, so
  // the test stops here instead.
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(credits.ends_with("\n\n" + shown)) << credits << "\n--- shown ---\n" << shown;
}

TEST_F(ExporterCredits, ASupplyAfterABuildDropsItsResults) {
  Exporter e = built(kCredits);
  uint32_t length = 0;
  ASSERT_NE(tvu_export_zip(e.get(), &length), nullptr);
  // Different bytes for a need that is already supplied, so the last check can tell a new build
  // from the old one.
  const Bytes js = tavlo_test::standInRuntime("other js");
  ASSERT_TRUE(tvu_export_supply(e.get(), "WebFull/tavlo.js", js.data(), static_cast<uint32_t>(js.size())));
  // The old archive and entries are gone as soon as the supply is made, not at the next build, so
  // a host cannot hand out a result that no longer matches its files.
  EXPECT_EQ(tvu_export_zip(e.get(), &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(tvu_export_entry_count(e.get()), 0u);
  // The other needs kept their bytes, so building again is enough.
  ASSERT_TRUE(tvu_export_build(e.get()));
  EXPECT_EQ(entryText(e.get(), "tavlo.js"), "stand-in for other js\n");
}

// python3's zipfile verdict, then each entry's name and bytes as hex, one line each.
std::string pythonListing(const uint8_t* bytes, uint32_t length) {
  const char* base = std::getenv("TEST_TMPDIR");
  // The process id keeps test processes that run at the same time from writing to one file.
  const std::string file = std::string(base ? base : "/tmp") + "/export-" + std::to_string(::getpid()) + ".zip";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), length);
  // testzip checks the CRC of the entries and gives the name of the first bad one, or nothing.
  // Error output is sent into the same pipe, so a Python failure shows up in the text that the
  // test compares.
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(\"bad\" if z.testzip() else \"clean\")\n"
      "for i in z.infolist(): print(i.filename, z.read(i).hex())' " +
      file + " 2>&1";
  std::string out;
  // If the command cannot be started, the result stays empty and the comparison fails.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // A line longer than the buffer arrives in pieces, which join up again because they are
    // appended as they come.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  std::remove(file.c_str());
  return out;
}

// High half first and in small letters, to match Python's hex(): the byte 0x4A gives "4a".
std::string hexOf(const uint8_t* bytes, uint32_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint32_t i = 0; i < length; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

TEST_F(ExporterCredits, TheArchiveReadsBackInPython) {
  Exporter e = built(kCredits);
  std::string expected = "clean\n";
  // The expected text is built from the exporter's own entries in their order, so names, bytes and
  // order are all compared with what Python reads.
  for (uint32_t i = 0; i < tvu_export_entry_count(e.get()); ++i) {
    uint32_t length = 0;
    const uint8_t* bytes = tvu_export_entry(e.get(), i, &length);
    expected += std::string(tvu_export_entry_name(e.get(), i)) + " " + hexOf(bytes, length) + "\n";
  }
  uint32_t length = 0;
  const uint8_t* zip = tvu_export_zip(e.get(), &length);
  EXPECT_EQ(pythonListing(zip, length), expected);
}

}  // namespace
}  // namespace tvu::exporter

namespace tvu::exporter {
namespace {

// The regular files at a folder's top, as a project archive holds them.
Bytes folderArchive(const std::filesystem::path& folder) {
  tavlo_test::ZipWriter zip;
  // The file system decides the order of the files, so a test that uses this cannot rely on the
  // order of the entries. Subfolders are skipped.
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip.add(file.path().filename().string(), bytes);
  }
  return zip.finish();
}

// The names the code uses that the game lacks are said; the export is made all the same.
TEST(ExporterWarnings, WhatTheCodeNamesAndTheGameLacksIsSaid) {
  const Bytes picture = tavlo_test::solidPng(4, 4);
  const std::string png(picture.begin(), picture.end());
  // The pack has one picture, linked below under the alias "trees". It answers for "trees/tree"
  // but not for "trees/bush", so the warning names the bush alone.
  const Bytes pack = archiveOf(Files{{"tree.png", png}});
  struct Case {
    const char* what;
    Bytes project;
    std::string warning;
  };
  const Case cases[] = {
      // The sample's source folder: its pictures, sound and music are made by the build.
      {"arena source", folderArchive(std::filesystem::path(TAVLO_SOURCE_DIR) / "samples/games/arena"),
       "The code uses files this game does not have (pictures \u201Cspark\u201D, \u201Cball\u201D; sounds "
       "\u201Cping\u201D; music \u201Ctheme\u201D); the exported game stops when it first asks for one of "
       "them."},
      {"arena built", folderArchive(TAVLO_DEMO_GAME), ""},
      // A linked pack's files come with the export, so naming them is no fault.
      {"pack", archiveOf(Files{{"settings.tavloproj", R"({"packs": [{"id": "forest", "alias": "trees"}]})"},
                               {"main.py", "def start():\n    world.spawn(sprite=Sprite(\"trees/tree\"))\n"
                                           "    world.spawn(sprite=Sprite(\"trees/bush\"))\n"}}),
       "The code uses files this game does not have (pictures \u201Ctrees/bush\u201D); the exported game stops "
       "when it first asks for one of them."},
  };
  for (const Case& c : cases) {
    Exporter e = loaded(TVU_EXPORT_WEB, c.project);
    supplyAll(e.get(), {"forest.tavlopack"});
    // The arena projects link no pack, so this need is not on their lists and the supply is
    // refused. Its result is therefore not checked.
    tvu_export_supply(e.get(), "forest.tavlopack", pack.data(), static_cast<uint32_t>(pack.size()));
    ASSERT_TRUE(tvu_export_build(e.get())) << c.what << ": " << tvu_export_error(e.get());
    // A game that lacks nothing gives an empty warning, as in the built arena case. The build has
    // succeeded either way.
    EXPECT_EQ(tvu_export_warning(e.get()), c.warning) << c.what;
  }
  // A failed build warns of nothing: there is no game to give away.
  Exporter failed = loaded(TVU_EXPORT_WEB, cases[0].project);
  EXPECT_FALSE(tvu_export_build(failed.get()));
  EXPECT_STREQ(tvu_export_warning(failed.get()), "");
}

}  // namespace
}  // namespace tvu::exporter
