// The script value history: queries of an empty history, the script-syntax text
// of values, and recording the globals of a running script frame by frame (unchanged
// values cost nothing, changed lists share their unchanged items, values too big for
// one frame, globals that disappear, dropping old frames).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/project/tests/session_fixture.h"
#include "editor/project/value_history.h"
#include "script/binding/script_program.h"

namespace {

using tvu::game::ValueHistory;
using tvu::game::VNode;
using tvu::game::VSlot;

// The payload holds the bits of the double. Copying the bytes keeps them, while a plain assignment
// would convert the number, turning 0.1 into 0.
VSlot floatSlot(double value) {
  VSlot slot{VSlot::kFloat, 0};
  std::memcpy(&slot.payload, &value, sizeof value);
  return slot;
}

TEST(ValueHistoryEmpty, EveryQueryAnswersNothing) {
  ValueHistory history;
  // Starts with one row, so the check below proves that a failed query also empties the caller's
  // list.
  std::vector<ValueHistory::Row> rows(1);
  VSlot slot;
  EXPECT_FALSE(history.valuesAt(0, rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(history.valueAt("main.score", 0, &slot));
  // -1 stands for "no change found" in both directions.
  EXPECT_EQ(history.valueChange("main.score", 0, 1), -1);
  EXPECT_EQ(history.valueChange("main.score", 5, -1), -1);
  EXPECT_TRUE(history.changesOf("main.score", 0, 1000).empty());
  EXPECT_EQ(history.totalBytes, 0u);
}

TEST(ValueHistoryText, ScalarsInScriptSyntax) {
  ValueHistory history;
  VSlot vec2{VSlot::kVec2, 0};
  // Two 32-bit floats fill the 64-bit payload. The second is expected as 0.1, so the text must be
  // made at float precision; widened to a double, the same value would show a long tail of digits.
  const float parts[2] = {1.0f, 0.1f};
  std::memcpy(&vec2.payload, parts, sizeof parts);
  // The low half of the payload is the index and the high half the generation, which print as 7:2.
  const VSlot entity{VSlot::kEntity, uint64_t{2} << 32 | 7};
  struct Case {
    VSlot slot;
    const char* text;
    const char* kind;
  };
  // A float keeps its ".0" so that it cannot be mistaken for an int. The -42 is stored as a large
  // unsigned number and has to come back signed. The cycle mark prints the way Python shows a list
  // that contains itself.
  for (const Case& c : {
           Case{floatSlot(3.0), "3.0", "float"},
           Case{floatSlot(0.1), "0.1", "float"},
           Case{floatSlot(1e20), "1e+20", "float"},
           Case{floatSlot(-2.5), "-2.5", "float"},
           Case{floatSlot(1.0 / 0.0), "inf", "float"},
           Case{vec2, "(1.0, 0.1)", "tuple"},
           Case{entity, "<entity 7:2>", "entity"},
           Case{VSlot{VSlot::kInt, static_cast<uint64_t>(-42)}, "-42", "int"},
           Case{VSlot{VSlot::kBool, 1}, "True", "bool"},
           Case{VSlot{}, "None", "None"},
           Case{VSlot{VSlot::kCycle, 0}, "[...]", "list"},
       }) {
    EXPECT_EQ(history.repr(c.slot, 10), c.text);
    EXPECT_EQ(history.kindName(c.slot), c.kind) << c.text;
  }
}

// A game whose globals the tests record; `step` changes one item of the list.
constexpr const char* kGame = R"(n = 0
score = 7
nums = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]
one = (5,)
words = ["a", "b", ["c"]]
empty_set = set()
empty_dict = {}
table = {"a": 1, "b": [2]}
quoted = "it's"
tabbed = "a\tb"
deep = []
d = deep
for i in range(40):
  d.append([])
  d = d[0]
abyss = []
d = abyss
for i in range(5000):
  d.append([])
  d = d[0]
d = None
huge = None

def step():
  global n
  n += 1
  nums[3] = -n
  words[1] = str(n)

def grow():
  global huge
  huge = []
  for i in range(12000):
    huge.append(str(i))

def forget():
  global score
  del score

def update():
  pass
)";

// The history here belongs to the fixture and is separate from the session's own. The session only
// supplies a running script: tests call its functions directly, then record under frame numbers
// they choose, so nothing changes between two records unless a test asks for it.
class RecordedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu_project_test::setText(session, "main.py", kGame);
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
    vm = session.program->vm();
    ASSERT_NE(vm, nullptr);
  }
  // ASSERT_TRUE leaves only this helper when it fails; the test is marked as failed but its body
  // goes on.
  void call(const char* name) { ASSERT_TRUE(vm->call(name, {}).ok()) << name; }
  VSlot at(const char* name, uint32_t frame, bool* changed = nullptr) {
    // Starts as a cycle mark rather than a default slot, because a default slot prints as "None"
    // and a slot that was never filled would look like a real value.
    VSlot slot{VSlot::kCycle, 0};
    EXPECT_TRUE(history.valueAt(name, frame, &slot, changed)) << name << " at " << frame;
    return slot;
  }
  std::string text(const char* name, uint32_t frame, uint32_t limit = 100) {
    return history.repr(at(name, frame), limit);
  }

  tvu::game::Session session;
  tavlo_script::VM* vm = nullptr;
  ValueHistory history;
};

