// ".credits.json" read tolerantly and written back in its one layout: the
// exact bytes of that layout, what survives a read and a write, and what is
// dropped or normalised on the way.
#include <gtest/gtest.h>

#include "editor/base/host_clock.h"
#include "editor/settings/credits.h"

namespace tvu::credits {
namespace {

// One read and one write. A read that fails is reported with its text, but the function still
// returns what the model then writes.
std::string rewritten(std::string_view text) {
  Credits credits;
  EXPECT_TRUE(credits.read(text)) << text;
  return credits.json();
}

TEST(CreditsFile, AnEmptyModelWritesFourLines) {
  // "files" is written even when it is empty, while empty thanks leave no member behind.
  EXPECT_EQ(Credits{}.json(), "{\n  \"version\": 1,\n  \"files\": {}\n}\n");
}

TEST(CreditsFile, ItsOwnLayoutReadsAndWritesBackByteForByte) {
  // The text uses the known members in the order the writer gives them, each record compact on a
  // line of its own. The unknown member "mood" comes last, after the thanks. Anything written in
  // another order or spacing would not come back byte for byte.
  const std::string text =
      "{\n  \"version\": 1,\n  \"files\": {\n"
      "    \"A\": {\"name\":\"tree.png\",\"from\":{\"kind\":\"pack\",\"id\":\"forest\",\"title\":\"Forest\","
      "\"version\":\"1.0\",\"revision\":2,\"file\":\"tree.png\",\"frame\":[16,0,16,16]},"
      "\"contains\":[{\"kind\":\"pack\",\"id\":\"cave\",\"revision\":1,\"file\":\"rock.png\",\"author\":\"Ana\","
      "\"licence\":\"CC0-1.0\",\"credit\":\"Rock by Ana\"}],\"author\":\"Bo\",\"licence\":\"CC-BY-4.0\","
      "\"source\":\"https://example.org/forest\",\"credit\":\"Forest by Bo\",\"arrived\":\"sha256:00\","
      "\"at\":\"2026-01-02T03:04:05Z\",\"duplicatedFrom\":\"Z\"},\n"
      "    \"B\": {\"name\":\"b \\\"q\\\".png\"}\n  },\n"
      "  \"thanks\": \"Mum\\nand Dad\",\n  \"mood\": {\"a\":[1,true,null]}\n}\n";
  EXPECT_EQ(rewritten(text), text);
}

TEST(CreditsFile, WritingNormalises) {
  struct Case {
    const char* what;
    const char* read;
    const char* written;  // the "files" record line, or the whole text when it starts with "{"
  };
  // In the number row, 1e99 and -1e99 stop at the ends of the 32-bit range, 2.9 and -2.9 are cut
  // towards zero to 2 and -2, and 1e400 is too large for a double and reads 0. A missing revision
  // is written as 1 for a pack source, whereas another kind leaves a 1 out. Members of the wrong
  // type vanish, so the last record is written as an empty object.
  const Case cases[] = {
      {"any version is written as 1", R"({"version": 7, "files": {}})", "{\n  \"version\": 1,\n  \"files\": {}\n}\n"},
      {"unknown members keep their order, compactly",
       R"({"z": 1, "files": {"A": {"x": [1, 2], "name": "a", "y": {"k": "v"}}}, "a": "t"})",
       "{\n  \"version\": 1,\n  \"files\": {\n    \"A\": {\"name\":\"a\",\"x\":[1,2],\"y\":{\"k\":\"v\"}}\n  },\n"
       "  \"z\": 1,\n  \"a\": \"t\"\n}\n"},
      {"source members unknown here stay after the known ones",
       R"({"files": {"A": {"from": {"style": "flat", "id": "p"}}}})", R"({"from":{"kind":"pack","id":"p","revision":1,"style":"flat"}})"},
      {"a frame needs four numbers", R"({"files": {"A": {"from": {"id": "p", "frame": [1, 2, 3]}}}})",
       R"({"from":{"kind":"pack","id":"p","revision":1}})"},
      {"a frame element that is no number reads 0",
       R"({"files": {"A": {"from": {"id": "p", "frame": [1, "2", true, 4]}}}})",
       R"({"from":{"kind":"pack","id":"p","revision":1,"frame":[1,0,0,4]}})"},
      {"out-of-range and non-finite numbers saturate or read 0",
       R"({"files": {"A": {"from": {"id": "p", "revision": 1e99, "frame": [-1e99, 2.9, -2.9, 1e400]}}}})",
       R"({"from":{"kind":"pack","id":"p","revision":2147483647,"frame":[-2147483648,2,-2,0]}})"},
      {"a whole file's credit is the record's own",
       R"({"files": {"A": {"from": {"id": "p", "author": "x", "licence": "y", "credit": "z"}}}})",
       R"({"from":{"kind":"pack","id":"p","revision":1}})"},
      {"a contained part keeps its credit",
       R"({"files": {"A": {"contains": [{"id": "p", "author": "x", "licence": "y", "credit": "z"}, 3]}}})",
       R"({"contains":[{"kind":"pack","id":"p","revision":1,"author":"x","licence":"y","credit":"z"}]})"},
      {"another kind writes its revision only when it is not 1",
       R"({"files": {"A": {"from": {"kind": "house", "revision": 1}, "contains": [{"kind": "house", "revision": 2}]}}})",
       R"({"from":{"kind":"house"},"contains":[{"kind":"house","revision":2}]})"},
      {"a boolean revision counts 1 or 0, a text one is ignored",
       R"({"files": {"A": {"contains": [{"kind": "k", "revision": false}, {"kind": "k", "revision": "3"}]}}})",
       R"({"contains":[{"kind":"k","revision":0},{"kind":"k"}]})"},
      {"members of the wrong type read as absent",
       R"({"files": {"A": {"name": 3, "from": "p", "contains": {}, "at": false}}, "thanks": 1})",
       R"({})"},
  };
  for (const Case& c : cases) {
    const std::string out = rewritten(c.read);
    // Both forms begin with a brace, so the second character decides: the whole text has a line
    // break there, a compact record does not. Even the shortest record, "{}", has a second
    // character to test.
    if (c.written[0] == '{' && c.written[1] == '\n') {
      EXPECT_EQ(out, c.written) << c.what;
    } else {
      EXPECT_EQ(out, "{\n  \"version\": 1,\n  \"files\": {\n    \"A\": " + std::string(c.written) + "\n  }\n}\n")
          << c.what;
    }
    // Writing settles after one pass: reading the normalised text and writing it again must change
    // nothing.
    EXPECT_EQ(rewritten(out), out) << c.what;
  }
}

TEST(CreditsFile, ReadingKeepsEveryRecordAndDropsWhatIsNoRecord) {
  Credits credits;
  ASSERT_TRUE(credits.read(std::string_view(
      R"({"files": {"A": {"name": "first"}, "": {"name": "no id"}, "B": 3, "A": {"name": "second"}}})")));
  // Of the four members, the one with an empty id and the one that is a number are dropped. Both
  // records for "A" are kept, in the order they were read.
  ASSERT_EQ(credits.files.size(), 2u);
  EXPECT_EQ(credits.files[1].name, "second");
  ASSERT_NE(credits.byId("A"), nullptr);
  // Looking up a repeated id finds the first record, while the written text checked below carries
  // the second.
  EXPECT_EQ(credits.byId("A")->name, "first");
  EXPECT_EQ(credits.byId("B"), nullptr);
  EXPECT_NE(credits.json().find("\"A\": {\"name\":\"second\"}"), std::string::npos);
}

TEST(CreditsFile, WhatIsNoObjectReadsEmpty) {
  Credits credits;
  // Left over from before the read, to show that a failed read also clears the model and does not
  // leave old values standing.
  credits.thanks = "stale";
  // An object that breaks off inside its first key, for the overload that takes a file's bytes.
  const std::vector<uint8_t> broken = {'{', '"'};
  for (const char* text : {"", "[1]", "\"files\"", "{\"files\": "}) {
    EXPECT_FALSE(credits.read(std::string_view(text))) << text;
    EXPECT_TRUE(credits.files.empty());
    EXPECT_TRUE(credits.thanks.empty());
  }
  // A null pointer stands for a file that is not there and is refused like unreadable text.
  EXPECT_FALSE(credits.read(nullptr));
  EXPECT_FALSE(credits.read(&broken));
}

TEST(CreditsFile, ChangedNeedsBytesAndAKnownArrival) {
  const std::vector<uint8_t> bytes = {1, 2};
  Record record;
  EXPECT_FALSE(changed(record, &bytes));  // nothing known about what arrived
  // From here the record knows what arrived, so the same bytes count as unchanged and others as
  // changed. The hash carries its algorithm as a prefix.
  record.arrived = hashOf(bytes);
  EXPECT_EQ(record.arrived, "sha256:a12871fee210fb8619291eaea194581cbd2531e4b23759d225f6806923f63222");
  EXPECT_FALSE(changed(record, &bytes));
  const std::vector<uint8_t> other = {1};
  EXPECT_TRUE(changed(record, &other));
  // Without bytes there is nothing to compare, so the answer is no change, even though the arrival
  // is known.
  EXPECT_FALSE(changed(record, nullptr));
}

TEST(CreditsFile, NowIsTheHostClocksUtcTime) {
  setFixedHostClock(true, 1767225600.0 + 3661);  // 2026-01-01 01:01:01
  EXPECT_EQ(now(), "2026-01-01T01:01:01Z");
  // A time far beyond what a calendar date can hold gives the start of the Unix epoch instead of a
  // malformed stamp.
  setFixedHostClock(true, 1e300);
  EXPECT_EQ(now(), "1970-01-01T00:00:00Z");
  setFixedHostClock(false, 0);
}

}  // namespace
}  // namespace tvu::credits
