// The entry reader: finding the end record, the exact name match, both methods, and
// untrusted sizes that must be refused before anything is read or allocated.
#include "shells/linux/thumbnail/archive_entry.h"

#include <gtest/gtest.h>

#include "shells/linux/thumbnail/tests/archive_fixtures.h"

namespace {

using namespace tavlo_thumbnail;
using namespace tavlo_thumbnail_test;
using tavlo_test::ZipMethod;

std::optional<std::vector<std::uint8_t>> readCover(const std::vector<std::uint8_t>& archive,
                                                   std::vector<ReadRecord>* log = nullptr) {
  return ArchiveEntry::read("cover.png", memorySource(archive, log), kMaxEntryBytes);
}

TEST(ArchiveEntryTest, ReadsStoredAndDeflatedEntries) {
  const std::vector<std::uint8_t> png = tavlo_test::writePng(100, 50, patternPixels(100, 50));
  for (ZipMethod method : {ZipMethod::stored, ZipMethod::deflate}) {
    const auto cover = readCover(coverArchive(png, method));
    ASSERT_TRUE(cover) << static_cast<int>(method);
    EXPECT_EQ(*cover, png);
  }
  const auto empty = readCover(coverArchive({}, ZipMethod::deflate));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ArchiveEntryTest, MatchesTheWholeNameExactly) {
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(4, 4);
  for (const char* name : {"folder/cover.png", "Cover.png", "cover.pn", "cover.png2", ""}) {
    EXPECT_FALSE(readCover(coverArchive(png, ZipMethod::stored, name))) << name;
  }
  EXPECT_TRUE(ArchiveEntry::read("folder/cover.png", memorySource(coverArchive(png, ZipMethod::stored, "folder/cover.png")), kMaxEntryBytes));
}

TEST(ArchiveEntryTest, FindsTheEndRecordBehindTheLongestComment) {
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(4, 4);
  const std::string longest(65535, 'c');
  EXPECT_TRUE(readCover(coverArchive(png, ZipMethod::stored, "cover.png", longest)));

  // One byte more puts the end record 65,558 bytes from the end, outside the searched tail.
  std::vector<std::uint8_t> far = coverArchive(png, ZipMethod::stored, "cover.png", longest);
  far.push_back('x');
  EXPECT_FALSE(readCover(far));
}

// Archive B placed inside the comment of archive A: B's end record is nearer the end,
// so B's directory is read.
TEST(ArchiveEntryTest, TheEndRecordNearestTheEndWins) {
  const std::vector<std::uint8_t> red = tavlo_test::solidPng(2, 2, 0xFF0000FFu);
  const std::vector<std::uint8_t> blue = tavlo_test::solidPng(3, 3, 0x0000FFFFu);
  std::vector<std::uint8_t> outer = coverArchive(red);
  std::vector<std::uint8_t> inner = coverArchive(blue);
  // B's offsets count from the start of the combined file.
  const std::uint32_t base = static_cast<std::uint32_t>(outer.size());
  const std::size_t innerEnd = endRecordAt(inner);
  const std::uint32_t innerDirectory = u32At(inner, innerEnd + 16);
  std::size_t at = innerDirectory;
  for (int i = 0; i < 2; ++i) {
    putU32(inner, at + 42, u32At(inner, at + 42) + base);
    at += 46 + (inner[at + 28] | (inner[at + 29] << 8));
  }
  putU32(inner, innerEnd + 16, innerDirectory + base);
  outer[outer.size() - 2] = static_cast<std::uint8_t>(inner.size() & 0xFF);
  outer[outer.size() - 1] = static_cast<std::uint8_t>(inner.size() >> 8);
  outer.insert(outer.end(), inner.begin(), inner.end());

  const auto cover = readCover(outer);
  ASSERT_TRUE(cover);
  EXPECT_EQ(*cover, blue);
}

TEST(ArchiveEntryTest, RefusesADeflatedEntryShorterThanAnnounced) {
  const std::vector<std::uint8_t> png = tavlo_test::solidPng(8, 8);
  tavlo_test::ZipWriter writer;
  writer.add({.name = "cover.png",
              .data = png,
              .method = ZipMethod::deflate,
              .uncompressedSize = static_cast<std::uint32_t>(png.size() + 1)});
  EXPECT_FALSE(readCover(writer.finish()));
}

// The sizes an archive announces, replaced; none may lead to a read or an allocation
// beyond the file.
TEST(ArchiveEntryTest, RefusesSizesBeyondTheFileBeforeReading) {
  const std::vector<std::uint8_t> small = coverArchive(tavlo_test::bytesOf("tiny"));
  ASSERT_LT(small.size(), 300u);
  const std::size_t entry = lastDirectoryEntryAt(small, 9);
  struct Lie {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  const Lie lies[] = {
      {"directory size", endRecordAt(small) + 12, 0xFFFFFFFFu},
      {"directory offset", endRecordAt(small) + 16, 0xFFFFFFF0u},
      {"compressed size", entry + 20, 0xFFFFFFFFu},
      {"uncompressed size", entry + 24, 0xFFFFFFFFu},
      {"local header offset", entry + 42, 0xFFFFFFF0u},
      {"70 MiB entry", entry + 20, 70u * 1024 * 1024},
  };
  for (const Lie& lie : lies) {
    std::vector<std::uint8_t> archive = small;
    putU32(archive, lie.at, lie.value);
    if (lie.at == entry + 20) putU32(archive, entry + 24, lie.value);
    std::vector<ReadRecord> log;
    EXPECT_FALSE(readCover(archive, &log)) << lie.what;
    for (const ReadRecord& read : log) {
      EXPECT_LE(read.offset + read.count, archive.size()) << lie.what;
    }
  }
  // Honest, the same archive reads with one read each of the tail, directory, header and data.
  std::vector<ReadRecord> log;
  EXPECT_TRUE(readCover(small, &log));
  EXPECT_EQ(log.size(), 4u);
}

// A small archive can inflate to a large entry: above the limit it is refused, whole as it is.
TEST(ArchiveEntryTest, RefusesEntriesAnnouncedAboveTheLimit) {
  constexpr std::size_t kMiB = 1024 * 1024;
  for (const std::size_t size : {std::size_t{1} * kMiB, std::size_t{70} * kMiB}) {
    tavlo_test::ZipWriter writer;
    writer.add({.name = "cover.png", .data = std::vector<std::uint8_t>(size), .method = ZipMethod::deflate});
    const std::vector<std::uint8_t> archive = writer.finish();
    const auto cover = readCover(archive);
    EXPECT_EQ(cover.has_value(), size <= kMaxEntryBytes) << size;
    if (cover) {
      EXPECT_EQ(cover->size(), size);
    }
  }
}

TEST(ArchiveEntryTest, SmallAndOddArchivesReadAsTheyShould) {
  // The directory entry of "cover.png", the archive's second and last.
  const auto method12 = [] {
    auto archive = coverArchive(tavlo_test::bytesOf("pixels"));
    archive[lastDirectoryEntryAt(archive, 9) + 10] = 12;
    return archive;
  }();
  const struct {
    const char* what;
    std::vector<std::uint8_t> archive;
    std::optional<std::string> entry;
  } cases[] = {
      {"21 bytes", std::vector<std::uint8_t>(21, 'P'), std::nullopt},
      {"an archive without entries", tavlo_test::ZipWriter().finish(), std::nullopt},
      {"a stored empty entry", coverArchive({}), std::string()},
      {"method 12", method12, std::nullopt},
      // The later signature is the end record, and its fields lead nowhere.
      {"an end record signature in the comment",
       coverArchive(tavlo_test::bytesOf("pixels"), ZipMethod::stored, "cover.png",
                    std::string("PK\x05\x06") + std::string(18, '\xFF')),
       std::nullopt},
      // As the players and the editor refuse it: which of the two is the cover is no reader's to pick.
      {"two entries of the name", tavlo_test::ZipWriter().add("cover.png", "first").add("cover.png", "second").finish(),
       std::nullopt},
      {"another name twice",
       tavlo_test::ZipWriter().add("main.py", "a").add("cover.png", "pixels").add("main.py", "b").finish(),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ReadRecord> log;
    const auto cover = readCover(c.archive, &log);
    ASSERT_EQ(cover.has_value(), c.entry.has_value());
    if (cover) {
      EXPECT_EQ(std::string(cover->begin(), cover->end()), *c.entry);
    }
    EXPECT_LE(log.size(), 5u);
  }
}

// A deflated entry can announce far more than its few bytes could ever hold:
// refused from the directory alone, before its header or data is read.
TEST(ArchiveEntryTest, RefusesADeflatedEntryBeyondWhatDeflateCanExpand) {
  tavlo_test::ZipWriter writer;
  writer.add({.name = "cover.png", .data = std::vector<std::uint8_t>(1 << 20), .method = ZipMethod::deflate});
  const std::vector<std::uint8_t> honest = writer.finish();
  const std::size_t entry = lastDirectoryEntryAt(honest, 9);
  const std::uint64_t compressed = u32At(honest, entry + 20);
  constexpr std::uint64_t kBound = 0xFFFFFFFFull;
  EXPECT_TRUE(ArchiveEntry::read("cover.png", memorySource(honest), kBound));
  for (const std::uint32_t claimed : {static_cast<std::uint32_t>(compressed * kMaxDeflateRatio + 1), 0xFFFFFFFFu}) {
    std::vector<std::uint8_t> archive = honest;
    putU32(archive, entry + 24, claimed);
    std::vector<ReadRecord> log;
    EXPECT_FALSE(ArchiveEntry::read("cover.png", memorySource(archive, &log), kBound)) << claimed;
    EXPECT_EQ(log.size(), 2u) << claimed;  // the tail and the directory
  }
}

TEST(ArchiveEntryTest, RefusesWhatIsNoArchive) {
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      tavlo_test::bytesOf("PK\x05\x06 too short"),
      tavlo_test::bytesOf("just some text that is long enough to search through"),
  };
  for (const auto& input : inputs) EXPECT_FALSE(readCover(input)) << input.size();
  // A directory entry with a wrong signature, and a name running past the directory.
  std::vector<std::uint8_t> archive = coverArchive(tavlo_test::bytesOf("x"));
  const std::size_t entry = lastDirectoryEntryAt(archive, 9);
  std::vector<std::uint8_t> badSignature = archive;
  badSignature[entry] = 'Q';
  EXPECT_FALSE(readCover(badSignature));
  std::vector<std::uint8_t> longName = archive;
  longName[entry + 28] = 0xFF;
  EXPECT_FALSE(readCover(longName));
}

}  // namespace
