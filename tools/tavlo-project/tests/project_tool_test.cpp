// tavlo-project's commands: a folder archived and listed back, an archive
// unpacked into a folder, what each failure prints, and that a refused archive
// leaves its target untouched.
#include "test-support/test_paths.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-project/tests/tool_run.h"
#include "test-support/smf_writer.h"
#include "test-support/zip_writer.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/project_identity.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

#include "test-support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

using tavlo_project_test::Result;
using tavlo_project_test::run;

// Runs the command-line tool through run(), which takes the argument list and gives back the exit
// status and the text of both streams, then checks these and the files left on disk. Tests using
// this fixture build their projects and archives with write() inside a scratch folder of their
// own, so path() turns a short name into the full path that a command is given and that its
// messages quote. Expected messages are compared word for word in many cases, so a change of
// wording in the tool has to be made here too. The later export fixture adds scratch application
// files on top of this one.
class ProjectTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bazel sets TEST_TMPDIR for the tests it runs; started by hand, the test falls back to /tmp.
    const char* base = std::getenv("TEST_TMPDIR");
    // The process id keeps runs side by side apart, and the test name keeps the tests of one
    // process apart.
    folder_ = fs::path(base ? base : "/tmp") /
              ("project-tool-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // TearDown does not run when a process is killed, and process ids are used again, so a folder
    // of the same name may still hold old files that would show up in listings.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Makes the folders above the file, replaces a file that is there already, and returns the full
  // path for use as an argument. Binary mode and a std::string keep zero bytes, so whole archives
  // can be written this way. The stream is a temporary that closes at the end of its statement, so
  // the content is on disk before a command reads it.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path file = folder_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// The listing's file names, without sizes or the needs lines.
std::vector<std::string> namesOf(const std::string& listing) {
  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // These two lines carry versions, not files. Lines that begin with "left " are not skipped, so
    // this helper suits listings in which nothing was dropped.
    if (line.starts_with("needs ") || line.starts_with("newer ")) continue;
    // Cuts at the first space only, since a file name may hold spaces itself: "12 hero 2.png"
    // gives "hero 2.png". A line without a space is kept whole, because npos + 1 wraps round to 0.
    names.push_back(line.substr(line.find(' ') + 1));
  }
  return names;
}

TEST_F(ProjectTool, AFolderArchivedListsTheSameFiles) {
  // The call to world.near is what the needs line below reports: this project needs 26.8, while
  // the one without a script in ANewerStampIsReported gets 26.7.
  const std::string script = "def tick():\n    for e in world.near(0, 0, 5):\n        pass\n";
  write("game/main.py", script);
  write("game/settings.tavloproj", "{\"title\":\"Gem\"}");
  write("game/levels/one.tilemap", "{\"things\":[]}");
  write("game/.origin/art/gem.png", "png");
  write("game/empty.txt", "");

  const Result folder = run({"files", path("game")});
  EXPECT_EQ(folder.status, 0) << folder.err;
  // The order is by the whole relative path, so the dot folder comes first and levels/one.tilemap
  // falls between empty.txt and main.py. A folder listing goes into sub-folders and dot folders,
  // unlike the archive made from it below.
  EXPECT_EQ(namesOf(folder.out), (std::vector<std::string>{".origin/art/gem.png", "empty.txt", "levels/one.tilemap",
                                                           "main.py", "settings.tavloproj"}));
  // An empty file is still an entry, with size 0, and it must also survive the trip through the
  // archive.
  EXPECT_NE(folder.out.find("0 empty.txt\n"), std::string::npos);
  EXPECT_NE(folder.out.find(std::to_string(script.size()) + " main.py\n"), std::string::npos);
  EXPECT_TRUE(folder.out.ends_with("\nneeds 26.8 world.near\n")) << folder.out;

  const Result archived = run({"archive", path("game"), path("game.tavlo")});
  EXPECT_EQ(archived.status, 0) << archived.err;
  EXPECT_EQ(archived.out, "");
  // The archive holds the project folder's content: its side files and sub-folders stay out.
  const Result listed = run({"files", path("game.tavlo")});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(namesOf(listed.out), (std::vector<std::string>{"empty.txt", "main.py", "settings.tavloproj"}));
  EXPECT_TRUE(listed.out.ends_with("\nneeds 26.8 world.near\n"));

  // Unpacked again, it is the same folder project.
  const Result unpacked = run({"unpack", path("game.tavlo"), path("again")});
  EXPECT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, "");
  // Compares names in order, so the unpacked folder must neither lose a file nor gain one, such as
  // a leftover of the unpacking.
  EXPECT_EQ(namesOf(run({"files", path("again")}).out), namesOf(listed.out));
}

