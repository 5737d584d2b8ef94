/*
 * Routes SDL events to an open popup first, then to an open text field, and turns what either
 * reports into calls back to whoever asked for it. An ending empties the members before its
 * callback runs, so the callback finds the overlay already free for a successor. Visible changes
 * set `changed_`, which asks for a frame until `addParts` clears it. SDL's text input area is
 * moved along with the field's caret.
 */
#include "shells/linux/app/window/request_overlay.h"

namespace tavlo_app {

void RequestOverlay::openPopup(MenuTree tree, MenuOwner owner, float x, float y,
                               std::function<void(std::optional<std::uint32_t>)> ended) {
  // The old popup's callback runs here, before `popupEnded_` is overwritten; otherwise its owner
  // would wait for an answer that never comes.
  dismissPopup();
  int width = 0;
  int height = 0;
  port_.size(width, height);
  popup_ = std::make_unique<PopupMenu>(std::move(tree), owner, x, y, static_cast<float>(width),
                                       static_cast<float>(height), platform_);
  popupEnded_ = std::move(ended);
  changed_ = true;
}

void RequestOverlay::dismissPopup() {
  if (popup_ == nullptr) return;
  popup_.reset();
  changed_ = true;
  // Taken out first: the callback may open the next popup.
  auto ended = std::move(popupEnded_);
  popupEnded_ = nullptr;
  if (ended) ended(std::nullopt);
}

// Takes the place of an open field without running that field's `ended` handler; a caller who
// needs its text calls `endField` first.
void RequestOverlay::showField(std::uint32_t serial, const FieldRect& rect, const std::string& text,
                               const std::string& label, FieldHandlers handlers) {
  field_ = std::make_unique<TextField>(serial, rect, text, label, platform_, board_);
  fieldHandlers_ = std::move(handlers);
  port_.setTextInput(true);
  port_.setTextInputRect(field_->caretRect());
  changed_ = true;
}

void RequestOverlay::endField(std::uint32_t reason) {
  if (field_ == nullptr) return;
  // Copied while the field still exists, because the handler runs after it is freed.
  const std::string text = field_->text();
  field_.reset();
  changed_ = true;
  auto handlers = std::move(fieldHandlers_);
  fieldHandlers_ = {};
  if (handlers.ended) handlers.ended(text, reason);
}

void RequestOverlay::dropField() {
  field_.reset();
  fieldHandlers_ = {};
  changed_ = true;
}

// The cases that `return` either need no redraw or have had `endField` mark one. The others reach
// the bottom, where a frame is asked for and the input area follows the caret.
void RequestOverlay::fieldOutcome(TextField::Outcome outcome) {
  switch (outcome.kind) {
    case TextField::Outcome::Nothing: return;
    case TextField::Outcome::Redraw: break;
    case TextField::Outcome::Changed:
      if (fieldHandlers_.changed) fieldHandlers_.changed(field_->text());
      break;
    case TextField::Outcome::Ended:
    case TextField::Outcome::PressedOut: endField(outcome.reason); return;
    case TextField::Outcome::Chord: endField(kFieldEnded); return;
    case TextField::Outcome::ArrowUp:
    case TextField::Outcome::ArrowDown:
      if (fieldHandlers_.arrow) fieldHandlers_.arrow(outcome.kind == TextField::Outcome::ArrowDown);
      return;
  }
  changed_ = true;
  // Tested again because the `changed` handler may have ended or dropped the field.
  if (field_ != nullptr) port_.setTextInputRect(field_->caretRect());
}

RequestOverlay::Took RequestOverlay::handle(const SDL_Event& event) {
  if (popup_ != nullptr) {
    const PopupMenu::Outcome outcome = popup_->handle(event);
    switch (outcome.kind) {
      case PopupMenu::Outcome::Nothing: break;
      case PopupMenu::Outcome::Changed: changed_ = true; break;
      case PopupMenu::Outcome::Dismissed: dismissPopup(); break;
      case PopupMenu::Outcome::Chosen: {
        popup_.reset();
        changed_ = true;
        auto ended = std::move(popupEnded_);
        popupEnded_ = nullptr;
        if (ended) ended(outcome.id);
        break;
      }
    }
    // Whatever the popup did not use goes nowhere while it is open.
    return Took::Yes;
  }
  if (field_ == nullptr) return Took::No;
  switch (event.type) {
    case SDL_KEYDOWN: {
      // A window chord ends the field, keeping what was typed, and goes on to the window.
      const TextField::Outcome outcome = field_->handle(event);
      // `outcome` is a local copy, so its kind can still be read below after this call has freed
      // the field.
      fieldOutcome(outcome);
      return outcome.kind == TextField::Outcome::Chord ? Took::PassOn : Took::Yes;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: fieldOutcome(field_->handle(event)); return Took::Yes;
    case SDL_KEYUP: return Took::Yes;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: {
      const TextField::Outcome outcome = field_->handle(event);
      const bool out = outcome.kind == TextField::Outcome::PressedOut;
      fieldOutcome(outcome);
      if (out) return Took::PassOn;
      // Presses on the field and drags that started there stay with it.
      const bool onField = event.type == SDL_MOUSEBUTTONDOWN || outcome.kind != TextField::Outcome::Nothing;
      // A press that leaves the field unchanged is still taken, while a motion or release with
      // outcome `Nothing` is left to the views, so they can go on tracking the pointer.
      return onField ? Took::Yes : Took::No;
    }
    default: return Took::No;
  }
}

void RequestOverlay::addParts(std::vector<tavlo_render::Renderer::Part>& parts, tavlo_render::Renderer* renderer,
                              float width, float height) {
  changed_ = false;
  if (renderer == nullptr) return;
  if (field_ != nullptr) {
    field_->draw(fieldFrame_, width, height, true);
    // The part points at a frame this overlay owns, so the overlay must outlive the use of
    // `parts`, and the next `draw` reuses the same frame.
    parts.push_back({renderer, &fieldFrame_.frame(), 0, 0, false});
  }
  if (popup_ != nullptr) {
    popup_->draw(popupFrame_, width, height);
    parts.push_back({renderer, &popupFrame_.frame(), 0, 0, false});
  }
}

}  // namespace tavlo_app
