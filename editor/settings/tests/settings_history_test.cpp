// Settings edits on the document: the compare-and-set of each kind, the undo
// history, link lists and kept values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

// Checks the settings document by itself, without project files: operations are built from a
// document, applied to it, inverted, committed and undone. An operation carries the value it
// expects and the value it sets, so applying it twice or over another value is refused. Tests
// forge operations by changing their members directly, which reaches the checks in apply() that
// the building methods would not let through. The last test merges one writer's changes into
// another's text, with a common base to tell what was changed.
ProjectSettingsDoc loaded(std::string_view text) {
  ProjectSettingsDoc doc;
  EXPECT_TRUE(doc.load(text.data(), text.size()));
  return doc;
}

TEST(SettingsEdits, EachKindAppliesOnlyOverTheValueItExpects) {
  ProjectSettingsDoc doc = loaded(R"({"title":"A"})");
  // These five are built from the same starting state. They touch different settings, so applying
  // one does not make the next one stale.
  const Op title = doc.setText(Field::title, "B");
  const Op size = doc.setSize(400, 240);
  const Op master = doc.setFlag(Field::effectsOn, 0, false);
  const Op bloom = doc.setFlag(Field::effectOn, 0, true);
  const Op amount = doc.setAmount(2, 0.75);
  const int32_t generation = doc.generation;
  for (const Op& op : {title, size, master, bloom, amount}) {
    EXPECT_TRUE(doc.apply(op)) << encodeOp(op);
    // After the first apply the setting holds the new value, no longer the one the operation
    // expects.
    EXPECT_FALSE(doc.apply(op)) << "stale: " << encodeOp(op);
  }
  EXPECT_EQ(doc.generation, generation + 5);
  EXPECT_EQ(doc.title, "B");
  EXPECT_EQ(doc.width, 400);
  EXPECT_FALSE(doc.effectsOn);
  EXPECT_TRUE(doc.effects[0].on);
  EXPECT_EQ(doc.effects[2].intensity, 0.75);
  // The inverses run from last to first, as an undo would, and each counts as a change of its own.
  for (const Op& op : {amount, bloom, master, size, title}) EXPECT_TRUE(doc.apply(op.inverse())) << encodeOp(op);
  // Compared with a freshly loaded document's output, because json() need not repeat the source
  // text.
  EXPECT_EQ(doc.json(), loaded(R"({"title":"A"})").json());

  Op wrongField = doc.setText(Field::title, "C");
  // Kind and field must agree: a text edit aimed at the scene size is refused.
  wrongField.field = Field::sceneSize;
  Op noKind = title;
  noKind.kind = static_cast<OpKind>(10);
  Op effectPastTheEnd = doc.setFlag(Field::effectOn, 5, true);
  for (const Op& op : {wrongField, noKind, effectPastTheEnd}) EXPECT_FALSE(doc.apply(op)) << encodeOp(op);
  // Five edits and five inverses make 10; the refused operations leave the generation as it was.
  EXPECT_EQ(doc.generation, generation + 10);
}

