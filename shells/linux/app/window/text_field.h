// The one-line text field the shell shows for a view's field request (renames,
// the find field): its own caret and selection, shift and drag selecting, Home
// and End, Backspace and Delete, Ctrl+A, C, X and V through the pasteboard, and
// an input method's marked text shown at the caret. Drawn by the shell over its
// window at the request's rectangle.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>

#include "editor/capi/tvu_view.h"
#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/overlay_frame.h"

namespace tavlo_app {

// Why editing ended, as the core takes it.
inline constexpr std::uint32_t kFieldReturned = 0;
inline constexpr std::uint32_t kFieldEnded = 1;
inline constexpr std::uint32_t kFieldCancelled = 2;

struct FieldRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FieldRect&) const = default;
  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class TextField {
 public:
  struct Outcome {
    enum Kind : std::uint8_t {
      Nothing,
      Redraw,      // the caret, the selection or the marked text moved
      Changed,     // the text changed
      Ended,       // with `reason`
      PressedOut,  // a press outside the field: ended with reason 1, the press goes on
      ArrowUp,     // up and down, which some views take from their field
      ArrowDown,
      Chord,       // a Ctrl chord the field has no use for: the window's (Ctrl+Q, Ctrl+S…)
    } kind = Nothing;
    std::uint32_t reason = 0;
  };

  TextField(std::uint32_t serial, FieldRect rect, std::string text, std::string label, const TVUPlatform& platform,
            SdlPasteboard& board);

  Outcome handle(const SDL_Event& event);
  // Editing, as the events above do it.
  Outcome key(SDL_Keycode key, std::uint16_t modifiers);
  Outcome typed(const std::string& text);
  Outcome marked(const std::string& text);
  Outcome pointer(float x, float y, bool down, bool dragging, bool shift);

  void draw(OverlayFrame& overlay, float width, float height, bool caretShown) const;

  std::uint32_t serial() const { return serial_; }
  const std::string& text() const { return text_; }
  const std::string& markedText() const { return marked_; }
  const FieldRect& rect() const { return rect_; }
  void setRect(const FieldRect& rect) { rect_ = rect; }
  // Byte offsets into the text; the selection runs between anchor and caret.
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  std::string selected() const;
  // The caret's rectangle in the window, for the input method's candidates.
  SDL_Rect caretRect() const;

 private:
  void replaceSelection(const std::string& with);
  std::size_t previous(std::size_t at) const;
  std::size_t next(std::size_t at) const;
  std::size_t offsetAt(float x) const;
  float widthOf(std::size_t bytes) const;
  float textLeft() const;
  void moveTo(std::size_t at, bool extend);

  std::uint32_t serial_;
  FieldRect rect_;
  std::string text_;
  std::string label_;
  TVUPlatform platform_;
  SdlPasteboard& board_;
  std::string marked_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  bool dragging_ = false;
};

}  // namespace tavlo_app
