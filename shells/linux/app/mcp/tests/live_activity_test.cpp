// The project window's view of the assistant's work: the toolbar label, the
// activity handed to the real Assistant panes of a stand-in window, and the
// person's presses there carried out.
#include <gtest/gtest.h>

#include "editor/assistant/view/activity_view.h"
#include "editor/capi/view_handle.h"
#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "shells/linux/app/mcp/tests/live_session_fixture.h"

namespace tavlo_mcp_test {
namespace {

class LiveActivity : public LiveSessions {
 protected:
  void SetUp() override {
    LiveSessions::SetUp();
    host->clock = [this] { return now; };
    window = openWindow("Maze", "maze-id");
  }
  void TearDown() override {
    window.reset();
    LiveSessions::TearDown();
  }

  std::vector<tvu::mcp::ActivityView*> panes() {
    std::vector<tvu::mcp::ActivityView*> found;
    for (const auto& pane : window->readPanes()) {
      if (pane.viewKind == tavlo_mcp::kAssistantViewKind) {
        found.push_back(static_cast<tvu::mcp::ActivityView*>(tvu::viewOf(pane.view)));
      }
    }
    return found;
  }
  tvu::Chrome& chrome() { return *reinterpret_cast<tvu::Chrome*>(window->chrome()); }
  std::string shownName() { return chrome().aiName; }
  bool pass() { return host->updateActivity(*window, [this](const std::string& text) { reports.push_back(text); }); }
  // The text the panes were last handed, read back through the host.
  JsonValue state() { return parsed(host->activityState(*window)); }
  std::vector<std::string> states() {
    std::vector<std::string> found;
    const JsonValue whole = state();
    for (const JsonValue& session : whole.get("sessions")->elements) found.push_back(session.str("state", ""));
    return found;
  }
  // Writes over a file as a client does: with the version its read gave.
  void write(Client& client, int id, const std::string& file, const std::string& text) {
    const JsonValue read = parsed(answer(client, call(id, "read_file", R"({"file":")" + file + R"("})")));
    const JsonValue* content = resultOf(read) ? resultOf(read)->get("structuredContent") : nullptr;
    const std::string version = content ? content->str("version", "") : std::string();
    const std::string versioned = version.empty() ? std::string() : R"(,"version":")" + version + R"(")";
    const std::string wrote = answer(
        client, call(id, "write_file", R"({"file":")" + file + R"(","text":")" + text + R"(")" + versioned + "}"));
    ASSERT_EQ(resultOf(parsed(wrote))->num("isError", 1), 0) << wrote;
  }
  TVUMcp* serverOf(Client& client) { return client.box->session->server(window.get()); }
  std::string fileText(const std::string& name) {
    const auto files = window->ownFiles();
    const auto found = files.find(name);
    return found == files.end() ? std::string("(none)") : std::string(found->second.begin(), found->second.end());
  }

