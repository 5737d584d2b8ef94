// The change log: every write of the client applied through one commit and
// recorded as numbered entries; the clocks; the remembered file versions.
#include <chrono>
#include <utility>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/server.h"
#include "editor/base/host_clock.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

constexpr std::string_view kCreditsFile = ".credits.json";
constexpr std::string_view kAuthorPrefix = "ai:";
constexpr std::string_view kUnknownClient = "unknown";

// Tracked operations go through the project's file set with undo; the others
// (folders, hidden files, the settings file written whole) straight into the session.
bool tracked(const FileOp& op) {
  if (op.type == kFileSettings || op.name == kCreditsFile) return true;
  return plainName(op.name) && op.name != game::kSettingsFile;
}

}  // namespace

void extendTitle(std::string& title, const FileOp& op) {
  const std::string& name = op.type == kFileRename ? op.newName : op.name;
  if (name.empty() || title.find(name) != std::string::npos) return;
  if (!title.empty()) title += ", ";
  title += name;
}

double Server::clock() const {
  if (clockHook) return clockHook();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()) / 1e9;
}

double Server::wall() const { return clockHook ? clockHook() : hostWallClock(); }

void Server::remember(std::string_view bytes) {
  if (bytes.size() > kMaxVersionBytes) return;
  std::string version = versionOf(bytes);
  // The store is bounded by dropping the smallest version text, which is as
  // good as random and needs no age kept beside each.
  if (versions.size() >= kMaxVersions && !versions.contains(version)) versions.erase(versions.begin());
  versions[std::move(version)] = std::string(bytes);
}

bool Server::commit(game::Session* target, std::vector<FileOp> ops, uint32_t revertOf, bool byPerson) {
  if (ops.empty() || !target) return false;
  // Writes into the draft wait as a proposal; the files they touch are
  // captured as the draft has them before anything applies.
  const bool proposing = draftSession && target == draftSession.get();
  std::map<std::string, Baseline, std::less<>> captured;
  if (proposing) {
    const Proposal* open = waiting();
    const auto capture = [&](const std::string& name) {
      if ((open && open->baselines.contains(name)) || captured.contains(name)) return;
      Baseline before;
      if (const std::vector<uint8_t>* bytes = target->file(name)) {
        before.existed = true;
        before.bytes = *bytes;
      }
      captured.emplace(name, std::move(before));
    };
    for (const FileOp& op : ops) {
      if (op.type == kFileSettings) {
        capture(std::string(game::kSettingsFile));
        continue;
      }
      capture(op.name);
      if (op.type == kFileRename) capture(op.newName);
    }
  }
  ProjectFiles& files = target->projectFiles();
  files.refresh();
  std::vector<FileOp> trackedOps;
  std::vector<FileOp> directOps;
  for (FileOp& op : ops) {
    if (!tracked(op)) {
      directOps.push_back(std::move(op));
      continue;
    }
    if (op.type != kFileAdd && op.type != kFileSettings && op.id.empty()) {
      const ProjectFiles::Entry* entry = files.byName(op.name);
      if (!entry) return false;
      op.id = entry->id;
    }
    trackedOps.push_back(std::move(op));
  }
  for (const FileOp& op : directOps) {
    if (op.type == kFileRename) return false;
    if ((op.type == kFileRemove || op.type == kFileReplace) && !target->file(op.name)) return false;
  }
  if (!trackedOps.empty()) {
    std::string author;
    if (!byPerson) author = std::string(kAuthorPrefix).append(client.empty() ? kUnknownClient : client);
    if (!files.commit(trackedOps, author)) return false;
  }
  for (const FileOp& op : directOps) {
    if (op.type == kFileRemove) {
      target->setFile(op.name, nullptr, 0);
    } else {
      target->setFile(op.name, op.bytes.data(), op.bytes.size());
    }
  }
  std::vector<FileOp> applied = std::move(trackedOps);
  for (FileOp& op : directOps) applied.push_back(std::move(op));
  if (proposing) {
    recordProposal(std::move(captured), std::move(applied));
    return true;
  }

  const double now = clock();
  const bool fresh = revertOf != 0 || forceNewEntry || changes.empty() || changes.back().reverts != 0 ||
                     now - changes.back().last >= kJoinSeconds;
  if (fresh) {
    Change entry;
    entry.number = static_cast<uint32_t>(changes.size() + 1);
    entry.reverts = revertOf;
    entry.byPerson = byPerson;
    changes.push_back(std::move(entry));
  }
  Change& entry = changes.back();
  entry.last = now;
  entry.at = wall();
  changedThisCall = true;
  for (FileOp& op : applied) {
    extendTitle(entry.title, op);
    entry.ops.push_back(std::move(op));
  }
  if (revertOf != 0 && revertOf <= changes.size()) changes[revertOf - 1].reverted = true;
  if (changeHook) changeHook();
  return true;
}

}  // namespace tvu::mcp
