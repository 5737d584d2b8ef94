// The XDND source side over Xlib: a hidden window of a private connection owns
// the XdndSelection, holds the pointer, and talks to the target under it.
#include "shells/linux/app/window/xdnd_drag.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/files/file_url.h"

namespace tavlo_app {
namespace {

// The protocol version this source speaks; a target of an older one is spoken to in its own.
constexpr long kXdndVersion = 5;
// A target that took the drop but never says it finished is given up on after this long.
constexpr double kFinishSeconds = 10;

// Only the difference between two calls has a meaning; changing the system's date cannot shorten
// or stretch the wait after a drop.
double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// What the drag holds at the X server, released together by the destructor. The atoms have no
// value until `start` interns them, so nothing may be sent before that.
struct XdndDrag::Connection {
  Display* display = nullptr;
  ::Window root = 0;
  ::Window source = 0;   // the hidden window that speaks for the drag
  ::Window own = 0;      // the SDL window it started from: no target
  ::Window target = 0;   // the XdndAware window under the pointer, or 0
  long targetVersion = 0;
  std::string uris;      // the text/uri-list offered
  Atom aware, selection, enter, position, status, leave, drop, finished, copy, uriList, targets;

  // Runs also when `start` gives up halfway, so it copes with a missing display or source window.
  // The window is destroyed while its connection is still open.
  ~Connection() {
    if (display == nullptr) return;
    XUngrabPointer(display, CurrentTime);
    if (source != 0) XDestroyWindow(display, source);
    XCloseDisplay(display);
  }
  // Sends one client message of five longs. With an empty event mask the X server hands it to the
  // client that created the window; the flush keeps it from waiting in Xlib's buffer.
  void send(::Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, to, False, NoEventMask, &event);
    XFlush(display);
  }
  // The window's XDND version when it takes drops, else 0.
  long awareness(::Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, window, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && count == 1) {
      // Xlib returns format 32 items as longs, even where a long has 64 bits, so the value is read
      // as an `Atom` and not as a 32-bit integer.
      version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    }
    if (data != nullptr) XFree(data);
    return version;
  }
  // The innermost XdndAware window under the root point, and its version.
  std::pair<::Window, long> awareAt(int x, int y) {
    ::Window found = 0;
    long version = 0;
    ::Window at = root;
    // Each round goes one child deeper, from the root to a top-level window and on into its
    // children. A deeper aware window replaces one found above it, and an unaware one does not end
    // the walk. The 64 rounds bound it.
    for (int depth = 0; depth < 64; ++depth) {
      int wx = 0;
      int wy = 0;
      ::Window child = 0;
      if (!XTranslateCoordinates(display, root, at, x, y, &wx, &wy, &child) || child == None) break;
      at = child;
      if (const long v = awareness(at); v > 0) {
        found = at;
        version = v;
      }
    }
    return {found, version};
  }
};

std::unique_ptr<XdndDrag> XdndDrag::start(SDL_Window* window, const std::string& file) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (x->display == nullptr) return nullptr;
  Display* d = x->display;
  x->root = DefaultRootWindow(d);
  x->own = info.info.x11.window;
  x->uris = tavlo_files::fileURL(file) + "\r\n";
  const struct {
    Atom* atom;
    const char* name;
  } names[] = {{&x->aware, "XdndAware"},       {&x->selection, "XdndSelection"}, {&x->enter, "XdndEnter"},
               {&x->position, "XdndPosition"}, {&x->status, "XdndStatus"},       {&x->leave, "XdndLeave"},
               {&x->drop, "XdndDrop"},         {&x->finished, "XdndFinished"},   {&x->copy, "XdndActionCopy"},
               {&x->uriList, "text/uri-list"}, {&x->targets, "TARGETS"}};
  for (const auto& name : names) *name.atom = XInternAtom(d, name.name, False);
  XSetWindowAttributes attributes{};
  // The window is never mapped: it exists to own the selection and to be the address that targets
  // answer to.
  x->source = XCreateWindow(d, x->root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, &attributes);
  XSetSelectionOwner(d, x->selection, x->source, CurrentTime);
  // The press that began the drag holds the pointer for SDL's connection: it lets go, this one takes it.
  XUngrabPointer(info.info.x11.display, CurrentTime);
  // The ungrab has to leave Xlib's buffer before the other connection asks for the pointer, or
  // that grab would find it still held by SDL's connection.
  XFlush(info.info.x11.display);
  if (XGrabPointer(d, x->root, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None,
                   CurrentTime) != GrabSuccess) {
    return nullptr;
  }
  XFlush(d);
  std::unique_ptr<XdndDrag> made(new XdndDrag(std::move(x)));
  // Where the pointer is now counts as the first movement.
  ::Window rootBack = 0;
  ::Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int wx = 0;
  int wy = 0;
  unsigned int mask = 0;
  if (XQueryPointer(d, made->x_->root, &rootBack, &child, &rootX, &rootY, &wx, &wy, &mask)) {
    made->pointerAt(rootX, rootY, CurrentTime);
  }
  return made;
}

