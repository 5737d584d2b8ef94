// The fixed catalogue of the tool server: every tool's name, its description
// for the assistant model and its input schema, in the order tools/list gives
// them, with the family of tools that carries each out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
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

// Where a description speaks of the snippets a server holds, which the host
// hands in at run time: " 40" (nothing without snippets), and a call of the
// snippet tool on the first of them (the list's call without any).
inline constexpr std::string_view kSnippetCountMark = "<snippet count>";
inline constexpr std::string_view kSnippetExampleMark = "<snippet example>";
// The tool's description with those marks filled in from the snippets' ids.
std::string toolDescription(const Tool& tool, std::span<const std::string> snippetIds);
// The row of that exact name (names compare case-sensitively), or null.
const Tool* findTool(std::string_view name);

}  // namespace tvu::mcp
