// The window root drawn as a host draws it: the root's frame, then each shown
// pane view's frame at its content rectangle, then the overlay's when it shows
// anything; each frame drawn on its own and laid over the picture so far.
#include "tools/tavlo-view/window_command.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/chrome/whats_new.h"
#include "editor/home/news/news.h"
#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "formats/project_limits.h"
#include "platform/files/bounded_read.h"
#include "platform/files/write_failure.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/render/font_set.h"
#include "shells/linux/render/renderer.h"
#include "tools/tavlo-view/game_run.h"
#include "tools/tavlo-view/png_file.h"
#include "tools/tavlo-view/raster.h"

namespace tavlo_view {
namespace {

constexpr uint32_t kPressAction = 1;  // the accessibility action that presses a control
constexpr double kBeforeTicks = 0;    // the time of frames built before the game ticks
constexpr uint32_t kDragSteps = 8;    // pointer moves of a bar drag, as a hand makes them
constexpr uint32_t kDockLayer = 1002;  // the overlay's layer that previews a dock drag

struct ChromeCloser {
  void operator()(TVUChrome* c) const { tvu_chrome_destroy(c); }
};

// The project's files as archive bytes: a project folder packed, else the file
// read whole; none, with "cannot read PATH…" in `why`, when it cannot be read.
std::optional<std::vector<std::uint8_t>> projectArchive(const std::string& path, std::string& why) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    const auto files = tavlo_host::HostProjectFolder::content(path);
    std::optional<std::vector<std::uint8_t>> archive =
        files ? tavlo_host::HostProjectFolder::archive(*files) : std::nullopt;
    if (!archive) why = "cannot read " + path;
    return archive;
  }
  return tavlo_files::readInputFile(path, why, tvu::kMaxArchiveFileBytes);
}

std::string projectTitle(const std::string& path) {
  std::filesystem::path name(path);
  if (!name.has_filename()) name = name.parent_path();
  return name.stem().string();
}

// Draws one frame into a canvas of its own size at the scale, by the editor's
// renderer or, with --boxes, by the small rasteriser.
class FramePainter {
 public:
  FramePainter(const WindowOptions& o, const std::shared_ptr<tavlo_render::FontSet>& fonts, TVUGame* game)
      : o_(o), fonts_(fonts), game_(game) {}

  bool start(std::string* err) {
    if (o_.boxes) return true;
    std::string reason;
    context_ = tavlo_gpu::OffscreenContext::create(reason);
    if (context_ != nullptr) tavlo_gpu::pinDriverLibraries();
    if (context_ != nullptr) renderer_ = tavlo_render::Renderer::create(context_->device(), o_.scale, fonts_, reason);
    if (renderer_ == nullptr) {
      *err += "tavlo-view: no renderer: " + reason + " (try --boxes)\n";
      return false;
    }
    showGame(*renderer_, game_);
    return true;
  }

  // A renderer keeps layers by id across frames, as a host keeps one per view;
  // each view's frame is therefore drawn by a renderer of its own.
  bool next(std::string* err) {
    if (o_.boxes) return true;
    renderer_.reset();
    std::string reason;
    renderer_ = tavlo_render::Renderer::create(context_->device(), o_.scale, fonts_, reason);
    if (renderer_ == nullptr) {
      *err += "tavlo-view: no renderer: " + reason + "\n";
      return false;
    }
    showGame(*renderer_, game_);
    return true;
  }