XdndDrag::XdndDrag(std::unique_ptr<Connection> x) : x_(std::move(x)) {}

XdndDrag::~XdndDrag() {
  // Before the release the target still expects a drop and must hear that none will come.
  // Afterwards `release` has already sent it either the leave or the drop.
  if (!over_) leave();
}

bool XdndDrag::poll() {
  Display* d = x_->display;
  // `XNextEvent` blocks on an empty queue, so it is called only when an event is pending.
  while (!finished_ && XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    switch (event.type) {
      case MotionNotify:
        if (!over_) pointerAt(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
        break;
      case ButtonRelease:
        if (!over_) release(event.xbutton.time);
        break;
      case SelectionRequest: answerSelection(&event.xselectionrequest); break;
      case ClientMessage:
        // A late status from a window the pointer has since left does not name the current target
        // and is ignored. Bit 0 says whether the target would take the drop.
        if (event.xclient.message_type == x_->status && static_cast<::Window>(event.xclient.data.l[0]) == x_->target) {
          accepted_ = (event.xclient.data.l[1] & 1) != 0;
        } else if (event.xclient.message_type == x_->finished &&
                   static_cast<::Window>(event.xclient.data.l[0]) == x_->target) {
          // Version 5 targets say whether they took it; older ones finish only after taking it.
          delivered_ = x_->targetVersion < 5 || (event.xclient.data.l[1] & 1) != 0;
          finished_ = true;
        }
        break;
      default: break;
    }
  }
  // Released at 100 s, a silent target is given up on at the first poll after 110 s, with
  // `delivered_` still false.
  if (over_ && !finished_ && nowSeconds() - releasedAt_ > kFinishSeconds) finished_ = true;
  return !finished_;
}

void XdndDrag::pointerAt(int x, int y, unsigned long time) {
  auto [target, version] = x_->awareAt(x, y);
  if (target == x_->own) target = 0;
  if (target != x_->target) {
    // `leave` writes to the stored target, so it runs before the new one replaces it. The old
    // acceptance is cleared too, since the new target has not answered yet.
    leave();
    x_->target = target;
    x_->targetVersion = std::min(version, kXdndVersion);
    accepted_ = false;
    if (target != 0) {
      // The top byte carries the version: 5 << 24 is 0x05000000. Bit 0 stays clear, which says
      // that the message itself lists all the types: one here, and two empty places.
      x_->send(target, x_->enter, static_cast<long>(x_->source), x_->targetVersion << 24,
               static_cast<long>(x_->uriList), None, None);
    }
  }
  if (x_->target == 0) return;
  // x goes in the high 16 bits and y in the low ones: (300, 200) gives 0x012C00C8. The mask keeps
  // a negative y from overwriting x.
  x_->send(x_->target, x_->position, static_cast<long>(x_->source), 0, (static_cast<long>(x) << 16) | (y & 0xFFFF),
           static_cast<long>(time), static_cast<long>(x_->copy));
}

void XdndDrag::release(unsigned long time) {
  over_ = true;
  releasedAt_ = nowSeconds();
  XUngrabPointer(x_->display, CurrentTime);
  XFlush(x_->display);
  // Without a target that accepted, the drag ends here. Otherwise `poll` goes on after the drop
  // message, to answer the target's request for the data and to wait for its finish.
  if (x_->target == 0 || !accepted_) {
    leave();
    finished_ = true;
    return;
  }
  x_->send(x_->target, x_->drop, static_cast<long>(x_->source), 0, static_cast<long>(time), None, None);
}

void XdndDrag::leave() {
  if (x_->target == 0) return;
  x_->send(x_->target, x_->leave, static_cast<long>(x_->source), 0, 0, 0, 0);
  x_->target = 0;
}

void XdndDrag::answerSelection(const void* asked) {
  const XSelectionRequestEvent& request = *static_cast<const XSelectionRequestEvent*>(asked);
  XEvent answer{};
  answer.xselection.type = SelectionNotify;
  answer.xselection.display = request.display;
  answer.xselection.requestor = request.requestor;
  answer.xselection.selection = request.selection;
  answer.xselection.target = request.target;
  answer.xselection.time = request.time;
  // None tells the requestor it was refused; it is replaced only once the data has been written.
  answer.xselection.property = None;
  // A requestor may name no property; by the ICCCM convention the target's atom then serves as its
  // name.
  const Atom property = request.property != None ? request.property : request.target;
  if (request.selection == x_->selection && request.target == x_->uriList) {
    XChangeProperty(x_->display, request.requestor, property, x_->uriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(x_->uris.data()), static_cast<int>(x_->uris.size()));
    answer.xselection.property = property;
  } else if (request.selection == x_->selection && request.target == x_->targets) {
    const Atom offered[] = {x_->targets, x_->uriList};
    XChangeProperty(x_->display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 2);
    answer.xselection.property = property;
  }
  XSendEvent(x_->display, request.requestor, False, NoEventMask, &answer);
  XFlush(x_->display);
}

}  // namespace tavlo_app
