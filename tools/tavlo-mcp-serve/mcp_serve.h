// tavlo-mcp-serve: a project's assistant tool server as a stdio MCP server, for
// tests and automation. One game and one server over the project; each line of
// input is one message, each answer one line of output.
#pragma once

#include <atomic>
#include <filesystem>
#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace tavlo_mcp_serve {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The project's title: its folder's name, or its archive's without ".tavlo".
inline std::string titleOf(const std::string& project) {
  std::filesystem::path path(project);
  if (!path.has_filename()) path = path.parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path.filename().string();
  return path.stem().string();
}

// Runs one command line (without the program name) over the given streams until
// the input ends. Returns the exit status.
// With "--live" first, the live server, which also stops when `quit` is set.
int runMcpServe(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
                const std::atomic<bool>* quit = nullptr);

// The usages of both servers, as --help prints them.
void printUsage(std::ostream& out);

}  // namespace tavlo_mcp_serve
