// The small helpers routing and the listener stand on: JSON text, the JSON-RPC
// error, the one reading of a message and the tool it names, random hex
// tokens, the bearer check and the ports a listen tries.
#include <gtest/gtest.h>

#include <set>

#include "editor/assistant/request_id.h"
#include "shells/linux/app/mcp/mcp_json.h"
#include "shells/linux/app/mcp/mcp_listener.h"
#include "shells/linux/app/mcp/mcp_message.h"
#include "shells/linux/app/mcp/mcp_routing.h"
#include "shells/linux/app/mcp/random_token.h"

namespace tavlo_mcp {
namespace {

TEST(McpJson, CompactWithSortedKeysAndPlainSlashes) {
  JsonValue inner = tvu::jsonObject();
  tvu::jsonField(inner, "b") = tvu::jsonNumber(1.5);
  tvu::jsonField(inner, "a") = tvu::jsonString("x/y \"q\"\n");
  JsonValue list;
  list.type = tvu::JsonType::Array;
  list.elements = {tvu::jsonBool(true), JsonValue{}, tvu::jsonNumber(-7)};
  JsonValue root = tvu::jsonObject();
  tvu::jsonField(root, "zeta") = list;
  tvu::jsonField(root, "Alpha") = inner;
  tvu::jsonField(root, "alpha") = tvu::jsonString("");
  EXPECT_EQ(jsonText(root), R"({"Alpha":{"a":"x/y \"q\"\n","b":1.5},"alpha":"","zeta":[true,null,-7]})");

  JsonValue broken = tvu::jsonObject();
  tvu::jsonField(broken, "n") = tvu::jsonNumber(std::numeric_limits<double>::infinity());
  EXPECT_EQ(jsonText(broken), "{}");
}

TEST(McpJson, ErrorResponseHasItsKeysInOrder) {
  EXPECT_EQ(jsonRpcError(nullptr, -32600, "Wrong Host."),
            R"({"error":{"code":-32600,"message":"Wrong Host."},"id":null,"jsonrpc":"2.0"})");
  const JsonValue id = tvu::jsonString("a/b");
  EXPECT_EQ(jsonRpcError(&id, -32700, "Parse error."),
            R"({"error":{"code":-32700,"message":"Parse error."},"id":"a/b","jsonrpc":"2.0"})");
}

TEST(McpMessage, ACallNamesItsToolOnlyByOnePlainName) {
  const struct {
    const char* params;
    const char* name;  // null: no tool
  } cases[] = {
      {R"({"name":"read_file","arguments":{}})", "read_file"},
      {R"({"arguments":{},"name":"search"})", "search"},
      {R"({"name":"read_file","name":"read_file"})", nullptr},
      {R"({"name":"search","name":"write_file"})", nullptr},
      {R"({"name":7})", nullptr},
      {R"({"name":null})", nullptr},
      {R"({"name":"write_file\u0000"})", nullptr},
      {R"({"Name":"write_file"})", nullptr},
      {R"([{"name":"write_file"}])", nullptr},
      {R"("write_file")", nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"id":1,"method":"tools/call","params":)") + c.params + "}";
    const McpMessage message = readMessage(text);
    ASSERT_TRUE(message.value) << text;
    const std::optional<std::string> name = toolName(*message.value);
    EXPECT_EQ(name, c.name ? std::optional<std::string>(c.name) : std::nullopt) << text;
    if (!c.name) {
      EXPECT_EQ(withoutToolName(*message.value),
                R"({"error":{"code":-32602,"message":"params: an object with one \"name\", the tool's name as a )"
                R"(text"},"id":1,"jsonrpc":"2.0"})");
    }
  }
  EXPECT_EQ(withoutToolName(*readMessage(R"({"method":"tools/call","params":{}})").value), "")
      << "a call without an id gets no answer";

  // Read strictly: a key holding U+0000, text after the object or bytes that are not UTF-8 hold no message.
  for (const std::string& text : {std::string(R"({"id":1,"params":{"name\u0000":"write_file"}})"),
                                 std::string(R"({"id":1} {})"), std::string("{\"id\":\"\xff\"}"),
                                 std::string("[1]")}) {
    const McpMessage message = readMessage(text);
    EXPECT_FALSE(message.value) << text;
    EXPECT_EQ(message.text, text);
  }
}

