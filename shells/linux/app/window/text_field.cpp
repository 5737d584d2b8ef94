// Editing and drawing the shell's one-line field.
#include "shells/linux/app/window/text_field.h"

#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "shells/linux/app/window/overlay_painting.h"
#include "script/values/utf8_form.h"

namespace tavlo_app {
namespace {

constexpr float kInset = 6;  // between the field's edge and its text
constexpr float kRadius = 6;
constexpr float kCaretWidth = 1.5f;
constexpr float kUnderline = 1;
// Added on each side of the field's rectangle to make the clip that draw sets.
constexpr float kRingRoom = 4;
// A field's text never grows past this; pasting more is cut at a whole character.
constexpr std::size_t kLongestText = 4096;

tvu::kit::Type fieldType() { return tvu::kit::type(tvu::kit::TypeRole::Body, tvu::kit::Density::Regular); }

// A pasted text as one line: line breaks become spaces, other controls go.
std::string oneLine(const std::string& text) {
  // Bytes are judged one at a time, and a line break of "\r\n" becomes two spaces. The cast to
  // unsigned char lets the bytes of multi-byte characters through: as a signed char they would be
  // negative and fail the test against 0x20.
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      line += ' ';
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      line += c;
    }
  }
  return line;
}

// The longest start of `text` of at most `limit` bytes that ends on a whole character.
std::size_t wholeCharacters(const std::string& text, std::size_t limit) {
  // Taking at least one byte per step keeps the walk moving where the length comes back as 0. With
  // two two-byte characters and a limit of 3, the first step reaches 2, the second would reach 4,
  // and the result is 2.
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = std::max<std::size_t>(1, tavlo_script::well_formed_utf8_length(text, at));
    if (at + length > limit) break;
    at += length;
  }
  return at;
}

}  // namespace

// The pasteboard is held by reference and must outlive the field. The text is taken as given,
// without the line and length rules that replaceSelection applies.
TextField::TextField(std::uint32_t serial, FieldRect rect, std::string text, std::string label,
                     const TVUPlatform& platform, SdlPasteboard& board)
    : serial_(serial), rect_(rect), text_(std::move(text)), label_(std::move(label)), platform_(platform),
      board_(board) {
  // The field opens with all its text selected.
  anchor_ = 0;
  caret_ = text_.size();
}

// The anchor lies after the caret when the selection was made leftwards, so the two are put in
// order first. Without a selection the result is empty.
std::string TextField::selected() const {
  const auto [from, to] = std::minmax(anchor_, caret_);
  return text_.substr(from, to - from);
}

// Steps back one byte, then on over UTF-8 continuation bytes (10xxxxxx) to the byte that starts
// the character. In "aé", bytes 61 C3 A9, going back from 3 passes A9 at 2 and stops at 1.
std::size_t TextField::previous(std::size_t at) const {
  if (at == 0) return 0;
  std::size_t back = at - 1;
  while (back > 0 && (static_cast<unsigned char>(text_[back]) & 0xC0) == 0x80) --back;
  return back;
}

// The step is at least one byte, so callers that loop until the end of the text, such as offsetAt,
// finish on malformed text too.
std::size_t TextField::next(std::size_t at) const {
  if (at >= text_.size()) return text_.size();
  return at + std::max<std::size_t>(1, tavlo_script::well_formed_utf8_length(text_, at));
}

// The anchor stays put when extending, which makes or grows the selection; otherwise it joins the
// caret and the selection is gone.
void TextField::moveTo(std::size_t at, bool extend) {
  caret_ = at;
  if (!extend) anchor_ = at;
}

// Typing, pasting, cutting and deleting all go through here, so the one-line rule and the length
// limit hold for whatever they insert. Without a selection, from equals to and the text goes in at
// the caret.
void TextField::replaceSelection(const std::string& with) {
  // std::minmax returns references, so from and to are anchor_ and caret_ themselves. Neither
  // member may be written before the last use of from and to.
  const auto [from, to] = std::minmax(anchor_, caret_);
  std::string line = oneLine(with);
  // The selected bytes are about to go, so they count as free: 4090 bytes with 10 selected leave
  // 4096 - 4080 = 16. The inner min stops the unsigned subtraction from wrapping when the text
  // that stays is already over the limit.
  const std::size_t room = kLongestText - std::min(kLongestText, text_.size() - (to - from));
  line.resize(wholeCharacters(line, room));
  text_.replace(from, to - from, line);
  // The sum is worked out before either assignment, so from still holds the old start here. Both
  // ends land after the inserted text.
  caret_ = anchor_ = from + line.size();
}

