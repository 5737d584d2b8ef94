// The Project Settings view over a real game session: settings edits that
// other writers commit through the project files reach its document on the
// next frame; a drift or a journal that dropped unseen entries makes it reload
// the stored file; steps of the file list undo through the file list.
#include <string>

#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"
#include "editor/project/document_views.h"
#include "editor/project/project_files.h"
#include "editor/settings/view/tests/settings_view_fixture.h"

namespace tvu::settings {
namespace {

using SettingsJournal = SettingsViewTest;

// The document's own edit of the stored file, as another writer commits it.
bool commitElsewhere(game::Session& session, Field field, std::string_view text) {
  ProjectSettingsDoc stored;
  const std::string file = SettingsViewTest::storedFile(session);
  EXPECT_TRUE(stored.load(file.data(), file.size()));
  return session.projectFiles().commit({settingsOp(encodeOp(stored.setText(field, text)))}, "");
}

TEST_F(SettingsJournal, AnEditCommittedElsewhereArrivesWithoutAReload) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(v, R"({"title":"Old","creator":"Ada"})");
  ASSERT_TRUE(load(v, storedFile(session)));
  // An edit of the view's own, which a reload would forget.
  type(v, "settings.creator", "Bo");
  ASSERT_TRUE(commitElsewhere(session, Field::title, "New"));
  EXPECT_TRUE(view(v).wantsFrame());
  tvu_view_frame(v, 0);
  EXPECT_FALSE(view(v).wantsFrame());
  EXPECT_EQ(view(v).doc.title, "New");
  EXPECT_EQ(view(v).doc.creator, "Bo");
  EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  EXPECT_EQ(value(v, "settings.title"), "New");

  // Starter art changes its style in one step of the file list; its record arrives too.
  art::registerArtServices();
  art::Request request;
  ASSERT_TRUE(art::readRequest(R"({"art":{"style":"pixel","seed":3,"roles":[{"role":"hero"}]}})", &request));
  ASSERT_TRUE(art::apply(session, request, "2026-01-01T00:00:00Z"));
  ASSERT_TRUE(art::changeStyle(session, art::kPlaceholders, 0));
  tvu_view_frame(v, 0);
  const sound::Json* style = view(v).doc.kept({"art", "style"});
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->text, "placeholders");
  EXPECT_EQ(view(v).doc.creator, "Bo");
}

TEST_F(SettingsJournal, ADriftOrDroppedEntriesReloadTheStoredFile) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(v, R"({"title":"Old"})");
  ASSERT_TRUE(load(v, storedFile(session)));
  type(v, "settings.title", "Mine");  // the host has not copied it yet
  ASSERT_TRUE(commitElsewhere(session, Field::title, "Theirs"));
  tvu_view_frame(v, 0);
  EXPECT_EQ(view(v).doc.title, "Theirs");
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);  // a reload empties the history

  type(v, "settings.creator", "Ada");
  ASSERT_EQ(documentEditState(viewOf(v)), 1u);
  // More than the journal keeps, none of them settings edits.
  std::vector<FileOp> adds;
  for (size_t i = 0; i <= kJournalLimit; ++i) {
    FileOp add;
    add.type = kFileAdd;
    add.name = "f" + std::to_string(i) + ".txt";
    add.id = nameUuid(add.name);
    add.bytes = {'x'};
    adds.push_back(add);
  }
  ASSERT_TRUE(session.projectFiles().commit(adds, ""));
  ASSERT_GT(session.projectFiles().journalBase, 0u);
  tvu_view_frame(v, 0);
  EXPECT_EQ(view(v).doc.creator, "");  // the stored file never had it
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);
}

TEST_F(SettingsJournal, AFileListStepUndoesThroughTheFileList) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(v, R"({"title":"Old"})");
  ASSERT_TRUE(load(v, storedFile(session)));
  ProjectFiles& files = session.projectFiles();
  // A page that changes files pushes a step of the file list.
  ASSERT_TRUE(commitElsewhere(session, Field::title, "New"));
  view(v).undoKinds.push_back(kStepFiles);
  tvu_view_frame(v, 0);
  EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  // A step of the view's own above it, then the host's text again: only the document's history goes.
  type(v, "settings.creator", "Ada");
  ASSERT_TRUE(load(v, storedFile(session)));
  EXPECT_EQ(view(v).undoKinds, std::vector<uint8_t>{kStepFiles});
  EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  EXPECT_EQ(tvu_view_edit(v, 0), 1);
  EXPECT_EQ(files.undoSteps.size(), 0u);
  EXPECT_EQ(files.redoSteps.size(), 1u);
  EXPECT_EQ(view(v).doc.title, "Old");
  EXPECT_NE(storedFile(session).find("\"Old\""), std::string::npos);
  EXPECT_EQ(documentEditState(viewOf(v)), 2u);
  EXPECT_EQ(tvu_view_edit(v, 1), 1);
  EXPECT_EQ(view(v).doc.title, "New");
  EXPECT_EQ(files.undoSteps.size(), 1u);
}

TEST_F(SettingsJournal, AViewAttachedLaterStartsAtTheJournalsEnd) {
  TVUViewHandle* first = make(TVU_VIEW_SETTINGS);
  game::Session& session = attach(first, R"({"title":"Old"})");
  ASSERT_TRUE(commitElsewhere(session, Field::title, "New"));
  TVUViewHandle* late = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(late, storedFile(session)));
  tvu_view_set_game(late, game_);
  const uint32_t generation = tvu_view_document_generation(late);
  EXPECT_FALSE(view(late).wantsFrame());
  tvu_view_frame(late, 0);
  EXPECT_EQ(view(late).doc.title, "New");
  EXPECT_EQ(tvu_view_document_generation(late), generation);  // nothing replayed over it
}

}  // namespace
}  // namespace tvu::settings