TEST_F(ProjectTool, UnpackNamesWhatTheFolderLeavesOut) {
  tavlo_test::ZipWriterEntry huge{"huge.bin", tavlo_test::bytesOf("small"), tavlo_test::ZipMethod::stored};
  // Only the size stated in the entry is large: 300 MiB against the 256 MiB bound, with five bytes
  // stored. The refusal is tested without building a huge file, and it has to come from the stated
  // size.
  huge.uncompressedSize = 300u * 1024 * 1024;
  tavlo_test::ZipWriterEntry damaged{"bad.txt", tavlo_test::bytesOf("bad"), tavlo_test::ZipMethod::stored};
  // A checksum that does not match the three bytes stored, so the entry is found by name but fails
  // when it is read.
  damaged.crc32 = 1;
  std::vector<uint8_t> archive = tavlo_test::ZipWriter()
                                     .add("settings.tavloproj", "{}")
                                     .add("main.py", "print(1)\n")
                                     .add(".credits.json", "{}")
                                     .add("art/hero.png", "png")
                                     .add("../evil.py", "evil")
                                     .add("/abs.py", "abs")
                                     .add(huge)
                                     .add(damaged)
                                     .finish();
  write("game.tavlo", std::string(archive.begin(), archive.end()));
  // What reading the archive leaves out is named too, with why, never dropped unsaid.
  const std::string dropped =
      "left ../evil.py (its name would lead outside the project)\n"
      "left /abs.py (its name would lead outside the project)\n"
      "left huge.bin (larger than 256 MiB)\n"
      "left bad.txt (damaged: it cannot be read)\n";
  const Result listed = run({"files", path("game.tavlo")});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // settings.tavloproj sorts last of the files, so the dropped entries must follow it directly and
  // stand before the needs line. The 2 is the length of "{}".
  EXPECT_NE(listed.out.find("2 settings.tavloproj\n" + dropped + "needs "), std::string::npos) << listed.out;
  const Result result = run({"unpack", path("game.tavlo"), path("Game")});
  EXPECT_EQ(result.status, 0) << result.err;
  // The first two lines give no reason: a dot file and a file in a sub-folder are valid entries
  // that a folder project simply does not take. The four that could not be read from the archive
  // follow with theirs, in archive order.
  EXPECT_EQ(result.out, "left .credits.json\nleft art/hero.png\n" + dropped);
  EXPECT_TRUE(fs::exists(path("Game/main.py")));
  EXPECT_TRUE(fs::exists(path("Game/settings.tavloproj")));
  EXPECT_FALSE(fs::exists(path("Game/art")));

  const std::string text = write("notes.txt", "just text");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"unpack", text, path("Notes")}, 1, "tavlo-project: not a Tavlo project\n"},
      {{"unpack", path("game.tavlo"), path("Game")}, 1, "tavlo-project: \u201CGame\u201D is there already\n"},
      {{"unpack", path("missing.tavlo"), path("M")}, 3,
       "tavlo-project: cannot read " + path("missing.tavlo") + ": no such file\n"},
      {{"archive", path("Game/art"), path("x.tavlo")}, 1, "tavlo-project: not a Tavlo project\n"},
  };
  // Made only now, because the check above needs Game/art to be absent after unpacking. Being
  // empty, it serves as the folder that is not a project in the last case.
  fs::create_directories(path("Game/art"));
  for (const Case& c : cases) {
    const Result failed = run(c.arguments);
    EXPECT_EQ(failed.status, c.status) << c.arguments[1];
    EXPECT_EQ(failed.err, c.err);
    EXPECT_EQ(failed.out, "");
  }
  EXPECT_FALSE(fs::exists(path("Notes")));
  // Unpacking goes through a hidden folder next to the target, so a failure must leave neither the
  // target nor this one behind.
  EXPECT_FALSE(fs::exists(path(".Notes.unpacking")));
  EXPECT_FALSE(fs::exists(path("x.tavlo")));
}

