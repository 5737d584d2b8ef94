// tavlo-mcp-serve --live: the application's assistant server over stand-in
// project windows, for tests and automation.
#pragma once

#include <atomic>
#include <iosfwd>
#include <span>
#include <string>

namespace tavlo_mcp_serve {

inline constexpr const char* kLiveUsage =
    "usage: tavlo-mcp-serve --live [--folder DIR] [--allow CLIENT]... [--ask allow|deny|none] "
    "[--open-ask allow|session|deny|none] [--home LIST.json] [--snippets LIST.json] [--confirm yes|no] "
    "[--pictures DIR] [--save] PROJECT...\n";

// Runs the live server (arguments after "--live") until the input ends or
// `quit` is set. Input lines are commands: "new-token" gives the server a new
// token; "undo N", "stop N" and "picture N" act on window N (in the order the
// windows opened) as the application's Undo, its "ai.stop" and a look at the
// window would, each answered by a line on `out`. Every window's activity pass
// runs every 0.25 s; what a window would tell the person goes to `err`.
// Returns the exit status.
int runLiveServe(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>* quit = nullptr);

}  // namespace tavlo_mcp_serve
