// A project's linked pack files placed from the packs on disk, as a pack
// library filled from the same places would keep each pack: the person's
// packs after the shipped ones, a manifest's own id rather than its file's
// name, and only pack manifests the library takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/pack_placement.h"
#include "test-support/pack_fixture.h"

namespace {

namespace fs = std::filesystem;

class PackPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(base ? base : "/tmp") / ("pack-placement-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    saved_ = tavlo_host::HostResources::roots();
    tavlo_host::HostResources::setRoots({path("bundle"), path("tree"), ""});
  }
  void TearDown() override {
    tavlo_host::HostResources::setRoots(saved_);
    fs::remove_all(folder_);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  void write(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // "<place>/<file>.json" and "<place>/<file>.tavlopack" holding one file.
  void pack(const std::string& place, const std::string& file, const std::string& manifest,
            const std::string& inside, const std::string& text) {
    write(place + "/" + file + ".json", manifest);
    const std::vector<std::uint8_t> archive = tavlo_test::packArchive(tavlo_test::PackTexts{{inside, text}});
    write(place + "/" + file + ".tavlopack", std::string(archive.begin(), archive.end()));
  }
  // The project's files after placing, with their texts; the settings left out.
  std::string placed(const std::string& settings) {
    tavlo_host::PackFileMap files{{"settings.tavloproj", {settings.begin(), settings.end()}},
                                  {"art/mine.png", {'m'}}};
    tavlo_host::addLinkedPackFiles(files, path("packs"));
    std::string said;
    for (const auto& [name, bytes] : files) {
      if (name != "settings.tavloproj") said += (said.empty() ? "" : " ") + name + "=" + std::string(bytes.begin(), bytes.end());
    }
    return said;
  }

  fs::path folder_;
  tavlo_host::ResourceRoots saved_;
};

TEST_F(PackPlacement, EachLinkTakesThePackALibraryFilledFromThePlacesWouldKeep) {
  pack("bundle", "forest", R"({"id": "forest"})", "oak.png", "shipped oak");
  pack("tree/resources", "forest", R"({"id": "forest"})", "oak.png", "tree oak");  // the bundle's comes first
  pack("bundle", "sea", R"({"id": "sea"})", "wave.png", "wave");
  pack("bundle", "cliff", R"({"id": "cliff"})", "rock.png", "rock");
  pack("tree/resources", "music", R"({"id": "music"})", "song.mod", "song");
  // The person's pack replaces the shipped one its manifest names, whatever its file is called.
  pack("packs", "my-forest", R"({"id": "forest"})", "oak.png", "my oak");
  // A mechanic, and a manifest the library refuses, leave the pack of that id alone.
  pack("tree/resources/Mechanics", "sea", R"({"kind": "mechanic", "id": "sea"})", "sea.py", "code");
  pack("packs", "zz-sea", R"({"id": "sea", "kind": "sound"})", "wave.png", "not a pack");
  // A replacement whose archive is unreadable leaves its pack without files.
  write("packs/cliff.json", R"({"id": "cliff"})");
  write("packs/cliff.tavlopack", "not a zip");
  // A manifest alone is no installed pack and replaces nothing.
  write("packs/music.json", R"({"id": "music"})");

  EXPECT_EQ(placed(R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "sea"}, {"id": "cliff"},)"
                   R"( {"id": "music"}, {"id": "nowhere", "alias": "art"}, {"id": "sea", "alias": "art"}]})"),
            "art/mine.png=m music/song.mod=song sea/wave.png=wave trees/oak.png=my oak");
}

TEST_F(PackPlacement, NothingIsPlacedWithoutALinkToAnEmptyFolder) {
  pack("bundle", "forest", R"({"id": "forest"})", "oak.png", "oak");
  for (const char* settings : {"", "{}", R"({"packs": []})", "not json", R"({"packs": [{"id": "forest", "alias": "art"}]})"}) {
    EXPECT_EQ(placed(settings), "art/mine.png=m") << settings;
  }
}

}  // namespace
