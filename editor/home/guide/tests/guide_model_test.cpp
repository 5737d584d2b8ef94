// The guide itself: the built-in guide, a project's "guide.json" coming and
// going, the progress record and its C calls, and opening at a step.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/guide/tests/guide_fixture.h"

namespace {

using tvu_guide_test::GuideTest;
using tvu_guide_test::removeFile;
using tvu_guide_test::setText;

// The middle step has no "done", so the guide mixes steps that wait for a condition with one that
// doesn't. Its title gives the id "coins" in the progress record.
constexpr const char* kThreeSteps =
    R"({"title":"Coins","steps":[{"title":"A","done":"run"},{"title":"B"},{"title":"C","done":"pause"}]})";

// Lets unique_ptr own a view made through the C API, so the view is destroyed at the end of the
// test even when an ASSERT returns early.
struct HandleCloser {
  void operator()(TVUViewHandle* h) const { tvu_view_destroy(h); }
};
using Handle = std::unique_ptr<TVUViewHandle, HandleCloser>;

TEST_F(GuideTest, ANewPaneShowsFirstStepsWithItsFirstStepOpened) {
  frame();
  const std::vector<std::string> lines = texts();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "GUIDE \xC2\xB7 STEP 1 OF 4");
  // A prefix test: rfind from position 0 can only match at the start. The space before the full
  // stop after "Press Run" comes from shown(), which joins separate text ops with spaces.
  EXPECT_EQ(shown().rfind("GUIDE \xC2\xB7 STEP 1 OF 4 First Steps Run your game Press Run . Your game", 0), 0u) << shown();
  for (const char* row : {"guide.step.0", "guide.step.1", "guide.step.2", "guide.step.3"}) {
    EXPECT_NE(target(row), nullptr) << row;
  }
  EXPECT_EQ(target("guide.step.4"), nullptr);
  EXPECT_NE(target("guide.step.0")->flags & tvu::kTargetSelected, 0u);
  EXPECT_EQ(target("guide.step.1")->flags & tvu::kTargetSelected, 0u);
  // Only the opened step shows its text, and its buttons follow it.
  EXPECT_NE(shown().find("Your game starts in the Preview"), std::string::npos);
  EXPECT_EQ(shown().find("Press Pause"), std::string::npos);
  EXPECT_NE(target("guide.next"), nullptr);
  // On the first step Previous is still laid out as a target, only flagged disabled, so the lookup
  // must not give null here.
  EXPECT_NE(target("guide.previous")->flags & tvu::kTargetDisabled, 0u);
  EXPECT_EQ(view.progress(), R"({"current":0,"done":[],"guide":"first-steps"})");
}

