// The Assistant pane through its C calls: the host's activity text, the
// sessions, steps and changes it lays out, the presses it queues, and the
// pane in the window root.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/assistant/view/activity_view.h"
#include "editor/assistant/view/tests/assistant_view_fixture.h"
#include "editor/base/host_clock.h"

namespace {

using tvu::mcp::ActivityView;

// 14:05 on the first day of 1970, as the fixed host clock shows it (UTC).
constexpr double kFivepast2 = 14 * 3600 + 5 * 60;

// Builds a JSON array of steps numbered from 1, with a comma before each but the first. steps(2)
// holds "Step 1." and "Step 2.", and steps(0) is an empty array.
std::string steps(int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) {
    list += (i > 1 ? "," : "") + std::string(R"({"text":"Step )") + std::to_string(i) + R"(.","at":0})";
  }
  return "[" + list + "]";
}

// Drives the pane as a host would: set() sends JSON through the C call and runs a frame, press()
// works a target by name, and action() reads back what the press queued. The text helpers read the
// laid-out items, so checks are on what the pane shows and not only on what it parsed.
class ActivityPane : public tvu_assistant_view_test::ViewTest {
 protected:
  // The clock is fixed before the view exists, so the times it prints don't depend on the
  // machine's clock or zone.
  void SetUp() override {
    tvu::setFixedHostClock(true, 0);
    make(TVU_VIEW_ACTIVITY, 360, 700);
  }
  // The view goes first, while the clock is still fixed; the clock is then let go so later tests
  // don't inherit it.
  void TearDown() override {
    ViewTest::TearDown();
    tvu::setFixedHostClock(false, 0);
  }
  ActivityView& pane() { return static_cast<ActivityView&>(view()); }
  // The frame runs even when the text is refused, so a check after a bad text sees a fresh frame
  // too.
  bool set(const std::string& json) {
    const int taken = tvu_mcp_activity_set(handle, json.data(), static_cast<uint32_t>(json.size()));
    frame();
    return taken == 1;
  }
  // Takes the next queued action; an empty string means none was waiting. The 64 bytes are ample
  // for the short actions these tests queue.
  std::string action() {
    char buffer[64];
    const uint32_t length = tvu_mcp_activity_action(handle, buffer, sizeof buffer);
    return length == 0 ? std::string() : std::string(buffer);
  }
  // Items come from the layout, so it is brought up to date before they are read.
  std::vector<std::string> texts() {
    view().ensureLayout();
    std::vector<std::string> out;
    for (const ActivityView::Item& item : pane().items) {
      if (item.kind == ActivityView::kItemText) out.push_back(item.text);
    }
    return out;
  }
  bool shows(const std::string& text) {
    for (const std::string& t : texts()) {
      if (t == text) return true;
    }
    return false;
  }
  // Every text item joined by spaces: a wrapped paragraph reads whole again.
  std::string allText() {
    std::string out;
    for (const std::string& t : texts()) out += t + " ";
    return out;
  }
  // Finds the first item of a kind that lies wholly within the target's top and bottom. Left and
  // right aren't compared, and the target must not be null.
  const ActivityView::Item* itemAt(const tvu::Target* t, uint8_t kind) {
    for (const ActivityView::Item& item : pane().items) {
      if (item.kind == kind && item.y0 >= t->y0 && item.y1 <= t->y1) return &item;
    }
    return nullptr;
  }
};

TEST_F(ActivityPane, WithoutSessionsItSaysHowToConnectAnApp) {
  frame();
  EXPECT_EQ(targetNames(), std::vector<std::string>{"assistant.empty"});
  // The sentences may wrap over several items, so they are sought in the joined text and not with
  // shows(), which matches one whole item.
  const std::string all = allText();
  EXPECT_NE(all.find("No AI app is working in this project."), std::string::npos);
  EXPECT_NE(all.find("Connect one in Settings \u203A AI: what it reads, runs and changes shows here, and you can take "
                     "back each change."),
            std::string::npos);
  // An empty session list must look the same as no text having arrived.
  ASSERT_TRUE(set(R"({"sessions":[]})"));
  EXPECT_EQ(targetNames(), std::vector<std::string>{"assistant.empty"});
}

TEST_F(ActivityPane, AWorkingSessionsStopQueuesOneActionForTheHost) {
  ASSERT_TRUE(set(R"({"sessions":[{"session":3,"client":"claude-code","state":"working"}]})"));
  ASSERT_NE(target("assistant.3.stop"), nullptr);
  EXPECT_STREQ(view().targets.text(target("assistant.3.stop")->label), "Stop Claude\u2019s Work");
  ASSERT_TRUE(press("assistant.3.stop"));
  char buffer[16];
  // "stop:3" is 6 characters. The second read gives 0 and an empty buffer, which shows that one
  // press queued one action and that reading removed it.
  EXPECT_EQ(tvu_mcp_activity_action(handle, buffer, sizeof buffer), 6u);
  EXPECT_STREQ(buffer, "stop:3");
  EXPECT_EQ(tvu_mcp_activity_action(handle, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ActivityPane, TheStateSaysWhatTheSessionIsDoing) {
  struct Case {
    const char* state;
    bool stop;
    const char* said;
  };
  // The last three rows are an unknown word, no state at all and a number: each must show neither
  // the Stop button nor a status line.
  const Case cases[] = {{R"("state":"stopped",)", false, "Stopped by you"},
                        {R"("state":"gone",)", false, "Disconnected"},
                        {R"("state":"thinking",)", false, nullptr},
                        {"", false, nullptr},
                        {R"("state":7,)", false, nullptr}};
  for (const Case& c : cases) {
    // Each state fragment brings its own trailing comma, so the row without a state still makes
    // valid JSON.
    ASSERT_TRUE(set(std::string(R"({"sessions":[{)") + c.state + R"("session":2,"client":"x"}]})")) << c.state;
    EXPECT_EQ(target("assistant.2.stop") != nullptr, c.stop) << c.state;
    for (const char* word : {"Stopped by you", "Disconnected"}) {
      EXPECT_EQ(shows(word), c.said != nullptr && std::string(c.said) == word) << c.state;
    }
  }
}

TEST_F(ActivityPane, TheAppFollowsTheNameOrTakesALineOfItsOwn) {
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"claude-code"}]})"));
  EXPECT_TRUE(shows("Claude"));
  EXPECT_TRUE(shows(" \u00B7 Claude Code"));
  // Height of the name while the app fits beside it at 360 wide. At 100 wide the app moves to its
  // own line and loses the dot, so the same target must grow taller.
  const float wideHeight = target("assistant.name")->y1 - target("assistant.name")->y0;
  EXPECT_STREQ(view().targets.text(target("assistant.name")->label), "Claude \u00B7 Claude Code");
  resize(100, 700);
  EXPECT_TRUE(shows("Claude Code"));
  EXPECT_FALSE(shows(" \u00B7 Claude Code"));
  EXPECT_GT(target("assistant.name")->y1 - target("assistant.name")->y0, wideHeight);
}