// An archive another tool wrote with a code page 437 name (no UTF-8 flag), read
// and written again: python3's zipfile reads the result and its name.
TEST_F(ProjectTool, ANameFromACodePage437ArchiveIsWrittenBackAsUtf8) {
  // Byte 0x82 is é in code page 437 and is not valid UTF-8 on its own, so the name must be
  // converted, not copied. The escape ends at the dot, which is not a hex digit; a letter from a
  // to f there would be read as part of it.
  const std::vector<std::uint8_t> foreign =
      tavlo_test::ZipWriter().add("settings.tavloproj", "{}").add("Caf\x82.py", "x = 1\n").finish();
  write("foreign.tavlo", std::string(foreign.begin(), foreign.end()));
  const Result archived = run({"archive", path("foreign.tavlo"), path("out.tavlo")});
  ASSERT_EQ(archived.status, 0) << archived.err;
  const std::string command = "python3 -c 'import sys, zipfile\n"
                              "z = zipfile.ZipFile(sys.argv[1])\n"
                              "print(\"bad\" if z.testzip() else \"clean\")\n"
                              "print(sorted(i.filename for i in z.infolist()) == [\"Caf\\u00e9.py\", "
                              "\"settings.tavloproj\"])' " +
                              path("out.tavlo") + " 2>&1";
  std::string said;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    ::pclose(pipe);
  }
  // Python's errors come through the same pipe, so a failure shows its message here. If the shell
  // cannot be started, the text stays empty and the check fails as well.
  EXPECT_EQ(said, "clean\nTrue\n");
}

