// tavlo-mcp-serve: a project's assistant tool server as a stdio MCP server, for
// tests and automation. One game and one server over the project; each line of
// input is one message, each answer one line of output.
#pragma once

#include <atomic>
#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace tavlo_mcp_serve {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs one command line (without the program name) over the given streams until
// the input ends. Returns the exit status.
// With "--live" first, the live server, which also stops when `quit` is set.
int runMcpServe(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
                const std::atomic<bool>* quit = nullptr);

}  // namespace tavlo_mcp_serve
