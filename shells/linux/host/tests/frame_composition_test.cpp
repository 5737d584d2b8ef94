// A project window's frame composition on the recording device, with the real
// window root and the arena sample's views: which frames are drawn where, which
// renderer draws each, when a new frame is needed and how a scale change spreads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/base/text_metrics.h"
#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/tests/window_session.h"

namespace {

using tavlo_host::HostSession;
using tavlo_render::Renderer;

class FrameComposition : public tavlo_host_test::WindowSession {};

TEST_F(FrameComposition, ChromeThenShownPanesInOrderThenTheOverlayAlone) {
  for (const float top : {0.0f, 28.0f}) {
    SCOPED_TRACE(top);
    const auto composite = session->compose(1.0, top);
    ASSERT_TRUE(composite.has_value());
    ASSERT_EQ(composite->parts.size(), 1 + shownPanes());
    EXPECT_EQ(composite->parts[0].renderer, session->chromeRenderer.get());
    EXPECT_EQ(composite->parts[0].frame, composite->chromeFrame);
    EXPECT_EQ(composite->parts[0].x, 0);
    EXPECT_EQ(composite->parts[0].y, top);
    EXPECT_TRUE(composite->parts[0].clear);
    ASSERT_EQ(composite->paneFrames.size(), 4u);
    for (std::size_t index = 0; index < composite->paneFrames.size(); ++index) {
      const auto& drawn = composite->paneFrames[index];
      const Renderer::Part& part = composite->parts[index + 1];
      EXPECT_EQ(drawn.pane.index, session->panes[index].index);
      EXPECT_EQ(part.frame, drawn.frame);
      EXPECT_EQ(part.renderer, session->renderers.at(drawn.pane.view).get());
      EXPECT_EQ(part.x, drawn.pane.info.x);
      EXPECT_EQ(part.y, drawn.pane.info.y + top);
      EXPECT_TRUE(part.clear);
    }
  }
  EXPECT_EQ(session->topRenderer, nullptr);

  // An open menu of the window root is the overlay: last, alone with clear false.
  openMenu();
  const auto withMenu = session->compose(2.0, 28);
  ASSERT_TRUE(withMenu.has_value());
  ASSERT_NE(session->topRenderer, nullptr);
  const Renderer::Part& overlay = withMenu->parts.back();
  EXPECT_EQ(overlay.renderer, session->topRenderer.get());
  EXPECT_EQ(overlay.x, 0);
  EXPECT_EQ(overlay.y, 28);
  EXPECT_FALSE(overlay.clear);
  for (std::size_t index = 0; index + 1 < withMenu->parts.size(); ++index) EXPECT_TRUE(withMenu->parts[index].clear);
  EXPECT_EQ(withMenu->parts.size(), 2 + withMenu->paneFrames.size());
}

TEST_F(FrameComposition, HiddenAndZeroWidePanesAreLeftOutThoughTheirViewsGiveFrames) {
  ASSERT_TRUE(session->compose(1.0, 0).has_value());
  // Maximising the code pane hides the other three.
  const auto* code = paneOfKind(TVU_VIEW_CODE);
  ASSERT_NE(code, nullptr);
  ASSERT_NE(tvu_layout_set_maximized(tvu_chrome_layout(session->chrome()), code->id()), 0);
  chrome_().markLayout();
  const auto maximised = session->compose(2.0, 0);
  ASSERT_TRUE(maximised.has_value());
  ASSERT_EQ(maximised->paneFrames.size(), 1u);
  EXPECT_EQ(maximised->paneFrames[0].pane.id(), code->id());
  EXPECT_EQ(maximised->parts.size(), 2u);
  for (const auto& pane : session->panes) {
    if (pane.info.visible == 0) {
      EXPECT_NE(tvu_view_frame(pane.view, 2.0), nullptr);
    }
  }

  // Back to four panes, without an overlay the last part is the last shown pane.
  ASSERT_NE(tvu_layout_set_maximized(tvu_chrome_layout(session->chrome()), 0), 0);
  chrome_().markLayout();
  const auto all = session->compose(3.0, 0);
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->paneFrames.size(), 4u);
  EXPECT_EQ(all->parts.back().frame, all->paneFrames.back().frame);
}

