// The tavlo-thumbnailer program as a file browser runs it: exit codes, the PNG it
// leaves, its description files, and the MIME package that names the archive type.
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shells/linux/thumbnail/tests/archive_fixtures.h"
#include "test-support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace tavlo_thumbnail_test;
using tavlo_test::ZipMethod;

// Runs the built program through the shell and judges it from outside, by exit code, stderr text
// and the files left behind. The fixture gives each test a scratch folder, where inputs are
// written, stderr is captured and outputs are decoded again for comparison. The later tests take
// the installed description files as input: the thumbnailer entry's command line is filled in and
// run, and the MIME package is compiled by the system's own tool.
constexpr const char* kUsage = "usage: tavlo-thumbnailer [-s SIZE] INPUT OUTPUT\n";

// The exit code starts at -1, which none of the tests expects.
struct ProgramRun {
  int exitCode = -1;
  std::string errors;
};

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so the
// word is closed, an escaped quote added and the word reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A file that cannot be opened reads as an empty string, so a check for empty text does not prove
// that the file exists.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ThumbnailerProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("TEST_TMPDIR");
    // The process id and test name keep tests running at the same time apart; a folder left by an
    // earlier run with the same id is cleared below.
    folder_ = fs::path(scratch ? scratch : "/tmp") /
              ("thumbnailer-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a program started next reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Runs a shell command line, keeping what it printed on stderr.
  ProgramRun shell(const std::string& command) {
    const fs::path errors = folder_ / "stderr.txt";
    // The redirections are appended to the text and so apply to its last command only; `command`
    // should be a single one. Each run truncates stderr.txt, so the errors read back belong to
    // this run.
    const int status = std::system((command + " 2>" + quoted(errors.string()) + " </dev/null").c_str());
    ProgramRun run;
    // A shell ended by a signal has no exit status to extract, so that case is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readText(errors);
    return run;
  }

  // `arguments` goes into the command line as it is, so one string can hold several arguments, and
  // callers must quote each path themselves.
  ProgramRun thumbnailer(const std::string& arguments) { return shell(quoted(TAVLO_THUMBNAILER_PROGRAM) + " " + arguments); }

  fs::path folder_;
};

struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Asks stb for four channels whatever the file stores, so the result compares directly with
// patternPixels. A missing or unreadable file gives a 0x0 picture, which callers use as the sign
// that nothing was written.
Png loadPng(const fs::path& path) {
  Png png;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
  if (!pixels) return {};
  png.rgba.assign(pixels, pixels + static_cast<std::size_t>(png.width) * png.height * 4);
  stbi_image_free(pixels);
  return png;
}

TEST_F(ThumbnailerProgramTest, WritesTheCoverScaledToFit) {
  const std::vector<std::uint8_t> pixels = patternPixels(100, 50);
  const std::vector<std::uint8_t> png = tavlo_test::writePng(100, 50, pixels);
  // Both rounds write to the same output, so the second also shows that an existing thumbnail can
  // be replaced.
  for (ZipMethod method : {ZipMethod::stored, ZipMethod::deflate}) {
    const fs::path input = write("small.tavlo", coverArchive(png, method));
    const fs::path output = folder_ / "small.png";
    ASSERT_EQ(thumbnailer("-s 256 " + quoted(input) + " " + quoted(output)).exitCode, 0);
    const Png written = loadPng(output);
    EXPECT_EQ(written.width, 100);
    EXPECT_EQ(written.height, 50);
    EXPECT_EQ(written.rgba, pixels) << static_cast<int>(method);
    // The write goes through this name beside the output, and a successful one must not leave it
    // there.
    EXPECT_FALSE(fs::exists(output.string() + ".saving"));
  }
  struct Case {
    int width, height;
    const char* size;
    int fittedWidth, fittedHeight;
  };
  // The empty size leaves out -s, so 256x128 from 2000x1000 pins the default of 256; 300x100 at
  // 128 gives a height of 42.67, rounded to 43.
  for (const Case& c : {Case{2000, 1000, "", 256, 128}, Case{300, 100, "-s 128", 128, 43}}) {
    const fs::path input = write("large.tavlo", coverArchive(tavlo_test::writePng(c.width, c.height, patternPixels(c.width, c.height)), ZipMethod::deflate));
    const fs::path output = folder_ / "large.png";
    ASSERT_EQ(thumbnailer(std::string(c.size) + " " + quoted(input) + " " + quoted(output)).exitCode, 0);
    const Png written = loadPng(output);
    EXPECT_EQ(written.width, c.fittedWidth);
    EXPECT_EQ(written.height, c.fittedHeight);
  }
}

