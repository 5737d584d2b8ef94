// The assistant's work as a project window shows it: the toolbar's label, the
// activity every Assistant pane is handed, and the presses the person makes
// there (stop, revert, accept, reject), four times a second from the window.
#include <charconv>
#include <string_view>
#include <type_traits>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/live_session.h"

namespace tavlo_mcp {
namespace {

// The pane copies one action at a time into a buffer this big.
constexpr uint32_t kActionBuffer = 96;

// Splits at colons and drops empty pieces: "revert:7:3" gives three, "stop::7" gives two. The
// pieces point into the given text, which must outlive them.
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> found;
  while (!text.empty()) {
    const size_t colon = text.find(':');
    const std::string_view piece = text.substr(0, colon);
    if (!piece.empty()) found.push_back(piece);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  return found;
}

// A whole decimal number that fits; a "+" may lead a signed one.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  if constexpr (std::is_signed_v<Number>) {
    // from_chars takes no leading "+", so it is removed here. The look at the next character keeps
    // "+-5" from passing as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  }
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12x" stops early and is refused, as is a value too
  // large for the type.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

McpLiveHost::AiLabel McpLiveHost::aiLabel(const ProjectWindow& project) const {
  auto list = sessionsIn(project);
  // An idle session leaves the toolbar; a stopped one stays until it is quiet.
  std::erase_if(list, [&](const auto& session) { return !listed(*session) && !session->stopped.contains(&project); });
  if (list.empty()) return {};
  // A stopped session decides the label wherever it stands in the list, even when a more recent
  // one is working.
  for (const auto& session : list) {
    if (session->stopped.contains(&project)) return {displayName(*session), 3, false};
  }
  // The list runs from the latest call, so the front session alone decides between working and
  // connected.
  const McpLiveSession& first = *list.front();
  const bool working = first.pending > 0;
  return {displayName(first), working ? 2u : 1u, working};
}

std::string McpLiveHost::activityState(const ProjectWindow& project) const {
  JsonValue list;
  list.type = tvu::JsonType::Array;
  if (const auto kept = ended.find(&project); kept != ended.end()) list.elements = kept->second;
  const bool working = aiLabel(project).working;
  const auto live = sessionsIn(project);
  // Counting down puts the session with the latest call last. The test happens before the
  // decrement, so the unsigned index never wraps inside the body and an empty list runs no round.
  for (size_t i = live.size(); i-- > 0;) {
    const McpLiveSession& session = *live[i];
    TVUMcp* server = session.server(&project);
    if (server == nullptr) continue;
    auto activity = readActivity(server);
    if (!activity) continue;
    tvu::jsonField(*activity, "session") = tvu::jsonNumber(static_cast<double>(session.id));
    // Stopped goes before working, and only the session with the latest call can be shown as
    // working.
    const char* state = session.stopped.contains(&project) ? "stopped" : working && i == 0 ? "working" : "quiet";
    tvu::jsonField(*activity, "state") = tvu::jsonString(state);
    list.elements.push_back(std::move(*activity));
  }
  JsonValue whole = tvu::jsonObject();
  tvu::jsonField(whole, "sessions") = std::move(list);
  return jsonText(whole);
}

bool McpLiveHost::updateActivity(ProjectWindow& project, const Report& report) {
  const AiLabel label = aiLabel(project);
  tvu_chrome_set_ai(project.chrome(), label.name.c_str(), label.state);
  std::vector<TVUViewHandle*> panes;
  for (const WindowPane& pane : project.readPanes()) {
    if (pane.viewKind == kAssistantViewKind && pane.view != nullptr) panes.push_back(pane.view);
  }
  // The pane addresses belong to the signature so that a newly opened Assistant pane is handed the
  // state even when neither the serial nor the label moved.
  std::string signature = std::to_string(serial) + " " + std::to_string(label.state) + " " + label.name;
  for (TVUViewHandle* view : panes) signature += " " + std::to_string(reinterpret_cast<uintptr_t>(view));

  // An empty message means success. The report is tested as well, because calling an empty
  // std::function throws.
  const auto tell = [&report](const std::optional<std::string>& message) {
    if (message && report) report(*message);
  };
  bool acted = false;
  for (TVUViewHandle* view : panes) {
    char buffer[kActionBuffer] = {};
    // Takes one action after another until the pane has none left, so several presses since the
    // last pass are handled in this one.
    while (tvu_mcp_activity_action(view, buffer, kActionBuffer) != 0) {
      acted = true;
      const std::string text(buffer);
      const auto words = pieces(text);
      // A stop names only its session, as in "stop:7"; the other actions add a number, as in
      // "accept:7:3". Anything that does not fit is skipped and the loop goes on to the next
      // action.
      if (words.size() == 2 && words[0] == "stop") {
        if (const auto session = wholeNumber<int64_t>(words[1])) stopWork(project, *session, false);
        continue;
      }
      if (words.size() != 3) continue;
      const auto session = wholeNumber<int64_t>(words[1]);
      const auto number = wholeNumber<uint32_t>(words[2]);
      if (!session || !number) continue;
      if (words[0] == "revert") {
        tell(revert(project, *session, *number));
      } else if (words[0] == "accept") {
        tell(accept(project, *session, *number));
      } else if (words[0] == "reject") {
        reject(project, *session, *number);
      }
    }
  }

  const auto kept = activitySignatures.find(&project);
  // An action forces the state out even when the signature matches. Otherwise an equal signature
  // ends the pass here, without building the JSON again.
  if (!acted && kept != activitySignatures.end() && kept->second == signature) {
    project.followChangedLines();
    return false;
  }
  // The signature is the one from before the actions: the next pass hands the state once more.
  activitySignatures[&project] = std::move(signature);
  const std::string state = activityState(project);
  for (TVUViewHandle* view : panes) tvu_mcp_activity_set(view, state.data(), static_cast<uint32_t>(state.size()));
  project.followChangedLines();
  return true;
}

void McpLiveHost::stopWork(const ProjectWindow& project, int64_t session, bool all) {
  for (const auto& live : sessionsIn(project)) {
    // The mark is kept per project, so a session stopped here is not marked in its other projects.
    if (all || live->id == session) live->stopped[&project] = {clock(), std::nullopt};
  }
  // Raises the serial, which alters the signature and makes the next updateActivity hand out the
  // new state.
  changed();
}

void McpLiveHost::reject(const ProjectWindow& project, int64_t session, uint32_t proposal) {
  // Looks through all sessions by id. An unknown id, or a session without a tool server in this
  // project, leaves everything as it was and notifies nobody.
  for (const auto& [key, live] : sessions) {
    if (live->id != session) continue;
    TVUMcp* server = live->server(&project);
    if (server == nullptr) return;
    tvu_mcp_reject(server, proposal);
    changed();
    return;
  }
}

}  // namespace tavlo_mcp
