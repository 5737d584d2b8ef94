// Adding packs and mechanics: what a manifest and an archive give, the title
// order, replacement with its pictures freed and its download facts kept, the
// file kinds, and archives and names that must never reach the library.
#include <functional>

#include "editor/settings/tests/pack_fixture.h"

namespace tvu::packs {
namespace {

using testing::addPack;
using testing::applyCatalogue;
using testing::archiveOf;
using testing::bytesOf;
using testing::Files;
using testing::PackLibrary;

// Each row gives a manifest, the files of its archive and whether the add must succeed. The loop
// below empties the library before every row, so rows can reuse an id such as "m" and the counts
// belong to that row alone.
TEST_F(PackLibrary, AddReadsManifestsAndArchives) {
  const std::vector<uint8_t> png64 = tavlo_test::solidPng(64, 64);
  // The cover row expects no picture of its own for this image, only its recorded size, while the
  // 64 x 64 one does get a picture.
  const std::vector<uint8_t> wide = tavlo_test::solidPng(3000, 10, 0xFF0000FFu);
  struct Case {
    const char* what;
    std::string manifest;
    Files files;
    bool added;
    // Left empty on rows that are refused; the loop tests it before calling, since calling an
    // empty std::function throws.
    std::function<void()> check;
  };
  const Case cases[] = {
      {"an array root holding one object without kind", R"([{"id": "forest"}])", {}, true,
       [] {
         ASSERT_NE(find("forest"), nullptr);
         // With no title the id stands in for it, and a missing version reads as "1.0".
         EXPECT_EQ(find("forest")->title, "forest");
         EXPECT_EQ(find("forest")->version, "1.0");
         EXPECT_EQ(state("forest"), PackState::none);
       }},
      {"an empty array", "[]", {}, false, {}},
      {"an unknown kind", R"({"id": "x", "kind": "theme"})", {}, false, {}},
      {"an id with a slash", R"({"id": "a/b"})", {}, false, {}},
      {"an id starting with a dot", R"({"id": ".x"})", {}, false, {}},
      {"an id with a colon", R"({"id": "c:x"})", {}, false, {}},
      {"a creditRequired text and a fractional revision", R"({"id": "p", "creditRequired": "yes", "revision": 2.9,
          "provider": "North Tiles"})", {}, true,
       [] {
         // Only the value's type is wrong here, so the manifest is still accepted: the text "yes"
         // does not count as true, and 2.9 is cut to 2, not rounded to 3.
         EXPECT_FALSE(find("p")->creditRequired);
         EXPECT_EQ(find("p")->revision, 2);
         EXPECT_EQ(find("p")->author, "North Tiles");  // the provider when no author is given
       }},
      {"a mechanic without files", R"({"kind": "mechanic", "id": "jump", "license": "MIT"})", {}, true,
       [] {
         const Mechanic* jump = findMechanic("jump");
         ASSERT_NE(jump, nullptr);
         // Without "files" the list falls back to one script, here "jump.py". A mechanic is kept
         // apart from the packs, so find() does not see its id.
         EXPECT_EQ(jump->files, std::vector<std::string>{"jump.py"});
         EXPECT_EQ(jump->licence, "MIT");
         EXPECT_EQ(jump->hooks, "{}");
         EXPECT_EQ(find("jump"), nullptr);
       }},
      {"a mechanic module with a dot", R"({"kind": "mechanic", "id": "m", "module": "a.b"})", {}, false, {}},
      {"a mechanic whose files climb out", R"({"kind": "mechanic", "id": "m", "files": ["m.py", "../x.py"]})", {},
       false, {}},
      {"archive entries that are hidden or forks", R"({"id": "art"})",
       {{"__MACOSX/x", bytesOf("fork")}, {".hidden", bytesOf("h")}, {"art/hero.png", png64}, {"art/.keep", {}}},
       true,
       [] {
         const Pack* art = find("art");
         // Four entries go in and two stay. A leading dot hides an entry at the top of the
         // archive, but "art/.keep" inside a folder is kept, empty as it is. The indexes below
         // rely on name order, where '.' sorts before 'h'.
         ASSERT_EQ(art->assets.size(), 2u);
         EXPECT_EQ(art->assets[0].name, "art/.keep");
         EXPECT_EQ(art->assets[1].name, "art/hero.png");
         EXPECT_EQ(art->count(AssetKind::image), 1u);
         EXPECT_TRUE(art->installed);
         EXPECT_EQ(state("art"), PackState::installed);
       }},
      {"companions and capitals", R"({"id": "kinds"})",
       {{"HERO.PNG", png64},
        {"hero.meta.json", bytesOf("{}")},
        {"big.font.png", png64},
        {"big.font.json", bytesOf("{}")},
        {"notes.txt", bytesOf("n")}},
       true,
       [] {
         // Five entries count as three: HERO.PNG as the image, the big.font pair as one font and
         // notes.txt as the file. The sidecar has the kind file yet is left out of the count, and
         // it finds its picture although the capitals differ.
         const Pack* kinds = find("kinds");
         EXPECT_EQ(kinds->asset("HERO.PNG")->kind, AssetKind::image);
         EXPECT_EQ(kinds->asset("big.font.png")->kind, AssetKind::font);
         EXPECT_EQ(kinds->asset("hero.meta.json")->kind, AssetKind::file);
         EXPECT_EQ(kinds->count(AssetKind::image), 1u);
         EXPECT_EQ(kinds->count(AssetKind::font), 1u);  // the atlas belongs to its ".font.json"
         EXPECT_EQ(kinds->count(AssetKind::file), 1u);  // the sidecar belongs to its picture
       }},
      {"the largest image makes the cover", R"({"id": "cover"})", {{"a.png", png64}, {"b.png", wide}}, true,
       [] {
         const Pack* pack = find("cover");
         // b.png is larger by width, 3000 against 64, and by area, 30000 pixels against 4096, so
         // this row does not tell which of the two decides.
         const Asset* small = pack->asset("a.png");
         const Asset* large = pack->asset("b.png");
         TVUPixels pixels{};
         ASSERT_NE(picture(small->picture, &pixels), nullptr);
         EXPECT_EQ(pixels.width, 64u);
         EXPECT_EQ(large->picture, 0u);
         EXPECT_EQ(large->width, 3000);
         EXPECT_EQ(large->height, 10);
         ASSERT_NE(picture(pack->cover, &pixels), nullptr);
         // 3000 x 10 cropped to 17 x 10 around its centre (the width rounds down): the red of the wide image.
         EXPECT_EQ(pixels.width, 17u);
         EXPECT_EQ(pixels.height, 10u);
         ASSERT_NE(pixels.rgba, nullptr);
         EXPECT_EQ(pixels.rgba[0], 0xFF0000FFu);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset comes before the generation is read, so the comparison below covers the add alone.
    resetLibrary();
    const uint32_t before = library().generation;
    // A row without files passes no bytes at all, which is an add from the manifest alone and not
    // an archive with nothing in it.
    EXPECT_EQ(addPack(c.manifest, c.files.empty() ? std::vector<uint8_t>{} : archiveOf(c.files)), c.added);
    // An accepted add moves the generation by exactly one, and a refused one leaves it where it
    // was.
    EXPECT_EQ(library().generation, before + (c.added ? 1 : 0));
    if (!c.added) {
      // A refused manifest must leave nothing behind in either list; the counts are unsigned, so a
      // sum of zero means both are empty.
      EXPECT_EQ(tvu_packs_count() + tvu_mechanics_count(), 0u);
    }
    if (c.check) c.check();
  }
}

// Members of the wrong type are dropped one by one and the rest of the manifest still counts, so
// one bad value does not refuse the mechanic.
TEST_F(PackLibrary, MechanicManifestsKeepTheirInterface) {
  // The raw string needs its own delimiter: the signature "stop(now)" holds a bracket followed by
  // a quote, which would end a plain raw string there.
  ASSERT_TRUE(addPack(R"json({"kind": "mechanic", "id": "dash", "module": "dash_move", "provider": "Ann",
      "files": ["dash_move.py", 3, "", "dash_help.py"], "requires": {"mechanics": ["walk", 1], "packs": ["p"]},
      "hooks": {"update": "late", "gate": "can_dash"}, "test": {"frames": 90.7},
      "interface": {"uses": ["Body"], "functions": [{"name": "dash"}, {"name": "update"}, {"name": "on_hit_wall"},
        {"name": "stop", "signature": "stop(now)"}],
        "settings": [{"name": "speed", "default": true, "max": 9}, {"kind": "switch"}],
        "components": [{"name": "Dash", "fields": {"left": 0, "right": 1}}]},
      "sha256": {"dash_move.py": "ab", "other": 3}})json",
                      archiveOf({{"cover.png", tavlo_test::solidPng(32, 18)}, {"dash_move.py", bytesOf("x")}})));
  const Mechanic* dash = findMechanic("dash");
  ASSERT_NE(dash, nullptr);
  // The number 3 and the empty name are gone, and the remaining files keep the manifest's order.
  EXPECT_EQ(dash->files, (std::vector<std::string>{"dash_move.py", "dash_help.py"}));
  EXPECT_EQ(dash->requiresMechanics, std::vector<std::string>{"walk"});
  EXPECT_EQ(dash->author, "Ann");
  EXPECT_EQ(dash->gate, "can_dash");
  // The hooks are kept whole as compact JSON text in the manifest's order, while the gate is also
  // read out into a field of its own.
  EXPECT_EQ(dash->hooks, R"({"update":"late","gate":"can_dash"})");
  EXPECT_EQ(dash->testFrames, 90);
  // Four functions are declared and two are kept: "update", which is also a hook here, and
  // "on_hit_wall" are left out. A function without a signature gets its name and empty brackets,
  // so "dash" becomes "dash()".
  ASSERT_EQ(dash->functions.size(), 2u);
  EXPECT_EQ(dash->functions[0].signature, "dash()");
  EXPECT_EQ(dash->functions[1].signature, "stop(now)");
  // The second setting has no name and is dropped. The first states no kind, which reads as
  // "number", and its default of true becomes 1.
  ASSERT_EQ(dash->settings.size(), 1u);
  EXPECT_EQ(dash->settings[0].kind, "number");
  EXPECT_EQ(dash->settings[0].defaultValue, 1);
  EXPECT_EQ(dash->settings[0].max, 9);
  ASSERT_EQ(dash->components.size(), 1u);
  // The fields are the keys of the object; their values 0 and 1 are not part of this list.
  EXPECT_EQ(dash->components[0].fields, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(dash->hash("dash_move.py"), "ab");
  // A hash that is not text reads as empty.
  EXPECT_EQ(dash->hash("other"), "");
  EXPECT_TRUE(dash->hasArchive);
  TVUPixels cover{};
  EXPECT_NE(picture(dash->cover, &cover), nullptr);

  // A new manifest for the id replaces the whole entry and frees its cover.
  const uint32_t oldCover = dash->cover;
  // The cover's id is copied out before this add because `dash` points at the entry being
  // replaced; after it the mechanic is looked up again and the old pointer is not used.
  ASSERT_TRUE(addPack(R"({"kind": "mechanic", "id": "dash", "title": "Dash"})"));
  EXPECT_EQ(tvu_mechanics_count(), 1u);
  // The new manifest comes without an archive, so there is nothing to make a cover from and the
  // old one is not carried over.
  EXPECT_EQ(findMechanic("dash")->cover, 0u);
  EXPECT_EQ(picture(oldCover, &cover), nullptr);
}

// The ids run against the titles on purpose. "FOREST" and "forest" are equal but for case, and if
// the id broke that tie, "a" would come before "b".
TEST_F(PackLibrary, PacksStayInTitleOrderAndReplacementFreesPictures) {
  ASSERT_TRUE(addPack(R"({"id": "b", "title": "FOREST"})", archiveOf({{"t.png", tavlo_test::solidPng(8, 8)}})));
  ASSERT_TRUE(addPack(R"({"id": "a", "title": "forest"})"));
  ASSERT_TRUE(addPack(R"({"id": "c", "title": "Caves"})"));
  ASSERT_TRUE(addPack(R"({"id": "d", "title": "Forest Deep"})"));
  EXPECT_STREQ(tvu_packs_id(0), "c");
  EXPECT_STREQ(tvu_packs_id(1), "b");
  EXPECT_STREQ(tvu_packs_id(2), "a");  // after the same title in capitals
  EXPECT_STREQ(tvu_packs_id(3), "d");  // a title that continues another sorts after it
  // An index past the end gives null, so a caller can walk the ids until it meets one.
  EXPECT_EQ(tvu_packs_id(4), nullptr);
  EXPECT_EQ(indexOf("a"), 2);
  EXPECT_EQ(indexOf("zz"), -1);

  // Both ids are copied before the replacement, since the entry they are read from goes away with
  // it. The asset's picture and the cover are separate ids, and each must be freed.
  const uint32_t oldPicture = find("b")->asset("t.png")->picture;
  const uint32_t oldCover = find("b")->cover;
  TVUPixels pixels{};
  ASSERT_NE(picture(oldPicture, &pixels), nullptr);
  ASSERT_TRUE(addPack(R"({"id": "b", "title": "Alpine"})", archiveOf({{"t.png", tavlo_test::solidPng(8, 8)}})));
  // The new title moves the entry from second place to the front, as "Alpine" sorts before
  // "Caves"; the count of 4 shows that it was replaced and not added beside the old one.
  EXPECT_STREQ(tvu_packs_id(0), "b");
  EXPECT_EQ(tvu_packs_count(), 4u);
  EXPECT_EQ(picture(oldPicture, &pixels), nullptr);
  EXPECT_EQ(picture(oldCover, &pixels), nullptr);
  EXPECT_GT(find("b")->asset("t.png")->picture, oldCover);  // ids are never reused

  // Clearing keeps the picture counter and the base addresses.
  const uint32_t next = library().nextPicture;
  tvu_packs_set_base("http://127.0.0.1/p");
  tvu_packs_clear();
  EXPECT_EQ(tvu_packs_count(), 0u);
  EXPECT_TRUE(library().pictures.empty());
  // If the counter started again, an id held from before the clearing could come to name a
  // different picture.
  EXPECT_EQ(library().nextPicture, next);
  // The base was set without a closing slash and reads back with one.
  EXPECT_STREQ(tvu_packs_base(), "http://127.0.0.1/p/");
}

// A manifest can arrive while the pack's download is still running. The add takes the title from
// the manifest but must carry over the catalogue's path, size and hash, the state and the bytes
// done so far.
TEST_F(PackLibrary, AManifestAloneKeepsWhatTheCatalogueKnows) {
  // 64 hex digits, the length of a SHA-256 digest written as text.
  const std::string digest(64, 'b');
  ASSERT_EQ(applyCatalogue(R"({"packs": [{"id": "forest", "title": "Forest", "path": "forest.tavlopack",
      "manifest": "forest.json", "size": 5000, "manifestSize": 40, "sha256": ")" + digest +
                           R"(", "manifestSha256": ")" + digest + R"(", "contents": {"images": 3}}]})"),
            1u);
  // These two calls put the pack into a running download with 10 of 5000 bytes done, so there is
  // progress for the add to lose.
  requested("forest");
  progress("forest", 10, 5000);
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest Tiles"})"));
  const Pack* forest = find("forest");
  EXPECT_EQ(forest->title, "Forest Tiles");
  EXPECT_TRUE(forest->remote);
  EXPECT_EQ(forest->path, "forest.tavlopack");
  EXPECT_EQ(forest->sha256, digest);
  EXPECT_EQ(forest->size, 5000u);
  // The manifest says nothing of contents; the words come from the catalogue's {"images": 3}.
  EXPECT_EQ(forest->contents, "3 images");
  EXPECT_EQ(state("forest"), PackState::downloading);
  EXPECT_EQ(forest->done, 10u);

  // A remote pack with no state of its own becomes available.
  resetLibrary();
  ASSERT_EQ(applyCatalogue(R"({"packs": [{"id": "caves", "path": "c", "manifest": "m", "size": 1,
      "manifestSize": 1, "sha256": ")" + digest + R"(", "manifestSha256": ")" + digest + R"("}]})"),
            1u);
  // The state is cleared by hand to reach the case where a pack is remote but has no state to
  // carry over.
  find("caves")->state = PackState::none;
  ASSERT_TRUE(addPack(R"({"id": "caves"})"));
  EXPECT_EQ(state("caves"), PackState::available);
}

