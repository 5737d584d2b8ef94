// The project archive: which entries reading adds, which files writing keeps,
// that every archive reads back (with our reader and python3's zipfile), and
// that an archive too large for a ZIP without ZIP64 is refused, never damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "editor/project/game_session.h"
#include "editor/project/tests/session_fixture.h"
#include "platform/zip/zip_archive.h"

namespace {

using namespace tvu_project_test;
using tvu::game::Session;

// Lists the names in the order the archive holds them. Bytes that don't open give one marker name,
// so a failed comparison shows the cause instead of an empty list.
std::vector<std::string> entryNames(const std::vector<uint8_t>& archive) {
  std::vector<std::string> names;
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(archive);
  if (!zip) return {"<not a zip>"};
  for (const tavlo_zip::ZipEntry& entry : zip->entries()) names.push_back(entry.name);
  return names;
}

// python3's zipfile on the archive: "clean" when testzip() finds no bad entry.
std::string pythonVerdict(const std::vector<uint8_t>& archive) {
  // The process id in the file name keeps test processes that run at the same time from
  // overwriting each other's archive.
  const char* base = std::getenv("TEST_TMPDIR");
  const std::string file = std::string(base ? base : "/tmp") + "/project-" + std::to_string(::getpid()) + ".tavlo";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before python3 opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()),
                                              static_cast<std::streamsize>(archive.size()));
  // The verdict also carries the entry count, as in "clean 8". Python's errors are sent to the
  // same pipe, so a crash or a missing python3 appears in the failed comparison.
  const std::string command = "python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                              "print(\"bad\" if z.testzip() else \"clean\", len(z.infolist()))' " + file + " 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  std::remove(file.c_str());
  return out;
}

TEST(ProjectArchive, ReadingSkipsResourceForksAndUnsafeOrOversizedEntries) {
  tavlo_test::ZipWriter writer;
  writer.add("main.py", "print(1)", tavlo_test::ZipMethod::deflate);
  writer.add("__MACOSX/._main.py", "fork");
  writer.add("../evil.py", "evil");
  writer.add("/abs.py", "abs");
  writer.add("folder/", "");
  // The entry holds five bytes but declares 300 * 1024 * 1024 = 314,572,800 once unpacked.
  tavlo_test::ZipWriterEntry huge{"huge.bin", tavlo_test::bytesOf("small"), tavlo_test::ZipMethod::stored};
  huge.uncompressedSize = 300u * 1024 * 1024;
  writer.add(huge);
  // The bytes are intact but the stated checksum is not theirs, so this entry must be skipped
  // without costing main.py its place.
  tavlo_test::ZipWriterEntry badCrc{"bad.txt", tavlo_test::bytesOf("bad"), tavlo_test::ZipMethod::stored};
  badCrc.crc32 = 1;
  writer.add(badCrc);
  const std::vector<uint8_t> zip = writer.finish();

  Session session;
  // Of the seven entries only main.py is added; a bad entry is passed over and doesn't fail the
  // whole archive.
  EXPECT_EQ(addZip(session, zip), 1u);
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"main.py"}));
  EXPECT_EQ(addZip(session, zipOf({{"a.txt", "a"}}), "pack/"), 1u);
  EXPECT_EQ(textOf(session.file("pack/a.txt")), "a");

  // A call that adds nothing must leave the generation as it was, both for null bytes and for
  // bytes that are no archive.
  const uint32_t generation = session.filesGeneration;
  EXPECT_EQ(session.addArchive(nullptr, nullptr, 0), 0u);
  EXPECT_EQ(session.addArchive(nullptr, bytesOf("not a zip"), 9), 0u);
  EXPECT_EQ(session.filesGeneration, generation);
}

