// The publish state: its reset, the kept-state text, the link answer and the
// settling of pending work while the web client waits out a retry.
#include <cstring>
#include <memory>

#include "editor/base/heap_json.h"
#include "editor/export/publish.h"
#include "webclient/json.h"

namespace tvu::publish {
namespace {

// Held through a pointer so that reset() can swap in a whole new State. A reference taken from
// state() before a reset dangles afterwards, so callers fetch it afresh rather than keep it.
std::unique_ptr<State>& holder() {
  static std::unique_ptr<State> current = std::make_unique<State>();
  return current;
}

// Fallback code for a failed answer that names none itself. The exact matches come first and 500
// upwards is one group, so 503 gives "unavailable" while 400 falls through to "refused".
const char* statusCode(int32_t status) {
  if (status == 401) return "unauthorized";
  if (status == 404) return "not_found";
  if (status == 413) return "too_large";
  if (status == 429) return "rate_limited";
  if (status >= 500) return "unavailable";
  return "refused";
}

// Writes the list as one JSON object in list order, with names and values both quoted; an empty
// list gives "{}". Repeated names are not merged.
std::string pairs(const std::vector<TextPair>& list) {
  std::string text = "{";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += sound::jsonQuote(list[i].name) + ":" + sound::jsonQuote(list[i].value);
  }
  return text + "}";
}

// Forgets the pending operation; only the kept flag outlives it.
void clearPending(State& s) {
  s.flags &= kPendingKept;
  s.busy = false;
  s.publishRequest = PendingRequest{};
}

}  // namespace

// Any text outside these four, the empty one included, counts as live.
int32_t Page::shown() const {
  if (stateText == "rendering") return kRendering;
  if (stateText == "withdrawn") return kWithdrawn;
  if (stateText == "taken_down") return kTakenDown;
  if (stateText == "failed") return kFailed;
  return kLive;
}

State& state() { return *holder(); }

bool built() { return false; }
void attach(rk::Client&) {}
rk::Request* linkNext(rk::Client&, double) { return nullptr; }
bool linkBusy() { return state().linkUnderWay; }
uint32_t generation() { return state().generation; }
uint32_t keptGeneration() { return state().keptGeneration; }
void restore(const char*) {}
const std::vector<Page>& pages() {
  static const std::vector<Page> none;
  return none;
}
bool listed() { return false; }
uint32_t cap() { return kNotFetched; }
uint32_t counted() { return kNotFetched; }
const std::string& errorCode() { return state().error; }
bool busy() { return state().busy; }
int32_t linkState(TVUGame*, int64_t, const Link** out) {
  if (out != nullptr) *out = nullptr;
  return 0;
}
const std::string& linkError() { return state().linkError; }
bool refresh() { return false; }
bool publish(TVUGame*, const Details&) { return false; }
bool republish(TVUGame*, const Details*) { return false; }
bool edit(const char*, const Details&) { return false; }
bool withdraw(const char*) { return false; }
bool review(const char*) { return false; }
bool makeLink(TVUGame*) { return false; }

// Lends the bytes of the request with this id without copying them. The pointer stays good only
// until that request is cleared by clearPending(), linkAnswer() or reset(). Id 0 never matches the
// publish request, and the link request matches only while it is under way.
bool body(uint32_t id, const uint8_t** bytes, uint32_t* length) {
  const State& s = state();
  const PendingRequest* request = nullptr;
  if (id != 0 && id == s.publishRequest.id) {
    request = &s.publishRequest;
  } else if (s.linkUnderWay && id == s.linkRequest.id) {
    request = &s.linkRequest;
  }
  if (request == nullptr) return false;
  if (bytes != nullptr) *bytes = request->body.data();
  if (length != nullptr) *length = static_cast<uint32_t>(request->body.size());
  return true;
}

// Rebuilds the text only after something set keptDirty; otherwise the cached copy is returned.
// Code that changes keptPages or links must set the flag, or the old text is handed out again.
std::string kept() {
  State& s = state();
  if (!s.keptDirty) return s.keptCache;
  s.keptDirty = false;
  s.keptCache.clear();
  // With nothing kept the text is empty, not an object with two empty lists.
  if (s.keptPages.empty() && s.links.empty()) return s.keptCache;
  std::string text = "{\"version\":1,\"pages\":[";
  for (size_t i = 0; i < s.keptPages.size(); ++i) {
    const KeptPage& page = s.keptPages[i];
    if (i > 0) text += ',';
    // Absent scripts are written as null and an empty list as {}, so the two stay distinct.
    text += "{\"page\":" + sound::jsonQuote(page.page) + ",\"project\":" + sound::jsonQuote(page.project) +
            ",\"files\":" + pairs(page.files) + ",\"scripts\":" + (page.scripts ? pairs(*page.scripts) : "null") +
            "}";
  }
  text += "],\"links\":[";
  for (size_t i = 0; i < s.links.size(); ++i) {
    const Link& link = s.links[i];
    if (i > 0) text += ',';
    text += "{\"project\":" + sound::jsonQuote(link.project) + ",\"url\":" + sound::jsonQuote(link.url) +
            ",\"expires_at\":" + sound::jsonQuote(link.expiresAt) + "}";
  }
  text += "]}";
  s.keptCache = text;
  return s.keptCache;
}

