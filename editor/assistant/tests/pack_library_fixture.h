// A tool server over a small project with a pack library of two packs and two
// mechanics, the library made fresh for each test and emptied after it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/assistant/tests/tool_session.h"
#include "editor/capi/tvu_packs.h"
#include "editor/project/project_services.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace tvu::mcp::test {

using ArchiveFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Copies the characters alone, with no terminating zero, so `bytesOf("RIFF")` is four bytes, the
// size read_pack is expected to give for step.wav.
inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Entries go into the zip in the order of the list. The list is const, so each entry takes its own
// copy of the data before it is moved into the writer.
inline std::vector<uint8_t> archiveOf(const ArchiveFiles& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, data] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data = data;
    zip.add(std::move(entry));
  }
  return zip.finish();
}

// Hands the manifest and the archive over as pointer and 32-bit length, and passes back whether
// the library took the pack, which SetUp asserts on.
inline bool addToLibrary(const std::string& manifest, const std::vector<uint8_t>& archive) {
  return tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), archive.data(),
                       static_cast<uint32_t>(archive.size()));
}

// The module of the platformer mechanic, with one tune() setting.
inline constexpr std::string_view kPlatformerModule =
    "JUMP: tune(4, 20) = 12  # high\n\ndef update():\n    health.hit(0)\n";
// Its `hit(n)` is what `health.hit(0)` in the platformer module calls, and the platformer manifest
// names `health` as a required mechanic, so the two modules must keep agreeing.
inline constexpr std::string_view kHealthModule = "LIVES: tune(1, 9) = 3\n\ndef hit(n):\n    pass\n";

class PackLibraryTools : public ToolSession {
 protected:
  // The base goes first because `put` needs its session. A failed assertion here makes GoogleTest
  // skip the test body but still run TearDown, so the library is emptied and the services are put
  // back either way.
  void SetUp() override {
    ToolSession::SetUp();
    // Taken before registerSettingsEdits, so that TearDown restores what stood before this
    // fixture.
    saved_ = projectServices();
    settings::registerSettingsEdits();
    packs::resetLibrary();
    put("settings.tavloproj", "{}");
    // Defines on_hit_tile, which the platformer manifest lists under `requires.game`.
    put("main.py", "def start():\n    pass\n\ndef update():\n    pass\n\ndef on_hit_tile(e, t):\n    pass\n");
    // The full pack: each credit field is set, and tiles.meta.json and big.font.png are companions
    // of other files. Five files therefore count as one image, one sound and one font.
    ASSERT_TRUE(addToLibrary(
        R"({"id":"forest","title":"Forest Tiles","version":"1.2","revision":3,"description":"Trees and ground",
            "author":"Ana","licence":"CC-BY-4.0","sourceURL":"https://forest.example","credit":"Forest by Ana",
            "creditRequired":true,"category":"platformer"})",
        archiveOf({{"tiles.png", tavlo_test::solidPng(32, 16)},
                   {"tiles.meta.json", bytesOf(R"({"editorMode":"edit"})")},
                   {"big.font.json", bytesOf(R"({"name":"big"})")},
                   {"big.font.png", tavlo_test::solidPng(8, 8)},
                   {"step.wav", bytesOf("RIFF")}})));
    // The sparse pack: no version, author or credit, and `license` where forest has `licence`.
    // Tests expect version 1.0 and the provider as author.
    ASSERT_TRUE(addToLibrary(
        R"({"id":"stars","title":"Star Field","description":"Night skies","provider":"North Tiles","license":"CC0",
            "category":"space"})",
        archiveOf({{"sky.png", tavlo_test::solidPng(4, 4)}})));
    ASSERT_TRUE(addToLibrary(
        R"({"kind":"mechanic","id":"health","title":"Health","version":"1.0","description":"Lives that go down",
            "category":"combat"})",
        archiveOf({{"health.py", bytesOf(kHealthModule)}})));
    // The raw string needs the `j` delimiter because the JSON itself contains `)"`, as in
    // `platformer.start()"`, which would end a plain one.
    ASSERT_TRUE(addToLibrary(
        R"j({"kind":"mechanic","id":"platformer","title":"Platformer","version":"2.1",
            "description":"Runs, and jumps from ledge to ledge","category":"movement",
            "requires":{"mechanics":["health"],"game":["on_hit_tile"]},"hooks":{"update":"early","pauses":true},
            "interface":{"functions":[]},"wire":{"start":["platformer.start()"]},"example":"hero.body = GridBody()"})j",
        archiveOf({{"platformer.py", bytesOf(kPlatformerModule)}})));
  }
  void TearDown() override {
    packs::resetLibrary();
    setProjectServices(saved_);
  }

  ProjectServices saved_{};
};

}  // namespace tvu::mcp::test