TEST_F(ActivityPane, OnlyTheLastFortyStepsShow) {
  // Of 55 steps the last 40 are 16 to 55, so 15 is the newest one left out.
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"c","steps":)" + steps(55) + "}]}"));
  EXPECT_FALSE(shows("Step 15."));
  EXPECT_TRUE(shows("Step 16."));
  EXPECT_TRUE(shows("Step 55."));
  EXPECT_EQ(texts().size(), 41u);  // the name and the forty steps
}

TEST_F(ActivityPane, AStaleProposalOffersOnlyRejectAndSaysWhy) {
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"c","proposals":[
      {"proposal":1,"summary":"main.py","state":"waiting","stale":true},
      {"proposal":2,"summary":"hero.png","state":"waiting"}]}]})"));
  // A stale proposal loses its Accept button but keeps Reject, so the person can still clear it
  // away.
  EXPECT_EQ(target("assistant.1.proposal.1.accept"), nullptr);
  ASSERT_NE(target("assistant.1.proposal.1.reject"), nullptr);
  EXPECT_NE(allText().find("You changed one of its files since: it no longer applies as it is."), std::string::npos);
  EXPECT_NE(allText().find("Nothing in your project changes until you accept it."), std::string::npos);

  // A fresh one: Accept and Reject side by side, or one above the other when narrow.
  const tvu::Target accept = *target("assistant.1.proposal.2.accept");
  // Both targets are copied, so the side by side check doesn't lean on pointers into a target list
  // that a new layout may rebuild.
  const tvu::Target reject = *target("assistant.1.proposal.2.reject");
  EXPECT_FLOAT_EQ(accept.y0, reject.y0);
  // Reject stands on the left, its right edge 8 short of Accept's left edge.
  EXPECT_FLOAT_EQ(reject.x1, accept.x0 - 8);
  resize(100, 700);
  // When narrow, Reject drops below Accept and their right edges line up.
  EXPECT_GT(target("assistant.1.proposal.2.reject")->y0, target("assistant.1.proposal.2.accept")->y0);
  EXPECT_FLOAT_EQ(target("assistant.1.proposal.2.reject")->x1, target("assistant.1.proposal.2.accept")->x1);
  // The newest waits on top.
  EXPECT_LT(target("assistant.1.proposal.2")->y0, target("assistant.1.proposal.1")->y0);
}

