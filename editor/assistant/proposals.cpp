// Proposals: with Ask Before Changing on, the client works on a private draft
// of the project and its writes wait there until the person accepts them (one
// ordinary change entry) or rejects them (dropped).
#include <utility>

#include "editor/assistant/server.h"
#include "editor/base/uuids.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {

const char* proposalState(uint8_t state) {
  if (state == kProposalAccepted) return "accepted";
  if (state == kProposalRejected) return "rejected";
  return "waiting";
}

bool Server::asksFirst() const { return askFirst == 1 || (askFirst == -1 && prefs::on(prefs::kRowAiAskFirst)); }

const Server::Proposal* Server::waiting() const {
  if (proposals.empty() || proposals.back().state != kProposalWaiting) return nullptr;
  return &proposals.back();
}

game::Session* Server::draft() {
  if (!session) return nullptr;
  if (!draftSession) {
    auto made = std::make_unique<game::Session>();
    for (const std::string& name : session->fileNames()) {
      const std::vector<uint8_t>* bytes = session->file(name);
      if (bytes) made->setFile(name, bytes->data(), bytes->size());
    }
    made->resourceReader = session->resourceReader;
    made->resourceContext = session->resourceContext;
    // Like a headless run: never heard, never recorded as the person's run.
    made->muted.store(1);
    made->headless = 1;
    draftSession = std::move(made);
    return draftSession.get();
  }
  // The person keeps working meanwhile: everything outside the waiting
  // proposal's files follows the project, so accepting writes only the
  // proposal's own difference.
  const Proposal* open = waiting();
  const auto held = [open](std::string_view name) { return open && open->baselines.contains(name); };
  game::Session& copy = *draftSession;
  const std::vector<std::string> projectNames = session->fileNames();
  for (const std::string& name : projectNames) {
    if (held(name)) continue;
    const std::vector<uint8_t>* bytes = session->file(name);
    const std::vector<uint8_t>* mine = copy.file(name);
    if (bytes && (!mine || *mine != *bytes)) copy.setFile(name, bytes->data(), bytes->size());
  }
  const std::vector<std::string> draftNames = copy.fileNames();
  for (const std::string& name : draftNames) {
    if (!held(name) && !session->file(name)) copy.setFile(name, nullptr, 0);
  }
  return draftSession.get();
}

void Server::recordProposal(std::map<std::string, Baseline, std::less<>> captured, std::vector<FileOp> applied) {
  if (!waiting()) {
    Proposal made;
    made.number = static_cast<uint32_t>(proposals.size() + 1);
    proposals.push_back(std::move(made));
  }
  Proposal& open = proposals.back();
  // A file keeps the state it had when the proposal first touched it.
  for (auto& [name, before] : captured) open.baselines.emplace(name, std::move(before));
  for (FileOp& op : applied) {
    extendTitle(open.title, op);
    open.ops.push_back(std::move(op));
  }
  open.at = wall();
  proposedThisCall = true;
}

std::string Server::stale(const Proposal& proposal) const {
  if (!session) return {};
  for (const auto& [name, before] : proposal.baselines) {
    const std::vector<uint8_t>* now = session->file(name);
    if (bool(now) != before.existed || (now && *now != before.bytes)) return name;
  }
  return {};
}

Server::Change Server::asChange(const Proposal& proposal) {
  Change view;
  view.number = proposal.number;
  view.title = proposal.title;
  view.ops = proposal.ops;
  view.at = proposal.at;
  return view;
}

bool Server::accept(uint32_t number, std::string& why) {
  const Proposal* open = waiting();
  if (!open || open->number != number || !draftSession || !session) {
    why = "no such change waiting";
    return false;
  }
  if (const std::string changed = stale(*open); !changed.empty()) {
    why = changed + " changed since";
    return false;
  }
  ProjectFiles& files = session->projectFiles();
  files.refresh();
  bool editsSettings = false;
  for (const FileOp& op : open->ops) editsSettings = editsSettings || op.type == kFileSettings;

  // The net difference between where each file began and where the draft left it.
  std::vector<FileOp> ops;
  for (const auto& [name, before] : open->baselines) {
    // Settings edits carry the settings themselves; the file's bytes would
    // undo the person's other settings changes.
    if (editsSettings && name == game::kSettingsFile) continue;
    const std::vector<uint8_t>* after = draftSession->file(name);
    FileOp op;
    op.name = name;
    if (before.existed && after) {
      if (*after == before.bytes) continue;
      op.type = kFileReplace;
      op.bytes = *after;
      op.oldBytes = before.bytes;
    } else if (before.existed) {
      op.type = kFileRemove;
      op.bytes = before.bytes;
    } else if (after) {
      ops::Uuids uuids{files.idState};
      op.type = kFileAdd;
      op.id = uuids.take();
      files.idState = uuids.state;
      op.bytes = *after;
    } else {
      continue;
    }
    ops.push_back(std::move(op));
  }
  for (const FileOp& op : open->ops) {
    if (op.type == kFileSettings) ops.push_back(op);
  }

  Proposal& last = proposals.back();
  if (ops.empty()) {
    last.state = kProposalAccepted;
    draftSession.reset();
    return true;
  }
  forceNewEntry = true;
  const bool applied = commit(session, std::move(ops), 0, false);
  forceNewEntry = false;
  if (!applied) {
    why = "the change couldn't be applied";
    return false;
  }
  last.state = kProposalAccepted;
  last.change = changes.back().number;
  changes.back().title = last.title;
  draftSession.reset();
  return true;
}

bool Server::reject(uint32_t number) {
  const Proposal* open = waiting();
  if (!open || open->number != number) return false;
  proposals.back().state = kProposalRejected;
  draftSession.reset();
  return true;
}

}  // namespace tvu::mcp