TEST(ProjectArchive, WritingKeepsTheFilesTheArchiveRulesName) {
  Session session;
  // This file enters through an archive, which is what lets a file in an ordinary folder be
  // written again. Its neighbour levels/two.tilemap, set directly below, is left out.
  addZip(session, zipOf({{"levels/one.tilemap", "{}"}}));
  // A sound bank is itself a ZIP; setting it as sfx.soundbank makes its sound appear as sfx/a.wav.
  const std::vector<uint8_t> bank = zipOf({{"a.wav", "RIFF"}});
  const NamedTexts kept = {
      {".credits.json", "[]"}, {".origin/a/b.png", "o"}, {".x", "x"}, {"empty.txt", ""}, {"main.py", "print(1)"},
      {"sfx.soundbank", std::string(bank.begin(), bank.end())}, {"storage.json", "{}"}};
  for (const auto& [name, text] : kept) setText(session, name, text);
  setText(session, "levels/two.tilemap", "{}");  // set, not read from an archive
  setText(session, "pack/tree.png", "p");
  // Without this check the later absence of sfx/a.wav from the archive would prove nothing, since
  // the sound might never have been unpacked.
  ASSERT_NE(session.file("sfx/a.wav"), nullptr);

  const std::vector<uint8_t> archive = session.archive();
  EXPECT_EQ(entryNames(archive),
            (std::vector<std::string>{".credits.json", ".origin/a/b.png", ".x", "empty.txt", "levels/one.tilemap",
                                      "main.py", "sfx.soundbank", "storage.json"}));
  // Eight is the seven kept files plus levels/one.tilemap.
  EXPECT_EQ(pythonVerdict(archive), "clean 8\n");

  // Read back into a fresh session, the archive gives the same files, the bank's sound included.
  Session copy;
  // The count covers archive entries only; the sound that the bank unpacks is not added to it.
  EXPECT_EQ(addZip(copy, archive), 8u);
  ASSERT_NE(copy.file("empty.txt"), nullptr);
  for (const std::string& name : entryNames(archive)) EXPECT_EQ(textOf(copy.file(name)), textOf(session.file(name))) << name;
  EXPECT_NE(copy.file("sfx/a.wav"), nullptr);
  // Writing the copy again gives the same names, so a file read from an archive keeps its right to
  // be saved through a second round.
  EXPECT_EQ(entryNames(copy.archive()), entryNames(archive));
}

TEST(ProjectArchive, SettingsAreWrittenStampedAndAProjectWithoutThemStillArchives) {
  Session session;
  setText(session, "main.py", "print(1)");
  // With no settings file there is nothing to stamp, and archiving must not invent one.
  EXPECT_EQ(session.settingsToWrite(), nullptr);
  EXPECT_EQ(entryNames(session.archive()), (std::vector<std::string>{"main.py"}));

  setText(session, "settings.tavloproj", "{\"title\":\"Gem\"}");
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(session.archive());
  ASSERT_TRUE(zip.has_value());
  const std::optional<std::vector<uint8_t>> settings = zip->read("settings.tavloproj");
  ASSERT_TRUE(settings.has_value());
  // The stored text is not the text that was set: it is written out anew, indented, with the
  // "tavlo" member added ahead of "title".
  EXPECT_EQ(std::string(settings->begin(), settings->end()),
            "{\n  \"tavlo\" : {\n    \"needs\" : \"26.7\",\n    \"wrote\" : \"26.8\"\n  },\n  \"title\" : \"Gem\"\n}");
}

TEST(ProjectArchive, TwoArchivesOfTheSameFilesDifferOnlyInEntryTimes) {
  Session session;
  setText(session, "main.py", std::string(5000, 'x'));
  setText(session, "settings.tavloproj", "{}");
  std::vector<uint8_t> first = session.archive();
  Session other;
  // The files are set in the opposite order to the first session, so equal bytes also show that
  // the order of edits doesn't reach the archive.
  setText(other, "settings.tavloproj", "{}");
  setText(other, "main.py", std::string(5000, 'x'));
  std::vector<uint8_t> second = other.archive();
  ASSERT_EQ(first.size(), second.size());
  // The DOS time and date sit at offset 10 of each local header and 12 of each central header.
  auto clearTimes = [](std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
      // Header signatures are little-endian. The top byte is widened to unsigned before its shift,
      // because a promoted int shifted by 24 could run into the sign bit.
      const uint32_t signature = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
      // Zero can mean "no header here" because a real field starts at offset 10 or later.
      const size_t field = signature == 0x04034b50 ? at + 10 : signature == 0x02014b50 ? at + 12 : 0;
      // Four bytes cover both fields, two for the time and two for the date.
      if (field != 0) std::fill(bytes.begin() + static_cast<long>(field), bytes.begin() + static_cast<long>(field) + 4, 0);
    }
  };
  clearTimes(first);
  clearTimes(second);
  EXPECT_EQ(first, second);
}