TEST_F(RecordedGame, ContainersAndTextsInScriptSyntax) {
  history.record(*vm, 1);
  // The limit counts items: three of the ten are written and the other seven only counted. A limit
  // equal to the length, as in the next check, leaves no tail.
  EXPECT_EQ(text("main.nums", 1, 3), "[0, 1, 2, \xE2\x80\xA6 7 more]");
  EXPECT_EQ(text("main.nums", 1, 10), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]");
  EXPECT_EQ(text("main.one", 1), "(5,)");
  EXPECT_EQ(text("main.empty_set", 1), "set()");
  EXPECT_EQ(text("main.empty_dict", 1), "{}");
  EXPECT_EQ(text("main.table", 1), "{'a': 1, 'b': [2]}");
  // Texts are written in single quotes, and in double quotes when they contain a single one, as
  // Python does.
  EXPECT_EQ(text("main.quoted", 1), "\"it's\"");
  EXPECT_EQ(text("main.tabbed", 1), "'a\\tb'");
  EXPECT_EQ(text("main.step", 1), "def step()");
  EXPECT_EQ(history.kindName(at("main.table", 1)), "dict");
  EXPECT_EQ(history.kindName(at("main.step", 1)), "function");

  // 33 brackets open, then the container at depth 33 and all inside it is "…".
  std::string nested(33, '[');
  // deep is 41 lists one inside another and abyss 5001. Both go past the cut, so both must give
  // this same text.
  nested += "\xE2\x80\xA6";
  nested += std::string(33, ']');
  EXPECT_EQ(text("main.deep", 1), nested);
  // Nested far past any stack's patience: recorded, written and freed all the same.
  EXPECT_EQ(text("main.abyss", 1), nested);

  std::vector<ValueHistory::Row> rows;
  ASSERT_TRUE(history.valuesAt(1, rows));
  ASSERT_GE(rows.size(), 2u);
  // Strictly ascending names also rule out the same global appearing twice.
  for (size_t k = 1; k < rows.size(); ++k) EXPECT_LT(rows[k - 1].name->name, rows[k].name->name);
  for (const auto& row : rows) {
    EXPECT_FALSE(row.changed) << row.name->name;  // the first frame's values are not changes
    EXPECT_EQ(row.isFunction != 0, row.name->name == "main.step" || row.name->name == "main.grow" ||
                                       row.name->name == "main.forget" || row.name->name == "main.update")
        << row.name->name;
  }
}

