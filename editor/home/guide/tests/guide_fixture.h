// What the guide's tests share: a guide view over a small project, with the
// project session the window root would share and the game session it would
// attach, measured at the kit's fixed metrics; and the ways a person acts on
// it (runs, pauses, edits, selecting a file, pressing a control).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/capi/tvu.h"
#include "editor/home/guide/guide_view.h"
#include "editor/home/library/help_library.h"
#include "editor/project/game_session.h"
#include "editor/window/project_session.h"

namespace tvu_guide_test {

inline void setText(tvu::game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline void removeFile(tvu::game::Session& session, std::string_view name) { session.setFile(name, nullptr, 0); }

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::l10nSetLocale(0);
    tvu::help::library().clear();
    project.init(nullptr);
    const TVUPlatform platform{nullptr, nullptr};
    view.init(TVU_VIEW_GUIDE, &platform);
    view.project = &project;
    view.setSize(320, 700);
  }
  void TearDown() override {
    session.stop();
    project.destroy();
    tvu::help::library().clear();
  }

  void attach() {
    view.attachGame(&session);
    frame();
  }
  void frame() { view.buildFrame(0); }

  // The person presses Run: the game starts and the window root notes it.
  void run() {
    session.stop();
    project.setRunState(tvu::kRunStopped);
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning) << session.error.message;
    project.setRunState(tvu::kRunRunning);
    frame();
  }
  void tick() {
    session.advance();
    project.setFrame(session.frame);
    frame();
  }
  void pause() {
    session.setPaused(true);
    project.setRunState(tvu::kRunPaused);
    frame();
  }
  void select(const char* file) {
    project.selectAsset(file);
    frame();
  }

  const tvu::Target* target(const std::string& name) {
    view.ensureLayout();
    const int32_t at = view.targets.find(tvu::targetId(name.c_str()));
    return at < 0 ? nullptr : &view.targets.targets[at];
  }
  bool press(const std::string& name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    const tvu::Target copy = *t;
    view.activate(copy, tvu::kActionPress);
    frame();
    return true;
  }
  // The link target whose text is `link`, pressed; false when there is none.
  bool follow(std::string_view link) {
    view.ensureLayout();
    for (uint32_t i = 0; i < view.targets.count; ++i) {
      const tvu::Target t = view.targets.targets[i];
      if (t.data[0] == tvu::help::HelpView::Link && t.data[1] < view.links.size() && view.links[t.data[1]] == link) {
        view.activate(t, tvu::kActionPress);
        frame();
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const tvu::help::HelpView::Op& op : view.ops) {
      if (op.shape == tvu::help::HelpView::Shape::Text) out.push_back(view.textPool.substr(op.textOffset, op.textLength));
    }
    return out;
  }
  // The text ops joined by spaces, for finding a sentence that wraps.
  std::string shown() const {
    std::string all;
    for (const std::string& t : texts()) all += (all.empty() ? "" : " ") + t;
    return all;
  }
  void restore(const char* progress) { view.setProgress(progress, static_cast<uint32_t>(std::strlen(progress))); }
  std::string openRequest() const {
    return view.openKind == 0 ? std::string() : std::to_string(view.openKind) + " " + view.openName.data;
  }

  tvu::ProjectSession project{};
  tvu::game::Session session;
  tvu::GuideView view;
};

}  // namespace tvu_guide_test
