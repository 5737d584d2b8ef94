// Handling one message: the protocol's methods, the tool list and the call of
// a tool inside the result envelope.
#include "editor/assistant/server.h"

#include <limits>

#include "editor/assistant/argument_names.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/request_id.h"
#include "editor/assistant/tool_catalogue.h"
#include "editor/base/arena.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

// The reader's nodes for one message live in an arena of blocks this large.
constexpr uint64_t kMessageArenaBlock = 64 * 1024;

constexpr std::string_view kNotificationPrefix = "notifications/";

constexpr std::string_view kWaitingNote =
    "Nothing changed in the project yet: the person has Ask Before Changing the Project on, so this waits as a "
    "proposal, with what you write next, until they accept or reject it in Tavlo. Your reads, check and run see it; "
    "list_changes says when they answer.";

// Passes null through, so lookups can be nested without a check at each level, as for the client's
// name in `initialize`.
const JsonValue* memberOf(const JsonValue* object, const char* name) { return object ? object->get(name) : nullptr; }

// Anything but a text gives an empty view, which matches no method. The view points into the
// parsed message, so whatever must outlive `handle`'s arena has to be copied.
std::string_view jsonText(const JsonValue* value) {
  // The whole decoded text: a tool name with an escaped U+0000 in it names no tool.
  return value && value->type == JsonType::String ? std::string_view(value->text, value->length) : std::string_view();
}

}  // namespace

Server::Server(game::Session* session, std::string title) : session(session), title(std::move(title)) {}

// Defined here and not in the header, because the `unique_ptr` members need the complete
// `game::Session` to delete it, and the header only declares that class.
Server::~Server() = default;

std::string Server::handle(std::string_view message) {
  std::string answer;
  Arena arena;
  arena.init(kMessageArenaBlock);
  // The parser takes a 32-bit length. A longer message isn't cut short but counts as unreadable
  // and gets the parse error.
  const JsonValue* root = message.size() <= std::numeric_limits<uint32_t>::max()
                              ? jsonParse(message.data(), static_cast<uint32_t>(message.size()), &arena)
                              : nullptr;
  // An array of messages ends here too, since only a single object is taken. The id is unknown at
  // this point, so the error goes out with a null one.
  if (!root || root->type != JsonType::Object) {
    answer = errorReply("null", kParseError, "parse error: one JSON-RPC message, a JSON object");
    arena.destroy();
    return answer;
  }
  const std::string id = requestId(message, *root);
  // Whether an id was written at all, null included: without one no answer is due.
  const bool hasId = root->get("id") != nullptr;
  const std::string_view method = jsonText(root->get("method"));
  const JsonValue* params = root->get("params");
  // No method checks that `initialize` came first; a client may list or call tools straight away.
  if (method == "initialize") {
    answer = resultReply(id, initialize(params));
  } else if (method.starts_with(kNotificationPrefix)) {
    // Notifications are never answered, whatever they carry.
  } else if (method == "ping") {
    answer = resultReply(id, "{}");
  } else if (method == "tools/list") {
    answer = resultReply(id, listTools());
  } else if (method == "tools/call") {
    answer = callTool(id, params);
  } else {
    answer = errorReply(id, kNoSuchMethod, std::string("no such method: ").append(method));
  }
  // `root`, `method` and `params` point into the arena and end here. The answer is a string of its
  // own, so it can still be worked on. The early return above needs its own call for the same
  // arena.
  arena.destroy();
  oneLine(answer);
  // The answer is dropped only now, so a "tools/call" without an id still runs its tool, with all
  // effects on the project.
  return hasId ? answer : std::string();
}

std::string Server::initialize(const JsonValue* params) {
  const std::string_view requested = jsonText(memberOf(params, "protocolVersion"));
  // The first version stands unless the client asked for a listed one: "2025-03-26" is answered
  // with itself, an unknown version with "2025-06-18".
  protocolVersion = kProtocolVersions[0];
  for (std::string_view version : kProtocolVersions) {
    if (requested == version) protocolVersion = version;
  }
  // Copied into the member, since the parsed text ends with the message. A client that gives no
  // name clears the one before.
  client = jsonText(memberOf(memberOf(params, "clientInfo"), "name"));
  std::string tools = "{";
  addFlag(tools, "listChanged", false);
  std::string capabilities = "{";
  addRaw(capabilities, "tools", closeObject(tools));
  std::string serverInfo = "{";
  addText(serverInfo, "name", kServerName);
  addText(serverInfo, "version", kServerVersion);
  std::string result = "{";
  addText(result, "protocolVersion", protocolVersion);
  addRaw(result, "capabilities", closeObject(capabilities));
  addRaw(result, "serverInfo", closeObject(serverInfo));
  addText(result, "instructions", instructions());
  return closeObject(result);
}

