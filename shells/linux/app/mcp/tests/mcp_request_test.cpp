// The request parser and the response writer, without sockets.
#include "shells/linux/app/mcp/mcp_request.h"

#include <gtest/gtest.h>

#include "shells/linux/app/mcp/mcp_response.h"

namespace tavlo_mcp {
namespace {

std::optional<McpRequest::Parsed> parseText(const std::string& text, ReceiveBuffer* keep = nullptr) {
  ReceiveBuffer local;
  ReceiveBuffer& buffer = keep ? *keep : local;
  buffer.bytes = text;
  return McpRequest::parse(buffer);
}

std::string head(const std::string& headerLines) { return "POST /mcp HTTP/1.1\r\n" + headerLines + "\r\n"; }

struct Case {
  const char* name;
  std::string bytes;
  int status;  // 0: a whole request; -1: more bytes needed
  const char* message;
};

TEST(McpRequestParse, OutcomesFollowTheRulesInOrder) {
  const std::string filler(kMaxPendingHeadBytes, 'a');
  const Case cases[] = {
      {"16384 bytes without a blank line wait", filler, -1, ""},
      {"one more byte is too large", filler + "a", 431, "Headers too large."},
      {"a 20000-byte head that arrives whole", head("X-Big: " + std::string(20000, 'b') + "\r\n"), 0, ""},
      {"runs of spaces", "POST   /mcp    HTTP/1.1\r\n\r\n", 0, ""},
      {"version 1.0", "POST /mcp HTTP/1.0\r\n\r\n", 0, ""},
      {"two words", "POST /mcp\r\n\r\n", 400, "Bad request line."},
      {"four words", "POST /mcp HTTP/1.1 x\r\n\r\n", 400, "Bad request line."},
      {"HTTP/2", "POST /mcp HTTP/2\r\n\r\n", 400, "Bad request line."},
      {"tab is no separator", "POST\t/mcp HTTP/1.1\r\n\r\n", 400, "Bad request line."},
      {"header without a colon", head("NoColon\r\n"), 400, "Bad header."},
      {"continuation line without a colon", head("A: b\r\n continued\r\n"), 400, "Bad header."},
      {"not UTF-8", head("X: \xff\r\n"), 400, "Bad request."},
      {"bad request line before bad header", "POST /mcp\r\nNoColon\r\n\r\n", 400, "Bad request line."},
      {"plus sign", head("Content-Length: +5\r\n") + "12345", 0, ""},
      {"negative", head("Content-Length: -1\r\n"), 413, "Too large."},
      {"space inside", head("Content-Length: 1 2\r\n"), 413, "Too large."},
      {"letters", head("Content-Length: abc\r\n"), 413, "Too large."},
      {"empty", head("Content-Length:\r\n"), 413, "Too large."},
      {"sign alone", head("Content-Length: +\r\n"), 413, "Too large."},
      {"beyond 64 bits", head("Content-Length: 99999999999999999999\r\n"), 413, "Too large."},
      {"8388608 waits for its body", head("Content-Length: 8388608\r\n"), -1, ""},
      {"8388609", head("Content-Length: 8388609\r\n"), 413, "Too large."},
      {"chunked", head("Transfer-Encoding: chunked\r\n"), 411, "Send a Content-Length."},
      {"any transfer coding beside a length", head("Content-Length: 2\r\nTransfer-Encoding: identity\r\n") + "{}", 411,
       "Send a Content-Length."},
      {"transfer coding checked before the length", head("Content-Length: -1\r\nTransfer-Encoding: x\r\n"), 411,
       "Send a Content-Length."},
      {"no length: complete at the blank line", head(""), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = parseText(c.bytes);
    if (c.status == -1) {
      EXPECT_FALSE(parsed.has_value());
    } else if (c.status == 0) {
      ASSERT_TRUE(parsed.has_value());
      EXPECT_TRUE(std::holds_alternative<McpRequest>(*parsed));
    } else {
      ASSERT_TRUE(parsed.has_value());
      const auto* bad = std::get_if<McpRequest::Bad>(&*parsed);
      ASSERT_NE(bad, nullptr);
      EXPECT_EQ(bad->status, c.status);
      EXPECT_EQ(bad->message, c.message);
    }
  }
}

TEST(McpRequestParse, FieldsAreKeptAsTheRulesSay) {
  ReceiveBuffer buffer;
  buffer.bytes =
      "DELETE  /mcp?x=1  HTTP/1.1\r\n \tX-Name \t:  v a l \t\r\nx-name: second\r\nContent-Length: 3\r\n"
      "Content-Length: 99\r\nLone: a\nb\r\n\r\nabcREST";
  const auto parsed = McpRequest::parse(buffer);
  ASSERT_TRUE(parsed && std::holds_alternative<McpRequest>(*parsed));
  const McpRequest& r = std::get<McpRequest>(*parsed);
  EXPECT_EQ(r.method, "DELETE");
  EXPECT_EQ(r.target, "/mcp?x=1");
  ASSERT_EQ(r.headers.size(), 5u);
  EXPECT_EQ(r.headers[0], (std::pair<std::string, std::string>{"x-name", "v a l"}));
  EXPECT_EQ(r.header("x-name"), "v a l");  // the first of a repeated name counts
  EXPECT_EQ(r.header("lone"), "a\nb");    // a lone LF stays inside its line
  EXPECT_EQ(r.header("X-Name"), std::nullopt);
  EXPECT_EQ(r.body, "abc");  // the first Content-Length counts
  EXPECT_EQ(buffer.bytes, "REST");
}

TEST(McpRequestParse, ShortBodyLeavesTheBufferAndPipelinedRequestsComeOutInOrder) {
  const std::string first = head("Content-Length: 5\r\n") + "first";
  const std::string second = head("Content-Length: 6\r\n") + "second";
  ReceiveBuffer buffer;
  buffer.bytes = first.substr(0, first.size() - 1);
  EXPECT_FALSE(McpRequest::parse(buffer).has_value());
  EXPECT_EQ(buffer.bytes, first.substr(0, first.size() - 1));

  buffer.append(first.substr(first.size() - 1) + second);
  auto parsed = McpRequest::parse(buffer);
  ASSERT_TRUE(parsed && std::holds_alternative<McpRequest>(*parsed));
  EXPECT_EQ(std::get<McpRequest>(*parsed).body, "first");
  EXPECT_EQ(buffer.bytes, second);
  parsed = McpRequest::parse(buffer);
  ASSERT_TRUE(parsed && std::holds_alternative<McpRequest>(*parsed));
  EXPECT_EQ(std::get<McpRequest>(*parsed).body, "second");
  EXPECT_TRUE(buffer.empty());
}

TEST(McpRequestParse, AHeadSentAByteAtATimeIsFoundWhereverItsEndFalls) {
  const std::string whole = head("A: b\r\nContent-Length: 2\r\n") + "{}";
  ReceiveBuffer buffer;
  std::optional<McpRequest::Parsed> parsed;
  size_t fedWhenDone = 0;
  for (size_t i = 0; i < whole.size() && !parsed; ++i) {
    buffer.append(whole.substr(i, 1));
    parsed = McpRequest::parse(buffer);
    fedWhenDone = i + 1;
  }
  ASSERT_TRUE(parsed && std::holds_alternative<McpRequest>(*parsed));
  EXPECT_EQ(fedWhenDone, whole.size());
  EXPECT_EQ(std::get<McpRequest>(*parsed).header("a"), "b");
  EXPECT_EQ(std::get<McpRequest>(*parsed).body, "{}");
}

TEST(McpResponse, HeadAndBodyAreWrittenInTheirOrder) {
  EXPECT_EQ(responseBytes(405, {{"Allow", "POST, DELETE"}}, std::nullopt, false),
            "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nCache-Control: no-store\r\n"
            "Allow: POST, DELETE\r\n\r\n");
  EXPECT_EQ(responseBytes(418, {{"A", "1"}, {"B", "2"}}, std::string("{}"), true),
            "HTTP/1.1 418 Error\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
            "Cache-Control: no-store\r\nA: 1\r\nB: 2\r\nConnection: close\r\n\r\n{}");
  // The length counts bytes, not characters.
  EXPECT_NE(responseBytes(200, {}, std::string("\xc3\xa9"), false).find("\r\nContent-Length: 2\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_mcp
