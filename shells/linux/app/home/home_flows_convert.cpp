// Converting a project between one ".tavlo" file and a project folder from
// the home screen: beside the source first, then wherever the person picks.
#include <cstdio>
#include <filesystem>

#include "editor/capi/tvu_home.h"
#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/app/home/home_flows.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/host/conversion_left.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_app {
namespace {

// tvu_home_show_converted's kinds.
constexpr std::uint32_t kBecameFile = 1;
constexpr std::uint32_t kBecameFolder = 2;

// Writes the other form of the project at `target`; false when nothing was made.
bool convertTo(const std::string& source, bool fromFolder, const std::string& target) {
  if (fromFolder) {
    // The project archive of the folder's files, as a saved project is written
    // (a game package is the exporter's and would not open as a project).
    if (tavlo_files::pathExists(target)) return false;
    // An existing target has been refused by now, also when the person picked it in the panel, so
    // the write below does not replace another project.
    const auto files = tavlo_host::HostProjectFolder::content(source);
    if (!files.has_value()) return false;
    const auto packed = tavlo_host::HostProjectFolder::archive(*files);
    return packed.has_value() && tavlo_files::replaceFileAtomically(target.c_str(), *packed);
  }
  tavlo_host::Bytes bytes;
  // A file that is larger than kLargestProject, 2^31 bytes, or that cannot be read ends the
  // conversion before anything is written.
  if (tavlo_files::readFileBounded(source, kLargestProject, bytes) != tavlo_files::ReadOutcome::Read) return false;
  const auto content = tavlo_host::HostProjectFolder::contentOfArchive(bytes);
  if (!content.has_value()) return false;
  // write returns a value when it fails and nothing when it succeeds, hence the negation.
  return !tavlo_host::HostProjectFolder::write(content->files, target).has_value();
}

}  // namespace

// The source's form decides the result's: a folder "My.Game" aims at "My.Game.tavlo" beside it,
// and a file "My.Game.tavlo" at a folder "My.Game". The folder's name is used whole, since a dot
// in it starts no extension; the file loses only its last one.
std::string HomeFlows::convertTarget(const std::string& path) {
  const std::string parent = tavlo_files::parentOf(path);
  const std::filesystem::path name = tavlo_files::lastComponentOf(path);
  if (tavlo_host::HostProjectFolder::isDirectory(path)) {
    return tavlo_host::HostProjectFolder::freeSibling(parent, name.string(), ".tavlo");
  }
  return tavlo_host::HostProjectFolder::freeSibling(parent, name.stem().string(), "");
}

void HomeFlows::convert(const HomeAction& action) { convertFromHome(action.name); }

void HomeFlows::convertFromHome(const std::string& path, ConvertDone done) {
  const std::string url = standardized(path);
  if (projects_.sessions && projects_.convertProject) {
    // A project open in a window is converted through its session, not from what is on disk. The
    // result goes straight to `done`; convertEnded is not reached, so nothing is recorded or
    // beeped here.
    for (const auto& session : projects_.sessions()) {
      if (session->url.has_value() && standardized(*session->url) == url) {
        const std::optional<std::string> made = projects_.convertProject(*session);
        if (done) done(made);
        return;
      }
    }
  }
  std::string source = url;
  tavlo_host::HostRecents& recents = actions_.places().sharedRecents();
  // A recent project may resolve to another place than the one asked for. `source` is then where
  // it is read, while `url` keeps the asked name; their difference later tells that access to
  // `source` has to be ended.
  if (recents.contains(url)) {
    const auto place = recents.resolve(url);
    if (place.kind == tavlo_host::HostRecents::Place::Kind::Here) source = place.url;
  }
  const bool fromFolder = tavlo_host::HostProjectFolder::isDirectory(source);
  // Asked before anything is written. Declining gives `done` no place but, unlike a failure,
  // neither logs nor beeps; access is ended here because convertEnded is not reached.
  if (!convertsWhole(source, fromFolder)) {
    if (source != url) recents.stopAccessing(source);
    if (done) done(std::nullopt);
    return;
  }
  const std::string target = convertTarget(source);
  if (convertTo(source, fromFolder, target)) {
    convertEnded(path, source, url, fromFolder, target, done);
    return;
  }
  if (!services_.savePanel) {
    convertEnded(path, source, url, fromFolder, std::nullopt, done);
    return;
  }
  // A second place, which the person picks, starting from the one that failed.
  HomePanelRequest request;
  request.folder = tavlo_files::parentOf(target);
  request.name = tavlo_files::lastComponentOf(target);
  // The answer may come after this function has returned, so everything is captured by value and
  // `this` is used only once `alive_` is known to stand. Access to `source` lasts until
  // convertEnded, as the second try reads it again.
  services_.savePanel(request, [this, alive = std::weak_ptr<bool>(alive_), path, source, url, fromFolder,
                                done](const std::optional<std::string>& chosen) {
    if (alive.expired()) return;
    // A cancelled panel gives no place and ends like a failed write, with the log line and the
    // beep.
    const bool made = chosen.has_value() && convertTo(source, fromFolder, *chosen);
    convertEnded(path, source, url, fromFolder, made ? chosen : std::nullopt, done);
    // The answer comes after the action's own reload.
    actions_.reload();
  });
}

bool HomeFlows::convertsWhole(const std::string& source, bool fromFolder) {
  std::vector<std::string> left;
  if (fromFolder) {
    left = tavlo_host::leftByPacking(source);
  } else {
    tavlo_host::Bytes bytes;
    // An unreadable archive leaves the list empty and so counts as whole; convertTo reads it again
    // and reports the failure.
    if (tavlo_files::readFileBounded(source, kLargestProject, bytes) == tavlo_files::ReadOutcome::Read) {
      left = tavlo_host::leftByUnpacking(bytes);
    }
  }
  // With no way to ask, the conversion goes on even if it leaves something behind.
  if (left.empty() || !services_.ask) return true;
  const tavlo_host::ConversionQuestion question = tavlo_host::leftBehindQuestion(left, !fromFolder, source);
  return services_.ask(question.message, question.info, question.buttons) == tavlo_host::kConvertAnyway;
}

// The common end of the conversions tried here, made or not: it ends access to a resolved source,
// reports the result and calls `done` last, when the recents and the home view are already up to
// date.
void HomeFlows::convertEnded(const std::string& path, const std::string& source, const std::string& url,
                             bool fromFolder, const std::optional<std::string>& made, const ConvertDone& done) {
  tavlo_host::HostRecents& recents = actions_.places().sharedRecents();
  if (source != url) recents.stopAccessing(source);
  if (!made.has_value()) {
    std::fprintf(stderr, "Tavlo shell: convert %s failed\n", path.c_str());
    beep();
  } else {
    recents.record(*made);
    const std::string shown = standardized(*made);
    // The kind names what the project became, so a folder source gives kBecameFile. The temporary
    // names live until the call returns, so the view must not be assumed to own these pointers
    // afterwards.
    tvu_home_show_converted(actions_.view(), fromFolder ? kBecameFile : kBecameFolder, shown.c_str(),
                            tavlo_files::lastComponentOf(shown).c_str(), tavlo_files::lastComponentOf(source).c_str());
  }
  if (done) done(made);
}

}  // namespace tavlo_app
