// create_file makes assets as the New Asset sheet does, and
// set_project_setting sets Project Settings rows through the settings
// document, each write one change entry.
#include <functional>
#include <string>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/tests/tool_session.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/project/project_services.h"
#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_edits.h"

namespace tvu::mcp::test {
namespace {

// Calls create_file and set_project_setting through the tool session, then reads the written files
// back and counts the change entries. File contents are parsed again with the documents' own
// loaders where the form matters, so a test sees what was stored and not merely what the reply
// claims. The settings tests begin from a file in the form the document writes; otherwise the
// first call would also rewrite its layout and count as a change. Refused calls must leave both
// the files and the change list as they were.
class McpNewFiles : public ToolSession {};

TEST_F(McpNewFiles, ASpriteComesWithItsSidecarAndANameBasedId) {
  const Answer answer = call("create_file", R"({"kind":"sprite","name":"coin","width":16,"height":16})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_EQ(answer.str("file"), "coin.png");
  EXPECT_EQ(answer.member("files"), R"(["coin.png","coin.meta.json"])");
  const std::vector<uint8_t>* png = session.file("coin.png");
  ASSERT_NE(png, nullptr);
  // The version in the reply is that of the picture's bytes, not of the sidecar written with it.
  EXPECT_EQ(answer.str("version"), versionOf(textOf(*png)));
  ASSERT_NE(session.file("coin.meta.json"), nullptr);
  ProjectFiles& files = session.projectFiles();
  // The project's file list is brought up to date first, so that the lookup by name can find the
  // new picture.
  files.refresh();
  ASSERT_NE(files.byName("coin.png"), nullptr);
  // The id can be worked out from the file name alone, so no stored table is needed to know it.
  EXPECT_EQ(files.byName("coin.png")->id, nameUuid("coin.png"));
  ASSERT_EQ(server.changes.size(), 1u);
  // Picture and sidecar are two operations in one entry, so neither is recorded without the other.
  EXPECT_EQ(server.changes[0].ops.size(), 2u);
}

TEST_F(McpNewFiles, RefusalsLeaveTheProjectAsItWas) {
  // Lets the name "hero" collide below: the kind adds .png, and the comparison ignores case.
  put("Hero.png", "x");
  struct Case {
    const char* arguments;
    const char* refused;
    const char* fix;  // "" for none
  };
  // A side of 0 is refused, not replaced by a default, and 2000 is over the limit of 1024. A name
  // of spaces counts as no name. The name refusals come with a fix, while those about kind and
  // size have none.
  const Case cases[] = {
      {R"({"kind":"image","name":"a"})", "kind: script, page, sprite, tilemap, sound_bank or font", ""},
      {R"({"name":"a"})", "kind: script, page, sprite, tilemap, sound_bank or font", ""},
      {R"({"kind":"sprite","name":"a","width":2000})", "width and height: 1 to 1024", ""},
      {R"({"kind":"sprite","name":"a","height":0})", "width and height: 1 to 1024", ""},
      // The test applies to every kind, a script included.
      {R"({"kind":"script","name":"a","width":2000})", "width and height: 1 to 1024", ""},
      {R"({"kind":"sprite","name":"hero"})", "The project already has a file with that name.", "another name"},
      {R"({"kind":"script","name":"  "})", "Give it a name.", "another name"},
      {R"({"kind":"script","name":"a/b"})", "A name can't hold / \\ or : or start with a dot.", "another name"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("create_file", c.arguments);
    EXPECT_TRUE(answer.isError) << c.arguments;
    EXPECT_EQ(answer.str("refused"), c.refused) << c.arguments;
    // An answer without a fix member reads as "(absent)" here, so an empty entry in the table
    // demands that the member is missing, not that it is empty.
    EXPECT_EQ(answer.str("fix"), *c.fix ? c.fix : "(absent)") << c.arguments;
  }
  // main.py comes from the session fixture; Hero.png is the one file this test put there.
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"Hero.png", "main.py"}));
  EXPECT_TRUE(server.changes.empty());
}

TEST_F(McpNewFiles, EachKindGetsTheModelsStartingFiles) {
  struct Case {
    const char* arguments;
    const char* files;
  };
  // A name that already ends in the kind's extension keeps it once, as enemy.py does, while notes
  // becomes notes.md. A font is two files, so the reply lists both.
  const Case cases[] = {
      {R"({"kind":"script","name":"enemy.py"})", R"(["enemy.py"])"},
      {R"({"kind":"page","name":"notes"})", R"(["notes.md"])"},
      {R"({"kind":"sound_bank","name":"sfx"})", R"(["sfx.soundbank"])"},
      {R"({"kind":"font","name":"big"})", R"(["big.font.json","big.font.png"])"},
      {R"({"kind":"tilemap","name":"level","tileset":"tiles"})", R"(["level.tilemap"])"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("create_file", c.arguments);
    ASSERT_FALSE(answer.isError) << c.arguments << " " << answer.text;
    EXPECT_EQ(answer.member("files"), c.files) << c.arguments;
  }
  EXPECT_EQ(fileText("enemy.py"), "# enemy.py\n");
  pixel::TilemapDoc map;
  const std::string text = fileText("level.tilemap");
  ASSERT_TRUE(map.load(text.data(), text.size()));
  // The tileset is stored just as it was given, without an extension.
  EXPECT_EQ(map.image, "tiles");
}

// Unlike a sprite's width and height, rows and columns beyond the limit are cut down and the call
// succeeds. Without the cut this request would mean ten billion cells.
TEST_F(McpNewFiles, AHugeMapIsKeptToTheLargestGrid) {
  const Answer answer = call("create_file", R"({"kind":"tilemap","name":"big","rows":100000,"columns":100000})");
  ASSERT_FALSE(answer.isError) << answer.text;
  pixel::TilemapDoc map;
  const std::string text = fileText("big.tilemap");
  ASSERT_TRUE(map.load(text.data(), text.size()));
  EXPECT_EQ(map.rows, 256);
  EXPECT_EQ(map.columns, 256);
}

TEST_F(McpNewFiles, APictureTakesTheProjectsPaletteAndBackground) {
  put("settings.tavloproj", R"({"defaultPalette":"sweetie16"})");
  ASSERT_FALSE(
      call("create_file", R"({"kind":"sprite","name":"sky","width":2,"height":1,"background":"white"})").isError);
  // The call names no palette, so sweetie16 can have come only from the settings file put above.
  EXPECT_EQ(fileText("sky.meta.json"), R"({"gridSize":2,"gridEnabled":false,"palette":"sweetie16","editorMode":"edit"})");
}

class McpProjectSetting : public ToolSession {
 protected:
  void SetUp() override {
    ToolSession::SetUp();
    // The services are shared beyond this fixture, so they are saved before registerSettingsEdits
    // is called. In the other order TearDown would put back the registered ones and later tests
    // would run with them.
    saved_ = projectServices();
    settings::registerSettingsEdits();
  }
  void TearDown() override { setProjectServices(saved_); }

  // The settings file in the document's own form, changed by `edit`.
  void putSettings(const std::function<void(settings::ProjectSettingsDoc&)>& edit) {
    settings::ProjectSettingsDoc doc;
    // The 2 is the length of "{}" in bytes. An empty object leaves the document at its defaults,
    // which edit then changes.
    doc.load("{}", 2);
    edit(doc);
    put("settings.tavloproj", doc.json());
  }

  // Parses the stored file afresh on each call, so the result shows what has really been written.
  settings::ProjectSettingsDoc settingsNow() {
    settings::ProjectSettingsDoc doc;
    const std::string text = fileText("settings.tavloproj");
    doc.load(text.data(), text.size());
    return doc;
  }

  ProjectServices saved_{};
};

TEST_F(McpProjectSetting, AValueTheFileAlreadyHasChangesNothing) {
  putSettings([](settings::ProjectSettingsDoc& doc) {
    doc.width = 320;
    doc.height = 180;
  });
  const std::string before = fileText("settings.tavloproj");
  const Answer answer = call("set_project_setting", R"({"key":"scene_size","value":[320,180]})");
  ASSERT_FALSE(answer.isError) << answer.text;
  // A call that changes nothing still gives the value but leaves out "was".
  EXPECT_EQ(answer.text, R"({"key":"scene_size","changed":false,"value":[320,180]})");
  // The file must be the same byte for byte, so even a harmless rewrite of its layout would fail
  // here.
  EXPECT_EQ(fileText("settings.tavloproj"), before);
  EXPECT_TRUE(server.changes.empty());
}

TEST_F(McpProjectSetting, BloomsSwitchAndAmountAreTwoEditsOfOneEntry) {
  putSettings([](settings::ProjectSettingsDoc&) {});
  const Answer answer = call("set_project_setting", R"({"key":"bloom","value":{"on":true,"amount":0.4}})");
  ASSERT_FALSE(answer.isError) << answer.text;
  // The old value shows the defaults, bloom off at 0.5, since the settings were written without an
  // edit.
  EXPECT_EQ(answer.text,
            R"({"key":"bloom","changed":true,"was":{"on":false,"amount":0.5},"value":{"on":true,"amount":0.4}})");
  ASSERT_EQ(server.changes.size(), 1u);
  // The switch and the amount are separate operations on the settings, held in one entry so that
  // one request stays one recorded step.
  ASSERT_EQ(server.changes[0].ops.size(), 2u);
  EXPECT_EQ(server.changes[0].ops[0].type, kFileSettings);
  EXPECT_EQ(server.changes[0].ops[1].type, kFileSettings);
  const settings::ProjectSettingsDoc doc = settingsNow();
  EXPECT_TRUE(doc.effects[0].on);
  EXPECT_DOUBLE_EQ(doc.effects[0].intensity, 0.4);
}

TEST_F(McpProjectSetting, TextsSizesAndTheEntryScript) {
  putSettings([](settings::ProjectSettingsDoc&) {});
  // The entry script must exist in the project, so it is put there before the last case names it.
  put("level.py", "x = 1\n");
  struct Case {
    const char* arguments;
    // Both are raw JSON, so a text carries its quotes and an empty title is two quote marks.
    const char* was;
    const char* value;
  };
  // The cases run in order on one file, which is why the second scene_size finds [640,360]. The
  // fraction of 640.9 is cut off, not rounded up to 641. Width and height are limited separately,
  // so the smallest width goes with the largest height.
  const Case cases[] = {
      {R"({"key":"title","value":"Cave"})", R"("")", R"("Cave")"},
      {R"({"key":"creator","value":"Ann"})", R"("")", R"("Ann")"},
      {R"({"key":"palette","value":"sweetie16"})", R"("pico8")", R"("sweetie16")"},
      {R"({"key":"scene_size","value":[640.9,360]})", "[320,180]", "[640,360]"},
      {R"({"key":"scene_size","value":[64,1080]})", "[640,360]", "[64,1080]"},
      {R"({"key":"render","value":false})", "true", "false"},
      {R"({"key":"entry","value":"level.py"})", R"("main.py")", R"("level.py")"},
  };
  for (const Case& c : cases) {
    now += 1;
    const Answer answer = call("set_project_setting", c.arguments);
    ASSERT_FALSE(answer.isError) << c.arguments << " " << answer.text;
    EXPECT_TRUE(answer.flag("changed")) << c.arguments;
    EXPECT_EQ(answer.member("was"), c.was) << c.arguments;
    EXPECT_EQ(answer.member("value"), c.value) << c.arguments;
  }
  const settings::ProjectSettingsDoc doc = settingsNow();
  EXPECT_EQ(doc.title, "Cave");
  EXPECT_EQ(doc.width, 64);
  EXPECT_EQ(doc.height, 1080);
  // The key render is the master switch of the effects in the document, just as entry is its
  // mainScript.
  EXPECT_FALSE(doc.effectsOn);
  EXPECT_EQ(doc.mainScript, "level.py");
}

TEST_F(McpProjectSetting, RefusalsChangeNothing) {
  putSettings([](settings::ProjectSettingsDoc&) {});
  const std::string before = fileText("settings.tavloproj");
  const char* keys =
      "key: title, creator, scene_size, palette, entry, render, or an effect (bloom, scanlines, curvature, vignette, "
      "aberration), with its value";
  struct Case {
    const char* arguments;
    const char* refused;
  };
  // The shape is judged before the range: one number instead of two gets the general sentence
  // about keys, while a pair with a text in it gets the one about sizes. render takes true or
  // false, so 1 is refused. An entry must be a script as well as exist, which rules out the
  // settings file.
  const Case cases[] = {
      {R"({"key":"scene_size","value":[2000,180]})", "scene_size: from [64, 64] to [1920, 1080]"},
      // Below the size every runner takes: it would be replaced by the default.
      {R"({"key":"scene_size","value":[16,16]})", "scene_size: from [64, 64] to [1920, 1080]"},
      {R"({"key":"scene_size","value":["320",180]})", "scene_size: from [64, 64] to [1920, 1080]"},
      {R"({"key":"scene_size","value":[320]})", keys},
      {R"({"key":"bloom","value":{"on":true,"amount":1.5}})", "amount: 0 to 1"},
      {R"({"key":"bloom","value":{}})", R"(an effect takes {"on": true or false, "amount": 0 to 1})"},
      {R"({"key":"render","value":1})", keys},
      {R"({"key":"title","value":3})", keys},
      {R"({"key":"glow","value":true})", keys},
      {R"({"value":true})", keys},
      {R"({"key":"entry","value":"nope.py"})", R"(entry: a script of the project ("main.py"))"},
      {R"({"key":"entry","value":"settings.tavloproj"})", R"(entry: a script of the project ("main.py"))"},
  };
  for (const Case& c : cases) {
    const Answer answer = call("set_project_setting", c.arguments);
    EXPECT_TRUE(answer.isError) << c.arguments;
    // The expected sentences contain quote marks, so they are escaped before being compared with
    // the raw reply. The closing brace right after them also shows that no fix is given.
    EXPECT_EQ(answer.text, std::string(R"({"refused":)") + sound::jsonQuote(c.refused) + "}") << c.arguments;
  }
  EXPECT_EQ(fileText("settings.tavloproj"), before);
  EXPECT_TRUE(server.changes.empty());
}

// Whether something changed is decided by the file's text, not by the value alone. The title is
// Cave already, yet the first call counts as a change because the layout is rewritten.
TEST_F(McpProjectSetting, AFileWrittenByHandIsRewrittenInTheDocumentsForm) {
  put("settings.tavloproj", R"({"title":"Cave","custom":{"kept":1}})");
  const Answer answer = call("set_project_setting", R"({"key":"title","value":"Cave"})");
  ASSERT_FALSE(answer.isError) << answer.text;
  EXPECT_TRUE(answer.flag("changed"));
  const std::string text = fileText("settings.tavloproj");
  // A member the document has no field for must survive the rewrite.
  EXPECT_NE(text.find("\"kept\""), std::string::npos) << text;
  EXPECT_NE(text, R"({"title":"Cave","custom":{"kept":1}})");
  // Now in that form, the same value changes nothing.
  EXPECT_FALSE(call("set_project_setting", R"({"key":"title","value":"Cave"})").flag("changed"));
}

}  // namespace
}  // namespace tvu::mcp::test
