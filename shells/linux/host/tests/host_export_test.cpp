// Export builds through the core's exporter with the application's files in
// replaced roots: which exporter calls a build makes, where each needed file
// is found, what a failed build reports and the title and time it stamps.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/zip_archive.h"
#include "shells/linux/host/host_export.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::ExporterCalls;
using tavlo_host::HostExport;

// What the watched exporter calls saw, for the test that runs now.
struct Watched {
  // Counts the calls made through the table below, the destroy included, so a test can show that a
  // build stopped early.
  int calls = 0;
  std::vector<std::string> supplied;
  // Stays empty until a build stamps a time, so a missing stamp differs from a stamp of zero.
  std::optional<std::int64_t> time;
};
// The wrappers capture nothing, so what they see has to live at namespace scope. It outlives a
// single test, which is why SetUp clears it.
Watched watched;

// The core's calls, each counted, with the time and the supplied names kept.
ExporterCalls watchingCalls() {
  ExporterCalls c;
  // Counted before the core answers, so a kind that the core refuses still counts as one call.
  c.create = [](std::uint32_t kind) {
    ++watched.calls;
    return tvu_export_create(kind);
  };
  c.destroy = [](TVUExport* e) {
    ++watched.calls;
    tvu_export_destroy(e);
  };
  c.setTime = [](TVUExport* e, std::int64_t seconds) {
    ++watched.calls;
    watched.time = seconds;
    tvu_export_set_time(e, seconds);
  };
  c.setName = [](TVUExport* e, const char* name) {
    ++watched.calls;
    tvu_export_set_name(e, name);
  };
  c.setProject = [](TVUExport* e, const std::uint8_t* bytes, std::uint32_t length) {
    ++watched.calls;
    return tvu_export_set_project(e, bytes, length);
  };
  c.needCount = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_need_count(e);
  };
  c.need = [](TVUExport* e, std::uint32_t index, TVUExportNeed* out) {
    ++watched.calls;
    return tvu_export_need(e, index, out);
  };
  c.supply = [](TVUExport* e, const char* name, const std::uint8_t* bytes, std::uint32_t length) {
    ++watched.calls;
    // The name is copied into the list before the core answers, so a supply the core turned down
    // would be listed too. The order of the list is the order of the calls.
    watched.supplied.emplace_back(name);
    return tvu_export_supply(e, name, bytes, length);
  };
  c.fileName = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_file_name(e);
  };
  c.build = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_build(e);
  };
  c.zip = [](TVUExport* e, std::uint32_t* length) {
    ++watched.calls;
    return tvu_export_zip(e, length);
  };
  c.title = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_title(e);
  };
  c.error = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_error(e);
  };
  c.warning = [](TVUExport* e) {
    ++watched.calls;
    return tvu_export_warning(e);
  };
  return c;
}

// Keeps the fraction of a second, because the clock's own tick is finer than that. The cut to
// whole seconds is therefore left to the build under test: 1.9 arrives there as about 1.9 s and
// not as 1 s.
std::chrono::system_clock::time_point at(double secondsSince1970) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(secondsSince1970)));
}

std::string text(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

class HostExportTest : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    // Without this the counts and names of the test before would still be there, and the exact
    // comparisons below would fail.
    watched = {};
  }

  // The web runtime and the licence text among the application's files.
  void webRuntime() {
    // Each file holds its own name after "web ", so a test can tell from the content which copy
    // ended up in the export.
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      file(std::string("bundle/Runtimes/WebFull/") + name, std::string("web ") + name);
    }
    file("bundle/export-licenses.txt", "licences");
  }
  // A readable project whose settings are the caller's. With "{}" it has no title and asks for no
  // packs.
  static std::vector<std::uint8_t> project(const std::string& settings) {
    return tavlo_test::ZipWriter().add("settings.tavloproj", settings).add("main.py", "x = 1\n").finish();
  }
  // The path inside is the same for each pack, so the content alone shows which copy was taken and
  // the folder in front shows which pack it belongs to.
  static std::vector<std::uint8_t> pack(const std::string& content) {
    return tavlo_test::ZipWriter().add("trees/oak.txt", content).finish();
  }

  // A whole number that a double holds exactly, so adding 0.5 to it below is exact as well.
  const double date = 1700000000;
};

TEST_F(HostExportTest, AKindTheExporterDoesNotMakeIsNoExportAfterTheCreateAlone) {
  // The project is readable and no runtime is in place, yet neither matters: the build ends at the
  // kind.
  const auto made = HostExport::build(3, project("{}"), "Game", at(date), watchingCalls());
  EXPECT_FALSE(made.zip.has_value());
  EXPECT_EQ(made.error, "No export");
  EXPECT_EQ(made.fileName, "");
  EXPECT_EQ(made.game, "");
  // One call is the create itself. No destroy followed it, and "No export" cannot have come from
  // the exporter's error call, which would have counted as a second.
  EXPECT_EQ(watched.calls, 1);
}

