// The review prompt: its state text, its decision, the runs a preview counts and
// counting from two threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "editor/capi/tvu_review.h"
#include "editor/export/export_services.h"
#include "editor/export/review.h"
#include "editor/project/game_session.h"

namespace {

namespace review = tvu::review;

// Plays sessions, runs and asks into the review state and checks when the prompt falls due,
// through both the C calls and the review functions. A session brings the version and a time,
// recordRun adds to the run count, and tvu_review_asked marks the current version as asked;
// tvu_review_due then weighs these against the time it is given. The state is shared by the whole
// process, so the fixture resets it around each test. The last two tests go further out: one
// counts runs through a real game session, the other from two threads.
constexpr double kDay = 86400;
// Not zero, because a first session at time 0 reads as no start at all and the wait would not
// begin.
constexpr double kStart = 1000;

class Review : public ::testing::Test {
 protected:
  void SetUp() override { review::reset(); }
  void TearDown() override { review::reset(); }

  // The sessions fall at 1000, 1001 and 1002. The wait is counted from the first one, so the tests
  // add their days to kStart.
  static void threeSessionsAndRuns(const char* version) {
    for (int i = 0; i < 3; ++i) {
      tvu_review_session(version, kStart + i);
      review::recordRun();
    }
  }
};

TEST_F(Review, AFreshStateTextHasOnlyTheCounts) {
  EXPECT_STREQ(tvu_review_state(), "sessions=0;runs=0;first=0");
}

TEST_F(Review, DueAfterThreeDaysOncePerVersion) {
  threeSessionsAndRuns("1.0");
  EXPECT_FALSE(tvu_review_due(kStart + 2 * kDay, 0));
  // The limit itself counts: exactly kReviewWait after the first session is already due.
  EXPECT_TRUE(tvu_review_due(kStart + review::kReviewWait, 0));
  EXPECT_FALSE(tvu_review_due(kStart + review::kReviewWait, 1)) << "a hold keeps it back";

  tvu_review_asked(kStart + 4 * kDay);
  // The wait is long over here, so only the asked version holds the prompt back.
  EXPECT_FALSE(tvu_review_due(kStart + 5 * kDay, 0)) << "already asked for this version";
  // A new version keeps the counts and the first time. With four sessions and three runs it is due
  // at once, without a second wait.
  tvu_review_session("1.1", kStart + 6 * kDay);
  EXPECT_TRUE(tvu_review_due(kStart + 6 * kDay, 0)) << "a new version may be asked again";
}

TEST_F(Review, TooFewSessionsOrRunsIsNeverDue) {
  tvu_review_session("1.0", kStart);
  tvu_review_session("1.0", kStart);
  // Five runs and ten days are more than enough, which leaves the two sessions as the only thing
  // short; the third session below tips it.
  for (int i = 0; i < 5; ++i) review::recordRun();
  EXPECT_FALSE(tvu_review_due(kStart + 10 * kDay, 0));
  tvu_review_session("1.0", kStart);
  EXPECT_TRUE(tvu_review_due(kStart + 10 * kDay, 0));
  review::reset();
  for (int i = 0; i < 3; ++i) tvu_review_session("1.0", kStart);
  // The other way round: three sessions, but a single run.
  review::recordRun();
  EXPECT_FALSE(tvu_review_due(kStart + 10 * kDay, 0));
}

TEST_F(Review, AFirstSessionAtTimeZeroNeverStartsTheWait) {
  tvu_review_session("1.0", 0);
  for (int i = 0; i < 3; ++i) review::recordRun();
  tvu_review_session("1.0", 0);
  tvu_review_session("1.0", 0);
  EXPECT_FALSE(tvu_review_due(10 * kDay, 0));
  EXPECT_EQ(review::state().first, 0);
  tvu_review_session("1.0", 5 * kDay);  // the next session's time replaces it
  EXPECT_EQ(review::state().first, 5 * kDay);
  EXPECT_TRUE(tvu_review_due(8 * kDay, 0));
}

TEST_F(Review, AskedStateReadsBackAndAskedAtZeroStillCounts) {
  tvu_review_session("2.0", 1234);
  // The version comes from the last session, and time 0 is kept as 1 so that the ask is not lost.
  tvu_review_asked(0);
  const std::string text = tvu_review_state();
  EXPECT_EQ(text, "sessions=1;runs=0;first=1234;asked=2.0;askedAt=1");
  const review::State back = review::parse(text.c_str());
  EXPECT_EQ(review::format(back), text);
  EXPECT_EQ(back.asked, "2.0");
  EXPECT_EQ(back.askedAt, 1);

  const unsigned before = tvu_review_generation();
  tvu_review_set_state(text.c_str());
  EXPECT_EQ(tvu_review_generation(), before + 1);
  EXPECT_EQ(review::version(), "2.0") << "setting the state keeps the current version";

  // A time that prints as 0 would read back as never asked.
  const std::string early = review::format(review::parse("sessions=1;runs=0;first=0;asked=2.0;askedAt=0.0001"));
  EXPECT_EQ(early, "sessions=1;runs=0;first=0;asked=2.0;askedAt=1");
  EXPECT_EQ(review::format(review::parse(early.c_str())), early);
}

TEST_F(Review, ParseTakesEachFieldOnItsOwn) {
  struct Case {
    const char* text;
    unsigned sessions;
    unsigned runs;
    double first;
  };
  // Fractions are cut (3.7 gives 3), while negative, empty, nan or half-numeric values give 0. The
  // last of two equal keys wins and unknown keys are passed over. Counts stop at 4294967295, and a
  // first time of 1e300 stops at 1e15.
  const Case cases[] = {
      {"sessions=3.7;runs=2", 3, 2, 0},
      {"sessions=-1;runs=2x;first=5", 0, 0, 5},
      {"sessions=;runs=4;junk;other=1", 0, 4, 0},
      {"sessions=1;sessions=6", 6, 0, 0},
      {"sessions=1e30;runs=inf;first=1e300", 4294967295u, 4294967295u, 1e15},
      {"sessions=nan;first=-3", 0, 0, 0},
      {nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const review::State s = review::parse(c.text);
    EXPECT_EQ(s.sessions, c.sessions) << (c.text ? c.text : "null");
    EXPECT_EQ(s.runs, c.runs) << (c.text ? c.text : "null");
    EXPECT_EQ(s.first, c.first) << (c.text ? c.text : "null");
  }
  // A version holding ";" stops there.
  EXPECT_EQ(review::parse("asked=1;2;askedAt=9").asked, "1");
}

TEST_F(Review, APreviewRunCountsOnlyWhenTheScriptsCompile) {
  tvu::registerExportServices();
  tvu::game::Session session;
  // Each call gives main.py new source in the same session. The test never calls recordRun itself,
  // so the count read below comes from session.run.
  const auto run = [&session](const std::string& source) {
    session.setFile("main.py", reinterpret_cast<const uint8_t*>(source.data()), source.size());
    session.run(kStart);
  };
  run("def update():\n  pass\n");
  ASSERT_EQ(session.state, tvu::game::kRunning);
  EXPECT_EQ(review::state().runs, 1u);
  run("def update(:\n  pass\n");
  ASSERT_EQ(session.state, tvu::game::kFailed);
  EXPECT_EQ(review::state().runs, 1u);
}

TEST_F(Review, SessionsAndRunsFromTwoThreadsAreAllCounted) {
  // A constexpr local can be read in the lambdas without being captured.
  constexpr unsigned kEach = 2000;
  const unsigned before = review::generation();
  std::thread sessions([] {
    for (unsigned i = 0; i < kEach; ++i) {
      tvu_review_session("1.0", kStart + i);
      (void)tvu_review_state();
    }
  });
  std::thread runs([] {
    for (unsigned i = 0; i < kEach; ++i) {
      review::recordRun();
      (void)tvu_review_state();
    }
  });
  // Both threads must end before the totals are read. A thread that is still joinable when
  // destroyed would also end the program.
  sessions.join();
  runs.join();
  EXPECT_EQ(review::state().sessions, kEach);
  EXPECT_EQ(review::state().runs, kEach);
  // Each session and each run moves the generation by one, so 2000 of both add 4000; a lost update
  // would leave it lower.
  EXPECT_EQ(review::generation(), before + 2 * kEach);
}

}  // namespace