// Returns whether the answer belonged to the link request under way, not whether it succeeded: a
// failure also returns true and leaves its code in linkError.
bool linkAnswer(uint32_t id, int32_t status, const char* body, uint32_t length) {
  State& s = state();
  if (!s.linkUnderWay || id != s.linkRequest.id) return false;
  // Ended before the body is read, so a second answer with the same id is turned away above.
  s.linkUnderWay = false;
  s.linkRequest = PendingRequest{};
  if (body == nullptr) {
    body = "";
    length = 0;
  }
  std::string code;
  if (status < 200 || status > 299) {
    if (status == 0) {
      code = "offline";
    } else {
      char given[rk::kErrorBytes] = {};
      const rk::Json error = rk::parse(body, length)["error"]["code"];
      // The service's own code wins when it is present and not empty; otherwise the status
      // decides, so a 429 without a code becomes "rate_limited".
      code = error.str(given, sizeof given) && given[0] != '\0' ? given : statusCode(status);
    }
  } else {
    const rk::Json view = rk::parse(body, length);
    sound::Json answer;
    std::string url;
    // The view is checked for null before its length is taken, then parsed again in full, so a
    // body that isn't a well-formed object leaves url empty.
    if (view.begin != nullptr &&
        sound::parseJson(view.begin, static_cast<uint64_t>(view.end - view.begin), answer) &&
        answer.type == JsonType::Object) {
      const sound::Json* member = answer.get("url");
      if (member != nullptr && member->type == JsonType::String) url = member->text;
    }
    // A success status without a usable url still counts as a failure, and the links already held
    // stay as they are.
    if (url.empty()) {
      code = "refused";
    } else {
      Link link;
      link.project = s.linkProject;
      link.url = url;
      const sound::Json* expires = answer.get("expires_at");
      if (expires != nullptr && expires->type == JsonType::String) link.expiresAt = expires->text;
      link.expires = unixOf(link.expiresAt.c_str());
      // One link per project, newest first: the old one goes before the new one is put in front,
      // and the resize then drops the oldest. The erase must precede the move, because its test
      // reads link.project.
      std::erase_if(s.links, [&link](const Link& old) { return old.project == link.project; });
      s.links.insert(s.links.begin(), std::move(link));
      if (s.links.size() > kMaxLinks) s.links.resize(kMaxLinks);
      s.linkError.clear();
      s.keptDirty = true;
      ++s.keptGeneration;
      ++s.generation;
      return true;
    }
  }
  s.linkError = code;
  ++s.generation;
  return true;
}

// Gives up pending work as "offline" only when the signed-in client has failed, has nothing in
// flight and its retry time is still ahead. Once that time is reached nothing is settled here, so
// the retry can run.
void settle(const rk::Client& client, double now) {
  State& s = state();
  if ((s.flags & ~kPendingKept) == 0 || client.inFlight || client.state != rk::kSignedIn || client.failures == 0 ||
      !(now < client.retryAt)) {
    return;
  }
  // Work other than a review ends as a general error tied to its project; a review's failure is
  // stored against its page instead.
  if ((s.flags & kPendingReview) == 0) {
    s.error = "offline";
    s.errorProject = s.pendingProject;
    clearPending(s);
    ++s.generation;
    return;
  }
  const std::string page = s.pendingPage;
  clearPending(s);
  s.reviews[page] = ReviewResult{3, "offline"};
  // Drops results for listed pages that are no longer taken down, unless their state is 1; results
  // for unlisted pages stay. The entry just written is tested too: for a listed page that is live,
  // its state 3 is removed again and the page shows 0.
  std::erase_if(s.reviews, [&s](const auto& entry) {
    for (const Page& listedPage : s.pages) {
      if (listedPage.id == entry.first) return listedPage.stateText != "taken_down" && entry.second.state != 1;
    }
    return false;
  });
  // Copies the surviving results onto the pages, so it has to follow the erase.
  for (Page& listedPage : s.pages) {
    const auto found = s.reviews.find(listedPage.id);
    listedPage.review = found == s.reviews.end() ? 0 : found->second.state;
    listedPage.reviewError = found == s.reviews.end() ? std::string() : found->second.error;
  }
  ++s.generation;
}

void reset() {
  std::unique_ptr<State>& current = holder();
  // Both counters carry on across the reset. A caller that last saw 7 then sees 8 and reads again;
  // counters starting afresh could match a number it already holds.
  const uint32_t kept = current->keptGeneration;
  const uint32_t seen = current->generation;
  current = std::make_unique<State>();
  current->keptDirty = true;
  current->keptGeneration = kept + 1;
  current->generation = seen + 1;
}

}  // namespace tvu::publish
