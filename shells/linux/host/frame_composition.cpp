// Composing a project window's frame: the window root's, every shown pane's and
// the overlay's, each drawn by a renderer of its own that keeps its cached
// layers while its pane shows the same view object.
#include <cmath>
#include <string>

#include "shells/linux/host/host_session.h"

namespace tavlo_host {
std::unique_ptr<tavlo_render::Renderer> HostSession::newRenderer() {
  if (makeRenderer) return makeRenderer(scale, fonts_);
  if (device == nullptr) return nullptr;
  // The renderer logs why it cannot be made.
  std::string error;
  return tavlo_render::Renderer::create(*device, scale, fonts_, error);
}

tavlo_render::Renderer* HostSession::paneRenderer(TVUViewHandle* view) {
  if (view == nullptr) {
    if (chromeRenderer == nullptr) chromeRenderer = newRenderer();
    return chromeRenderer.get();
  }
  const std::uint32_t instance = tvu_view_instance(view);
  const auto kept = renderers.find(view);
  const auto number = rendererInstances.find(view);
  if (kept != renderers.end() && kept->second != nullptr && number != rendererInstances.end() &&
      number->second == instance) {
    return kept->second.get();
  }
  std::unique_ptr<tavlo_render::Renderer> made = newRenderer();
  if (made == nullptr) return nullptr;
  // Each source holds the view handle alone, never the session.
  made->setPixels([view](std::uint32_t id) -> std::optional<TVUPixels> {
    const TVUPixels* pixels = tvu_view_pixels(view, id);
    if (pixels == nullptr) return std::nullopt;
    return *pixels;
  });
  made->setGameFrame([view] { return tvu_view_game_frame(view); });
  made->setGameTexture([view](std::uint32_t id) -> std::optional<TVUGameTexture> {
    const TVUGameTexture* texture = tvu_view_game_texture(view, id);
    if (texture == nullptr) return std::nullopt;
    return *texture;
  });
  tavlo_render::Renderer* result = made.get();
  renderers[view] = std::move(made);
  rendererInstances[view] = instance;
  return result;
}

std::optional<HostSession::Composite> HostSession::compose(double time, float top) {
  // This call first brings the window root up to date with the game, so it comes first.
  const TVUFrame* chromeFrame = tvu_chrome_frame(chrome_, time);
  if (chromeFrame == nullptr) return std::nullopt;
  tavlo_render::Renderer* chromeDrawer = paneRenderer(nullptr);
  if (chromeDrawer == nullptr) return std::nullopt;

  Composite composite;
  composite.chromeFrame = chromeFrame;
  composite.parts.push_back({chromeDrawer, chromeFrame, 0, top, true});
  for (const Pane& pane : readPanes()) {
    if (pane.info.visible == 0 || !(pane.info.width > 0) || !(pane.info.height > 0)) continue;
    const TVUFrame* frame = tvu_view_frame(pane.view, time);
    if (frame == nullptr) continue;
    tavlo_render::Renderer* drawer = paneRenderer(pane.view);
    if (drawer == nullptr) continue;
    composite.parts.push_back({drawer, frame, pane.info.x, pane.info.y + top, true});
    composite.paneFrames.push_back({pane, frame});
  }

  const TVUFrame* overlay = tvu_chrome_top_frame(chrome_);
  if (overlay == nullptr) return composite;
  if (topRenderer == nullptr) {
    topRenderer = newRenderer();
    if (topRenderer == nullptr) return composite;
    // The overlay shows the project's own game; the game outlives the renderer.
    TVUGame* shown = game();
    topRenderer->setGameFrame([shown] { return tvu_game_frame(shown); });
    topRenderer->setGameTexture([shown](std::uint32_t id) -> std::optional<TVUGameTexture> {
      const TVUGameTexture* texture = tvu_game_texture(shown, id);
      if (texture == nullptr) return std::nullopt;
      return *texture;
    });
  }
  // Not cleared: the chrome and the panes show through the overlay.
  composite.parts.push_back({topRenderer.get(), overlay, 0, top, false});
  return composite;
}

bool HostSession::needsFrame(double at) {
  if (tvu_chrome_needs_frame(chrome_) != 0) return true;
  for (const Pane& pane : panes) {
    if (pane.info.visible == 0) continue;
    const std::int32_t kind = pane.info.view_kind;
    if (kind == kSpriteView || kind == kTilemapView) {
      if (tvu_view_needs_frame(pane.view)) return true;
    } else if (kind == kCodeView) {
      const double wake = tvu_view_wake_time(pane.view);
      if (wake > 0 && at >= wake) return true;
    }
  }
  return false;
}

std::vector<tavlo_render::Renderer*> HostSession::windowRenderers() const {
  std::vector<tavlo_render::Renderer*> all;
  if (chromeRenderer != nullptr) all.push_back(chromeRenderer.get());
  if (topRenderer != nullptr) all.push_back(topRenderer.get());
  for (const auto& [view, renderer] : renderers) {
    if (renderer != nullptr) all.push_back(renderer.get());
  }
  return all;
}

void HostSession::setScale(double value) {
  // A NaN never compares equal, so it counts as a change.
  if (value == scale) return;
  scale = value;
  for (tavlo_render::Renderer* renderer : windowRenderers()) renderer->setScale(value);
}

void HostSession::textChanged() {
  for (tavlo_render::Renderer* renderer : windowRenderers()) renderer->resetText();
  tvu_text_metrics_changed();
}

void HostSession::dropLeftRenderers() {
  for (auto kept = renderers.begin(); kept != renderers.end();) {
    bool shown = false;
    for (const Pane& pane : panes) shown = shown || pane.view == kept->first;
    if (shown) {
      ++kept;
      continue;
    }
    rendererInstances.erase(kept->first);
    kept = renderers.erase(kept);
  }
}

}  // namespace tavlo_host
