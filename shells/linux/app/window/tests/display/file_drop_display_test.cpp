// Files dragged from another program onto a project window: the test plays the
// file browser's part of the X drag-and-drop protocol from a display
// connection of its own, offering three file URIs, and the window hands them on
// once, in order.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/display_fixture.h"
#include "shells/linux/host/host_import.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"

namespace {

using tavlo_app::ProjectWindow;

// The dragging side: a window of another client that offers a list of URIs.
class DragSource {
 public:
  // Connects to the display named by DISPLAY, so it must be built after DisplayTest::SetUp has set
  // that variable. If the connection fails, only open() and the destructor may be used: the other
  // methods pass display_ on unchecked.
  DragSource() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // These names must stand in the same order as those in atom(), which finds an atom by its
    // place in the list. The server gives one name the same atom for every client, so the window
    // under test knows these numbers too.
    for (const char* name : {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
                             "XdndSelection", "XdndActionCopy", "text/uri-list"}) {
      atoms_.push_back(XInternAtom(display_, name, False));
    }
  }
  ~DragSource() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }

  // Enters the target and moves over it at a root point.
  void enter(Window target, int x, int y, std::string uris) {
    // The target is kept first because send() addresses its messages to target_.
    target_ = target;
    uris_ = std::move(uris);
    // Owning the selection comes before the first message: the server passes a request for the
    // data to the selection's owner, so without this no SelectionRequest would reach serve().
    XSetSelectionOwner(display_, atom("XdndSelection"), window_, CurrentTime);
    // The top byte carries the protocol version, 5. The low bit is left clear, which says that the
    // types offered are all in this message: one here, and two empty places.
    send(atom("XdndEnter"), {static_cast<long>(window_), 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0});
    // The point travels as one number, x in the upper half and y in the lower: 400, 300 becomes
    // 400 * 65536 + 300 = 26214700. A negative y would spill its sign bits over x.
    send(atom("XdndPosition"),
         {static_cast<long>(window_), 0, static_cast<long>(x) << 16 | y, CurrentTime,
          static_cast<long>(atom("XdndActionCopy"))});
  }
  void drop() { send(atom("XdndDrop"), {static_cast<long>(window_), 0, CurrentTime, 0, 0}); }

  // Answers what the target asks of this client; true once it said the drop is finished.
  bool serve() {
    // XPending does not wait for events, so a call with nothing queued returns at once. That
    // matters because the window runs on this same thread and can answer only while pumpUntil
    // pumps it; a blocking read here would stall both sides.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus")) {
        // Bit 0 is the target's yes or no, and a later status replaces an earlier one.
        accepted = (event.xclient.data.l[1] & 1) != 0;
      } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
        finished = true;
      } else if (event.type == SelectionRequest) {
        XSelectionRequestEvent& request = event.xselectionrequest;
        // The data goes into the requestor's own property before the notify below is sent, since
        // the notify tells it that the property can be read. Format 8 means single bytes, so the
        // size is the string's length.
        XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris_.data()), static_cast<int>(uris_.size()));
        XEvent answer{};
        answer.xselection.type = SelectionNotify;
        answer.xselection.requestor = request.requestor;
        answer.xselection.selection = request.selection;
        answer.xselection.target = request.target;
        answer.xselection.property = request.property;
        answer.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &answer);
      }
    }
    XFlush(display_);
    return finished;
  }

  bool accepted = false;
  bool finished = false;

 private:
  // Looks the name up in a list that mirrors the constructor's: "XdndDrop" is at index 4 in both,
  // so atoms_[4] is returned. A name not listed gives None.
  Atom atom(const char* name) const {
    static const char* const names[] = {"XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop",
                                        "XdndFinished", "XdndSelection", "XdndActionCopy", "text/uri-list"};
    for (std::size_t at = 0; at < std::size(names); ++at) {
      if (std::strcmp(names[at], name) == 0) return atoms_[at];
    }
    return None;
  }
  // A client message of format 32 holds five longs. Values past the fifth are dropped, and places
  // not given stay zero because the event starts zeroed.
  void send(Atom type, const std::vector<long>& data) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target_;
    message.xclient.message_type = type;
    message.xclient.format = 32;
    for (std::size_t at = 0; at < data.size() && at < 5; ++at) message.xclient.data.l[at] = data[at];
    XSendEvent(display_, target_, False, NoEventMask, &message);
    XFlush(display_);
  }

  Display* display_;
  Window window_ = 0;
  Window target_ = 0;
  std::vector<Atom> atoms_;
  std::string uris_;
};

