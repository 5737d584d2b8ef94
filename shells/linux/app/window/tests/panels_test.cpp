// File panels: zenity's arguments for each kind of panel, the scripted answers
// and their log lines, one panel at a time with its window held back, and the
// real child process (a stand-in zenity on PATH) polled until it answers.
#include "shells/linux/app/window/panels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

namespace tavlo_app {
namespace {

// Compares complete argument lists, so the order of the flags counts as well as their presence.
TEST(PanelArguments, EachKindGetsZenitysFlagsAndTheFlowsFilter) {
  struct Case {
    PanelRequest request;
    std::vector<std::string> expected;
  };
  PanelRequest fonts{PanelKind::open, "Choose a font", FileTypes::fonts, "", "", false, 0, 0, false};
  // The window to attach to is written in decimal: 0x2a00007 is 44040199. The starting folder gets
  // a trailing slash, which marks it as a folder and not a file named a.
  PanelRequest import{PanelKind::open, "Import", FileTypes::any, "/home/a", "", true, 3, 0x2a00007, true};
  // Application-modal but with no window to attach to, so neither --modal nor --attach is
  // expected.
  PanelRequest folder{PanelKind::folder, "Choose a folder", FileTypes::project, "", "", false, 0, 0, true};
  // Folder and suggested name are joined into one path. The spaces need no quoting because each
  // argument is an item of its own.
  PanelRequest shot{PanelKind::save, "Save", FileTypes::screenshot, "/home/a/Pictures", "My Game 2024.png", false,
                    0, 0, false};
  // A newline as separator replaces zenity's default bar, so a path that contains a bar stays
  // whole.
  const Case cases[] = {
      {fonts, {"--file-selection", "--separator=\n", "--title=Choose a font", "--file-filter=*.ttf *.otf"}},
      {import,
       {"--file-selection", "--separator=\n", "--title=Import", "--modal", "--attach=44040199", "--multiple",
        "--filename=/home/a/"}},
      // A folder chooser shows folders only: a file filter would hide nothing useful.
      {folder, {"--file-selection", "--separator=\n", "--title=Choose a folder", "--directory"}},
      {shot,
       {"--file-selection", "--separator=\n", "--title=Save", "--save", "--confirm-overwrite",
        "--filename=/home/a/Pictures/My Game 2024.png", "--file-filter=*.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(zenityPanelArguments(c.request), c.expected) << c.request.message;
}

// An empty list stands for no restriction, which is why the request for any type above has no file
// filter.
TEST(PanelArguments, SpriteExportsOfferOnlyTheirOwnType) {
  EXPECT_EQ(extensionsOf(FileTypes::spriteGif), std::vector<std::string>{"gif"});
  EXPECT_EQ(extensionsOf(FileTypes::spritePng), std::vector<std::string>{"png"});
  EXPECT_TRUE(extensionsOf(FileTypes::any).empty());
}

// Holds the scripted lines and the log. The asker keeps a pointer to this object, so a Script must
// outlive its Panels and must not be moved.
struct Script {
  std::deque<std::string> lines;
  std::vector<std::string> log;
  PanelAsker asker() {
    return scriptedPanelAsker(
        [this]() -> std::optional<std::string> {
          if (lines.empty()) return std::nullopt;
          std::string line = lines.front();
          lines.pop_front();
          return line;
        },
        [this](const std::string& line) { log.push_back(line); });
  }
};

// Asks four panels in turn from three lines. Each answer is held until poll, which reports whether
// it delivered one.
TEST(PanelScript, AnswersAreLoggedAndGivenOnPoll) {
  Script script{{"path /a/x.ttf|/a/y.ttf", "path /b/one.png|/b/two.png", "cancel"}, {}};
  Panels panels(script.asker());
  std::vector<std::vector<std::string>> answers;
  const auto record = [&answers](const std::vector<std::string>& paths) { answers.push_back(paths); };

  PanelRequest importing{PanelKind::open, "Import", FileTypes::fonts, "/a", "", true, 0, 0, false};
  ASSERT_TRUE(panels.ask(importing, record));
  EXPECT_TRUE(answers.empty()) << "the answer waits for the loop's poll";
  ASSERT_TRUE(panels.poll());
  // Not a multiple choice, so of the two scripted paths only the first, /b/one.png, is answered
  // and logged.
  PanelRequest saving{PanelKind::save, "Save", FileTypes::spritePng, "/b", "walk.png", false, 0, 0, false};
  ASSERT_TRUE(panels.ask(saving, record));
  ASSERT_TRUE(panels.poll());
  PanelRequest folder{PanelKind::folder, "Choose", FileTypes::any, "", "", false, 0, 0, false};
  ASSERT_TRUE(panels.ask(folder, record));
  ASSERT_TRUE(panels.poll());
  // The script has run out: a further panel is cancelled.
  ASSERT_TRUE(panels.ask(folder, record));
  ASSERT_TRUE(panels.poll());
  // Nothing is pending any more, so there is nothing to deliver.
  EXPECT_FALSE(panels.poll());

  // A cancel still calls the callback, with an empty list; the last two entries are the scripted
  // cancel and the exhausted script.
  const std::vector<std::vector<std::string>> expected = {
      {"/a/x.ttf", "/a/y.ttf"}, {"/b/one.png"}, {}, {}};
  EXPECT_EQ(answers, expected);
  const std::vector<std::string> log = {
      "tavlo scripted: panel open \"Import\" [ttf otf] /a  -> path /a/x.ttf|/a/y.ttf",
      "tavlo scripted: panel save \"Save\" [png] /b walk.png -> path /b/one.png",
      "tavlo scripted: panel folder \"Choose\" []   -> cancel",
      "tavlo scripted: panel folder \"Choose\" []   -> cancel",
  };
  EXPECT_EQ(script.log, log);
}

// First a panel tied to window 7, then one for the whole application, with a refused request in
// between.
TEST(PanelScript, OnePanelAtATimeHoldsBackItsWindowOrEveryWindow) {
  Script script{{"cancel", "cancel"}, {}};
  Panels panels(script.asker());
  int answered = 0;
  const auto count = [&answered](const std::vector<std::string>&) { ++answered; };
  PanelRequest windowModal{PanelKind::open, "Open", FileTypes::any, "", "", false, 7, 0, false};
  ASSERT_TRUE(panels.ask(windowModal, count));
  EXPECT_TRUE(panels.holds(7));
  EXPECT_FALSE(panels.holds(8));
  // The refusal leaves the pending panel alone, and its callback is never called: two answers are
  // counted at the end.
  EXPECT_FALSE(panels.ask(windowModal, count)) << "a second panel waits for the first";
  ASSERT_TRUE(panels.poll());
  EXPECT_FALSE(panels.holds(7));

  PanelRequest appModal = windowModal;
  // No window is named here, so the hold on 7 and 8 can come only from the application-modal flag.
  appModal.window = 0;
  appModal.applicationModal = true;
  ASSERT_TRUE(panels.ask(appModal, count));
  EXPECT_TRUE(panels.holds(7));
  EXPECT_TRUE(panels.holds(8));
  ASSERT_TRUE(panels.poll());
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(script.log.size(), 2u) << "the refused panel was never asked";
}

// The second panel is asked from inside the first one's callback. Since ask refuses while a panel
// is pending, poll has to clear the finished panel before it calls back.
TEST(PanelScript, AnAnswerMayOpenTheNextPanel) {
  Script script{{"path /x", "path /y"}, {}};
  Panels panels(script.asker());
  std::vector<std::string> seen;
  PanelRequest request{PanelKind::open, "Open", FileTypes::any, "", "", false, 0, 0, false};
  ASSERT_TRUE(panels.ask(request, [&](const std::vector<std::string>& first) {
    seen.insert(seen.end(), first.begin(), first.end());
    EXPECT_TRUE(panels.ask(request, [&](const std::vector<std::string>& second) {
      seen.insert(seen.end(), second.begin(), second.end());
    }));
  }));
  // This poll delivers /x and opens the second panel; the next one delivers /y.
  ASSERT_TRUE(panels.poll());
  ASSERT_TRUE(panels.poll());
  EXPECT_EQ(seen, (std::vector<std::string>{"/x", "/y"}));
}

// A stand-in zenity first on PATH; PATH is put back afterwards.
class ZenityPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    // The process id and the test's name together keep tests that run side by side out of each
    // other's folder.
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("panels-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const char* path = std::getenv("PATH");
    // An unset PATH is remembered as such, since putting back an empty one would not be the same.
    // During a test PATH holds this folder alone, so an installed zenity on the old PATH is not
    // found.
    oldPath_ = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (oldPath_.has_value()) {
      ::setenv("PATH", oldPath_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    std::filesystem::remove_all(folder_);
  }
  // The body runs with the reduced PATH, so it should keep to shell builtins such as echo, printf
  // and exit.
  void putZenity(const std::string& body) {
    const std::filesystem::path program = folder_ / "zenity";
    // The stream closes at the end of the statement. That matters because Linux refuses to run a
    // program that is still open for writing.
    std::ofstream(program) << "#!/bin/sh\n" << body;
    ::chmod(program.c_str(), 0755);
  }
  // Polls until the panel answers; the deadline only bounds the wait.
  static bool waitForAnswer(Panels& panels) {
    // A steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (panels.poll()) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
  std::optional<std::string> oldPath_;
};

TEST_F(ZenityPanelTest, TheChildsLinesAreTheChosenPathsAndItsArgumentsArrive) {
  const std::string argumentsFile = (folder_ / "arguments").string();
  // The script appends each argument to a file on its own line, then prints two paths. The first
  // contains a bar and must come back as one path, since only newlines separate them.
  putZenity("for a in \"$@\"; do echo \"$a\" >> '" + argumentsFile +
            "'; done\nprintf '/p/a|b.png\\n/p/c.png\\n'\nexit 0\n");
  Panels panels(zenityPanelAsker(nullptr));
  // Starts with a value no answer would give, so a callback that never ran is not mistaken for a
  // result.
  std::vector<std::string> paths{"unset"};
  PanelRequest request{PanelKind::open, "Import", FileTypes::pictures, "", "", true, 0, 0, false};
  ASSERT_TRUE(panels.ask(request, [&paths](const std::vector<std::string>& chosen) { paths = chosen; }));
  ASSERT_TRUE(waitForAnswer(panels));
  EXPECT_EQ(paths, (std::vector<std::string>{"/p/a|b.png", "/p/c.png"}));
  std::ifstream in(argumentsFile);
  const std::string arguments((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(arguments.find("--multiple"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("--title=Import"), std::string::npos) << arguments;
}

// The child prints a path and exits with 1. The exit status decides, so the printed line must not
// be taken as a choice.
TEST_F(ZenityPanelTest, ClosingWithCancelAnswersNoPaths) {
  // zenity prints nothing useful and exits 1 on Cancel or Escape.
  putZenity("echo /ignored\nexit 1\n");
  Panels panels(zenityPanelAsker(nullptr));
  // Optional, to tell a callback that never came from one that came with no paths.
  std::optional<std::vector<std::string>> paths;
  PanelRequest request{PanelKind::save, "Save", FileTypes::screenshot, "/tmp", "x.png", false, 0, 0, false};
  ASSERT_TRUE(panels.ask(request, [&paths](const std::vector<std::string>& chosen) { paths = chosen; }));
  ASSERT_TRUE(waitForAnswer(panels));
  ASSERT_TRUE(paths.has_value());
  EXPECT_TRUE(paths->empty());
}

TEST_F(ZenityPanelTest, MissingZenityBeepsAndCancels) {
  int beeps = 0;
  // A beep for window 5 adds 1 and one for any other window adds 100, so a total of 1 means
  // exactly one beep for the right window.
  Panels panels(zenityPanelAsker([&beeps](std::uint32_t window) { beeps += window == 5 ? 1 : 100; }));
  std::optional<std::vector<std::string>> paths;
  PanelRequest request{PanelKind::folder, "Choose", FileTypes::any, "", "", false, 5, 0, false};
  ::testing::internal::CaptureStderr();
  // The message and the beep come during ask itself, but the cancel still waits for poll like any
  // other answer.
  ASSERT_TRUE(panels.ask(request, [&paths](const std::vector<std::string>& chosen) { paths = chosen; }));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Tavlo shell: file choosers need zenity (apt install zenity)\n");
  EXPECT_EQ(beeps, 1);
  ASSERT_TRUE(panels.poll());
  ASSERT_TRUE(paths.has_value());
  EXPECT_TRUE(paths->empty());
}

}  // namespace
}  // namespace tavlo_app