TEST_F(FrameComposition, APaneKeepsItsRendererWhileItShowsTheSameViewObject) {
  ASSERT_TRUE(session->compose(1.0, 0).has_value());
  const std::size_t first = made.size();
  const auto kept = session->renderers.at(paneOfKind(TVU_VIEW_CONSOLE)->view).get();
  for (int frame = 2; frame <= 11; ++frame) ASSERT_TRUE(session->compose(frame, 0).has_value());
  EXPECT_EQ(made.size(), first);
  EXPECT_EQ(session->renderers.at(paneOfKind(TVU_VIEW_CONSOLE)->view).get(), kept);

  // The console pane shows the outliner, then the console again: each time its
  // handle holds another view object and gets a new renderer.
  const auto pane = *paneOfKind(TVU_VIEW_CONSOLE);
  TVULayout* layout = tvu_chrome_layout(session->chrome());
  const Renderer* previous = kept;
  for (const std::uint32_t kind : {std::uint32_t{tvu::kPaneOutliner}, std::uint32_t{tvu::kPaneConsole}}) {
    SCOPED_TRACE(kind);
    ASSERT_NE(tvu_layout_set_kind(layout, pane.id(), kind), 0);
    relayout();
    ASSERT_TRUE(session->compose(12, 0).has_value());
    const HostSession::Pane* now = nullptr;
    for (const auto& shown : session->panes) now = shown.id() == pane.id() ? &shown : now;
    ASSERT_NE(now, nullptr);
    const Renderer* renewed = session->renderers.at(now->view).get();
    EXPECT_NE(renewed, previous);
    EXPECT_EQ(session->rendererInstances.at(now->view), tvu_view_instance(now->view));
    session->reconcile(false);
    const auto all = session->windowRenderers();
    EXPECT_EQ(std::count(all.begin(), all.end(), previous), 0);
    previous = renewed;
  }

  // Closing a pane: the next reconcile forgets its renderer.
  const auto closed = *paneOfKind(TVU_VIEW_CONSOLE);
  ASSERT_NE(tvu_layout_close(layout, closed.id()), 0);
  relayout();
  ASSERT_TRUE(session->compose(14, 0).has_value());
  session->reconcile(false);
  EXPECT_EQ(session->renderers.count(closed.view), 0u);
  EXPECT_EQ(session->renderers.size(), session->panes.size());
}

TEST_F(FrameComposition, ANewScaleReachesEveryRendererInWindowOrder) {
  openMenu();
  ASSERT_TRUE(session->compose(1.0, 0).has_value());
  ASSERT_NE(session->topRenderer, nullptr);
  std::vector<Renderer*> order = {session->chromeRenderer.get(), session->topRenderer.get()};
  for (const auto& [view, renderer] : session->renderers) order.push_back(renderer.get());
  EXPECT_EQ(session->windowRenderers(), order);
  ASSERT_EQ(order.size(), 2 + session->renderers.size());
  const auto generations = [&order] {
    std::vector<std::uint32_t> all;
    for (const Renderer* renderer : order) all.push_back(renderer->atlas().generation());
    return all;
  };

  const auto before = generations();
  session->setScale(2.0);
  EXPECT_EQ(generations(), before);

  session->setScale(3.0);
  for (const Renderer* renderer : order) EXPECT_EQ(renderer->atlas().scale(), 3.0);
  const auto rescaled = generations();
  for (std::size_t index = 0; index < order.size(); ++index) EXPECT_GT(rescaled[index], before[index]);

  session->setScale(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(session->scale));
  for (const Renderer* renderer : order) EXPECT_TRUE(std::isnan(renderer->atlas().scale()));

  // Changed text metrics start every atlas over and move the core's generation.
  const auto textBefore = generations();
  const std::uint32_t metrics = tvu::textMetricsGeneration();
  session->textChanged();
  EXPECT_GT(tvu::textMetricsGeneration(), metrics);
  const auto textAfter = generations();
  for (std::size_t index = 0; index < order.size(); ++index) EXPECT_GT(textAfter[index], textBefore[index]);

  // A renderer made later takes the current scale.
  session->setScale(1.5);
  ASSERT_TRUE(session->compose(2.0, 0).has_value());
  session->renderers.clear();
  ASSERT_TRUE(session->compose(3.0, 0).has_value());
  ASSERT_FALSE(session->renderers.empty());
  EXPECT_EQ(session->renderers.begin()->second->atlas().scale(), 1.5);
}

