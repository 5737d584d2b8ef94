// The tavlo program as a person or a client starts it, without a display: exit
// statuses and messages, the relay, and the desktop entry.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shells/linux/host/host_build.h"
#include "test-support/test_paths.h"

namespace {

// The status starts at -1, which no exit status can equal since those run from 0 to 255, so a run
// that never ended normally fails each comparison below.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class Program : public ::testing::Test {
 protected:
  // The process id and the test's name keep runs at the same time apart: process 42 with no
  // TEST_TMPDIR works in /tmp/program-42-TheDesktopEntryValidates for the last test. Removing the
  // folder first clears what an earlier process with the same id left.
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("program-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "config");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the program with `arguments` (already quoted for the shell), its own
  // XDG folders, the display variables as given and `input` on standard input.
  Outcome run(const std::string& arguments, const std::string& display, const std::string& input = "") {
    // Input goes through a file, so the program meets the end of its input after the text instead
    // of waiting on a terminal.
    const std::string in = (folder_ / "in").string();
    std::ofstream(in) << input;
    // The tests may themselves run in a desktop session: env drops the inherited display
    // variables, so an empty `display` really means none.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + folder_.string() +
                          " XDG_CONFIG_HOME=" + (folder_ / "config").string() +
                          " XDG_DATA_HOME=" + (folder_ / "data").string();
    // This assignment comes after env's -u options, so it sets DISPLAY anew after the inherited
    // one was dropped.
    if (!display.empty()) command += " DISPLAY=" + display;
    command += std::string(" ") + TAVLO_PROGRAM + " " + arguments + " <" + in + " >" + (folder_ / "out").string() +
               " 2>" + (folder_ / "err").string();
    // system() gives a wait status, not the exit status: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS takes the 2 out of it.
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = read(folder_ / "out");
    outcome.err = read(folder_ / "err");
    return outcome;
  }
  // A file that can't be opened reads as an empty string, the same as an empty file.
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

TEST_F(Program, TheRelayAnswersWithoutADisplayAndWritesNoDefaults) {
  const Outcome relay = run("--mcp", "", "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"tools/list\"}\n");
  EXPECT_EQ(relay.status, 0) << relay.err;
  // No editor is running: the relay answers by itself, one line for the request.
  EXPECT_NE(relay.out.find("\"id\":7"), std::string::npos) << relay.out;
  // Counting line breaks checks both that there is a single answer and that its line is ended.
  EXPECT_EQ(std::count(relay.out.begin(), relay.out.end(), '\n'), 1) << relay.out;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "config" / "tavlo" / "defaults.json"))
      << "the relay touches no defaults";
}

TEST_F(Program, StatusesAndMessagesBeforeAnyWindow) {
  const std::string usage = "usage: tavlo [PATH]\n";
  // A display is named here, so its absence can't be what stops the program; the option itself has
  // to be refused.
  const Outcome bad = run("--bogus", ":99");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find(usage), std::string::npos) << bad.err;

  const Outcome noDisplay = run("Game.tavlo", "");
  EXPECT_EQ(noDisplay.status, 1);
  EXPECT_EQ(noDisplay.err,
            "tavlo: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it in a desktop session or under "
            "xvfb-run\n");
  const Outcome relayLater = run("--mcp x", "");
  EXPECT_EQ(relayLater.status, 1) << "--mcp with a path starts the editor, which needs a display";

  // SetUp creates only the config folder, so this path names nothing. The quotes are for the shell
  // that run() starts.
  const std::string missing = (folder_ / "Missing.tavlo").string();
  const Outcome gone = run("'" + missing + "'", ":99");
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.err, "tavlo: no such file or folder: " + missing + "\n");

  const Outcome nothing = run("", "");
  EXPECT_EQ(nothing.status, 1) << "the home window needs a display too";

  const Outcome help = run("--help", "");
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can match only at the very start, so this asks whether the help begins
  // with the usage line.
  EXPECT_EQ(help.out.rfind(usage, 0), 0u);
  const Outcome version = run("--version", "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavlo " + tavlo_host::HostBuild::version() + "\n");
}

TEST_F(Program, TheDesktopEntryValidates) {
  // Stopping here keeps a missing tool from looking like a faulty desktop entry.
  ASSERT_EQ(std::system("command -v desktop-file-validate >/dev/null 2>&1"), 0)
      << "desktop-file-validate is missing: ./dev installs desktop-file-utils";
  const std::string log = (folder_ / "validate").string();
  const std::string validate = "desktop-file-validate " + std::string(TAVLO_DESKTOP_FILE) + " >" + log + " 2>&1";
  const int raw = std::system(validate.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << read(log);
  // The validator can print hints and still exit with 0, so its output is checked besides its
  // status.
  EXPECT_EQ(read(log), "") << "not even a hint";
  const std::string entry = read(TAVLO_DESKTOP_FILE);
  EXPECT_NE(entry.find("Exec=tavlo %f\n"), std::string::npos);
  EXPECT_NE(entry.find("MimeType=application/x-tavlo-project;\n"), std::string::npos);
}

}  // namespace
