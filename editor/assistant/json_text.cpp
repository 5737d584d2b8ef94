// The tool server's JSON text writers.
#include "editor/assistant/json_text.h"

#include <algorithm>
#include <cstdio>

#include "editor/base/json_escape.h"
#include "editor/base/operation_text.h"
#include "script/values/utf8_form.h"

namespace tvu::mcp {
namespace {

// Builds JSON by appending to strings, with no tree of values in between. jsonString makes quoted
// text valid, and addRaw is the one place that sets commas between members; the text, number and
// flag writers all pass through it. The caller begins an object as "{" and must end it with
// closeObject before nesting it as a raw value, which is how the reply builders stack their
// envelopes.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

void jsonString(std::string& out, std::string_view text) {
  out += '"';
  char scratch[8];
  size_t i = 0;
  while (i < text.size()) {
    const size_t sequence = tavlo_script::well_formed_utf8_length(text, i);
    if (sequence == 0) {
      // Only one byte is skipped, so reading picks up again at the very next one: a, a stray FF
      // byte, b comes out as a, U+FFFD, b.
      out += kReplacement;
      ++i;
      continue;
    }
    // Sequences of several bytes are copied unescaped; only single-byte characters are put to the
    // escape lookup.
    if (sequence > 1) {
      out.append(text.substr(i, sequence));
      i += sequence;
      continue;
    }
    const char* escape = jsonEscapeOf(static_cast<unsigned char>(text[i]), JsonEscapeStyle::Compact, scratch);
    if (escape) {
      out += escape;
    } else {
      out += text[i];
    }
    ++i;
  }
  out += '"';
}

void addRaw(std::string& object, std::string_view name, std::string_view json) {
  // A length of 1 means just the opening brace. From "{", adding a as 1 gives {"a":1 and adding b
  // as 2 then gives {"a":1,"b":2.
  if (object.size() > 1) object += ',';
  jsonString(object, name);
  object += ':';
  object.append(json);
}

void addText(std::string& object, std::string_view name, std::string_view text) {
  std::string value;
  jsonString(value, text);
  addRaw(object, name, value);
}

std::string numberText(double number) {
  // The longest output, a sign, 15 digits, a point and an exponent such as e-308, takes 22
  // characters, so 32 leaves room for the ending zero.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

void addNumber(std::string& object, std::string_view name, double number) {
  addRaw(object, name, numberText(number));
}

void addFlag(std::string& object, std::string_view name, bool flag) { addRaw(object, name, flag ? "true" : "false"); }

std::string closeObject(const std::string& object) { return object + "}"; }

std::string arrayJson(const std::vector<std::string>& elements) {
  std::string out = "[";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += ',';
    out += elements[i];
  }
  return out + "]";
}

std::string errorReply(std::string_view id, double code, std::string_view message) {
  std::string error = "{";
  addNumber(error, "code", code);
  addText(error, "message", message);
  std::string reply = "{";
  addRaw(reply, "jsonrpc", "\"2.0\"");
  addRaw(reply, "id", id);
  addRaw(reply, "error", closeObject(error));
  return closeObject(reply);
}

std::string resultReply(std::string_view id, std::string_view result) {
  std::string reply = "{";
  addRaw(reply, "jsonrpc", "\"2.0\"");
  addRaw(reply, "id", id);
  addRaw(reply, "result", result);
  return closeObject(reply);
}

std::string toolResult(std::string_view result, bool error, const std::vector<std::string>& images) {
  std::vector<std::string> content;
  std::string text = "{";
  addText(text, "type", "text");
  // The result goes in twice, here escaped inside a string and below as raw structuredContent, so
  // it must itself be complete JSON.
  addText(text, "text", result);
  content.push_back(closeObject(text));
  for (const std::string& png : images) {
    std::string image = "{";
    addText(image, "type", "image");
    addText(image, "data", ops::base64(png.data(), png.size()));
    addText(image, "mimeType", "image/png");
    content.push_back(closeObject(image));
  }
  std::string out = "{";
  addRaw(out, "content", arrayJson(content));
  addRaw(out, "structuredContent", result);
  addFlag(out, "isError", error);
  return closeObject(out);
}

void oneLine(std::string& reply) {
  reply.erase(std::remove_if(reply.begin(), reply.end(), [](char c) { return c == '\r' || c == '\n'; }), reply.end());
}

std::string refusal(std::string_view message, std::string_view fix) {
  std::string out = "{";
  addText(out, "refused", message);
  if (!fix.empty()) addText(out, "fix", fix);
  return closeObject(out);
}

}  // namespace tvu::mcp
