// The one-line text form of settings edits.
#include <gtest/gtest.h>

#include <string>

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

// Turns settings edits into one line of JSON and back, and pins the array's layout and its
// tolerance of odd members. The first test takes edits made by a document, the second fixed texts,
// the third texts that are no edit.
TEST(SettingsOpText, EveryKindReadsBackEqual) {
  ProjectSettingsDoc doc;
  const std::string text = R"({"packs":[{"id":"p\"q","n":[1]}],"mechanics":[{"id":"m"}],"art":{"a":1}})";
  ASSERT_TRUE(doc.load(text.data(), text.size()));
  // Values are picked to strain the text form: quotes, backslashes, line feeds, the largest int
  // and 0.1, which has no exact binary form.
  const Op ops[] = {
      doc.setText(Field::mainScript, "line\nfeed \"quoted\" \\ /"),
      doc.setSize(-7, 2147483647),
      doc.setFlag(Field::effectOn, 4, true),
      doc.setAmount(3, 0.1),
      doc.removePack("p\"q"),
      doc.insertPack("new\n", R"({"id":"new\n"})"),
      doc.removeMechanic("m"),
      doc.insertMechanic("x", R"({"id":"x"})"),
      doc.setJson({"art", "a\"b"}, R"({"k":"\u00e9"})"),
  };
  for (const Op& op : ops) {
    const std::string line = encodeOp(op);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    Op decoded;
    ASSERT_TRUE(decodeOp(line, &decoded)) << line;
    EXPECT_EQ(decoded, op) << line;
    EXPECT_EQ(decoded.inverse().inverse(), op) << line;
  }
}

TEST(SettingsOpText, TheFormIsFixed) {
  Op op;
  op.kind = OpKind::text;
  op.field = Field::title;
  op.before = "a";
  op.after = "b";
  EXPECT_EQ(encodeOp(op), R"([1,1,0,"","a","b",0,0,0,0,0,0,0,0])");
  Op flags;
  // Fourteen members by position: 1.9 is cut to 1, while -1e12 and 1e12 are held to the int
  // limits.
  ASSERT_TRUE(decodeOp(R"([3,5,2,"k","",{"x" : 1},1.9,-1e12,1e12,"4",true,2,0.25,"1"])", &flags));
  EXPECT_EQ(flags.kind, OpKind::flag);
  EXPECT_EQ(flags.index, 2);
  EXPECT_EQ(flags.after, R"({"x" : 1})") << "an object gives the text it was read from";
  EXPECT_EQ(flags.beforeWidth, 1);
  EXPECT_EQ(flags.beforeHeight, -2147483647 - 1);
  EXPECT_EQ(flags.afterWidth, 2147483647);
  EXPECT_EQ(flags.afterHeight, 0) << "a string is no number";
  EXPECT_FALSE(flags.beforeFlag) << "true is no number";
  EXPECT_TRUE(flags.afterFlag);
  EXPECT_EQ(flags.beforeAmount, 0.25);
  EXPECT_EQ(flags.afterAmount, 0);
}

TEST(SettingsOpText, NonEditsLeaveTheOutputAlone) {
  Op kept;
  kept.key = "untouched";
  // Thirteen and fifteen members both fail, as do kinds 0 and 10, a kind given as text and a
  // number too large for a double.
  for (const char* text : {
           "", "[", R"([1,1,0,"","a","b",0,0,0,0,0,0,0])", R"([1,1,0,"","a","b",0,0,0,0,0,0,0,0,0])",
           R"({"kind":1})", R"([0,1,0,"","a","b",0,0,0,0,0,0,0,0])", R"([10,1,0,"","a","b",0,0,0,0,0,0,0,0])",
           R"(["1",1,0,"","a","b",0,0,0,0,0,0,0,0])", R"([1,1,0,"","a","b",0,0,0,0,0,0,1e999,0])"}) {
    EXPECT_FALSE(decodeOp(text, &kept)) << text;
    EXPECT_EQ(kept.key, "untouched") << text;
  }
  // The kind is narrowed to 8 bits before its range check: 265 - 256 = 9.
  EXPECT_TRUE(decodeOp(R"([265,1,0,"","a","b",0,0,0,0,0,0,0,0])", &kept)) << "the low 8 bits of 265 are 9";
  EXPECT_EQ(kept.kind, OpKind::json);
}

}  // namespace
}  // namespace tvu::settings
