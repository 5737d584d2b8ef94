// The ZIP writer: what it writes reads back with our reader and with python3's
// zipfile, and what an archive without ZIP64 cannot hold is refused whole.
#include "platform/zip/zip_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/zip/zip_archive.h"
#include "test-support/zip_writer.h"

namespace tavlo_zip {
namespace {

using Bytes = std::vector<std::uint8_t>;

using tavlo_test::bytesOf;

// 2026-03-04 05:06:08 in DOS form.
constexpr std::uint32_t kSomeTime = ((46u << 9 | 3u << 5 | 4u) << 16) | (5u << 11 | 6u << 5 | 4u);

// Adds the files in the order given, all under one fixed time, so that listings can be compared as
// text. The checks are EXPECT because ASSERT returns without a value and does not compile in a
// function that returns one.
Bytes archiveOf(const std::vector<std::pair<std::string, std::string>>& files, int level) {
  ZipWriter writer(kSomeTime);
  for (const auto& [name, text] : files) {
    const std::optional<PackedEntry> packed = packEntry(bytesOf(text), level);
    EXPECT_TRUE(packed.has_value());
    EXPECT_TRUE(writer.add(name, *packed));
  }
  return writer.finish();
}

// What python3's zipfile says of the archive: testzip()'s verdict, then each
// entry's name, size and date_time, one line each.
std::string pythonListing(const Bytes& archive) {
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  const char* base = std::getenv("TEST_TMPDIR");
  const std::string file = std::string(base ? base : "/tmp") + "/zip-writer-" + std::to_string(::getpid()) + ".zip";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before python3 opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()),
                                              static_cast<std::streamsize>(archive.size()));
  // The shell passes the script in single quotes, so the script itself may use only double quotes.
  // Errors are folded into the output, so a python3 failure shows up in the comparison. testzip()
  // returns None when each CRC matches, which prints "clean".
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(\"bad\" if z.testzip() else \"clean\")\n"
      "for i in z.infolist(): print(i.filename, i.file_size, i.date_time)' " +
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

// Runs once with stored and once with deflated entries; the listings must be the same, since they
// show only uncompressed sizes.
TEST(ZipWriter, EntriesReadBackInOrderWithTheirContent) {
  const std::string big(100000, 'q');
  for (const int level : {0, kDefaultDeflateLevel}) {
    SCOPED_TRACE(level);
    const Bytes archive = archiveOf({{"b.txt", "bee"}, {"a/deep/x.py", "print(1)\n"}, {"empty", ""}, {"big", big}}, level);
    const std::optional<ZipArchive> read = ZipArchive::open(archive);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->entries().size(), 4u);
    EXPECT_EQ(read->entries()[0].name, "b.txt");
    EXPECT_EQ(read->entries()[1].name, "a/deep/x.py");
    // Method 0 is stored and 8 is deflate. At the default level even the three bytes of "bee" are
    // written as deflate.
    EXPECT_EQ(read->entries()[0].method, level == 0 ? 0 : 8);
    EXPECT_EQ(read->read("a/deep/x.py"), bytesOf("print(1)\n"));
    // An empty file must come back as an empty vector, which differs from the empty optional of a
    // failed read.
    EXPECT_EQ(read->read("empty"), Bytes{});
    EXPECT_EQ(read->read("big"), bytesOf(big));
    EXPECT_EQ(pythonListing(archive),
              "clean\n"
              "b.txt 3 (2026, 3, 4, 5, 6, 8)\n"
              "a/deep/x.py 9 (2026, 3, 4, 5, 6, 8)\n"
              "empty 0 (2026, 3, 4, 5, 6, 8)\n"
              "big 100000 (2026, 3, 4, 5, 6, 8)\n");
  }
  EXPECT_LT(archiveOf({{"big", big}}, kDefaultDeflateLevel).size(), big.size() / 10);
}

// A name read from another tool's archive in code page 437 comes back as UTF-8,
// so writing it again gives an archive every reader takes; a name that is no
// UTF-8 at all is never flagged as UTF-8.
TEST(ZipWriter, NamesFromOtherToolsAreWrittenSoOtherReadersTakeThem) {
  const Bytes foreign = tavlo_test::ZipWriter().add("Caf\x82.py", "print(1)\n").finish();
  const std::optional<ZipArchive> read = ZipArchive::open(foreign);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->entries().size(), 1u);
  const std::string name = read->entries()[0].name;
  EXPECT_EQ(name, "Caf\u00E9.py");
  // Python decodes a name without the UTF-8 flag as code page 437, so the right name in its
  // listing also shows that the flag was written.
  EXPECT_EQ(pythonListing(archiveOf({{name, "print(1)\n"}}, 0)), "clean\nCaf\u00E9.py 9 (2026, 3, 4, 5, 6, 8)\n");

