// Settings edits travelling through the project files: a settings operation
// applies, undoes and redoes on the stored file, a damaged file is refused, and
// every rewrite of the file is in the settings document's form.
#include <gtest/gtest.h>

#include <string>

#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/project/project_services.h"
#include "editor/settings/settings_edits.h"

namespace tvu::settings {
namespace {

// Runs settings operations through a game session's project files and checks the bytes of the
// stored settings file after each step. The fixture notes the project services before it registers
// the settings edits and puts them back afterwards, so the registration does not outlast the test.
// store() places raw text in the session, and document() parses the stored text anew on each call,
// so assertions see the file and not a document the test still holds.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = projectServices();
    registerSettingsEdits();
  }
  void TearDown() override { setProjectServices(saved_); }

  void store(std::string_view name, std::string_view text) {
    session_.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  std::string settings() {
    const std::vector<uint8_t>* bytes = session_.file(game::kSettingsFile);
    return bytes == nullptr ? std::string("<none>") : std::string(bytes->begin(), bytes->end());
  }
  ProjectSettingsDoc document() {
    ProjectSettingsDoc doc;
    const std::string text = settings();
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed load is recorded
    // and the test goes on.
    EXPECT_TRUE(doc.load(text.data(), text.size())) << text;
    return doc;
  }

  ProjectServices saved_{};
  game::Session session_;
};

TEST_F(SettingsFiles, AnEditCommitsUndoesAndRedoesOnTheStoredFile) {
  store(game::kSettingsFile, R"({"title":"Old","meta":{"k":1}})");
  // Undo writes the file in the document's form, so the byte comparison after it holds only if the
  // starting file had that form too.
  store(game::kSettingsFile, document().json());  // a file the document wrote
  const std::string stored = settings();
  ProjectFiles& files = session_.projectFiles();
  ASSERT_TRUE(files.commit({settingsOp(encodeOp(document().setText(Field::title, "Hop")))}, ""));
  const std::string written = settings();
  EXPECT_NE(written.find("\"title\" : \"Hop\""), std::string::npos) << written;
  EXPECT_EQ(written, document().json());
  ASSERT_EQ(files.journal.size(), 1u);
  EXPECT_EQ(files.journal[0].type, kFileSettings);
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(settings(), stored);
  ASSERT_TRUE(files.redo());
  EXPECT_EQ(settings(), written);
}

TEST_F(SettingsFiles, AStepOfSeveralEditsUndoesWhole) {
  store(game::kSettingsFile, R"({"packs":[{"id":"a"},{"id":"b"}]})");
  ProjectFiles& files = session_.projectFiles();
  ProjectSettingsDoc doc = document();
  const Op removal = doc.removePack("a");
  ASSERT_TRUE(doc.apply(removal));  // later edits build on the first
  const Op size = doc.setSize(256, 224);
  ASSERT_TRUE(files.commit({settingsOp(encodeOp(removal)), settingsOp(encodeOp(size))}, ""));
  EXPECT_EQ(document().packIndex("a"), kNoLink);
  EXPECT_EQ(document().width, 256);
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(document().packIndex("a"), 0u);
  // The stored text names no size, so undo leads back to the default width of 320.
  EXPECT_EQ(document().width, 320);
}

TEST_F(SettingsFiles, ADamagedFileOrAStaleEditIsRefused) {
  store(game::kSettingsFile, "{");
  ProjectFiles& files = session_.projectFiles();
  ProjectSettingsDoc doc;
  // The edit itself is sound; it is refused because the stored "{" does not parse, and the file
  // must keep those bytes.
  EXPECT_FALSE(files.commit({settingsOp(encodeOp(doc.setText(Field::title, "Hop")))}, ""));
  EXPECT_EQ(settings(), "{");
  EXPECT_TRUE(files.undoSteps.empty());

  store(game::kSettingsFile, R"({"title":"Else"})");
  // The edit was built on a default document, so it expects that title as the old value and finds
  // "Else" instead.
  EXPECT_FALSE(files.commit({settingsOp(encodeOp(doc.setText(Field::title, "Hop")))}, ""));
  EXPECT_FALSE(files.commit({settingsOp("not an edit")}, ""));
  EXPECT_EQ(settings(), R"({"title":"Else"})");
}

TEST_F(SettingsFiles, AMissingFileTakesAnEditOverTheDefaults) {
  ProjectFiles& files = session_.projectFiles();
  ASSERT_TRUE(files.commit({settingsOp(encodeOp(ProjectSettingsDoc().setText(Field::creator, "Me")))}, ""));
  EXPECT_EQ(document().creator, "Me");
}

TEST_F(SettingsFiles, AddingAFileRewritesTheIdsInTheDocumentsForm) {
  store(game::kSettingsFile, R"({"title":"T","midiSoundfontQuality":2})");
  ProjectFiles& files = session_.projectFiles();
  const std::string bytes = "x";
  ASSERT_TRUE(files.commit({FileOp{kFileAdd, "ID-1", "a.png", {}, {bytes.begin(), bytes.end()}, {}}}, ""));
  ProjectSettingsDoc doc = document();
  EXPECT_EQ(settings(), doc.json());
  ASSERT_NE(doc.kept({"assets"}), nullptr);
  EXPECT_EQ(sound::jsonWrite(*doc.kept({"assets"})), R"([{"id":"ID-1","name":"a.png"}])");
  // The rewrite passes through the document, which does not carry this key over.
  EXPECT_EQ(settings().find("midiSoundfontQuality"), std::string::npos);
}

TEST_F(SettingsFiles, SavedEffectsAreWrittenByTheDocument) {
  store(game::kSettingsFile, R"({"title":"Moon","render":{"enabled":true}})");
  TvRenderFX fx{};
  fx.enabled = 1;
  fx.scanlines = {1, {}, 0.456f};
  session_.saveRenderFXAsDefault(fx);
  ProjectSettingsDoc doc = document();
  EXPECT_EQ(settings(), doc.json());
  EXPECT_TRUE(doc.effects[1].on);
  // The intensity is stored with two decimals: 0.456 becomes 0.46.
  EXPECT_EQ(doc.effects[1].intensity, 0.46);
  EXPECT_EQ(doc.title, "Moon");
  session_.saveRenderFXAsDefault(TvRenderFX{});
  // Default effects leave no "render" key behind, not even the one the file started with.
  EXPECT_EQ(settings().find("render"), std::string::npos);
}

}  // namespace
}  // namespace tvu::settings
