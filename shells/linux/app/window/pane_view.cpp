// The pane view's tick, its input and the keys it passes on.
#include "shells/linux/app/window/pane_view.h"

#include <cstring>

#include "shells/linux/app/window/appearance.h"
#include "shells/linux/app/window/event_translation.h"
#include "shells/linux/app/window/sheet_fit.h"
#include "shells/linux/app/window/text_input.h"

namespace tavlo_app {
namespace {

// Used both for the core view and for the chord lookup in passOn, so the two must name the same
// platform.
constexpr std::uint32_t kDesktopPlatform = TVU_PLATFORM_WINDOWS;
// Chords looked up for a view that is not a code pane.
constexpr std::uint32_t kScopeOther = 2;

}  // namespace

std::unique_ptr<PaneView> PaneView::create(std::uint32_t kind, std::shared_ptr<tavlo_render::FontSet> fonts,
                                           tavlo_gpu::Device& device, WindowPort& port, SdlPasteboard* board) {
  std::string error;
  // Made before the core view, so a failure here leaves no view handle to destroy. The scale of
  // 1.0 matches the initial scale_, which lets updateScale skip an unchanged scale.
  auto renderer = tavlo_render::Renderer::create(device, 1.0, fonts, error);
  if (renderer == nullptr) return nullptr;
  TVUPlatform measurer{};
  if (fonts != nullptr) measurer = fonts->measurer();
  TVUViewHandle* view = tvu_view_create(kind, &measurer);
  if (view == nullptr) return nullptr;
  tvu_view_set_platform(view, kDesktopPlatform);
  // The view outlives nothing it hands the renderer: both go together.
  renderer->setPixels([view](std::uint32_t id) -> std::optional<TVUPixels> {
    const TVUPixels* pixels = tvu_view_pixels(view, id);
    if (pixels == nullptr) return std::nullopt;
    return *pixels;
  });
  renderer->setGameFrame([view] { return tvu_view_game_frame(view); });
  renderer->setGameTexture([view](std::uint32_t id) -> std::optional<TVUGameTexture> {
    const TVUGameTexture* texture = tvu_view_game_texture(view, id);
    if (texture == nullptr) return std::nullopt;
    return *texture;
  });
  // From here the pane view owns the handle and destroys it in its destructor.
  return std::unique_ptr<PaneView>(new PaneView(kind, view, std::move(renderer), std::move(fonts), device, port,
                                                board != nullptr ? *board : SdlPasteboard::shared()));
}

// The overlay's initializer reads the member fonts_, since the parameter has been moved from by
// then. Members are built in declaration order, so fonts_ must stay declared before overlay_, and
// overlay_ before requests_.
PaneView::PaneView(std::uint32_t kind, TVUViewHandle* view, std::unique_ptr<tavlo_render::Renderer> renderer,
                   std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_gpu::Device& device, WindowPort& port,
                   SdlPasteboard& board)
    : kind_(kind), view_(view), fonts_(std::move(fonts)), renderer_(std::move(renderer)), device_(device),
      port_(port), overlay_(port, fonts_ != nullptr ? fonts_->measurer() : TVUPlatform{}, board),
      requests_(view, kind, overlay_) {
  updateScale();
}

PaneView::~PaneView() {
  overlay_.dropField();
  overlayRenderer_.reset();
  // The renderer's callbacks hold the raw view handle, so the renderer goes before the view is
  // destroyed.
  renderer_.reset();
  tvu_view_destroy(view_);
}

void PaneView::updateScale() {
  int width = 0;
  int height = 0;
  port_.size(width, height);
  int pixelsWide = 0;
  int pixelsHigh = 0;
  port_.drawableSize(pixelsWide, pixelsHigh);
  // Pixels per point, taken from the widths: 800 points over 1600 pixels give 2.0. A width of zero
  // on either side falls back to 1.0 and avoids a division by zero.
  const double scale = width > 0 && pixelsWide > 0 ? static_cast<double>(pixelsWide) / width : 1.0;
  if (scale != scale_) {
    renderer_->setScale(scale);
    if (overlayRenderer_ != nullptr) overlayRenderer_->setScale(scale);
  }
  scale_ = scale;
  width_ = width;
  height_ = height;
  tvu_view_set_size(view_, static_cast<float>(width), static_cast<float>(height));
}

void PaneView::setFocused(bool focused) { tvu_view_set_focused(view_, focused ? 1 : 0); }

bool PaneView::step(double time) {
  if (!deferred_.empty()) {
    // Moved out before running, so a task that defers more work adds to the next tick's list and
    // does not disturb this loop.
    const auto work = std::move(deferred_);
    deferred_.clear();
    for (const auto& task : work) task();
  }
  // Every pane view takes the application's one appearance, and again whenever it changes.
  if (const int dark = windowsDark() ? 1 : 0; dark != dark_) {
    dark_ = dark;
    tvu_view_set_dark(view_, static_cast<std::uint32_t>(dark));
  }
  const bool visible = port_.shown();
  // Only a code view is asked for a wake time; 0 means no wake is due. A wake at 5.0 draws on the
  // first tick whose time is 5.0 or later.
  const double wake = kind_ == TVU_VIEW_CODE ? tvu_view_wake_time(view_) : 0.0;
  const bool woken = wake > 0 && wake <= time;
  if (!tvu_view_needs_frame(view_) && !woken && !(unshownFrame && visible) && !overlay_.needsFrame()) return false;
  // Leaves unshownFrame as it was, so a window without a size still draws once updateScale gives
  // it one.
  if (width_ <= 0 || height_ <= 0) return false;
  const TVUFrame* frame = tvu_view_frame(view_, time);
  if (frame == nullptr) return false;
  if (frame->cursor != currentCursor_) {
    currentCursor_ = frame->cursor;
    port_.setCursor(currentCursor_);
  }
  requests_.answer(*frame, post ? post : [this](std::function<void()> work) { deferred_.push_back(std::move(work)); });
  const bool drawn = draw(*frame);
  // A frame drawn while hidden, or one whose draw failed, keeps the flag set, so the next tick
  // with the window visible draws again even if the core asks for nothing.
  unshownFrame = !(visible && drawn);
  checkInput();
  if (fitsSheetWindow && onFitHeight) {
    const auto height = sheetFit(tvu_view_sheet_height(view_), static_cast<float>(height_));
    if (height.has_value()) onFitHeight(*height);
  }
  return drawn;
}

bool PaneView::draw(const TVUFrame& frame) {
  if (!overlay_.popupOpen() && overlay_.field() == nullptr) {
    std::vector<tavlo_render::Renderer::Part> none;
    overlay_.addParts(none, nullptr, 0, 0);
    return renderer_->draw(frame, port_.surface(), scale_);
  }
  // Made only when a popup or field first opens. If creation fails it stays null, and the next
  // draw with an overlay tries again.
  if (overlayRenderer_ == nullptr) {
    std::string error;
    overlayRenderer_ = tavlo_render::Renderer::create(device_, scale_, fonts_, error);
  }
  // The pane's own frame is the first part; the overlay adds its parts after it, all in one draw
  // to the surface.
  std::vector<tavlo_render::Renderer::Part> parts{{renderer_.get(), &frame, 0, 0, false}};
  overlay_.addParts(parts, overlayRenderer_.get(), static_cast<float>(width_), static_cast<float>(height_));
  return tavlo_render::Renderer::drawParts(parts, port_.surface(), scale_);
}

void PaneView::checkInput() {
  // An overlay holding text input comes before the view. The view's generation is not recorded
  // meanwhile, so a caret change made in that time is still sent once the overlay lets go.
  if (overlay_.holdsTextInput()) {
    port_.setTextInput(true);
    return;
  }
  port_.setTextInput(takesText(view_));
  const TVUTextInput* input = tvu_view_text_input(view_);
  // The caret rectangle goes to the window only when the generation has moved, not on every tick.
  if (input->generation == inputGeneration_) return;
  inputGeneration_ = input->generation;
  port_.setTextInputRect(caretRect(*input, 0, 0));
}

bool PaneView::handleEvent(const SDL_Event& event, double time) {
  const RequestOverlay::Took took = overlay_.handle(event);
  // Any answer but No may have changed who holds text input. Only Yes ends the event here; other
  // answers let it go on to the view.
  if (took != RequestOverlay::Took::No) checkInput();
  if (took == RequestOverlay::Took::Yes) return true;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return key(event.key, time);
    case SDL_TEXTINPUT:
      if (dropText_) {
        dropText_ = false;
        return true;
      }
      tvu_view_insert_text(view_, event.text.text, static_cast<std::uint32_t>(std::strlen(event.text.text)));
      checkInput();
      return true;
    case SDL_TEXTEDITING: {
      const MarkedText marked = markedText(event.edit);
      // An empty composition matters only when it ends one in progress; with nothing marked it is
      // swallowed.
      if (marked.bytes.empty() && tvu_view_text_input(view_)->marking == 0) return true;
      tvu_view_set_marked_text(view_, marked.bytes.data(), static_cast<std::uint32_t>(marked.bytes.size()),
                               marked.start, marked.length);
      checkInput();
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return false;
      {
        // A leave event carries no position, so the last pointer position recorded below is used.
        const TVUEvent left = leaveRecord(time, pointerX_, pointerY_);
        return tvu_view_handle_event(view_, &left);
      }
    default: break;
  }
  const auto record = pointerRecord(event, time, port_.focused(), static_cast<std::uint16_t>(SDL_GetModState()));
  if (!record.has_value()) return false;
  pointerX_ = record->x;
  pointerY_ = record->y;
  if (record->kind == TVU_EVENT_PRESS || record->kind == TVU_EVENT_SECONDARY_PRESS) setFocused(true);
  return tvu_view_handle_event(view_, &*record);
}

bool PaneView::key(const SDL_KeyboardEvent& event, double time) {
  const auto record = keyRecord(event, time, pointerX_, pointerY_);
  if (!record.has_value()) return false;
  if (record->kind == TVU_EVENT_KEY_DOWN) {
    const bool chord = (event.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
    // Ctrl+S, for example, may be followed by a text event for the same key; the flag makes
    // handleEvent swallow that one. Each translated key press sets it afresh, so a chord that
    // brought no text does not eat later typing.
    dropText_ = chord && (record->key == TVU_KEY_CHARACTER || record->key == TVU_KEY_SPACE);
    // The characters arrive in the SDL_TEXTINPUT event that follows. Passing the key on as well
    // could act on the same press twice.
    if (typesText(*record) && takesText(view_)) return true;
  }
  const bool down = record->kind == TVU_EVENT_KEY_DOWN;
  // If the owner has no enabled command for the chord, passOn returns false and the view still
  // gets the key.
  if (down && commandsFirst && passOn(*record)) return true;
  if (tvu_view_handle_event(view_, &*record)) {
    checkInput();
    return true;
  }
  // Reached when the view left the key. Key releases never run a command, and with commandsFirst
  // the owner has already been asked.
  return down && !commandsFirst && passOn(*record);
}

bool PaneView::passOn(const TVUEvent& record) {
  const int row = tvu_command_for_chord(kDesktopPlatform, kScopeOther, record.modifiers, record.key, record.character);
  if (row < 0) return false;
  TVUCommandInfo info{};
  if (tvu_command_info(static_cast<std::uint32_t>(row), kDesktopPlatform, &info) == 0 || info.name == nullptr) {
    return false;
  }
  const std::string command = info.name;
  // Without validateCommand every named command counts as enabled. A refusal returns false, so the
  // key is reported as unused.
  if (!performCommand || (validateCommand && !validateCommand(command))) return false;
  performCommand(command);
  return true;
}

}  // namespace tavlo_app
