// The host's packs: the catalogue fetch and its spacing, what of an answer is
// kept, pack downloads and each way they fail, progress, and filling the
// library at start from the shipped files, the saved catalogue, the server's
// address and the installed packs.
#include <gtest/gtest.h>

#include "editor/settings/pack_library.h"
#include "shells/linux/host/tests/packs_scratch.h"
#include "shells/linux/host/user_defaults.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostGame;
using tavlo_host::HostPacks;
using tavlo_test::FixtureAnswer;

// Fixture for tests that start a refresh or a download and then drive the loop until its callback
// has stored a value in the shared result. Both helpers clear the result before they start, and a
// call refused on the spot has already filled it on return, so such tests read it without driving
// the loop.
class HostPacksTest : public tavlo_host_test::PacksScratch {
 protected:
  // Starts a refresh; its answer lands in `result` once the loop has run it.
  bool refresh(bool force) {
    // Without this reset a value left by an earlier call would make finished() return at once.
    result.reset();
    return HostPacks::refresh(force, session, [this](std::uint32_t taken) { result = taken; });
  }
  void download(const std::string& id) {
    result.reset();
    HostPacks::download(id, session, [this](std::uint32_t code) { result = code; });
  }
  bool finished() {
    // Waits for a value to be present, not for a non-zero one: 0 is a real answer, meaning success
    // for a download and nothing taken for a refresh.
    return drive([this] { return result.has_value(); });
  }
  void serveCatalogue(const FixtureAnswer& answer) { server.answer("/Packs.json", answer); }
  // Built anew on each call, while tests compare the bytes of one call with those of another, so
  // ZipWriter has to give equal output for equal input.
  std::string archive() const {
    const auto bytes = tavlo_test::ZipWriter().add("trees/oak.txt", "oak").finish();
    return std::string(bytes.begin(), bytes.end());
  }

  std::optional<std::uint32_t> result;
  const std::string manifest = R"({"id": "forest", "title": "Forest"})";
};

TEST_F(HostPacksTest, CatalogueFetchesAreSpacedByTheLoopsClockUnlessForced) {
  serveCatalogue(FixtureAnswer::with(200, catalogue(entry("forest", manifest, archive()))));
  tvu_packs_set_base(server.url("/").c_str());
  ASSERT_TRUE(refresh(false));
  // While one is in flight nothing else starts, forced or not.
  EXPECT_FALSE(refresh(true));
  // The refused refresh reports 0 before it returns, without a turn of the loop.
  EXPECT_EQ(result, 0u);
  // Both refreshes write to the same result. The refusal's 0 would satisfy finished() immediately,
  // so the test clears it and waits on fetching() for the first one to end.
  result.reset();
  ASSERT_TRUE(drive([] { return !HostPacks::fetching(); }));
  // One request shows that the refused refresh never reached the server.
  EXPECT_EQ(server.requests().size(), 1u);

  loop.advance(10);
  EXPECT_FALSE(refresh(false));
  EXPECT_EQ(result, 0u);
  ASSERT_TRUE(refresh(true));
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].path, "/Packs.json");

  // The forced fetch started the wait again.
  loop.advance(299);
  // The wait is 300 and counts from the forced fetch at 10, not from the first at 0: this point is
  // 10 + 299 = 309, which would already be allowed if the first fetch still counted.
  EXPECT_FALSE(refresh(false));
  loop.advance(1);
  EXPECT_TRUE(refresh(false));
  ASSERT_TRUE(finished());
  HostPacks::fetches() = false;
  // 600 is well past the wait of 300, so the refusal that follows comes from the switch and not
  // from the spacing.
  loop.advance(600);
  EXPECT_FALSE(refresh(false));
  EXPECT_EQ(result, 0u);
}

TEST_F(HostPacksTest, OnlyACatalogueTheLibraryTakesEntriesFromIsKept) {
  tvu_packs_set_base(server.url("/").c_str());
  int changes = 0;
  HostPacks::onChange().push_back([&changes] { ++changes; });
  const std::string good = catalogue(entry("forest", manifest, archive()));
  // The 404 carries a perfectly good catalogue, so its status alone has to be enough to refuse it.
  const struct {
    const char* what;
    FixtureAnswer answer;
  } refused[] = {
      {"a 404 with a body", FixtureAnswer::with(404, good)},
      {"a catalogue without entries", FixtureAnswer::with(200, catalogue(""))},
      {"no catalogue", FixtureAnswer::with(200, "<html>")},
      {"an empty answer", FixtureAnswer::with(200, "")},
      {"a broken connection", FixtureAnswer::reset()},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    serveCatalogue(c.answer);
    // Forced, because the cases follow each other without moving the clock and the spacing would
    // refuse all but the first.
    ASSERT_TRUE(refresh(true));
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(exists(HostPacks::goodCatalogue()));
    EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_NONE);
  }

  serveCatalogue(FixtureAnswer::with(200, good));
  ASSERT_TRUE(refresh(true));
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(read(HostPacks::goodCatalogue()), good);
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_AVAILABLE);
  // The same catalogue fetched again still reports 1, but the saved file must keep its identity:
  // equal content is not written a second time.
  const auto written = identity(HostPacks::goodCatalogue());
  ASSERT_TRUE(refresh(true));
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(identity(HostPacks::goodCatalogue()), written);
}

