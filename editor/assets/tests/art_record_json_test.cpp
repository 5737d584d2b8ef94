// The "art" member of the settings read into a record and written back over
// what was read, and the role questions asked of a record that stores no roles.
#include <gtest/gtest.h>

#include <string>

#include "editor/assets/art_record.h"
#include "editor/project/game_session.h"

namespace tvu::art {
namespace {

// Shortens the call for tests that have the settings as text, without a session.
bool read(const std::string& text, Record* out) { return readRecord(text.data(), text.size(), out); }

TEST(ArtRecordRead, SeedsAreWholeNumbersInRangeElseZero) {
  // The largest 32-bit number still fits and 7.9 is cut to 7. Negative or larger numbers become 0
  // rather than wrapping round, and so does a number written as text.
  const struct {
    const char* seed;
    uint32_t expected;
  } cases[] = {{"4294967295", 4294967295u}, {"7.9", 7}, {"-1", 0}, {"1e10", 0}, {"\"5\"", 0}};
  for (const auto& c : cases) {
    Record record;
    ASSERT_TRUE(read(std::string(R"({"art":{"style":"pixel","seed":)") + c.seed + "}}", &record)) << c.seed;
    EXPECT_EQ(record.seed, c.expected) << c.seed;
  }
}

TEST(ArtRecordRead, BadTextOrStyleLeavesAFreshRecord) {
  // A record needs a known style. Without one the whole member is refused, even when its seed and
  // files are fine.
  const char* cases[] = {
      "", "not json", "[]", R"({"other":1})", R"({"art":3})",
      R"({"art":{"style":"watercolour","seed":4,"files":{"hero.png":"sha256:00"}}})", R"({"art":{"seed":4}})",
  };
  for (const char* text : cases) {
    Record record;
    // Filled in beforehand to show that a failed read clears what the record held before.
    record.seed = 9;
    record.files = {{"x.png", "h"}};
    EXPECT_FALSE(read(text, &record)) << text;
    EXPECT_FALSE(record.valid);
    EXPECT_EQ(record.seed, 0u);
    EXPECT_TRUE(record.files.empty());
    EXPECT_EQ(record.palette, "tavlo16");
    EXPECT_EQ(record.kept.type, JsonType::Null);
  }
}

TEST(ArtRecordRead, FilesAreTextMembersInNameOrderAndFromSkipsUnknownStyles) {
  Record record;
  // Each odd value costs only itself: the coin's hash is a number and is skipped, the palette
  // falls back to the default, and slime.png loses its own style but stays listed.
  ASSERT_TRUE(read(R"({"art":{"style":"generated","palette":3,"files":{"slime.png":"sha256:b","coin.png":7,"hero.png":"sha256:a"},
      "from":{"hero.png":{"style":"flat","seed":12},"slime.png":{"style":"oil"}}}})",
                   &record));
  EXPECT_TRUE(record.valid);
  EXPECT_EQ(record.style, uint32_t{kGenerated});
  EXPECT_EQ(record.palette, "tavlo16");
  ASSERT_EQ(record.files.size(), 2u);
  // Files are sorted by name, whatever their order in the text.
  EXPECT_EQ(record.files[0].name, "hero.png");
  EXPECT_EQ(record.files[1].name, "slime.png");
  ASSERT_NE(record.hash("slime.png"), nullptr);
  EXPECT_EQ(*record.hash("slime.png"), "sha256:b");
  EXPECT_EQ(record.hash("coin.png"), nullptr);
  EXPECT_EQ(record.styleOf("hero.png"), uint32_t{kFlat});
  EXPECT_EQ(record.seedOf("hero.png"), 12u);
  // With its "oil" entry skipped, the slime follows the project's style again.
  EXPECT_EQ(record.styleOf("slime.png"), uint32_t{kGenerated});
}

