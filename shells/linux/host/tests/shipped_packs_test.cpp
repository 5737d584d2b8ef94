// The asset packs and mechanics that ship with Tavlo, as the host finds them in
// the application's resources at start: installed, credited, pictured and
// listed by the shipped catalogue, with their files reaching a game that
// links them; and a shipped pack served by a plain static server, downloaded
// through the host, checked against its digest and installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/base/heap_json.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/pack_words.h"
#include "shells/linux/host/tests/packs_scratch.h"
#include "test-support/test_paths.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostGame;
using tavlo_host::HostPacks;
using tavlo_test::FixtureAnswer;

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::filesystem::path kShare = TAVLO_SHARE_DIR;

class ShippedPacks : public tavlo_host_test::PacksScratch {
 protected:
  // The application's resources are the build's share folder.
  void useShippedResources() { tavlo_host::HostResources::setRoots({kShare.string(), "", ""}); }
};

TEST_F(ShippedPacks, ShipInstalledCreditedAndListedWithTheMechanics) {
  useShippedResources();
  HostGame::loadPacks();
  const std::string catalogue = readBytes(kShare / "Packs.json");
  tvu::sound::Json listed;
  ASSERT_TRUE(tvu::sound::parseJson(catalogue.data(), catalogue.size(), listed));
  const tvu::sound::Json* entries = listed.get("packs");
  ASSERT_NE(entries, nullptr);
  ASSERT_GE(entries->elements.size(), 6u);
  for (const tvu::sound::Json& entry : entries->elements) {
    const std::string id = entry.str("id", "");
    SCOPED_TRACE(id);
    const tvu::packs::Pack* pack = tvu::packs::find(id);
    ASSERT_NE(pack, nullptr) << "every pack the catalogue lists ships with the application";
    EXPECT_EQ(tvu_packs_state(id.c_str()), TVU_PACK_INSTALLED);
    EXPECT_FALSE(pack->remote);
    EXPECT_EQ(pack->licence, "CC0-1.0");
    EXPECT_FALSE(pack->credit.empty());
    EXPECT_FALSE(tvu::packs::summary(*pack).empty());
    for (const tvu::packs::Asset& asset : pack->assets) {
      // A picture the pages show, and a sheet's sidecar beside it.
      if (asset.kind == tvu::packs::AssetKind::image && asset.name != "cover.png") {
        EXPECT_NE(asset.picture, 0u) << asset.name;
        const std::string stem = asset.name.substr(0, asset.name.size() - 4);
        if (pack->category == "characters") {
          EXPECT_NE(pack->asset(stem + ".meta.json"), nullptr) << asset.name;
        }
      }
      // A tile map names a picture of its own pack.
      if (asset.kind == tvu::packs::AssetKind::tilemap) {
        tvu::sound::Json map;
        ASSERT_TRUE(tvu::sound::parseJson(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size(), map));
        EXPECT_NE(pack->asset(map.str("image", "") + ".png"), nullptr) << asset.name;
      }
    }
  }
  EXPECT_GE(tvu_mechanics_count(), 12u);
  const auto count = [](const tvu::packs::Pack& p, tvu::packs::AssetKind kind) { return p.count(kind); };
  EXPECT_GT(count(*tvu::packs::find("tavlo-characters"), tvu::packs::AssetKind::image), 0u);
  EXPECT_GT(count(*tvu::packs::find("tavlo-platformer-tiles"), tvu::packs::AssetKind::tilemap), 0u);
  EXPECT_GT(count(*tvu::packs::find("tavlo-sound-effects"), tvu::packs::AssetKind::sound), 0u);
  EXPECT_NE(tvu::packs::find("tavlo-music")->asset("arcade.mod"), nullptr);
  EXPECT_NE(tvu::packs::find("tavlo-characters")->cover, 0u);

  // A game that links a shipped pack holds its files under the pack's folder.
  const auto game = HostGame::fromProject(
      tavlo_test::ZipWriter().add("settings.tavloproj", R"({"packs": [{"id": "tavlo-characters"}]})").finish());
  ASSERT_NE(game, nullptr);
  game->addPacks();
  EXPECT_EQ(game->file("tavlo-characters/hero.png"),
            tvu::packs::find("tavlo-characters")->asset("hero.png")->bytes);
}

TEST_F(ShippedPacks, AStaticServerOffersAPackThatArrivesCheckedAndInstalled) {
  // The served folder holds what the README says: "Packs.json" and each pack's pair.
  const std::string id = "tavlo-sound-effects";
  const std::string manifest = readBytes(kShare / (id + ".json"));
  const std::string archive = readBytes(kShare / (id + ".tavlopack"));
  ASSERT_FALSE(archive.empty());
  const std::string served = R"({"packs": [{"id": ")" + id + R"(", "title": "Sound Effects", "path": ")" + id +
                             R"(.tavlopack", "manifest": ")" + id + R"(.json", "size": )" +
                             std::to_string(archive.size()) + R"(, "manifestSize": )" +
                             std::to_string(manifest.size()) + R"(, "sha256": ")" + hex(archive) +
                             R"(", "manifestSha256": ")" + hex(manifest) + R"("}]})";
  server.answer("/packs/Packs.json", FixtureAnswer::with(200, served));
  server.answer("/packs/" + id + ".json", FixtureAnswer::with(200, manifest));
  std::string damaged = archive;
  damaged[damaged.size() / 2] ^= 1;
  server.answer("/packs/" + id + ".tavlopack", FixtureAnswer::with(200, damaged));
  ::setenv(tavlo_host::kPacksBaseVariable, server.url("/packs").c_str(), 1);
  HostGame::loadPacks();
  EXPECT_EQ(std::string(tvu_packs_base()), server.url("/packs/"));

  std::optional<std::uint32_t> taken;
  ASSERT_TRUE(HostPacks::refresh(true, session, [&taken](std::uint32_t n) { taken = n; }));
  ASSERT_TRUE(drive([&taken] { return taken.has_value(); }));
  EXPECT_EQ(*taken, 1u);
  EXPECT_EQ(tvu_packs_state(id.c_str()), TVU_PACK_AVAILABLE);

  // An archive whose digest is not the catalogue's is refused and nothing is kept.
  std::optional<std::uint32_t> code;
  const auto download = [&] {
    code.reset();
    HostPacks::download(id, session, [&code](std::uint32_t c) { code = c; });
    return drive([&code] { return code.has_value(); });
  };
  ASSERT_TRUE(download());
  EXPECT_EQ(*code, 3u);
  EXPECT_EQ(tvu_packs_failure(id.c_str()), 3u);
  EXPECT_TRUE(HostPacks::installedIDs().empty());

  server.answer("/packs/" + id + ".tavlopack", FixtureAnswer::with(200, archive));
  ASSERT_TRUE(download());
  EXPECT_EQ(*code, 0u);
  EXPECT_EQ(tvu_packs_state(id.c_str()), TVU_PACK_INSTALLED);
  EXPECT_EQ(readBytes(path("packs/" + id + ".tavlopack")), archive);
  EXPECT_EQ(HostPacks::installedIDs(), std::vector<std::string>{id});
  EXPECT_GT(tvu::packs::find(id)->count(tvu::packs::AssetKind::sound), 0u);
}

}  // namespace
