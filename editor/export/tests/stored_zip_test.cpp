// The stored ZIP writer byte by byte, its MS-DOS stamps, its limits, and
// reading archives back, also through python3's zipfile.
#include "editor/export/stored_zip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test-support/zip_writer.h"

namespace tvu::exporter {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds archives with zipStored and checks them in three ways: at fixed offsets, through unzip,
// and through python3, so that writer and reader cannot share a mistake unseen. The offset helpers
// do no bounds check, which is why a test asserts the archive's size before reading fields. The
// refusal tests feed unzip with damaged bytes and with archives from the test ZipWriter, which can
// declare sizes and names that a normal archive would not have. The MS-DOS stamps are tested on
// their own through dosDateTime.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Lowest byte first, so 50 4B 03 04 gives 0x04034B50. The top byte is widened before its shift
// because a byte of 0x80 or more would not fit a signed int at bit 24.
uint32_t u32At(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t u16At(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

// python3's zipfile verdict, then each entry's name and bytes as hex, one line each.
std::string pythonListing(const Bytes& archive) {
  const char* base = std::getenv("TEST_TMPDIR");
  // The process id keeps test processes that run side by side from writing the same file.
  const std::string file = std::string(base ? base : "/tmp") + "/stored-zip-" + std::to_string(::getpid()) + ".zip";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before python3 opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  // Error output is joined to the listing, so a missing python3 or a traceback shows up in the
  // failed comparison. testzip returns the first entry with a wrong checksum, or None.
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(\"bad\" if z.testzip() else \"clean\")\n"
      "for i in z.infolist(): print(i.filename, z.read(i).hex())' " +
      file + " 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  std::remove(file.c_str());
  return out;
}

TEST(StoredZip, TwoEntriesAreLaidOutByteByByte) {
  const Bytes archive = zipStored({{"a.txt", bytesOf("abc")}, {"b/", {}}}, 0);
  ASSERT_EQ(archive.size(), 191u);
  // A local header takes 30 bytes, then come the name (5) and the data (3), so the second entry
  // starts at 38. With its header and two-byte name, the directory follows at 70.
  const size_t second = 30 + 5 + 3;
  const size_t directory = second + 30 + 2;
  EXPECT_EQ(directory, 70u);
  EXPECT_EQ(u32At(archive, 0), 0x04034B50u);
  // Bit 11 of the flags marks the names as UTF-8.
  EXPECT_EQ(u16At(archive, 6), 0x0800);
  EXPECT_EQ(u16At(archive, 10), 0);       // time
  EXPECT_EQ(u16At(archive, 12), 0x0021);  // 1980-01-01
  EXPECT_EQ(u32At(archive, 14), 0x352441C2u);
  EXPECT_EQ(u32At(archive, 18), 3u);
  EXPECT_EQ(std::string(archive.begin() + 30, archive.begin() + 38), "a.txtabc");
  EXPECT_EQ(u32At(archive, second), 0x04034B50u);
  EXPECT_EQ(u16At(archive, second + 12), 0x0021);
  EXPECT_EQ(u32At(archive, directory), 0x02014B50u);
  // The high byte 3 names Unix as the host, which lets the attributes below carry a Unix mode.
  EXPECT_EQ(u16At(archive, directory + 4), 0x0315);
  // The upper half is 0x81A4, octal 100644: a regular file its owner may write and others may
  // read.
  EXPECT_EQ(u32At(archive, directory + 38), 0x81A40000u);
  EXPECT_EQ(u32At(archive, directory + 46 + 5 + 42), second) << "the second entry's local offset";
  // The end record is 22 bytes without a comment. The directory before it takes 46 + 5 for the
  // first entry and 46 + 2 for the second, 99 in total, which makes 70 + 99 + 22 = 191.
  const size_t end = archive.size() - 22;
  EXPECT_EQ(end, 70u + 99u);
  EXPECT_EQ(u32At(archive, end), 0x06054B50u);
  EXPECT_EQ(u16At(archive, end + 10), 2);
  EXPECT_EQ(u32At(archive, end + 12), 99u);
  EXPECT_EQ(u32At(archive, end + 16), 70u);

  std::vector<Entry> read;
  ASSERT_TRUE(unzip(archive.data(), archive.size(), &read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "a.txt");
  EXPECT_EQ(read[0].bytes, bytesOf("abc"));
  EXPECT_EQ(read[1].name, "b/");
  EXPECT_TRUE(read[1].bytes.empty());
  EXPECT_EQ(pythonListing(archive), "clean\na.txt 616263\nb/ \n");
}

TEST(StoredZip, LimitsOfAnArchiveWithoutZip64) {
  const Bytes empty = zipStored({}, 1700000000);
  ASSERT_EQ(empty.size(), 22u);
  EXPECT_EQ(u32At(empty, 0), 0x06054B50u);
  // The old entry shows that unzip empties the list even when the archive has nothing to add.
  std::vector<Entry> read{{"stale", {}}};
  EXPECT_TRUE(unzip(empty.data(), empty.size(), &read));
  EXPECT_TRUE(read.empty());

  // The entry count and the name length are 16-bit fields, so 65535 is the most they hold. Refusal
  // is an empty result, which differs from the 22 bytes of an archive without entries.
  EXPECT_TRUE(zipStored(std::vector<Entry>(65536, Entry{"x", {}}), 0).empty());
  EXPECT_FALSE(zipStored(std::vector<Entry>(65535, Entry{"x", {}}), 0).empty());
  EXPECT_TRUE(zipStored({{std::string(65536, 'n'), {}}}, 0).empty());
}

TEST(StoredZip, DosStampsCountInUtcAndHoldTheYear) {
  // The date packs the years since 1980, the month and the day; the clock packs hours, minutes and
  // half seconds. For 2023-11-14 that is 43 << 9 | 11 << 5 | 14 = 0x576E. Years outside 1980 to
  // 2099 are held at the nearer end while month, day and time stay, so 1975 stores 0 and 2150
  // stores 119.
  const struct {
    int64_t time;
    uint16_t date, clock;
  } cases[] = {
      {1700000000, 0x576E, 0xB1AA},                           // 2023-11-14 22:13:20
      {170000000, (0 << 9) | (5 << 5) | 22, (14 << 11) | (13 << 5) | 10},  // 1975-05-22 14:13:20
      {5680281600 + 86400 * 40, (119 << 9) | (2 << 5) | 10, 0},            // 2150-02-10
      {-2, (0 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},        // 1969-12-31 23:59:58
  };
  for (const auto& c : cases) {
    uint16_t date = 0;
    uint16_t clock = 0;
    dosDateTime(c.time, &date, &clock);
    EXPECT_EQ(date, c.date) << c.time;
    EXPECT_EQ(clock, c.clock) << c.time;
  }
}

TEST(StoredZip, ReadingStopsAtWhatCannotBeRead) {
  std::vector<Entry> read;
  EXPECT_FALSE(unzip(nullptr, 5, &read));
  // It starts with a local header's signature, but there is no end record to find the directory
  // by.
  const Bytes junk = bytesOf("PK\x03\x04 not an archive");
  EXPECT_FALSE(unzip(junk.data(), junk.size(), &read));
  Bytes archive = zipStored({{"a.txt", bytesOf("abc")}, {"b.txt", bytesOf("def")}}, 0);
  ASSERT_GT(archive.size(), 70u);
  archive[38 + 30 + 5] ^= 0xFF;  // b.txt's first byte: its CRC no longer matches
  EXPECT_FALSE(unzip(archive.data(), archive.size(), &read));
  ASSERT_EQ(read.size(), 1u) << "the entries read before stay";
  EXPECT_EQ(read[0].name, "a.txt");

  // Declared sizes that together would fill memory are refused before any extraction.
  tavlo_test::ZipWriter huge;
  for (int i = 0; i < 5; ++i) {
    tavlo_test::ZipWriterEntry entry{"big" + std::to_string(i), tavlo_test::bytesOf("q")};
    // Each entry holds one byte but declares 250 MiB, 1250 MiB for the five. The list still has
    // a.txt from the call before, so the check for empty also shows that it was cleared.
    entry.uncompressedSize = 250u << 20;
    huge.add(entry);
  }
  const Bytes declared = huge.finish();
  EXPECT_FALSE(unzip(declared.data(), declared.size(), &read));
  EXPECT_TRUE(read.empty());

  // Names that would leave the folder are never listed.
  tavlo_test::ZipWriter unsafe;
  unsafe.add("../escape.txt", "x");
  unsafe.add("/abs.txt", "y");
  unsafe.add("ok.txt", "z");
  const Bytes hostile = unsafe.finish();
  // Skipping such names is not a failure: the call succeeds and lists the one name left.
  ASSERT_TRUE(unzip(hostile.data(), hostile.size(), &read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "ok.txt");
}

}  // namespace
}  // namespace tvu::exporter
