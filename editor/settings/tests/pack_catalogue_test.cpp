// Catalogues and downloads through the packs family of the C interface: what
// makes a catalogue invalid, how entries meet the packs already known, the
// base and remote addresses, progress and failure words, and the checks an
// install makes before a download replaces its record.
#include "editor/base/sha256.h"
#include "editor/settings/saturating_int.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::packs {
namespace {

using testing::addPack;
using testing::applyCatalogue;
using testing::archiveOf;
using testing::bytesOf;
using testing::PackLibrary;

// Has the form a catalogue digest needs, 64 lower-case hex digits. No bytes are hashed against it
// here; tests that install build their entries from real digests.
const std::string kDigest(64, 'c');

// One remote entry with valid download members, and `extra` members.
std::string remoteEntry(const std::string& id, const std::string& extra = "", const std::string& digest = kDigest) {
  // `extra` lands right before the closing brace, so it has to start with its own comma. The id
  // goes in unescaped and also forms the two file names: "a" yields a.tavlopack and a.json.
  return R"({"id": ")" + id + R"(", "path": ")" + id + R"(.tavlopack", "manifest": ")" + id +
         R"(.json", "size": 2048, "manifestSize": 64, "sha256": ")" + digest + R"(", "manifestSha256": ")" + kDigest +
         "\"" + extra + "}";
}

// `head` comes before the packs member, so it has to end with a comma, as in `"base": 3, `.
std::string catalogueOf(const std::string& entries, const std::string& head = "") {
  return "{" + head + R"("packs": [)" + entries + "]}";
}