class FileDropTest : public tavlo_app_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the code below would go on with a null system.
    if (HasFatalFailure()) return;
    auto session = arenaSession();
    ASSERT_NE(session, nullptr);
    std::string error;
    window = ProjectWindow::open(*system, session, error);
    ASSERT_NE(window, nullptr) << error;
    // The list gets a plain pointer while the fixture owns the window, which is why TearDown
    // removes it from the list before destroying it.
    windows->add(window.get());
    ASSERT_TRUE(pumpUntil([this] { return window->port().shown(); }));
  }
  void TearDown() override {
    if (window != nullptr) windows->remove(window.get());
    window.reset();
    DisplayTest::TearDown();
  }
  Window xWindow() const {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->port().window(), &info) != SDL_TRUE) return 0;
    return info.info.x11.window;
  }

  std::unique_ptr<ProjectWindow> window;
};

TEST_F(FileDropTest, ThreeFilesDroppedFromAnotherProgramReachOnDropFilesOnceInOrder) {
  // One entry for each call, so a drop handed on in pieces would show as several entries instead
  // of one list of three.
  std::vector<std::vector<std::string>> calls;
  window->view().onDropFiles = [&calls](const std::vector<std::string>& paths) { calls.push_back(paths); };
  DragSource source;
  ASSERT_TRUE(source.open());
  int x = 0;
  int y = 0;
  // The drag position is given in root coordinates, so the window's own position is added to a
  // point 400, 300 inside it.
  SDL_GetWindowPosition(window->port().window(), &x, &y);
  source.enter(xWindow(), x + 400, y + 300,
               "file:///tmp/drop/one.png\r\nfile:///tmp/drop/two%20words.wav\r\nfile:///tmp/drop/three.txt\r\n");
  ASSERT_TRUE(pumpUntil([&source] {
    source.serve();
    return source.accepted;
  })) << "the window did not accept the files";
  source.drop();
  // The protocol's end and the view's callback are separate events, so the wait asks for both
  // before the calls are counted.
  ASSERT_TRUE(pumpUntil([&] {
    source.serve();
    return source.finished && !calls.empty();
  })) << "the drop did not finish";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"/tmp/drop/one.png", "/tmp/drop/two words.wav", "/tmp/drop/three.txt"}));
}

TEST_F(FileDropTest, DroppedFilesAreImportedAndTheRefusedOneReported) {
  // As the program imports a drop.
  tavlo_host::HostImport::Result result;
  // A flag of its own ends the wait, since an empty result could not be told from an import that
  // has not run yet.
  bool imported = false;
  window->view().onDropFiles = [&](const std::vector<std::string>& paths) {
    result = window->session().importFiles(tavlo_host::HostImport::read(paths));
    imported = true;
  };
  file("drop/coin.png", tavlo_test::solidPng(8, 8, 0xFF8000FFu));
  file("drop/jump.wav", tavlo_test::writeWav(std::vector<double>(441, 0.25)));
  file("drop/notes.xyz", std::string("not a kind of file a project takes"));
  DragSource source;
  ASSERT_TRUE(source.open());
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window->port().window(), &x, &y);
  std::string uris;
  // The refused file stands between the two good ones, so jump.wav is added only if the import
  // carries on after a refusal.
  for (const char* name : {"coin.png", "notes.xyz", "jump.wav"}) uris += "file://" + path("drop/" + std::string(name)) + "\r\n";
  source.enter(xWindow(), x + 400, y + 300, uris);
  ASSERT_TRUE(pumpUntil([&source] {
    source.serve();
    return source.accepted;
  }));
  source.drop();
  ASSERT_TRUE(pumpUntil([&] {
    source.serve();
    return imported;
  })) << "the drop was not imported";
  // The accepted files keep the order of the drop, with the refused one left out.
  EXPECT_EQ(result.added, (std::vector<std::string>{"coin.png", "jump.wav"}));
  const auto names = window->session().fileNames();
  for (const char* name : {"coin.png", "jump.wav"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_NE(result.report.find("notes.xyz"), std::string::npos) << result.report;
}

}  // namespace
