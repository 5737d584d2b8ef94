// The publish sheet's host side: its request words, its game and title, and
// the name a project exported from it is saved under.
#include "shells/linux/host/host_publish.h"

#include <algorithm>
#include <filesystem>

#include "shells/linux/host/host_session.h"

namespace tavlo_host::host_publish {
namespace {

// Translates the publish sheet's requests between words and values, gives the sheet its project
// and name, and forms the file name for a saved project. set() gets the name from gameName(),
// which runs the session's archive through a short-lived web exporter and falls back to the
// session's own title at each step that yields nothing.
struct Word {
  Request request;
  const char* text;
};

// Both directions search this table. A request without a row would never come out of requestOf(),
// and textOf() would answer "" for it.
constexpr Word kWords[] = {
    {Request::signIn, "sign-in"},   {Request::exportWeb, "export-web"}, {Request::exportProject, "export-project"},
    {Request::copyLink, "copy-link"}, {Request::openPage, "open-page"}, {Request::cover, "cover"},
    {Request::done, "done"},
};

// A title saved under when the project has none.
constexpr const char* kUntitled = "Tavlo";
constexpr const char* kProjectExtension = ".tavlo";

}  // namespace

std::optional<Request> requestOf(std::string_view text) {
  for (const Word& w : kWords) {
    if (text == w.text) return w.request;
  }
  return std::nullopt;
}

const char* textOf(Request request) {
  for (const Word& w : kWords) {
    if (w.request == request) return w.text;
  }
  return "";
}

void set(TVUViewHandle* view, HostSession* session) {
  if (session == nullptr) {
    // Both are cleared, so nothing of an earlier session stays in the view.
    tvu_view_publish_set_project(view, nullptr);
    tvu_view_publish_set_game(view, "");
    return;
  }
  tvu_view_publish_set_project(view, session->game());
  tvu_view_publish_set_game(view, gameName(*session).c_str());
}

std::string gameName(HostSession& session) {
  const std::optional<std::vector<std::uint8_t>> archive = session.archive();
  if (!archive) return session.title;
  TVUExport* exporter = tvu_export_create(TVU_EXPORT_WEB);
  if (exporter == nullptr) return session.title;
  tvu_export_set_name(exporter, session.title.c_str());
  tvu_export_set_project(exporter, archive->data(), static_cast<uint32_t>(archive->size()));
  // Copied into a string before the exporter is destroyed, so the title does not depend on its
  // memory.
  std::string title = tvu_export_title(exporter);
  tvu_export_destroy(exporter);
  return title.empty() ? session.title : title;
}

std::string projectFileName(const std::optional<std::string>& url, const std::string& title) {
  // Only the last extension goes: "/a/My.Game.tavlo" gives "My.Game", then "My.Game.tavlo". A
  // title is taken whole, so "A/B: C" becomes "A-B- C.tavlo".
  std::string base = url ? std::filesystem::path(*url).stem().string() : title;
  if (base.empty()) return std::string(kUntitled) + kProjectExtension;
  std::replace(base.begin(), base.end(), '/', '-');
  std::replace(base.begin(), base.end(), ':', '-');
  return base + kProjectExtension;
}

std::string projectFileName(const HostSession& session) { return projectFileName(session.url, session.title); }

}  // namespace tavlo_host::host_publish
