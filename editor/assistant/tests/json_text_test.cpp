// The tool server's JSON text: string escapes, member order and the tool
// result envelope.
#include <gtest/gtest.h>

#include <string>

#include "editor/assistant/json_text.h"

namespace tvu::mcp {
namespace {

TEST(McpJsonText, StringsAreEscapedAndKeptValidUtf8) {
  struct Case {
    std::string text;
    std::string written;
  };
  // "a\x01" and "b" are separate literals because b is a hex digit and would join the escape.
  // Control characters below 0x20 are escaped, while 0x7f goes out as it is. Each byte of a bad
  // sequence becomes its own U+FFFD, so the three-byte surrogate gives three.
  const Case cases[] = {
      {std::string("a\x01" "b", 3), R"("a\u0001b")"},
      {std::string("\x1b\x7f", 2), "\"\\u001b\x7f\""},
      {"tab\tline\ncr\r\"q\"\\/", R"("tab\tline\ncr\r\"q\"\\/")"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x8E\xAE", "\"\xC3\xA9t\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x8E\xAE\""},
      // A Latin-1 byte alone, a cut sequence, an overlong form and a surrogate.
      {"caf\xE9", "\"caf\xEF\xBF\xBD\""},
      {"\xE2\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80!", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!\""},
      {std::string("\0", 1), R"("\u0000")"},
  };
  for (const Case& c : cases) {
    std::string out;
    jsonString(out, c.text);
    EXPECT_EQ(out, c.written);
  }
}

TEST(McpJsonText, MembersGoInTheOrderAdded) {
  std::string object = "{";
  addText(object, "b", "x");
  addNumber(object, "a", 3.0);
  addNumber(object, "f", 0.5);
  // Whole numbers are written without a fraction, and very large ones with an exponent.
  addNumber(object, "big", 1e21);
  addFlag(object, "ok", false);
  addRaw(object, "list", arrayJson({"1", "{}"}));
  EXPECT_EQ(closeObject(object), R"({"b":"x","a":3,"f":0.5,"big":1e+21,"ok":false,"list":[1,{}]})");
  EXPECT_EQ(arrayJson({}), "[]");
  EXPECT_EQ(refusal("no", ""), R"({"refused":"no"})");
  EXPECT_EQ(refusal("no", "try"), R"({"refused":"no","fix":"try"})");
}

TEST(McpJsonText, AToolResultReachesTheClientOnOneLine) {
  // The real line breaks between the tokens are escaped in the quoted copy, but would stay raw in
  // structuredContent, where oneLine removes them. The escaped one inside the string survives in
  // both.
  std::string reply = resultReply("1", toolResult("{\"a\":\r\n\"x\\ny\"}", false, {std::string("\x89PNG", 4)}));
  oneLine(reply);
  EXPECT_EQ(reply,
            R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"{\"a\":\r\n\"x\\ny\"}"},)"
            R"({"type":"image","data":"iVBORw==","mimeType":"image/png"}],"structuredContent":{"a":"x\ny"},"isError":false}})");
}

}  // namespace
}  // namespace tvu::mcp