TEST_F(RecordedGame, UnchangedGlobalsAddNothingAndAChangedListSharesItsOtherItems) {
  history.record(*vm, 1);
  const uint64_t firstBytes = history.totalBytes;
  // The first frame's nodes and entries; the names themselves count only in the total.
  EXPECT_GT(history.bytesOf(1), 0u);
  EXPECT_LT(history.bytesOf(1), firstBytes);
  // No script ran since frame 1, so frame 2 is recorded without an entry or a byte of its own, and
  // queries for it answer from frame 1.
  history.record(*vm, 2);
  EXPECT_EQ(history.totalBytes, firstBytes);
  EXPECT_EQ(history.bytesOf(2), 0u);
  EXPECT_TRUE(history.frames[2].changed.empty());

  // This is still the node stored at frame 1, since the list did not change in between.
  const VNode* before = at("main.nums", 2).node();
  // Sets n to 1, nums[3] to -1 and words[1] to "1". The script edits both lists in place, so the
  // recorder has to make new nodes for them and leave the old ones alone; otherwise frame 2 would
  // show the later values too.
  call("main.step");
  history.record(*vm, 3);
  const VNode* after = at("main.nums", 3).node();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  ASSERT_NE(before, after);
  ASSERT_EQ(after->slots.size(), before->slots.size());
  for (size_t k = 0; k < after->slots.size(); ++k) {
    EXPECT_EQ(after->slots[k].same(before->slots[k]), k != 3) << k;
  }
  EXPECT_EQ(text("main.nums", 3, 4), "[0, 1, 2, -1, \xE2\x80\xA6 6 more]");
  // Item nodes are shared by identity: the unchanged text and list are the very same nodes.
  const VNode* wordsBefore = at("main.words", 2).node();
  const VNode* wordsAfter = at("main.words", 3).node();
  ASSERT_NE(wordsBefore, wordsAfter);
  // Comparing addresses, not contents: an equal copy would fail here. Only item 1 of words was
  // replaced, so only its node may differ.
  EXPECT_EQ(wordsAfter->slots[0].node(), wordsBefore->slots[0].node());
  EXPECT_NE(wordsAfter->slots[1].node(), wordsBefore->slots[1].node());
  EXPECT_EQ(wordsAfter->slots[2].node(), wordsBefore->slots[2].node());
  EXPECT_EQ(text("main.words", 3), "['a', '1', ['c']]");
  EXPECT_EQ(text("main.nums", 2, 4), "[0, 1, 2, 3, \xE2\x80\xA6 6 more]");
  // n, nums and words changed; the table did not.
  EXPECT_EQ(history.frames[3].changed.size(), 3u);
  // at() gives the entry in force at a frame, which can come from an earlier one. The table was
  // last stored at frame 1.
  EXPECT_EQ(history.at("main.table", 3)->frame, 1u);

  bool changed = false;
  at("main.n", 3, &changed);
  EXPECT_TRUE(changed);
  at("main.n", 2, &changed);
  EXPECT_FALSE(changed);
  call("main.step");
  // Frame 4 holds the second step and frame 5 repeats it, so n changes at 3 and 4 only.
  history.record(*vm, 4);
  history.record(*vm, 5);
  EXPECT_EQ(history.changesOf("main.n", 0, 10), (std::vector<uint32_t>{3, 4}));
  // The search leaves out the frame it starts from. Going back from 5 finds 4, but going back from
  // 4 finds 3, and going forward from 4 finds nothing because frame 5 changed nothing.
  EXPECT_EQ(history.valueChange("main.n", 5, -1), 4);
  EXPECT_EQ(history.valueChange("main.n", 4, -1), 3);
  EXPECT_EQ(history.valueChange("main.n", 3, -1), -1);  // the start frame is not a change
  EXPECT_EQ(history.valueChange("main.n", 1, 1), 3);
  EXPECT_EQ(history.valueChange("main.n", 4, 1), -1);
}

TEST_F(RecordedGame, AValueTooBigForOneFrameIsLateTheFrameAfter) {
  history.record(*vm, 1);
  // Builds a list of 12000 separate texts between two records, more than one frame takes in.
  call("main.grow");
  history.record(*vm, 2);
  const ValueHistory::Change* tooBig = history.at("main.huge", 2);
  ASSERT_NE(tooBig, nullptr);
  EXPECT_EQ(tooBig->flags, ValueHistory::kTooBig);
  // huge really was None at frame 1, so the flag is the only thing that tells this placeholder
  // from a true None.
  EXPECT_EQ(tooBig->slot.kind, VSlot::kNone);
  std::vector<ValueHistory::Row> rows;
  ASSERT_TRUE(history.valuesAt(2, rows));
  bool flagged = false;
  for (const auto& row : rows) flagged |= row.name->name == "main.huge" && row.tooBig;
  EXPECT_TRUE(flagged);

  // No script runs before this record. The list now gets in, under an entry marked as late.
  history.record(*vm, 3);
  const ValueHistory::Change* late = history.at("main.huge", 3);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->flags, ValueHistory::kLate);
  EXPECT_EQ(history.kindName(late->slot), "list");
  // Starts as true to prove that the query writes false. The value changed at frame 2 and was only
  // stored at frame 3, so frame 3 must not be reported as a change.
  bool changed = true;
  at("main.huge", 3, &changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(history.changesOf("main.huge", 0, 10), (std::vector<uint32_t>{2}));
  // A third, unchanged frame adds nothing more.
  history.record(*vm, 4);
  // The very same entry is still in force, so the big list was not stored again.
  EXPECT_EQ(history.at("main.huge", 4), late);
}