TEST(ArtRecordRead, WithoutRolesOnlyHouseSheetsGetOne) {
  Record record;
  // There is no role list, so roles come from the file names. Only hero.png matches a house sheet;
  // the other two stay listed as files without a role.
  ASSERT_TRUE(read(R"({"art":{"style":"pixel","files":{"hero.png":"sha256:a","mine.png":"sha256:b","a.png":"x"}}})",
                   &record));
  ASSERT_EQ(record.roles.size(), 1u);
  EXPECT_EQ(record.roles[0].role, "hero");
  EXPECT_NE(record.roles[0].house, nullptr);
  EXPECT_TRUE(canMake(record, "hero.png", kPixel));
  Image image;
  EXPECT_TRUE(makeRole(record, "hero.png", kPlaceholders, 1, &image));
  EXPECT_EQ(image.file, "hero.png");
  EXPECT_FALSE(canMake(record, "mine.png", kGenerated));
  // When there is no role to draw, the image passed in must stay empty.
  Image untouched;
  EXPECT_FALSE(makeRole(record, "mine.png", kGenerated, 1, &untouched));
  EXPECT_TRUE(untouched.rgba.empty());
  const std::vector<uint8_t> bytes = {1};
  // The listed hash isn't that of these bytes, so the file is edited even though nothing could
  // redraw it.
  EXPECT_EQ(fileState(record, "mine.png", &bytes), kEdited);
  EXPECT_EQ(fileState(record, "mine.png", nullptr), kMissing);
  // Not being listed is checked before the bytes, so an unknown file without bytes is not called
  // missing.
  EXPECT_EQ(fileState(record, "other.png", nullptr), kNotListed);
}

TEST(ArtRecordRead, AStoredListNamesTheRolesAndARejectedOneKeepsTheRecord) {
  Record record;
  ASSERT_TRUE(read(R"({"art":{"style":"generated","roles":[{"role":"hero","file":"me.png"}]}})", &record));
  ASSERT_EQ(record.roles.size(), 1u);
  EXPECT_EQ(record.role("me.png")->role, "hero");
  // Roles are found by their file's name, and the hero's file is now me.png.
  EXPECT_EQ(record.role("hero.png"), nullptr);
  // The list's only role has no name, so the list is refused but the record still counts. The
  // roles are not guessed from hero.png instead, and the ones from the read before are gone.
  ASSERT_TRUE(read(R"({"art":{"style":"generated","roles":[{"nothing":1}],"files":{"hero.png":"h"}}})", &record));
  EXPECT_TRUE(record.valid);
  EXPECT_TRUE(record.roles.empty());
}

TEST(ArtRecordWrite, UnknownMembersKeepTheirPlaceAndListsAreRebuilt) {
  Record record;
  // "note" is a member the editor doesn't know, and the order isn't the one a fresh record would
  // be written in.
  ASSERT_TRUE(read(R"({"art":{"note":"mine","style":"pixel","files":{"b.png":"2","a.png":"1"},"from":{"a.png":{"style":"flat","seed":3}},"seed":4}})",
                   &record));
  // Known members are rewritten where they stood, files in name order, and the missing palette is
  // added at the end.
  EXPECT_EQ(writeRecord(record),
            R"({"note":"mine","style":"pixel","files":{"a.png":"1","b.png":"2"},"from":{"a.png":{"style":"flat","seed":3}},"seed":4,"palette":"tavlo16"})");
  record.from.clear();
  // The largest seed must be written out as a whole number, without an exponent or lost digits, so
  // that it reads back the same.
  record.seed = 4294967295u;
  const std::string text = writeRecord(record);
  EXPECT_EQ(text, R"({"note":"mine","style":"pixel","files":{"a.png":"1","b.png":"2"},"seed":4294967295,"palette":"tavlo16"})");
  Record again;
  // Reading the written text and writing it again must change nothing, or every save would alter
  // the settings.
  ASSERT_TRUE(read("{\"art\":" + text + "}", &again));
  EXPECT_EQ(writeRecord(again), text);
}

