// A client session: its lobby, the consent gate, the answers it rewrites
// for live work and its log lines.
#include "shells/linux/app/mcp/live_session.h"

#include <cstring>

#include "editor/capi/tvu_game.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/render/host_capture.h"

namespace tavlo_mcp {
namespace {

// Numbers start at 1 and aren't used again within the process; revert and accept find a session by
// them. The counter has no lock, so sessions must be made on one thread.
int64_t nextSessionNumber() {
  static int64_t counter = 0;
  return ++counter;
}

// The painter is made on the first session's need and kept for the process.
bool painterReady() {
  // The first result is kept either way: if the painter wasn't ready then, it isn't tried again
  // and servers go without a renderer.
  static const bool ready = tavlo_render::capturePainterReady(nullptr);
  return ready;
}

// Draws a frame for the tool server. It returns 1 with the pixels filled, or 0 with the buffer
// untouched, since the copy is the very last step.
int captureHook(void*, const TVUGameFrame* frame, TVUMcpTextureLookup lookup, void* token, int32_t scale,
                uint8_t* pixels) {
  if (frame == nullptr || pixels == nullptr || scale < 1 || !painterReady()) return 0;
  tavlo_render::GameFrameCapture capture;
  const auto textures = [lookup, token](uint32_t id) -> const TVUGameTexture* {
    return lookup ? lookup(token, id) : nullptr;
  };
  if (!tavlo_render::captureGameFrame(*frame, static_cast<uint32_t>(scale), textures, &capture, nullptr)) return 0;
  // The core made room for exactly the picture it asked for; any other size is no picture.
  const uint64_t width = uint64_t{frame->width} * static_cast<uint64_t>(scale);
  const uint64_t height = uint64_t{frame->height} * static_cast<uint64_t>(scale);
  // A frame of 320 by 180 at scale 2 must give 640 by 360 and 640 * 360 * 4 = 921600 bytes. The
  // sizes are worked out in 64 bits, so a large frame can't wrap round and pass. Without this
  // check the copy below could run past the buffer.
  if (capture.width != width || capture.height != height || capture.rgba.size() != width * height * 4) return 0;
  std::memcpy(pixels, capture.rgba.data(), capture.rgba.size());
  return 1;
}

// The lobby's own answers, read back to be rewritten.
std::optional<JsonValue> parseObject(const std::string& text) {
  JsonValue value;
  if (!tvu::sound::parseJson(text.data(), text.size(), value) || value.type != tvu::JsonType::Object) {
    return std::nullopt;
  }
  return value;
}

// A message without an id gives a default JsonValue, which then goes into the answer as its id.
JsonValue idOf(const JsonValue& message) {
  const JsonValue* id = message.get("id");
  return id ? *id : JsonValue{};
}

// A missing member and one that isn't a string both read as empty, so a comparison with a method
// or tool name simply fails.
std::string textOf(const JsonValue& object, std::string_view key) {
  const JsonValue* text = member(object, key, tvu::JsonType::String);
  return text ? text->text : std::string();
}

// A member's value replaced, or added at the end.
void setMember(JsonValue& object, std::string_view key, JsonValue value) {
  tvu::jsonField(object, key) = std::move(value);
}

}  // namespace

// Three places rely on this list: receive lets these tools through without asking the person,
// callTool sends them to the lobby, and tools/list gives them no "project" argument. A tool that
// reads or changes a project must therefore not be added here.
bool isDocumentationTool(std::string_view name) {
  return name == "rules" || name == "search" || name == "read_doc" || name == "snippet";
}

// Starts with a line break because handle appends it to the instructions the lobby gives.
const std::string& liveModeText() {
  static const std::string text =
      "\nLive mode: Tavlo is open on this computer and you work in the projects open in its windows, as the person "
      "does. list_projects says which are open (the one in front first); every project tool takes `project` (an id "
      "or a unique name from that list) and, left out, acts on the window in front when your stretch of work began. "
      "Each answer starts with the project it acted on. Your changes show in the person's window as you make them, "
      "and the person can undo them. There is no save tool: Tavlo writes the project as the person works. "
      "list_projects also lists the projects Tavlo's home shows that aren't open, by name and id: they can't be "
      "read until they are open, and open_project asks the person to open one.";
  return text;
}

// Without a painter the server gets no renderer at all, rather than one that fails on each
// picture.
void installCapture(TVUMcp* server) {
  if (server != nullptr && painterReady()) tvu_mcp_set_renderer(server, captureHook, nullptr);
}

// The answer is copied by its length into a string of its own. No server and no answer both come
// back as an empty string.
std::string serverAnswer(TVUMcp* server, const std::string& message) {
  if (server == nullptr) return {};
  uint32_t length = 0;
  const char* answer = tvu_mcp_handle(server, message.c_str(), static_cast<uint32_t>(message.size()), &length);
  return answer ? std::string(answer, length) : std::string();
}

// The lobby is a tool server on a game of its own that belongs to no window. It answers the
// handshake, the tool list and the documentation, also when no project is open.
McpLiveSession::McpLiveSession(McpLiveHost& owner) : host(owner), id(nextSessionNumber()) {
  lobbyGame = tvu_game_create();
  lobby = tvu_mcp_create(lobbyGame, "");
  addSnippets(lobby);
  installCapture(lobby);
}

McpLiveSession::~McpLiveSession() { end(); }

// May be called more than once: the flag lets only the first call through, and the destructor
// calls it too. Servers are destroyed before the game the lobby was made on. Afterwards handle
// answers that the session has ended, and late answers from the person are dropped.
void McpLiveSession::end() {
  if (closed) return;
  closed = true;
  for (auto& [project, served] : servers) tvu_mcp_destroy(served.mcp);
  servers.clear();
  tvu_mcp_destroy(lobby);
  lobby = nullptr;
  tvu_game_destroy(lobbyGame);
  lobbyGame = nullptr;
}

// Reads the list of snippets, then one file for each. No list, or one that can't be read, adds
// nothing; a single bad entry is passed over and the rest still go in. The lobby and each
// project's server get the same set.
int McpLiveSession::addSnippets(TVUMcp* server) {
  if (server == nullptr || !host.resources) return 0;
  const auto list = host.resources("Snippets.json");
  if (!list) return 0;
  JsonValue entries;
  if (!tvu::sound::parseJson(reinterpret_cast<const char*>(list->data()), list->size(), entries) ||
      entries.type != tvu::JsonType::Array) {
    return 0;
  }
  int added = 0;
  for (const JsonValue& entry : entries.elements) {
    const std::string snippet = textOf(entry, "id");
    if (snippet.empty()) continue;
    // An id is a file name in the snippets folder, never a way out of it.
    if (snippet.find('/') != std::string::npos || snippet == "." || snippet == "..") continue;
    const auto bytes = host.resources("Snippets/" + snippet + ".tavlo");
    // An entry whose file isn't there is left out, so a snippet isn't offered without its content.
    if (!bytes) continue;
    added += tvu_mcp_add_snippet(server, snippet.c_str(), textOf(entry, "title").c_str(),
                                 textOf(entry, "category").c_str(), textOf(entry, "description").c_str(),
                                 bytes->data(), static_cast<uint32_t>(bytes->size()));
  }
  return added;
}

// Every message comes in here, and this is where the person's consent is asked. Each path ends in
// a reply or passes it on, to dispatch or to the question's callback, so the caller may have to
// wait for its answer.
void McpLiveSession::receive(const McpMessagePtr& message, Reply reply) {
  if (!closed && message->value) {
    // Decided before the gate: a message no tool could be handed is never put to the person.
    if (std::optional<std::string> refused = refusalOfUnwritableNumbers(*message->value)) return reply(*refused);
    if (auto writable = withWritableId(*message)) {
      // Starts over with the rewritten message, so all later steps and the answer use the same id.
      // This ends because withWritableId must have nothing left to change the second time.
      return receive(std::make_shared<const McpMessage>(std::move(*writable)), std::move(reply));
    }
  }
  // Only tool calls are held back. The handshake and the tool list need no consent, and a closed
  // session or a message that couldn't be read gets its error from handle.
  if (closed || !message->value || textOf(*message->value, "method") != "tools/call") {
    return dispatch(message, std::move(reply));
  }
  const JsonValue& parsed = *message->value;
  // A call whose tool is not plain to every reader never runs, so it is not gated either.
  const std::optional<std::string> name = toolName(parsed);
  if (!name) return reply(withoutToolName(parsed));
  // Stands before the alert and the consent checks, so documentation can be read at any time.
  if (isDocumentationTool(*name)) return dispatch(message, std::move(reply));
  if (host.alertUp) {
    // The person is answering an alert: nothing in a project is read or changed
    // under it, and nothing is kept to be done once it closes.
    return reply(errorEnvelope(idOf(parsed),
                               "Tavlo is waiting for the person to answer a question in its window, so this call did "
                               "nothing. Call it again once they have answered."));
  }
  // The list is read anew for each call, so an app the person removes is asked about again on its
  // next call. It also comes before the denied flag: an app allowed later gets through even though
  // this session was refused before.
  for (const McpAllowedApp& app : host.readAllowed()) {
    if (app.client == client) return dispatch(message, std::move(reply));
  }
  const JsonValue requestId = idOf(parsed);
  // A no holds for the rest of the session, without asking the person again.
  if (denied) return reply(errorEnvelope(requestId, refusal(McpAnswer::Denied)));
  McpLiveHost::log("live: " + *name + " held, asking the person");
  std::weak_ptr<McpLiveSession> self = weak_from_this();
  // The callback shares the message and holds the session weakly: the call can still be run when
  // the answer comes, and a session that went away meanwhile isn't kept alive but still gets an
  // empty reply sent.
  host.ask(client, [self, message, requestId, reply = std::move(reply)](McpAnswer answer) {
    if (const auto session = self.lock()) {
      session->asked(answer, message, requestId, reply);
    } else {
      reply(std::string());
    }
  });
}

// Runs or refuses the call that was held. A yes isn't noted in the session, so the next call goes
// by readAllowed again; a no sets denied. No answer sets nothing, and a later call may ask once
// more.
void McpLiveSession::asked(McpAnswer answer, const McpMessagePtr& message, const JsonValue& requestId,
                           const Reply& reply) {
  switch (answer) {
    case McpAnswer::Allowed: return dispatch(message, reply);
    case McpAnswer::Denied:
      denied = true;
      return reply(errorEnvelope(requestId, refusal(McpAnswer::Denied)));
    case McpAnswer::Unanswered: return reply(errorEnvelope(requestId, refusal(McpAnswer::Unanswered)));
  }
}

// Denied has its own wording; any other value gets the sentence about not answering, so Allowed
// must not be passed in.
std::string McpLiveSession::refusal(McpAnswer answer) const {
  const std::string who = tvu_mcp_client_words(client.c_str(), 0);
  if (answer == McpAnswer::Denied) {
    return "Tavlo refused: the person didn't allow " + who +
           ". Ask them to: Tavlo asks again the next time you connect, and they can manage the apps they allowed "
           "in Tavlo \u203A Settings \u203A AI \u203A Allowed apps.";
  }
  return "Tavlo is asking the person whether " + who +
         " may work in Tavlo, and they haven't answered in two minutes. Ask them to answer in Tavlo's window, then "
         "call again.";
}

// Sends open_project its own way, because its answer may come only after the person has decided.
// Everything else is answered before this method returns.
void McpLiveSession::dispatch(const McpMessagePtr& message, Reply reply) {
  if (!closed && message->value) {
    const JsonValue& parsed = *message->value;
    if (textOf(parsed, "method") == "tools/call" && toolName(parsed) == "open_project") {
      const JsonValue* params = member(parsed, "params", tvu::JsonType::Object);
      const JsonValue* arguments = member(*params, "arguments", tvu::JsonType::Object);
      std::weak_ptr<McpLiveSession> self = weak_from_this();
      openProject(idOf(parsed), arguments ? *arguments : tvu::jsonObject(),
                  [self, message, reply = std::move(reply)](std::string answer) {
                    // Going back through the session only adds the log line. If the session is
                    // gone, the answer is still passed on.
                    if (const auto session = self.lock()) {
                      session->openProjectAnswered(answer, *message, reply);
                    } else {
                      reply(std::move(answer));
                    }
                  });
      return;
    }
  }
  // reply is moved only in the branch above, which returns, so it is still whole here.
  reply(answer(*message));
}

// The log gets the method, the tool's name and the sizes, not what the messages say.
std::string McpLiveSession::answer(const McpMessage& message) {
  std::string result = handle(message);
  McpLiveHost::log("live: in " + describe(message) + " (" + std::to_string(message.text.size()) + " bytes), out " +
                   std::to_string(result.size()) + " bytes");
  return result;
}

// Writes the log line that answer() writes for other calls, since open_project doesn't go through
// it. The read inside it calls handle directly and so leaves no line of its own.
void McpLiveSession::openProjectAnswered(const std::string& answer, const McpMessage& message, const Reply& reply) {
  McpLiveHost::log("live: in tools/call open_project (" + std::to_string(message.text.size()) + " bytes), out " +
                   std::to_string(answer.size()) + " bytes");
  reply(answer);
}

std::string McpLiveSession::lobbyAnswer(const JsonValue& message) { return serverAnswer(lobby, jsonText(message)); }

// Answers one message at once, without asking for consent. The number and id checks of receive are
// repeated because readProject comes here directly.
std::string McpLiveSession::handle(const McpMessage& message) {
  if (closed) return jsonRpcError(nullptr, -32000, "This session has ended: initialize again.");
  if (!message.value) return jsonRpcError(nullptr, -32700, "parse error: one JSON-RPC message, a JSON object");
  if (std::optional<std::string> refused = refusalOfUnwritableNumbers(*message.value)) return *refused;
  if (const auto writable = withWritableId(message)) return handle(*writable);
  const JsonValue& parsed = *message.value;
  const std::string method = textOf(parsed, "method");
  const JsonValue requestId = idOf(parsed);
  // The whole message is kept for ensureServer to replay to each project's server, and the
  // client's name is what the consent questions and the allowed list go by. Servers made before a
  // second initialize are not told of it.
  if (method == "initialize") {
    initialize = jsonText(parsed);
    const JsonValue* params = member(parsed, "params", tvu::JsonType::Object);
    const JsonValue* info = params ? member(*params, "clientInfo", tvu::JsonType::Object) : nullptr;
    client = info ? textOf(*info, "name") : std::string();
    const std::string answered = lobbyAnswer(parsed);
    auto answerObject = parseObject(answered);
    const JsonValue* result = answerObject ? member(*answerObject, "result", tvu::JsonType::Object) : nullptr;
    // A lobby answer without a result, such as an error, goes out unchanged.
    if (result == nullptr) return answered;
    JsonValue rewritten = *result;
    setMember(rewritten, "instructions", tvu::jsonString(textOf(rewritten, "instructions") + liveModeText()));
    // rewritten is a copy of the result, so replacing the original here doesn't disturb what is
    // being put in.
    setMember(*answerObject, "result", std::move(rewritten));
    return jsonText(*answerObject);
  }
  // Starts from the lobby's tool list, puts the two live tools in front, and gives each tool that
  // works in a project the "project" argument.
  if (method == "tools/list") {
    const std::string answered = lobbyAnswer(parsed);
    auto answerObject = parseObject(answered);
    const JsonValue* result = answerObject ? member(*answerObject, "result", tvu::JsonType::Object) : nullptr;
    const JsonValue* tools = result ? member(*result, "tools", tvu::JsonType::Array) : nullptr;
    if (tools == nullptr) return answered;
    // Looked through before anything is built: one entry that isn't an object leaves the whole
    // list as the lobby gave it.
    for (const JsonValue& tool : tools->elements) {
      if (tool.type != tvu::JsonType::Object) return answered;
    }
    static const JsonValue projectProperty = [] {
      JsonValue property = tvu::jsonObject();
      setMember(property, "type", tvu::jsonString("string"));
      setMember(property, "description",
                tvu::jsonString("The project: an id or a unique name from list_projects. Left out: the window in "
                                "front when this stretch of work began."));
      return property;
    }();
    JsonValue list;
    list.type = tvu::JsonType::Array;
    list.elements.push_back(listProjectsDefinition());
    list.elements.push_back(openProjectDefinition());
    for (JsonValue tool : tools->elements) {
      const JsonValue* schema = member(tool, "inputSchema", tvu::JsonType::Object);
      // Documentation tools and tools without a schema object stay as they are. "project" goes
      // into the properties but not into "required", since resolve picks a window when it is left
      // out.
      if (!isDocumentationTool(textOf(tool, "name")) && schema != nullptr) {
        JsonValue input = *schema;
        const JsonValue* old = member(input, "properties", tvu::JsonType::Object);
        JsonValue properties = old ? *old : tvu::jsonObject();
        setMember(properties, "project", projectProperty);
        setMember(input, "properties", std::move(properties));
        setMember(tool, "inputSchema", std::move(input));
      }
      list.elements.push_back(std::move(tool));
    }
    JsonValue rewritten = *result;
    setMember(rewritten, "tools", std::move(list));
    setMember(*answerObject, "result", std::move(rewritten));
    return jsonText(*answerObject);
  }
  if (method == "tools/call") return callTool(parsed, requestId);
  return lobbyAnswer(parsed);
}

// The payload goes in twice, as JSON text inside the content and as structuredContent, so a client
// that reads only one of them still gets it all. {"error":"x"} is thus both a string in the text
// item and an object beside it.
std::string McpLiveSession::envelope(const JsonValue& requestId, const JsonValue& payload, bool isError) {
  JsonValue item = tvu::jsonObject();
  setMember(item, "type", tvu::jsonString("text"));
  setMember(item, "text", tvu::jsonString(jsonText(payload)));
  JsonValue content;
  content.type = tvu::JsonType::Array;
  content.elements.push_back(std::move(item));
  JsonValue result = tvu::jsonObject();
  setMember(result, "content", std::move(content));
  setMember(result, "structuredContent", payload);
  setMember(result, "isError", tvu::jsonBool(isError));
  JsonValue whole = tvu::jsonObject();
  setMember(whole, "jsonrpc", tvu::jsonString("2.0"));
  setMember(whole, "id", requestId);
  setMember(whole, "result", std::move(result));
  return jsonText(whole);
}

// A refusal is a normal tool result marked isError, not a JSON-RPC error, so its sentence reaches
// the assistant as the tool's answer.
std::string McpLiveSession::errorEnvelope(const JsonValue& requestId, const std::string& sentence) {
  JsonValue payload = tvu::jsonObject();
  setMember(payload, "error", tvu::jsonString(sentence));
  return envelope(requestId, payload, true);
}

// Names a message for the log. One without a method is taken for a reply, and a tool call whose
// name toolName doesn't accept is logged as plain "tools/call".
std::string McpLiveSession::describe(const McpMessage& message) {
  if (!message.value) return "(not JSON)";
  const JsonValue* method = member(*message.value, "method", tvu::JsonType::String);
  if (method == nullptr) return "(a reply)";
  if (method->text == "tools/call") {
    if (const auto name = toolName(*message.value)) return "tools/call " + *name;
  }
  return method->text;
}

}  // namespace tavlo_mcp
