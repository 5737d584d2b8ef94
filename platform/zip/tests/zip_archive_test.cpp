// The ZIP reader against archives built in memory: what it reads, what makes an
// archive invalid, which entries count as missing and which names never appear.

#include "platform/zip/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "test-support/zip_writer.h"

namespace tavlo_zip {
namespace {

using tavlo_test::bytesOf;
using tavlo_test::ZipMethod;
using tavlo_test::ZipWriterEntry;
using Bytes = std::vector<std::uint8_t>;

// Builds archives in memory, overwrites chosen header fields at known offsets, and checks what
// ZipArchive makes of the result. endRecord gives the end record's place, centralRecord walks from
// there to a directory record, and set16 and set32 patch its fields. ZipArchive keeps a view of
// the bytes rather than a copy, so each test that reads entries holds the archive's bytes in a
// variable of its own. textOf turns a failed read into a marker string, so a comparison fails with
// a message instead of dereferencing an empty optional.
std::string textOf(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

// The fields are little-endian. The top byte is widened to unsigned first, since a byte of 0x80 or
// more shifted by 24 as an int would reach the sign bit.
std::uint32_t get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Low byte first: 1 << 11 is 0x0800 and is stored as 00 08.
void set16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low half goes first, so the four bytes come out in the order get32 reads.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
  set16(b, at, v & 0xFFFF);
  set16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Offset of the end record of an archive without comment.
std::size_t endRecord(const Bytes& b) { return b.size() - 22; }

// Offset of the index-th central directory record (names written by the test writer have no extras).
std::size_t centralRecord(const Bytes& b, int index) {
  // The end record holds the directory's offset at byte 16.
  std::size_t at = get32(b, endRecord(b) + 16);
  // A record is 46 fixed bytes plus its name, whose length is at byte 28. After a record named
  // "a.txt" the next one starts 46 + 5 = 51 bytes on. A patch to a name length therefore misleads
  // each later walk past that record.
  for (int i = 0; i < index; ++i) at += 46 + (b[at + 28] | (b[at + 29] << 8));
  return at;
}

// The lines repeat every 97, so deflate shrinks the text well below its 39480 bytes.
std::string largeText() {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 97) + "\n";
  return text;
}

// The two entries with a data descriptor read like the others because the reader takes sizes and
// CRC from the central directory, not from the local header.
TEST(ZipArchive, ReadsStoredDeflateAndDescriptorEntriesInArchiveOrder) {
  const std::string big = largeText();
  tavlo_test::ZipWriter writer;
  writer.add("main.py", "print('hi')\n")
      .add("lib/", "")
      .add("big.txt", big, ZipMethod::deflate)
      .add({.name = "described.txt", .data = bytesOf(big), .method = ZipMethod::deflate, .dataDescriptor = true})
      .add({.name = "described_stored.txt", .data = bytesOf("abc"), .dataDescriptor = true})
      .add("empty.txt", "", ZipMethod::deflate);
  // The comment puts nine bytes behind the end record, so the reader has to search backward for
  // it.
  const Bytes bytes = writer.finish("a comment");
  const std::optional<ZipArchive> archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive);

  std::vector<std::string> names;
  for (const ZipEntry& entry : archive->entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"main.py", "lib/", "big.txt", "described.txt", "described_stored.txt",
                                             "empty.txt"}));
  // A directory is listed as an entry of its own, in its place among the files.
  EXPECT_TRUE(archive->entries()[1].isDirectory());
  EXPECT_FALSE(archive->entries()[0].isDirectory());
  EXPECT_EQ(archive->find("big.txt")->uncompressedSize, big.size());
  EXPECT_LT(archive->find("big.txt")->compressedSize, big.size());

  EXPECT_EQ(textOf(archive->read("main.py")), "print('hi')\n");
  EXPECT_EQ(textOf(archive->read("big.txt")), big);
  EXPECT_EQ(textOf(archive->read("described.txt")), big);
  EXPECT_EQ(textOf(archive->read("described_stored.txt")), "abc");
  // An empty deflate entry still has a stream to inflate; it must end after zero bytes and counts
  // as read, not as missing.
  EXPECT_EQ(textOf(archive->read("empty.txt")), "");
  EXPECT_FALSE(archive->read("missing.txt"));
}

TEST(ZipArchive, LookupIsWholePathAsciiCaseInsensitiveFirstMatch) {
  const Bytes bytes = tavlo_test::ZipWriter()
                          .add("hero.png", "first")
                          .add("HERO.png", "second")
                          .add("sprites/Hero.png", "nested")
                          .finish();
  const std::optional<ZipArchive> archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive);
  // Both "hero.png" and "HERO.png" match this name. The earlier entry wins, even though the later
  // one has the closer spelling.
  EXPECT_EQ(textOf(archive->read("HERO.PNG")), "first");
  EXPECT_EQ(textOf(archive->read("Sprites/HERO.png")), "nested");
  // In turn: a prefix, a suffix, an added slash, an added space, a folder that has no entry of its
  // own, and the empty name.
  for (const char* partial : {"hero", "ero.png", "hero.png/", "Hero.png ", "sprites/", ""}) {
    EXPECT_EQ(archive->find(partial), nullptr) << partial;
  }
}