TEST(SettingsEdits, AmountsAreLimitedAndANonNumberChangesNothing) {
  ProjectSettingsDoc doc;
  EXPECT_EQ(doc.setAmount(0, 1.5).afterAmount, 1);
  EXPECT_EQ(doc.setAmount(0, -2).afterAmount, 0);
  EXPECT_FALSE(doc.apply(doc.setAmount(7, 0.3)));
  // A NaN is replaced by the present amount, so the edit changes nothing and commit() has no step
  // to make.
  const Op nan = doc.setAmount(0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(nan.afterAmount, nan.beforeAmount);
  EXPECT_FALSE(doc.commit({nan}));
  Op forced = doc.setAmount(0, 0.2);
  // Set past the limits of setAmount(), so apply() has to refuse the infinity itself.
  forced.afterAmount = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(doc.apply(forced));
  EXPECT_EQ(doc.effects[0].intensity, 0.5);
}

TEST(SettingsEdits, CommitMakesOneStepOfWhatApplied) {
  ProjectSettingsDoc doc;
  const Op valid = doc.setText(Field::title, "A");
  Op stale = doc.setText(Field::creator, "C");
  // A wrong expected value makes this edit stale. commit() leaves it out and still keeps the valid
  // one, so the step holds one operation.
  stale.before = "someone else";
  EXPECT_TRUE(doc.commit({valid, stale}));
  ASSERT_EQ(doc.undoSteps.size(), 1u);
  EXPECT_EQ(doc.undoSteps[0], std::vector<Op>{valid});
  EXPECT_EQ(doc.creator, "");

  ASSERT_TRUE(doc.undo());
  ASSERT_EQ(doc.redoSteps.size(), 1u);
  // Each of these sets what the document already holds: an empty title, 320 by 180, effects on,
  // and the removal of a key that is not there.
  EXPECT_FALSE(doc.commit({doc.setText(Field::title, ""), doc.setSize(320, 180), doc.setFlag(Field::effectsOn, 0, true),
                           doc.setJson({"x"}, "")}));
  EXPECT_EQ(doc.redoSteps.size(), 1u) << "a commit of nothing keeps the redo list";
  ASSERT_TRUE(doc.redo());
  EXPECT_EQ(doc.title, "A");
  EXPECT_FALSE(doc.redo());
}

TEST(SettingsEdits, TheHistoryKeepsTwoHundredSteps) {
  ProjectSettingsDoc doc;
  for (int i = 1; i <= 201; ++i) ASSERT_TRUE(doc.commit({doc.setText(Field::title, std::to_string(i))}));
  // The 201st commit pushes out the step from the empty title to "1". The remaining 200 undos
  // therefore go from "201" back to "1" and no further.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(doc.undo()) << i;
  EXPECT_FALSE(doc.undo());
  EXPECT_EQ(doc.title, "1") << "the oldest step was dropped";
}

TEST(SettingsEdits, PackLinksInsertAndRemoveByIdAndUndoToTheirPlace) {
  ProjectSettingsDoc doc = loaded(R"({"packs":[{"id":"a"},{"z":1,"id":"b","title":"B","a":0},{"id":"c"}]})");
  const std::string before = doc.json();
  // Refused in turn: an id already in the list, an id not in the list, and an entry that is not an
  // object.
  EXPECT_FALSE(doc.apply(doc.insertPack("a", R"({"id":"a"})")));
  EXPECT_FALSE(doc.apply(doc.removePack("nope")));
  EXPECT_FALSE(doc.apply(doc.insertPack("d", "[1]")));
  const Op removal = doc.removePack("b");
  EXPECT_EQ(removal.index, 1);
  // The removed entry is kept whole, with its key order and the keys the document has no field
  // for, so that undo can restore the same text.
  EXPECT_EQ(removal.before, R"({"z":1,"id":"b","title":"B","a":0})");
  ASSERT_TRUE(doc.commit({removal}));
  EXPECT_EQ(doc.packIndex("c"), 1u);
  ASSERT_TRUE(doc.undo());
  ASSERT_EQ(doc.packs.size(), 3u);
  EXPECT_EQ(doc.packs[1].title, "B");
  EXPECT_EQ(sound::jsonWrite(doc.packs[1].json), removal.before);
  EXPECT_EQ(doc.json(), before);

  const Op append = doc.insertPack("d", R"({"id":"d"})");
  // An insertion is aimed at the end of the list: three packs are there, so the index is 3.
  EXPECT_EQ(append.index, 3);
  ASSERT_TRUE(doc.apply(append));
  EXPECT_EQ(doc.packIndex("d"), 3u);
}

TEST(SettingsEdits, MechanicLinksNeedTheirOwnIdAndLongListsSaturate) {
  ProjectSettingsDoc doc;
  // The id inside the entry must be the id of the edit; a different id and a missing one are both
  // refused.
  EXPECT_FALSE(doc.apply(doc.insertMechanic("jump", R"({"id":"dash"})")));
  EXPECT_FALSE(doc.apply(doc.insertMechanic("jump", R"({"module":"jump"})")));
  ASSERT_TRUE(doc.apply(doc.insertMechanic("jump", R"({"id":"jump","module":"hop"})")));
  EXPECT_EQ(doc.mechanics[0].module, "hop");
  Op asPack = doc.insertMechanic("dash", R"({"id":"dash"})");
  // The kind still says mechanic, so pointing the field at the packs must not slip the entry into
  // that list.
  asPack.field = Field::packs;
  EXPECT_FALSE(doc.apply(asPack));

  for (int i = 0; i < 300; ++i) {
    const std::string id = "p" + std::to_string(i);
    ASSERT_TRUE(doc.apply(doc.insertPack(id, R"({"id":")" + id + R"("})")));
  }
  const Op late = doc.removePack("p280");
  // "p280" stands at 280, but the edit's index stops at 255. The removal still takes out the right
  // pack because it goes by id; only the place for putting it back is lost.
  EXPECT_EQ(late.index, 255);
  ASSERT_TRUE(doc.commit({late}));
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.packs.size(), 300u);
  EXPECT_EQ(doc.packIndex("p280"), 255u) << "put back at the last position the edit can name";
}

