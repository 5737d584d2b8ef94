// The tavlo program's life on the group's Xvfb: a person types into main.py,
// runs the game and saves; SIGTERM ends it in order, leaving no temporary file;
// failed writes are said; a later tavlo hands its project over, and starts at
// the same moment give one editor.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/picture/png_codec.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/app/program/tests/display/x_windows.h"
#include "shells/linux/host/project_folder.h"
#include "test-support/display/x_focus.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"

namespace {

constexpr double kDeadlineSeconds = 60;
// Where the code pane's empty lines and the preview's picture lie in the 1280 × 800 window.
constexpr int kCodeX = 540;
constexpr int kCodeY = 400;
constexpr int kPreviewX = 1068;
constexpr int kPreviewY = 246;
// The fixture's game: the whole screen red.
constexpr const char* kRedGame =
    "def update():\n    draw.rect(0, 0, screen.width, screen.height, fill=Color(1, 0, 0))\n";

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display_.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("lifecycle-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // A socket's path has room for about 100 bytes: the runtime folder is a short one of its own.
    char runtime[] = "/tmp/tavlo-run-XXXXXX";
    ASSERT_NE(::mkdtemp(runtime), nullptr);
    runtime_ = runtime;
    auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const std::string red = kRedGame;
    (*files)["main.py"] = tavlo_host::Bytes(red.begin(), red.end());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    game_ = (folder_ / "Game.tavlo").string();
    for (const char* name : {"Game.tavlo", "Other.tavlo", "Third.tavlo"}) {
      std::ofstream((folder_ / name).string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
    }
  }
  void TearDown() override {
    for (const pid_t other : others_) {
      ::kill(other, SIGKILL);
      ::waitpid(other, nullptr, 0);
    }
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
  }

  // Starts the program on the game, or on nothing; the leak checker is not run
  // in it (the screenshot tests run the program under it).
  void start(bool withGame = true) { child_ = launch(withGame ? game_ : ""); }
  // Starts the program on `project` (nothing when empty): its alerts scripted
  // unless `realAlerts_`, its runtime directory the test's own unless
  // `noRuntimeDir_` (then its temporary folder is).
  pid_t launch(const std::string& project, const std::string& log = "err") const {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LP_NUM_THREADS", "0", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    if (noRuntimeDir_) {
      ::unsetenv("XDG_RUNTIME_DIR");
      ::setenv("TMPDIR", runtime_.c_str(), 1);
    } else {
      ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    if (!realAlerts_) ::setenv("TAVLO_SCRIPTED_ANSWERS", (folder_ / "answers").c_str(), 1);
    const std::string err = (folder_ / log).string();
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(127);
    if (log != "err" && std::freopen(err.c_str(), "a", stdout) == nullptr) ::_exit(127);
    if (!project.empty()) {
      ::execl(TAVLO_PROGRAM, TAVLO_PROGRAM, project.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl(TAVLO_PROGRAM, TAVLO_PROGRAM, static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  // Waits until `done` holds, looking again each time a file in the test's
  // folder is written, moved or made; the deadline only bounds the wait.
  bool waitFor(const std::function<bool()>& done) const {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return false;
    ::inotify_add_watch(watch, folder_.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_ATTRIB);
    const bool met = waitOn(watch, done);
    ::close(watch);
    return met;
  }
  // Waits until `done` holds, looking again whenever `fd` becomes readable (its bytes are drained).
  static bool waitOn(int fd, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) > 0) {
        char drained[4096];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
      }
    }
    return true;
  }
  static bool quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
  // xdotool's conditions for a window of this test's program alone: the display
  // is shared, and a window of the program a test before this one ended can stand
  // a while longer. --all, or xdotool takes a window that meets any one condition.
  std::string mine() const { return "--all --pid " + std::to_string(child_); }
  bool windowAppears(const std::string& title) const {
    return windowStands(display_, mine() + " --name '^" + title + "$'", kDeadlineSeconds);
  }
  // How many windows of the program have a name that `pattern` matches; -1 when none can be looked for.
  int windowsNamed(const std::string& pattern) const {
    const std::string count = (folder_ / "count").string();
    if (std::system(("DISPLAY=" + display_ + " xdotool search " + mine() + " --name '" + pattern + "' >" + count)
                        .c_str()) != 0) {
      return -1;
    }
    std::ifstream in(count);
    int windows = 0;
    for (std::string id; std::getline(in, id);) ++windows;
    return windows;
  }
  // The same for a window that is shown: the home window stands hidden from the start.
  bool windowShows(const std::string& title) const {
    return windowStands(display_, mine() + " --onlyvisible --name '^" + title + "$'", kDeadlineSeconds);
  }
  std::string search() const { return "DISPLAY=" + display_ + " xdotool search " + mine() + " --name '^Game$'"; }
  // An xdotool command on the game's window, focused first.
  bool onGame(const std::string& command) const {
    return focusWindow(display_, mine() + " --name '^Game$'") && quiet(search() + " " + command);
  }
  // The X window called Game; 0 when there is none.
  Window gameWindow() const {
    const std::string ids = (folder_ / "ids").string();
    if (std::system((search() + " >" + ids + " 2>/dev/null").c_str()) != 0) return 0;
    std::ifstream in(ids);
    unsigned long id = 0;
    in >> id;
    return static_cast<Window>(id);
  }
  // Whether the window shows pure red at a point, read back from the X server.
  static bool red(Display* x, Window window, int left, int top) {
    if (window == 0) return false;
    XImage* image = XGetImage(x, window, left, top, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return ((pixel >> 16) & 0xFF) > 0xF0 && ((pixel >> 8) & 0xFF) < 0x10 && (pixel & 0xFF) < 0x10;
  }
  bool redNow(int left, int top) const {
    Display* x = tavlo_program_test::openLooking(display_);
    if (x == nullptr) return false;
    const bool shown = red(x, gameWindow(), left, top);
    tavlo_program_test::closeLooking(x);
    return shown;
  }
  // Waits until the point shows red, looking again whenever the X connection
  // has something to read and at least every tenth of a second, as the game draws.
  bool waitForRed(int left, int top) const {
    Display* x = tavlo_program_test::openLooking(display_);
    if (x == nullptr) return false;
    const Window window = gameWindow();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    bool shown = false;
    while (window != 0 && !(shown = red(x, window, left, top)) && std::chrono::steady_clock::now() < end) {
      tavlo_program_test::awaitX(x);
    }
    tavlo_program_test::closeLooking(x);
    return shown;
  }
  // main.py as the archive on disk holds it.
  std::string savedMain() const {
    std::ifstream in(game_, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto archive = tavlo_zip::ZipArchive::open(bytes);
    if (!archive.has_value()) return "";
    const auto main = archive->read("main.py");
    return main.has_value() ? std::string(main->begin(), main->end()) : "";
  }
  // The program's exit status, waited for through a descriptor that becomes readable when it ends.
  int exitStatus() {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
    if (process < 0) return -1;
    int raw = 0;
    const bool ended = waitOn(process, [&] { return ::waitpid(child_, &raw, WNOHANG) == child_; });
    ::close(process);
    if (!ended) return -1;
    child_ = 0;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  Window waitForTitled(const std::string& title, bool stands = true, Window other = 0) const {
    return tavlo_program_test::waitForTitled(display_, title, stands, kDeadlineSeconds, other);
  }
  bool windowPicture(Window window, const std::string& file) const {
    return tavlo_program_test::windowPicture(display_, window, file, kDeadlineSeconds);
  }
  // Waits until the game's window has drawn its first frame: a click that comes
  // sooner finds no pane laid out under the pointer, and the keys after it go nowhere.
  bool gameDrawn() const { return windowPicture(gameWindow(), ""); }
  // What the program wrote to its standard error so far: shown when it ends badly.
  std::string programSaid() const {
    std::ifstream in(folder_ / "err");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // The path of the first recent project in the recents file; empty when there is none.
  std::string firstRecent() const {
    std::ifstream in(folder_ / "data" / "Tavlo" / "recents.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"path\":\"";
    const std::size_t from = text.find(key);
    if (from == std::string::npos) return "";
    std::string path;
    for (std::size_t at = from + key.size(); at < text.size() && text[at] != '"'; ++at) {
      if (text[at] == '\\' && at + 1 < text.size()) ++at;
      path += text[at];
    }
    return path;
  }
  std::string display_;
  std::filesystem::path folder_;
  std::string game_;
  std::string runtime_;
  pid_t child_ = 0;
  std::vector<pid_t> others_;  // further programs started, until they are waited for
  bool realAlerts_ = false;
  bool noRuntimeDir_ = false;
};

TEST_F(Lifecycle, TypedRunSavedAndEndedInOrder) {
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(gameDrawn()) << "the window never drew";
  EXPECT_FALSE(redNow(kPreviewX, kPreviewY)) << "the preview is red before the game runs";
  ASSERT_TRUE(onGame("mousemove --window %1 " + std::to_string(kCodeX) + " " + std::to_string(kCodeY) +
                     " click 1"));
  // Wherever the click put the caret, the text goes after the script's last line.
  ASSERT_TRUE(onGame("key ctrl+End"));
  ASSERT_TRUE(onGame("type --delay 30 '# typed'"));
  ASSERT_TRUE(onGame("key ctrl+r"));
  EXPECT_TRUE(waitForRed(kPreviewX, kPreviewY)) << "the game never drew its red screen in the preview";
  // Ctrl+S writes it now, if autosave has not already.
  ASSERT_TRUE(onGame("key ctrl+s"));
  ASSERT_TRUE(waitFor([&] { return savedMain().find("# typed") != std::string::npos; }))
      << "main.py on disk: " << savedMain();
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
  EXPECT_EQ(savedMain(), std::string(kRedGame) + "# typed");
  EXPECT_FALSE(std::filesystem::exists(game_ + ".saving"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "config" / "tavlo" / "defaults.json"))
      << "the window's layout is kept for the next run";
  // The dormant age check and account keep nothing.
  std::ifstream kept(folder_ / "config" / "tavlo" / "defaults.json");
  const std::string defaults((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  for (const char* key : {"\"tavlo.age\"", "\"tavlo.published\"", "\"tavlo.accountEmail\""}) {
    EXPECT_EQ(defaults.find(key), std::string::npos) << key;
  }
}

// Ctrl+Q quits as SIGTERM does, from a project window (its change written
// first) and from the home window.
TEST_F(Lifecycle, CtrlQQuitsFromAProjectAndFromTheHomeWindow) {
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(gameDrawn()) << "the window never drew";
  ASSERT_TRUE(onGame("mousemove --window %1 " + std::to_string(kCodeX) + " " + std::to_string(kCodeY) +
                     " click 1"));
  ASSERT_TRUE(onGame("key ctrl+End"));
  ASSERT_TRUE(onGame("type --delay 30 '# kept'"));
  ASSERT_TRUE(onGame("key ctrl+q"));
  EXPECT_EQ(exitStatus(), 0) << "Ctrl+Q left the program running\n" << programSaid();
  EXPECT_EQ(savedMain(), std::string(kRedGame) + "# kept");

  std::filesystem::create_directories(folder_ / "config" / "tavlo");
  std::ofstream(folder_ / "config" / "tavlo" / "defaults.json") << "{\"TavloShell.firstRunDone\":true}";
  start(false);
  ASSERT_TRUE(windowShows("Tavlo")) << "no home window";
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Tavlo$'") && quiet("DISPLAY=" + display_ + " xdotool key ctrl+q"));
  EXPECT_EQ(exitStatus(), 0) << "Ctrl+Q left the program running\n" << programSaid();
}

// A save that cannot be written is said to the person, and the project stays open.
TEST_F(Lifecycle, ASaveThatFailsIsAnAlert) {
  // The atomic write's temporary name is taken by a folder: the write cannot happen.
  std::filesystem::create_directories(game_ + ".saving");
  std::ofstream(folder_ / "answers") << "1\n";
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(gameDrawn()) << "the window never drew";
  // Saving writes only what changed: one character is typed first.
  ASSERT_TRUE(onGame("mousemove --window %1 " + std::to_string(kCodeX) + " " + std::to_string(kCodeY) +
                     " click 1"));
  ASSERT_TRUE(onGame("type x"));
  ASSERT_TRUE(onGame("key ctrl+s"));
  // The line is written in two parts, the answer after the question: wait for the whole of it.
  const std::string alert =
      "tavlo scripted: alert \"This project couldn't be saved\" \"Is a directory.\n\nIts changes are still open "
      "here. Tavlo tries again by itself, or you can save a copy somewhere else.\" [OK|Save a Copy…] -> 1";
  EXPECT_TRUE(waitFor([&] { return programSaid().find(alert) != std::string::npos; })) << programSaid();
  EXPECT_TRUE(quiet(search())) << "the window stays open";
}

// An editor killed while its save alert shows takes the alert with it: the next
// tavlo opens its project itself, rather than handing it to a process left
// behind that holds the socket and never answers. The alert, as the person sees
// it (the question about a project whose folder went away), is kept as a picture.
TEST_F(Lifecycle, AnEditorKilledDuringAnAlertLeavesNothingThatSwallowsTheNextStart) {
  realAlerts_ = true;
  std::filesystem::create_directories(folder_ / "Projects");
  game_ = (folder_ / "Projects" / "Game.tavlo").string();
  std::filesystem::copy_file(folder_ / "Game.tavlo", game_);
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(gameDrawn()) << "the window never drew";
  std::filesystem::remove_all(folder_ / "Projects");
  ASSERT_TRUE(onGame("mousemove --window %1 " + std::to_string(kCodeX) + " " + std::to_string(kCodeY) +
                     " click 1"));
  ASSERT_TRUE(onGame("type x"));
  ASSERT_TRUE(onGame("key ctrl+s"));
  // An alert is titled by its window's project and says its message inside.
  const std::string alert = "Game \u2014 Tavlo";
  const Window shown = waitForTitled(alert);
  ASSERT_NE(shown, 0u) << "no alert\n" << programSaid();
  EXPECT_TRUE(windowPicture(shown, (folder_.parent_path() / "tavlo-gone-question.png").string()));

  ASSERT_EQ(::kill(child_, SIGKILL), 0);
  ASSERT_EQ(::waitpid(child_, nullptr, 0), child_);
  child_ = launch((folder_ / "Other.tavlo").string());
  EXPECT_TRUE(windowAppears("Other")) << "the later start opened nothing\n" << programSaid();
  const Window left = waitForTitled(alert, false);
  EXPECT_EQ(left, 0u) << "the alert outlived its editor";
  // Whatever is left of the alert goes, so no later test meets it.
  if (left != 0) quiet("DISPLAY=" + display_ + " xdotool windowkill " + std::to_string(left));
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// "Keep Mine" while the Trash cannot take the other version writes nothing
// over it and says so; the question and that alert, as the person sees them,
// are kept as pictures.
TEST_F(Lifecycle, KeepMineWhileTheTrashRefusesWritesNothingAndSaysSo) {
  realAlerts_ = true;
  std::filesystem::create_directories(folder_ / "data");
  std::ofstream(folder_ / "data" / "Trash") << "a file where the Trash has to be";
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(gameDrawn()) << "the window never drew";
  // Another program writes the archive while it is open.
  auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  const std::string theirs = "# theirs\n";
  (*files)["main.py"] = tavlo_host::Bytes(theirs.begin(), theirs.end());
  const auto archive = tavlo_host::HostProjectFolder::archive(*files);
  ASSERT_TRUE(archive.has_value());
  std::ofstream(game_, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive->data()), static_cast<std::streamsize>(archive->size()));
  ASSERT_TRUE(onGame("mousemove --window %1 " + std::to_string(kCodeX) + " " + std::to_string(kCodeY) +
                     " click 1"));
  ASSERT_TRUE(onGame("type x"));
  ASSERT_TRUE(onGame("key ctrl+s"));
  const std::string alert = "Game \u2014 Tavlo";
  const Window asked = waitForTitled(alert);
  ASSERT_NE(asked, 0u) << "no question\n" << programSaid();
  EXPECT_TRUE(windowPicture(asked, (folder_.parent_path() / "tavlo-changed-question.png").string()));
  // Return answers with the first button, "Keep Mine".
  ASSERT_TRUE(quiet("DISPLAY=" + display_ + " xdotool windowfocus --sync " + std::to_string(asked) + " key Return"));
  const Window refused = waitForTitled(alert, true, asked);
  ASSERT_NE(refused, 0u) << "no alert\n" << programSaid();
  EXPECT_TRUE(windowPicture(refused, (folder_.parent_path() / "tavlo-trash-refused-alert.png").string()));
  EXPECT_EQ(savedMain(), theirs) << "written over the other version";
  ASSERT_EQ(::kill(child_, SIGKILL), 0);
  ASSERT_EQ(::waitpid(child_, nullptr, 0), child_);
  child_ = 0;
  const Window left = waitForTitled(alert, false);
  if (left != 0) quiet("DISPLAY=" + display_ + " xdotool windowkill " + std::to_string(left));
}

// Without a runtime directory (as after su) the rule of one editor still holds:
// a later start hands its project over rather than editing beside the first.
TEST_F(Lifecycle, WithoutARuntimeDirectoryTwoStartsGiveOneEditor) {
  noRuntimeDir_ = true;
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  const std::string out = (folder_ / "out").string();
  const std::string other = (folder_ / "Other.tavlo").string();
  ASSERT_EQ(std::system(("env -u XDG_RUNTIME_DIR TMPDIR=" + runtime_ + " DISPLAY=" + display_ +
                         " ASAN_OPTIONS=detect_leaks=0 timeout 60 " + TAVLO_PROGRAM + " " + other + " >" + out)
                            .c_str()),
            0);
  std::ifstream said(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>()),
            "tavlo: handed " + other + " to the running Tavlo\n");
  EXPECT_TRUE(windowAppears("Other")) << "the first editor opened no window for it";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// Five starts at the same moment on one project give one editor with one
// window: the others hand it over and end, each saying so.
TEST_F(Lifecycle, FiveStartsAtOnceGiveOneEditorAndOneWindow) {
  constexpr int kStarts = 5;
  std::vector<int> ends;
  for (int at = 0; at < kStarts; ++at) {
    others_.push_back(launch(game_, "start-" + std::to_string(at)));
    ends.push_back(static_cast<int>(::syscall(SYS_pidfd_open, others_.back(), 0)));
    ASSERT_GE(ends.back(), 0);
  }
  // Every start but the editor ends; the editor runs on.
  std::vector<int> statuses(kStarts, -1);
  const auto ended = [&](int at) {
    int raw = 0;
    if (statuses[at] == -1 && ::waitpid(others_[at], &raw, WNOHANG) == others_[at]) {
      statuses[at] = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
    }
    return statuses[at] != -1;
  };
  const auto endedCount = [&] {
    int count = 0;
    for (int at = 0; at < kStarts; ++at) count += ended(at) ? 1 : 0;
    return count;
  };
  const auto bound = std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * kDeadlineSeconds);
  while (endedCount() < kStarts - 1 && std::chrono::steady_clock::now() < bound) {
    std::vector<pollfd> ready;
    for (const int end : ends) ready.push_back(pollfd{end, POLLIN, 0});
    ::poll(ready.data(), ready.size(), 100);
  }
  for (const int end : ends) ::close(end);
  // Only the programs still running are the fixture's to end.
  const std::vector<pid_t> started = others_;
  others_.clear();
  for (int at = 0; at < kStarts; ++at) {
    if (statuses[at] == -1) others_.push_back(started[at]);
  }
  ASSERT_EQ(others_.size(), 1u) << "more than one start kept running";
  child_ = others_.front();
  others_.clear();
  for (int at = 0; at < kStarts; ++at) {
    if (statuses[at] == -1) continue;
    std::ifstream said(folder_ / ("start-" + std::to_string(at)));
    const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_EQ(statuses[at], 0) << text;
    EXPECT_EQ(text, "tavlo: handed " + game_ + " to the running Tavlo\n");
  }
  ASSERT_TRUE(windowAppears("Game"));
  EXPECT_EQ(windowsNamed("^Game$"), 1);
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// A later tavlo hands its project to the first and ends; the first opens it, and
// a project it has open already (here through a link) gets no second window.
TEST_F(Lifecycle, ALaterTavloHandsItsProjectToTheFirst) {
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  const std::string later = "env DISPLAY=" + display_ + " XDG_RUNTIME_DIR=" + runtime_ +
                            " ASAN_OPTIONS=detect_leaks=0 timeout 60 " + TAVLO_PROGRAM + " ";
  const std::string out = (folder_ / "out").string();
  ASSERT_EQ(std::system((later + (folder_ / "Other.tavlo").string() + " >" + out).c_str()), 0);
  std::ifstream said(out);
  const std::string line((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  EXPECT_EQ(line, "tavlo: handed " + (folder_ / "Other.tavlo").string() + " to the running Tavlo\n");
  EXPECT_TRUE(windowAppears("Other"))
      << "the first process opened no window for it";

  std::filesystem::create_symlink(folder_ / "Game.tavlo", folder_ / "Linked.tavlo");
  ASSERT_EQ(std::system((later + (folder_ / "Linked.tavlo").string() + " >/dev/null").c_str()), 0);
  // Hand-overs are taken in order: once the third project's window stands, the
  // link's hand-over was taken too, and it made no second window of the game.
  ASSERT_EQ(std::system((later + (folder_ / "Third.tavlo").string() + " >/dev/null").c_str()), 0);
  ASSERT_TRUE(windowAppears("Third"));
  EXPECT_EQ(windowsNamed("^(Game|Linked)$"), 1);
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// The very first launch without a project opens a new game, kept in the
// unsaved store; every later one shows the home window, and closing that with
// no project open ends the program in order.
TEST_F(Lifecycle, AFirstLaunchOpensANewGameAndTheNextShowsTheHomeWindow) {
  start(false);
  ASSERT_TRUE(windowShows("My Game")) << "no new game on the first launch";
  EXPECT_FALSE(quiet("DISPLAY=" + display_ + " xdotool search " + mine() + " --onlyvisible --name '^Tavlo$'"))
      << "the home window stays hidden";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
  std::size_t unsaved = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "data" / "Tavlo" / "Unsaved", error)) {
    unsaved += entry.path().extension() == ".tavlo" ? 1 : 0;
  }
  EXPECT_EQ(unsaved, 1u) << "the new game is kept until it is saved";
  std::ifstream defaults(folder_ / "config" / "tavlo" / "defaults.json");
  const std::string kept((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("\"TavloShell.firstRunDone\":true"), std::string::npos) << kept;

  start(false);
  ASSERT_TRUE(windowShows("Tavlo")) << "no home window on the second launch";
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Tavlo$'"));
  ASSERT_TRUE(quiet("DISPLAY=" + display_ + " xdotool key ctrl+w"));
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// The first launch's game plays as it comes: its archive holds the hero and the
// sidecar that cuts the hero's sheet, and run in its window the preview shows
// one hero, not the sheet of nine (whose second hero's gold would show too).
// The picture is kept for a person to look at.
TEST_F(Lifecycle, TheFirstLaunchsGameRunsWithOneHeroOnScreen) {
  start(false);
  ASSERT_TRUE(windowShows("My Game")) << "no new game on the first launch";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  ASSERT_EQ(exitStatus(), 0) << programSaid();
  std::string unsaved;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "data" / "Tavlo" / "Unsaved", error)) {
    if (entry.path().extension() == ".tavlo") unsaved = entry.path().string();
  }
  ASSERT_FALSE(unsaved.empty()) << "the first game was not kept";
  std::ifstream in(unsaved, std::ios::binary);
  const tavlo_host::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes);
  ASSERT_TRUE(content.has_value());
  for (const char* file : {"hero.png", "hero.meta.json"}) EXPECT_EQ(content->files.count(file), 1u) << file;

  const std::string picture = (folder_ / "first-game.png").string();
  const std::string run = "env DISPLAY=" + display_ + " SDL_VIDEODRIVER=x11 LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=0" +
                          " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (folder_ / "config").string() +
                          " XDG_RUNTIME_DIR=" + runtime_ + " XDG_DATA_HOME=" + (folder_ / "data").string() +
                          " timeout 600 " + TAVLO_PROGRAM + " --run --ticks 30 --screenshot " + picture + " '" +
                          unsaved + "' 2>" + (folder_ / "run-err").string();
  const int ran = std::system(run.c_str());
  std::ifstream said(folder_ / "run-err");
  ASSERT_EQ(ran, 0) << std::string((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  std::ifstream shot(picture, std::ios::binary);
  const std::vector<uint8_t> png((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
  tvu::pixel::Pixels pixels;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(tvu::pixel::decodePng(png.data(), png.size(), &pixels, &width, &height));
  // The first hero's cap and the second hero's hair, in the starter's palette.
  constexpr uint32_t kRedCap = 0xE0562EFFu;
  constexpr uint32_t kGoldHair = 0xF5C04AFFu;
  std::size_t cap = 0, gold = 0;
  for (const uint32_t pixel : *pixels) {
    cap += pixel == kRedCap ? 1 : 0;
    gold += pixel == kGoldHair ? 1 : 0;
  }
  EXPECT_GT(cap, 0u) << "no hero on screen";
  EXPECT_EQ(gold, 0u) << "more heroes than one on screen";
  std::filesystem::copy_file(picture, folder_.parent_path() / "tavlo-first-launch-game.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// A later tavlo without a project asks the first for its home window and ends.
TEST_F(Lifecycle, ALaterTavloWithoutAProjectHandsOverToTheFirst) {
  start(false);
  ASSERT_TRUE(windowShows("My Game"));
  const std::string out = (folder_ / "out").string();
  ASSERT_EQ(std::system(("env DISPLAY=" + display_ + " XDG_RUNTIME_DIR=" + runtime_ +
                         " ASAN_OPTIONS=detect_leaks=0 timeout 60 " + TAVLO_PROGRAM + " >" + out)
                            .c_str()),
            0);
  std::ifstream said(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>()),
            "tavlo: handed the home window to the running Tavlo\n");
  EXPECT_TRUE(windowShows("Tavlo")) << "the first process showed no home window";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// Ctrl+O asks the Open panel, answered by the script, and the chosen project opens in a window of its own.
TEST_F(Lifecycle, TheOpenPanelOpensTheChosenProject) {
  std::ofstream(folder_ / "answers") << "path " << (folder_ / "Other.tavlo").string() << "\n";
  start();
  ASSERT_TRUE(windowAppears("Game")) << "no window named Game";
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Game$'") && quiet("DISPLAY=" + display_ + " xdotool key ctrl+o"));
  // A loaded machine's program takes its first keys only once it has finished
  // starting, seconds after its window shows: the panel's question says the key
  // arrived, and only then does the open itself have its own deadline.
  const std::string asked = "tavlo scripted: panel open \"Open a Tavlo project (.tavlo)\" []   -> path " +
                            (folder_ / "Other.tavlo").string();
  ASSERT_TRUE(waitFor([&] { return programSaid().find(asked) != std::string::npos; }))
      << "Ctrl+O asked no Open panel\n" << programSaid();
  EXPECT_TRUE(windowAppears("Other")) << "the chosen project opened no window";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// The home window's Open… asks the application's Open panel, and the chosen
// project opens in a window of its own; with the home window hidden, closing
// that project brings the home window back instead of ending the program.
TEST_F(Lifecycle, TheHomeWindowsOpenPanelOpensTheChosenProject) {
  std::filesystem::create_directories(folder_ / "config" / "tavlo");
  std::ofstream(folder_ / "config" / "tavlo" / "defaults.json") << "{\"TavloShell.firstRunDone\":true}";
  std::ofstream(folder_ / "answers") << "path " << (folder_ / "Other.tavlo").string() << "\n";
  start(false);
  ASSERT_TRUE(windowShows("Tavlo")) << "no home window";
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Tavlo$'") && quiet("DISPLAY=" + display_ + " xdotool key ctrl+o"));
  ASSERT_TRUE(waitFor([&] { return programSaid().find("tavlo scripted: panel open ") != std::string::npos; }))
      << "Ctrl+O asked no Open panel\n" << programSaid();
  ASSERT_TRUE(windowShows("Other")) << "the chosen project opened no window";
  // The home window hidden with a project open leaves the program running.
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Tavlo$'"));
  ASSERT_TRUE(quiet("DISPLAY=" + display_ + " xdotool key ctrl+w"));
  const std::string visible = "DISPLAY=" + display_ + " xdotool search " + mine() + " --onlyvisible --name '^Tavlo$'";
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  bool hidden = false;
  while (!(hidden = !quiet(visible)) && std::chrono::steady_clock::now() < end) ::poll(nullptr, 0, 100);
  ASSERT_TRUE(hidden) << "Ctrl+W left the home window shown";
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Other$'") && quiet("DISPLAY=" + display_ + " xdotool key ctrl+w"));
  EXPECT_TRUE(windowShows("Tavlo")) << "the home window did not come back";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
}

// The first launch's new game, named "Rocket" in its save sheet with the
// keyboard alone, lands in the projects folder as "Rocket.tavlo", leaves the
// unsaved store and is the first recent project of the next launch's home
// window (whose picture is kept for a person to look at).
TEST_F(Lifecycle, ANewGameNamedInItsSaveSheetIsTheFirstRecentNextTime) {
  // A project opened before, which the saved one goes ahead of.
  std::filesystem::create_directories(folder_ / "data" / "Tavlo");
  std::ofstream(folder_ / "data" / "Tavlo" / "recents.json")
      << R"([{"bookmark":"","name":"Game","lastOpened":1000,"path":")" << game_ << R"("}])";
  start(false);
  ASSERT_TRUE(windowShows("My Game"));
  ASSERT_TRUE(
      focusWindow(display_, mine() + " --name '^My Game$'") && quiet("DISPLAY=" + display_ + " xdotool key ctrl+s"));
  ASSERT_TRUE(windowShows("Save Project")) << "no save sheet";
  // The sheet's name field is open for typing from its first frame, before the sheet is shown.
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Save Project$'"));
  ASSERT_TRUE(quiet("DISPLAY=" + display_ + " xdotool type --delay 30 'Rocket'"));
  const std::filesystem::path projects = folder_ / "data" / "Tavlo" / "Projects";
  const std::filesystem::path saved = projects / "Rocket.tavlo";
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ::inotify_add_watch(watch, projects.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
  ASSERT_TRUE(focusWindow(display_, mine() + " --name '^Save Project$'") &&
              quiet("DISPLAY=" + display_ + " xdotool key Return"));
  const bool written = waitOn(watch, [&] { return std::filesystem::exists(saved); });
  ::close(watch);
  ASSERT_TRUE(written) << "nothing saved in the projects folder";
  EXPECT_TRUE(windowShows("Rocket")) << "the window is not called by its new name";
  ASSERT_EQ(::kill(child_, SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 0) << programSaid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "data" / "Tavlo" / "Unsaved", error)) {
    EXPECT_NE(entry.path().extension(), ".tavlo") << "the unsaved copy stays: " << entry.path();
  }

  // The next launch opens nothing, so it shows the home window, Rocket first among its recents.
  const std::string picture = (folder_ / "home.png").string();
  const std::string run = "env DISPLAY=" + display_ + " SDL_VIDEODRIVER=x11 LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=0" +
                          " XDG_CONFIG_HOME=" + (folder_ / "config").string() +
                          " XDG_DATA_HOME=" + (folder_ / "data").string() + " timeout 60 " + TAVLO_PROGRAM +
                          " --screenshot " + picture + " 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(firstRecent(), saved.string()) << "recents: " << firstRecent();
  std::filesystem::copy_file(picture, folder_.parent_path() / "tavlo-home-after-save.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
