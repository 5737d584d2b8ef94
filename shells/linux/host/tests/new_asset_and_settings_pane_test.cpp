// The real new-asset sheet and project settings pane driven through their
// host bridges: created files open in their panes, fonts reach the sheet, and
// the settings pane is filled from the project and writes its edits back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/settings/view/settings_view.h"
#include "shells/linux/host/host_new_asset.h"
#include "shells/linux/host/host_settings.h"
#include "shells/linux/host/tests/project_session.h"
#include "shells/linux/render/font_set.h"

namespace tavlo_host_test {
namespace {

using tavlo_host::CoreBytes;
using tavlo_host::HostNewAsset;
using tavlo_host::HostSession;
using tavlo_host::HostSettings;

// A view of its own kind, measured with the window's fonts, freed at the end.
class SheetSession : public ProjectSession {
 protected:
  // The views were made with the session's font measurer, so they go before the base class takes
  // its turn.
  void TearDown() override {
    for (TVUViewHandle* made : views) tvu_view_destroy(made);
    ProjectSession::TearDown();
  }
  // The fixture destroys what this returns, so a test must not. A null result is passed on but not
  // kept in the list.
  TVUViewHandle* make(std::uint32_t kind) {
    const TVUPlatform measurer = session->fonts()->measurer();
    TVUViewHandle* made = tvu_view_create(kind, &measurer);
    if (made != nullptr) views.push_back(made);
    return made;
  }
  std::vector<TVUViewHandle*> views;
};

using NewAsset = SheetSession;

// Beginning a sheet queues nothing by itself, so this drain must neither report a result nor mark
// the project edited.
TEST_F(NewAsset, AnEmptyQueueDrainsToNothing) {
  open();
  TVUViewHandle* sheet = make(TVU_VIEW_NEW_ASSET);
  ASSERT_NE(sheet, nullptr);
  HostNewAsset::begin(sheet, *session, "script");
  EXPECT_EQ(HostNewAsset::drain(sheet, session.get()).kind, HostNewAsset::Result::Kind::none);
  EXPECT_FALSE(session->edited());
}

TEST_F(NewAsset, ACreatedScriptOpensInACodePaneShowingItsText) {
  open();
  // Only a sprite is shown, so the code pane found below is one that the drain opened.
  show({{"sprite", "ball.png"}});
  TVUViewHandle* sheet = make(TVU_VIEW_NEW_ASSET);
  HostNewAsset::begin(sheet, *session, "script");
  ASSERT_TRUE(tvu_new_asset_set_name(sheet, "player"));
  ASSERT_TRUE(tvu_new_asset_create(sheet));
  const HostNewAsset::Result result = HostNewAsset::drain(sheet, session.get());
  ASSERT_EQ(result.kind, HostNewAsset::Result::Kind::created);
  EXPECT_EQ(result.open, "player.py");
  EXPECT_EQ(result.files, std::vector<std::string>{"player.py"});
  EXPECT_TRUE(session->edited());
  const std::string made = file("player.py");
  ASSERT_NE(made, "<none>");
  const auto code = std::find_if(session->panes.begin(), session->panes.end(),
                                 [](const HostSession::Pane& pane) { return pane.info.view_kind == 1; });
  ASSERT_NE(code, session->panes.end());
  // The loaded records tell by view which file a pane shows, so this checks the pane's file and
  // the next line its text.
  EXPECT_EQ(session->loaded.at(code->view).name, "player.py");
  EXPECT_EQ(HostSession::viewText(code->view), made);
}

// Both the creation and the cancel are waiting when drain runs. The later one decides the kind
// returned, but the creation is still carried out, so enemy.py is open.
TEST_F(NewAsset, ACreationThenACancelEndsCancelledWithTheScriptOpened) {
  open();
  show({{"sprite", "ball.png"}});
  TVUViewHandle* sheet = make(TVU_VIEW_NEW_ASSET);
  HostNewAsset::begin(sheet, *session, "script");
  ASSERT_TRUE(tvu_new_asset_set_name(sheet, "enemy"));
  ASSERT_TRUE(tvu_new_asset_create(sheet));
  static_cast<tvu::NewAssetView*>(sheet->view)->cancel();
  EXPECT_EQ(HostNewAsset::drain(sheet, session.get()).kind, HostNewAsset::Result::Kind::cancelled);
  EXPECT_TRUE(std::any_of(session->panes.begin(), session->panes.end(), [this](const HostSession::Pane& pane) {
    // Calling at throws for a view without a record, so contains has to come first.
    return session->loaded.contains(pane.view) && session->loaded.at(pane.view).name == "enemy.py";
  }));

  // Without a session the creation is still reported, and nothing opens.
  HostNewAsset::begin(sheet, *session, "script");
  ASSERT_TRUE(tvu_new_asset_set_name(sheet, "boss"));
  ASSERT_TRUE(tvu_new_asset_create(sheet));
  const std::size_t panes = session->panes.size();
  EXPECT_EQ(HostNewAsset::drain(sheet, nullptr).kind, HostNewAsset::Result::Kind::created);
  EXPECT_EQ(session->panes.size(), panes);
}

TEST_F(NewAsset, TheSheetTakesAFontFileAndRefusesASound) {
  open();
  TVUViewHandle* sheet = make(TVU_VIEW_NEW_ASSET);
  HostNewAsset::begin(sheet, *session, "font");
  std::ifstream in("/usr/share/fonts/opentype/freefont/FreeSans.otf", std::ios::binary);
  const std::string otf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty read means the font could not be read from the system; stopping here keeps the checks
  // below from failing for that reason.
  ASSERT_FALSE(otf.empty());
  EXPECT_FALSE(HostNewAsset::importFont(sheet, "ping.wav", CoreBytes::bytes(file("ping.wav"))));
  EXPECT_TRUE(HostNewAsset::importFont(sheet, "FreeSans.otf", CoreBytes::bytes(otf)));
  EXPECT_TRUE(session->importFont(sheet, "FreeSans.otf", CoreBytes::bytes(otf)));
}

class SettingsPane : public SheetSession {
 protected:
  TVUViewHandle* pane() {
    TVUViewHandle* made = make(TVU_VIEW_SETTINGS);
    EXPECT_NE(made, nullptr);
    return made;
  }
  // The cast is unchecked, so the handle must come from pane().
  static tvu::settings::ProjectSettingsView& settingsOf(TVUViewHandle* handle) {
    return *static_cast<tvu::settings::ProjectSettingsView*>(handle->view);
  }
  // The C call fills a buffer of a given capacity; CoreBytes::data supplies both, so no caller
  // here needs to know the size in advance.
  static std::string paneText(TVUViewHandle* handle) {
    return std::string(CoreBytes::text(CoreBytes::data([handle](std::uint8_t* buffer, std::uint32_t capacity) {
      return tvu_view_project_settings(handle, reinterpret_cast<char*>(buffer), capacity);
    })));
  }
};

TEST_F(SettingsPane, IsFilledFromTheProjectsSettingsScriptsAndTitle) {
  add("player.py", "");
  open();
  TVUViewHandle* settings = pane();
  HostSettings::load(settings, *session);
  EXPECT_EQ(settingsOf(settings).doc.scripts, (std::vector<std::string>{"main.py", "player.py"}));
  EXPECT_EQ(settingsOf(settings).projectName, "Arena");
  const std::string stored = file("settings.tavloproj");
  ASSERT_NE(stored, "<none>");
  // The pane may write settings in its own form, so its text is compared with that of a second
  // pane given the stored bytes, not with the bytes themselves.
  EXPECT_EQ(paneText(settings), paneText([&] {
              TVUViewHandle* other = pane();
              // The temporary from CoreBytes::bytes lives until the whole call has returned, so
              // the pointer into it is valid throughout.
              tvu_view_set_project_settings(other, CoreBytes::bytes(stored).data(),
                                            static_cast<std::uint32_t>(stored.size()));
              return other;
            }()));
}

TEST_F(SettingsPane, WithoutASettingsFileThePaneShowsItsDefaults) {
  files.erase(std::remove_if(files.begin(), files.end(), [](const auto& entry) {
    return entry.first == "settings.tavloproj";
  }), files.end());
  open();
  TVUViewHandle* settings = pane();
  // Old content is put in first, and checked, so that load has something to clear. A fresh pane
  // could show the defaults even if load did nothing.
  const std::string earlier = R"({"title": "Earlier Game"})";
  tvu_view_set_project_settings(settings, CoreBytes::bytes(earlier).data(), static_cast<std::uint32_t>(earlier.size()));
  ASSERT_NE(paneText(settings).find("Earlier Game"), std::string::npos);
  HostSettings::load(settings, *session);
  EXPECT_EQ(paneText(settings).find("Earlier Game"), std::string::npos);
  TVUViewHandle* fresh = pane();
  // Null with length 0 sets the defaults, the state load must reach when the project has no
  // settings file.
  tvu_view_set_project_settings(fresh, nullptr, 0);
  EXPECT_EQ(paneText(settings), paneText(fresh));
}

TEST_F(SettingsPane, EditsReachTheGameOnceAndNotWhileTheyAreUnderWay) {
  open();
  TVUViewHandle* settings = pane();
  HostSettings::load(settings, *session);
  // One variable goes through all the syncs. It starts at the document generation of the freshly
  // filled pane, the mark against which a later edit shows.
  std::uint32_t generation = tvu_view_document_generation(settings);
  const std::uint32_t before = stores();
  // Two syncs with no edit before them: filling the pane must not count as an edit to write back.
  HostSettings::sync(settings, session.get(), generation);
  HostSettings::sync(settings, session.get(), generation);
  EXPECT_EQ(stores(), before);

  auto& view = settingsOf(settings);
  // The field being edited is set by hand because fieldEnded is called directly, with no typing
  // before it.
  view.editingField = tvu::settings::kFieldName;
  view.fieldEnded("Comet Run", tvu::kFieldReturn);
  // Mid-drag the pane is busy: nothing is copied yet.
  view.draggedEffect = 0;
  HostSettings::sync(settings, session.get(), generation);
  EXPECT_EQ(file("settings.tavloproj").find("Comet Run"), std::string::npos);
  // The drag ends. The sync skipped during it must not have used up the edit: the next one stores
  // it, once, and the one after stores nothing more.
  view.draggedEffect = -1;
  HostSettings::sync(settings, session.get(), generation);
  EXPECT_NE(file("settings.tavloproj").find("Comet Run"), std::string::npos);
  EXPECT_EQ(stores(), before + 1);
  HostSettings::sync(settings, session.get(), generation);
  EXPECT_EQ(stores(), before + 1);
  EXPECT_TRUE(session->edited());

  // Without a session nothing happens.
  view.fieldEnded("Other", tvu::kFieldReturn);
  HostSettings::sync(settings, nullptr, generation);
  EXPECT_EQ(file("settings.tavloproj").find("Other"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_host_test
