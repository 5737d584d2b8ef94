// One JSON-RPC message of an assistant client, read once where it comes in:
// the consent gate, the routing into projects and the tool servers all read
// the one value made here, so the call that is checked is the call that runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shells/linux/app/mcp/mcp_json.h"

namespace tavlo_mcp {

struct McpMessage {
  std::string text;                // as received; log lines count its bytes
  std::optional<JsonValue> value;  // the JSON object it holds; none when it holds no one JSON object
  // Its "id" as the client wrote it, which every answer carries back: "null"
  // when it has none that is a number or a text.
  std::string id = "null";
};
using McpMessagePtr = std::shared_ptr<const McpMessage>;

// The strict reading of a whole text: well-formed UTF-8, one JSON document
// and nothing after it, no key holding U+0000. None for anything else. For an
// object, `requestId` (when given) receives its "id" as written (see McpMessage).
std::optional<JsonValue> readJson(std::string_view text, std::string* requestId = nullptr);

McpMessage readMessage(std::string text);
// A message the host itself writes, with its text.
McpMessage messageOf(JsonValue value);

// A number beyond the range of a double reads as an infinity, which no JSON
// text can carry on to a tool server. What a message holding one anywhere but
// in its "id" gets: the JSON-RPC error that refuses it (invalid params when it
// is in "params"), or the empty text for a notification, which is never
// answered. None when it holds none there.
std::optional<std::string> refusalOfUnwritableNumbers(const JsonValue& message);
// The message with an "id" holding such a number replaced by one that writes:
// 0 for the number itself (an answer leaves with the id as the client wrote it
// whatever id it was made with), null for an array or object holding one, as
// every id that is neither number nor text is answered. None when its id writes.
std::optional<McpMessage> withWritableId(const McpMessage& message);

// The tool a "tools/call" names: its params must be an object holding exactly
// one member "name", a text without U+0000. None otherwise.
std::optional<std::string> toolName(const JsonValue& message);

// The JSON-RPC invalid-params error for a call without one plain name; the
// empty text when the message had no id, as a notification gets no answer.
std::string withoutToolName(const JsonValue& message);

}  // namespace tavlo_mcp