// The limit is wall time; a small one keeps the test short, and the run ends
// when the limit stops the loop.
TEST_F(ProjectTool, RunStopsATickThatNeverEndsAtTheTickLimit) {
  // The loop stands on the script's second line, which is where "main:2:" in the expected message
  // comes from.
  write("game/main.py", "def update():\n    while True:\n        pass\n");
  const Result ran = run({"run", path("game"), "--ticks", "5", "--tick-limit", "0.05"});
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_NE(ran.out.find(" main:2: This frame ran for more than 0.05 seconds, so the game was stopped: is there a loop "
                         "that never ends?\n"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("state failed"), std::string::npos) << ran.out;
  // A negative limit is a wrong argument, so it ends with status 2 and not with the 1 of a game
  // that failed.
  EXPECT_EQ(run({"run", path("game"), "--tick-limit", "-1"}).status, 2);
}

// The rule itself is the runner's (its cases are there); here, that the run
// command asks it of the opened project before running anything.
TEST_F(ProjectTool, RunSendsAPythonGameToThePlayer) {
  write("game/main.py", "from tavlo import *\n\ndef update(world):\n    pass\n");
  const Result ran = run({"run", path("game"), "--ticks", "3"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "tavlo-project: this game runs on the player's Python runtime; play it with tavlo-player\n");
  // Nothing on the output stream shows that the refusal came before the first tick: a run that
  // starts reports its state there, as the tick limit test sees.
  EXPECT_EQ(ran.out, "");
}

// What a program printed on both streams and its exit status.
Result runProgram(const std::string& command) {
  // A status of -1 stands for a program that gave no exit status: the pipe could not be opened, or
  // the program was ended by a signal. A program the shell cannot find gives the shell's own
  // status instead. Both streams arrive in out, so err stays empty.
  Result result{-1, "", ""};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[4096];
  // Appends by count and not as a C string, so zero bytes in the output do not cut it short.
  // Reading to the end before pclose matters too: a program with more to say than the pipe holds
  // would otherwise not get to finish normally.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.out.append(chunk, got);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A shipped pack's picture that the code names is found by both command-line
// runners, as the editor's preview finds it; one from a pack that is nowhere is
// still said to be missing.
TEST_F(ProjectTool, LinkedPackArtIsFoundByBothRunners) {
  // The person's own packs folder is a scratch one, so only the shipped packs count.
  ::setenv("XDG_DATA_HOME", path("data").c_str(), 1);
  // The first pack is named in the script by its alias, people, and the second by its id because
  // it has no alias, so both ways of naming a pack are used.
  const std::string settings = R"({"experimental": {"runtime": "tavlo-script"}, "packs": [)"
                               R"({"id": "tavlo-characters", "alias": "people"}, {"id": "no-such-pack"}]})";
  write("game/settings.tavloproj", settings);
  write("game/main.py",
        "def start():\n"
        "    world.spawn(name='hero', sprite=Sprite('people/hero'), x=40, y=40)\n"
        "    world.spawn(name='lost', sprite=Sprite('no-such-pack/hero'), x=80, y=40)\n");
  const std::string frames = path("frames.jsonl");
  struct Case {
    const char* runner;
    Result ran;
  };
  // Both runs happen while this table is built, the first inside this process and the second as a
  // program of its own. The first sees the scratch data folder through setenv above; the second is
  // also given it on its command line.
  const Case cases[] = {
      {"tavlo-project", run({"run", path("game"), "--ticks", "2"})},
      {"tavlo-run", runProgram("XDG_DATA_HOME='" + path("data") + "' '" + std::string(TAVLO_RUN) + "' '" +
                               path("game") + "' --ticks 2 --frames '" + frames + "'")},
  };
  for (const Case& c : cases) {
    const std::string said = c.ran.out + c.ran.err;
    // The missing picture is reported but does not fail the run, so the status must be 0 even
    // though the second sprite has no image.
    EXPECT_EQ(c.ran.status, 0) << c.runner << ": " << said;
    EXPECT_EQ(said.find("no image named 'people/hero'"), std::string::npos) << c.runner << ": " << said;
    EXPECT_NE(said.find("no image named 'no-such-pack/hero'"), std::string::npos) << c.runner << ": " << said;
  }
  // The found picture is drawn: the frame holds its quad.
  std::ifstream lines(frames);
  std::string first;
  // Only tavlo-run was asked for frames, so the file comes from the second case. Each line is one
  // frame, and the first is enough, since start() spawns the sprites before it is drawn.
  ASSERT_TRUE(std::getline(lines, first));
  // An empty list would read "[]", so "[[" means at least one quad was drawn.
  EXPECT_NE(first.find("\"quads\":[["), std::string::npos) << first.substr(0, 400);
  ::unsetenv("XDG_DATA_HOME");
}

// A General MIDI song of a game that carries no font plays through the one
// installed with the application, in both command-line runners as in the
// editor and the exports, instead of saying no SoundFont was found.
TEST_F(ProjectTool, BothRunnersPlayAGeneralMidiSongThroughTheInstalledFont) {
  tavlo_test::SmfTrack track;
  // One note held for 960 ticks, two quarter notes at the 480 per quarter given to writeSmf. It
  // starts at once, so even a run of ten game ticks has something to hear.
  track.programChange(0, 0, 0).noteOn(0, 0, 60, 100).noteOff(960, 0, 60).endOfTrack();
  const std::vector<std::uint8_t> song = tavlo_test::writeSmf(480, {track});
  write("game/theme.mid", std::string(song.begin(), song.end()));
  write("game/settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})");
  write("game/main.py", "def start():\n    world.spawn(music=Music('theme'))\n");
  const std::string heard = path("heard.wav");
  const Result project = run({"run", path("game"), "--ticks", "10"});
  EXPECT_EQ(project.status, 0) << project.out << project.err;
  // Both streams are searched together, so the warning is caught wherever it is printed.
  EXPECT_EQ((project.out + project.err).find("silence"), std::string::npos) << project.out << project.err;
  const Result runner = runProgram("'" + std::string(TAVLO_RUN) + "' '" + path("game") + "' --ticks 10 --audio '" +
                                   heard + "'");
  EXPECT_EQ(runner.status, 0) << runner.out;
  EXPECT_EQ(runner.out.find("silence"), std::string::npos) << runner.out;
  // Something other than silence was heard after the float WAV's 44-byte header.
  std::ifstream in(heard, std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(wav.size(), 44u);
  // A silent float sample is four zero bytes, so one non-zero byte after the header is enough to
  // prove sound.
  EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos);
}

// A refused export exits 1 with the exporter's own words and leaves no file; a
// folder that is no project is refused before the exporter is asked.
TEST_F(ProjectTool, ARefusedExportSaysWhyAndWritesNothing) {
  write("py/settings.tavloproj", R"({"title": "Py"})");
  write("py/main.py", "from tavlo import *\n\ndef update(world):\n    pass\n");
  const Result refused = run({"export", "windows", path("py"), path("py.zip")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tavlo-project: Windows builds play Tavlo Script games only; this game runs on the Python runtime.\n");
  EXPECT_FALSE(fs::exists(path("py.zip")));
  // The exporter's working file has the target's name with .saving added; a refusal must not leave
  // that behind either.
  EXPECT_FALSE(fs::exists(path("py.zip.saving")));

  fs::create_directories(path("empty"));
  const Result notAProject = run({"export", "web", path("empty"), path("empty.zip")});
  EXPECT_EQ(notAProject.status, 3);
  EXPECT_EQ(notAProject.err, "tavlo-project: " + path("empty") + " is not a project\n");
  EXPECT_FALSE(fs::exists(path("empty.zip")));
  EXPECT_EQ(run({"export", "mac", path("py"), path("py.zip")}).status, 2) << "an unknown target gives the usage";
}

// The id an exported game's settings carry, which names its saved data.
std::string exportedId(const std::string& zipPath) {
  // An export is a ZIP in a ZIP: the outer one holds game.tavlo, and that holds settings.tavloproj
  // with the id. Each step passes on an empty optional when the one before failed, so a broken
  // export ends as "<no game>" instead of a crash.
  std::ifstream in(zipPath, std::ios::binary);
  const std::vector<std::uint8_t> zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto outer = tavlo_zip::ZipArchive::open(zip);
  const auto game = outer ? outer->read("game.tavlo") : std::nullopt;
  const auto inner = game ? tavlo_zip::ZipArchive::open(*game) : std::nullopt;
  const auto settings = inner ? inner->read("settings.tavloproj") : std::nullopt;
  return settings ? tavlo_host::projectIdOf(*settings) : "<no game>";
}

// Exports made with the application's files in a scratch bundle of their own.
class ProjectToolExport : public ProjectTool {
 protected:
  // The base SetUp comes first, since write() and path() need the scratch folder. The roots belong
  // to the whole process, so the old ones are saved before they are replaced.
  void SetUp() override {
    ProjectTool::SetUp();
    saved_ = tavlo_host::HostResources::roots();
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      write(std::string("bundle/Runtimes/WebFull/") + name, name);
    }
    write("bundle/export-licenses.txt", "licences");
    tavlo_host::HostResources::setRoots({path("bundle"), "", ""});
  }
  void TearDown() override {
    // Puts the roots back before the folder they point into is deleted, so no later test in this
    // process is left with roots that are gone.
    tavlo_host::HostResources::setRoots(saved_);
    ProjectTool::TearDown();
  }
  // The id of a web export of the project, which must succeed.
  std::string exportWeb(const std::string& project) {
    // Every call writes the same out.zip, so the id has to be read before the next export replaces
    // it.
    const Result made = run({"export", "web", path(project), path("out.zip")});
    EXPECT_EQ(made.status, 0) << made.err;
    return exportedId(path("out.zip"));
  }
  std::string read(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  tavlo_host::ResourceRoots saved_;
};

// A project without an id gets one at its first export, kept in the project,
// so a second export finds the saves of the first; where the project cannot
// be written, its place gives the id. Two projects never share one.
TEST_F(ProjectToolExport, AProjectExportedTwiceKeepsOneIdAndAnotherHasItsOwn) {
  const std::string script = "def update():\n    pass\n";
  // Both folders share title and script, so ids that differ cannot have come from the project's
  // content.
  const std::string settings = R"({"title": "Same", "experimental": {"runtime": "tavlo-script"}})";
  write("one/settings.tavloproj", settings);
  write("one/main.py", script);
  write("two/settings.tavloproj", settings);
  write("two/main.py", script);
  const std::vector<std::uint8_t> archive = tavlo_test::ZipWriter()
                                                .add("settings.tavloproj", settings)
                                                .add("main.py", script)
                                                .add("levels/one.tilemap", "{}")
                                                .finish();
  for (const char* name : {"three.tavlo", "locked.tavlo", "locked too.tavlo"}) {
    write(name, std::string(archive.begin(), archive.end()));
  }
  // The file can be read but not written, which forces the export to take the id from the place.
  // Deleting it in TearDown still works, because that depends on the folder's permissions and not
  // on the file's.
  fs::permissions(path("locked.tavlo"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(path("locked too.tavlo"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const std::string one = exportWeb("one");
  // The pattern is a random, version 4 UUID in capitals: the third group starts with 4 and the
  // fourth with 8, 9, A or B. It also rules out the "<no game>" text, which would make the
  // equality check below pass without an id.
  EXPECT_TRUE(std::regex_match(one, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
      << one;
  const std::string kept = read("one/settings.tavloproj");
  // The id in the export must be the one now stored in the project, not one made for that export
  // alone.
  EXPECT_EQ(tavlo_host::projectIdOf(std::vector<std::uint8_t>(kept.begin(), kept.end())), one) << kept;
  EXPECT_EQ(exportWeb("one"), one);
  const std::string two = exportWeb("two");
  EXPECT_NE(two, one);

  // An archive gets the id inside it, and keeps its other files.
  const std::string three = exportWeb("three.tavlo");
  EXPECT_EQ(exportWeb("three.tavlo"), three);
  EXPECT_NE(three, one);
  EXPECT_NE(three, two);
  const Result listed = run({"files", path("three.tavlo")});
  EXPECT_NE(listed.out.find(" levels/one.tilemap\n"), std::string::npos) << listed.out;

  // A read-only archive stays as it was; its place names it.
  const std::string locked = exportWeb("locked.tavlo");
  EXPECT_EQ(read("locked.tavlo"), std::string(archive.begin(), archive.end()));
  EXPECT_EQ(exportWeb("locked.tavlo"), locked);
  const std::string lockedToo = exportWeb("locked too.tavlo");
  // The two locked archives have the same bytes, so only their paths can tell them apart. The same
  // path gives the same id again, as the line before the second export checks.
  EXPECT_NE(lockedToo, locked);
  for (const std::string& id : {one, two, three}) EXPECT_NE(locked, id);
  // So does a folder whose settings file is read-only.
  write("four/settings.tavloproj", settings);
  write("four/main.py", script);
  // The folder itself stays writable, so it is the settings file's own permission that must be
  // respected: its text has to be unchanged after the export.
  fs::permissions(path("four/settings.tavloproj"), fs::perms::owner_read | fs::perms::group_read);
  const std::string four = exportWeb("four");
  EXPECT_EQ(read("four/settings.tavloproj"), settings);
  EXPECT_EQ(exportWeb("four"), four);
  EXPECT_NE(four, one);
}

// A new game runs as it stands, in Tavlo Script, with its ball in the middle;
// a folder that is there already is never written into.
TEST_F(ProjectTool, NewWritesAGameThatRuns) {
  // The trailing slash is deliberate: the last component of such a path is empty, yet the title
  // checked below must still be "first game".
  const Result made = run({"new", path("first game") + "/"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(namesOf(run({"files", path("first game")}).out),
            (std::vector<std::string>{"ball.png", "main.py", "settings.tavloproj"}));
  std::ifstream settings(path("first game/settings.tavloproj"));
  const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("title": "first game")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("experimental": {"runtime": "tavlo-script"})"), std::string::npos) << text;
  // It has its id from the start, so its exports name their saves alike; another new game has its own.
  const std::string id = tavlo_host::projectIdOf(std::vector<std::uint8_t>(text.begin(), text.end()));
  // 32 hex digits and four hyphens make the 36 characters of a UUID.
  EXPECT_EQ(id.size(), 36u) << text;

  const Result ran = run({"run", path("first game"), "--ticks", "3"});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("state running"), std::string::npos) << ran.out;
  EXPECT_EQ(ran.out.find("error "), std::string::npos) << ran.out;

  EXPECT_EQ(run({"new", path("titled"), "--title", "Say \"hi\""}).status, 0);
  std::ifstream titled(path("titled/settings.tavloproj"));
  const std::string titledText((std::istreambuf_iterator<char>(titled)), std::istreambuf_iterator<char>());
  // The quotes in the title must be escaped, or the settings file would no longer be valid JSON.
  EXPECT_NE(titledText.find(R"("title": "Say \"hi\"")"), std::string::npos) << titledText;
  const std::string otherId = tavlo_host::projectIdOf(std::vector<std::uint8_t>(titledText.begin(), titledText.end()));
  EXPECT_EQ(otherId.size(), 36u) << titledText;
  EXPECT_NE(otherId, id);

  write("taken/notes.txt", "mine");
  const Result taken = run({"new", path("taken")});
  EXPECT_EQ(taken.status, 1);
  EXPECT_NE(taken.err.find("is there already"), std::string::npos) << taken.err;
  EXPECT_FALSE(fs::exists(folder_ / "taken" / "main.py"));
  EXPECT_EQ(run({"new", path("x"), "--title"}).status, 2);

  // A folder above that is not there is named, and none is made.
  const Result nowhere = run({"new", path("nothere") + "/game"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err,
            "tavlo-project: there is no folder \u201C" + path("nothere") + "\u201D to make \u201Cgame\u201D in\n");
  EXPECT_FALSE(fs::exists(folder_ / "nothere"));
  // A plain file where the parent folder should be is refused with the same words as a parent that
  // is missing.
  write("plain", "a file");
  EXPECT_NE(run({"new", path("plain") + "/game"}).err.find("there is no folder"), std::string::npos);
}

TEST_F(ProjectTool, ANewerStampIsReported) {
  write("game/settings.tavloproj", R"({"tavlo":{"needs":"27.1","wrote":"27.1"}})");
  const Result listed = run({"files", path("game")});
  EXPECT_EQ(listed.status, 0);
  // needs is worked out from what the project uses, 26.7 here, while newer repeats the stamp in
  // the settings. The stamp's 27.1 therefore does not raise the needs line. The 41 is the length
  // of the settings text.
  EXPECT_EQ(listed.out, "41 settings.tavloproj\nneeds 26.7\nnewer 27.1\n");
}

TEST_F(ProjectTool, FailuresSayWhatAndExitThree) {
  const std::string text = write("notes.txt", "just text");
  // A folder, as an archive, says why it cannot be read: a sparse file past every project's bound.
  write("large/settings.tavloproj", "{}");
  // Sets the length to 2 GiB without writing data, twice the 1 GiB bound. The shift is done in
  // uintmax_t, since 2 << 30 does not fit in a 32-bit int.
  fs::resize_file(write("large/take.bin", ""), std::uintmax_t{2} << 30);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"files", text}, 3, "tavlo-project: " + text + " is not a project archive\n"},
      {{"files", path("missing.tavlo")}, 3, "tavlo-project: cannot read " + path("missing.tavlo") + ": no such file\n"},
      {{"archive", text, path("out.tavlo")}, 3, "tavlo-project: " + text + " is not a project archive\n"},
      {{"files", path("large")}, 3,
       "tavlo-project: cannot read " + path("large") + ": the project's files add up to more than 1 GiB\n"},
  };
  for (const Case& c : cases) {
    const Result result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments[1];
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  write("game/settings.tavloproj", "{}");
  // The folders above the target do not exist, and archive does not make them; it fails with the
  // system's reason.
  const Result unwritable = run({"archive", path("game"), path("no/such/folder/out.tavlo")});
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_EQ(unwritable.err,
            "tavlo-project: cannot write " + path("no/such/folder/out.tavlo") + ": no such file or directory\n");
}

// The wrong argument is named first, before any project is read, then the usage.
TEST_F(ProjectTool, WrongArgumentsAreNamedBeforeTheUsage) {
  // No such file exists, so if a command opened the project before checking its arguments, the
  // message would be "cannot read" and the case would fail.
  const std::string missing = path("missing.tavlo");
  const struct {
    std::vector<std::string> arguments;
    std::string first;
  } cases[] = {
      {{}, "no command given"},
      {{"files"}, "files needs a PROJECT"},
      {{"archive", "a"}, "archive takes PROJECT OUT.tavlo"},
      {{"files", "a", "b"}, "files takes PROJECT, not also 'b'"},
      {{"pack", "a", "b"}, "unknown command 'pack'"},
      {{"export", "mac", missing, "out.zip"}, "no export is called 'mac' (web or windows)"},
      {{"export", "web", missing}, "export web needs PROJECT and OUT.zip"},
      {{"run", missing, "--ticks", "x"}, "--ticks needs a whole number from 1 to 1000000, not 'x'"},
      {{"run", missing, "--frames", "f"}, "unknown option '--frames'"},
      {{"run", missing, "--save"}, "--save needs a value"},
      {{"inspect", missing}, "inspect needs an ENTITY"},
      {{"import", missing, "a.png", "--keep"}, "unknown option '--keep'"},
      {{"rename", missing, "a.png"}, "rename needs PROJECT NAME NEWBASE"},
      {{"ids", missing, "--save"}, "--save needs OUT.tavlo"},
      {{"new", "g", "--name", "G"}, "unknown option '--name'"},
      {{"new", "g", "--title"}, "--title needs a TITLE"},
      {{"new", "g", "--starter"}, "--starter needs a value"},
      {{"new", "--list", "more"}, "new --list takes nothing more"},
  };
  for (const auto& c : cases) {
    const Result result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.first;
    // rfind with position 0 tries only the start of the text, so this is a prefix test: the named
    // mistake must come first and the usage right after it. The rest of the usage is left
    // unchecked, so commands can be added to it.
    EXPECT_EQ(result.err.rfind("tavlo-project: " + c.first + "\nusage: tavlo-project new FOLDER [--title TITLE]\n", 0),
              0u)
        << result.err;
  }
}

TEST_F(ProjectTool, AProjectNoArchiveCanHoldLeavesTheTargetAsItWas) {
  // A ZIP without ZIP64 holds fewer entries than this; the refusal only shows past
  // that bound, so this case makes 65,535 files and is one of the slower ones.
  constexpr int kTooManyFiles = 0xFFFF;
  fs::create_directories(folder_ / "big");
  write("big/settings.tavloproj", "{}");
  // Together with the settings file this makes 65,536 entries, one more than a 16-bit count can
  // hold. Each stream is a temporary that closes at once, so the loop does not run out of file
  // handles.
  for (int i = 0; i < kTooManyFiles; ++i) std::ofstream(folder_ / "big" / std::to_string(i));
  const std::string out = write("out.tavlo", "the old project");
  const Result result = run({"archive", path("big"), out});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err, "tavlo-project: cannot write " + out + "\n");
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "the old project");
  // Together with the old text still in place, this shows that the refused write neither touched
  // the target nor left its working file.
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

}  // namespace

namespace {

TEST_F(ProjectTool, RenameKeepsIdsMovesTheSidecarAndSavesThem) {
  write("game/hero.png", "png");
  write("game/hero.meta.json", "{}");
  write("game/main.py", "print(1)");
  // Fixed ids can stand in the test because the tool gives this project the same ones on each run.
  // Their third group starts with 5, which marks a name-based UUID, unlike the random ids given at
  // export.
  const std::string hero = "3D958D08-49DD-5E49-B4CD-E4B159CCF8D4";
  const Result ids = run({"ids", path("game")});
  ASSERT_EQ(ids.status, 0) << ids.err;
  // hero.meta.json sorts before hero.png, so the first line of the listing is the sidecar's, and
  // its id ends at the first space.
  const std::string sidecar = ids.out.substr(0, ids.out.find(' '));

  const Result renamed = run({"rename", path("game"), "hero.png", "knight", "--save", path("out.tavlo")});
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  // Both files carry the ids they had as hero, now under the new base name, and the script's line
  // is unchanged. Reading the saved archive back must give the same listing, so the ids are kept
  // there too.
  const std::string listing = sidecar + " knight.meta.json\n" + hero + " knight.png\n" +
                              "14A3754F-D886-5B84-A2B7-4BD99A1510C5 main.py\n";
  EXPECT_EQ(renamed.out, listing + "saved " + path("out.tavlo") + "\n");
  EXPECT_EQ(run({"ids", path("out.tavlo")}).out, listing);

  // The folder still holds hero.png after the rename above, because the command changes only what
  // it has loaded and --save writes elsewhere. This run can therefore rename the same file again,
  // and undoing it must give the first listing.
  const Result undone = run({"rename", path("game"), "hero.png", "knight", "--undo"});
  EXPECT_EQ(undone.out, ids.out);

  const Result refused = run({"rename", path("game"), "hero.png", ".x"});
  EXPECT_EQ(refused.status, 1);
  // The reason for a refused name is printed on the output stream, not on the error stream.
  EXPECT_EQ(refused.out, "A name can't start with a dot or contain / \\ or :.\n");
}

TEST_F(ProjectTool, DuplicateDeleteAndImport) {
  write("game/hero.png", "png");
  write("game/hero.meta.json", "{}");
  const Result copied = run({"duplicate", path("game"), "hero.png"});
  ASSERT_EQ(copied.status, 0) << copied.err;
  EXPECT_NE(copied.out.find(" hero 2.png\n"), std::string::npos);
  EXPECT_NE(copied.out.find(" hero 2.meta.json\n"), std::string::npos);

  const Result deleted = run({"delete", path("game"), "hero.png"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  // An empty listing means the sidecar went with its picture. It also shows that the duplicate
  // made above was not written into the folder.
  EXPECT_EQ(deleted.out, "");
  // One name that does not exist fails the command even though the other is valid. hero.png is
  // still there to be named, since the delete above did not touch the folder.
  EXPECT_EQ(run({"delete", path("game"), "hero.png", "none.png"}).status, 1);

  write("notes.txt", "hello");
  write("lib.py", "x = 1");
  const Result imported = run({"import", path("game"), path("notes.txt"), path("lib.py")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // A file of an unknown kind does not fail the import: the status is 0, and the added file is
  // reported before the refused one, although it was given second.
  EXPECT_TRUE(imported.out.starts_with("added lib.py\n\u201cnotes.txt\u201d can't be imported: Tavlo doesn't know .txt "
                                       "files.\n"))
      << imported.out;
  EXPECT_NE(imported.out.find(" lib.py\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ProjectTool, AssetsListsEachAssetWithItsFacts) {
  const std::string sidecar = R"({"gridSize":16,"animations":[{"name":"spin","tiles":[0,1]}]})";
  // Just the start of a PNG: the 8-byte signature, the length and name of the IHDR chunk, then
  // width 0x20 and height 0x10, which gives the 32x16 listed below. The length 24 is passed
  // because the text holds zero bytes and would otherwise end at the first. There are no pixels,
  // so the size must come from the header.
  write("game/art/gem.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x10", 24));
  write("game/art/gem.meta.json", sidecar);
  write("game/main.py", "pass\n");
  const Result listed = run({"assets", path("game")});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // grid comes from gridSize in the sidecar and clips counts its animations. The sidecar gets no
  // line of its own, nor does main.py.
  EXPECT_EQ(listed.out, "font _default built-in\nimage art/gem art/gem.png 32x16 grid 16 clips 1 folder art\n");
  EXPECT_EQ(run({"assets", path("missing")}).status, tavlo_project::kExitFailed);
}

TEST(ProjectToolDemo, AssetsOfTheArenaDemo) {
  const Result listed = run({"assets", TAVLO_DEMO_GAME});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The whole listing is compared, so adding or changing an asset in the demo means changing this
  // text as well. A project font named _default is listed besides the built-in one, not in its
  // place.
  EXPECT_EQ(listed.out,
            "font _default built-in\n"
            "image ball ball.png 8x8 grid 0 clips 0\n"
            "image spark spark.png 4x4 grid 0 clips 0\n"
            "image tiles tiles.png 32x16 grid 0 clips 0\n"
            "sound ping ping.wav 0.120s\n"
            "music theme theme.xm xm\n"
            "font _default _default.font.json size 8 line 10 128x128\n"
            "tilemap arena arena.tilemap 20x11 cells 16x16 image tiles\n");
}

}  // namespace