TEST_F(FrameComposition, ARendererThatCannotBeMadeLeavesItsPartOut) {
  session->makeRenderer = [](double, std::shared_ptr<tavlo_render::FontSet>) { return std::unique_ptr<Renderer>(); };
  EXPECT_FALSE(session->compose(1.0, 0).has_value());
  // The chrome's renderer made, the panes' refused: the window root alone is drawn; the next composition tries again.
  std::string error;
  session->chromeRenderer = Renderer::create(device, 2.0, session->fonts(), error);
  const auto bare = session->compose(2.0, 0);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->parts.size(), 1u);
  EXPECT_TRUE(bare->paneFrames.empty());
  EXPECT_TRUE(session->renderers.empty());
  session->makeRenderer = nullptr;
  session->device = &device;
  const auto later = session->compose(3.0, 0);
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->paneFrames.size(), 4u);
}

TEST_F(FrameComposition, NeedsFrameAsksTheWindowRootFirstThenSpritesAndWakingCode) {
  // Frames until the window root has settled.
  for (int frame = 1; frame <= 20 && tvu_chrome_needs_frame(session->chrome()); ++frame) {
    ASSERT_TRUE(session->compose(frame, 0).has_value());
  }
  ASSERT_FALSE(tvu_chrome_needs_frame(session->chrome()));

  // A sprite view that has never drawn needs a frame; hidden, it asks nothing.
  TVUViewHandle* sprite = tvu_view_create(TVU_VIEW_SPRITE, nullptr);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(tvu_view_needs_frame(sprite));
  HostSession::Pane pane;
  pane.info.view_kind = TVU_VIEW_SPRITE;
  pane.info.visible = 0;
  pane.view = sprite;
  session->panes = {pane};
  EXPECT_FALSE(session->needsFrame(1.0));
  session->panes[0].info.visible = 1;
  EXPECT_TRUE(session->needsFrame(1.0));
  // A console that would need one adds nothing.
  session->panes[0].info.view_kind = TVU_VIEW_CONSOLE;
  EXPECT_FALSE(session->needsFrame(1.0));

  // A code pane asks from its wake time on (a new code view's caret blinks).
  TVUViewHandle* code = tvu_view_create(TVU_VIEW_CODE, nullptr);
  ASSERT_NE(code, nullptr);
  const double wake = tvu_view_wake_time(code);
  ASSERT_GT(wake, 0.0);
  session->panes[0].info.view_kind = TVU_VIEW_CODE;
  session->panes[0].view = code;
  EXPECT_FALSE(session->needsFrame(wake - 0.01));
  EXPECT_TRUE(session->needsFrame(wake));
  session->panes[0].info.visible = 0;
  EXPECT_FALSE(session->needsFrame(wake));

  // The window root's own answer comes before any pane.
  session->panes.clear();
  chrome_().markLayout();
  EXPECT_TRUE(session->needsFrame(0));
  tvu_view_destroy(code);
  tvu_view_destroy(sprite);
}

}  // namespace