  bool draw(const TVUFrame& frame, TVUViewHandle* view, Canvas* canvas) {
    const auto w = static_cast<uint32_t>(frame.width * static_cast<float>(o_.scale));
    const auto h = static_cast<uint32_t>(frame.height * static_cast<float>(o_.scale));
    if (w == 0 || h == 0) return false;
    if (o_.boxes) {
      *canvas = rasterise(frame, w, h, static_cast<float>(o_.scale), [view](uint32_t id) { return tvu_view_pixels(view, id); });
      return true;
    }
    renderer_->setPixels([view](uint32_t id) -> std::optional<TVUPixels> {
      const TVUPixels* pixels = tvu_view_pixels(view, id);
      if (pixels == nullptr) return std::nullopt;
      return *pixels;
    });
    const std::optional<tavlo_render::Picture> picture = renderer_->pixels(frame, o_.scale);
    if (!picture) return false;
    canvas->width = static_cast<uint32_t>(picture->width);
    canvas->height = static_cast<uint32_t>(picture->height);
    canvas->pixels.resize(size_t{canvas->width} * canvas->height);
    for (size_t i = 0; i < canvas->pixels.size(); ++i) {
      const uint8_t* p = &picture->bytes[i * 4];
      canvas->pixels[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    return true;
  }

 private:
  const WindowOptions& o_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;
  TVUGame* game_;
  std::unique_ptr<tavlo_gpu::OffscreenContext> context_;
  std::unique_ptr<tavlo_render::Renderer> renderer_;
};

uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Lays `top` over `under` with its top-left corner at (x, y) pixels, by its alpha.
void layOver(Canvas& under, const Canvas& top, int64_t x, int64_t y) {
  for (uint32_t row = 0; row < top.height; ++row) {
    const int64_t ty = y + row;
    if (ty < 0 || ty >= under.height) continue;
    for (uint32_t col = 0; col < top.width; ++col) {
      const int64_t tx = x + col;
      if (tx < 0 || tx >= under.width) continue;
      const uint32_t t = top.at(col, row);
      uint32_t& u = under.pixels[static_cast<size_t>(ty) * under.width + static_cast<size_t>(tx)];
      const uint32_t a = channel(t, 0);
      if (a == 0xFF) {
        u = t;
        continue;
      }
      uint32_t mixed = 0xFF;
      for (int shift = 8; shift <= 24; shift += 8) {
        const uint32_t v = (channel(t, shift) * a + channel(u, shift) * (255 - a) + 127) / 255;
        mixed |= v << shift;
      }
      u = mixed;
    }
  }
}

// The overlay's picture with its transparency: the renderer's pictures are
// opaque, so the overlay is drawn once over black and once over white, and a
// pixel's alpha is how little the ground shows through between the two.
bool drawOverlay(FramePainter& painter, const TVUFrame& frame, TVUViewHandle* view, Canvas* out, std::string* err) {
  constexpr uint32_t kBlack = 0x000000FF;
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  TVUFrame overBlack = frame;
  overBlack.background = kBlack;
  TVUFrame overWhite = frame;
  overWhite.background = kWhite;
  Canvas dark;
  Canvas light;
  if (!painter.next(err) || !painter.draw(overBlack, view, &dark)) return false;
  if (!painter.next(err) || !painter.draw(overWhite, view, &light)) return false;
  if (dark.width != light.width || dark.height != light.height) return false;
  *out = dark;
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    uint32_t shown = 0;
    for (int shift = 8; shift <= 24; shift += 8) {
      const uint32_t b = channel(dark.pixels[i], shift);
      const uint32_t w = channel(light.pixels[i], shift);
      shown += 255 - (w > b ? w - b : 0);
    }
    const uint32_t a = (shown + 1) / 3;
    uint32_t pixel = a;
    for (int shift = 8; a > 0 && shift <= 24; shift += 8) {
      pixel |= std::min<uint32_t>(255, (channel(dark.pixels[i], shift) * 255 + a / 2) / a) << shift;
    }
    out->pixels[i] = pixel;
  }
  return true;
}


// Presses the control whose target has the id text, through the accessibility
// tree as a screen reader does, with the window laid out as its next frame shows it.
bool press(TVUChrome* c, const std::string& name, std::string* err) {
  tvu_chrome_frame(c, kBeforeTicks);
  const uint32_t count = tvu_chrome_access_build(c);
  for (uint32_t i = 0; i < count; ++i) {
    TVUAccessNode node{};
    if (!tvu_chrome_access_node(c, i, &node) || name != node.key) continue;
    if (tvu_chrome_access_do(c, node.id, kPressAction)) return true;
    *err += "tavlo-view: pressing " + name + " did nothing\n";
    return false;
  }
  *err += "tavlo-view: no control " + name + "\n";
  return false;
}

// Drags the pane's bar by its kind button to the point as a mouse does, in
// steps, and holds it there, so the overlay previews where the pane would dock.
bool dragBar(TVUChrome* c, uint32_t pane, float x, float y, double now, std::string* err) {
  tvu_chrome_frame(c, now);
  const uint32_t count = tvu_chrome_access_build(c);
  const std::string key = "pane." + std::to_string(pane) + ".kind";
  for (uint32_t i = 0; i < count; ++i) {
    TVUAccessNode node{};
    if (!tvu_chrome_access_node(c, i, &node) || key != node.key) continue;
    TVUEvent e{};
    e.kind = TVU_EVENT_PRESS;
    e.pointer = TVU_POINTER_MOUSE;
    e.clicks = 1;
    e.x = node.x + node.w / 2;
    e.y = node.y + node.h / 2;
    const float fromX = e.x;
    const float fromY = e.y;
    tvu_chrome_handle_event(c, &e);
    e.kind = TVU_EVENT_DRAG;
    e.clicks = 0;
    for (uint32_t step = 1; step <= kDragSteps; ++step) {
      const float share = static_cast<float>(step) / kDragSteps;
      e.x = fromX + (x - fromX) * share;
      e.y = fromY + (y - fromY) * share;
      tvu_chrome_handle_event(c, &e);
    }
    // A started drag shows its preview in the overlay's docking layer.
    if (const TVUFrame* top = tvu_chrome_top_frame(c)) {
      for (uint32_t l = 0; l < top->layer_count; ++l) {
        if (top->layers[l].id == kDockLayer) return true;
      }
    }
    *err += "tavlo-view: pane " + std::to_string(pane) + " cannot be dragged\n";
    return false;
  }
  *err += "tavlo-view: no pane " + std::to_string(pane) + "\n";
  return false;
}

}  // namespace

