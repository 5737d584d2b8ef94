/*
 * Converts a saved project in four stages: flush its edits, choose a free name and a writer for
 * the other form, ask about what that form cannot hold, then write and move the session onto the
 * result. Packing reads the folder from disk, which is why the flush comes first, while unpacking
 * works from an archive built in memory. The last stage may run from a panel's answer after
 * convertProject has returned, so its callbacks own copies of what they need and hold the session
 * only weakly.
 */
#include "shells/linux/app/program/project_conversion.h"

#include <cstdio>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/host/conversion_left.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_program {
namespace {

using Failure = tavlo_host::HostProjectFolder::Failure;
// Writes the project's other form at a path; the failure, or none when it was written.
using Writer = std::function<std::optional<Failure>(const std::string& target)>;

std::optional<Failure> failed(Failure::Kind kind, const std::string& detail = "") { return Failure{kind, detail}; }

std::optional<Failure> unpackTo(const tavlo_host::Bytes& archive, const std::string& target) {
  return tavlo_host::HostProjectFolder::unpack(archive, target).failure;
}

// A project archive of the folder, as saving writes one: a game package would not open as a project.
std::optional<Failure> packTo(const std::string& folder, const std::string& target) {
  // Checked before the folder is read, because the atomic replace below would overwrite a file
  // already there; a place chosen in the retry panel is held to the same rule.
  if (tavlo_files::pathExists(target)) return failed(Failure::Kind::Exists, target);
  const auto files = tavlo_host::HostProjectFolder::content(folder);
  if (!files.has_value()) return failed(Failure::Kind::NotAProject);
  const auto packed = tavlo_host::HostProjectFolder::archive(*files);
  if (!packed.has_value() || !tavlo_files::replaceFileAtomically(target.c_str(), *packed)) {
    return failed(Failure::Kind::Write, target);
  }
  return std::nullopt;
}

// The first failure is not said: a panel offers another place, and only a second failure is.
void writeWithRetry(const std::string& target, const Writer& write, const ProjectPlace& place,
                    tavlo_app::Panels& panels, const Converted& finish) {
  // A write that succeeds at once finishes before this returns; only the retry is answered later.
  if (!write(target).has_value()) {
    finish(target);
    return;
  }
  tavlo_app::PanelRequest request;
  request.kind = tavlo_app::PanelKind::save;
  request.directory = tavlo_files::parentOf(target);
  request.name = tavlo_files::lastComponentOf(target);
  request.window = place.window;
  request.applicationModal = true;
  // Captured by value, since the caller's locals may be gone when the person answers.
  const bool asked = panels.ask(request, [write, place, finish](const std::vector<std::string>& paths) {
    if (paths.empty()) {
      finish(std::nullopt);
      return;
    }
    const std::string& chosen = paths.front();
    // The reason goes to stderr and the alert gives only the general text; there is no third try.
    if (const std::optional<Failure> failure = write(chosen)) {
      std::fprintf(stderr, "Tavlo shell: %s\n", failure->description().c_str());
      if (place.alert) place.alert(conversionFailureText(chosen), "");
      finish(std::nullopt);
      return;
    }
    finish(chosen);
  });
  // The panel did not open, so no answer will come from it and the caller is told here.
  if (!asked) finish(std::nullopt);
}

// The session works on what was written: watched as a folder, or as the archive under its name.
std::optional<std::string> takeConverted(tavlo_host::HostSession& session, const std::string& made, bool packed,
                                         const std::string& from, const ProjectPlace& place) {
  if (packed) {
    // The folder is let go before the session takes the archive as its place; "/p/Maze.tavlo"
    // gives it the title "Maze".
    session.attach(nullptr, false);
    session.saved(made, std::filesystem::path(tavlo_files::lastComponentOf(made)).stem().string());
  } else {
    // Opened before the session is touched: if this fails, the session stays on the old form and
    // the unpacked folder stays on disk.
    auto project = tavlo_host::HostFolderProject::open(made, place.dataHome);
    if (project == nullptr) {
      std::fprintf(stderr, "Tavlo shell: %s is not a project folder Tavlo can open\n", made.c_str());
      if (place.beep) place.beep();
      return std::nullopt;
    }
    session.attach(std::move(project), true);
  }
  if (place.placeChanged) place.placeChanged();
  if (place.recordRecent) place.recordRecent(made);
  tvu_chrome_show_converted(session.chrome(), session.projectKind(), tavlo_files::lastComponentOf(made).c_str(),
                            tavlo_files::lastComponentOf(from).c_str());
  return made;
}

}  // namespace

