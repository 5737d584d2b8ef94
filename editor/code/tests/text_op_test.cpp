// Text operations: offsets carried over changes, transforms that make two
// copies converge, the text form, the checks before an operation lands, and
// the editor's caret, history and composition after a remote change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/code/editor.h"
#include "editor/code/text_op.h"

namespace tvu::code {
namespace {

TextOp op(uint32_t at, std::string deleted, std::string inserted) { return {"", at, deleted, inserted}; }

// Applies operations to a plain string, checking each deletes what stands there.
std::string applied(std::string text, const std::vector<TextOp>& ops) {
  for (const TextOp& o : ops) {
    EXPECT_EQ(text.substr(o.position, o.deleted.size()), o.deleted);
    text.replace(o.position, o.deleted.size(), o.inserted);
  }
  return text;
}

TEST(TextOp, TransformOffset) {
  struct Case {
    uint32_t offset;
    TextOp over;
    bool after_insert;
    uint32_t expected;
  };
  const Case cases[] = {
      {5, op(5, "", "abc"), false, 5}, {5, op(5, "", "abc"), true, 8}, {5, op(2, "abcd", ""), false, 2},
      {1, op(2, "abcd", "xy"), false, 1}, {9, op(2, "abcd", "xy"), false, 7}, {6, op(2, "abcd", "xy"), false, 4},
      {2, op(2, "abcd", "xy"), true, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(transformOffset(c.offset, c.over, c.after_insert), c.expected);
}

TEST(TextOp, InsertionsAtOneOffsetPutTheFlaggedTextAfter) {
  const std::string base = "0123456";
  const TextOp a = op(3, "", "A");
  const TextOp b = op(3, "", "B");
  std::vector<TextOp> a_over_b;
  std::vector<TextOp> b_over_a;
  EXPECT_TRUE(transform(a, b, true, a_over_b));
  EXPECT_TRUE(transform(b, a, false, b_over_a));
  EXPECT_EQ(applied(applied(base, {b}), a_over_b), "012BA3456");
  EXPECT_EQ(applied(applied(base, {a}), b_over_a), "012BA3456");
}

TEST(TextOp, AnOverlappingDeletionIsCut) {
  std::vector<TextOp> out;
  EXPECT_FALSE(transform(op(2, "cdefgh", ""), op(4, "ef", ""), false, out));
  EXPECT_EQ(out, (std::vector<TextOp>{op(4, "gh", ""), op(2, "cd", "")}));
  EXPECT_EQ(applied(applied("abcdefghij", {op(4, "ef", "")}), out), "abij");
}

// Whatever the order the two copies receive two operations in, they end equal.
TEST(TextOp, TransformedPairsConverge) {
  const std::string base = "abcdefghij";
  const TextOp ops[] = {
      op(0, "", "X"),     op(3, "", "YZ"),   op(3, "de", ""),     op(2, "cdefgh", ""), op(4, "ef", "Q"),
      op(9, "j", "JJ"),   op(10, "", "!"),   op(0, "abcdefghij", "new"), op(5, "", ""), op(1, "bcd", "--"),
  };
  for (const TextOp& a : ops) {
    for (const TextOp& b : ops) {
      for (const bool flag : {false, true}) {
        std::vector<TextOp> as{a};
        std::vector<TextOp> bs{b};
        transformSeq(as, bs, flag);
        SCOPED_TRACE(encodeOp(a) + " against " + encodeOp(b));
        EXPECT_EQ(applied(applied(base, {a}), bs), applied(applied(base, {b}), as));
      }
    }
  }
}

TEST(TextOp, SequencesConverge) {
  const std::string base = "the quick brown fox";
  std::vector<TextOp> as{op(4, "quick", "slow"), op(9, "", " and red"), op(0, "the", "a")};
  std::vector<TextOp> bs{op(10, "brown", "grey"), op(4, "quick ", ""), op(0, "", ">")};
  const std::string left = applied(base, as);
  const std::string right = applied(base, bs);
  std::vector<TextOp> as2 = as;
  std::vector<TextOp> bs2 = bs;
  const size_t cut = transformSeq(as2, bs2, true);
  EXPECT_GE(cut, 1u);
  EXPECT_EQ(applied(left, bs2), applied(right, as2));
}

TEST(TextOp, TextForm) {
  EXPECT_EQ(encodeOp({"d", 5, "a", "b"}), R"(["d",5,"a","b"])");
  const TextOp tricky{"doc \"1\"", 4000000000u, "line\nbreak\\", "\xe4\xbd\xa0"};
  TextOp back;
  ASSERT_TRUE(decodeOp(encodeOp(tricky), back));
  EXPECT_EQ(back, tricky);

  const TextOp kept{"kept", 1, "x", "y"};
  for (const char* bad : {R"([5,"d","a","b"])", R"(["d",5,"a"])", R"(["d",-1,"a","b"])", R"(["d",4294967296,"a","b"])",
                          R"({"d":5})", "not json", R"(["d","5","a","b"])"}) {
    TextOp out = kept;
    EXPECT_FALSE(decodeOp(bad, out)) << bad;
    EXPECT_EQ(out, kept) << bad;
  }
}

TEST(TextOpEditor, ApplyRefusesWhatDoesNotFit) {
  Editor e;
  e.set_text("hello\nworld");
  e.doc = "main";
  const uint64_t generation = e.generation;
  const TextOp refused[] = {
      {"other", 0, "h", "H"},     // another document
      {"", 11, "x", ""},          // one past the end
      {"", 6, "word", "earth"},   // the deleted text is not there
      {"", 0, "", "a\rb"},        // text the buffer would change on the way in
  };
  for (const TextOp& o : refused) EXPECT_FALSE(e.apply(o)) << encodeOp(o);
  EXPECT_EQ(e.text(), "hello\nworld");
  EXPECT_EQ(e.generation, generation);

  EXPECT_TRUE(e.apply(TextOp{"main", 5, "\nworld", " there"}));
  EXPECT_TRUE(e.apply(TextOp{"", 0, "", ">"}));
  EXPECT_EQ(e.text(), ">hello there");
  EXPECT_TRUE(e.outbox.empty());  // landing is not a local change
}

TEST(TextOpEditor, RemoteInsertionKeepsTheCaretAndTheHistory) {
  Editor e;
  e.set_text("def f():\n    pass");
  e.set_caret({1, 8}, false);
  for (const char c : std::string_view(" # ok")) e.type(std::string(1, c));
  ASSERT_TRUE(e.land_remote(op(0, "", "import x\n")));
  EXPECT_EQ(e.text(), "import x\ndef f():\n    pass # ok");
  EXPECT_EQ(e.caret, (Pos{2, 13}));
  while (e.undo()) {
  }
  EXPECT_EQ(e.text(), "import x\ndef f():\n    pass");
  EXPECT_EQ(e.caret, (Pos{2, 8}));
  while (e.redo()) {
  }
  EXPECT_EQ(e.text(), "import x\ndef f():\n    pass # ok");
  EXPECT_FALSE(e.land_remote(op(0, "nope", "")));
}

TEST(TextOpEditor, RemoteDeletionOverALocalChangeCutsTheHistory) {
  Editor e;
  e.set_text("abcdef");
  e.set_caret({0, 3}, false);
  e.type("X");
  ASSERT_TRUE(e.land_remote(op(2, "cXd", "")));
  EXPECT_EQ(e.text(), "abef");
  EXPECT_GE(e.rebased, 1u);
  // The typed letter went with the remote deletion: its step is left with nothing to undo.
  EXPECT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "abef");
}

TEST(TextOpEditor, RemoteChangeDuringACompositionWaitsForTheCommit) {
  Editor e;
  e.set_text("one two three");
  e.set_selection({0, 4}, {0, 7});
  e.set_marked("k", 1, 0);
  // After the composition: applied at once, the marked span unmoved.
  EXPECT_TRUE(e.apply_remote(op(8, "three", "3")));
  EXPECT_EQ(e.text(), "one k 3");
  // Over the replaced word: held back.
  EXPECT_TRUE(e.apply_remote(op(4, "two", "2")));
  EXPECT_EQ(e.deferred.size(), 1u);
  // Before the composition, but behind a held-back one: held back too.
  EXPECT_TRUE(e.apply_remote(op(0, "one", "1")));
  EXPECT_EQ(e.text(), "one k 3");
  e.commit("\xe6\x9c\xa8");
  EXPECT_FALSE(e.marked);
  EXPECT_TRUE(e.deferred.empty());
  // Both sides replaced "two"; the composition's text stands after the remote one.
  EXPECT_EQ(e.text(), "1 2\xe6\x9c\xa8 3");
  // What goes out applies on the sender's "1 2 3".
  EXPECT_EQ(e.outbox.back(), (TextOp{"", 3, "", "\xe6\x9c\xa8"}));
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.text(), "1 2two 3");
}

TEST(TextOpEditor, OutboxReplaysLocalChanges) {
  Editor e;
  const std::string start = "x = 1\ny = 2";
  e.set_text(start);
  e.set_caret({1, 5}, false);
  e.type("0");
  e.newline();
  e.paste("z = (3,\n4)");
  e.select_all();
  e.toggle_comment();
  e.undo();
  e.delete_backward();
  std::string replayed = start;
  for (const TextOp& o : e.outbox) {
    ASSERT_EQ(replayed.substr(o.position, o.deleted.size()), o.deleted);
    replayed.replace(o.position, o.deleted.size(), o.inserted);
  }
  EXPECT_EQ(replayed, e.text());
}

TEST(TextOpEditor, HashIsFnv1aOfTheText) {
  Editor e;
  e.set_text("a\n\xc3\xa9\n");
  uint64_t expected = 0xcbf29ce484222325ull;
  for (const char c : e.text()) {
    expected ^= static_cast<unsigned char>(c);
    expected *= 0x100000001b3ull;
  }
  EXPECT_EQ(e.hash(), expected);
  e.set_text("");
  EXPECT_EQ(e.hash(), 0xcbf29ce484222325ull);
}

}  // namespace
}  // namespace tvu::code