  double now = 100;
  std::shared_ptr<tavlo_mcp::StandInWindow> window;
  std::vector<std::string> reports;
};

TEST_F(LiveActivity, WithoutASessionTheLabelClearsAndThePanesGetTheStateOnce) {
  tvu_chrome_set_ai(window->chrome(), "Someone", 2);
  ASSERT_EQ(panes().size(), 1u) << "the stand-in's layout holds an Assistant pane";
  EXPECT_TRUE(pass());
  EXPECT_EQ(chrome().aiState, 0u);
  EXPECT_EQ(shownName(), "");
  EXPECT_EQ(host->activityState(*window), R"({"sessions":[]})");
  EXPECT_TRUE(panes()[0]->sessions.empty());
  EXPECT_FALSE(pass());
  EXPECT_FALSE(pass());
  EXPECT_EQ(window->followCalls, 3) << "every pass follows the changed lines";
  host->changed();
  EXPECT_TRUE(pass()) << "a new serial hands the state again";
}

// The label names the most recent client and says it works only while one of
// its requests waits for an answer; a client silent for ten minutes leaves the
// label and the list of clients until it sends again.
TEST_F(LiveActivity, TheLabelFollowsTheMostRecentClientAndItsRequestsInProgress) {
  Client older = allowedClient("claude-code");
  answer(older, call(1, "read_project"));
  now = 101;
  Client newer = allowedClient("cursor");
  answer(newer, call(1, "read_project"));
  const std::string newerName = tvu_mcp_client_words("cursor", 0);
  const std::string olderName = tvu_mcp_client_words("claude-code", 0);
  pass();
  EXPECT_EQ(chrome().aiState, 1u) << "answered: connected, not working";
  EXPECT_EQ(shownName(), newerName);
  EXPECT_EQ(states(), (std::vector<std::string>{"quiet", "quiet"}));

  // The person takes the permission back: the next call waits for their answer, in progress.
  host->forgetAllowed("cursor");
  EXPECT_FALSE(send(newer, call(2, "read_project")).has_value());
  pass();
  EXPECT_EQ(chrome().aiState, 2u);
  EXPECT_EQ(states(), (std::vector<std::string>{"quiet", "working"})) << "the latest comes last and alone works";
  answerAsk(true);
  ASSERT_TRUE(newer.replies.back().has_value());
  pass();
  EXPECT_EQ(chrome().aiState, 1u) << "answered, so no longer working";

  // Ten minutes without a message: the newer client leaves the label and the list; the older went first.
  now = 101 + tavlo_mcp::kIdleAfter;
  pass();
  EXPECT_EQ(chrome().aiState, 0u);
  EXPECT_EQ(shownName(), "");
  EXPECT_TRUE(host->clientNames().empty());
  answer(older, call(3, "read_project"));
  pass();
  EXPECT_EQ(shownName(), olderName) << "a message lists it again";
  EXPECT_EQ(host->clientNames(), (std::vector<std::string>{olderName}));

  host->stopWork(*window, older.box->session->id, false);
  pass();
  EXPECT_EQ(chrome().aiState, 3u);
  EXPECT_EQ(shownName(), olderName) << "the stopped session names the label";
}

TEST_F(LiveActivity, EndedSessionsComeFirstAndTheFourthPushesOutTheOldest) {
  Client reader = allowedClient("reader");
  answer(reader, call(1, "read_file", R"({"file":"main.py"})"));
  // Stopped before its first call, a session gets a tool server that never took a step.
  Client stopped = allowedClient("stopped");
  stopped.box->session->stopped[window.get()] = {now, std::nullopt};
  answer(stopped, call(1, "read_project"));
  ASSERT_NE(serverOf(stopped), nullptr);
  host->sessionEnded(stopped.box);
  EXPECT_FALSE(host->ended.contains(window.get())) << "neither steps nor changes leave no ended entry";

  std::vector<int64_t> endedIds;
  for (int i = 0; i < 4; ++i) {
    Client client = allowedClient("writer" + std::to_string(i));
    write(client, 1, "w" + std::to_string(i) + ".py", "w = 1\\n");
    endedIds.push_back(client.box->session->id);
    host->sessionEnded(client.box);
  }
  const JsonValue whole = state();
  const auto& sessions = whole.get("sessions")->elements;
  ASSERT_EQ(sessions.size(), 4u) << "three ended entries, then the live reader";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sessions[i].str("state", ""), "gone");
    EXPECT_EQ(sessions[i].num("session", 0), static_cast<double>(endedIds[i + 1]));
  }
  EXPECT_EQ(sessions[3].str("state", ""), "quiet") << "its calls were answered";
  const std::string text = host->activityState(*window);
  EXPECT_EQ(text, tavlo_mcp::jsonText(parsed(text))) << "compact, keys in sorted order";

  EXPECT_TRUE(pass());
  ASSERT_EQ(panes()[0]->sessions.size(), 4u);
  EXPECT_EQ(panes()[0]->sessions[0].state, "gone");
}

TEST_F(LiveActivity, EveryAssistantPaneGetsTheStateAndANewPaneGetsItAtTheNextPass) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  EXPECT_TRUE(pass());
  EXPECT_FALSE(pass());
  // A second Assistant pane beside the first.
  TVULayout* layout = tvu_chrome_layout(window->chrome());
  TVULayoutPane existing{};
  ASSERT_NE(tvu_layout_pane(layout, 0, &existing), 0);
  ASSERT_NE(tvu_layout_split(layout, existing.id, 1, tvu::kPaneAssistant), 0u);
  std::string encoded(tvu_layout_encode(layout, nullptr, 0) + 1, '\0');
  encoded.resize(tvu_layout_encode(layout, encoded.data(), static_cast<uint32_t>(encoded.size())));
  ASSERT_NE(tvu_chrome_set_layout(window->chrome(), encoded.data(), static_cast<uint32_t>(encoded.size())), 0);
  ASSERT_NE(tvu_chrome_frame(window->chrome(), 0), nullptr);
  ASSERT_EQ(panes().size(), 2u);
  EXPECT_TRUE(pass()) << "the new pane changes the signature";
  for (auto* pane : panes()) {
    ASSERT_EQ(pane->sessions.size(), 1u);
    EXPECT_EQ(pane->sessions[0].changes.size(), 1u);
  }

  // Actions are taken from the first pane, then from the second.
  const int64_t id = client.box->session->id;
  panes()[1]->actions.push_back("revert:" + std::to_string(id) + ":1");
  panes()[0]->actions.push_back("stop:" + std::to_string(id));
  EXPECT_TRUE(pass());
  EXPECT_TRUE(client.box->session->stopped.contains(window.get()));
  EXPECT_EQ(fileText("main.py"), "x = 1\n");
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(pass()) << "the signature kept is the one from before the actions";
  EXPECT_FALSE(pass());
}