std::string Server::listTools() const {
  // The ids are gathered once, before the loop, because each tool's description is built with
  // them.
  std::vector<std::string> snippetIds;
  snippetIds.reserve(snippets.size());
  for (const Snippet& snippet : snippets) snippetIds.push_back(snippet.id);
  std::vector<std::string> tools;
  for (const Tool& tool : toolCatalogue()) {
    // `callTool` tests the same condition, so a tool hidden from the list can't be called by name
    // either. The two must stay in step.
    if (tool.name == kSaveTool && !saveHook) continue;
    std::string row = "{";
    addText(row, "name", tool.name);
    addText(row, "description", toolDescription(tool, snippetIds));
    // The schema is JSON already and goes in raw; `addText` would turn it into a quoted string.
    addRaw(row, "inputSchema", tool.inputSchema);
    tools.push_back(closeObject(row));
  }
  std::string result = "{";
  addRaw(result, "tools", arrayJson(tools));
  return closeObject(result);
}

// A call that can't be matched to a tool and its arguments gets a JSON-RPC error. Once the tool
// runs, its refusal travels inside a normal result with the error flag, and only such calls are
// recorded by `noteStep`.
std::string Server::callTool(std::string_view id, const JsonValue* params) {
  const std::string_view name = jsonText(memberOf(params, "name"));
  const JsonValue* arguments = memberOf(params, "arguments");
  if (!findTool(name) || (name == kSaveTool && !saveHook)) {
    return errorReply(id, kBadParams,
                      std::string("no such tool: ").append(name).append(" (tools/list says which there are)"));
  }
  if (arguments && arguments->type != JsonType::Object) return errorReply(id, kBadParams, "arguments: an object");
  if (const std::string fault = argumentNamesFault(*findTool(name), arguments); !fault.empty()) {
    return errorReply(id, kBadParams, fault);
  }
  // Pictures and flags belong to one call. Without the reset, the waiting note or an image of an
  // earlier call would show up in this result.
  images.clear();
  changedThisCall = false;
  proposedThisCall = false;
  bool error = false;
  std::string result = dispatch(name, arguments, error);
  if (proposedThisCall && !error && result.size() > 1 && result.back() == '}') {
    // The client learns in the result itself that its write only waits.
    result.pop_back();
    // The closing brace is off, so the new members can be appended: {"ok":true} becomes
    // {"ok":true,"waiting":true,"proposal":3 and so on. An object left as a bare brace takes no
    // comma.
    if (result != "{") result += ',';
    // Null when no proposal waits any more; the number is then written as 0.
    const Proposal* open = waiting();
    result.append("\"waiting\":true,\"proposal\":").append(numberText(open ? open->number : 0)).append(",\"note\":");
    jsonString(result, kWaitingNote);
    result += '}';
  }
  // Comes after the note is added, so the step is recorded from the text the client gets.
  noteStep(name, arguments, result, error);
  std::string reply = resultReply(id, toolResult(result, error, images));
  // The reply has been built from them, so the PNG bytes needn't stay in memory until the next
  // call.
  images.clear();
  return reply;
}

// Sets `error` only when refusing, so the caller must pass it in as false.
std::string Server::dispatch(std::string_view name, const JsonValue* arguments, bool& error) {
  if (!session) {
    error = true;
    return refusal("no project is open", "open one in Tavlo");
  }
  // While writes wait, the client reads, checks and runs its own waiting edits.
  game::Session* draftCopy = asksFirst() || waiting() ? draft() : nullptr;
  // The draft is used while writes must ask first, and also while an older proposal still waits
  // after asking was switched off. If there is no draft, the tools work on the person's session.
  game::Session& work = draftCopy ? *draftCopy : *session;
  if (name == "read_project") return readProject(work);
  if (name == "read_file") return readFile(work, arguments, error);
  // Writing and editing share one method; the flag alone tells them apart.
  if (name == "write_file") return writeFile(work, arguments, false, error);
  if (name == "edit_file") return writeFile(work, arguments, true, error);
  if (name == "check") return check(work, arguments, error);
  if (name == "interface") return moduleInterface(work, arguments, error);
  // The change log, its take-back and saving aren't handed the work session, unlike the file tools
  // around them.
  if (name == "list_changes") return listChanges(arguments);
  if (name == "revert_change") return revertChange(arguments, error);
  if (name == "read_storage") return readStorage(work);
  if (name == kSaveTool) return save(error);
  if (name == "run") return run(work, arguments, error);
  if (name == "create_file") return createFile(work, arguments, error);
  if (name == "set_project_setting") return setProjectSetting(work, arguments, error);
  if (name == "list_mechanics") return listMechanics(work, arguments);
  if (name == "read_mechanic") return readMechanic(work, arguments, error);
  if (name == "add_mechanic") return addMechanic(work, arguments, error);
  if (name == "set_mechanic_setting") return setMechanicSetting(work, arguments, error);
  if (name == "list_packs" || name == "read_pack" || name == "add_pack" || name == "copy_from_pack" ||
      name == "read_credits") {
    return packs(name, work, arguments, error);
  }
  if (name == "rules" || name == "search" || name == "read_doc" || name == "snippet") {
    return corpus(name, arguments, error);
  }
  if (name == "game_state" || name == "read_world" || name == "capture_frame" || name == "world_history" ||
      name == "compare" || name == "read_entity" || name == "read_console") {
    // Gets the person's own session even while a draft is in use, because these tools look at the
    // game being played and at the kept runs.
    return debugger(name, session, arguments, error);
  }
  // Every name of the catalogue is routed above; this answers any other.
  error = true;
  return refusal(std::string("no such tool: ").append(name), "");
}

}  // namespace tvu::mcp
