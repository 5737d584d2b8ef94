// What a project's settings link and where each linked pack's files go: the
// links read in order with their folders, the id a manifest keeps its pack
// under, and the placing of files into folders the game leaves empty.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/pack_files/pack_archive.h"
#include "editor/pack_files/pack_links.h"
#include "editor/pack_files/pack_manifest_id.h"

namespace tvu::packs {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// "id>folder" for each link, joined by spaces.
std::string linksOf(const std::string& settings) {
  const std::vector<uint8_t> bytes = bytesOf(settings);
  std::string said;
  for (const PackLink& link : linkedPacks(&bytes)) said += (said.empty() ? "" : " ") + link.id + ">" + link.folder;
  return said;
}

TEST(PackLinks, SettingsLinkPacksInOrderUnderTheirAliasElseTheirId) {
  const struct {
    const char* settings;
    const char* links;
  } cases[] = {
      {R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "music"}, {"id": "sea", "alias": ""}]})",
       "forest>trees music>music sea>sea"},
      // Elements without an id text, and anything but objects, link nothing.
      {R"({"packs": [{"id": ""}, {"alias": "x"}, {"id": 3}, "forest", [], {"id": "ok"}]})", "ok>ok"},
      // A folder that is no single safe name would put files outside the game's folders.
      {R"({"packs": [{"id": "a", "alias": "../up"}, {"id": "b", "alias": "x/y"}, {"id": ".hidden"}, {"id": "c"}]})",
       "c>c"},
      // The same pack twice, or two packs in one folder, are two links.
      {R"({"packs": [{"id": "a"}, {"id": "a", "alias": "b"}, {"id": "c", "alias": "b"}]})", "a>a a>b c>b"},
      {R"({"packs": {"id": "a"}})", ""},
      {R"([{"packs": [{"id": "a"}]}])", ""},
      {R"({"packs": [{"id": "a"})", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(linksOf(c.settings), c.links) << c.settings;
  EXPECT_TRUE(linkedPacks(nullptr).empty());
}

TEST(PackLinks, AManifestKeepsItsPackUnderAnIdThatCanNameAFolder) {
  const struct {
    const char* manifest;
    const char* id;
  } cases[] = {
      {R"({"id": "forest", "title": "Forest"})", "forest"},
      {R"([{"id": "forest"}, {"id": "other"}])", "forest"},
      {R"({"kind": "pack", "id": "forest"})", "forest"},
      {R"({"kind": 3, "id": "forest"})", "forest"},  // a kind that is no text counts as absent
      {R"({"kind": "mechanic", "id": "jump"})", ""},
      {R"({"kind": "song", "id": "forest"})", ""},
      {R"({"id": "a/b"})", ""},
      {R"({"id": ".."})", ""},
      {R"({"title": "No id"})", ""},
      {R"([])", ""},
      {R"("forest")", ""},
      {"{\"id\": ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manifestPackId(c.manifest, std::string_view(c.manifest).size()), c.id) << c.manifest;
  }
}

// A game's files, and the packs a lookup hands over by id.
class PlacingPackFiles : public ::testing::Test {
 protected:
  uint32_t place(const std::string& settings) {
    const std::vector<uint8_t> bytes = bytesOf(settings);
    const auto lookup = [this](std::string_view id) -> const std::vector<PackFile>* {
      const auto found = packs.find(std::string(id));
      return found != packs.end() ? &found->second : nullptr;
    };
    return placePackFiles(linkedPacks(&bytes), files, lookup,
                          [this](const std::string& name, const std::vector<uint8_t>& file) {
                            EXPECT_FALSE(files.contains(name)) << name;
                            files.emplace(name, file);
                          });
  }
  // Every name with its text.
  std::string game() const {
    std::string said;
    for (const auto& [name, bytes] : files) {
      said += (said.empty() ? "" : " ") + name + "=" + std::string(bytes.begin(), bytes.end());
    }
    return said;
  }

  std::map<std::string, std::vector<uint8_t>, std::less<>> files;
  std::map<std::string, std::vector<PackFile>> packs{
      {"forest", {{"oak.png", bytesOf("oak")}, {"sounds/wind.wav", bytesOf("wind")}}},
      {"sea", {{"wave.png", bytesOf("wave")}}},
  };
};

TEST_F(PlacingPackFiles, EachLinkedPackFillsItsFolderOnce) {
  EXPECT_EQ(place(R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "sea"}]})"), 3u);
  EXPECT_EQ(game(), "sea/wave.png=wave trees/oak.png=oak trees/sounds/wind.wav=wind");
  // Placed once: the folders now hold files.
  EXPECT_EQ(place(R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "sea"}]})"), 0u);
}

TEST_F(PlacingPackFiles, AFolderThatHoldsAnyFileStaysAsItIs) {
  files.emplace("trees/mine.png", bytesOf("mine"));
  // A file whose name only begins like the folder leaves it empty.
  files.emplace("treesong.mid", bytesOf("song"));
  EXPECT_EQ(place(R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "sea", "alias": "trees"},)"
                  R"( {"id": "forest", "alias": "treesong"}]})"),
            2u);
  EXPECT_EQ(game(), "trees/mine.png=mine treesong.mid=song treesong/oak.png=oak treesong/sounds/wind.wav=wind");
}

TEST_F(PlacingPackFiles, TheFirstPackToBeHadTakesASharedFolder) {
  EXPECT_EQ(place(R"({"packs": [{"id": "lost", "alias": "art"}, {"id": "sea", "alias": "art"},)"
                  R"( {"id": "forest", "alias": "art"}]})"),
            1u);
  EXPECT_EQ(game(), "art/wave.png=wave");
}

}  // namespace
}  // namespace tvu::packs