// The first switch takes its keys whatever Ctrl says; the second is reached with Ctrl held. Ending
// keys leave the text alone and report a reason, so acting on it is up to the caller.
TextField::Outcome TextField::key(SDL_Keycode key, std::uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool selection = anchor_ != caret_;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {Outcome::Ended, kFieldReturned};
    case SDLK_TAB: return {Outcome::Ended, kFieldEnded};
    case SDLK_ESCAPE: return {Outcome::Ended, kFieldCancelled};
    case SDLK_UP: return {Outcome::ArrowUp, 0};
    case SDLK_DOWN: return {Outcome::ArrowDown, 0};
    case SDLK_LEFT:
      // Without Shift, an arrow on a selection goes to that side of it and does not step a further
      // character.
      if (selection && !shift) {
        moveTo(std::min(anchor_, caret_), false);
      } else {
        moveTo(previous(caret_), shift);
      }
      return {Outcome::Redraw, 0};
    case SDLK_RIGHT:
      if (selection && !shift) {
        moveTo(std::max(anchor_, caret_), false);
      } else {
        moveTo(next(caret_), shift);
      }
      return {Outcome::Redraw, 0};
    case SDLK_HOME: moveTo(0, shift); return {Outcome::Redraw, 0};
    case SDLK_END: moveTo(text_.size(), shift); return {Outcome::Redraw, 0};
    case SDLK_BACKSPACE:
    case SDLK_DELETE:
      if (!selection) {
        // With nothing selected, the anchor moves over one neighbouring character and the shared
        // replacement below deletes it. At the start or end of the text the anchor does not move,
        // and nothing is reported as changed.
        if (key == SDLK_BACKSPACE) anchor_ = previous(caret_);
        if (key == SDLK_DELETE) anchor_ = next(caret_);
        if (anchor_ == caret_) return {};
      }
      replaceSelection("");
      return {Outcome::Changed, 0};
    default: break;
  }
  // Plain letters stop here, because their text arrives separately as SDL_TEXTINPUT and goes
  // through typed.
  if (!control) return {};
  switch (key) {
    case SDLK_a:
      anchor_ = 0;
      caret_ = text_.size();
      return {Outcome::Redraw, 0};
    case SDLK_c:
      if (selection) board_.setText(selected());
      return {};
    case SDLK_x:
      // Cutting nothing must leave the pasteboard as it was.
      if (!selection) return {};
      board_.setText(selected());
      replaceSelection("");
      return {Outcome::Changed, 0};
    case SDLK_v: {
      const std::optional<std::string> pasted = board_.text();
      if (!pasted.has_value()) return {};
      replaceSelection(*pasted);
      return {Outcome::Changed, 0};
    }
    // The field keeps its own undo keys, though it has no history, so they never
    // undo a pane's step behind it; the modifier keys themselves are no chord.
    case SDLK_z:
    case SDLK_y:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI: return {};
    default: return {Outcome::Chord, 0};
  }
}

TextField::Outcome TextField::typed(const std::string& text) {
  // Committed text ends the composition. If the marked text stayed, draw would show it beside the
  // text just inserted.
  marked_.clear();
  if (text.empty()) return {};
  replaceSelection(text);
  return {Outcome::Changed, 0};
}

// Marked text is kept apart from text_, so text() and the byte offsets do not count it. An empty
// string takes the mark away.
TextField::Outcome TextField::marked(const std::string& text) {
  if (text == marked_) return {};
  marked_ = text;
  return {Outcome::Redraw, 0};
}

// Measures the first bytes of the text; the count must not exceed the text's size. The empty
// command buffer is there because a painter needs one, and nothing is drawn into it.
float TextField::widthOf(std::size_t bytes) const {
  if (bytes == 0) return 0;
  tvu::CommandBuffer none{};
  const tvu::kit::Painter p = tvu::kit::painter(none, personTheme(), platform_, tvu::kit::Density::Regular);
  return p.measure(fieldType(), text_.data(), static_cast<std::uint32_t>(bytes)).width;
}

float TextField::textLeft() const {
  // A caret past the field's right edge scrolls the text left.
  const float room = rect_.width - 2 * kInset;
  // The scroll is not stored but follows from the caret each time. With the field at x 100, 112
  // wide, room is 100; a caret 130 into the text puts the left at 106 - 30 = 76 and the caret at
  // 206, the inner right edge.
  const float caretX = widthOf(caret_);
  return rect_.x + kInset - std::max(0.0f, caretX - room);
}

std::size_t TextField::offsetAt(float x) const {
  const float within = x - textLeft();
  std::size_t best = 0;
  float before = 0;
  for (std::size_t at = 0; at < text_.size();) {
    const std::size_t after = next(at);
    const float width = widthOf(after);
    // The point goes to the nearer side of a character. If one spans 10 to 20, a point at 14 gives
    // the offset before it and one at 16 moves on to the next.
    if (within < (before + width) / 2) return at;
    before = width;
    at = after;
    best = at;
  }
  return best;
}

