// The file-list commands of tavlo-project, through the files and import
// families as the editor's host calls them, saved by the autosave timer.
#include "tools/tavlo-project/file_commands.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "editor/project/game_handle.h"
#include "formats/picture_decode.h"
#include "formats/project_limits.h"
#include "tools/tavlo-project/project_tool.h"
#include "platform/files/bounded_read.h"
#include "platform/files/write_failure.h"

namespace tavlo_project {
namespace {

// How often the save loop asks the timer whether a save is due, as a host's tick does.
constexpr std::chrono::milliseconds kSavePoll{250};

// Seconds on the steady clock, which has no meaning as a time of day. The timer needs only
// differences, and a change of the system's clock cannot move a save.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Refreshes the list before printing it, so that the lines show the files as the command left
// them.
void printIds(TVUGame* game, std::ostream& out) {
  tvu::ProjectFiles& files = tvu::sessionOf(game)->projectFiles();
  files.refresh();
  for (const tvu::ProjectFiles::Entry& entry : files.entries) out << entry.id << " " << entry.name << "\n";
}

// The names keep their order, and the command gives them their meaning: for rename the first is
// the file and the second its new base name, for import they are paths outside the project.
struct FileOptions {
  std::vector<std::string> names;
  std::string save;
  bool undo = false;
  std::string wrong;  // what does not fit, naming the argument; empty when all do
};

// Stops at the first argument that does not fit. "a.py --save out.tavlo" gives the name a.py and
// the save target out.tavlo. A second --save replaces the first, and --undo where it is not
// allowed falls through to the unknown options.
FileOptions readOptions(std::span<const std::string> arguments, bool undoAllowed) {
  FileOptions options;
  for (size_t i = 0; i < arguments.size() && options.wrong.empty(); ++i) {
    if (arguments[i] == "--save" && i + 1 < arguments.size()) {
      options.save = arguments[++i];
    } else if (arguments[i] == "--save") {
      options.wrong = "--save needs OUT.tavlo";
    } else if (arguments[i] == "--undo" && undoAllowed) {
      options.undo = true;
    } else if (arguments[i].starts_with("--")) {
      options.wrong = "unknown option '" + arguments[i] + "'";
    } else {
      options.names.push_back(arguments[i]);
    }
  }
  return options;
}

// What the command's file names lack or have too many of; empty when they fit.
std::string countFault(const std::string& command, const FileOptions& options) {
  // A command not named below gets no fault, so isFileCommand has to sort those out first.
  const size_t count = options.names.size();
  if (command == "ids" && count > 0) return "ids takes PROJECT alone, not also '" + options.names[0] + "'";
  if (command == "ids" && !options.save.empty()) return "ids takes no --save";
  if (command == "rename" && count != 2) return "rename needs PROJECT NAME NEWBASE";
  if (command == "duplicate" && count != 1) return "duplicate needs PROJECT NAME";
  if (command == "delete" && count == 0) return "delete needs PROJECT NAME...";
  if (command == "import" && count == 0) return "import needs PROJECT FILE...";
  return {};
}

// The edit was made now: the timer decides when the save is due, and the
// archive goes through the atomic write.
int save(TVUGame* game, const std::string& target, std::ostream& out, std::ostream& err) {
  // The timer lives for this one save. The loop blocks until it says the save is due, which can be
  // noticed up to about one poll late.
  TVUAutosave* timer = tvu_autosave_create();
  tvu_autosave_changed(timer, now());
  while (!tvu_autosave_due(timer, now())) std::this_thread::sleep_for(kSavePoll);
  // The generation names this write to the timer and goes back to it with either outcome.
  const uint32_t generation = tvu_autosave_begin(timer);
  uint32_t length = 0;
  const uint8_t* archive = tvu_game_archive(game, &length);
  errno = 0;
  const bool written = archive != nullptr && tvu_write_file_atomic(target.c_str(), archive, length);
  // Kept at once, because the timer calls below may change errno before the message is made.
  const int error = errno;
  if (written) {
    tvu_autosave_written(timer, generation);
  } else {
    tvu_autosave_failed(timer, generation, now());
  }
  tvu_autosave_destroy(timer);
  if (!written) {
    err << "tavlo-project: " << tavlo_files::cannotWriteText(target, error) << "\n";
    return kExitFailed;
  }
  out << "saved " << target << "\n";
  return kExitDone;
}

// Hands each file to one batch, supplies decoded pixels where the batch asks for them, then ends
// the batch and prints what was added and its report. The batch is freed last, since the names and
// the report are read from it.
int importFiles(TVUGame* game, const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  TVUImport* batch = tvu_import_begin(game);
  for (const std::string& path : paths) {
    std::vector<uint8_t> bytes;
    const bool read =
        tavlo_files::readFileBounded(path, tvu::kMaxProjectBytes, bytes) == tavlo_files::ReadOutcome::Read;
    // An empty vector may give a null pointer, which would look like an unreadable file. An empty
    // file is therefore handed over as this byte's address with length 0.
    static const uint8_t kNoBytes = 0;
    // A file the host cannot read is handed over as null bytes of length 1.
    const int answer = read ? tvu_import_file(batch, path.c_str(), bytes.empty() ? &kNoBytes : bytes.data(),
                                              static_cast<uint32_t>(bytes.size()))
                            : tvu_import_file(batch, path.c_str(), nullptr, 1);
    // The answer 2 asks for the picture's pixels. They must follow even when decoding fails, then
    // as null with a size of 0 by 0.
    if (answer != 2) continue;
    const std::optional<DecodedPicture> picture = decodePicture(bytes);
    if (picture) {
      tvu_import_pixels(batch, path.c_str(), picture->rgba.data(), static_cast<int>(picture->width),
                        static_cast<int>(picture->height));
    } else {
      tvu_import_pixels(batch, path.c_str(), nullptr, 0, 0);
    }
  }
  const int added = tvu_import_end(batch);
  for (int i = 0; i < added; ++i) out << "added " << tvu_import_added(batch, i) << "\n";
  const std::string report = tvu_import_report(batch);
  if (!report.empty()) out << report << "\n";
  tvu_import_free(batch);
  // An import that took none of its files did not do what it was asked.
  if (added == 0) {
    err << "tavlo-project: no file was imported\n";
    return kExitRefused;
  }
  return kExitDone;
}

}  // namespace

// A command added here also needs its count in countFault and its branch in runFileCommand;
// without them it would accept any number of names and merely print the ids.
bool isFileCommand(const std::string& command) {
  return command == "ids" || command == "rename" || command == "duplicate" || command == "delete" ||
         command == "import";
}

// Needs no open game, so a bad command line can be refused first. `arguments` must hold at least
// the command. A wrong option is reported before a wrong number of names.
bool fileCommandFits(std::span<const std::string> arguments, std::ostream& err) {
  const FileOptions options = readOptions(arguments.subspan(1), arguments[0] == "rename");
  const std::string wrong = options.wrong.empty() ? countFault(arguments[0], options) : options.wrong;
  if (wrong.empty()) return true;
  usageError(wrong, err);
  return false;
}

// Expects arguments that fileCommandFits has accepted: the names are indexed without a check, and
// a fault found by readOptions is not looked at again. A refused rename, duplicate or delete
// returns early, with no list printed and nothing saved.
int runFileCommand(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  const std::string& command = arguments[0];
  const FileOptions options = readOptions(arguments.subspan(1), command == "rename");
  tvu::ProjectFiles& files = tvu::sessionOf(game)->projectFiles();
  int status = kExitDone;
  if (command == "rename") {
    const char* refusal = tvu_files_rename_refusal(game, options.names[0].c_str(), options.names[1].c_str());
    if (*refusal != '\0') {
      out << refusal << "\n";
      return kExitRefused;
    }
    if (!files.byName(options.names[0])) {
      err << "tavlo-project: no project file " << options.names[0] << "\n";
      return kExitRefused;
    }
    // Undone only if the rename took place, so that no other step is taken back. The list and the
    // save below then show the state after the undo.
    if (tvu_files_rename(game, options.names[0].c_str(), options.names[1].c_str()) && options.undo) {
      tvu_files_undo(game);
    }
  } else if (command == "duplicate") {
    if (files.duplicateFile(options.names[0]).empty()) {
      err << "tavlo-project: cannot duplicate " << options.names[0] << "\n";
      return kExitRefused;
    }
  } else if (command == "delete") {
    if (!files.deleteFiles(options.names)) {
      err << "tavlo-project: cannot delete these files\n";
      return kExitRefused;
    }
  } else if (command == "import") {
    status = importFiles(game, options.names, out, err);
  }
  // ids has no branch above and does its whole work here. An import that added nothing still
  // prints the list, but its status keeps the save from running.
  printIds(game, out);
  if (!options.save.empty() && status == kExitDone) status = save(game, options.save, out, err);
  return status;
}

}  // namespace tavlo_project