// Bad entries are skipped one by one and the good ones stay, but an archive whose stated total is
// too large is not read at all. In both cases the add itself succeeds.
TEST_F(PackLibrary, HostileArchivesAreBoundedAndNamesStayInside) {
  tavlo_test::ZipWriter zip;
  // Three names that would leave the pack's folder: a climb at the start, a climb in the middle
  // that goes up further than it went down, and a drive with a backslash.
  zip.add("../x.png", "p");
  zip.add("a/../../x.png", "p");
  zip.add("c:\\x.png", "p");
  zip.add("ok.txt", "fine");
  zip.add("ok.txt", "second");
  tavlo_test::ZipWriterEntry huge;
  huge.name = "huge.bin";
  huge.data = bytesOf("tiny");
  // The entry really holds four bytes, so it is the stated size that keeps it out. Only this entry
  // is dropped, and the pack still counts as installed.
  huge.uncompressedSize = 0xFFFFFFFEu;  // nearly 4 GiB stated
  zip.add(std::move(huge));
  const std::vector<uint8_t> archive = zip.finish();
  ASSERT_TRUE(addPack(R"({"id": "bad"})", archive));
  const Pack* bad = find("bad");
  EXPECT_TRUE(bad->installed);
  ASSERT_EQ(bad->assets.size(), 1u);
  EXPECT_EQ(bad->assets[0].name, "ok.txt");
  EXPECT_EQ(bad->assets[0].bytes, bytesOf("fine"));  // the first of two entries with one name

  // Entries that together state more than the library reads leave the archive unread.
  tavlo_test::ZipWriter many;
  // Five times 250 MiB states 1250 MiB in all, though each entry holds a single byte.
  for (int i = 0; i < 5; ++i) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = "part" + std::to_string(i);
    entry.data = bytesOf("x");
    entry.uncompressedSize = 250u * 1024 * 1024;
    many.add(std::move(entry));
  }
  ASSERT_TRUE(addPack(R"({"id": "many"})", many.finish()));
  // The pack is in the library, but as one without an archive: not installed and with no assets.
  EXPECT_FALSE(find("many")->installed);
  EXPECT_TRUE(find("many")->assets.empty());

  // Bytes that are no archive add the pack without files.
  ASSERT_TRUE(addPack(R"({"id": "junk"})", bytesOf("not a zip")));
  EXPECT_FALSE(find("junk")->installed);
}

}  // namespace
}  // namespace tvu::packs
