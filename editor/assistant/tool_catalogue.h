// The fixed catalogue of the tool server: every tool's name, its description
// for the assistant model and its input schema, in the order tools/list gives
// them, with the family of tools that carries each out.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tvu::mcp {

// Who carries a tool out; the dispatcher routes by it.
enum class ToolFamily : uint8_t {
  Files,      // project and file tools, on the work session
  NewFiles,   // new files and project settings, on the work session
  Mechanics,  // mechanics, on the work session
  Packs,      // asset packs and credits
  Run,        // the headless run
  Debugger,   // time travel: always the person's own session
  Corpus,     // the docs and snippets
};

struct Tool {
  std::string_view name;
  std::string_view description;
  std::string_view inputSchema;  // compact JSON text
  ToolFamily family;
};

// The save tool: offered only while the host lends the server a save hook.
inline constexpr std::string_view kSaveTool = "save";

std::span<const Tool> toolCatalogue();
// The row of that exact name (names compare case-sensitively), or null.
const Tool* findTool(std::string_view name);

}  // namespace tvu::mcp