TEST_F(HostExportTest, AnArchiveTheExporterCannotReadSuppliesNothingAndReportsItsWords) {
  // The runtime is in place so that the archive is the one thing that can fail this build.
  webRuntime();
  const std::vector<std::uint8_t> notAZip = {'n', 'o', 't'};
  const auto made = HostExport::build(0, notAZip, "Game", at(date), watchingCalls());
  EXPECT_FALSE(made.zip.has_value());
  EXPECT_EQ(made.error, "No project to export");
  EXPECT_EQ(made.game, "");
  EXPECT_TRUE(watched.supplied.empty());
  // The exporter names no file for an archive it could not read (a failed
  // build of a readable one still names its file: see the Windows case).
  EXPECT_EQ(made.fileName, "");
}

TEST_F(HostExportTest, PackFilesComeFromTheResourcesBeforeTheInstalledPacks) {
  webRuntime();
  // One runtime file only in the source tree's runtimes folder.
  std::filesystem::remove(path("bundle/Runtimes/WebFull/tavlo.wasm"));
  file("tree/runtimes/WebFull/tavlo.wasm", "tree wasm");
  // The forest lies in both places with different content, so the copy in the export shows which
  // place is asked first. The river lies in the packs folder alone and shows that this folder is
  // still reached.
  file("bundle/forest.tavlopack", pack("forest from the resources"));
  file("packs/forest.tavlopack", pack("forest from the packs"));
  file("packs/river.tavlopack", pack("river from the packs"));
  file("packs/river.json", R"({"id": "river", "title": "River"})");
  const auto made = HostExport::build(
      0, project(R"({"title": "Forest Run", "packs": [{"id": "forest"}, {"id": "river"}]})"), "Game", at(date),
      watchingCalls());
  ASSERT_TRUE(made.zip.has_value()) << made.error;
  EXPECT_EQ(made.error, "");
  // The title in the settings wins over the "Game" handed to the build, and the file name is made
  // from the same title.
  EXPECT_EQ(made.game, "Forest Run");
  EXPECT_EQ(made.fileName, "Forest Run (Web).zip");

  const auto outer = tavlo_zip::ZipArchive::open(*made.zip);
  ASSERT_TRUE(outer.has_value());
  EXPECT_EQ(text(outer->read("index.html")), "web index.html");
  EXPECT_EQ(text(outer->read("tavlo.wasm")), "tree wasm");
  const auto gameBytes = outer->read("game.tavlo");
  ASSERT_TRUE(gameBytes.has_value());
  // The export is an archive within an archive: the player's files lie in the outer one and the
  // game in game.tavlo. There each pack's files sit under the pack's id, so trees/oak.txt of the
  // forest becomes forest/trees/oak.txt.
  const auto game = tavlo_zip::ZipArchive::open(*gameBytes);
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(text(game->read("forest/trees/oak.txt")), "forest from the resources");
  EXPECT_EQ(text(game->read("river/trees/oak.txt")), "river from the packs");
  // A need nobody has (the forest's manifest) is passed over, not supplied empty.
  EXPECT_EQ(std::count(watched.supplied.begin(), watched.supplied.end(), "forest.json"), 0);
}

TEST_F(HostExportTest, AMissingWindowsRuntimeFailsWithTheExportersWords) {
  webRuntime();
  // The player alone is not the whole Windows runtime, so the build gets as far as supplying it
  // and fails later.
  file("bundle/Runtimes/Windows/TavloPlayer.exe", "player");
  const auto made = HostExport::build(1, project(R"({"title": "Forest Run"})"), "Game", at(date), watchingCalls());
  EXPECT_FALSE(made.zip.has_value());
  EXPECT_EQ(made.error, "Windows runtime not found");
  EXPECT_EQ(made.fileName, "Forest Run (Windows).zip");
  // The game's title is handed over with a finished export alone, although the file name above
  // already contains it.
  EXPECT_EQ(made.game, "");
  // The whole list in order: the one Windows file that was found, then the licence text. The web
  // files lie in the same bundle but are not supplied for this kind.
  EXPECT_EQ(watched.supplied, (std::vector<std::string>{"Windows/TavloPlayer.exe", "export-licenses.txt"}));
}

TEST_F(HostExportTest, AnUntitledGameIsNamedAsGivenAndTheTimeIsTruncatedToWholeSeconds) {
  webRuntime();
  const struct {
    double date;
    std::int64_t stamped;
  } cases[] = {{1.9, 1}, {-1.9, -1}, {date + 0.5, 1700000000}};
  // The negative case tells truncation from rounding down, which would give -2 for -1.9. The half
  // second on the date tells it from rounding up, which would give 1700000001.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Several builds share one test, so the record is cleared for each and the time read below
    // belongs to the build just made.
    watched = {};
    const auto made = HostExport::build(2, project("{}"), "My Game", at(c.date), watchingCalls());
    ASSERT_TRUE(made.zip.has_value()) << made.error;
    EXPECT_EQ(made.game, "My Game");
    EXPECT_EQ(watched.time, c.stamped);
  }
}

}  // namespace