TEST_F(ActivityPane, RevertsShowWhoTookTheChangeBack) {
  // 14 * 3600 + 5 * 60 is 50700 seconds, which the notice below must print as 14:05.
  const std::string at = std::to_string(kFivepast2);
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"c","changes":[
      {"change":1,"title":"One","summary":"main.py"},
      {"change":2,"title":"Two","summary":"hero.png","reverted":true},
      {"change":3,"by_person":true,"reverts":2,"at":)" + at + R"(}]},
    {"session":2,"client":"d","changes":[{"change":3,"title":"Back","reverts":2}]}]})"));
  // Change 3 of session 1 was made by the person, so it shows as this notice and not as a card.
  const tvu::Target* notice = target("assistant.reverted");
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(view().targets.text(notice->label), "You reverted change 2 \u00B7 14:05");
  ASSERT_NE(target("assistant.1.change.2"), nullptr);
  // A change already reverted can't be reverted again: its button is gone and its card has a
  // struck line, while change 1 has none.
  EXPECT_EQ(target("assistant.1.change.2.revert"), nullptr);
  EXPECT_NE(itemAt(target("assistant.1.change.2"), ActivityView::kItemStrike), nullptr);
  EXPECT_EQ(itemAt(target("assistant.1.change.1"), ActivityView::kItemStrike), nullptr);
  EXPECT_TRUE(shows("Reverted"));
  EXPECT_TRUE(shows("Took back change 2"));
  // The person's revert draws no card of its own: change 3 is the other session's.
  const tvu::Target* other = target("assistant.2.change.3");
  ASSERT_NE(other, nullptr);
  EXPECT_GT(other->y0, target("assistant.2")->y0);
  // The label uses the words for a revert even though this change came with the title "Back".
  EXPECT_STREQ(view().targets.text(target("assistant.2.change.3.revert")->label),
               "Revert \u201CTook back change 2\u201D");
}

TEST_F(ActivityPane, PressesNameTheWholeSessionAndChangeNumbers) {
  // 70000 and 65539 don't fit in 16 bits, where they would shrink to 4464 and 3. The presses below
  // show that such numbers reach the host whole.
  ASSERT_TRUE(set(R"({"sessions":[{"session":4,"client":"a","changes":[{"change":1}]},
      {"session":5,"client":"b","changes":[{"change":7},{"change":70000}],
       "proposals":[{"proposal":65539,"state":"waiting"}]},
      {"session":12,"client":"c","proposals":[{"proposal":3,"state":"waiting"}]}]})"));
  ASSERT_TRUE(press("assistant.5.change.7.revert"));
  ASSERT_TRUE(press("assistant.5.change.70000.revert"));
  ASSERT_TRUE(press("assistant.5.proposal.65539.reject"));
  // Actions come out in the order of the presses, oldest first.
  EXPECT_EQ(action(), "revert:5:7");
  EXPECT_EQ(action(), "revert:5:70000");
  EXPECT_EQ(action(), "reject:5:65539");

  // Cut to the buffer, and taken all the same.
  ASSERT_TRUE(press("assistant.12.proposal.3.accept"));
  char small[4] = {'x', 'x', 'x', 'x'};
  // "accept:12:3" is 11 characters; 4 bytes hold three of them and the terminator. The next read
  // returns 0, so the cut action was not kept for another try.
  EXPECT_EQ(tvu_mcp_activity_action(handle, small, sizeof small), 11u);
  EXPECT_STREQ(small, "acc");
  EXPECT_EQ(tvu_mcp_activity_action(handle, nullptr, 0), 0u);
}