// The bytes 80 A4 E1 start with a UTF-8 continuation byte, so they cannot be UTF-8 and are mapped
// through the code page.
TEST(ZipArchive, NamesWithoutTheUtf8FlagAreCodePage437UnlessTheyReadAsUtf8) {
  const struct {
    const char* stored;
    bool flagged;
    const char* read;
  } cases[] = {
      {"Caf\x82.py", false, "Caf\u00E9.py"},
      {"\x80\xA4\xE1.txt", false, "\u00C7\u00F1\u00DF.txt"},
      {"Caf\u00E9.py", false, "Caf\u00E9.py"},   // UTF-8 without the flag, as many tools write it
      {"plain.py", false, "plain.py"},
      {"Caf\x82.py", true, "Caf\x82.py"},          // flagged: taken as it stands
  };
  for (const auto& c : cases) {
    Bytes archive = tavlo_test::ZipWriter().add(c.stored, "x").finish();
    if (c.flagged) {
      // Bit 11 marks a name as UTF-8. The flags sit at byte 6 of the local header, which starts
      // the archive here, and at byte 8 of the directory record; the reader decodes by the latter.
      set16(archive, 6, 1 << 11);
      set16(archive, centralRecord(archive, 0) + 8, 1 << 11);
    }
    const std::optional<ZipArchive> read = ZipArchive::open(archive);
    ASSERT_TRUE(read.has_value()) << c.read;
    ASSERT_EQ(read->entries().size(), 1u) << c.read;
    EXPECT_EQ(read->entries()[0].name, c.read);
    EXPECT_EQ(textOf(read->read(c.read)), "x");
  }
}

// One archive holds both groups, which shows that an unsafe name drops only its own entry and does
// not stop the archive from opening.
TEST(ZipArchive, UnsafeNamesAreNeverListedOrFound) {
  // The name with a zero byte needs its length spelled out, or the string would end at "a".
  const std::vector<std::string> unsafe = {"", "/x", "/etc/passwd", "../x", "a/../b", "a/..", "..", "a\\b",
                                           std::string("a\0b", 3), "C:/x", "c:x"};
  // These come close to the rules without breaking them: dots that are only part of a path piece,
  // a single dot as a piece, and a colon that is not the second character.
  const std::vector<std::string> safe = {"..x", "a/..b", "x..", "a/./b", "ab:c"};
  tavlo_test::ZipWriter writer;
  for (const std::string& name : unsafe) writer.add(name, "bad");
  for (const std::string& name : safe) writer.add(name, "good");
  const Bytes bytes = writer.finish();
  const std::optional<ZipArchive> archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive);

  ASSERT_EQ(archive->entries().size(), safe.size());
  for (std::size_t i = 0; i < safe.size(); ++i) EXPECT_EQ(archive->entries()[i].name, safe[i]);
  for (const std::string& name : unsafe) {
    EXPECT_EQ(archive->find(name), nullptr) << name;
    EXPECT_FALSE(isSafeEntryName(name)) << name;
  }
  for (const std::string& name : safe) EXPECT_EQ(textOf(archive->read(name)), "good") << name;
}

// Each case changes a copy of an archive that is first shown to open, so the refusal comes from
// the change.
TEST(ZipArchive, InvalidArchivesDoNotOpen) {
  const Bytes good = tavlo_test::ZipWriter().add("a.txt", "alpha").add("b.txt", "beta").finish();
  ASSERT_TRUE(ZipArchive::open(good));
  // Patches overwrite bytes in place and keep the length, so these two offsets hold in each
  // patched copy.
  const std::size_t end = endRecord(good);
  const std::size_t first = centralRecord(good, 0);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"text file", bytesOf("settings = {}\nnot an archive at all, just some text\n")});
  cases.push_back({"empty", {}});
  // With one byte gone, the last 22 bytes no longer begin at the signature, and the search only
  // goes backward from there.
  cases.push_back({"end record cut off", Bytes(good.begin(), good.end() - 1)});
  auto patched = [&](const char* what, auto change) {
    Bytes b = good;
    change(b);
    cases.push_back({what, std::move(b)});
  };
  patched("split: this disk", [&](Bytes& b) { set16(b, end + 4, 1); });
  patched("split: directory disk", [&](Bytes& b) { set16(b, end + 6, 1); });
  // The archive has two entries, so one on this disk against two in total means the rest lie on
  // another disk.
  patched("split: entries here differ", [&](Bytes& b) { set16(b, end + 8, 1); });
  patched("split: entry's disk", [&](Bytes& b) { set16(b, first + 34, 2); });
  patched("zip64 entry count", [&](Bytes& b) { set16(b, end + 8, 0xFFFF), set16(b, end + 10, 0xFFFF); });
  patched("zip64 directory offset", [&](Bytes& b) { set32(b, end + 16, 0xFFFFFFFF); });
  patched("zip64 entry size", [&](Bytes& b) { set32(b, first + 24, 0xFFFFFFFF); });
  patched("zip64 entry offset", [&](Bytes& b) { set32(b, first + 42, 0xFFFFFFFF); });
  patched("directory past the end", [&](Bytes& b) { set32(b, end + 16, static_cast<std::uint32_t>(b.size())); });
  // The directory ends where the 22-byte end record begins, so 23 more bytes reach one past the
  // end of the archive.
  patched("directory too large", [&](Bytes& b) { set32(b, end + 12, get32(b, end + 12) + 23); });
  // Both counts are raised together so that they still agree; the walk then finds no room for a
  // third record.
  patched("more entries than records", [&](Bytes& b) { set16(b, end + 8, 3), set16(b, end + 10, 3); });
  patched("bad directory signature", [&](Bytes& b) { b[first] = 'X'; });
  // Only the second record's name grows. Its 46 + 200 bytes exceed the 46 + 5 that the directory
  // has left.
  patched("name runs out of the directory", [&](Bytes& b) { set16(b, centralRecord(b, 1) + 28, 200); });
  {
    // A ZIP64 end locator right before the end record.
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(end));
    const Bytes locator = {0x50, 0x4b, 0x06, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The locator goes between the directory and the end record, so the directory's offset and
    // size stay right and only the locator's presence makes the archive invalid.
    b.insert(b.end(), locator.begin(), locator.end());
    b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(end), good.end());
    cases.push_back({"zip64 locator", std::move(b)});
  }
  for (const Case& c : cases) EXPECT_FALSE(ZipArchive::open(c.bytes)) << c.what;
}