TEST_F(ThumbnailerProgramTest, LeavesNoFileAndSaysNothingWithoutACover) {
  // Nothing ever opens this FIFO for writing, so a program that waited for a writer when opening
  // it would hang the test.
  ASSERT_EQ(::mkfifo((folder_ / "fifo.tavlo").c_str(), 0600), 0);
  fs::create_directories(folder_ / "folder.tavlo");
  // The inputs stop the program at different points: no archive, a truncated one, a cover that
  // does not decode, a name differing in case, a side above 8192, and paths that are no regular
  // file or do not exist.
  const fs::path inputs[] = {
      write("text.tavlo", tavlo_test::bytesOf("a plain text file, not an archive at all\n")),
      write("short.tavlo", tavlo_test::bytesOf("PK\x05\x06")),
      write("nopicture.tavlo", coverArchive(tavlo_test::bytesOf("no picture"))),
      write("nocover.tavlo", coverArchive(tavlo_test::solidPng(4, 4), ZipMethod::stored, "Cover.png")),
      write("toowide.tavlo", coverArchive(tavlo_test::solidPng(9000, 10))),
      folder_ / "folder.tavlo",
      folder_ / "fifo.tavlo",
      folder_ / "missing.tavlo",
  };
  for (const fs::path& input : inputs) {
    const fs::path output = folder_ / "out.png";
    const ProgramRun run = thumbnailer(quoted(input) + " " + quoted(output));
    EXPECT_EQ(run.exitCode, 1) << input;
    // Having no cover is an ordinary outcome for a file browser, told by the exit code alone, so
    // even one line on stderr fails here.
    EXPECT_EQ(run.errors, "") << input;
    EXPECT_FALSE(fs::exists(output)) << input;
    EXPECT_FALSE(fs::exists(output.string() + ".saving")) << input;
  }
}

