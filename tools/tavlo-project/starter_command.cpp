// A new project folder made from a starter through the request the New Project
// sheet sends, by the host's own new-project path.
#include "tools/tavlo-project/starter_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "shells/linux/host/host_home.h"
#include "shells/linux/host/project_folder.h"
#include "tools/tavlo-project/file_commands.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project {
namespace {

using tavlo_host::HostHome;

// Makes a project folder from a starter, or lists the starters and art looks. newFromStarter
// answers a lone "--list" itself; otherwise read checks the shape of the arguments, and the ids
// are then checked against the lists HostHome gives. From there each step feeds the next: request
// and source, the project made from them, its unpacked files, the folder. Writing the folder comes
// last, after the other steps have succeeded.
std::string joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// What read could take from the words alone; the ids are not yet known to exist. An empty title
// means that newFromStarter takes the folder's name.
struct StarterOptions {
  std::string folder;
  std::string starter;
  std::string look;
  std::string title;
};

// The starter options; none, with what does not fit in `wrong`, when they do not.
std::optional<StarterOptions> read(std::span<const std::string> arguments, std::string& wrong) {
  // The folder must come first, so "--starter ID g" is refused as lacking one. A lone "--list" has
  // been answered before this; only one with further words gets its own message.
  if (arguments.empty() || arguments[0].empty() || arguments[0].starts_with("--")) {
    wrong = arguments.size() > 1 && arguments[0] == "--list" ? "new --list takes nothing more"
                                                             : "new needs a FOLDER";
    return std::nullopt;
  }
  // The first look listed is the default, so artLooks must not be empty.
  StarterOptions options{arguments[0], {}, HostHome::artLooks().front(), {}};
  for (std::size_t i = 1; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    if (option != "--starter" && option != "--art" && option != "--title") {
      // A bare word where an option should stand is taken for a second folder: "a b --starter ID"
      // is told that 'b' is one too many.
      wrong = option.starts_with("--") ? "unknown option '" + option + "'"
                                       : "new takes one FOLDER, not also '" + option + "'";
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      wrong = option + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[i + 1];
    if (option == "--starter") {
      options.starter = value;
    } else if (option == "--art") {
      options.look = value;
    } else {
      options.title = value;
    }
  }
  // isStarterCommand also accepts "g --art flat", which names no starter; that is the case the
  // message speaks of.
  if (options.starter.empty()) {
    wrong = "--art needs --starter ID";
    return std::nullopt;
  }
  return options;
}

}  // namespace

// Looks at every word, wherever it stands, and leaves order and values to read. "--title" alone
// does not make it a starter command.
bool isStarterCommand(std::span<const std::string> arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& a) { return a == "--starter" || a == "--art" || a == "--list"; });
}

int newFromStarter(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> starters = HostHome::starterIds();
  const std::vector<std::string> looks = HostHome::artLooks();
  if (arguments.size() == 1 && arguments[0] == "--list") {
    out << "starters: " << joined(starters) << "\nart: " << joined(looks) << "\n";
    return kExitDone;
  }
  std::string wrong;
  std::optional<StarterOptions> options = read(arguments, wrong);
  if (!options) return usageError(wrong, err);
  if (std::find(starters.begin(), starters.end(), options->starter) == starters.end()) {
    err << "tavlo-project: no starter is called \u201c" << options->starter << "\u201d; the starters are "
        << joined(starters) << "\n";
    return kExitUsage;
  }
  if (std::find(looks.begin(), looks.end(), options->look) == looks.end()) {
    err << "tavlo-project: no art look is called \u201c" << options->look << "\u201d; the looks are " << joined(looks)
        << "\n";
    return kExitUsage;
  }
  std::error_code error;
  // Made absolute and normal so that the last component is a real name: "." inside /work/g becomes
  // "/work/g/", and without its slash gives the title "g".
  std::string where = std::filesystem::absolute(options->folder, error).lexically_normal().string();
  // "g/" names the folder "g", not an empty last component.
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  if (options->title.empty()) options->title = std::filesystem::path(where).filename().string();

  const std::optional<std::string> request = HostHome::starterRequest(options->starter, options->look, options->title);
  const std::optional<tavlo_host::Bytes> source = HostHome::source(HostHome::kStarterRoute, options->starter);
  if (!request || !source) {
    err << "tavlo-project: the starter " << options->starter << " is not installed\n";
    return kExitFailed;
  }
  const auto made = HostHome::newProject(*source, request, HostHome::origin(HostHome::kStarterRoute, options->starter));
  auto content = made ? tavlo_host::HostProjectFolder::contentOfArchive(made->bytes) : std::nullopt;
  if (!content) {
    err << "tavlo-project: the starter " << options->starter << " could not be made into a project\n";
    return kExitFailed;
  }
  // A value here is the failure, so this branch is the refusal, for instance of a folder that
  // exists already; an empty result means the files were written.
  if (const auto failed = tavlo_host::HostProjectFolder::write(content->files, where)) {
    err << "tavlo-project: " << failed->description() << "\n";
    return kExitRefused;
  }
  out << "A new game in " << options->folder << ": run it with tavlo-run " << options->folder << "\n";
  return kExitDone;
}

}  // namespace tavlo_project
