// The companion document reader: the faults it names, strings and escapes,
// duplicate keys and the nesting bound.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shells/player/synth/synth_json.h"

namespace {

// Feeds short texts to the reader and compares either the exact error message or the resulting
// tree of values. This helper passes the length explicitly and asks for an error text; the last
// test calls the reader directly in order to pass none. Faults, numbers and escapes are tables of
// cases, each printed with its text on a mismatch.
bool read(const std::string& text, JsonDoc& value, std::string& error) {
  return JsonReader::read(text.data(), text.size(), value, &error);
}

TEST(SynthJson, FaultsAreNamed) {
  // Cut-off input is told apart from a wrong character: "[1" is an unterminated array, while "[1
  // 2]" complains about the missing comma. Blank text counts as empty.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1,]", "expected a value"},
      {"{\"a\":1,}", "expected a key"},
      {"{} 1", "trailing characters after the document"},
      {"\"\\x\"", "unknown escape"},
      {"\"\\u12\"", "truncated \\u escape"},
      {"\"\\u12G4\"", "bad hex in \\u escape"},
      {"[1 2]", "expected ',' or ']'"},
      {"{\"a\" 1}", "expected ':' after a key"},
      {"{\"a\":1 \"b\":2}", "expected ',' or '}'"},
      {"[1", "unterminated array"},
      {"{\"a\":1", "unterminated object"},
      {"\"ab", "unterminated string"},
      {"\"ab\\", "unterminated escape"},
      {"tru", "expected true"},
      {"fals", "expected false"},
      {"nul", "expected null"},
      {"", "unexpected end of document"},
      {"  ", "unexpected end of document"},
      {"[x]", "expected a value"},
  };
  for (const auto& c : cases) {
    // Fresh objects per case, so a message left from an earlier one cannot make a later case pass.
    JsonDoc value;
    std::string error;
    EXPECT_FALSE(read(c.text, value, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(SynthJson, ReadsValuesOfEveryKind) {
  JsonDoc doc;
  std::string error;
  // The text ends in a line break, which must not count as trailing characters. -2.5e1 is -25, and
  // +.5 is accepted though strict JSON forbids it.
  ASSERT_TRUE(read(" {\"n\": -2.5e1, \"t\": true, \"f\": false, \"z\": null, \"s\": \"a\\n\\\"\\/\\\\\","
                   " \"a\": [1, [], {}], \"p\": +.5}\r\n",
                   doc, error))
      << error;
  EXPECT_EQ(doc.type, kJsonObject);
  EXPECT_EQ(doc["n"].type, kJsonNumber);
  EXPECT_EQ(doc["n"].number, -25.0);
  EXPECT_TRUE(doc["t"].boolean);
  EXPECT_EQ(doc["f"].type, kJsonBoolean);
  EXPECT_FALSE(doc["f"].boolean);
  EXPECT_EQ(doc["z"].type, kJsonNull);
  EXPECT_EQ(doc["s"].text, "a\n\"/\\");
  ASSERT_EQ(doc["a"].elements.size(), 3u);
  EXPECT_EQ(doc["a"].elements[1].type, kJsonArray);
  EXPECT_EQ(doc["a"].elements[2].type, kJsonObject);
  EXPECT_EQ(doc["p"].number, 0.5);
  // A missing key reads as null instead of failing, so a lookup needs no check for presence first.
  EXPECT_EQ(doc["missing"].type, kJsonNull);
  EXPECT_EQ(doc["n"]["inner"].type, kJsonNull);  // a key of a non-object
}

// Laxer than JSON, as its header says: numbers as strtod reads them, raw control bytes in strings.
TEST(SynthJson, TakesWhatStrtodReadsAndRawControlBytes) {
  // Each number sits in an array, so reading must stop at the bracket: 0x10 gives 16 and leaves
  // the ] to close the array.
  const struct {
    const char* text;
    double number;
  } numbers[] = {{"01", 1.0}, {"1.", 1.0}, {"0x10", 16.0}, {"inf", INFINITY}, {"-Infinity", -INFINITY}};
  for (const auto& c : numbers) {
    JsonDoc doc;
    std::string error;
    ASSERT_TRUE(read(std::string("[") + c.text + "]", doc, error)) << c.text << ": " << error;
    EXPECT_EQ(doc.elements.at(0).number, c.number) << c.text;
  }
  JsonDoc doc;
  std::string error;
  ASSERT_TRUE(read("\"tab\there\nand a line\"", doc, error)) << error;
  EXPECT_EQ(doc.text, "tab\there\nand a line");
}

TEST(SynthJson, UnicodeEscapesBecomeUtf8) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"\"\\u0041\"", "A"},
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\u20AC\"", "\xE2\x82\xAC"},
      {"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
      {"\"\\uD83Dx\"", "\xED\xA0\xBD" "x"},                 // a lone high surrogate
      {"\"\\uD83D\\u0041\"", "\xED\xA0\xBD" "A"},           // not followed by a low one
  };
  for (const auto& c : cases) {
    JsonDoc doc;
    std::string error;
    ASSERT_TRUE(read(c.text, doc, error)) << c.text << ": " << error;
    EXPECT_EQ(doc.text, c.bytes) << c.text;
  }
}

TEST(SynthJson, LaterDuplicateKeyReplacesEarlier) {
  JsonDoc doc;
  std::string error;
  ASSERT_TRUE(read("{\"b\":1,\"a\":2,\"b\":3}", doc, error));
  ASSERT_EQ(doc.members.size(), 2u);
  EXPECT_EQ(doc.members.begin()->first, "a");  // byte order of keys
  EXPECT_EQ(doc["b"].number, 3.0);
}

TEST(SynthJson, NestingIsBounded) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  JsonDoc doc;
  std::string error;
  // The limit is inclusive: exactly kJsonMostNesting levels pass and one more fails.
  EXPECT_TRUE(read(nested(kJsonMostNesting), doc, error)) << error;
  EXPECT_FALSE(read(nested(kJsonMostNesting + 1), doc, error));
  EXPECT_EQ(error, "document nested too deeply");
  EXPECT_FALSE(read(nested(1000), doc, error));
  EXPECT_EQ(error, "document nested too deeply");
  EXPECT_FALSE(read(std::string(100000, '{'), doc, error));  // objects count too
}

TEST(SynthJson, FailureLeavesValueAndAllowsNoErrorText) {
  JsonDoc doc;
  doc.type = kJsonNumber;
  doc.number = 7.0;
  // One element has been read when the text ends, so a reader that filled doc as it went would
  // have lost the 7.
  EXPECT_FALSE(JsonReader::read("[1,", 3, doc, nullptr));
  EXPECT_EQ(doc.number, 7.0);
}

}  // namespace