TEST(SettingsEdits, KeptValuesChangeOnlyOutsideTheModelledKeys) {
  ProjectSettingsDoc doc = loaded(R"({"art":{"seed":1.0,"o":{"a":1,"b":[true,null]}},"render":{"x":1}})");
  // The document models "render" itself, as it does "title", so neither may be changed as kept
  // JSON.
  EXPECT_FALSE(doc.apply(doc.setJson({"render", "x"}, "2")));
  EXPECT_FALSE(doc.apply(doc.setJson({"title"}, "\"T\"")));
  EXPECT_FALSE(doc.apply(doc.setJson({"meta", "origin"}, "{}")));  // "meta" is missing
  EXPECT_FALSE(doc.apply(doc.setJson({"art", "seed", "x"}, "1")));  // through a number
  EXPECT_FALSE(doc.apply(doc.setJson({}, "1")));

  Op exists = doc.setJson({"art", "seed"}, "5");
  // An empty expected value means that the key is missing, so this edit must fail while "seed" is
  // there.
  exists.before.clear();
  EXPECT_FALSE(doc.apply(exists));
  Op numeric = exists;
  numeric.before = "1";
  EXPECT_TRUE(doc.apply(numeric)) << "1 matches a stored 1.0";
  Op anyOrder = doc.setJson({"art", "o"}, "7");
  // Members of an object may come in another order and still match.
  anyOrder.before = R"({"b":[true,null],"a":1})";
  EXPECT_TRUE(doc.apply(anyOrder));
  Op wrongOrder = doc.setJson({"art", "seed"}, "6");
  // The stored seed is now the number 5, and a list holding 5 is a different value.
  wrongOrder.before = "[5]";
  EXPECT_FALSE(doc.apply(wrongOrder));
  Op badAfter = doc.setJson({"art", "seed"}, "{");
  EXPECT_FALSE(doc.apply(badAfter));

  ASSERT_TRUE(doc.commit({doc.setJson({"art", "new"}, R"({"k":[1]})"), doc.setJson({"art", "seed"}, "")}));
  EXPECT_EQ(sound::jsonWrite(*doc.kept({"art"})), R"({"o":7,"new":{"k":[1]}})");
  ASSERT_TRUE(doc.undo());
  // The removed member comes back at the end of its object: "seed" stood before "o" in the loaded
  // text and now follows it.
  EXPECT_EQ(sound::jsonWrite(*doc.kept({"art"})), R"({"o":7,"seed":5})");
}

// One writer's changes onto another's rewrite of the file: each setting the
// one writer changed is its own, everything else is the other's.
TEST(SettingsEdits, OwnEditsGoOntoAnotherWritersTextSettingBySetting) {
  const ProjectSettingsDoc base = loaded(
      R"({"title":"Old","creator":"Ada","sceneSize":{"width":320,"height":180},"packs":[{"id":"a"}],)"
      R"("meta":{"n":1},"assets":[{"id":"1","name":"a.py"}]})");
  ProjectSettingsDoc mine = base;
  // Four own changes against the base: title, size, one effect and the removal of "meta". What is
  // equal in base and mine must not reach the other text.
  ASSERT_TRUE(mine.commit({mine.setText(Field::title, "Mine"), mine.setSize(400, 240),
                           mine.setFlag(Field::effectOn, 1, true), mine.setJson({"meta"}, "")}));
  ProjectSettingsDoc theirs = loaded(
      R"({"title":"Theirs","creator":"Bo","sceneSize":{"width":256,"height":240},"packs":[{"id":"a"},{"id":"b"}],)"
      R"("meta":{"n":2},"music":{"tempo":90},"assets":[{"id":"1","name":"a.py"},{"id":"2","name":"b.py"}]})");
  keepOwnEdits(base, mine, theirs);
  EXPECT_EQ(theirs.title, "Mine") << "both changed it: the own edit wins";
  EXPECT_EQ(theirs.creator, "Bo");
  // Both sides changed the size. Width and height are taken together, so no mix such as 256 by 240
  // with one own number can come out.
  EXPECT_EQ(std::make_pair(theirs.width, theirs.height), std::make_pair(400, 240)) << "the size is one setting";
  EXPECT_TRUE(theirs.effects[1].on);
  EXPECT_EQ(theirs.packs.size(), 2u) << "a list the own side left alone stays theirs";
  EXPECT_EQ(theirs.kept({"meta"}), nullptr) << "a removal is an edit too";
  ASSERT_NE(theirs.kept({"music", "tempo"}), nullptr);
  const sound::Json* assets = theirs.kept({"assets"});
  ASSERT_NE(assets, nullptr);
  // "assets" is the same in base and mine, so the second file the other writer added stays in the
  // list.
  EXPECT_EQ(assets->elements.size(), 2u);

  // Nothing changed on the own side: the other text comes through whole.
  ProjectSettingsDoc untouched = loaded(theirs.json());
  const std::string before = untouched.json();
  // With the base passed as the own side there is no difference to carry over.
  keepOwnEdits(base, base, untouched);
  EXPECT_EQ(untouched.json(), before);
}

}  // namespace
}  // namespace tvu::settings
