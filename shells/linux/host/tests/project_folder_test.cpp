// Project folders: what counts as one and as its content, archives read into
// folders and back, the refusal of names a folder cannot hold, new folders
// that appear whole or not at all, and free names.
#include "shells/linux/host/project_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "shells/linux/host/file_names.h"
#include "shells/linux/host/tests/host_scratch.h"
#include "test-support/zip_writer.h"

namespace {

using namespace tavlo_host;
using tavlo_host_test::HostScratch;
using Failure = HostProjectFolder::Failure;
using ProjectFolder = HostScratch;

const std::string kSettings = "{\"name\":\"Game\"}";

// Four entries that split evenly: two plain top-level files count as content, while the hidden
// file and the one in a subfolder do not.
std::vector<std::uint8_t> gameArchive() {
  return tavlo_test::ZipWriter()
      .add("settings.tavloproj", kSettings)
      .add("main.py", "print(1)\n")
      .add(".credits.json", "{}")
      .add("art/hero.png", "png")
      .finish();
}

TEST_F(ProjectFolder, AnArchiveUnpacksIntoAFolderOfItsContentFiles) {
  const auto content = HostProjectFolder::contentOfArchive(gameArchive());
  ASSERT_TRUE(content);
  // What is not content does not make the archive fail; it is reported by name in `left`, so the
  // caller can tell what was dropped.
  EXPECT_EQ(content->left, (std::vector<std::string>{".credits.json", "art/hero.png"}));
  EXPECT_EQ(content->files.size(), 2u);

  const auto unpacked = HostProjectFolder::unpack(gameArchive(), path("Game"));
  ASSERT_FALSE(unpacked.failure) << unpacked.failure->description();
  EXPECT_EQ(unpacked.left, content->left);
  // Comparing the whole scratch folder also shows that no staging folder stays beside the finished
  // one.
  EXPECT_EQ(namesIn(folder_.string()), std::vector<std::string>{"Game"});
  EXPECT_EQ(namesIn(path("Game")), (std::vector<std::string>{"main.py", "settings.tavloproj"}));
  EXPECT_EQ(read(path("Game/main.py")), "print(1)\n");

  // Read back and packed again, the folder gives the same files.
  const auto files = HostProjectFolder::content(path("Game"));
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, content->files);
  const auto packed = HostProjectFolder::archive(*files);
  ASSERT_TRUE(packed);
  // Copied out as a non-const map because operator[] needs one. The size is checked first, since
  // operator[] would add an empty entry for a missing name.
  FileMap repacked = HostProjectFolder::contentOfArchive(*packed)->files;
  EXPECT_EQ(repacked.size(), 2u);
  EXPECT_EQ(repacked["main.py"], content->files.at("main.py"));
}

TEST_F(ProjectFolder, WhatIsNoProjectArchiveLeavesNothingBehind) {
  // Three ways to fail: bytes that are no zip, no bytes at all, and a sound zip that lacks
  // settings.tavloproj.
  const std::vector<std::vector<std::uint8_t>> notProjects = {
      HostScratch::bytes("not an archive at all"),
      {},
      tavlo_test::ZipWriter().add("main.py", "x").finish(),
  };
  for (const auto& bytes : notProjects) {
    EXPECT_FALSE(HostProjectFolder::contentOfArchive(bytes));
    const auto unpacked = HostProjectFolder::unpack(bytes, path("X"));
    ASSERT_TRUE(unpacked.failure);
    EXPECT_EQ(unpacked.failure->description(), "not a Tavlo project");
    // Checked after each archive, so neither X nor a staging folder may remain from any one of
    // them.
    EXPECT_TRUE(namesIn(folder_.string()).empty());
  }
}

