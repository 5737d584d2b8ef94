// What the editor says about packs: byte counts in words with each unit's
// range and rounding, contents counts, licence lines, credit lines and the
// entry by which a project links a pack.
#include <gtest/gtest.h>

#include "editor/settings/pack_words.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::packs {
namespace {

using testing::addPack;
using testing::archiveOf;
using testing::bytesOf;
using testing::PackLibrary;

// The rows sit on both sides of each limit. Units step by 1000. Kilobytes show one decimal below
// 10000 bytes and none from there on. The unit and the decimals are chosen before rounding, so
// 9999 gives "10.0 KB" and 999999 gives "1000 KB". Megabytes are the largest unit and keep their
// decimal: 5 x 2^40 bytes are 5497558.1 MB.
TEST(PackWords, SizeWordsPicksTheUnitByRange) {
  const struct {
    uint64_t bytes;
    const char* words;
  } cases[] = {
      {0, "0 B"},          {999, "999 B"},         {1000, "1.0 KB"},        {1500, "1.5 KB"},
      {9949, "9.9 KB"},    {9999, "10.0 KB"},      {10000, "10 KB"},        {15000, "15 KB"},
      {999499, "999 KB"},  {999999, "1000 KB"},    {1000000, "1.0 MB"},     {2500000, "2.5 MB"},
      {uint64_t{5} << 40, "5497558.1 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(sizeWords(c.bytes), c.words) << c.bytes;
}

TEST_F(PackLibrary, SummaryCountsWhatThePackHolds) {
  const std::vector<uint8_t> png = tavlo_test::solidPng(2, 2);
  ASSERT_TRUE(addPack(R"({"id": "forest"})", archiveOf({{"a.png", png},
                                                         {"a.meta.json", bytesOf("{}")},
                                                         {"b.png", png},
                                                         {"b.meta.json", bytesOf("{}")},
                                                         {"wind.ogg", bytesOf("OggS")}})));
  // Five entries give three counted ones, as the two sidecars go with their pictures. Kinds with a
  // count of zero are left out, and each word follows its number.
  EXPECT_EQ(summary(*find("forest")), "2 images \u00B7 1 sound");
  ASSERT_TRUE(addPack(R"({"id": "one"})", archiveOf({{"notes.txt", bytesOf("n")}})));
  EXPECT_EQ(summary(*find("one")), "1 file");
  ASSERT_TRUE(addPack(R"({"id": "none"})", archiveOf({{"x.meta.json", bytesOf("{}")}})));
  // A sidecar without its picture is still not counted, so a pack that holds a file can have an
  // empty summary.
  EXPECT_EQ(summary(*find("none")), "");
}

// In the second row the licence "CC0-1.0" decides the words over the license text "Custom", but in
// the fourth, with no license text beside it, it adds nothing. A missing part takes its separator
// with it.
TEST_F(PackLibrary, LicenceLinesAndLinkEntries) {
  const struct {
    const char* manifest;
    const char* line;
  } cases[] = {
      {R"({"id": "a", "provider": "North Tiles", "license": "CC0"})", "By North Tiles \u00B7 CC0 (public domain)"},
      {R"({"id": "a", "license": "Custom", "licence": "CC0-1.0"})", "CC0 (public domain)"},
      {R"({"id": "a", "provider": "Ann", "license": "CC-BY 4.0"})", "By Ann \u00B7 CC-BY 4.0"},
      {R"({"id": "a", "provider": "Ann", "licence": "CC0-1.0"})", "By Ann"},
      {R"({"id": "a"})", ""},
  };
  // The rows share the id "a", so each add replaces the entry of the row before and no reset is
  // needed.
  for (const auto& c : cases) {
    ASSERT_TRUE(addPack(c.manifest));
    EXPECT_EQ(licenceLine(*find("a")), c.line) << c.manifest;
  }
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest", "provider": "North Tiles"})"));
  // The version and revision are the defaults, "1.0" and 1. The provider is not part of the link
  // entry.
  EXPECT_EQ(refJson(*find("forest")), R"({"id":"forest","title":"Forest","version":"1.0","revision":1})");
  ASSERT_TRUE(addPack(R"({"id": "q\"x", "title": "Q", "version": "2", "revision": -3})"));
  // A quote is allowed in an id, so it must be escaped again on writing or the entry would not be
  // valid JSON.
  EXPECT_EQ(refJson(*find("q\"x")), R"({"id":"q\"x","title":"Q","version":"2","revision":-3})");
}

TEST_F(PackLibrary, CreditLinesFollowTheGivenIds) {
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest", "author": "Ann", "license": "CC-BY 4.0",
      "sourceURL": "https://ann.example", "creditRequired": true})"));
  ASSERT_TRUE(addPack(R"({"id": "caves", "title": "Caves", "credit": "Caves by Bo, CC0"})"));
  ASSERT_TRUE(addPack(R"({"id": "plain", "title": "Plain"})"));
  // The lines keep the order of the ids, not the title order, and an unknown id is passed over. A
  // pack's own "credit" text stands in place of the line made from title, author, licence and
  // address.
  EXPECT_EQ(creditsText({"caves", "unknown", "forest", "plain"}),
            "- Caves by Bo, CC0\n"
            "- Forest by Ann, CC-BY 4.0 <https://ann.example> (credit required by its licence)\n"
            "- Plain\n");
  EXPECT_EQ(creditsText({}), "");
}

}  // namespace
}  // namespace tvu::packs