TEST_F(PackLibrary, CataloguesAreCheckedWhole) {
  // `valid` says whether the text is accepted as a whole, `applied` how many entries were taken.
  // The two are separate: an entry that needs a newer application is skipped with a count of 0,
  // yet the catalogue around it stays valid.
  const struct {
    const char* what;
    std::string text;
    bool valid;
    uint32_t applied;
  } cases[] = {
      {"an empty list", catalogueOf(""), true, 0},
      {"another scheme", catalogueOf(remoteEntry("a"), R"("base": "ftp://x", )"), false, 0},
      {"a base that is no text", catalogueOf(remoteEntry("a"), R"("base": 3, )"), false, 0},
      {"an upper-case digest digit", catalogueOf(remoteEntry("a", "", std::string(63, 'c') + "C")), false, 0},
      {"a short digest", catalogueOf(remoteEntry("a", "", "abc")), false, 0},
      {"one bad entry among good ones", catalogueOf(remoteEntry("a") + R"(, {"id": "b"})"), false, 0},
      {"an id with a slash", catalogueOf(remoteEntry("a/b")), false, 0},
      {"an id that is a parent folder", catalogueOf(remoteEntry("..")), false, 0},
      {"an app version starting with a letter", catalogueOf(remoteEntry("a", R"(, "requires": {"app": "x1"})")), false, 0},
      {"requires that is no object", catalogueOf(remoteEntry("a", R"(, "requires": 1)")), false, 0},
      {"a newer application", catalogueOf(remoteEntry("a", R"(, "requires": {"app": "27.0"})")), true, 0},
      {"this application", catalogueOf(remoteEntry("a", R"(, "requires": {"app": "26.8"})")), true, 1},
      {"an empty requires", catalogueOf(remoteEntry("a", R"(, "requires": {})")), true, 1},
      {"a bundled entry without download members", catalogueOf(R"({"id": "shipped", "bundled": true})"), true, 1},
      {"a zero size", catalogueOf(R"({"id": "a", "path": "p", "manifest": "m", "size": 0, "manifestSize": 1,
           "sha256": ")" + kDigest + R"(", "manifestSha256": ")" + kDigest + R"("})"), false, 0},
      {"no packs list", R"({"base": "http://x/"})", false, 0},
      {"no JSON", "packs", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetLibrary();
    // Read after the reset, so the comparison below measures the catalogue call alone.
    const uint32_t before = library().generation;
    EXPECT_EQ(applyCatalogue(c.text), c.applied);
    // An accepted catalogue moves the generation by exactly one, even when it applies no entry; a
    // refused one leaves it where it was.
    EXPECT_EQ(library().generation, before + (c.valid ? 1 : 0));
    // Refusal is all or nothing. In the case with one bad entry, the good "a" before it must not
    // stay behind, and a refused text must not set the base either.
    if (!c.valid) {
      EXPECT_EQ(tvu_packs_count(), 0u);
      EXPECT_EQ(baseUrl(), "");
    }
  }
  // Neither a skipped newer entry nor a bundled one adds a pack.
  resetLibrary();
  applyCatalogue(catalogueOf(remoteEntry("a", R"(, "requires": {"app": "27.0"})") + R"(, {"id": "s", "bundled": true})"));
  EXPECT_EQ(tvu_packs_count(), 0u);
}

TEST_F(PackLibrary, CatalogueEntriesMeetThePacksTheLibraryKnows) {
  ASSERT_EQ(applyCatalogue(catalogueOf(remoteEntry("caves", R"(, "title": "Caves", "author": "Ann",
      "source": "https://ann.example", "creditRequired": true, "contents": {"images": 2, "sounds": 1e300,
      "fonts": -4, "files": 1})"),
                                       R"("base": "https://packs.example/v1", )")),
            1u);
  const Pack* caves = find("caves");
  ASSERT_NE(caves, nullptr);
  // The entry names no provider, so the author takes that place.
  EXPECT_EQ(caves->provider, "Ann");
  EXPECT_EQ(caves->author, "Ann");
  EXPECT_EQ(caves->sourceURL, "https://ann.example");
  EXPECT_TRUE(caves->creditRequired);
  // 1e300 is held at 2147483647, the largest 32-bit signed value, the negative font count drops
  // out of the words, and a count of one takes the singular "file".
  EXPECT_EQ(caves->contents, "2 images \u00B7 2147483647 sounds \u00B7 1 file");
  EXPECT_EQ(state("caves"), PackState::available);
  // The missing closing slash is added, so that a relative path can be joined straight on.
  EXPECT_EQ(baseUrl(), "https://packs.example/v1/");

  // Applied again while downloading: one record, the state and progress kept.
  requested("caves");
  // These 100 bytes are the mark that has to survive the second catalogue, which replaces the
  // entry's words but must not restart a running download.
  tvu_packs_download_progress("caves", 100, 2048);
  const std::string again = catalogueOf(remoteEntry("caves", R"(, "title": "Caves")"), R"("base": "", )");
  ASSERT_EQ(applyCatalogue(again), 1u);
  EXPECT_EQ(tvu_packs_count(), 1u);
  EXPECT_EQ(tvu_packs_state("caves"), TVU_PACK_DOWNLOADING);
  EXPECT_EQ(find("caves")->done, 100u);
  EXPECT_EQ(baseUrl(), "https://packs.example/v1/");  // an empty base keeps the old one
  EXPECT_EQ(find("caves")->provider, "");             // the new entry replaced the old one

  // A pack that ships with the application keeps its own words and is never available.
  ASSERT_TRUE(addPack(R"({"id": "shipped", "title": "Shipped"})", archiveOf({{"a.txt", bytesOf("a")}})));
  // The bundled entry counts as applied although it changes neither the title nor the remote flag
  // of the pack already there.
  ASSERT_EQ(applyCatalogue(catalogueOf(R"({"id": "shipped", "title": "Other", "bundled": true})")), 1u);
  EXPECT_EQ(find("shipped")->title, "Shipped");
  EXPECT_FALSE(find("shipped")->remote);
  EXPECT_EQ(tvu_packs_state("shipped"), TVU_PACK_INSTALLED);
}

TEST_F(PackLibrary, AnInvalidFetchedCatalogueKeepsTheGoodOne) {
  // Starts at a value other than 0, so the check below proves that the call writes the length even
  // when it has no text to return.
  uint32_t length = 7;
  EXPECT_EQ(tvu_packs_catalogue_good(&length), nullptr);
  EXPECT_EQ(length, 0u);
  const std::string good = catalogueOf(remoteEntry("a"));
  ASSERT_EQ(tvu_packs_catalogue_fetched(good.data(), static_cast<uint32_t>(good.size())), 1u);
  // Entry "b" is valid by itself; the scheme of the base alone spoils the text. So this shows that
  // neither the kept text nor the list of packs takes anything from a refused catalogue.
  const std::string bad = catalogueOf(remoteEntry("b"), R"("base": "ftp://x", )");
  EXPECT_EQ(tvu_packs_catalogue_fetched(bad.data(), static_cast<uint32_t>(bad.size())), 0u);
  const char* kept = tvu_packs_catalogue_good(&length);
  ASSERT_NE(kept, nullptr);
  // The kept text is the fetched one byte for byte, read by the length that came with it.
  EXPECT_EQ(std::string(kept, length), good);
  EXPECT_EQ(find("b"), nullptr);
}

TEST_F(PackLibrary, RemoteAddressesHangFromTheBase) {
  ASSERT_EQ(applyCatalogue(catalogueOf(remoteEntry("forest"))), 1u);
  TVUPackRemote remote{};
  ASSERT_EQ(tvu_packs_remote("forest", &remote), 1);
  EXPECT_STREQ(remote.url, "forest.tavlopack");  // no base: the path alone
  EXPECT_STREQ(remote.manifest_url, "forest.json");
  EXPECT_STREQ(tvu_packs_base(), "");

  const uint32_t before = library().generation;
  // Setting a base closes it with a slash, as a catalogue's base is, and moves the generation
  // once.
  tvu_packs_set_base("http://127.0.0.1/p");
  EXPECT_EQ(library().generation, before + 1);
  EXPECT_STREQ(tvu_packs_base(), "http://127.0.0.1/p/");
  // Asked again because the struct still holds the addresses from before the base was set. The new
  // ones are the base followed by the path, and the base followed by the manifest name.
  ASSERT_EQ(tvu_packs_remote("forest", &remote), 1);
  EXPECT_STREQ(remote.url, "http://127.0.0.1/p/forest.tavlopack");
  EXPECT_STREQ(remote.manifest_url, "http://127.0.0.1/p/forest.json");
  EXPECT_STREQ(remote.sha256, kDigest.c_str());
  EXPECT_EQ(remote.size, 2048u);
  EXPECT_EQ(remote.manifest_size, 64u);

  // An unknown id, a null result and a null id are all answered with 0.
  EXPECT_EQ(tvu_packs_remote("nothing", &remote), 0);
  EXPECT_EQ(tvu_packs_remote("forest", nullptr), 0);
  EXPECT_EQ(tvu_packs_remote(nullptr, &remote), 0);
}

TEST_F(PackLibrary, DownloadReportsShowInTheWords) {
  ASSERT_EQ(applyCatalogue(catalogueOf(remoteEntry("forest"))), 1u);
  const Pack& forest = *find("forest");
  // The size comes from the catalogue entry: 2048 bytes at 1024 to the KB read as 2.0 KB.
  EXPECT_EQ(downloadWords(forest), "Download \u00B7 2.0 KB");
  // The percentage uses the total in the report: 512 of 1024 is 50%, where the catalogue's 2048
  // would have given 25%.
  tvu_packs_download_progress("forest", 512, 1024);
  EXPECT_EQ(downloadWords(*find("forest")), "Downloading\u2026 50%");
  // A total of 0 leaves nothing to take a share of, so the words carry no percentage.
  tvu_packs_download_progress("forest", 512, 0);
  EXPECT_EQ(downloadWords(*find("forest")), "Downloading\u2026");

  // A reported 0 is stored as 1, since a stored 0 means that there is no failure, as the check
  // after the retry shows. A number without words of its own, such as 7, is stored unchanged and
  // shown with the offline words.
  const struct {
    uint8_t reported;
    uint8_t stored;
    const char* words;
  } failures[] = {
      {0, 1, "Couldn't download: you seem to be offline."},
      {2, 2, "Couldn't download: the server didn't answer."},
      {3, 3, "Couldn't download: the file arrived damaged."},
      {4, 4, "Couldn't download: Tavlo couldn't save it."},
      {7, 7, "Couldn't download: you seem to be offline."},
  };
  for (const auto& f : failures) {
    tvu_packs_download_failed("forest", f.reported);
    EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_FAILED);
    EXPECT_EQ(tvu_packs_failure("forest"), f.stored);
    EXPECT_EQ(downloadWords(*find("forest")), f.words);
  }
  // Try again starts over.
  requested("forest");
  EXPECT_EQ(tvu_packs_failure("forest"), 0);
  EXPECT_EQ(downloadWords(*find("forest")), "Downloading\u2026 0%");

  // Reports about installed or unknown packs change nothing.
  ASSERT_TRUE(addPack(R"({"id": "local"})", archiveOf({{"a.txt", bytesOf("a")}})));
  // Read after the local pack is added, so the three calls that follow, for an installed id, an
  // unknown id and a null id, have to leave it exactly here.
  const uint32_t before = library().generation;
  tvu_packs_download_failed("local", 2);
  tvu_packs_download_progress("nobody", 1, 2);
  tvu_packs_download_failed(nullptr, 2);
  EXPECT_EQ(library().generation, before);
  EXPECT_EQ(tvu_packs_state("local"), TVU_PACK_INSTALLED);
  EXPECT_EQ(downloadWords(*find("local")), "");
}

// Starts each test with one installed pack, "shipped", and a catalogue that offers "forest" under
// the true digests of `manifest` and `archive`. A test then departs from that in one respect and
// looks at the code the install returns.
class PackInstall : public PackLibrary {
 protected:
  void SetUp() override {
    PackLibrary::SetUp();
    archive = archiveOf({{"trees/oak.png", tavlo_test::solidPng(4, 4)}});
    ASSERT_TRUE(addPack(R"({"id": "shipped"})", archive));
    offer(manifest, archive);
  }
  // The catalogue offers "forest" with the digests of these bytes.
  void offer(const std::string& offered, const std::vector<uint8_t>& bytes) {
    // The digests are computed from the bytes passed in, so whatever a test offers will match when
    // it is installed. The sizes are nominal: the default manifest is 35 bytes long and still
    // installs under a manifestSize of 10.
    const std::string entry = R"({"id": "forest", "path": "f.tavlopack", "manifest": "f.json", "size": 10,
        "manifestSize": 10, "sha256": ")" + sha256Hex(bytes.data(), bytes.size()) +
                              R"(", "manifestSha256": ")" + sha256Hex(offered.data(), offered.size()) + R"("})";
    ASSERT_EQ(applyCatalogue(catalogueOf(entry + R"(, {"id": "shipped", "bundled": true})")), 2u);
  }
  // Passes the id apart from the manifest text, so a test can send matching bytes under another
  // id. The result is 0 for an installed pack, 3 for refused contents and 5 for an id that has no
  // download on offer.
  uint32_t install(const std::string& text, const std::vector<uint8_t>& bytes, const char* id = "forest") {
    return tvu_packs_install(id, text.data(), static_cast<uint32_t>(text.size()), bytes.data(),
                             static_cast<uint32_t>(bytes.size()));
  }

  // Set when the fixture is constructed, hence ready when SetUp offers it; `archive` is filled in
  // SetUp itself and must be built before the offer is made.
  std::string manifest = R"({"id": "forest", "title": "Forest"})";
  std::vector<uint8_t> archive;
};

TEST_F(PackInstall, OnlyTheOfferedBytesInstall) {
  std::vector<uint8_t> changed = archive;
  // Flipping one bit keeps the length, so only the digest can tell these bytes from the offered
  // ones.
  changed.back() ^= 1;
  EXPECT_EQ(install(manifest, changed), 3u);
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_FAILED);
  EXPECT_EQ(downloadWords(*find("forest")), "Couldn't download: the file arrived damaged.");
  // The right archive is not enough: without the manifest the result is the same 3 as for a
  // changed archive.
  EXPECT_EQ(tvu_packs_install("forest", nullptr, 0, archive.data(), static_cast<uint32_t>(archive.size())), 3u);
  // A pack that came with the application, an unknown id and a null id have no download to
  // complete, so they get 5 even with good bytes.
  EXPECT_EQ(install(manifest, archive, "shipped"), 5u);
  EXPECT_EQ(install(manifest, archive, "unknown"), 5u);
  EXPECT_EQ(tvu_packs_install(nullptr, nullptr, 0, nullptr, 0), 5u);

  // The failed state left by the attempts above does not block a later install with the right
  // bytes.
  EXPECT_EQ(install(manifest, archive), 0u);
  EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_INSTALLED);
  const Pack* forest = find("forest");
  EXPECT_EQ(forest->title, "Forest");
  EXPECT_TRUE(forest->remote);  // the catalogue's facts stay with the installed pack
  // The manifest has no path, so this value can only come from the catalogue entry.
  EXPECT_EQ(forest->path, "f.tavlopack");
  ASSERT_NE(forest->asset("trees/oak.png"), nullptr);
}

TEST_F(PackInstall, AManifestForAnotherIdOrKindIsRefused) {
  // Each manifest is offered under its own digest, so the digest check passes and the refusal
  // rests on what the manifest says. The array is refused even though its second element names the
  // right id.
  const struct {
    const char* what;
    std::string manifest;
  } cases[] = {
      {"another id", R"({"id": "caves"})"},
      {"a mechanic of the same id", R"({"kind": "mechanic", "id": "forest"})"},
      {"an array naming another id", R"([{"id": "caves"}, {"id": "forest"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This also drops "shipped", but the two entries that `offer` expects still apply, since a
    // bundled entry counts without its pack.
    resetLibrary();
    offer(c.manifest, archive);
    EXPECT_EQ(install(c.manifest, archive), 3u);
    EXPECT_EQ(tvu_packs_state("forest"), TVU_PACK_FAILED);
    EXPECT_EQ(tvu_packs_failure("forest"), 3);
    // A refused manifest leaves nothing behind: no mechanic is registered and no pack appears
    // under the other id.
    EXPECT_EQ(tvu_mechanics_count(), 0u);
    EXPECT_EQ(find("caves"), nullptr);
  }
}

TEST(SaturatingNumbers, ByteCountsAndCountsNeverOverflow) {
  EXPECT_EQ(settings::saturatingUint64(-1), 0u);
  // A finite value beyond the range stops at the limit, while infinity, which is not finite,
  // becomes 0 on the next line. Negative values give 0 and fractions are cut off, so 4096.9 is
  // 4096.
  EXPECT_EQ(settings::saturatingUint64(1e300), UINT64_MAX);
  EXPECT_EQ(settings::saturatingUint64(HUGE_VAL), 0u);
  EXPECT_EQ(settings::saturatingUint64(4096.9), 4096u);
  EXPECT_EQ(settings::finiteInt32(HUGE_VAL), 0);
  EXPECT_EQ(settings::finiteInt32(-1e12), INT32_MIN);
}

}  // namespace
}  // namespace tvu::packs
