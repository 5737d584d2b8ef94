// The Assistant pane's state: reading the host's activity text, and turning
// the person's presses into action texts for the host.
#include "editor/assistant/view/activity_view.h"

#include <cmath>
#include <cstdio>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/base/l10n.h"

namespace tvu::mcp {
namespace {

// The arena the host's activity text is parsed into.
constexpr uint64_t kActivityArena = 256 * 1024;

// A number member as a whole number: truncated, kept inside 0 to 2^32 − 1, and
// 0 for anything that is not a number.
uint32_t whole(const JsonValue& object, const char* key) {
  const JsonValue* v = object.get(key);
  if (v == nullptr || v->type != JsonType::Number || !(v->number >= 0)) return 0;
  if (v->number >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(v->number);
}

double seconds(const JsonValue& object, const char* key) {
  const JsonValue* v = object.get(key);
  return v != nullptr && v->type == JsonType::Number && std::isfinite(v->number) ? v->number : 0;
}

std::string text(const JsonValue& object, const char* key) {
  const JsonValue* v = object.get(key);
  return v != nullptr && v->type == JsonType::String ? std::string(v->text, v->length) : std::string();
}

bool truth(const JsonValue& object, const char* key) {
  const JsonValue* v = object.get(key);
  return v != nullptr && v->type == JsonType::Boolean && v->boolean != 0;
}

// The elements of an array member that are objects; none when it is no array.
template <typename Read>
void eachObject(const JsonValue& object, const char* key, Read read) {
  const JsonValue* list = object.get(key);
  if (list == nullptr || list->type != JsonType::Array) return;
  for (const JsonValue* e = list->first; e != nullptr; e = e->next) {
    if (e->type == JsonType::Object) read(*e);
  }
}

ActivityView::Session readSession(const JsonValue& o) {
  ActivityView::Session s;
  s.session = whole(o, "session");
  s.client = text(o, "client");
  s.state = o.get("state") != nullptr && o.get("state")->type == JsonType::String ? text(o, "state") : "quiet";
  eachObject(o, "steps", [&](const JsonValue& e) {
    s.steps.push_back({text(e, "text"), seconds(e, "at"), truth(e, "refused"), whole(e, "change")});
  });
  eachObject(o, "changes", [&](const JsonValue& e) {
    ActivityView::Change c;
    c.change = whole(e, "change");
    c.title = text(e, "title");
    c.summary = text(e, "summary");
    c.at = seconds(e, "at");
    c.reverted = truth(e, "reverted");
    c.byPerson = truth(e, "by_person");
    c.reverts = whole(e, "reverts");
    s.changes.push_back(std::move(c));
  });
  eachObject(o, "proposals", [&](const JsonValue& e) {
    s.proposals.push_back({whole(e, "proposal"), text(e, "summary"), text(e, "state"), seconds(e, "at"),
                           truth(e, "stale")});
  });
  return s;
}

}  // namespace

ActivityView::~ActivityView() = default;

bool ActivityView::set(const char* json, size_t length) {
  if (json == nullptr || length > UINT32_MAX) return false;
  Arena arena;
  arena.init(kActivityArena);
  const JsonValue* root = jsonParse(json, static_cast<uint32_t>(length), &arena);
  const JsonValue* list = root != nullptr ? root->get("sessions") : nullptr;
  const bool accepted = list != nullptr && list->type == JsonType::Array;
  if (accepted) {
    std::vector<Session> read;
    for (const JsonValue* e = list->first; e != nullptr; e = e->next) {
      // A session that is not an object reads as all defaults, so indices keep their places.
      read.push_back(e->type == JsonType::Object ? readSession(*e) : Session{0, "", "quiet", {}, {}, {}});
    }
    sessions = std::move(read);
    ++generation;
    markLayout();
  }
  arena.destroy();
  return accepted;
}

bool ActivityView::takeAction(std::string* out) {
  if (actions.empty()) return false;
  if (out != nullptr) *out = std::move(actions.front());
  actions.pop_front();
  return true;
}

bool ActivityView::activate(const Target& target, uint32_t) {
  const uint32_t action = target.data[0];
  if (action < kActStop || action > kActReject || target.data[1] >= presses.size()) return false;
  const Press& press = presses[target.data[1]];
  // The buttons were laid out for the sessions of their time: a session the host
  // has dropped since takes no press.
  bool known = false;
  for (const Session& s : sessions) known = known || s.session == press.session;
  if (!known) return false;
  char text[64];
  if (press.action == kActStop) {
    std::snprintf(text, sizeof text, "stop:%u", press.session);
  } else {
    const char* word = press.action == kActRevert ? "revert" : press.action == kActAccept ? "accept" : "reject";
    std::snprintf(text, sizeof text, "%s:%u:%u", word, press.session, press.number);
  }
  actions.emplace_back(text);
  dirty = 1;
  return true;
}

const char* ActivityView::accessName() const { return l10nLookup(l10nHash("Assistant"), "Assistant"); }

}  // namespace tvu::mcp
