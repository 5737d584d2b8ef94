// The project window's frame tick and its input. The pumping steps (edit sync,
// controllers, the preview's work) run on every tick whether or not anything is
// drawn; composing and drawing only when the core asks or a frame is forced.
#include "shells/linux/app/window/chrome_view.h"

#include <cstring>

#include "shells/linux/app/window/event_translation.h"
#include "shells/linux/app/window/text_input.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_app {
namespace {

constexpr std::uint32_t kGameRunning = 1;
// What tvu_chrome_hit answers for the empty part of the toolbar, which belongs to the window.
constexpr int kHitWindow = 1;
// A sprite pane's view kind, and how far (in points) a press on its export preview moves before it is dragged out.
constexpr std::int32_t kSpriteViewKind = 7;
constexpr float kExportDragThreshold = 4;

}  // namespace

namespace {

TVUPlatform measurerOf(const tavlo_host::HostSession& session) {
  return session.fonts() != nullptr ? session.fonts()->measurer() : TVUPlatform{};
}

}  // namespace

ChromeView::ChromeView(std::shared_ptr<tavlo_host::HostSession> session, WindowPort& port, SdlPasteboard* board,
                       ColourPanel* colours)
    : session_(std::move(session)), port_(port), board_(board != nullptr ? *board : SdlPasteboard::shared()),
      colours_(colours != nullptr ? *colours : ColourPanel::shared()), overlay_(port, measurerOf(*session_), board_) {
  requests_ = std::make_unique<ChromeRequests>(*this, *session_, overlay_, board_, colours_);
  updateScale();
}

ChromeView::~ChromeView() {
  alive_.reset();
  // The views' answers must not outlive the window they belong to.
  requests_.reset();
  overlay_.dropField();
}

TVUViewHandle* ChromeView::focusedView() const {
  const auto pane = session_->focusedPane();
  return pane.has_value() ? pane->view : nullptr;
}

void ChromeView::updateScale() {
  int width = 0;
  int height = 0;
  port_.size(width, height);
  int pixelsWide = 0;
  int pixelsHigh = 0;
  port_.drawableSize(pixelsWide, pixelsHigh);
  scale_ = width > 0 && pixelsWide > 0 ? static_cast<double>(pixelsWide) / width : 1.0;
  session_->setScale(scale_);
  if (overlayRenderer_ != nullptr) overlayRenderer_->setScale(scale_);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    tvu_chrome_set_size(session_->chrome(), static_cast<float>(width), static_cast<float>(height));
  }
  forceFrame = true;
}

void ChromeView::resized(double time) {
  const int oldWidth = width_;
  const int oldHeight = height_;
  updateScale();
  if ((width_ == oldWidth && height_ == oldHeight) || width_ <= 0 || height_ <= 0) return;
  // A window being resized shows a frame of its new size straight away.
  forceFrame = true;
  step(time);
}

void ChromeView::step(double time) {
  tavlo_host::HostSession& session = *session_;
  session.syncEdits();
  TVUGame* game = session.game();
  if (tvu_game_state(game) == kGameRunning) gamepads.poll(game, port_.focused());
  if (session.previewWork()) forceFrame = true;
  colours_.poll();
  if (onPreviewFrame) onPreviewFrame();
  if (overlay_.needsFrame()) forceFrame = true;
  if (width_ <= 0 || height_ <= 0) return;
  if (!forceFrame && !session.needsFrame(time)) return;
  forceFrame = false;
  const auto composite = session.compose(time, 0);
  if (!composite.has_value()) return;
  requests_->answer(composite->chromeFrame, composite->paneFrames);
  std::vector<tavlo_render::Renderer::Part> parts = composite->parts;
  if (overlayRenderer_ == nullptr && (overlay_.popupOpen() || overlay_.field() != nullptr)) {
    overlayRenderer_ = session.newRenderer();
  }
  overlay_.addParts(parts, overlayRenderer_.get(), static_cast<float>(width_), static_cast<float>(height_));
  if (!tavlo_render::Renderer::drawParts(parts, port_.surface(), scale_)) forceFrame = true;
  if (composite->chromeFrame != nullptr && composite->chromeFrame->cursor != currentCursor_) {
    currentCursor_ = composite->chromeFrame->cursor;
    port_.setCursor(currentCursor_);
  }
  updateInputKey();
  session.drain();
}

bool ChromeView::sendRecord(const TVUEvent& record) {
  tavlo_host::HostSession& session = *session_;
  session.syncEdits();
  const bool used = tvu_chrome_handle_event(session.chrome(), &record) != 0;
  session.readPanes();
  session.drain();
  forceFrame = true;
  return used;
}