TEST_F(HostPacksTest, AnInstalledPackLandsOnDiskAndInTheGamesThatLinkIt) {
  offer("forest", manifest, archive());
  // The game is made before the pack is installed, so it starts with one missing pack and has to
  // pick it up later through addPacks.
  const auto game = HostGame::fromProject(
      tavlo_test::ZipWriter().add("settings.tavloproj", R"({"packs": [{"id": "forest"}]})").finish());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(tvu_game_missing_pack_count(game->game()), 1);
  std::vector<std::string> installed;
  HostPacks::onInstalled().push_back([&installed](const std::string& id) { installed.push_back(id); });

  download("forest");
  // Checked before the loop runs: the download marks the pack as downloading before the call
  // returns.
  EXPECT_TRUE(HostPacks::downloading("forest"));
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_DOWNLOADING);
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(installed, std::vector<std::string>{"forest"});
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_INSTALLED);
  // Archive and manifest are stored byte for byte as they were served, side by side under the
  // pack's id.
  EXPECT_EQ(read(path("packs/forest.tavlopack")), archive());
  EXPECT_EQ(read(path("packs/forest.json")), manifest);
  EXPECT_EQ(HostPacks::installedIDs(), std::vector<std::string>{"forest"});
  game->addPacks();
  // The pack's id becomes the leading folder in the game, so trees/oak.txt is found at
  // forest/trees/oak.txt.
  EXPECT_EQ(game->file("forest/trees/oak.txt"), bytes("oak"));
  EXPECT_FALSE(HostPacks::downloading("forest"));
}

TEST_F(HostPacksTest, EachFailureEndsTheDownloadWithItsReason) {
  const std::string goodArchive = archive();
  // Code 1 is a broken connection, 2 an answer wrong by status, emptiness or length, and 3 an
  // archive of the right length with other content. For 3 the last byte is swapped for "!", which
  // keeps the size equal so that only the content can give it away.
  const struct {
    const char* what;
    std::string manifestPath;
    FixtureAnswer answer;
    std::uint32_t code;
  } cases[] = {
      {"the manifest's server fails", "/files/forest.json", FixtureAnswer::with(500, manifest), 2},
      {"an empty manifest", "/files/forest.json", FixtureAnswer::with(200, ""), 2},
      {"the connection breaks", "/files/forest.tavlopack", FixtureAnswer::reset(), 1},
      {"other bytes than the catalogue's", "/files/forest.tavlopack",
       FixtureAnswer::with(200, goodArchive.substr(0, goodArchive.size() - 1) + "!"), 3},
      {"an archive past the catalogue's size", "/files/forest.tavlopack", FixtureAnswer::with(200, goodArchive + "!"),
       2},
      {"an archive past its size, unannounced", "/files/forest.tavlopack",
       FixtureAnswer::with(200, goodArchive + "!").unannounced(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the failure of the previous case. The offer then sets up good answers for both files,
    // and only afterwards is one of them replaced by the case's bad one.
    tvu_packs_clear();
    offer("forest", manifest, goodArchive);
    server.answer(c.manifestPath, c.answer);
    download("forest");
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, c.code);
    EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_FAILED);
    EXPECT_EQ(tvu_packs_failure("forest"), c.code);
    EXPECT_FALSE(HostPacks::downloading("forest"));
    // No failure may leave a file behind, not even a manifest that arrived intact before its
    // archive failed.
    EXPECT_EQ(namesIn(path("packs")), std::vector<std::string>{});
  }
}

