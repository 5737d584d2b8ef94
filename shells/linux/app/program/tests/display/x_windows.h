// Top-level windows of the group's Xvfb as the tests find and picture them:
// SDL's alerts, found by their UTF-8 titles (which xdotool's search misses),
// and any window's picture once it has drawn. Each call opens its own X
// connection, so a thread of its own may look while the test's thread waits
// in an alert.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shells/linux/render/png_file.h"

namespace tavlo_program_test {

// The connections the tests look through. A window the tests found can go
// (an alert answered, a window closed) before they ask about it, and Xlib's
// own handler would end the whole test program on that error; on these
// connections the call fails instead, and the callers look again. Errors on
// any other connection, such as the program's own, go on to the handler that
// was there before.
struct LookingConnections {
  std::mutex guard;
  std::multiset<Display*> open;  // a closed address may be opened again before it is let go
  XErrorHandler previous = nullptr;
};
inline LookingConnections& lookingConnections() {
  static LookingConnections connections;
  return connections;
}
inline int forgiveLookingErrors(Display* x, XErrorEvent* error) {
  LookingConnections& connections = lookingConnections();
  XErrorHandler previous = nullptr;
  {
    const std::lock_guard<std::mutex> lock(connections.guard);
    if (connections.open.count(x) != 0) return 0;
    previous = connections.previous;
  }
  return previous != nullptr ? previous(x, error) : 0;
}

// An X connection to `display` for looking at windows that may go meanwhile;
// nullptr when there is none. Closed with closeLooking.
inline Display* openLooking(const std::string& display) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    LookingConnections& connections = lookingConnections();
    const std::lock_guard<std::mutex> lock(connections.guard);
    connections.previous = XSetErrorHandler(forgiveLookingErrors);
  });
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return nullptr;
  LookingConnections& connections = lookingConnections();
  const std::lock_guard<std::mutex> lock(connections.guard);
  connections.open.insert(x);
  return x;
}
inline void closeLooking(Display* x) {
  if (x == nullptr) return;
  XCloseDisplay(x);
  LookingConnections& connections = lookingConnections();
  const std::lock_guard<std::mutex> lock(connections.guard);
  connections.open.erase(connections.open.find(x));
}

// Waits up to a tenth of a second for the X connection to have something to
// read, then reads all it has: a caller looking again for a change looks at
// least that often.
inline void awaitX(Display* x) {
  pollfd ready{ConnectionNumber(x), POLLIN, 0};
  ::poll(&ready, 1, 100);
  while (XPending(x) > 0) {
    XEvent event;
    XNextEvent(x, &event);
  }
}

// The top-level window whose UTF-8 title is `title`, other than `other`; 0
// when there is none. Alerts are titled by their window's project, so the
// next alert of one project is told from the last by its window.
inline Window windowTitled(Display* x, const std::string& title, Window other = 0) {
  const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int at = 0; at < count && found == 0; ++at) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, children[at], name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr) {
      if (std::string(reinterpret_cast<const char*>(data), items) == title && children[at] != other) {
        found = children[at];
      }
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Waits until a window titled `title` (other than `other`) stands, or, with
// `stands` false, until none does, looking again whenever the X server reports
// a window made, named or gone; `seconds` only bounds the wait. The window, or 0.
inline Window waitForTitled(const std::string& display, const std::string& title, bool stands, double seconds,
                            Window other = 0) {
  Display* x = openLooking(display);
  if (x == nullptr) return 0;
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask | PropertyChangeMask);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Window found = windowTitled(x, title, other);
  while ((found != 0) != stands && std::chrono::steady_clock::now() < end) {
    awaitX(x);
    found = windowTitled(x, title, other);
  }
  closeLooking(x);
  return found;
}

// The window's picture as a PNG at `file` (none when it is empty), once it is
// drawn (more than two colours in it: a box, its words and its buttons),
// looking again whenever the X connection has something to read; false when
// it never was within `seconds`.
inline bool windowPicture(const std::string& display, Window window, const std::string& file, double seconds) {
  Display* x = openLooking(display);
  if (x == nullptr || window == 0) {
    closeLooking(x);
    return false;
  }
  XSelectInput(x, window, ExposureMask | StructureNotifyMask);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::uint8_t> rgba;
  XWindowAttributes shape{};
  bool drawn = false;
  while (!drawn && std::chrono::steady_clock::now() < end && XGetWindowAttributes(x, window, &shape) != 0) {
    XImage* image = shape.map_state == IsViewable
                        ? XGetImage(x, window, 0, 0, static_cast<unsigned>(shape.width),
                                    static_cast<unsigned>(shape.height), AllPlanes, ZPixmap)
                        : nullptr;
    if (image != nullptr) {
      rgba.clear();
      std::vector<unsigned long> colours;
      for (int top = 0; top < shape.height; ++top) {
        for (int left = 0; left < shape.width; ++left) {
          const unsigned long pixel = XGetPixel(image, left, top);
          if (colours.size() < 3 && std::find(colours.begin(), colours.end(), pixel) == colours.end()) {
            colours.push_back(pixel);
          }
          rgba.insert(rgba.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel), 0xFF});
        }
      }
      XDestroyImage(image);
      drawn = colours.size() >= 3;
    }
    if (drawn) break;
    awaitX(x);
  }
  closeLooking(x);
  return drawn && (file.empty() || tavlo_render::png::write(rgba, shape.width, shape.height, file));
}

}  // namespace tavlo_program_test