TEST_F(RecordedGame, AGlobalThatDisappearsGetsAGoneEntry) {
  history.record(*vm, 1);
  call("main.forget");
  history.record(*vm, 2);
  VSlot slot;
  EXPECT_TRUE(history.valueAt("main.score", 1, &slot));
  EXPECT_FALSE(history.valueAt("main.score", 2, &slot));
  // After the global is gone, queries answer as if the name had no value, while frame 1 still
  // gives the old one. The disappearance itself counts as a change at frame 2.
  EXPECT_EQ(history.at("main.score", 2), nullptr);
  std::vector<ValueHistory::Row> rows;
  ASSERT_TRUE(history.valuesAt(2, rows));
  for (const auto& row : rows) EXPECT_NE(row.name->name, "main.score");
  EXPECT_EQ(history.changesOf("main.score", 0, 10), (std::vector<uint32_t>{2}));
}

TEST_F(RecordedGame, DroppingFramesKeepsTheEntryInForceAndClearingEmptiesAll) {
  history.record(*vm, 1);
  call("main.step");
  history.record(*vm, 2);
  history.record(*vm, 3);
  const uint64_t bytes = history.totalBytes;
  // n has entries at frames 1 and 2. The one from 2 is still in force at frame 3 and must survive,
  // while the one from 1 can go. score has a single entry, from frame 1, and dropping it would
  // lose the value for the frames that remain.
  history.dropBefore(3);
  EXPECT_EQ(history.firstFrame, 3u);
  EXPECT_LT(history.totalBytes, bytes);  // the entries of frame 1 for n and nums are gone
  EXPECT_EQ(text("main.n", 3), "1");
  EXPECT_EQ(text("main.score", 3), "7");  // unchanged since frame 1: still in force
  VSlot slot;
  // The entry from frame 2 is still stored, but the frame lies before the kept range, so the query
  // must fail.
  EXPECT_FALSE(history.valueAt("main.n", 2, &slot));
  EXPECT_EQ(history.valueChange("main.n", 3, -1), -1);  // frame 2 lies before the range
  EXPECT_EQ(history.bytesOf(1), 0u);

  // Recording an earlier frame means the game restarted: everything starts again.
  history.record(*vm, 1);
  EXPECT_EQ(history.firstFrame, 1u);
  EXPECT_EQ(history.at("main.n", 1)->frame, 1u);

  history.clear();
  EXPECT_EQ(history.totalBytes, 0u);
  EXPECT_FALSE(history.valueAt("main.n", 1, &slot));
}

TEST_F(RecordedGame, OnlyThreeHundredFramesAreKept) {
  for (uint32_t f = 1; f <= 400; ++f) {
    // The step runs before the record of the same frame, so n changes at 50, 100 and so on up to
    // 400, reaching 2 at frame 100.
    if (f % 50 == 0) call("main.step");
    history.record(*vm, f);
  }
  // 300 frames ending at 400 begin at 101. The changes at 50 and 100 fall outside and are not
  // listed, but the entry from 100 stays stored because it gives n its value of 2 from frame 101
  // until 150.
  EXPECT_EQ(history.firstFrame, 101u);
  EXPECT_EQ(history.lastFrame, 400u);
  EXPECT_EQ(history.changesOf("main.n", 0, 400), (std::vector<uint32_t>{150, 200, 250, 300, 350, 400}));
  EXPECT_EQ(text("main.n", 101), "2");
  EXPECT_EQ(history.names[history.nameIndex.at("main.n")].changes.front().frame, 100u);
}

// A running game's globals are recorded with every frame the session keeps,
// cleared with the snapshots and counted in the budget.
TEST(SessionValueHistory, RecordsEveryFrameItKeepsAndClearsWithTheSnapshots) {
  tvu::game::Session session;
  tvu_project_test::setText(session, "main.py", "n = 0\ndef update():\n    global n\n    n += 1\n");
  session.run(0);
  ASSERT_EQ(session.state, tvu::game::kRunning);
  for (int i = 0; i < 3; ++i) session.advance();
  VSlot slot;
  bool changed = false;
  ASSERT_TRUE(session.valueHistory.valueAt("main.n", session.frame, &slot, &changed));
  // update() adds one to n in each frame, so the recorded value has to equal the frame number. A
  // record taken before the update, or a skipped frame, would show as a difference.
  EXPECT_EQ(session.valueHistory.repr(slot, 8), std::to_string(session.frame));
  EXPECT_TRUE(changed);
  // Both histories must cover the same frames, or a frame that can be shown would have no values
  // to go with it.
  EXPECT_EQ(session.valueHistory.firstFrame, session.historyFirst);
  EXPECT_EQ(session.valueHistory.lastFrame, session.historyLast);
  ASSERT_GT(session.valueHistory.totalBytes, 0u);
  session.clearHistory();
  EXPECT_EQ(session.valueHistory.totalBytes, 0u);
  EXPECT_FALSE(session.valueHistory.valid);
}

}  // namespace