TEST(ZipArchive, DamagedEntriesAreUnreadableWhileOthersStillRead) {
  const std::string big = largeText();
  tavlo_test::ZipWriter writer;
  // The declared size must match the stream exactly. For the 39480-byte text declared as 39479,
  // the stream yields 39480 bytes and is refused; declared as 39481, it ends one byte early.
  writer.add("ok.txt", "fine")
      .add({.name = "bad_crc.py", .data = bytesOf("print(1)\n"), .crc32 = 0x12345678})
      .add({.name = "short_declared.txt", .data = bytesOf(big), .method = ZipMethod::deflate,
            .uncompressedSize = static_cast<std::uint32_t>(big.size() - 1)})
      .add({.name = "long_declared.txt", .data = bytesOf(big), .method = ZipMethod::deflate,
            .uncompressedSize = static_cast<std::uint32_t>(big.size() + 1)})
      .add({.name = "stored_sizes_differ.txt", .data = bytesOf("abc"), .uncompressedSize = 4})
      .add({.name = "over_limit.txt", .data = bytesOf("x"), .uncompressedSize = kMaxEntrySize + 1})
      .add("truncated.txt", big, ZipMethod::deflate)
      .add("past_end.txt", "data")
      .add("header_past_end.txt", "data")
      .add("bad_local_signature.txt", "data")
      .add("unknown_method.txt", "data")
      .add("encrypted.txt", "data");
  Bytes bytes = writer.finish();
  // Entries are patched by their index in the order added. None of the patches touches a name
  // length or the end record, so centralRecord keeps working throughout. Half the compressed size
  // leaves inflate without input before the stream ends.
  set32(bytes, centralRecord(bytes, 6) + 20, get32(bytes, centralRecord(bytes, 6) + 20) / 2);
  set32(bytes, centralRecord(bytes, 7) + 20, static_cast<std::uint32_t>(bytes.size()));
  // Ten bytes before the end there is no room for a 30-byte local header.
  set32(bytes, centralRecord(bytes, 8) + 42, static_cast<std::uint32_t>(bytes.size() - 10));
  // The record's field at byte 42 gives the local header's offset; this spoils the first byte of
  // its signature.
  bytes[get32(bytes, centralRecord(bytes, 9) + 42)] = 'X';
  set16(bytes, centralRecord(bytes, 10) + 10, 12);
  set16(bytes, centralRecord(bytes, 11) + 8, 1);

  const std::optional<ZipArchive> archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->entries().size(), 12u);
  EXPECT_EQ(textOf(archive->read("ok.txt")), "fine");
  // Entry 0 is the intact one. The others are still listed and found, because open does not look
  // at their data; the damage shows only when they are read.
  for (std::size_t i = 1; i < archive->entries().size(); ++i) {
    const ZipEntry& entry = archive->entries()[i];
    EXPECT_NE(archive->find(entry.name), nullptr) << entry.name;
    EXPECT_FALSE(archive->read(entry)) << entry.name;
  }
}

// 0xFFFF is the longest comment the 16-bit length field can state, which puts the end record at
// the very last place the backward search looks.
TEST(ZipArchive, EndRecordIsFoundBehindALongComment) {
  const std::string comment(0xFFFF, 'c');
  const Bytes bytes = tavlo_test::ZipWriter().add("a.txt", "alpha").finish(comment);
  const std::optional<ZipArchive> archive = ZipArchive::open(bytes);
  ASSERT_TRUE(archive);
  EXPECT_EQ(textOf(archive->read("A.TXT")), "alpha");
}

}  // namespace
}  // namespace tavlo_zip
