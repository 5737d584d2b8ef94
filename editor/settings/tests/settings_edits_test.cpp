// Settings edits made by the settings document, committed and undone through
// the project files.
#include <gtest/gtest.h>

#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/settings_edits.h"

namespace tvu::settings {
namespace {

// A missing file gives an empty string. The result is a copy, so it still holds the old text after
// a later commit, undo or redo.
std::string settingsOf(game::Session& session) {
  const std::vector<uint8_t>* bytes = session.file("settings.tavloproj");
  return bytes == nullptr ? std::string() : std::string(bytes->begin(), bytes->end());
}

// Puts the starting text in place directly, not as a commit.
void setSettings(game::Session& session, std::string_view text) {
  session.setFile("settings.tavloproj", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(SettingsEdits, AnEditCommitsAndUndoesThroughTheProjectFiles) {
  registerSettingsEdits();
  game::Session session;
  setSettings(session, R"({"name":"x","meta":{"origin":{"files":{"b.png":"1"}}}})");
  ProjectSettingsDoc doc;
  const std::string before = settingsOf(session);
  ASSERT_TRUE(doc.load(before.data(), before.size()));
  ASSERT_NE(doc.kept({"meta", "origin"}), nullptr);
  EXPECT_EQ(doc.kept({"meta", "none"}), nullptr);
  // Both edits are built from the document as loaded, and each carries the value it expects to
  // replace. They reach the session's file only through the commit below, as encoded text.
  const Op art = doc.setJson({"art"}, R"({"style":"pixel","seed":1})");
  const Op files = doc.setJson({"meta", "origin", "files"}, R"({"a.png":"2","b.png":"1"})");
  ProjectFiles& projectFiles = session.projectFiles();
  // The two edits go in as one commit, so the single undo below has to take back both.
  ASSERT_TRUE(projectFiles.commit({settingsOp(encodeOp(art)), settingsOp(encodeOp(files))}, ""));
  // Each check loads the session's file into a new document, so it sees what was written and not
  // what `doc` still holds.
  ProjectSettingsDoc after;
  const std::string written = settingsOf(session);
  ASSERT_TRUE(after.load(written.data(), written.size()));
  ASSERT_NE(after.kept({"art", "seed"}), nullptr);
  EXPECT_EQ(after.kept({"art", "seed"})->number, 1);
  EXPECT_EQ(sound::jsonWrite(*after.kept({"meta", "origin", "files"})), R"({"a.png":"2","b.png":"1"})");
  EXPECT_LT(written.find("\"art\""), written.find("\"meta\""));  // sorted keys
  ASSERT_TRUE(projectFiles.undo());
  ProjectSettingsDoc undone;
  const std::string back = settingsOf(session);
  ASSERT_TRUE(undone.load(back.data(), back.size()));
  // "art" did not exist before the edit, so undoing removes the key and does not leave an empty
  // value behind.
  EXPECT_EQ(undone.kept({"art"}), nullptr);
  EXPECT_EQ(sound::jsonWrite(*undone.kept({"meta", "origin", "files"})), R"({"b.png":"1"})");
  ASSERT_TRUE(projectFiles.redo());
  // The redo is held to the same bytes, while the undo above is checked only by its values.
  EXPECT_EQ(settingsOf(session), written);
}

TEST(SettingsEdits, AStaleEditChangesNothingAndBadTextDoesNotDecode) {
  SettingsDocument doc;
  // 13 is the length of this text in bytes and must change with it.
  ASSERT_TRUE(doc.load(R"({"a":{"b":1}})", 13));
  const std::string loaded = sound::jsonWrite(doc.kept);
  // An Op is a path, the value expected there and the new value, both as JSON text. This one
  // expects 2 where the document holds 1, so it must not apply.
  const Op stale{{"a", "b"}, "2", "3"};
  EXPECT_FALSE(apply(doc, stale));
  // An empty "before" says that nothing is at the path yet.
  EXPECT_FALSE(apply(doc, Op{{"a"}, "", "5"}));  // "a" is there
  EXPECT_EQ(sound::jsonWrite(doc.kept), loaded);
  EXPECT_TRUE(apply(doc, Op{{"a", "b"}, "1.0", "3"}));  // the same value in another form
  Op through{{"a", "b", "c"}, "", "1"};
  EXPECT_FALSE(apply(doc, through));  // "b" is no object
  Op decoded;
  // In turn: no text, no object, an empty path, a "before" that is not text, and a path step that
  // is not text.
  for (const char* text : {"", "[]", R"({"path":[],"before":"","after":"1"})", R"({"path":["a"],"before":1,"after":""})",
                           R"({"path":[3],"before":"","after":""})"}) {
    EXPECT_FALSE(decodeOp(text, &decoded)) << text;
  }
  const Op fresh{{"x", "y"}, "", R"([1,2])"};
  ASSERT_TRUE(decodeOp(encodeOp(fresh), &decoded));
  EXPECT_EQ(decoded.path, fresh.path);
  EXPECT_EQ(decoded.after, fresh.after);
  // The parent "x" does not exist and is made on the way to "y".
  ASSERT_TRUE(apply(doc, decoded));
  EXPECT_EQ(sound::jsonWrite(doc.kept), R"({"a":{"b":3},"x":{"y":[1,2]}})");
  ASSERT_TRUE(apply(doc, decoded.inverse()));
  // The inverse removes "y" alone; the parent made for it stays behind as an empty object.
  EXPECT_EQ(sound::jsonWrite(doc.kept), R"({"a":{"b":3},"x":{}})");
}

}  // namespace
}  // namespace tvu::settings
