// The JSON writer: output, escaping, and what overflow leaves in the buffer.
#include <gtest/gtest.h>

#include <string>

#include "webclient/json.h"
#include "webclient/json_writer.h"

namespace {

TEST(WebJsonWriterTest, WritesNestedValuesWithCommas) {
  char buffer[128];
  rk::JsonWriter w;
  w.init(buffer, sizeof buffer);
  w.beginObject();
  w.key("a");
  w.beginArray();
  w.integer(-3);
  w.boolean(true);
  w.null();
  // A null pointer is written as an empty string, not as the word null.
  w.string(nullptr);
  // Raw text is copied with its outer blanks and still counts as a value, so the comma before it
  // is added.
  w.raw(" {\"x\": 1} ");
  w.endArray();
  w.key("b");
  w.boolean(false);
  w.endObject();
  EXPECT_FALSE(w.failed);
  EXPECT_STREQ(buffer, R"({"a":[-3,true,null,"", {"x": 1} ],"b":false})");
  EXPECT_EQ(w.length, std::string(buffer).size());
  EXPECT_NE(rk::parse(buffer, w.length).begin, nullptr);
}

TEST(WebJsonWriterTest, OverflowKeepsThePrefixAndSticks) {
  rk::JsonWriter none;
  none.init(nullptr, 0);
  EXPECT_TRUE(none.failed);

  // The result {"ab":12} is 9 bytes, or 10 with its terminator.
  auto write = [](rk::JsonWriter& w) {
    w.beginObject();
    w.key("ab");
    w.integer(12);
    w.endObject();
  };
  char fits[10];
  rk::JsonWriter w;
  w.init(fits, sizeof fits);
  write(w);
  EXPECT_FALSE(w.failed);
  EXPECT_EQ(w.length, 9u);
  EXPECT_STREQ(fits, "{\"ab\":12}");

  char tight[9];
  // `init` also clears the failure of an earlier use. One byte less than needed loses the closing
  // brace, and the text before it stays terminated.
  w.init(tight, sizeof tight);
  write(w);
  EXPECT_TRUE(w.failed);
  EXPECT_STREQ(tight, "{\"ab\":12");
  w.put("", 0);
  w.null();
  EXPECT_STREQ(tight, "{\"ab\":12") << "nothing is written once failed";
}

TEST(WebJsonWriterTest, EscapesControlBytesOnly) {
  char buffer[64];
  rk::JsonWriter w;
  w.init(buffer, sizeof buffer);
  w.string("\x01\x08\x0C\t\n\r\"\\/\x7F\xC3\xA9");
  EXPECT_FALSE(w.failed);
  EXPECT_STREQ(buffer, "\"\\u0001\\u0008\\u000c\\t\\n\\r\\\"\\\\/\x7F\xC3\xA9\"");
}

TEST(WebJsonWriterTest, RawRefusesWhatDoesNotParse) {
  char buffer[32];
  rk::JsonWriter w;
  w.init(buffer, sizeof buffer);
  w.beginArray();
  // The text is checked before a byte of it is written, so the buffer still ends at the bracket.
  w.raw("{\"a\":");
  EXPECT_TRUE(w.failed);
  EXPECT_STREQ(buffer, "[");
}

}  // namespace