// With down set this is a press, with dragging set a move with the left button held, and with
// neither a plain move.
TextField::Outcome TextField::pointer(float x, float y, bool down, bool dragging, bool shift) {
  if (down) {
    if (!rect_.contains(x, y)) return {Outcome::PressedOut, kFieldEnded};
    // offsetAt reads the scroll, which depends on caret_, so the offset has to be found before the
    // caret moves.
    moveTo(offsetAt(x), shift);
    dragging_ = true;
    return {Outcome::Redraw, 0};
  }
  if (!dragging) {
    // A move without the button also ends a drag whose release never arrived here.
    dragging_ = false;
    return {};
  }
  // A drag that began outside the field must not select in it.
  if (!dragging_) return {};
  caret_ = offsetAt(x);
  return {Outcome::Redraw, 0};
}

TextField::Outcome TextField::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return key(event.key.keysym.sym, event.key.keysym.mod);
    case SDL_TEXTINPUT: return typed(event.text.text);
    case SDL_TEXTEDITING: return marked(event.edit.text);
    case SDL_MOUSEBUTTONDOWN:
      // Other buttons do nothing inside the field, but a press outside ends editing whichever
      // button it is.
      if (event.button.button != SDL_BUTTON_LEFT) {
        return rect_.contains(static_cast<float>(event.button.x), static_cast<float>(event.button.y))
                   ? Outcome{}
                   : Outcome{Outcome::PressedOut, kFieldEnded};
      }
      // SDL's mouse events carry no modifier keys, so Shift is asked for separately.
      return pointer(static_cast<float>(event.button.x), static_cast<float>(event.button.y), true, false,
                     (SDL_GetModState() & KMOD_SHIFT) != 0);
    case SDL_MOUSEMOTION:
      return pointer(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), false,
                     (event.motion.state & SDL_BUTTON_LMASK) != 0, false);
    case SDL_MOUSEBUTTONUP: dragging_ = false; return {};
    default: return {};
  }
}

// Marked text is left out, so the rectangle stays at the start of a composition while it grows.
SDL_Rect TextField::caretRect() const {
  const float x = textLeft() + widthOf(caret_);
  return SDL_Rect{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(rect_.y)), 1,
                  static_cast<int>(std::ceil(rect_.height))};
}

void TextField::draw(OverlayFrame& overlay, float width, float height, bool caretShown) const {
  tvu::CommandBuffer& cb = overlay.begin(width, height);
  const tvu::kit::Painter p = overlayPainter(overlay, platform_);
  const tvu::Theme& th = *p.theme;
  const tvu::kit::Type type = fieldType();
  const float x0 = rect_.x;
  const float y0 = rect_.y;
  const float x1 = rect_.x + rect_.width;
  const float y1 = rect_.y + rect_.height;
  cb.rect(x0, y0, x1, y1, kRadius, th.fieldGround);
  cb.stroke(x0, y0, x1, y1, kRadius, th.fieldEdge);
  tvu::kit::focusRing(p, x0, y0, x1, y1, kRadius);
  // The ring stands a little outside the field; text scrolled past its edges is hidden.
  overlay.clipTo(x0 - kRingRoom, y0 - kRingRoom, rect_.width + 2 * kRingRoom, rect_.height + 2 * kRingRoom);
  const float left = textLeft();
  const float baseline = p.baseline(type, y0, y1);
  const float lineTop = baseline - type.size;
  const float lineBottom = baseline + type.size * 0.3f;
  // During a composition the selection is not painted, as the marked text is shown at the caret.
  // The bar is kept one unit inside the field's edges, since scrolled text can start left of it.
  if (anchor_ != caret_ && marked_.empty()) {
    const auto [from, to] = std::minmax(anchor_, caret_);
    cb.rect(std::max(x0 + 1, left + widthOf(from)), lineTop, std::min(x1 - 1, left + widthOf(to)), lineBottom, 0,
            th.textSelection);
  }
  // The marked text stands at the caret, inside the text, until it is committed.
  const std::string shown = text_.substr(0, caret_) + marked_ + text_.substr(caret_);
  const float right = x1 - kInset;
  const float caretX = left + widthOf(caret_);
  p.wordsTo(left, baseline, type, shown.c_str(), static_cast<std::uint32_t>(shown.size()), right, th.text);
  float caretAt = caretX;
  if (!marked_.empty()) {
    const float markedWidth = p.measure(type, marked_.c_str()).width;
    cb.rect(caretX, baseline + 2, std::min(right, caretX + markedWidth), baseline + 2 + kUnderline, 0, th.text);
    // The caret is drawn after the marked text, though caret_ itself does not move until the
    // commit.
    caretAt += markedWidth;
  }
  if (caretShown && anchor_ == caret_) {
    cb.rect(caretAt, lineTop, caretAt + kCaretWidth, lineBottom, 0, th.accent);
  }
}

}  // namespace tavlo_app