TEST_F(HostPacksTest, APacksFolderThatRefusesTheFilesKeepsNoHalfOfThem) {
  offer("forest", manifest, archive());
  // The manifest's name is taken by a folder: the archive went in first and must go again.
  std::filesystem::create_directories(path("packs/forest.json"));
  download("forest");
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 4u);
  EXPECT_EQ(tvu_packs_failure("forest"), 0);  // the library installed it before the write failed
  // Only the folder put there by the test remains; the archive written before the failure has been
  // removed.
  EXPECT_EQ(namesIn(path("packs")), std::vector<std::string>{"forest.json"});

  // The first half left the pack installed in the library, so it is cleared and offered again
  // before the second failure.
  tvu_packs_clear();
  offer("forest", manifest, archive());
  // Here the packs folder itself cannot exist, as a plain file holds its name, so already the
  // archive has nowhere to go.
  put(path("blocked"), "a file where the folder should be");
  HostPacks::setFolder(path("blocked"));
  download("forest");
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 4u);
  EXPECT_FALSE(exists(path("blocked/forest.tavlopack")));
}

TEST_F(HostPacksTest, DownloadsThatCannotStartSayFive) {
  offer("forest", manifest, archive());
  int changes = 0;
  HostPacks::onChange().push_back([&changes] { ++changes; });
  // The running download needs its own variable, because download() clears and refills the shared
  // result while this one is still under way.
  std::optional<std::uint32_t> first;
  HostPacks::download("forest", session, [&first](std::uint32_t code) { first = code; });
  EXPECT_EQ(changes, 1);
  download("forest");
  EXPECT_EQ(result, 5u);
  // The refused second start must not announce a change; the single one counted came from the
  // first start.
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(drive([&first] { return first.has_value(); }));
  EXPECT_EQ(first, 0u);

  download("nobody");
  EXPECT_EQ(result, 5u);
  // The library takes the base as it is given; the host fetches only from the web.
  tvu_packs_set_base("file:///etc/");
  download("forest");
  EXPECT_EQ(result, 5u);
  // The two requests are the manifest and the archive of the first download; none of the refused
  // ones sent anything.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HostPacksTest, ASlowArchiveReportsRisingProgressAgainstTheCataloguesSize) {
  // Bytes that do not compress, so the archive stays large enough to arrive in parts.
  std::string noise(64 * 1024, '\0');
  std::uint32_t seed = 7;
  // Unsigned arithmetic wraps at 32 bits and the top byte is taken, as the low bits of such a
  // generator repeat quickly. From seed 7 the first state is 3429651764, which gives the byte 204.
  // The fixed seed makes every run send the same archive.
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  const auto zip = tavlo_test::ZipWriter().add("noise.bin", noise).finish();
  const std::string big(zip.begin(), zip.end());
  offer("forest", manifest, big);
  server.answer("/files/forest.tavlopack", FixtureAnswer::with(200, big).inParts(4));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
  HostPacks::onChange().push_back([this, &seen] {
    const tvu::packs::Pack* pack = tvu::packs::find("forest");
    // Changes in other states, such as the one after installing, are left out, so the list holds
    // download progress alone.
    if (pack != nullptr && pack->state == tvu::packs::PackState::downloading) seen.emplace_back(pack->done, pack->total);
    server.nextPart();  // each piece goes out once the library has shown the last
  });
  download("forest");
  ASSERT_TRUE(finished());
  EXPECT_EQ(result, 0u);
  ASSERT_GE(seen.size(), 3u);
  // The first entry comes from the start of the download, before any byte of the archive has
  // arrived.
  EXPECT_EQ(seen.front().first, 0u);
  // Strictly rising: a change that repeats the last count would fail here too.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].first, seen[i - 1].first);
  for (const auto& [done, total] : seen) EXPECT_EQ(total, big.size());
}

// A session whose requests the test answers by hand, to reach orders of
// events a real transfer does not produce.
class HandSession : public tavlo_http::Session {
 public:
  struct Pending {
    tavlo_http::Progress progress;
    tavlo_http::Completion done;
  };
  // Nothing is sent. The callbacks are queued in the order of the requests, so for a download
  // index 0 is the manifest and index 1 the archive.
  void send(tavlo_http::Request, tavlo_http::Progress progress, tavlo_http::Completion done) override {
    pending.push_back({std::move(progress), std::move(done)});
  }
  std::vector<Pending> pending;
};