std::string conversionFailureText(const std::string& chosen) {
  return std::filesystem::path(chosen).extension() == ".tavlo" ? tvu_words("This project couldn't be packaged")
                                                               : tvu_words("This project couldn't be unpacked");
}

void convertProject(const ProjectPlace& place, tavlo_app::Panels& panels, Converted done) {
  // `done` may be empty, as it is by default, so every outcome goes through this wrapper.
  const Converted answer = [done](const std::optional<std::string>& made) {
    if (done) done(made);
  };
  // The lock keeps the session alive through the flush and the question. A project without a place
  // has nothing to be written beside, so it gets only the beep.
  const std::shared_ptr<tavlo_host::HostSession> session = place.session.lock();
  if (session == nullptr || !session->url.has_value()) {
    if (place.beep) place.beep();
    answer(std::nullopt);
    return;
  }
  // A failed write says so itself, through the session's write-failure alert.
  if (!session->flush()) {
    answer(std::nullopt);
    return;
  }
  // Trailing slashes go before the path is split: "/p/Maze/" becomes "/p/Maze", while "/" alone is
  // kept.
  std::string from = *session->url;
  while (from.size() > 1 && from.ends_with('/')) from.pop_back();
  const bool pack = session->folder != nullptr;
  const std::string parent = tavlo_files::parentOf(from);
  const std::string name = tavlo_files::lastComponentOf(from);
  Writer write;
  std::string target;
  std::vector<std::string> left;
  if (pack) {
    target = tavlo_host::HostProjectFolder::freeSibling(parent, name, ".tavlo");
    // Only the path is captured, so a retry packs the folder as it is on disk at that moment.
    write = [from](const std::string& to) { return packTo(from, to); };
    left = tavlo_host::leftByPacking(from);
  } else {
    const std::optional<std::vector<std::uint8_t>> archive = session->archive();
    if (!archive.has_value()) {
      if (place.saveFailed) place.saveFailed();
      answer(std::nullopt);
      return;
    }
    // Only the last extension is dropped: "Maze.tavlo" proposes "Maze", and "Maze.v2.tavlo"
    // proposes "Maze.v2".
    target = tavlo_host::HostProjectFolder::freeSibling(parent, std::filesystem::path(name).stem().string(), "");
    // The closure keeps its own copy of the bytes, so a retry unpacks the same archive that `left`
    // was worked out from.
    write = [bytes = *archive](const std::string& to) { return unpackTo(bytes, to); };
    left = tavlo_host::leftByUnpacking(*archive);
  }
  // What the other form cannot hold is said first; the person may keep the project as it is.
  if (!left.empty() && place.ask) {
    const tavlo_host::ConversionQuestion question = tavlo_host::leftBehindQuestion(left, !pack, from);
    // Any answer but the one to convert cancels, and nothing has been written by then.
    if (place.ask(question.message, question.info, question.buttons) != tavlo_host::kConvertAnyway) {
      answer(std::nullopt);
      return;
    }
  }
  writeWithRetry(target, write, place, panels, [place, pack, from, answer](const std::optional<std::string>& made) {
    const std::shared_ptr<tavlo_host::HostSession> held = place.session.lock();
    // The window went while its panel was open: what was written stays, unowned.
    if (!made.has_value() || held == nullptr) {
      answer(std::nullopt);
      return;
    }
    answer(takeConverted(*held, *made, pack, from, place));
  });
}

}  // namespace tavlo_program
