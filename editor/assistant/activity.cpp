// The activity record: the one text through which the rest of the
// application learns what the client has done, built afresh on every call.
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"

namespace tvu::mcp {
namespace {

// The pane is sent no more of the step log than this.
constexpr size_t kActivitySteps = 100;

}  // namespace

// Puts one JSON object together in a fixed order: client, steps, changes, proposals and the
// undoable count. The vector of finished items is reused for the three arrays, so it has to be
// cleared before each new one, or items of the array before would be sent again.
std::string Server::activity() {
  std::string record = "{";
  addText(record, "client", client);

  std::vector<std::string> listed;
  // The newest steps are kept, still oldest first: with 130 steps the loop runs from index 30 to
  // 129. The size is tested first because the unsigned subtraction would wrap for a shorter log.
  const size_t first = steps.size() > kActivitySteps ? steps.size() - kActivitySteps : 0;
  for (size_t i = first; i < steps.size(); ++i) {
    const Step& step = steps[i];
    std::string item = "{";
    addText(item, "text", step.title);
    addNumber(item, "at", step.at);
    addFlag(item, "refused", step.refused);
    addNumber(item, "change", step.change);
    listed.push_back(closeObject(item));
  }
  addRaw(record, "steps", arrayJson(listed));

  listed.clear();
  for (const Change& entry : changes) {
    std::string item = "{";
    addNumber(item, "change", entry.number);
    addText(item, "title", entry.title);
    addText(item, "summary", summary(entry));
    addNumber(item, "at", entry.at);
    addRaw(item, "files", arrayJson(stringsJson(filesOf(entry))));
    addFlag(item, "reverted", entry.reverted);
    addFlag(item, "by_person", entry.byPerson);
    // Change numbers start at 1, so 0 stands for an entry that takes nothing back.
    if (entry.reverts != 0) addNumber(item, "reverts", entry.reverts);
    listed.push_back(closeObject(item));
  }
  addRaw(record, "changes", arrayJson(listed));

  listed.clear();
  for (const Proposal& proposal : proposals) {
    std::string item = "{";
    addNumber(item, "proposal", proposal.number);
    addText(item, "summary", summary(asChange(proposal)));
    addNumber(item, "at", proposal.at);
    addText(item, "state", proposalState(proposal.state));
    // stale() answers with text, and any text at all means the proposal is stale.
    if (proposal.state == kProposalWaiting) addFlag(item, "stale", !stale(proposal).empty());
    if (proposal.change != 0) addNumber(item, "change", proposal.change);
    listed.push_back(closeObject(item));
  }
  addRaw(record, "proposals", arrayJson(listed));

  addNumber(record, "undoable", undoable());
  return closeObject(record);
}

}  // namespace tvu::mcp
