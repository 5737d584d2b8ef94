// The export command over the host's export build.
#include "tools/tavlo-project/export_command.h"

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/write_failure.h"
#include "shells/linux/host/host_export.h"
#include "tools/tavlo-project/export_identity.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project {
namespace {

// The kind of export, as the first argument of HostExport::build.
constexpr std::uint32_t kWebExport = 0;
constexpr std::uint32_t kWindowsExport = 1;

}  // namespace

// Checks the arguments before anything is read, then takes the project's archive, makes sure of
// its id, builds and writes. Each failure returns before the target is touched.
int exportProject(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) return usageError("export needs web or windows, PROJECT and OUT.zip", err);
  if (arguments[0] != "web" && arguments[0] != "windows") {
    return usageError("no export is called '" + arguments[0] + "' (web or windows)", err);
  }
  if (arguments.size() != 3) return usageError("export " + arguments[0] + " needs PROJECT and OUT.zip", err);
  const std::string& project = arguments[1];
  const std::string& target = arguments[2];
  ProjectArchive archive = projectArchive(project, err);
  if (archive.outcome == ProjectArchive::Outcome::NotAProject) {
    err << "tavlo-project: " << project << " is not a project\n";
    return kExitFailed;
  }
  if (archive.outcome == ProjectArchive::Outcome::Unopened) return kExitFailed;
  // This can write to the project itself: one without an id gets it stored in its settings or
  // archive. It must come before the build, which takes the id from these bytes.
  archive.bytes = identifiedArchive(project, std::move(archive.bytes));
  // The title the exporter falls back on: the project's name without its extension.
  std::filesystem::path path = std::filesystem::path(project).lexically_normal();
  // A trailing slash leaves no file name: "games/demo/" becomes "games/demo" and gives the name
  // "demo", as "demo.tavlo" does. The stem is taken for folders too, so a folder "demo.v2" is also
  // "demo".
  if (!path.has_filename()) path = path.parent_path();
  const std::string name = path.stem().string();
  const tavlo_host::HostExportBuild build =
      tavlo_host::HostExport::build(arguments[0] == "web" ? kWebExport : kWindowsExport, archive.bytes, name,
                                    std::chrono::system_clock::now());
  if (!build.zip) {
    err << "tavlo-project: " << build.error << "\n";
    return kExitExportRefused;
  }
  // Cleared so that the message below reports this write's error and not an older one.
  errno = 0;
  if (!tvu_write_file_atomic(target.c_str(), build.zip->data(), static_cast<uint32_t>(build.zip->size()))) {
    err << "tavlo-project: " << tavlo_files::cannotWriteText(target, errno) << "\n";
    return kExitFailed;
  }
  // Said before the game is given away; the export is made all the same.
  if (!build.warning.empty()) err << "tavlo-project: warning: " << build.warning << "\n";
  out << "exported " << build.game << " (" << build.zip->size() << " bytes) to " << target << "\n";
  return kExitDone;
}

}  // namespace tavlo_project