TEST(ProjectArchive, ASaveAfterAnEditPacksTheChangedFileAnew) {
  Session session;
  setText(session, "a.py", "print(1)");
  setText(session, "b.py", "print(2)");
  // This first save matters beyond its result: it gives the session packed bytes for both files,
  // which the next save may reuse for b.py but not for the edited a.py.
  ASSERT_FALSE(session.archive().empty());
  setText(session, "a.py", "print(3)");
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(session.archive());
  ASSERT_TRUE(zip.has_value());
  EXPECT_EQ(zip->read("a.py"), (std::vector<uint8_t>{'p', 'r', 'i', 'n', 't', '(', '3', ')'}));
  // Null bytes remove the file, which differs from setting it to empty text: an empty file is
  // still written to the archive.
  session.setFile("b.py", nullptr, 0);
  EXPECT_EQ(entryNames(session.archive()), (std::vector<std::string>{"a.py"}));
}

// The archive a project was read from keeps its deflated entries' packed
// bytes: a save copies what did not change as the archive held it (deflated
// at another level here, a data descriptor dropped), deflates what another
// tool stored, packs only the edited file, and reads back clean.
TEST(ProjectArchive, ASaveCopiesTheDeflatedEntriesThatDidNotChangeAndDeflatesStoredOnes) {
  const std::string music(4096, 'm');
  // Four letters in a long run: levels 6 and 9 pack them differently.
  std::string letters;
  // A fixed generator gives the same letters on every run, and unsigned overflow simply wraps. The
  // first step gives x = 1103527590; shifted by 16 that is 16838, and 16838 % 4 = 2 picks 'c'.
  for (uint32_t i = 0, x = 1; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    letters += "abcd"[(x >> 16) % 4];
  }
  tavlo_test::ZipWriter writer;
  writer.add("music.bin", music, tavlo_test::ZipMethod::stored);
  tavlo_test::ZipWriterEntry level{"level.json", tavlo_test::bytesOf(letters), tavlo_test::ZipMethod::deflate};
  level.dataDescriptor = true;
  writer.add(level);
  writer.add("main.py", "print(1)", tavlo_test::ZipMethod::deflate);
  const std::vector<uint8_t> read = writer.finish();
  const std::optional<tavlo_zip::ZipArchive> source = tavlo_zip::ZipArchive::open(read);
  ASSERT_TRUE(source.has_value());
  const auto levelRaw = source->packedData(*source->find("level.json"));
  ASSERT_TRUE(levelRaw.has_value());
  // Keeps the packed bytes of level.json as they were read, to compare with what each save writes.
  const std::vector<uint8_t> levelAsRead(levelRaw->begin(), levelRaw->end());
  // If packing afresh gave these same bytes, the comparison in the loop could not tell a copied
  // entry from one packed again, so the test stops here.
  ASSERT_NE(tavlo_zip::packEntry(tavlo_test::bytesOf(letters))->data, levelAsRead) << "the levels pack alike";
  Session session;
  ASSERT_EQ(addZip(session, read), 3u);
  setText(session, "main.py", "print(2)");

  // The second pass saves with no edit in between, so it checks that what the session holds after
  // one save is still right for the next.
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    const std::vector<uint8_t> archive = session.archive();
    const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(archive);
    ASSERT_TRUE(zip.has_value());
    // Method 8 is deflate. music.bin came in stored, so for that entry this shows that the save
    // packed it.
    for (const tavlo_zip::ZipEntry& entry : zip->entries()) EXPECT_EQ(entry.method, 8) << entry.name;
    const auto levelNow = zip->packedData(*zip->find("level.json"));
    ASSERT_TRUE(levelNow.has_value());
    EXPECT_EQ(std::vector<uint8_t>(levelNow->begin(), levelNow->end()), levelAsRead) << "packed again";
    EXPECT_EQ(zip->read("music.bin"), std::vector<uint8_t>(music.begin(), music.end()));
    EXPECT_EQ(zip->read("level.json"), tavlo_test::bytesOf(letters));
    EXPECT_EQ(zip->read("main.py"), tavlo_test::bytesOf("print(2)"));
    EXPECT_EQ(pythonVerdict(archive), "clean 3\n");
  }
}