TEST(McpMessage, TheIdIsKeptAsWrittenAndAnAnswerTakesItBackSafely) {
  const struct {
    const char* message;
    const char* id;
  } read[] = {
      {R"({"method":"ping","params":{"id":2},"id" : 1e400 })", "1e400"},
      {R"({"id":01,"method":"ping"})", "1"},  // the reader's leniency never reaches an answer
      {R"({"id":true,"id":3})", "null"},      // the first "id" is the one every lookup finds
      {R"({"method":"ping"})", "null"},
      {"[1]", "null"},
  };
  for (const auto& c : read) EXPECT_EQ(readMessage(c.message).id, c.id) << c.message;

  const struct {
    const char* answer;
    const char* taken;
  } answers[] = {
      {R"({"error":{"id":1},"id":null,"jsonrpc":"2.0"})", R"({"error":{"id":1},"id":"x"y","jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":"a,b}","result":{}})", R"({"jsonrpc":"2.0","id":"x"y","result":{}})"},
      {R"({"result":{"id":1}})", R"({"result":{"id":1}})"},
      // Not our own writing: walked, never trusted, left as it came.
      {R"({"id")", R"({"id")"},
      {R"({"id":)", R"({"id":)"},
      {R"({"a":"\)", R"({"a":"\)"},
      {R"({"a":[{"id":1})", R"({"a":[{"id":1})"},
      {R"(["id",1])", R"(["id",1])"},
      {"", ""},
  };
  for (const auto& c : answers) EXPECT_EQ(tvu::mcp::withRequestId(c.answer, R"("x"y")"), c.taken) << c.answer;
}

TEST(McpRandomToken, HexOfTheKernelsBytesAndNothingWhenItFails) {
  const std::optional<std::string> a = randomHexToken(16);
  const std::optional<std::string> b = randomHexToken(16);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(randomHexToken(0), "");
  EXPECT_EQ(randomHexToken(3, [](uint8_t* bytes, size_t n) {
              for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0x0f + i * 0x70);
              return true;
            }),
            "0f7fef");
  EXPECT_EQ(randomHexToken(16, [](uint8_t*, size_t) { return false; }), std::nullopt);
}

TEST(McpBearer, OnlyTheExactTokenPasses) {
  const std::string token = "s3cret-token";
  const struct {
    std::optional<std::string> value;
    bool matches;
  } cases[] = {
      {"Bearer s3cret-token", true},
      {"bearer s3cret-token", true},
      {"BEARER \t s3cret-token \t", true},
      {std::nullopt, false},
      {"", false},
      {"Bearer ", false},
      {"Bearer  ", false},
      {"Bearer s3cret-tokeN", false},
      {"Bearer s3cret-token1", false},
      {"Bearer s3cret-toke", false},
      {"Bearers3cret-token", false},
      {"Basic s3cret-token", false},
      {"s3cret-token", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("(absent)"));
    EXPECT_EQ(bearerMatches(c.value ? std::optional<std::string_view>(*c.value) : std::nullopt, token), c.matches);
  }
  EXPECT_FALSE(bearerMatches("Bearer x", ""));
}

TEST(McpListenPorts, SuccessivePortsWrapAndPortZeroIsTriedOnce) {
  using V = std::vector<uint16_t>;
  EXPECT_EQ(listenPorts(47820, 3), (V{47820, 47821, 47822}));
  EXPECT_EQ(listenPorts(47820, 20).back(), 47839);
  EXPECT_EQ(listenPorts(65534, 4), (V{65534, 65535, 0, 1}));
  EXPECT_EQ(listenPorts(0, 20), (V{0}));
  EXPECT_EQ(listenPorts(5000, 1), (V{5000}));
  EXPECT_EQ(listenPorts(5000, 0), (V{5000}));
  EXPECT_EQ(listenPorts(5000, -3), (V{5000}));
}

}  // namespace
}  // namespace tavlo_mcp