  const std::string notUtf8 = "Caf\x82.py";
  const Bytes raw = archiveOf({{notUtf8, "x"}, {"Caf\u00E9.py", "y"}}, 0);
  // The stored name is 7 bytes and its content 1, so the second local header starts at 30 + 7 + 1
  // = 38.
  const std::size_t second = 30 + notUtf8.size() + 1;  // after the first local header, its name and its byte
  // The flags are the two bytes at 6 and 7, low byte first, so bit 11 is 0x08 in the second of
  // them.
  EXPECT_EQ(raw[7] & 0x08, 0) << "the name that is no UTF-8 is not flagged";
  EXPECT_EQ(raw[second + 7] & 0x08, 0x08) << "the UTF-8 name is";
}

TEST(ZipWriter, AStoredEntryWithItsKnownCrcWritesWhatItsPackedFormWrites) {
  const Bytes wav = bytesOf(std::string(5000, 'w') + "RIFF");
  ZipWriter packed(kSomeTime);
  ASSERT_TRUE(packed.add("a.wav", *packEntry(wav, 0)));
  ZipWriter direct(kSomeTime);
  // The name counts twice because a ZIP holds it in the local header and again in the directory.
  direct.reserve(wav.size() + 2 * std::string("a.wav").size(), 1);
  ASSERT_TRUE(direct.addStored("a.wav", wav, crc32Of(wav)));
  const Bytes archive = direct.finish();
  EXPECT_EQ(archive, packed.finish());
  EXPECT_EQ(ZipArchive::open(archive)->read("a.wav"), wav);

  // addStored takes the CRC as given and still succeeds with a wrong one; the mismatch comes out
  // only when the entry is read.
  ZipWriter wrong(kSomeTime);
  ASSERT_TRUE(wrong.addStored("a.wav", wav, crc32Of(wav) ^ 1));
  const Bytes damaged = wrong.finish();
  EXPECT_FALSE(ZipArchive::open(damaged)->read("a.wav").has_value());
}

TEST(ZipWriter, AnEmptyArchiveIsJustTheEndRecord) {
  const Bytes archive = ZipWriter(kSomeTime).finish();
  EXPECT_EQ(archive.size(), 22u);
  ASSERT_TRUE(ZipArchive::open(archive).has_value());
  EXPECT_EQ(pythonListing(archive), "clean\n");
}

// One refused entry ends the archive: later adds fail too, and finish returns no bytes rather than
// an archive that lacks a file.
TEST(ZipWriter, WhatNeedsZip64IsRefusedAndSpoilsTheArchive) {
  const PackedEntry small = *packEntry(bytesOf("x"));
  {
    ZipWriter writer(kSomeTime);
    PackedEntry huge = small;
    // Only the declared size is huge, so the limit is tested without allocating that much.
    huge.uncompressedSize = kMaxWrittenBytes;
    EXPECT_TRUE(writer.add("first", small));
    EXPECT_FALSE(writer.add("huge", huge));
    EXPECT_FALSE(writer.add("after", small));
    EXPECT_TRUE(writer.finish().empty());
  }
  {
    ZipWriter writer(kSomeTime);
    std::uint32_t added = 0;
    while (writer.add("f" + std::to_string(added), small)) ++added;
    // The loop stops at the first refusal, so the limit itself is already out of reach and one
    // entry less is the most an archive takes.
    EXPECT_EQ(added, kMaxWrittenEntries - 1);
    EXPECT_TRUE(writer.finish().empty());
  }
  ZipWriter unnamed(kSomeTime);
  EXPECT_FALSE(unnamed.add("", small));
  EXPECT_TRUE(unnamed.finish().empty());
}

TEST(ZipWriter, DosTimesOfLocalTime) {
  // tm counts months from 0 and DOS from 1, so tm_mon 2 is the 3 in kSomeTime; the year there is
  // 2026 - 1980 = 46.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 6;
  // Seconds are stored halved: 9 / 2 gives 4, which reads back as 8.
  when.tm_sec = 9;  // DOS keeps even seconds
  // A negative value lets mktime work out whether daylight saving time applies.
  when.tm_isdst = -1;
  EXPECT_EQ(dosDateTime(std::mktime(&when)), kSomeTime);
  // DOS time starts in 1980, so an earlier date becomes its first moment: year 0, month 1, day 1,
  // midnight.
  when.tm_year = 1970 - 1900;
  EXPECT_EQ(dosDateTime(std::mktime(&when)), (1u << 5 | 1u) << 16);
}

}  // namespace
}  // namespace tavlo_zip