TEST(ProjectFolderNames, RefusalOfNamesAFolderCannotHold) {
  // 255 bytes is the longest file name Linux allows, so this one passes and the same name with one
  // more letter is refused.
  const std::string longest(255, 'a');
  struct Case {
    std::vector<std::string> names;
    std::string refusal;
  };
  // An empty refusal means the names can be held together. For a clashing pair the message quotes
  // the second name: Title.png then title.PNG reports title.PNG. A pair that differs in both case
  // and composition is reported as a matter of composition. The byte 0x82 alone is not valid
  // UTF-8, yet that name is accepted and does not clash with the composed one. The name with a
  // zero byte is built with its length of 3, as it would otherwise end after the first letter.
  const std::vector<Case> cases = {
      {{"Title.png", "title.PNG"}, "two files are named \u201Ctitle.PNG\u201D but for their case"},
      {{"\u00C9t\u00E9.png", "\u00E9t\u00E9.png"}, "two files are named \u201C\u00E9t\u00E9.png\u201D but for their case"},
      {{"Caf\u00E9.py", "Cafe\u0301.py"},
       "two files are named \u201CCafe\u0301.py\u201D but for how their letters are composed"},
      {{"Cafe\u0301.py", "CAF\u00C9.py"}, "two files are named \u201CCAF\u00C9.py\u201D but for how their letters are composed"},
      {{"Caf\x82.py", "Caf\xC3\xA9.py"}, ""},
      {{""}, "\u201C\u201D can't be a file's name in a folder"},
      {{"."}, "\u201C.\u201D can't be a file's name in a folder"},
      {{".."}, "\u201C..\u201D can't be a file's name in a folder"},
      {{"a/b"}, "\u201Ca/b\u201D can't be a file's name in a folder"},
      {{std::string("a\0b", 3)}, "\u201C" + std::string("a\0b", 3) + "\u201D can't be a file's name in a folder"},
      {{longest + "a"}, "\u201C" + longest + "a\u201D can't be a file's name in a folder"},
      {{longest, "main.py", ".hidden"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HostProjectFolder::refusal(c.names), c.refusal);
}

TEST_F(ProjectFolder, ANewFolderIsRefusedBeforeAnythingIsWritten) {
  std::filesystem::create_directory(path("Taken"));
  // The file inside lets the end of the test show that the refused write left the existing
  // folder's content alone.
  put(path("Taken/keep"), "old");
  const FileMap game = {{"settings.tavloproj", bytes(kSettings)}};
  struct Case {
    FileMap files;
    std::string destination;
    std::string description;
  };
  // Each case gets past the checks before its own: the third holds a settings file, though an
  // empty one, and so reaches the check of names, and the fourth is a sound project that fails
  // because the parent folder does not exist.
  const std::vector<Case> cases = {
      {game, path("Taken"), "\u201CTaken\u201D is there already"},
      {{{"main.py", bytes("")}}, path("New"), "not a Tavlo project"},
      {{{"settings.tavloproj", {}}, {"Title.png", {}}, {"title.PNG", {}}}, path("New"),
       "two files are named \u201Ctitle.PNG\u201D but for their case"},
      {game, path("no/such/parent/New"), "\u201CNew\u201D couldn't be written: no such file or directory"},
  };
  for (const Case& c : cases) {
    const auto failure = HostProjectFolder::write(c.files, c.destination);
    ASSERT_TRUE(failure) << c.destination;
    EXPECT_EQ(failure->description(), c.description);
  }
  // No New folder and no staging folder may remain from the four refusals.
  EXPECT_EQ(namesIn(folder_.string()), std::vector<std::string>{"Taken"});
  EXPECT_EQ(namesIn(path("Taken")), std::vector<std::string>{"keep"});
}

TEST_F(ProjectFolder, AStagingFolderLeftByAnInterruptedWriteIsReplaced) {
  std::filesystem::create_directory(path(".Game.unpacking"));
  put(path(".Game.unpacking/stale.py"), "old");
  // The result is the failure, so false means the write succeeded. Were the old staging folder
  // reused as it stands, stale.py would turn up in Game.
  ASSERT_FALSE(HostProjectFolder::write({{"settings.tavloproj", bytes(kSettings)}}, path("Game")));
  EXPECT_EQ(namesIn(folder_.string()), std::vector<std::string>{"Game"});
  EXPECT_EQ(namesIn(path("Game")), std::vector<std::string>{"settings.tavloproj"});
}

TEST_F(ProjectFolder, AFolderIsAProjectByItsSettingsFileOrItsPlaceholder) {
  std::filesystem::create_directories(path("cloud"));
  put(path("cloud/.settings.tavloproj.icloud"), "");
  put(path("cloud/.main.py.icloud"), "");
  // A placeholder is a dot, the file's name and .icloud. This one would stand for an empty name,
  // so it is expected in none of the lists below.
  put(path("cloud/..icloud"), "");
  EXPECT_TRUE(HostProjectFolder::isProject(path("cloud")));
  EXPECT_EQ(HostProjectFolder::notDownloaded(path("cloud")),
            (std::vector<std::string>{"main.py", "settings.tavloproj"}));
  EXPECT_EQ(HostProjectFolder::download(path("cloud")), HostProjectFolder::notDownloaded(path("cloud")));
  // Being a project is not enough to be read: while files are present only as placeholders, there
  // is no content to give.
  EXPECT_FALSE(HostProjectFolder::content(path("cloud")));

  std::filesystem::create_directories(path("plain"));
  put(path("plain/main.py"), "");
  EXPECT_FALSE(HostProjectFolder::isProject(path("plain")));
  // A path to a file, rather than a folder, is no project either.
  EXPECT_FALSE(HostProjectFolder::isProject(path("plain/main.py")));
  EXPECT_FALSE(HostProjectFolder::content(path("plain")));
  EXPECT_TRUE(HostProjectFolder::notDownloaded(path("plain")).empty());
}

TEST_F(ProjectFolder, TheListingHoldsOnlyTopLevelContentFiles) {
  std::filesystem::create_directories(path("g/art"));
  put(path("g/settings.tavloproj"), kSettings);
  put(path("g/main.py"), "x");
  put(path("g/.credits.json"), "{}");
  put(path("g/art/hero.png"), "png");
  // The link has a plain top-level name, so only its being a link keeps it out of the listing.
  std::filesystem::create_symlink("/etc/passwd", path("g/passwd"));
  const auto listed = HostProjectFolder::listing(path("g"));
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const auto& [name, file] : *listed) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"main.py", "settings.tavloproj"}));
  EXPECT_EQ(listed->at("main.py").size, 1);

  // UTIME_OMIT leaves the access time as it is. The modification time lies in 2033, later than
  // that of the files just written, so the folder's date must come from main.py, down to the 5
  // nanoseconds.
  timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("g/main.py").c_str(), times, 0), 0);
  EXPECT_EQ(HostProjectFolder::modified(path("g")), (tavlo_files::FileTime{2000000000, 5}));
  EXPECT_EQ(HostProjectFolder::modified(path("missing")), tavlo_files::kDistantPast);
  EXPECT_FALSE(HostProjectFolder::listing(path("missing")));
}

