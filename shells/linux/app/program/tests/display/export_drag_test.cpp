// A file dragged out of a project window through X drag and drop: a small X
// client of the test's own is the drop target, as a file manager would be; it
// takes the drop, asks for text/uri-list and receives the file's address.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/files/file_url.h"
#include "shells/linux/app/program/export_drag.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"

// After the fixture: X11's macros would clash with the test framework's names.
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;
using Application = tavlo_program_test::Application;

// Where the drop target stands on the screen: above the centred project window.
constexpr int kTargetX = 1000;
constexpr int kTargetY = 20;
// The pointer is later sent to the middle of this square, 1000 + 80 / 2 = 1040 across and 20 + 80
// / 2 = 60 down, in screen coordinates.
constexpr int kTargetSide = 80;

// An XdndAware window that accepts every drag offered to it, asks for the
// dropped text/uri-list and says it finished.
class DropTarget {
 public:
  bool start(const std::string& displayName) {
    // The target has a connection of its own. The calling thread uses it only until the serving
    // thread starts; after that serve() has it until the destructor has joined the thread.
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) return false;
    const ::Window root = DefaultRootWindow(display_);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from moving or framing the window, so it stays at the coordinates
    // the test aims at.
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, root, kTargetX, kTargetY, kTargetSide, kTargetSide, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    // Xlib takes format 32 property data as an array of longs, so the version sits in an Atom,
    // which is as wide, and not in a 32-bit integer.
    const Atom version = 5;
    XChangeProperty(display_, window_, atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(display_, window_);
    // Waits until the server has handled the requests, so the window and its XdndAware mark exist
    // before a drag can look for them.
    XSync(display_, False);
    serving_ = std::thread([this] { serve(); });
    return true;
  }
  ~DropTarget() {
    // The order matters: the thread still uses display_ until it is joined. An idle thread notices
    // stop_ within about 100 ms.
    stop_ = true;
    if (serving_.joinable()) serving_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  std::string received() {
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
  }
  // Set after received_ is stored, so whoever sees it true can read the whole answer.
  std::atomic<bool> finished{false};
  std::atomic<int> entered{0};

 private:
  Atom atom(const char* name) { return XInternAtom(display_, name, False); }
  void tell(::Window source, const char* type, long l1, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = source;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, source, False, NoEventMask, &event);
    XFlush(display_);
  }
  void serve() {
    ::Window source = 0;
    while (!stop_) {
      // Asked before polling because Xlib may already have read events into its own queue, and the
      // socket would not wake poll for those.
      if (XPending(display_) == 0) {
        // Wakes on the next event from the server; the bound only lets the loop see stop_.
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&connection, 1, 100);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage) {
        const Atom type = event.xclient.message_type;
        // Kept across passes: the later SelectionNotify does not name the drag's source, yet
        // XdndFinished must go to it.
        source = static_cast<::Window>(event.xclient.data.l[0]);
        if (type == atom("XdndEnter")) {
          ++entered;
        } else if (type == atom("XdndPosition")) {
          tell(source, "XdndStatus", 1, static_cast<long>(atom("XdndActionCopy")));
        } else if (type == atom("XdndDrop")) {
          // Only asks for the data, passing on the drop's own timestamp; the answer comes later as
          // a SelectionNotify.
          XConvertSelection(display_, atom("XdndSelection"), atom("text/uri-list"), atom("TAVLO_TEST_DROP"), window_,
                            static_cast<Time>(event.xclient.data.l[2]));
          XFlush(display_);
        }
      } else if (event.type == SelectionNotify && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so up to 65536 * 4 = 262144 bytes are read. True deletes
        // the property once it has been read to its end.
        XGetWindowProperty(display_, window_, event.xselection.property, 0, 1 << 16, True, AnyPropertyType, &type,
                           &format, &count, &left, &data);
        {
          std::lock_guard<std::mutex> hold(lock_);
          if (data != nullptr) received_.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data != nullptr) XFree(data);
        tell(source, "XdndFinished", 1, static_cast<long>(atom("XdndActionCopy")));
        finished = true;
      }
    }
  }

  Display* display_ = nullptr;
  ::Window window_ = 0;
  std::thread serving_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::string received_;
};

// True only when the shell reports exit status 0, so a missing xdotool fails the step too.
bool xdotool(const std::string& words) { return std::system(("xdotool " + words + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(Application, AnExportDraggedOutReachesTheDropTargetAsAFile) {
  AppDelegate& app = start();
  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& game = *app.projects()[0];
  SDL_Window* window = game.window().port().window();
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown(); }));
  DropTarget target;
  ASSERT_TRUE(target.start(std::getenv("DISPLAY")));
  // The space in the name makes the test cover a path that a file address has to escape.
  const std::string file = path("tavlo-export-1/hero strip.png");
  std::filesystem::create_directories(path("tavlo-export-1"));
  put(file, "picture bytes");

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
  ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(info.info.x11.window) + " 640 700 mousedown 1"));
  // xdotool sends the press from another process, so the test waits until the button reads as held
  // before starting the drag.
  ASSERT_TRUE(pumpUntil([] { return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }));
  ASSERT_TRUE(tavlo_program::dragFileOut(loop_, window, file));
  ASSERT_TRUE(xdotool("mousemove " + std::to_string(kTargetX + kTargetSide / 2) + " " +
                      std::to_string(kTargetY + kTargetSide / 2)));
  ASSERT_TRUE(pumpUntil([&] {
    // The drag was started on loop_, so each pass also advances that loop by one poll interval.
    loop_.advance(tavlo_program::kExportDragPoll);
    return target.entered > 0;
  })) << "the target never heard of the drag";
  // Let go only once the target has had XdndEnter; an earlier release could end the drag over
  // nothing.
  ASSERT_TRUE(xdotool("mouseup 1"));
  ASSERT_TRUE(pumpUntil([&] {
    loop_.advance(tavlo_program::kExportDragPoll);
    return target.finished.load();
  })) << "the drop never finished";
  // Each address in a text/uri-list ends with CR LF, even a single one.
  EXPECT_EQ(target.received(), tavlo_files::fileURL(file) + "\r\n");
  // The drop hands over an address, and the file itself must stay as it was.
  EXPECT_EQ(read(file), "picture bytes");
}

}  // namespace
