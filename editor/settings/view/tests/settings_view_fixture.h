// A Project Settings view made through the C interface as a host makes it,
// with fixed text metrics, and the small steps the tests take on it: loading
// settings, pressing and finding targets, answering menus and fields, reading
// what its layers drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {

class SettingsViewTest : public ::testing::Test {
 public:
  void TearDown() override {
    for (TVUViewHandle* handle : handles_) tvu_view_destroy(handle);
    if (game_ != nullptr) tvu_game_destroy(game_);
  }

  TVUViewHandle* make(uint32_t kind, float width = 800, float height = 600) {
    TVUViewHandle* handle = tvu_view_create(kind, nullptr);
    EXPECT_NE(handle, nullptr);
    handles_.push_back(handle);
    tvu_view_set_size(handle, width, height);
    return handle;
  }
  static ProjectSettingsView& view(TVUViewHandle* handle) {
    return static_cast<ProjectSettingsView&>(*viewOf(handle));
  }
  static bool load(TVUViewHandle* handle, std::string_view text) {
    return tvu_view_set_project_settings(handle, reinterpret_cast<const uint8_t*>(text.data()),
                                         static_cast<uint32_t>(text.size()));
  }
  static std::string stored(TVUViewHandle* handle) {
    std::string text(tvu_view_project_settings(handle, nullptr, 0), '\0');
    tvu_view_project_settings(handle, text.data(), static_cast<uint32_t>(text.size()));
    return text;
  }
  // The target named so after a fresh layout; null when the page has none.
  static const Target* find(TVUViewHandle* handle, const char* name) {
    ProjectSettingsView& v = view(handle);
    v.ensureLayout();
    const int32_t at = v.targets.find(targetId(name));
    return at < 0 ? nullptr : &v.targets.targets[at];
  }
  static std::string value(TVUViewHandle* handle, const char* name) {
    const Target* t = find(handle, name);
    return t == nullptr ? "<none>" : view(handle).targets.text(t->value);
  }
  static std::string label(TVUViewHandle* handle, const char* name) {
    const Target* t = find(handle, name);
    return t == nullptr ? "<none>" : view(handle).targets.text(t->label);
  }
  static bool press(TVUViewHandle* handle, const char* name, uint32_t how = kActionPress) {
    const Target* t = find(handle, name);
    EXPECT_NE(t, nullptr) << name;
    if (t == nullptr) return false;
    const Target copy = *t;
    return view(handle).activate(copy, how);
  }
  // The rows of the menu the view asked for.
  static std::vector<std::pair<std::string, bool>> menu(TVUViewHandle* handle) {
    const ProjectSettingsView& v = view(handle);
    std::vector<std::pair<std::string, bool>> rows;
    for (uint32_t i = 0; i < v.menuRows.count; ++i) rows.emplace_back(v.menuRows[i].title, v.menuRows[i].flags == 3);
    return rows;
  }
  static void choose(TVUViewHandle* handle, uint32_t item) { view(handle).menuSelect(view(handle).menuSerial, item); }
  static void type(TVUViewHandle* handle, const char* field, const char* text, uint32_t how = kFieldReturn) {
    press(handle, field);
    view(handle).fieldEnd(view(handle).fieldSerial, text, how);
  }
  // Every text the view's last frame drew, one a line.
  static std::string drawn(TVUViewHandle* handle) {
    tvu_view_frame(handle, 0);
    const ProjectSettingsView& v = view(handle);
    std::string all;
    for (uint32_t i = 0; i < v.layers.count; ++i) {
      const CommandBuffer& commands = v.layers[i]->commands;
      for (uint32_t c = 0; c < commands.count; ++c) {
        const TVUCommand& command = commands.commands[c];
        if (command.kind != TVU_CMD_TEXT) continue;
        all.append(commands.text.data + command.text_offset, command.text_length);
        all += '\n';
      }
    }
    return all;
  }
  // The accessibility text, as a screen reader gets it.
  static std::string access(TVUViewHandle* handle) {
    tvu_view_frame(handle, 0);
    tvu_view_access_build(handle);
    std::string text(tvu_view_access_text(handle, nullptr, 0) + 1, '\0');
    text.resize(tvu_view_access_text(handle, text.data(), static_cast<uint32_t>(text.size())));
    return text;
  }
  static std::vector<std::string> itemTexts(TVUViewHandle* handle) {
    ProjectSettingsView& v = view(handle);
    v.ensureLayout();
    std::vector<std::string> texts;
    for (const PageItem& item : v.items) texts.push_back(item.text);
    return texts;
  }
  // The page's texts joined by spaces, so a wrapped sentence reads whole.
  static std::string itemWords(TVUViewHandle* handle) {
    std::string words;
    for (const std::string& t : itemTexts(handle)) words += t + " ";
    return words;
  }
  static bool hasItem(TVUViewHandle* handle, std::string_view text) {
    for (const std::string& t : itemTexts(handle)) {
      if (t == text) return true;
    }
    return false;
  }
  static void send(TVUViewHandle* handle, uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    tvu_view_handle_event(handle, &e);
  }
  static void key(TVUViewHandle* handle, uint32_t code, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    e.character = character;
    tvu_view_handle_event(handle, &e);
  }
  // A game whose settings file holds the text; the view is attached to it.
  game::Session& attach(TVUViewHandle* handle, std::string_view settings) {
    if (game_ == nullptr) game_ = tvu_game_create();
    game::Session& session = *sessionOf(game_);
    session.setFile(game::kSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
    tvu_view_set_game(handle, game_);
    return session;
  }
  static std::string storedFile(game::Session& session) {
    const std::vector<uint8_t>* bytes = session.file(game::kSettingsFile);
    return bytes == nullptr ? "<none>" : std::string(bytes->begin(), bytes->end());
  }

  std::vector<TVUViewHandle*> handles_;
  TVUGame* game_ = nullptr;
};

// A view test over a pack library that starts and ends empty, with the
// settings edits registered as the editor registers them.
class LibraryViewTest : public SettingsViewTest {
 public:
  void SetUp() override {
    packs::resetLibrary();
    registerSettingsEdits();
  }
  void TearDown() override {
    SettingsViewTest::TearDown();
    packs::resetLibrary();
  }
};

}  // namespace tvu::settings