TEST_F(ProjectFolder, PackingAFolderChecksInOrder) {
  std::filesystem::create_directories(path("g"));
  put(path("g/settings.tavloproj"), kSettings);
  put(path("taken.tavlo"), "old");
  struct Case {
    std::string folder;
    std::string destination;
    std::string description;
  };
  // The core writes no game package of its own yet, so packing a sound folder fails at the write.
  for (const Case& c : {Case{path("missing"), path("a.tavlo"), "not a Tavlo project"},
                        Case{path("g"), path("taken.tavlo"), "\u201Ctaken.tavlo\u201D is there already"},
                        Case{path("g"), path("new.tavlo"), "\u201Cnew.tavlo\u201D couldn't be written"}}) {
    // The description tells which step stopped the packing: the look at the folder, the look at
    // the destination, or the write.
    const auto packaged = HostProjectFolder::packageFolder(c.folder, c.destination);
    ASSERT_TRUE(packaged.failure);
    EXPECT_EQ(packaged.failure->description(), c.description);
  }
  // A refused destination keeps its old bytes, and a failed write leaves no partial file.
  EXPECT_EQ(read(path("taken.tavlo")), "old");
  EXPECT_FALSE(exists(path("new.tavlo")));
}

TEST_F(ProjectFolder, FreeSiblingsNumberPastTakenNamesOfAnyCase) {
  put(path("Game.tavlo"), "");
  put(path("game 2.TAVLO"), "");
  std::filesystem::create_directory(path("My Game"));
  struct Case {
    const char* stem;
    const char* ext;
    const char* name;
  };
  // Numbering starts at 2 and ignores case: Game.tavlo and game 2.TAVLO are taken, so Game becomes
  // Game 3. The extension is part of the compared name, so the folder My Game blocks the blank
  // stem without an extension but not My Game.tavlo, and Game alone is still free.
  for (const Case& c : {Case{"Game", ".tavlo", "Game 3.tavlo"}, Case{"a/b:c", ".tavlo", "a-b-c.tavlo"},
                        Case{"   ", ".tavlo", "My Game.tavlo"}, Case{"  .hidden", ".tavlo", "hidden.tavlo"},
                        Case{"   ", "", "My Game 2"}, Case{"Game", "", "Game"}}) {
    EXPECT_EQ(HostProjectFolder::freeSibling(folder_.string(), c.stem, c.ext), path(c.name)) << c.stem;
  }
  // A folder that cannot be read has no taken names, so the plain name is returned.
  EXPECT_EQ(HostProjectFolder::freeSibling(path("missing"), "Game", ".tavlo"), path("missing/Game.tavlo"));
}

TEST(FileNames, SafeNamesAndLowerCase) {
  struct Case {
    const char* stem;
    const char* name;
  };
  // Dots and spaces go from the front and a space from the end, then slashes and colons turn into
  // hyphens: "..a:b/c " gives a-b-c. Dots inside stay, as in v1.2, and a stem with nothing left
  // becomes My Game.
  for (const Case& c : {Case{"Space Game", "Space Game"}, Case{"..a:b/c ", "a-b-c"}, Case{"  . x", "x"},
                        Case{"...", "My Game"}, Case{"", "My Game"}, Case{"v1.2", "v1.2"}}) {
    EXPECT_EQ(fileName(c.stem), c.name) << c.stem;
  }
  EXPECT_EQ(lowerName("Title.PNG"), "title.png");
  // Lowering reaches beyond ASCII, here to accented Latin and Greek letters.
  EXPECT_EQ(lowerName("\u00C9T\u00C9 \u0391\u0392"), "\u00E9t\u00E9 \u03B1\u03B2");
  // The byte 0xFF is never valid UTF-8; it passes through unchanged while the letter before it is
  // still lowered.
  EXPECT_EQ(lowerName(std::string("A\xFF", 2)), std::string("a\xFF", 2));
}

TEST(ProjectFolderNames, ContentNames) {
  for (const char* name : {"main.py", "settings.tavloproj", "a b"}) EXPECT_TRUE(HostProjectFolder::isContent(name));
  // An empty name, a leading dot and a slash each rule a name out, matching what the archive and
  // listing tests leave aside.
  for (const char* name : {"", ".credits.json", "art/hero.png"}) EXPECT_FALSE(HostProjectFolder::isContent(name));
  EXPECT_EQ(HostProjectFolder::placeholder("main.py"), ".main.py.icloud");
}

}  // namespace