TEST(ArtRecordWrite, AMemberNamedTwiceIsWrittenOnceAsRead) {
  // The reader takes the first "from" (no object: no entries); a second must not come back once it is dropped.
  Record record;
  // The second "from" holds a proper entry on purpose. If only the first were removed, the next
  // read would find the second and give a.png a style it never had in this record.
  ASSERT_TRUE(read(R"({"art":{"from":"x","style":"pixel","seed":1,"seed":2,"from":{"a.png":{"style":"flat"}}}})",
                   &record));
  EXPECT_TRUE(record.from.empty());
  const std::string text = writeRecord(record);
  // The first seed wins and is written once, the empty "from" is left out, and the missing palette
  // and files are added at the end.
  EXPECT_EQ(text, R"({"style":"pixel","seed":1,"palette":"tavlo16","files":{}})");
  Record again;
  ASSERT_TRUE(read("{\"art\":" + text + "}", &again));
  EXPECT_TRUE(again.from.empty());
  EXPECT_EQ(again.seed, 1u);
}

TEST(ArtRecordWrite, AStoredRoleGainsAFileWhenRenamedAndLosesItWhenRenamedBack) {
  Record record;
  ASSERT_TRUE(read(R"({"art":{"style":"generated","seed":1,"roles":[{"role":"hero"},{"role":"coin","file":"gold.png"}]}})",
                   &record));
  ASSERT_EQ(record.roles.size(), 2u);
  record.roles[0].file = "player.png";
  // The coin's file now equals its default name, so its "file" member goes, while the hero's no
  // longer does and gains one.
  record.roles[1].file = "coin.png";
  const std::string renamed = writeRecord(record);
  EXPECT_NE(renamed.find(R"("roles":[{"role":"hero","file":"player.png"},{"role":"coin"}])"), std::string::npos)
      << renamed;
  Record again;
  ASSERT_TRUE(read("{\"art\":" + renamed + "}", &again));
  // Back at its default name, the hero loses the member again, so renaming there and back leaves
  // the stored list as it was.
  again.roles[0].file = "hero.png";
  EXPECT_NE(writeRecord(again).find(R"("roles":[{"role":"hero"},{"role":"coin"}])"), std::string::npos);
}

TEST(ArtRecordWrite, AFreshRecordWritesNoRolesOrFrom) {
  Record record;
  record.style = kFlat;
  // Given out of order because writing sorts them. With nothing read before, the members come in
  // the fixed order style, seed, palette, files.
  record.files = {{"z.png", "h2"}, {"y.png", "h1"}};
  EXPECT_EQ(writeRecord(record), R"({"style":"flat","seed":0,"palette":"tavlo16","files":{"y.png":"h1","z.png":"h2"}})");
}

TEST(ArtRecordSession, TheSessionsSettingsHoldTheRecordAndCountsFollowTheBytes) {
  game::Session session;
  Record record;
  // A session without settings has no record, which is an answer and not an error.
  EXPECT_FALSE(readRecord(session, &record));
  const std::vector<uint8_t> hero = {1, 2}, coin = {3};
  // The listed hashes are those of the bytes 1, 2 for the hero and 3 for the coin; gem.png is
  // listed but never stored.
  const std::string settings = R"({"name":"x","art":{"style":"placeholders","files":{"hero.png":")" + hashOf(hero) +
                               R"(","coin.png":")" + hashOf(coin) + R"(","gem.png":"sha256:0"}}})";
  session.setFile("settings.tavloproj", reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
  session.setFile("hero.png", hero.data(), hero.size());
  const std::vector<uint8_t> edited = {4};
  // The coin's file holds 4 where the record expects the hash of 3, so it counts as edited.
  session.setFile("coin.png", edited.data(), edited.size());
  ASSERT_TRUE(readRecord(session, &record));
  const Counts c = counts(session, record);
  EXPECT_EQ(c.unchanged, 1u);
  EXPECT_EQ(c.edited, 1u);
  EXPECT_EQ(c.missing, 1u);
  EXPECT_TRUE(isPlaceholder(record, "hero.png", session.file("hero.png")));
  // The project's style is placeholders, but an edited picture is the user's own and no longer
  // counts as one.
  EXPECT_FALSE(isPlaceholder(record, "coin.png", session.file("coin.png")));
}

}  // namespace
}  // namespace tvu::art