int runWindow(const WindowOptions& o, const TVUPlatform& platform, const std::shared_ptr<tavlo_render::FontSet>& fonts,
              std::string* out, std::string* err) {
  // As after an update: the window takes the note when it is first laid out.
  struct NoteDue {
    explicit NoteDue(bool due) {
      if (!due) return;
      tvu::news::Source s{tvu::news::takeOffer, tvu::news::markSeen, tvu::news::updatedMessage,
                          tvu::news::updatedAction, tvu::news::releases, tvu::news::siteUrl};
      s.take = [] { return true; };
      tvu::news::setSource(s);
    }
    ~NoteDue() { tvu::news::registerNews(); }
  } noteDue(o.whatsNew == "note");
  // A project opens as the editor opens it, in a host session whose panes
  // are loaded from the project's files; without one the window root stands alone.
  tavlo_host::ManualLoop loop;
  std::shared_ptr<tavlo_host::HostSession> session;
  std::unique_ptr<TVUChrome, ChromeCloser> chrome;
  TVUGame* game = nullptr;
  if (!o.project.empty()) {
    std::string why;
    const auto archive = projectArchive(o.project, why);
    if (!archive) {
      *err += "tavlo-view: " + why + "\n";
      return 1;
    }
    session = tavlo_host::HostSession::create(*archive, std::nullopt, projectTitle(o.project), nullptr, loop,
                                              o.platform);
    if (session == nullptr) {
      *err += "tavlo-view: " + o.project + " is no project that opens\n";
      return 1;
    }
    game = session->game();
  } else {
    chrome.reset(tvu_chrome_create(&platform));
  }
  TVUChrome* c = session != nullptr ? session->chrome() : chrome.get();
  tvu_chrome_set_platform(c, o.platform);
  tvu_chrome_set_size(c, static_cast<float>(o.width), static_cast<float>(o.height));
  tvu_chrome_set_dark(c, o.dark);
  tvu_chrome_set_touch(c, o.touch);
  if (!o.layout.empty()) {
    std::string why;
    const std::optional<std::vector<std::uint8_t>> read = tavlo_files::readInputFile(o.layout, why);
    if (!read) {
      *err += "tavlo-view: " + why + "\n";
      return 1;
    }
    const std::string text(read->begin(), read->end());
    if (!tvu_chrome_set_layout(c, text.data(), static_cast<uint32_t>(text.size()))) {
      *err += "tavlo-view: " + o.layout + " is not a layout\n";
      return 1;
    }
  }
  for (const WindowStep& step : o.steps) {
    if (step.press) {
      if (!press(c, step.name, err)) return 1;
      continue;
    }
    const std::string& command = step.name;
    if (!tvu_chrome_perform(c, command.c_str())) {
      const std::string reason = tvu_chrome_command_reason(c, command.c_str());
      *err += "tavlo-view: " + command + " refused" + (reason.empty() ? "" : ": " + reason) + "\n";
      return 1;
    }
  }
  uint32_t openLength = 0;
  if (!o.open.empty() && (!game || !tvu_game_file(game, o.open.c_str(), &openLength) ||
                         !tvu_chrome_open_file(c, o.open.c_str()))) {
    *err += "tavlo-view: cannot open " + o.open + "\n";
    return 1;
  }
  if (o.keyboard > 0) tvu_chrome_set_keyboard(c, 1, static_cast<float>(o.keyboard));
  if (o.hint > 0) tvu_chrome_show_hint(c, o.hint);
  if (o.converted) tvu_chrome_show_converted(c, o.convertedKind, o.convertedName.c_str(), o.convertedFrom.c_str());
  if (o.whatsNew == "panel") tvu_chrome_perform(c, "help.whats-new");
  if (session != nullptr) {
    session->drain();
    session->reconcile(true);
  }
  // Every frame is built at the moment of the game's last tick (0 without ticks).
  const double now = runAndTick(game, o.ticks);
  if (o.dragPane != 0 && !dragBar(c, o.dragPane, o.dragX, o.dragY, now, err)) return 1;
  // The host's first frame: the root lays the panes out and sizes their views.
  const TVUFrame* rootFrame = tvu_chrome_frame(c, now);

  if (!o.picture) {
    tvu_chrome_access_build(c);
    std::string text(tvu_chrome_access_text(c, nullptr, 0) + 1, '\0');
    text.resize(tvu_chrome_access_text(c, text.data(), static_cast<uint32_t>(text.size())));
    *out += text;
    return 0;
  }

  FramePainter painter(o, fonts, game);
  if (!painter.start(err)) return 1;
  TVUViewHandle rootHandle{nullptr, 0};
  Canvas picture;
  if (!painter.draw(*rootFrame, &rootHandle, &picture)) {
    *err += "tavlo-view: cannot draw the window\n";
    return 1;
  }
  const int count = tvu_chrome_pane_count(c);
  for (int i = 0; i < count; ++i) {
    TVUChromePane pane{};
    tvu_chrome_pane(c, static_cast<uint32_t>(i), &pane);
    TVUViewHandle* view = tvu_chrome_pane_view(c, static_cast<uint32_t>(i));
    if (!pane.visible || pane.width <= 0 || pane.height <= 0 || view == nullptr) continue;
    const TVUFrame* frame = tvu_view_frame(view, now);
    Canvas canvas;
    if (!painter.next(err)) return 1;
    if (frame && painter.draw(*frame, view, &canvas)) {
      layOver(picture, canvas, static_cast<int64_t>(pane.x * static_cast<float>(o.scale)),
              static_cast<int64_t>(pane.y * static_cast<float>(o.scale)));
    }
  }
  if (const TVUFrame* overlay = tvu_chrome_top_frame(c)) {
    Canvas canvas;
    if (drawOverlay(painter, *overlay, &rootHandle, &canvas, err)) layOver(picture, canvas, 0, 0);
    if (!err->empty()) return 1;
  }
  errno = 0;
  if (!writePngFile(o.out, picture)) {
    *err += "tavlo-view: " + tavlo_files::cannotWriteText(o.out, errno) + "\n";
    return 1;
  }
  return 0;
}

}  // namespace tavlo_view
