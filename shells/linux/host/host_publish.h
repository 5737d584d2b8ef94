// What the host needs for the publish sheet (view kind 83), which this build
// never opens: the requests the sheet sends, handing it its game and project,
// the game's title as exports name it, and the file name a project is saved
// under from the sheet. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/capi/tvu.h"

namespace tavlo_host {

class HostSession;

namespace host_publish {

// The sheet's requests (open requests of kind 17), by the words it sends.
enum class Request { signIn, exportWeb, exportProject, copyLink, openPage, cover, done };

// None for a text outside the table.
std::optional<Request> requestOf(std::string_view text);
const char* textOf(Request request);

// Hands the sheet the session's game and title; without a session, none and "".
void set(TVUViewHandle* view, HostSession* session);
// The title the exporter reads from the project, else the session's title.
std::string gameName(HostSession& session);
// The base of the project's file (its title when it has none) with "/" and ":"
// made "-", or "Tavlo" when empty, followed by ".tavlo".
std::string projectFileName(const std::optional<std::string>& url, const std::string& title);
std::string projectFileName(const HostSession& session);

}  // namespace host_publish
}  // namespace tavlo_host