bool ChromeView::handleEvent(const SDL_Event& event, double time) {
  if (isDropEvent(event)) {
    auto paths = drops_.take(event);
    if (paths.has_value()) {
      requests_->post([alive = std::weak_ptr<bool>(alive_), this, paths = std::move(*paths)] {
        if (alive.lock() != nullptr && onDropFiles) onDropFiles(paths);
      });
    }
    return true;
  }
  const RequestOverlay::Took took = overlay_.handle(event);
  if (overlay_.needsFrame()) forceFrame = true;
  if (took != RequestOverlay::Took::No) updateInputKey();
  if (took == RequestOverlay::Took::Yes) return true;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return key(event.key, time);
    case SDL_TEXTINPUT:
      typed(event.text.text);
      return true;
    case SDL_TEXTEDITING:
      marked(event.edit);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) return sendRecord(leaveRecord(time, pointerX_, pointerY_));
      return false;
    default: break;
  }
  const auto record = pointerRecord(event, time, port_.focused(), static_cast<std::uint16_t>(SDL_GetModState()));
  if (!record.has_value()) return false;
  pointerX_ = record->x;
  pointerY_ = record->y;
  if (exportDrag(*record)) return true;
  if (record->kind == TVU_EVENT_PRESS && tvu_chrome_hit(session_->chrome(), record->x, record->y) == kHitWindow) {
    // The empty toolbar moves the window; its presses never reach the core.
    return false;
  }
  const bool used = sendRecord(*record);
  // A press can hand the keyboard to a pane that takes text: SDL's text input
  // follows at once, or keys typed before the next frame would arrive with no
  // text and be lost.
  if (record->kind == TVU_EVENT_PRESS) updateInputKey();
  return used;
}

TVUViewHandle* ChromeView::exportPreviewAt(float x, float y) const {
  TVUViewHandle* found = nullptr;
  for (const tavlo_host::HostSession::Pane& pane : session_->panes) {
    const TVUChromePane& at = pane.info;
    if (at.view_kind != kSpriteViewKind || pane.view == nullptr || x < at.x || y < at.y || x >= at.x + at.width ||
        y >= at.y + at.height) {
      continue;
    }
    if (tvu_view_sprite_export_drag_at(pane.view, x - at.x, y - at.y)) found = pane.view;
  }
  return found;
}

bool ChromeView::exportDrag(const TVUEvent& record) {
  switch (record.kind) {
    case TVU_EVENT_PRESS:
      exportView_ = (record.modifiers & TVU_MOD_CONTROL) == 0 ? exportPreviewAt(record.x, record.y) : nullptr;
      exportX_ = record.x;
      exportY_ = record.y;
      return false;
    case TVU_EVENT_DRAG: {
      if (exportView_ == nullptr) return false;
      const float dx = record.x - exportX_;
      const float dy = record.y - exportY_;
      if (dx * dx + dy * dy <= kExportDragThreshold * kExportDragThreshold) return false;
      TVUViewHandle* view = exportView_;
      exportView_ = nullptr;
      // The core lets go of the press before the export leaves the window.
      TVUEvent out = record;
      out.kind = TVU_EVENT_DRAG_OUT;
      sendRecord(out);
      requests_->post([alive = std::weak_ptr<bool>(alive_), this, view] {
        if (alive.lock() == nullptr || !onExportDrag) return;
        // The pane may have closed meanwhile.
        for (const tavlo_host::HostSession::Pane& pane : session_->panes) {
          if (pane.view == view) {
            onExportDrag(view);
            return;
          }
        }
      });
      return true;
    }
    case TVU_EVENT_RELEASE: exportView_ = nullptr; return false;
    default: return false;
  }
}

bool ChromeView::key(const SDL_KeyboardEvent& event, double time) {
  const auto record = keyRecord(event, time, pointerX_, pointerY_);
  if (!record.has_value()) return false;
  TVUViewHandle* target = focusedView();
  if (record->kind == TVU_EVENT_KEY_DOWN) {
    const bool chord = (event.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
    const bool character = record->key == TVU_KEY_CHARACTER || record->key == TVU_KEY_SPACE;
    dropText_ = chord && character;
    // A key that types into a view that takes text arrives as SDL's typed text instead.
    if (typesText(*record) && takesText(target)) return true;
  }
  const bool used = sendRecord(*record);
  if (takesText(focusedView())) session_->typed = true;
  updateInputKey();
  return used;
}

void ChromeView::typed(const char* text) {
  if (dropText_) {
    dropText_ = false;
    return;
  }
  TVUViewHandle* target = focusedView();
  if (target == nullptr || text == nullptr) return;
  session_->syncEdits();
  tvu_view_insert_text(target, text, static_cast<std::uint32_t>(std::strlen(text)));
  session_->typed = true;
  forceFrame = true;
  updateInputKey();
}

void ChromeView::marked(const SDL_TextEditingEvent& editing) {
  TVUViewHandle* target = focusedView();
  if (target == nullptr) return;
  const MarkedText marked = markedText(editing);
  // SDL reports an empty composition also when none was open.
  if (marked.bytes.empty() && tvu_view_text_input(target)->marking == 0) return;
  tvu_view_set_marked_text(target, marked.bytes.data(), static_cast<std::uint32_t>(marked.bytes.size()),
                           marked.start, marked.length);
  forceFrame = true;
  updateInputKey();
}

void ChromeView::updateInputKey() {
  // The shell's own field takes the typing while it is open.
  if (overlay_.holdsTextInput()) {
    port_.setTextInput(true);
    return;
  }
  const auto pane = session_->focusedPane();
  TVUViewHandle* view = pane.has_value() ? pane->view : nullptr;
  port_.setTextInput(takesText(view));
  if (view == nullptr) return;
  const TVUTextInput* input = tvu_view_text_input(view);
  const std::string key = inputKey(pane->id(), input->generation, pane->info.x, pane->info.y);
  if (key == inputKey_) return;
  inputKey_ = key;
  port_.setTextInputRect(caretRect(*input, pane->info.x, pane->info.y));
}

}  // namespace tavlo_app