TEST_F(HostPacksTest, ProgressAfterTheEndIsNotPassedOn) {
  offer("forest", manifest, archive());
  HandSession hand;
  std::optional<std::uint32_t> code;
  HostPacks::download("forest", hand, [&code](std::uint32_t given) { code = given; });
  ASSERT_EQ(hand.pending.size(), 1u);
  tavlo_http::Response answer;
  answer.status = 200;
  answer.body = bytes(manifest);
  hand.pending[0].done(answer);
  // The archive is requested only once the manifest has been answered.
  ASSERT_EQ(hand.pending.size(), 2u);
  // A total of 0 from the transfer does not keep the 5 received bytes from reaching the library.
  hand.pending[1].progress(5, 0);
  EXPECT_EQ(tvu::packs::find("forest")->done, 5u);
  answer.status = 503;
  hand.pending[1].done(answer);
  EXPECT_EQ(code, 2u);
  // This listener is added after the download has ended, so the late progress call is the only
  // thing it could count.
  int changes = 0;
  HostPacks::onChange().push_back([&changes] { ++changes; });
  hand.pending[1].progress(9, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_FAILED);
  EXPECT_EQ(tvu_packs_failure("forest"), 2);
}

TEST_F(HostPacksTest, TheLibraryStartsWithTheCataloguesTheBaseAndThePacksOnDisk) {
  // The two catalogues name different packs, so each state checked below proves that its own
  // source was read.
  const std::string shipped = catalogue(entry("shipped-remote", manifest, archive()));
  const std::string saved = catalogue(entry("saved", manifest, archive()));
  file("tree/resources/Packs.json", shipped);
  file("packs/Packs.json", saved);
  const auto zip = tavlo_test::ZipWriter().add("a.txt", "a").finish();
  for (const char* id : {"cave", "amber"}) {
    file(std::string("packs/") + id + ".tavlopack", zip);
    file(std::string("packs/") + id + ".json", std::string(R"({"id": ")") + id + "\"}");
  }
  // An archive without a manifest and a manifest without an archive: neither counts as an
  // installed pack, and nor does the saved catalogue in the same folder.
  file("packs/lonely.tavlopack", zip);
  file("packs/notes.json", "{}");
  ::setenv(tavlo_host::kPacksBaseVariable, "https://mirror.example/packs", 1);
  // The ids come back sorted, although cave was written before amber.
  EXPECT_EQ(HostPacks::installedIDs(), (std::vector<std::string>{"amber", "cave"}));

  HostGame::loadPacks();
  EXPECT_EQ(tvu_packs_state("shipped-remote"), TVU_PACK_AVAILABLE);
  EXPECT_EQ(tvu_packs_state("saved"), TVU_PACK_AVAILABLE);
  EXPECT_EQ(tvu_packs_state("cave"), TVU_PACK_INSTALLED);
  EXPECT_EQ(tvu_packs_state("amber"), TVU_PACK_INSTALLED);
  EXPECT_EQ(tvu_packs_state("lonely"), TVU_PACK_NONE);
  // The variable had no slash at its end; one is added so that file names can be appended to the
  // base.
  EXPECT_STREQ(tvu_packs_base(), "https://mirror.example/packs/");
  // Loading reads the saved catalogue but never writes it.
  EXPECT_EQ(read(path("packs/Packs.json")), saved);
  EXPECT_EQ(HostPacks::url("cave.json"), path("packs/cave.json"));
  EXPECT_EQ(HostPacks::url("gone.json"), std::nullopt);
  // This path leads to the same existing cave.json, so it is refused for stepping out of the
  // folder and not for a missing file.
  EXPECT_EQ(HostPacks::url("../packs/cave.json"), std::nullopt);
}

TEST_F(HostPacksTest, AStoredBaseHidesTheVariableEvenWhenEmpty) {
  ::setenv(tavlo_host::kPacksBaseVariable, "https://mirror.example/", 1);
  // An empty stored text stays empty and does not become "/", while a stored address gains its
  // closing slash. The cases share one defaults.json, so the one without a key has to run first,
  // before another stores it.
  const struct {
    const char* what;
    std::optional<std::string> stored;
    const char* base;
  } cases[] = {
      {"no stored key", std::nullopt, "https://mirror.example/"},
      {"a stored empty text", "", ""},
      {"a stored address", "https://own.example/v2", "https://own.example/v2/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the base set by the previous case, which could otherwise pass for the result of this
    // one.
    tvu::packs::resetLibrary();
    tavlo_host::UserDefaults defaults(path("defaults.json"), loop);
    if (c.stored) defaults.set(tavlo_host::kPacksBaseDefault, *c.stored);
    HostPacks::attach(&loop, &defaults);
    HostPacks::load();
    EXPECT_STREQ(tvu_packs_base(), c.base);
    // The defaults object dies at the end of this round, so HostPacks is detached from it first
    // and keeps no dangling pointer.
    HostPacks::attach(&loop, nullptr);
  }
}

}  // namespace
