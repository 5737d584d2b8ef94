// What the shell draws over one window for its views' requests: at most one
// popup menu and one text field, each drawn as a part over the window's frames.
// While the popup is open it takes all of the window's input; while the field
// is open it takes the keys and typed text and the presses on it, and a press
// elsewhere ends it and goes on to the views.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/overlay_frame.h"
#include "shells/linux/app/window/popup_menu.h"
#include "shells/linux/app/window/text_field.h"
#include "shells/linux/app/window/window_port.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_app {

class RequestOverlay {
 public:
  // What the field tells its owner.
  struct FieldHandlers {
    std::function<void(const std::string& text, std::uint32_t reason)> ended;
    std::function<void(const std::string& text)> changed;
    // Up or down in the field; true when the owner took it.
    std::function<bool(bool down)> arrow;
  };
  // What an event did to the overlay: not its, taken, or ended the field and goes on to the views.
  enum class Took : std::uint8_t { No, Yes, PassOn };

  RequestOverlay(WindowPort& port, const TVUPlatform& platform, SdlPasteboard& board)
      : port_(port), platform_(platform), board_(board) {}

  // Opens a popup at a point of the window; `ended` gets the chosen id, or none.
  // A popup that is open already ends first, without a choice.
  void openPopup(MenuTree tree, MenuOwner owner, float x, float y,
                 std::function<void(std::optional<std::uint32_t>)> ended);
  bool popupOpen() const { return popup_ != nullptr; }
  const PopupMenu* popup() const { return popup_.get(); }
  // Ends the open popup without a choice.
  void dismissPopup();

  void showField(std::uint32_t serial, const FieldRect& rect, const std::string& text, const std::string& label,
                 FieldHandlers handlers);
  TextField* field() const { return field_.get(); }
  // Ends the field, telling its owner once.
  void endField(std::uint32_t reason);
  // Forgets the field without telling its owner.
  void dropField();

  Took handle(const SDL_Event& event);

  // The overlay's parts over a window of `width` × `height` points, drawn by `renderer`.
  void addParts(std::vector<tavlo_render::Renderer::Part>& parts, tavlo_render::Renderer* renderer, float width,
                float height);
  // Whether the overlay changed since it was last drawn.
  bool needsFrame() const { return changed_; }
  // SDL's text input follows the field while it is open; false when it is not.
  bool holdsTextInput() const { return field_ != nullptr; }

 private:
  void fieldOutcome(TextField::Outcome outcome);

  WindowPort& port_;
  TVUPlatform platform_;
  SdlPasteboard& board_;
  std::unique_ptr<PopupMenu> popup_;
  std::function<void(std::optional<std::uint32_t>)> popupEnded_;
  std::unique_ptr<TextField> field_;
  FieldHandlers fieldHandlers_;
  // Far from the core's layer ids, which count up from 1 in each renderer.
  OverlayFrame popupFrame_{0x7FFFFF01u};
  OverlayFrame fieldFrame_{0x7FFFFF02u};
  bool changed_ = false;
};

}  // namespace tavlo_app