// Each connection numbers its changes from 1: a click on any card's button acts
// on that card's own connection, whichever of them is pressed.
TEST_F(ActivityPane, AClickOnASecondConnectionsCardActsOnItsOwnChange) {
  // The two sessions use the same change and proposal numbers on purpose: only the session number
  // in the action can tell their buttons apart.
  ASSERT_TRUE(set(R"({"sessions":[
      {"session":4,"client":"a","changes":[{"change":1}],"proposals":[{"proposal":1,"state":"waiting"}]},
      {"session":9,"client":"b","changes":[{"change":1}],"proposals":[{"proposal":1,"state":"waiting"}]}]})"));
  std::vector<std::string> said;
  // Works on a copy, since handling a click may lay the pane out again and replace the list being
  // walked.
  const std::vector<ActivityView::Item> items = pane().items;
  for (const ActivityView::Item& item : items) {
    if (item.kind != ActivityView::kItemButton) continue;
    // Turns the target's place into view coordinates at the current scroll, which is what the
    // events carry.
    const tvu::Rect r = view().targets.viewRect(view().targets.targets[item.target], view().scrollY);
    // A click is a press and a release at the button's centre, sent through the event call and not
    // by target name, so finding the right button under the pointer is tested too.
    for (uint32_t kind : {TVU_EVENT_PRESS, TVU_EVENT_RELEASE}) {
      TVUEvent e{};
      e.kind = kind;
      e.x = (r.x0 + r.x1) / 2;
      e.y = (r.y0 + r.y1) / 2;
      e.clicks = 1;
      tvu_view_handle_event(handle, &e);
    }
    said.push_back(action());
  }
  // Sorted because the order of the buttons on the pane isn't the point here. Two sessions with
  // Revert, Accept and Reject each give six actions.
  std::sort(said.begin(), said.end());
  EXPECT_EQ(said, (std::vector<std::string>{"accept:4:1", "accept:9:1", "reject:4:1", "reject:9:1", "revert:4:1",
                                            "revert:9:1"}));
}

TEST_F(ActivityPane, APressForASessionTheHostDroppedIsIgnored) {
  ASSERT_TRUE(set(R"({"sessions":[{"session":5,"client":"b","state":"working"}]})"));
  // A copy outlives the new text below and stands for a press aimed at a button whose session has
  // since gone.
  const tvu::Target stop = *target("assistant.5.stop");
  const std::string json = R"({"sessions":[{"session":6,"client":"b"}]})";
  // Calls the C function directly because set() would also run a frame, and the press has to come
  // before one.
  ASSERT_EQ(tvu_mcp_activity_set(handle, json.data(), static_cast<uint32_t>(json.size())), 1);
  EXPECT_FALSE(view().activate(stop, tvu::kActionPress));
  EXPECT_EQ(action(), "");
}

TEST_F(ActivityPane, ABadTextLeavesThePaneAsItWas) {
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"c","steps":)" + steps(2) + "}]}"));
  // The generation must stay the same through every refused text, which shows that the pane
  // doesn't take a failed read for new content.
  const uint32_t generation = pane().generation;
  // Among these are sessions that is no array, a text without sessions, one cut off midway and an
  // array at the top. Each is refused as a whole.
  for (const char* bad : {R"({"sessions":{}})", R"({"session":[]})", "{\"sessions\":[", "[]", ""}) {
    EXPECT_FALSE(set(bad)) << bad;
  }
  EXPECT_EQ(tvu_mcp_activity_set(handle, nullptr, 0), 0);
  EXPECT_EQ(pane().generation, generation);
  EXPECT_TRUE(shows("Step 2."));
  // Members of the wrong type take their defaults.
  ASSERT_TRUE(set(R"({"sessions":[{"session":"9","client":4,"steps":{},"changes":[{"change":-3,"summary":1}]}]})"));
  // The session is still kept: its text "9" is not read as a number and becomes 0, the numeric
  // client falls back to "An AI app", and change -3 becomes 0, hence the target name below.
  ASSERT_EQ(pane().sessions.size(), 1u);
  EXPECT_EQ(pane().sessions[0].session, 0u);
  EXPECT_TRUE(shows("An AI app"));
  EXPECT_NE(target("assistant.0.change.0"), nullptr);
}

