// The clients the person allowed, and asking the person: one sheet per
// client however many calls wait, one per client and project for opening.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/files/folder_moves.h"
#include "platform/files/private_file.h"
#include "platform/files/whole_file.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/mcp_json.h"

namespace tavlo_mcp {
namespace {

// A list of clients is small; a larger file is no list of ours.
constexpr uint64_t kAllowedMaxBytes = 1024 * 1024;
// The largest whole number of seconds shown as it is; an edited file's
// larger "at" is shown as this.
constexpr double kLargestShownSeconds = 9.2e18;

std::string allowedPath(const std::string& folder) { return folder + "/mcp-allowed.json"; }

// Wall clock time, unlike the loop's clock() used for sessions, because the value is stored in a
// file and read back in later runs.
double secondsSince1970() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The same client asking about another detail gets a key, and so an ask, of its own: "a" and "b"
// give "a\nb".
std::string openAskKey(const std::string& client, const std::string& detail) { return client + "\n" + detail; }

// Each control byte becomes one space, so "a\tb" is shown as "a b". The unsigned cast keeps bytes
// from 0x80 up, as in UTF-8 names, from counting as negative and being blanked.
std::string shownClientName(const std::string& client) {
  std::string shown = client;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return shown;
}

// Stores the client's name as it was given, not its shown form, because allow() compares names
// exactly.
std::string allowedJson(const std::vector<McpAllowedApp>& list) {
  JsonValue array;
  array.type = tvu::JsonType::Array;
  for (const McpAllowedApp& app : list) {
    JsonValue item = tvu::jsonObject();
    tvu::jsonField(item, "client") = tvu::jsonString(app.client);
    tvu::jsonField(item, "at") = tvu::jsonNumber(app.at);
    array.elements.push_back(std::move(item));
  }
  return jsonText(array);
}

// All or nothing: one item without a text "client" and a number "at" rejects the whole list. An
// empty array is valid and gives an empty list.
std::optional<std::vector<McpAllowedApp>> parseAllowed(std::string_view json) {
  JsonValue root;
  if (!tvu::sound::parseJson(json.data(), json.size(), root) || root.type != tvu::JsonType::Array) {
    return std::nullopt;
  }
  std::vector<McpAllowedApp> list;
  for (const JsonValue& item : root.elements) {
    const JsonValue* client = item.type == tvu::JsonType::Object ? item.get("client") : nullptr;
    const JsonValue* at = item.type == tvu::JsonType::Object ? item.get("at") : nullptr;
    if (client == nullptr || client->type != tvu::JsonType::String || at == nullptr ||
        at->type != tvu::JsonType::Number) {
      return std::nullopt;
    }
    list.push_back({client->text, at->number});
  }
  return list;
}

// A file that can't be read, is over the size limit or doesn't parse gives an empty list, so no
// client counts as allowed.
std::vector<McpAllowedApp> McpLiveHost::readAllowed() const {
  const auto bytes = tavlo_files::readWholeFile(allowedPath(folder), kAllowedMaxBytes);
  if (!bytes) return {};
  return parseAllowed(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
      .value_or(std::vector<McpAllowedApp>{});
}

void McpLiveHost::writeAllowed(const std::vector<McpAllowedApp>& list) {
  tavlo_files::makeFolders(folder);
  const std::string json = allowedJson(list);
  tavlo_files::replacePrivateFileAtomically(allowedPath(folder).c_str(),
                                            {reinterpret_cast<const uint8_t*>(json.data()), json.size()});
  changed();
}

// The old entry goes before the new one is added, so a client is listed once, at the end, with the
// time of its latest yes.
void McpLiveHost::allow(const std::string& client) {
  std::vector<McpAllowedApp> list = readAllowed();
  std::erase_if(list, [&](const McpAllowedApp& app) { return app.client == client; });
  list.push_back({client, secondsSince1970()});
  writeAllowed(list);
}

// Takes the stored name or the one allowedText() shows, since the caller may only have the latter:
// "a\tb" is forgotten by "a\tb" and by "a b". Clients that look the same when shown are forgotten
// together.
void McpLiveHost::forgetAllowed(const std::string& client) {
  const auto named = [&](const std::string& name) { return name == client || shownClientName(name) == client; };
  std::vector<McpAllowedApp> list = readAllowed();
  std::erase_if(list, [&](const McpAllowedApp& app) { return named(app.client); });
  writeAllowed(list);
  // Live sessions lose their earlier no as well, which the file knows nothing of.
  for (auto& [key, session] : sessions) {
    if (named(session->client)) session->denied = false;
  }
}

// One line per client, name, tab, whole seconds, with no line break at the end. shownClientName()
// takes tabs and line breaks out of names, so these two characters only separate.
std::string McpLiveHost::allowedText() const {
  std::string text;
  for (const McpAllowedApp& app : readAllowed()) {
    if (!text.empty()) text += '\n';
    // Clamped before the cast, because converting a double outside the range of long long is
    // undefined. An "at" of 12.9 shows as 12, and 1e300 as 9200000000000000000.
    const double whole = std::trunc(std::clamp(app.at, -kLargestShownSeconds, kLargestShownSeconds));
    text += shownClientName(app.client) + "\t" + std::to_string(static_cast<long long>(whole));
  }
  return text;
}

// The call waits in held until answerAsk(), askTimedOut() or withdrawAsks() takes it out. Each
// removes it before running done, so whichever comes later no longer finds it.
void McpLiveHost::ask(const std::string& client, Done done) {
  const int64_t id = ++heldSerial;
  // Held before asker runs, so an answer given straight away already finds the call.
  held[client].push_back({id, std::move(done)});
  std::weak_ptr<Life> life = life_;
  // Only the first call of a client opens a sheet; later ones join it. The callback holds Life
  // weakly, so an answer after the host is gone does nothing.
  if (asking.insert(client).second) {
    asker(client, [life, client](bool allowed) {
      const auto alive = life.lock();
      if (alive && alive->host != nullptr) alive->host->answerAsk(client, allowed);
    });
  }
  // Each call has its own timer, which an answer doesn't cancel. The id makes a late timer miss
  // instead of ending a newer call of the same client.
  loop_.after(askTimeout, [life, client, id] {
    const auto alive = life.lock();
    if (alive && alive->host != nullptr) alive->host->askTimedOut(client, id);
  });
}

void McpLiveHost::answerAsk(const std::string& client, bool allowed) {
  const bool wasAsking = asking.erase(client) != 0;
  const auto waiting = held.find(client);
  // A client still in asking with no held calls means they all timed out under an open sheet: a
  // yes is still saved for the next call. After withdrawAsks() neither is left, and the answer is
  // dropped.
  if (!wasAsking && waiting == held.end()) return;
  if (allowed) allow(client);
  // Looked up only now, because allow() runs the change listeners, which may alter held.
  const auto found = held.find(client);
  if (found == held.end()) return;
  // Taken out of held before any done runs, since a done may call ask() for the same client and
  // add to the table.
  std::vector<Held> calls = std::move(found->second);
  held.erase(found);
  for (Held& call : calls) call.done(allowed ? McpAnswer::Allowed : McpAnswer::Denied);
}

// Ends one call and leaves the sheet open: the client stays in asking, so its next call waits on
// that sheet.
void McpLiveHost::askTimedOut(const std::string& client, int64_t id) {
  const auto found = held.find(client);
  if (found == held.end()) return;
  auto& calls = found->second;
  const auto call = std::find_if(calls.begin(), calls.end(), [&](const Held& h) { return h.id == id; });
  if (call == calls.end()) return;
  Done done = std::move(call->done);
  calls.erase(call);
  if (calls.empty()) held.erase(found);
  done(McpAnswer::Unanswered);
}

// Unlike ask(), one timer serves all who wait on a key. Were askTimeout 60 seconds, a caller
// joining after 50 would wait 10.
void McpLiveHost::askOpen(const std::string& client, const std::string& detail, OpenDone done) {
  const std::string key = openAskKey(client, detail);
  if (const auto pending = openAsks.find(key); pending != openAsks.end()) {
    pending->second.waiting.push_back(std::move(done));
    return;
  }
  openAsks[key] = OpenAsk{client, detail, {std::move(done)}};
  std::weak_ptr<Life> life = life_;
  openAsker(client, detail, [life, key](bool allowed, bool forSession) {
    const auto alive = life.lock();
    if (alive && alive->host != nullptr) alive->host->answerOpenAsk(key, allowed, forSession);
  });
  loop_.after(askTimeout, [life, key] {
    const auto alive = life.lock();
    if (alive && alive->host != nullptr) alive->host->openAskTimedOut(key);
  });
}

void McpLiveHost::answerOpenAsk(const std::string& key, bool allowed, bool forSession) {
  finishOpenAsk(key, allowed ? McpAnswer::Allowed : McpAnswer::Denied, forSession);
}

// Everyone waiting gets the same answer. The entry is erased first, so a done that asks again
// starts a new ask.
void McpLiveHost::finishOpenAsk(const std::string& key, McpAnswer answer, bool forSession) {
  const auto found = openAsks.find(key);
  if (found == openAsks.end()) return;
  std::vector<OpenDone> waiting = std::move(found->second.waiting);
  openAsks.erase(found);
  for (OpenDone& done : waiting) done(answer, forSession);
}

void McpLiveHost::openAskTimedOut(const std::string& key) {
  const auto found = openAsks.find(key);
  if (found == openAsks.end()) return;
  // Runs before finishOpenAsk(), which erases the entry these two strings live in.
  cancelOpenAsk(found->second.client, found->second.detail);
  finishOpenAsk(key, McpAnswer::Unanswered, false);
}

void McpLiveHost::withdrawAsks() {
  // A copy of both tables' clients, as the loop changes them. A client can be in asking alone,
  // when its calls timed out but its sheet is still up and must be cancelled.
  std::set<std::string> clients = asking;
  for (const auto& [client, calls] : held) clients.insert(client);
  for (const std::string& client : clients) {
    asking.erase(client);
    cancelAsk(client);
    const auto found = held.find(client);
    if (found == held.end()) continue;
    std::vector<Held> calls = std::move(found->second);
    held.erase(found);
    for (Held& call : calls) call.done(McpAnswer::Unanswered);
  }
  // Moved aside so that a done calling askOpen() adds to the emptied table and not to the one
  // being walked.
  std::map<std::string, OpenAsk> pending = std::move(openAsks);
  openAsks.clear();
  for (auto& [key, ask] : pending) {
    cancelOpenAsk(ask.client, ask.detail);
    for (OpenDone& done : ask.waiting) done(McpAnswer::Unanswered, false);
  }
}

}  // namespace tavlo_mcp
