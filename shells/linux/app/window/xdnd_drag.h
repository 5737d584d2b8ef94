// A file dragged out of an SDL window to another X11 program through the XDND
// protocol, as file managers take it: the drop target is the XdndAware window
// under the pointer, offered the one type "text/uri-list" and the action copy;
// at the drop it asks for the file's URI. The drag runs on an X connection of
// its own, so SDL's handling of its window never answers for it. Main thread
// only; `poll` is called from the main loop until it answers false.
#pragma once

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

namespace tavlo_app {

class XdndDrag {
 public:
  // Starts dragging `file` (an absolute path) out of `window` while a mouse
  // button is held over it; null when the window is not an X11 one or the
  // pointer cannot be taken.
  static std::unique_ptr<XdndDrag> start(SDL_Window* window, const std::string& file);
  ~XdndDrag();
  XdndDrag(const XdndDrag&) = delete;
  XdndDrag& operator=(const XdndDrag&) = delete;

  // Handles what the X server sent; false once the drag is over.
  bool poll();
  // The target took the drop and said it finished.
  bool delivered() const { return delivered_; }

  struct Connection;

 private:
  explicit XdndDrag(std::unique_ptr<Connection> x);
  void pointerAt(int x, int y, unsigned long time);
  void release(unsigned long time);
  void answerSelection(const void* request);
  void leave();

  std::unique_ptr<Connection> x_;
  bool over_ = false;      // the button was released
  bool finished_ = false;  // nothing more to wait for
  bool delivered_ = false;
  bool accepted_ = false;  // the target under the pointer said it takes the drop
  double releasedAt_ = 0;
};

}  // namespace tavlo_app