TEST_F(ActivityPane, ANewWaitingChangeBelowTheViewScrollsIntoItOnce) {
  resize(360, 200);
  // Left open after the steps, so the same start can be closed as it is or continued with a
  // proposal.
  const std::string head = R"({"sessions":[{"session":1,"client":"c","steps":)" + steps(20);
  ASSERT_TRUE(set(head + "}]}"));
  EXPECT_FLOAT_EQ(view().scrollY, 0);
  const std::string waiting = R"(,"proposals":[{"proposal":1,"summary":"main.py","state":"waiting"}]}]})";
  ASSERT_TRUE(set(head + waiting));
  const tvu::Target* card = target("assistant.1.proposal.1");
  ASSERT_NE(card, nullptr);
  // Makes sure the card really ends below the 200 high view; otherwise the scroll check would
  // prove nothing.
  ASSERT_GT(card->y1 + 8, 200);
  // The scroll goes just far enough to leave 8 under the card: a card ending at 500 would give 500
  // + 8 - 200 = 308.
  EXPECT_FLOAT_EQ(view().scrollY, card->y1 + 8 - 200);

  // Seen once: a later text with the same change leaves the scroll to the person.
  view().setScroll(0);
  // One more step makes this a different text, yet proposal 1 was already seen, so the pane must
  // not scroll to it again.
  ASSERT_TRUE(set(R"({"sessions":[{"session":1,"client":"c","steps":)" + steps(21) + waiting));
  EXPECT_FLOAT_EQ(view().scrollY, 0);
}

// Lets unique_ptr free the chrome through its C call, also when an ASSERT leaves the test early.
struct ChromeCloser {
  void operator()(TVUChrome* c) const { tvu_chrome_destroy(c); }
};

TEST(AssistantPaneInTheWindow, TheAssistantPaneShowsTheRealPane) {
  const TVUPlatform fixed{nullptr, nullptr};
  std::unique_ptr<TVUChrome, ChromeCloser> chrome(tvu_chrome_create(&fixed));
  TVUChrome* c = chrome.get();
  tvu_chrome_set_size(c, 1200, 800);
  const std::string layout =
      R"({"version":1,"focused":1,"root":{"split":"h","ratio":0.6,"a":{"id":1,"pane":"code","main":true,)"
      R"("tabs":["main"]},"b":{"id":2,"pane":"assistant"}}})";
  ASSERT_EQ(tvu_chrome_set_layout(c, layout.data(), static_cast<uint32_t>(layout.size())), 1);
  // Runs one frame with the new layout before its panes are read.
  tvu_chrome_frame(c, 0);
  bool found = false;
  for (int i = 0; i < tvu_chrome_pane_count(c); ++i) {
    TVUChromePane pane{};
    ASSERT_EQ(tvu_chrome_pane(c, static_cast<uint32_t>(i), &pane), 1);
    // Panes of other kinds are skipped; found makes the test fail if the loop never meets the one
    // it wants.
    if (pane.kind != 16) continue;
    found = true;
    EXPECT_EQ(pane.view_kind, TVU_VIEW_ACTIVITY);
    TVUViewHandle* view = tvu_chrome_pane_view(c, static_cast<uint32_t>(i));
    // The cast shows that the handle holds a real ActivityView, beyond the kind number it reports.
    EXPECT_NE(dynamic_cast<ActivityView*>(tvu::viewOf(view)), nullptr);
    const std::string json = R"({"sessions":[{"session":1,"client":"c"}]})";
    EXPECT_EQ(tvu_mcp_activity_set(view, json.data(), static_cast<uint32_t>(json.size())), 1);
  }
  EXPECT_TRUE(found);
}

// Goes through the C calls with a null handle and with the other kind of view, both ways round:
// pane calls on an ask sheet, and ask calls on a pane. They must answer 0 and do no harm.
TEST(AssistantViewCalls, OtherHandlesAnswerNothing) {
  const TVUPlatform fixed{nullptr, nullptr};
  TVUViewHandle* other = tvu_view_create(TVU_VIEW_ASK, &fixed);
  const char json[] = R"({"sessions":[]})";
  char buffer[8] = "x";
  for (TVUViewHandle* h : {static_cast<TVUViewHandle*>(nullptr), other}) {
    // The size of the array counts its terminator, which is not part of the JSON.
    EXPECT_EQ(tvu_mcp_activity_set(h, json, sizeof json - 1), 0);
    EXPECT_EQ(tvu_mcp_activity_action(h, buffer, sizeof buffer), 0u);
  }
  tvu_view_destroy(other);
  TVUViewHandle* pane = tvu_view_create(TVU_VIEW_ACTIVITY, &fixed);
  tvu_mcp_ask_open(pane, "x");
  tvu_mcp_ask_open_project(nullptr, "x", "y");
  EXPECT_EQ(tvu_mcp_ask_answer(pane), 0);
  EXPECT_EQ(tvu_mcp_ask_for_session(nullptr), 0);
  tvu_view_destroy(pane);
}

}  // namespace