// A snapshot is the archive as the files stood when it was taken, whatever
// changes while another thread writes it; of what that write packed, the
// session keeps only what still holds.
TEST(ProjectArchive, ASnapshotWrittenOnAnotherThreadHoldsTheFilesAsTheyWereTaken) {
  Session session;
  setText(session, "a.py", "print(1)");
  setText(session, "b.py", "print(2)");
  // Fills the session's packed bytes first, so the snapshot below mixes an unchanged b.py with an
  // a.py edited since.
  ASSERT_FALSE(session.archive().empty());
  setText(session, "a.py", "print(3)");
  const std::unique_ptr<tvu::game::ArchiveSnapshot> snapshot = session.archiveSnapshot(true);
  std::vector<uint8_t> written;
  bool whole = false;
  std::thread writing([&] {
    // The sink gets the archive in pieces and returns true to go on. written and whole belong to
    // the other thread until join(), so nothing here reads them earlier.
    whole = tvu::game::writeSnapshot(*snapshot, [&written](std::span<const uint8_t> piece) {
      written.insert(written.end(), piece.begin(), piece.end());
      return true;
    });
  });
  // These edits may run while the thread is writing; the snapshot must not see them, whichever
  // comes first.
  setText(session, "a.py", "print(4)");
  setText(session, "b.py", "print(5)");
  writing.join();
  ASSERT_TRUE(whole);
  // Called only after join(), when the thread is done with the snapshot. By now both files have
  // changed, so the packed print(3) and print(2) must not be used by the save below.
  session.keepPacked(*snapshot);

  const std::optional<tavlo_zip::ZipArchive> taken = tavlo_zip::ZipArchive::open(written);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->read("a.py"), tavlo_test::bytesOf("print(3)"));
  EXPECT_EQ(taken->read("b.py"), tavlo_test::bytesOf("print(2)"));
  const std::optional<tavlo_zip::ZipArchive> now = tavlo_zip::ZipArchive::open(session.archive());
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->read("a.py"), tavlo_test::bytesOf("print(4)"));
  EXPECT_EQ(now->read("b.py"), tavlo_test::bytesOf("print(5)"));

  // A sink that returns false ends the write, and the caller learns of it through the false
  // result.
  EXPECT_FALSE(tvu::game::writeSnapshot(*session.archiveSnapshot(true), [](std::span<const uint8_t>) { return false; }))
      << "a sink that stops";
}

// The bound itself is what is tested, so this makes all 65,535 files: one of the
// slower cases (several seconds under the sanitizers).
TEST(ProjectArchive, TooManyFilesForAZipWithoutZip64GiveNoArchive) {
  Session session;
  // The files run from f0 to f65534. The count field of a plain ZIP has 16 bits, and its highest
  // value, 65535, is the sign to look for a ZIP64 record, so this count already gives no archive.
  for (uint32_t i = 0; i < tavlo_zip::kMaxWrittenEntries; ++i) setText(session, "f" + std::to_string(i), "");
  EXPECT_TRUE(session.archive().empty());
  // Removing one file brings the project just under the bound, and the same session can be
  // archived again.
  session.setFile("f0", nullptr, 0);
  EXPECT_EQ(entryNames(session.archive()).size(), tavlo_zip::kMaxWrittenEntries - 1);
}

TEST(ProjectArchive, MissingPacksByIdAndAlias) {
  Session session;
  // A pack counts as present when its folder holds a file; with no alias the folder is named after
  // the id.
  setText(session, "forest/tree.png", "p");
  setText(session, "settings.tavloproj", R"({"packs":[{"id":"forest"}]})");
  EXPECT_TRUE(session.missingPacks().empty());

  // The alias moves the expected folder to woods, so forest/tree.png no longer satisfies the pack.
  // The member without an id and the bare number are skipped.
  setText(session, "settings.tavloproj", R"({"packs":[{"id":"forest","alias":"woods"},{"alias":"no id"},3]})");
  EXPECT_EQ(session.missingPacks(), (std::vector<std::string>{"forest"}));
  // The same missing pack is reported two ways: by id above, and here by the folder it would fill.
  EXPECT_EQ(session.missingPackFolders(), (std::vector<std::string>{"woods"}));

  // "packs" must be an array; an object, like settings that don't parse, gives no missing packs
  // and no error.
  setText(session, "settings.tavloproj", R"({"packs":{"id":"forest"}})");
  EXPECT_TRUE(session.missingPacks().empty());
  setText(session, "settings.tavloproj", "not json");
  EXPECT_TRUE(session.missingPacks().empty());
}

}  // namespace
