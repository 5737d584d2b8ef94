// The commands of tavlo-project over the game family of the C interface.
#include "tools/tavlo-project/project_tool.h"

#include "tools/tavlo-project/export_command.h"
#include "tools/tavlo-project/file_commands.h"
#include "tools/tavlo-project/inspect_command.h"
#include "tools/tavlo-project/new_command.h"
#include "tools/tavlo-project/run_command.h"
#include "tools/tavlo-project/starter_command.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "editor/project/game_handle.h"
#include "editor/capi/scratch_game.h"
#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "editor/project/asset_index.h"
#include "formats/project_limits.h"
#include "platform/zip/zip_archive.h"
#include "platform/files/bounded_read.h"
#include "platform/files/write_failure.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/project_folder.h"
#include "tools/tavlo-run/project_files.h"

namespace tavlo_project {
namespace {

// Printed both after a usage error and by --help. A new command needs its line here as well as its
// name and its branch in runProjectTool.
constexpr const char* kUsage =
    "usage: tavlo-project new FOLDER [--title TITLE]\n"
    "       tavlo-project new FOLDER --starter ID [--art LOOK] [--title TITLE]\n"
    "       tavlo-project new --list\n"
    "       tavlo-project files PROJECT\n"
    "       tavlo-project archive PROJECT OUT.tavlo\n"
    "       tavlo-project unpack ARCHIVE FOLDER\n"
    "       tavlo-project ids PROJECT\n"
    "       tavlo-project assets PROJECT\n"
    "       tavlo-project rename PROJECT NAME NEWBASE [--undo] [--save OUT.tavlo]\n"
    "       tavlo-project duplicate PROJECT NAME [--save OUT.tavlo]\n"
    "       tavlo-project delete PROJECT NAME... [--save OUT.tavlo]\n"
    "       tavlo-project import PROJECT FILE... [--save OUT.tavlo]\n"
    "       tavlo-project run PROJECT [--ticks N] [--save OUT.tavlo] [--picture OUT.png] [--scale N] [--show F]\n"
    "       tavlo-project inspect PROJECT ENTITY [--ticks N]\n"
    "       tavlo-project export web|windows PROJECT OUT.zip\n"
    "PROJECT is a .tavlo project archive or a project folder.\n";

// A game session owned for one command. Its game is given the application's
// files the editor gives every game (the installed General MIDI font).
struct Game : tvu::ScratchGame {
  // The base class has made the handle by the time this body runs, so the resource reader is set
  // before openProject adds a file.
  Game() { tvu_game_set_resources(handle, &tavlo_host::HostGame::readResource, nullptr); }
};

// How addArchiveFile and addFolder tell openProject what happened. Unreadable and Refused come
// with a reason in `why`; NotAnArchive leaves it empty, and openProject words that message itself.
enum class Opened { Done, Unreadable, NotAnArchive, Refused };

// Every check comes before the one call that changes the game, so an archive that fails here has
// put no files into it.
Opened addArchiveFile(TVUGame* game, const std::filesystem::path& path, std::string& why) {
  std::vector<uint8_t> bytes;
  const tavlo_files::ReadOutcome read = tavlo_files::readFileBounded(path, tvu::kMaxProjectBytes, bytes);
  if (read != tavlo_files::ReadOutcome::Read) {
    why = tavlo_files::readFailureText(path, read, tvu::kMaxProjectBytes);
    return Opened::Unreadable;
  }
  // An archive with no readable file is still an archive; only bytes that are
  // none at all are refused, and an archive that holds a name twice.
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(bytes);
  if (!zip) return Opened::NotAnArchive;
  if (const std::optional<std::string> twice = zip->repeatedName()) {
    why = path.string() + ": " + tavlo_zip::repeatedNameText(*twice);
    return Opened::Refused;
  }
  // Entries left out while the archive is read are no failure here; listFiles asks the game for
  // them afterwards.
  tvu_game_add_archive(game, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  return Opened::Done;
}

// A folder's files all belong to the project, those in subfolders too, as the
// files of an archive do.
Opened addFolder(TVUGame* game, const std::filesystem::path& path, std::string& why) {
  const tavlo_run::ProjectLoad load = tavlo_run::loadProjectFiles(path);
  // The folder is loaded as a whole first, so a failed load leaves the game without a part of its
  // files.
  if (!load.ok) {
    why = path.string() + ": " + load.error;
    return Opened::Unreadable;
  }
  tvu::game::Session* session = tvu::sessionOf(game);
  // Null bytes would remove the file: an empty one is set from a byte that is not read.
  static const uint8_t kNoBytes = 0;
  for (const auto& [name, bytes] : load.files) {
    tvu_game_set_file(game, name.c_str(), bytes.empty() ? &kNoBytes : bytes.data(),
                      static_cast<uint32_t>(bytes.size()));
    // Only names with a folder part are noted in the session: "art/ball.png" is, "ball.png" is
    // not.
    if (name.find('/') != std::string::npos) session->archiveFolderFiles.insert(name);
  }
  return Opened::Done;
}


// Prints one line per file as its length and name, such as "120 main.py", then the entries left
// out, the project's needs, and a "newer" line if there is one.
int listFiles(const std::string& project, std::ostream& out, std::ostream& err) {
  Game game;
  if (!openProject(game.handle, project, err)) return kExitFailed;
  const int count = tvu_game_file_count(game.handle);
  for (int i = 0; i < count; ++i) {
    const char* name = tvu_game_file_name(game.handle, i);
    uint32_t length = 0;
    // Called for the length alone; the bytes it returns are not used.
    tvu_game_file(game.handle, name, &length);
    out << length << " " << name << "\n";
  }
  // What reading an archive left out is listed too, never dropped unsaid.
  for (int i = 0; i < tvu_game_left_entry_count(game.handle); ++i) {
    out << "left " << tvu_game_left_entry(game.handle, i) << " (" << tvu_game_left_entry_reason(game.handle, i)
        << ")\n";
  }
  const tvu::needs::Need& need = tvu::sessionOf(game.handle)->projectNeeds();
  out << "needs " << need.version;
  if (!need.why.empty()) out << " " << need.why;
  out << "\n";
  // A null result means there is nothing to tell, and the line is left out.
  if (const char* newer = tvu_game_newer_tavlo(game.handle)) out << "newer " << newer << "\n";
  return kExitDone;
}

// One asset's facts, as the index holds them for its kind.
std::string factsOf(const tvu::assets::Asset& asset) {
  using tvu::assets::Kind;
  // Worked out ahead of the switch because both images and fonts print it.
  const std::string size = std::to_string(asset.width) + "x" + std::to_string(asset.height);
  std::string facts;
  switch (asset.kind) {
    case Kind::Image:
      facts = size + " grid " + std::to_string(asset.gridSize) + " clips " + std::to_string(asset.clips.size());
      break;
    case Kind::Sound: {
      char seconds[32];
      // snprintf cuts the text to the buffer instead of writing past it. A sound of 1.5 seconds
      // gives "1.500s".
      std::snprintf(seconds, sizeof seconds, "%.3fs", static_cast<double>(asset.seconds));
      facts = seconds;
      if (!asset.bank.empty()) facts += " bank " + asset.bank;
      break;
    }
    case Kind::Music:
      facts = asset.format;
      break;
    case Kind::Font:
      facts = "size " + std::to_string(asset.fontSize) + " line " + std::to_string(asset.lineHeight) + " " + size;
      break;
    case Kind::Tilemap:
      // The map's size in cells comes first, then the size of one cell: 20 columns and 12 rows of
      // 16 by 16 cells give "20x12 cells 16x16 image " and the image's name.
      facts = std::to_string(asset.columns) + "x" + std::to_string(asset.rows) + " cells " +
              std::to_string(asset.cellWidth) + "x" + std::to_string(asset.cellHeight) + " image " + asset.image;
      break;
  }
  if (!asset.folder.empty()) facts += " folder " + asset.folder;
  return facts;
}

int listAssets(const std::string& project, std::ostream& out, std::ostream& err) {
  Game game;
  if (!openProject(game.handle, project, err)) return kExitFailed;
  tvu::assets::AssetIndex index;
  // The index is filled from the session, so this has to follow openProject; before it there would
  // be no project files to index.
  index.sync(tvu::sessionOf(game.handle));
  for (const tvu::assets::Asset& asset : index.assets) {
    out << tvu::assets::kindKey(asset.kind) << " " << asset.name << " ";
    // The built-in font has no file and no facts of its own.
    if (asset.builtIn) {
      out << "built-in\n";
      continue;
    }
    out << asset.file << " " << factsOf(asset) << "\n";
  }
  return kExitDone;
}

// Gives the host's refusals kExitRefused (1), which a script can tell from the kExitFailed (3) of
// a project that could not be read or written.
int refused(const tavlo_host::HostProjectFolder::Failure& failure, std::ostream& err) {
  err << "tavlo-project: " << failure.description() << "\n";
  return kExitRefused;
}

bool writeBytes(const std::string& target, const uint8_t* bytes, uint32_t length, std::ostream& err) {
  // An empty archive is never written: it would replace a project with nothing.
  errno = 0;
  // The tests run left to right, so null or empty bytes never reach the write. errno was cleared
  // just before so that an older error is not blamed on this target; for empty bytes the message
  // is made from 0.
  if (bytes == nullptr || length == 0 || !tvu_write_file_atomic(target.c_str(), bytes, length)) {
    err << "tavlo-project: " << tavlo_files::cannotWriteText(target, errno) << "\n";
    return false;
  }
  return true;
}

// Turns the outcome of projectArchive into an exit status. An outcome of Made can still carry no
// bytes, and writeBytes then refuses them, leaving the target as it was.
int writeArchive(const std::string& project, const std::string& target, std::ostream& err) {
  const ProjectArchive archive = projectArchive(project, err);
  if (archive.outcome == ProjectArchive::Outcome::NotAProject) {
    // The outcome carries no failure object, so one is built here to get the host's own wording
    // for a folder that is not a project.
    return refused({tavlo_host::HostProjectFolder::Failure::Kind::NotAProject, {}}, err);
  }
  // Nothing is printed here because openProject has already given the reason on `err`.
  if (archive.outcome == ProjectArchive::Outcome::Unopened) return kExitFailed;
  // The cast loses nothing: projectArchive keeps a folder's archive only up to UINT32_MAX bytes,
  // and a game's archive comes with a 32-bit length.
  return writeBytes(target, archive.bytes.data(), static_cast<uint32_t>(archive.bytes.size()), err) ? kExitDone
                                                                                                    : kExitFailed;
}

// Works on the bytes alone, without opening a game. A file that cannot be read or that repeats a
// name ends with kExitFailed, a refusal by the host's unpack with kExitRefused.
int unpackArchive(const std::string& archive, const std::string& folder, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = tavlo_files::readInputFile(archive, why, tvu::kMaxProjectBytes);
  if (!bytes) {
    err << "tavlo-project: " << why << "\n";
    return kExitFailed;
  }
  const std::optional<tavlo_zip::ZipArchive> zip = tavlo_zip::ZipArchive::open(*bytes);
  // Bytes that do not open as an archive skip this check and go on to unpack, whose own failure is
  // then reported.
  if (const std::optional<std::string> twice = zip ? zip->repeatedName() : std::nullopt) {
    err << "tavlo-project: " << archive << ": " << tavlo_zip::repeatedNameText(*twice) << "\n";
    return kExitFailed;
  }
  const auto unpacked = tavlo_host::HostProjectFolder::unpack(*bytes, folder);
  if (unpacked.failure) return refused(*unpacked.failure, err);
  // Entries left out do not change the status. Those in `left` are printed by name only, those in
  // `dropped` with their reason.
  for (const std::string& name : unpacked.left) out << "left " << name << "\n";
  for (const tavlo_host::HostProjectFolder::DroppedEntry& entry : unpacked.dropped) {
    out << "left " << entry.name << " (" << entry.why << ")\n";
  }
  return kExitDone;
}

}  // namespace

// A folder is archived straight from its content, without a game; anything else is opened in a
// game, which then writes the archive anew.
ProjectArchive projectArchive(const std::string& project, std::ostream& err) {
  ProjectArchive result;
  std::error_code error;
  // With the error code, a missing path counts as no directory instead of throwing. It then goes
  // to openProject below, which says that it cannot be read.
  if (std::filesystem::is_directory(project, error)) {
    // A folder is read as the host reads a project folder: its top-level content
    // files only, so side files and sub-folders stay out of the archive.
    const auto files = tavlo_host::HostProjectFolder::content(project);
    if (!files) {
      result.outcome = ProjectArchive::Outcome::NotAProject;
      return result;
    }
    auto archive = tavlo_host::HostProjectFolder::archive(*files);
    // Too large for a 32-bit count stays unwritten, as an empty archive does.
    if (archive && archive->size() <= UINT32_MAX) result.bytes = std::move(*archive);
    return result;
  }
  Game game;
  if (!openProject(game.handle, project, err)) {
    result.outcome = ProjectArchive::Outcome::Unopened;
    return result;
  }
  uint32_t length = 0;
  const uint8_t* archive = tvu_game_archive(game.handle, &length);
  // The bytes are copied while the game still exists, so the result does not depend on it after
  // the return.
  if (archive != nullptr) result.bytes.assign(archive, archive + length);
  return result;
}

// Writes exactly one message for each kind of failure and none on success. A path that is missing
// is tried as an archive file and so reported as unreadable.
bool openProject(TVUGame* game, const std::string& project, std::ostream& err, const char* tool) {
  const std::filesystem::path path(project);
  std::error_code error;
  std::string why;
  const Opened opened =
      std::filesystem::is_directory(path, error) ? addFolder(game, path, why) : addArchiveFile(game, path, why);
  if (opened == Opened::Unreadable) err << tool << ": cannot read " << why << "\n";
  if (opened == Opened::NotAnArchive) err << tool << ": " << project << " is not a project archive\n";
  if (opened == Opened::Refused) err << tool << ": " << why << "\n";
  return opened == Opened::Done;
}

// Returns the status so that a command can pass it on in one statement; the option readers ignore
// it and return no options instead.
int usageError(const std::string& wrong, std::ostream& err) {
  err << "tavlo-project: " << wrong << "\n" << kUsage;
  return kExitUsage;
}

void printUsage(std::ostream& out) { out << kUsage; }

// Checks go from cheap to costly: the command's name, the presence of a project, the arguments,
// and only then the opening. A mistyped option of a command that opens a game thus ends with
// kExitUsage before any project is read.
int runProjectTool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) return usageError("no command given", err);
  const std::string& command = arguments[0];
  const std::span<const std::string> rest = arguments.subspan(1);
  // This list has to agree with the branches below: a name added here without a branch would fall
  // through to the file commands at the end.
  const bool known = command == "new" || command == "export" || command == "files" || command == "assets" ||
                     command == "archive" || command == "unpack" || command == "run" || command == "inspect" ||
                     isFileCommand(command);
  if (!known) return usageError("unknown command '" + command + "'", err);
  // Every command but new and export names its project first.
  if (command != "new" && command != "export" && rest.empty()) return usageError(command + " needs a PROJECT", err);
  // Names the first argument too many: "files a b" gives "files takes PROJECT, not also 'b'". With
  // too few, as in "archive a", the message ends after "PROJECT OUT.tavlo", since rest[count] does
  // not exist then.
  auto takesExactly = [&](std::size_t count, const char* what) {
    if (rest.size() == count) return true;
    usageError(command + " takes " + what + (rest.size() > count ? ", not also '" + rest[count] + "'" : ""), err);
    return false;
  };
  // Comes before every branch, so it is done by the time any of them makes a Game.
  tvu::registerEditor();
  if (command == "new") return isStarterCommand(rest) ? newFromStarter(rest, out, err) : newProject(rest, out, err);
  if (command == "export") return exportProject(rest, out, err);
  if (command == "files") return takesExactly(1, "PROJECT") ? listFiles(rest[0], out, err) : kExitUsage;
  if (command == "assets") return takesExactly(1, "PROJECT") ? listAssets(rest[0], out, err) : kExitUsage;
  if (command == "archive") {
    return takesExactly(2, "PROJECT OUT.tavlo") ? writeArchive(rest[0], rest[1], err) : kExitUsage;
  }
  if (command == "unpack") {
    return takesExactly(2, "ARCHIVE FOLDER") ? unpackArchive(rest[0], rest[1], out, err) : kExitUsage;
  }
  if (command == "run") {
    // The project is skipped here, so the reader sees only the options after it.
    const std::optional<RunOptions> options = readRunOptions(rest.subspan(1), err);
    if (!options) return kExitUsage;
    Game game;
    if (!openProject(game.handle, rest[0], err)) return kExitFailed;
    return runGame(game.handle, *options, out, err);
  }
  if (command == "inspect") {
    const std::optional<InspectOptions> options = readInspectOptions(rest.subspan(1), err);
    // The reader has already named the mistake and printed the usage, so only the status is left
    // to return.
    if (!options) return kExitUsage;
    Game game;
    if (!openProject(game.handle, rest[0], err)) return kExitFailed;
    return inspectEntity(game.handle, *options, out, err);
  }
  // The file commands: their name, then what follows the project.
  std::vector<std::string> fileCommand = {command};
  // Drops the project from the middle: "rename P a b" becomes "rename", "a", "b", the form both
  // functions below expect.
  fileCommand.insert(fileCommand.end(), rest.begin() + 1, rest.end());
  // Has to come before runFileCommand, which expects arguments that fit.
  if (!fileCommandFits(fileCommand, err)) return kExitUsage;
  Game game;
  if (!openProject(game.handle, rest[0], err)) return kExitFailed;
  return runFileCommand(game.handle, fileCommand, out, err);
}

}  // namespace tavlo_project
