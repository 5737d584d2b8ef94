// A home view made through the view factory, with helpers that press its
// targets by name, answer the menus and fields it asks the host for, and drain
// its action queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/home/view/register_home_views.h"
#include "editor/prefs/prefs.h"

namespace tvu::home::testing {

// Drives a real home view the way its host would, without a window. SetUp makes the view, add
// fills its sections, press and key act on it, choose and endField answer what it asked for, and
// drain takes out the actions it queued. The readers of targets and marks run the layout first, so
// they see the effect of the step before them. Queued actions are copied into strings of their
// own, so they stay readable after the queue is empty.
struct Queued {
  uint32_t kind;
  uint32_t value;
  std::string name;
  std::string text;
};

class HomeViewTest : public ::testing::Test {
 protected:
  void SetUp() override { make(TVU_VIEW_HOME); }
  // The preferences are reset after the view is gone, so values set during one test do not reach
  // the next.
  void TearDown() override {
    tvu_view_destroy(handle);
    prefs::reset();
  }
  // May be called again within a test to switch to another kind of view: the old view is destroyed
  // first and everything added to it is lost. The size goes back to 1000 by 800 each time.
  void make(uint32_t kind) {
    if (handle) tvu_view_destroy(handle);
    registerHomeViews();
    handle = tvu_view_create(kind, &platform);
    ASSERT_NE(handle, nullptr);
    view().setSize(1000, 800);
  }
  // The cast is unchecked, so make must be given a kind whose view is a HomeView.
  HomeView& view() { return *static_cast<HomeView*>(viewOf(handle)); }
  void add(uint32_t section, const std::string& id, const std::string& title, uint32_t flags = 0,
           const char* caption = nullptr, const char* group = nullptr) {
    // The item only borrows the text of the arguments, which need not outlive this call.
    const TVUHomeItem item{id.c_str(), title.c_str(), caption, group, flags};
    tvu_home_add(handle, section, &item);
  }
  void layOut(float w, float h) {
    view().setSize(w, h);
    // Marks the layout as needed even when the size is the same as before.
    view().markLayout();
    view().ensureLayout();
  }
  // The pointer leads into the view's own target array, so use it before anything lays the view
  // out again.
  const Target* target(const std::string& name) {
    view().ensureLayout();
    const int32_t at = view().targets.find(targetId(name.c_str()));
    return at < 0 ? nullptr : &view().targets.targets[at];
  }
  // Presses the named target as a click would; false when the view lacks it.
  bool press(const std::string& name) {
    const Target* t = target(name);
    if (!t) return false;
    // Activating a target can open a sheet and so change the targets; the copy stays intact while
    // the action runs.
    const Target copy = *t;
    return view().activate(copy, kActionPress);
  }
  std::vector<std::string> menuTitles() {
    std::vector<std::string> titles;
    for (uint32_t i = 0; i < view().menuRows.count; ++i) titles.emplace_back(view().menuRows[i].title);
    return titles;
  }
  void choose(uint32_t item) { tvu_view_menu_select(handle, view().menuSerial, item); }
  void endField(const std::string& text, uint32_t how) {
    // ASSERT macros can only be used in functions that return void, so a missing field is reported
    // here and not through a result.
    ASSERT_NE(view().fieldSerial, 0u) << "no field was asked for";
    tvu_view_field_end(handle, view().fieldSerial, text.c_str(), how);
  }
  // Reading empties the queue, so a second call returns only what was queued since the first.
  std::vector<Queued> drain() {
    std::vector<Queued> out;
    TVUHomeAction a{};
    while (tvu_home_next_action(handle, &a)) out.push_back({a.kind, a.value, a.name, a.text});
    return out;
  }
  bool key(uint32_t code, uint32_t modifiers = 0) {
    TVUEvent ev{};
    ev.kind = TVU_EVENT_KEY_DOWN;
    ev.key = code;
    ev.modifiers = modifiers;
    return tvu_view_handle_event(handle, &ev) != 0;
  }
  // Names come in the order of the targets, which lets tests check the order of cards as well as
  // their presence.
  std::vector<std::string> namesOfType(uint32_t type) {
    view().ensureLayout();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < view().targets.count; ++i) {
      const Target& t = view().targets.targets[i];
      if (t.data[0] == type) names.emplace_back(view().targets.text(t.name));
    }
    return names;
  }
  std::vector<std::string> markTexts(uint32_t layer) {
    view().ensureLayout();
    std::vector<std::string> texts;
    for (const HomeView::Mark& m : view().marks) {
      if (m.kind == 2 && m.layer == layer) texts.push_back(m.text);
    }
    return texts;
  }
  // The text must equal a whole mark. A phrase inside a longer mark, or one split over two, is not
  // found.
  bool shows(uint32_t layer, const std::string& text) {
    for (const std::string& t : markTexts(layer)) {
      if (t == text) return true;
    }
    return false;
  }

  // The view is made with the address of this member, so it has to live as long as the handle;
  // TearDown destroys the view before the fixture goes.
  TVUPlatform platform{nullptr, nullptr};
  TVUViewHandle* handle = nullptr;
};

}  // namespace tvu::home::testing