TEST_F(LiveActivity, ActionTextsAreReadStrictly) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  const int64_t id = client.box->session->id;
  const std::string session = std::to_string(id);
  // Session numbers run through the process: this one is surely no session's.
  const std::string stranger = "stop:" + std::to_string(id + 1000);
  pass();
  struct Case {
    std::string action;
    bool stops;
  };
  const Case cases[] = {
      {stranger, false},
      {"revert:" + session + ":", false},
      {"revert:a:1", false},
      {"revert:" + session + ":1:2", false},
      {"revert:" + session + ":4294967297", false},
      {"stop:" + session + "x", false},
      {"stop::" + session, true},
      {"stop:+" + session, true},
  };
  for (const Case& c : cases) {
    client.box->session->stopped.clear();
    const uint32_t serial = host->serial;
    panes()[0]->actions.push_back(c.action);
    EXPECT_TRUE(pass()) << c.action << ": an action counts even when ignored";
    EXPECT_EQ(client.box->session->stopped.contains(window.get()), c.stops) << c.action;
    EXPECT_EQ(fileText("main.py"), "x = 2\n") << c.action;
    EXPECT_EQ(host->serial != serial, c.stops || c.action == stranger) << c.action << ": a stop always notifies";
  }
}

TEST_F(LiveActivity, RevertAcceptAndRejectFromThePane) {
  Client client = allowedClient("claude-code");
  write(client, 1, "main.py", "x = 2\\n");
  const std::string session = std::to_string(client.box->session->id);
  ASSERT_TRUE(host->afterAI.contains(window.get()));
  pass();

  panes()[0]->actions.push_back("revert:" + session + ":1");
  const uint32_t serial = host->serial;
  pass();
  EXPECT_EQ(fileText("main.py"), "x = 1\n");
  ASSERT_EQ(window->takeIns.size(), 2u);
  EXPECT_EQ(window->takeIns[1].author, "") << "a revert is the person's own edit";
  EXPECT_FALSE(host->afterAI.contains(window.get()));
  EXPECT_NE(host->serial, serial);
  EXPECT_TRUE(host->work.at(window.get()).changed) << "a revert leaves the work note";

  // With the client asking first, a write waits as a proposal.
  tvu_mcp_set_ask_first(serverOf(client), 1);
  write(client, 2, "main.py", "x = 3\\n");
  EXPECT_EQ(fileText("main.py"), "x = 1\n");
  host->work.erase(window.get());
  panes()[0]->actions.push_back("accept:" + session + ":1");
  pass();
  EXPECT_EQ(fileText("main.py"), "x = 3\n");
  EXPECT_EQ(window->takeIns.back().author, tvu_mcp_client_words("claude-code", 0));
  EXPECT_EQ(host->afterAI.at(window.get()), window->ownFiles());
  EXPECT_TRUE(host->work.at(window.get()).changed);
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0]);

  write(client, 3, "enemy.py", "e = 1\\n");
  panes()[0]->actions.push_back("reject:" + session + ":2");
  pass();
  const JsonValue shown = state();
  const JsonValue& proposals = *shown.get("sessions")->elements.at(0).get("proposals");
  ASSERT_EQ(proposals.elements.size(), 2u);
  EXPECT_EQ(proposals.elements[0].str("state", ""), "accepted");
  EXPECT_EQ(proposals.elements[1].str("state", ""), "rejected");
  EXPECT_EQ(fileText("enemy.py"), "(none)");
}

}  // namespace
}  // namespace tavlo_mcp_test