// The input holds a usable cover, so a refusal can only come from the arguments.
TEST_F(ThumbnailerProgramTest, RefusesWrongArgumentsNamingThemBeforeTheUsageLine) {
  const std::string input = quoted(write("p.tavlo", coverArchive(tavlo_test::solidPng(4, 4))));
  const std::string output = quoted(folder_ / "p.png");
  const struct {
    std::string arguments;
    std::string wrong;
  } cases[] = {
      {std::string(), "INPUT and OUTPUT are needed"},
      {"-s 0 " + input + " " + output, "-s needs a SIZE from 1 to 4096, not '0'"},
      {"-s 5000 " + input + " " + output, "-s needs a SIZE from 1 to 4096, not '5000'"},
      {"-s x " + input + " " + output, "-s needs a SIZE from 1 to 4096, not 'x'"},
      {input + " " + output + " third.png", "one INPUT and one OUTPUT, not also 'third.png'"},
      {input, "INPUT and OUTPUT are needed"},
      {input + " " + output + " -s", "-s needs a SIZE"},
      {"-q " + input + " " + output, "unknown option '-q'"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = thumbnailer(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    // The whole of stderr is compared, so an extra line or a missing usage text fails as well as a
    // wrong message.
    EXPECT_EQ(run.errors, "tavlo-thumbnailer: " + c.wrong + "\n" + kUsage) << c.arguments;
  }
  // This must come before the two runs below, which succeed and create the file. They show that
  // both ends of the range 1 to 4096 are accepted.
  EXPECT_FALSE(fs::exists(folder_ / "p.png"));
  EXPECT_EQ(thumbnailer("-s 4096 " + input + " " + output).exitCode, 0);
  EXPECT_EQ(thumbnailer("-s 1 " + input + " " + output).exitCode, 0);
}

// The thumbnail cache is a folder others can write to: a link waiting at a
// temporary name beside the output is never written through. At the name the
// write goes through it stops the write instead.
TEST_F(ThumbnailerProgramTest, ALinkPlantedBesideTheOutputLeavesItsTargetAlone) {
  const std::string input = quoted(write("p.tavlo", coverArchive(tavlo_test::solidPng(4, 4))));
  struct Case {
    const char* suffix;
    int exitCode;
  };
  for (const Case& c : {Case{".part", 0}, Case{".saving", 3}}) {
    // Written afresh in each round, so damage done in one cannot be mistaken for damage in the
    // next.
    const fs::path victim = write("victim.txt", tavlo_test::bytesOf("keep me"));
    const fs::path output = folder_ / "out.png";
    // The first round leaves a real thumbnail here; if it stayed, the width check of the second
    // would read that old picture instead of finding none.
    fs::remove(output);
    fs::create_symlink(victim, output.string() + c.suffix);
    EXPECT_EQ(thumbnailer(input + " " + quoted(output)).exitCode, c.exitCode) << c.suffix;
    EXPECT_EQ(readText(victim), "keep me") << c.suffix;
    // The cover is 4 pixels wide, and loadPng gives width 0 when there is no output.
    EXPECT_EQ(loadPng(output).width, c.exitCode == 0 ? 4 : 0) << c.suffix;
    // Removing a symbolic link deletes the link itself and not the file it points to.
    fs::remove(output.string() + c.suffix);
  }
}

TEST_F(ThumbnailerProgramTest, ReportsAnOutputItCannotWrite) {
  const std::string input = quoted(write("p.tavlo", coverArchive(tavlo_test::solidPng(4, 4))));
  // The folder "absent" is never created, so the archive reads well and only the write can fail,
  // which separates exit code 3 from 1.
  const fs::path output = folder_ / "absent" / "p.png";
  const ProgramRun run = thumbnailer(input + " " + quoted(output));
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.errors, "tavlo-thumbnailer: cannot write " + output.string() + ": No such file or directory\n");
}

// The Exec line filled in as a file browser fills it: %s the size, %i the input, %o the output.
TEST_F(ThumbnailerProgramTest, TheThumbnailerEntryMakesTheThumbnail) {
  const std::string entry = readText(TAVLO_THUMBNAILER_ENTRY);
  EXPECT_NE(entry.find("[Thumbnailer Entry]\n"), std::string::npos);
  EXPECT_NE(entry.find("\nTryExec=tavlo-thumbnailer\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-tavlo-project;\n"), std::string::npos);
  // The leading newline ties the key to the start of a line; a search for "Exec=" alone could stop
  // inside "TryExec=".
  const std::string key = "\nExec=";
  const std::size_t start = entry.find(key);
  ASSERT_NE(start, std::string::npos);
  // The search for the line's end starts at start + 1 to step over the newline that begins the
  // key. With start 100 and the next newline at 150, the value is the 150 - 100 - 6 = 44
  // characters from 106.
  std::string exec = entry.substr(start + key.size(), entry.find('\n', start + 1) - start - key.size());

  // The space in the name makes the run fail if the path does not arrive as one argument.
  const fs::path input = write("my game.tavlo", coverArchive(tavlo_test::writePng(300, 100, patternPixels(300, 100))));
  const fs::path output = folder_ / "thumb.png";
  const std::pair<std::string, std::string> fields[] = {
      {"%s", "128"}, {"%i", quoted(input)}, {"%o", quoted(output)}};
  for (const auto& [field, value] : fields) {
    const std::size_t at = exec.find(field);
    ASSERT_NE(at, std::string::npos) << field;
    exec.replace(at, field.size(), value);
  }
  const std::string path = fs::path(TAVLO_THUMBNAILER_PROGRAM).parent_path().string();
  // With the built program's folder first in PATH, a bare program name in the Exec line finds that
  // build before an installed one.
  ASSERT_EQ(shell("PATH=" + quoted(path) + ":\"$PATH\" " + exec).exitCode, 0);
  const Png written = loadPng(output);
  EXPECT_EQ(written.width, 128);
  EXPECT_EQ(written.height, 43);
}

TEST_F(ThumbnailerProgramTest, TheMimePackageNamesTheArchiveType) {
  // The tool comes from the system, so the test is skipped where it is missing instead of failing.
  if (shell("command -v update-mime-database >/dev/null").exitCode != 0) {
    GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
  }
  // update-mime-database reads its sources from a folder named "packages" inside the one it is
  // given and writes its results beside it, so all of it stays in the scratch folder.
  fs::create_directories(folder_ / "mime" / "packages");
  fs::copy_file(TAVLO_MIME_PACKAGE, folder_ / "mime" / "packages" / "tavlo.xml");
  ASSERT_EQ(shell("update-mime-database " + quoted(folder_ / "mime")).exitCode, 0);
  EXPECT_NE(readText(folder_ / "mime" / "globs").find("application/x-tavlo-project:*.tavlo\n"), std::string::npos);
  // A subclasses line names the type and then its parent, so this one makes the project type a
  // kind of ZIP archive.
  EXPECT_NE(readText(folder_ / "mime" / "subclasses").find("application/x-tavlo-project application/zip\n"),
            std::string::npos);
}

}  // namespace