TEST_F(GuideTest, TheProgressCallCutsItsTextAndAnswersTheFullLength) {
  Handle handle(tvu_view_create(TVU_VIEW_GUIDE, nullptr));
  char buffer[10];
  // Filled with a non-zero byte so that the terminator checked below can only have been written by
  // the call.
  std::memset(buffer, 'x', sizeof buffer);
  // The full record {"current":0,"done":[],"guide":"first-steps"} is 45 characters without its
  // terminator. Ten bytes hold nine characters and the terminator. The answer is the same for a
  // null buffer, so a host can ask for the length first.
  EXPECT_EQ(tvu_guide_progress(handle.get(), buffer, 10), 45u);
  EXPECT_STREQ(buffer, "{\"current");
  EXPECT_EQ(tvu_guide_progress(handle.get(), nullptr, 0), 45u);

  // Another kind of view, or none, is no guide.
  Handle help(tvu_view_create(TVU_VIEW_HELP, nullptr));
  // The buffer still holds the cut record from above, so the empty string after this call shows
  // that a refused call terminates the buffer too.
  EXPECT_EQ(tvu_guide_progress(help.get(), buffer, 10), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(tvu_guide_progress(nullptr, nullptr, 0), 0u);
  // These two calls have nothing to expect: they pass by returning without touching a view that is
  // no guide or a null handle.
  tvu_guide_set_progress(help.get(), "{}", 2);
  tvu_guide_set(nullptr, kThreeSteps, static_cast<uint32_t>(std::strlen(kThreeSteps)));
}

TEST_F(GuideTest, RestoredProgressKeepsOnlyIndexesInsideTheGuide) {
  // With four steps, 7 is out of range and current ends at 0, 9 and -1 are dropped, and 1.5 is cut
  // to 1. In the second case 2.9 becomes 2 and the text "x" is dropped. An empty or absent guide
  // name is accepted for the guide shown.
  const struct {
    const char* progress;
    const char* after;
  } cases[] = {
      {R"({"current":7,"done":[0,9,-1,1.5],"guide":""})", R"({"current":0,"done":[0,1],"guide":"first-steps"})"},
      {R"({"current":2.9,"done":["x",3],"guide":"first-steps"})",
       R"({"current":2,"done":[0,3],"guide":"first-steps"})"},
      {R"({"done":{}})", R"({"current":0,"done":[],"guide":"first-steps"})"},
  };
  // The cases share one view, and each record replaces the ticks of the one before: step 1, ticked
  // by the first case, is gone after the second.
  for (const auto& c : cases) {
    view.setProgress(c.progress, static_cast<uint32_t>(std::strlen(c.progress)));
    EXPECT_EQ(view.progress(), c.after) << c.progress;
  }
  // Another guide's progress, a text that is no JSON and none at all change nothing.
  const std::string before = view.progress();
  for (const char* text : {R"({"current":1,"done":[0],"guide":"coins"})", "{\"current\":1", "[1]"}) {
    view.setProgress(text, static_cast<uint32_t>(std::strlen(text)));
    EXPECT_EQ(view.progress(), before) << text;
  }
  // The length is deliberately not zero: a null text must be refused before its length is used.
  view.setProgress(nullptr, 3);
  EXPECT_EQ(view.progress(), before);
}

TEST_F(GuideTest, ProgressHoldsAcrossInterfaceLanguages) {
  const uint32_t french = static_cast<uint32_t>(tvu::l10nLocaleFind("fr"));
  // The built-in guide and a project's own, whose title the tables translate.
  for (const char* guide : {"", R"({"title":"First Steps","steps":[{"title":"A"},{"title":"B"},{"title":"C"}]})"}) {
    tvu::l10nSetLocale(0);
    if (*guide != 0) setText(session, "guide.json", guide);
    attach();
    restore(R"({"current":2,"done":[0,1]})");
    const std::string english = view.progress();
    EXPECT_EQ(english, R"({"current":2,"done":[0,1],"guide":"first-steps"})") << guide;

    tvu::l10nSetLocale(french);
    frame();
    EXPECT_EQ(view.title, "Premiers pas") << guide;
    EXPECT_EQ(view.progress(), english) << guide;
    // What the host stored in French is the same record, and it restores in English.
    const std::string stored = view.progress();
    tvu::l10nSetLocale(0);
    frame();
    EXPECT_EQ(view.title, "First Steps") << guide;
    // Clears the progress first, so the match below must come from the stored record and not from
    // what the view still held.
    restore(R"({"current":0,"done":[]})");
    restore(stored.c_str());
    EXPECT_EQ(view.progress(), english) << guide;

    // A record written by a build that named the guide by its shown title.
    restore(R"({"current":0,"done":[]})");
    // The id is the French title in lower case with a hyphen, restored while English is shown, so
    // it has to be matched beyond the current language. The record is then written with the
    // English id.
    restore(R"({"current":1,"done":[0],"guide":"premiers-pas"})");
    EXPECT_EQ(view.progress(), R"({"current":1,"done":[0],"guide":"first-steps"})") << guide;
    removeFile(session, "guide.json");
  }
}

TEST_F(GuideTest, AHostGuideReplacesTheProjectsUntilTheHostLetsGo) {
  Handle handle(tvu_view_create(TVU_VIEW_GUIDE, nullptr));
  // The downcast holds because the handle was created as TVU_VIEW_GUIDE.
  auto* guide = static_cast<tvu::GuideView*>(tvu::viewOf(handle.get()));
  tvu::game::Session game;
  setText(game, "guide.json", R"({"title":"Project","steps":[{"title":"P"}]})");
  guide->attachGame(&game);
  guide->setSize(320, 600);
  guide->buildFrame(0);
  EXPECT_EQ(guide->title, "Project");

  tvu_guide_set(handle.get(), kThreeSteps, static_cast<uint32_t>(std::strlen(kThreeSteps)));
  EXPECT_TRUE(guide->hostGuide);
  // Changed while the host's guide is up: it must not show now, but it is the text expected once
  // the host lets go.
  setText(game, "guide.json", R"({"title":"Project two","steps":[{"title":"P"}]})");
  guide->buildFrame(0);
  EXPECT_EQ(guide->title, "Coins");
  ASSERT_EQ(guide->steps.size(), 3u);
  EXPECT_EQ(guide->steps[2].done, "pause");

  // A text that is no guide leaves the host's guide.
  for (const char* bad : {"{", R"({"steps":[]})", R"({"steps":{}})", R"({"title":"x"})"}) {
    tvu_guide_set(handle.get(), bad, static_cast<uint32_t>(std::strlen(bad)));
    EXPECT_EQ(guide->title, "Coins") << bad;
  }
  // No text hands the guide back. The flag clears at once, while the title is checked only after
  // the next build reads the project's file.
  tvu_guide_set(handle.get(), nullptr, 0);
  EXPECT_FALSE(guide->hostGuide);
  guide->buildFrame(0);
  EXPECT_EQ(guide->title, "Project two");
  // The session is declared after the handle and so is destroyed first. Detaching keeps the view
  // from outliving a session it still points to.
  guide->attachGame(nullptr);
}

TEST_F(GuideTest, AProjectGuideComesAndGoesAndAnEmptyOneIsIgnored) {
  setText(session, "main.py", "SPEED = 2\n");
  setText(session, "guide.json", R"({"title":"Mine","steps":[]})");
  attach();
  EXPECT_EQ(view.title, "First Steps");

  setText(session, "guide.json", kThreeSteps);
  frame();
  EXPECT_EQ(view.title, "Coins");
  EXPECT_EQ(view.steps.size(), 3u);
  restore(R"({"current":1,"done":[0]})");
  EXPECT_EQ(view.progress(), R"({"current":1,"done":[0],"guide":"coins"})");

  // Another file changing does not restart the guide.
  setText(session, "main.py", "SPEED = 3\n");
  frame();
  EXPECT_EQ(view.progress(), R"({"current":1,"done":[0],"guide":"coins"})");

  // A broken guide leaves the one shown; deleting it brings back the built-in guide, all open.
  setText(session, "guide.json", "{\"steps\":");
  frame();
  EXPECT_EQ(view.title, "Coins");
  removeFile(session, "guide.json");
  frame();
  EXPECT_EQ(view.progress(), R"({"current":0,"done":[],"guide":"first-steps"})");
  EXPECT_EQ(view.steps.size(), 4u);
}

TEST_F(GuideTest, GuideMembersOfTheWrongTypeTakeTheirDefaults) {
  // The step given as 3 is no object but still takes a place with empty members, so the indexes of
  // later steps don't shift. A title of the wrong type becomes "Guide".
  const char* text = R"({"title":7,"next":"Go on.","steps":[3,{"title":"T","text":["x"],"done":5,"extra":1}]})";
  ASSERT_TRUE(view.setGuide(text, static_cast<uint32_t>(std::strlen(text))));
  EXPECT_EQ(view.title, "Guide");
  EXPECT_EQ(view.next, "Go on.");
  ASSERT_EQ(view.steps.size(), 2u);
  EXPECT_EQ(view.steps[0].title, "");
  EXPECT_EQ(view.steps[1].title, "T");
  EXPECT_EQ(view.steps[1].text, "");
  EXPECT_EQ(view.steps[1].done, "");
  EXPECT_FALSE(view.setGuide(nullptr, 0));
}

TEST_F(GuideTest, OpeningAtAStepTicksTheStepsBeforeItAndKeepsTheRest) {
  restore(R"({"done":[3]})");
  // Steps 0 and 1 are ticked for being passed, 3 stays from the restored record, and step 2 itself
  // stays open.
  view.openAt(2);
  EXPECT_EQ(view.progress(), R"({"current":2,"done":[0,1,3],"guide":"first-steps"})");
  view.openAt(4);  // past the last step: nothing
  EXPECT_EQ(view.current, 2u);
  view.complete(2);
  // With 0, 1 and 3 ticked, completing 2 leaves no open step, which is answered as -1.
  EXPECT_EQ(view.firstStepLeft(), -1);
  restore(R"({"done":[0,2]})");
  EXPECT_EQ(view.firstStepLeft(), 1);
}

}  // namespace
