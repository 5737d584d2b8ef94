// The tool server's JSON text writers: every reply and tool result is built by
// appending to text with these, members in the order they are added.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvu::mcp {

// Appends the text as a JSON string literal. Bytes that are not well-formed
// UTF-8 are written as U+FFFD: a reply must stay JSON text for any file a tool
// quotes, whatever its encoding.
void jsonString(std::string& out, std::string_view text);

// Objects are begun as "{"; each writer adds a "," first unless the object
// holds only its opening brace.
void addRaw(std::string& object, std::string_view name, std::string_view json);
void addText(std::string& object, std::string_view name, std::string_view text);
// "%.15g": whole numbers print without a decimal point.
void addNumber(std::string& object, std::string_view name, double number);
void addFlag(std::string& object, std::string_view name, bool flag);
std::string closeObject(const std::string& object);
std::string arrayJson(const std::vector<std::string>& elements);

// A number as "%.15g" writes it.
std::string numberText(double number);

// JSON-RPC answers; the id text is inserted as it stands.
std::string errorReply(std::string_view id, double code, std::string_view message);
std::string resultReply(std::string_view id, std::string_view result);

// The tools/call result envelope: the result as a text item and as structured
// content, one image item per attached PNG, and the error flag.
std::string toolResult(std::string_view result, bool error, const std::vector<std::string>& images);

// Takes out every line break: replies go out one a line. Texts written as JSON
// strings have theirs escaped; this removes those of raw JSON a tool returned.
void oneLine(std::string& reply);

// The refusal object every tool answers when it cannot do what was asked; the
// fix only when there is one.
std::string refusal(std::string_view message, std::string_view fix);
// The refusal, with the tool's error flag set.
inline std::string refused(bool& error, std::string_view message, std::string_view fix = {}) {
  error = true;
  return refusal(message, fix);
}

}  // namespace tvu::mcp
