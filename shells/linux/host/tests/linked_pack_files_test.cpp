// The runners' linked pack files, read straight from the pack places, are the
// files the editor's pack library places in a game opened from the same
// project, for every way a pack can be found, replaced, refused or shadowed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/capi/tvu_game.h"
#include "shells/linux/host/linked_pack_files.h"
#include "shells/linux/host/resources/pack_placement.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/pack_fixture.h"

namespace {

using tavlo_host::PackFileMap;

// Lays packs out in three places and links them from one project's settings, then resolves those
// links twice: addLinkedPackFiles extends a plain map, and placeLinkedPacks fills a game given the
// same project files. The game's files are read back into a second map, and the two must be equal
// in names and bytes.
class LinkedPackFiles : public tavlo_host_test::ResourceScratch {
 protected:
  // The one file in the archive holds the place's path as its text, so packs with the same file
  // name still differ in bytes, and a pack taken from a different place breaks the comparison.
  void pack(const std::string& place, const std::string& manifest, const std::string& inside) {
    file(place + ".json", manifest);
    file(place + ".tavlopack", tavlo_test::packArchive(tavlo_test::PackTexts{{inside, place}}));
  }
};

TEST_F(LinkedPackFiles, TheRunnersPlaceWhatTheEditorPlaces) {
  pack("bundle/forest", R"({"id": "forest"})", "oak.png");
  pack("tree/resources/forest", R"({"id": "forest"})", "oak.png");
  pack("bundle/sea", R"({"id": "sea"})", "wave.png");
  pack("bundle/cliff", R"({"id": "cliff"})", "rock.png");
  pack("tree/resources/music", R"([{"id": "music"}])", "song.mod");
  pack("tree/resources/Mechanics/sea", R"({"kind": "mechanic", "id": "sea"})", "sea.py");
  pack("packs/my-forest", R"({"id": "forest"})", "oak.png");
  pack("packs/zz-sea", R"({"id": "sea", "kind": "sound"})", "wave.png");
  pack("packs/bad-id", R"({"id": "../music"})", "song.mod");
  // This cliff has an archive that cannot be read. The count at the end shows that cliff then
  // gives no file, although bundle/cliff is whole.
  file("packs/cliff.json", R"({"id": "cliff"})");
  file("packs/cliff.tavlopack", "not a zip");
  const std::string settings =
      R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "sea"}, {"id": "cliff"}, {"id": "music"},)"
      R"( {"id": "nowhere", "alias": "art"}, {"id": "sea", "alias": "art"}, {"id": "forest", "alias": "own"},)"
      R"( {"id": "music", "alias": "../up"}]})";
  const PackFileMap project{{"settings.tavloproj", {settings.begin(), settings.end()}}, {"own/oak.png", {'o'}}};

  PackFileMap runner = project;
  tavlo_host::addLinkedPackFiles(runner, tavlo_host::HostPacks::folder());

  const std::unique_ptr<TVUGame, decltype(&tvu_game_destroy)> game(tvu_game_create(), &tvu_game_destroy);
  // The files go in first because the settings among them name the packs to place.
  for (const auto& [name, bytes] : project) {
    tvu_game_set_file(game.get(), name.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  tavlo_host::placeLinkedPacks(game.get());
  PackFileMap editor;
  for (int i = 0; i < tvu_game_file_count(game.get()); ++i) {
    const char* name = tvu_game_file_name(game.get(), i);
    std::uint32_t length = 0;
    const std::uint8_t* bytes = tvu_game_file(game.get(), name, &length);
    editor.emplace(name, std::vector<std::uint8_t>(bytes, bytes + length));
  }

  EXPECT_EQ(runner, editor);
  // Not the same by having nothing: each place had its say.
  for (const char* name : {"trees/oak.png", "sea/wave.png", "music/song.mod", "art/wave.png"}) {
    EXPECT_TRUE(runner.contains(name)) << name;
  }
  // The project's 2 files and 4 from packs make 6. So cliff, nowhere, the alias ../up and the
  // mechanic's sea.py add nothing, and own/oak.png, which the project has already, is no further
  // entry.
  EXPECT_EQ(runner.size(), project.size() + 4);
}

}  // namespace
