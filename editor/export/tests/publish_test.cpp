// The publish state's working pieces: page display states, the kept-state text,
// link answers, the date reader, the upload body, offline settling and the
// project id.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "editor/base/sha256.h"
#include "editor/capi/tvu_publish.h"
#include "editor/export/publish.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"

namespace {

namespace publish = tvu::publish;

constexpr uint32_t kLinkId = 41;

// The publish state is shared by the whole process through publish::state(), so every test on this
// fixture resets it before and after. Without that, links, pages or a pending request from one
// test would show up in the next.
class Publish : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu_publish_reset();
    // kept() rebuilds its text only when the state is marked, so reading it here uses up the mark
    // and each test begins with an up-to-date, empty text.
    publish::kept();  // the reset marks the kept text to be written again
  }
  void TearDown() override { tvu_publish_reset(); }

  // A link request under way for a project, as the request side would leave it.
  static void linkUnderWay(const std::string& project) {
    // An answer is matched by linkRequest.id, and linkProject names the project the resulting link
    // is stored under. An answer ends the request, so a test must call this again before each
    // further answer.
    publish::State& s = publish::state();
    s.linkUnderWay = true;
    s.linkRequest.id = kLinkId;
    s.linkProject = project;
  }

  // True means the answer belonged to the request under way, not that a link was made: failed
  // answers return true as well.
  static bool answer(int32_t status, const std::string& body) {
    return publish::linkAnswer(kLinkId, status, body.data(), static_cast<uint32_t>(body.size()));
  }
};

TEST(PublishPage, ShownStatesAreExactWords) {
  struct Case {
    const char* state;
    int32_t shown;
  };
  // Matching is by case and whole word. "Rendering", the empty text and "live" all fall through to
  // 4, so an unknown state shows the same as a live page.
  const Case cases[] = {{"rendering", 3}, {"withdrawn", 6}, {"taken_down", 7}, {"failed", 8},
                        {"Rendering", 4}, {"", 4},          {"live", 4}};
  for (const Case& c : cases) {
    publish::Page page;
    page.stateText = c.state;
    EXPECT_EQ(page.shown(), c.shown) << c.state;
  }
}

TEST(PublishDates, UnixOfIsoTimes) {
  struct Case {
    const char* text;
    int64_t unix;
  };
  // The offset is subtracted to reach UTC: 12:00 at +01:00 is 11:00Z, 3600 seconds below the first
  // case, while -01:30 adds 5400. Fractions are dropped and a zone is required. The day is not
  // checked against the month, so 31 February rolls over to 3 March, but month 13 and hour 24 are
  // refused. A refusal gives 0, while -1 is a real time one second before the epoch.
  const Case cases[] = {
      {"2026-03-01T12:00:00Z", 1772366400},
      {"2026-03-01T12:00:00+01:00", 1772362800},
      {"2026-03-01T12:00:00-01:30", 1772371800},
      {"2026-03-01 12:00:00.250z", 1772366400},
      {"2026-03-01T12:00:00", 0},
      {"1969-12-31T23:59:59Z", -1},
      {"2026-02-31T00:00:00Z", 1772496000},
      {"2026-13-01T00:00:00Z", 0},
      {"2026-03-01T24:00:00Z", 0},
      {"2026-03-01T12:00:00Zx", 0},
      {"2026-03-01T12:00:00+0100", 0},
      {"2026/03/01T12:00:00Z", 0},
      {"2000-02-29T00:00:00Z", 951782400},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(publish::unixOf(c.text), c.unix) << (c.text ? c.text : "null");
  }
}

TEST(PublishMultipart, AnEmptyUploadUsesTheFirstBoundary) {
  std::string boundary;
  const std::vector<uint8_t> body = publish::multipart({}, nullptr, 0, &boundary);
  // A fixed text can be expected because the boundary is computed from the file bytes and a
  // counter, with nothing random in it.
  EXPECT_EQ(boundary, "tavlo-df3f619804a92fdb4057192d");
  // With no bytes, the blank line ending the headers is followed directly by the line break that
  // opens the closing boundary.
  const std::string expected = "--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"tavlo\"; filename=\"game.tavlo\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n\r\n--" +
                               boundary + "--\r\n";
  EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST(PublishMultipart, FieldsComeFirstAndTheBoundaryAvoidsTheBytes) {
  const std::string data = "PK\x03\x04 game";
  const auto bytes = reinterpret_cast<const uint8_t*>(data.data());
  std::string first;
  // This run without fields only learns which boundary the builder tries first for these bytes.
  publish::multipart({}, bytes, static_cast<uint32_t>(data.size()), &first);

  // A field value holding the first boundary moves the builder to the next.
  std::string boundary;
  const std::vector<uint8_t> body =
      publish::multipart({{"title", "x" + first}, {"visibility", "link"}}, bytes, static_cast<uint32_t>(data.size()),
                         &boundary);
  EXPECT_NE(boundary, first);
  // Works out the second candidate independently: SHA-256 over the file bytes and then the counter
  // 1 as four little-endian bytes. The field values are not hashed; they only decide whether a
  // candidate is rejected.
  uint8_t digest[tvu::kSha256DigestBytes];
  tvu::Sha256 hash;
  hash.add(bytes, data.size());
  const uint8_t one[4] = {1, 0, 0, 0};
  hash.add(one, sizeof one);
  hash.finish(digest);
  // Twelve digest bytes make 24 hex digits plus the terminator. Each snprintf writes two digits
  // and a zero that the next round overwrites, and the last zero lands at hex[24].
  char hex[25];
  for (int i = 0; i < 12; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_EQ(boundary, "tavlo-" + std::string(hex)) << "n = 1";

  // Fields keep the order they were given in and the file part comes last. The title still holds
  // the rejected boundary unchanged.
  const std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nx" +
                               first + "\r\n--" + boundary +
                               "\r\nContent-Disposition: form-data; name=\"visibility\"\r\n\r\nlink\r\n--" +
                               boundary +
                               "\r\nContent-Disposition: form-data; name=\"tavlo\"; filename=\"game.tavlo\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n" +
                               data + "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST_F(Publish, ThisBuildPublishesNothing) {
  EXPECT_EQ(tvu_publish_built(), 0u);
  EXPECT_EQ(publish::kept(), "");
  EXPECT_EQ(publish::kept(), "");
  EXPECT_EQ(tvu_publish_page_count(), 0u);
  TVUPublishPage page;
  // The fill makes the null id meaningful: the call must clear the caller's struct even though it
  // returns 0 for an index out of range.
  std::memset(&page, 0xAB, sizeof page);
  EXPECT_EQ(tvu_publish_page(0, &page), 0u);
  EXPECT_EQ(page.id, nullptr);
  EXPECT_EQ(tvu_publish_cap(), 0xFFFFFFFFu);
  TVUPublishProject project;
  // A null project handle is accepted and still fills the whole answer with defaults, so the
  // caller can read the struct without checking first.
  tvu_publish_project(nullptr, &project);
  EXPECT_EQ(project.state, 0);
  EXPECT_EQ(project.page.shown, 2);
  EXPECT_EQ(project.page.show_code, 1u);
  EXPECT_EQ(tvu_publish_change_count(), 0u);
  TVUPublishLink link;
  tvu_publish_link(nullptr, 0, &link);
  EXPECT_EQ(link.state, 0);
  EXPECT_STREQ(link.url, "");
  EXPECT_EQ(tvu_publish_publish(nullptr, nullptr), 0u);
  EXPECT_EQ(tvu_publish_make_link(nullptr), 0u);
}

TEST_F(Publish, AnAnswerToAnotherRequestChangesNothing) {
  // The generation tells a reader that something changed, so an ignored answer must leave it
  // alone.
  const uint32_t generation = publish::generation();
  EXPECT_FALSE(answer(200, R"({"url":"https://x"})")) << "no link request under way";
  linkUnderWay("p1");
  // The wrong id leaves the request open, so its real answer can still arrive.
  EXPECT_FALSE(publish::linkAnswer(kLinkId + 1, 200, "{}", 2));
  EXPECT_TRUE(publish::linkBusy());
  EXPECT_EQ(publish::generation(), generation);
}

TEST_F(Publish, FailedLinkAnswersGiveShortCodes) {
  struct Case {
    int32_t status;
    const char* body;
    const char* code;
  };
  // Status 0 stands for no reply at all. A non-empty error code in the body is passed on as it is;
  // otherwise the status picks the word, with "refused" for the rest. A success status is not
  // enough: without a non-empty url in a JSON object the answer also counts as refused.
  const Case cases[] = {
      {0, "", "offline"},
      {401, "", "unauthorized"},
      {404, "not json", "not_found"},
      {413, "{}", "too_large"},
      {429, "{}", "rate_limited"},
      {503, "{}", "unavailable"},
      {418, "{}", "refused"},
      {400, R"({"error":{"code":"project_locked"}})", "project_locked"},
      {400, R"({"error":{"code":""}})", "refused"},
      {200, R"({"expires_at":"2026-03-01T12:00:00Z"})", "refused"},
      {200, R"({"url":""})", "refused"},
      {204, "", "refused"},
      {200, R"(["url"])", "refused"},
  };
  for (const Case& c : cases) {
    linkUnderWay("p1");
    const uint32_t generation = publish::generation();
    EXPECT_TRUE(answer(c.status, c.body)) << c.status << " " << c.body;
    EXPECT_EQ(publish::linkError(), c.code) << c.status << " " << c.body;
    EXPECT_EQ(publish::generation(), generation + 1);
    EXPECT_FALSE(publish::linkBusy());
  }
  EXPECT_EQ(publish::kept(), "") << "no link was made";
}

// Making a link for a project that already has one replaces it and moves it to the front. Here p1,
// then p"2, then p1 again leaves two links, p1 first with the newer url.
TEST_F(Publish, LinksAreKeptNewestFirstOnePerProject) {
  linkUnderWay("p1");
  ASSERT_TRUE(answer(201, R"({"url":"https://play/a","expires_at":"2026-03-01T12:00:00Z"})"));
  EXPECT_EQ(publish::linkError(), "");
  ASSERT_EQ(publish::state().links.size(), 1u);
  EXPECT_EQ(publish::state().links[0].expires, 1772366400);
  // The quote in the project id checks that the kept text escapes it.
  linkUnderWay("p\"2");
  ASSERT_TRUE(answer(200, R"( {"url":"https://play/b"} )"));
  EXPECT_EQ(publish::state().links[0].expiresAt, "");
  EXPECT_EQ(publish::state().links[0].expires, 0);
  const uint32_t kept = publish::keptGeneration();
  linkUnderWay("p1");
  ASSERT_TRUE(answer(200, R"({"url":"https://play/c"})"));
  EXPECT_EQ(publish::keptGeneration(), kept + 1);
  EXPECT_STREQ(tvu_publish_kept(),
               R"({"version":1,"pages":[],"links":[{"project":"p1","url":"https://play/c","expires_at":""},)"
               R"({"project":"p\"2","url":"https://play/b","expires_at":""}]})");

  // These 33 links join the two already there, 35 in all. With q32 in front and q1 at the back 32
  // remain, so p1, p"2 and q0 have fallen off the end.
  for (int i = 0; i < 33; ++i) {
    linkUnderWay("q" + std::to_string(i));
    ASSERT_TRUE(answer(200, R"({"url":"https://play/q"})"));
  }
  const std::vector<publish::Link>& links = publish::state().links;
  ASSERT_EQ(links.size(), publish::kMaxLinks);
  EXPECT_EQ(links.front().project, "q32");
  EXPECT_EQ(links.back().project, "q1") << "the oldest links are dropped";
}

TEST_F(Publish, KeptPagesAreWrittenByHand) {
  publish::State& s = publish::state();
  // A missing scripts list is written as null and an empty one, as on the next page, as {}, so the
  // two stay distinct in the stored text.
  s.keptPages.push_back({"pg", "pr", {{"main.py", "h1"}, {"a\nb", "h2"}}, std::nullopt});
  s.keptPages.push_back({"pg2", "pr2", {}, std::vector<publish::TextPair>{}});
  // Pages pushed straight into the state bypass the marking, so without this kept() would return
  // its old, empty text.
  s.keptDirty = true;
  EXPECT_EQ(publish::kept(),
            R"({"version":1,"pages":[{"page":"pg","project":"pr","files":{"main.py":"h1","a\nb":"h2"},)"
            R"("scripts":null},{"page":"pg2","project":"pr2","files":{},"scripts":{}}],"links":[]})");
  s.keptPages.clear();
  EXPECT_NE(publish::kept(), "") << "unchanged until marked dirty";
}

// Reset advances the counters instead of zeroing them, so a reader comparing with its last value
// sees that the state was emptied.
TEST_F(Publish, ResetMovesBothGenerationsAndEmptiesEverything) {
  linkUnderWay("p1");
  ASSERT_TRUE(answer(200, R"({"url":"https://play/a"})"));
  const uint32_t kept = publish::keptGeneration();
  const uint32_t generation = publish::generation();
  tvu_publish_reset();
  EXPECT_EQ(publish::keptGeneration(), kept + 1);
  EXPECT_EQ(publish::generation(), generation + 1);
  EXPECT_TRUE(publish::state().links.empty());
  EXPECT_STREQ(tvu_publish_kept(), "") << "the host removes the stored text";
}

// Work is failed only when the client has failures behind it, its retry time is still ahead and
// nothing is in flight. Each step before the last breaks one condition and expects the work to be
// left pending.
TEST_F(Publish, SettlingFailsPendingWorkOnlyWhileTheClientWaitsOffline) {
  auto client = std::make_unique<rk::Client>();
  client->state = rk::kSignedIn;
  client->failures = 2;
  client->retryAt = 100;
  publish::State& s = publish::state();
  s.flags = publish::kPendingKept;
  s.busy = true;
  s.pendingProject = "pr";
  publish::settle(*client, 50);
  EXPECT_TRUE(s.busy) << "only the kept flag is pending";

  s.flags = 0x01 | publish::kPendingKept;
  // A time equal to retryAt already counts as due, so the work is left for the retry.
  publish::settle(*client, 100);
  EXPECT_TRUE(s.busy) << "the retry time has come";
  client->inFlight = true;
  publish::settle(*client, 50);
  EXPECT_TRUE(s.busy) << "a request is in flight";
  client->inFlight = false;

  const uint32_t generation = publish::generation();
  publish::settle(*client, 50);
  EXPECT_FALSE(s.busy);
  // Only the failed work's bit is cleared. The kept flag survives, since it does not count as work
  // to fail.
  EXPECT_EQ(s.flags, publish::kPendingKept);
  EXPECT_EQ(publish::errorCode(), "offline");
  EXPECT_EQ(s.errorProject, "pr");
  EXPECT_EQ(publish::generation(), generation + 1);
}

TEST_F(Publish, SettlingAReviewMarksItFailedOnItsPage) {
  auto client = std::make_unique<rk::Client>();
  client->state = rk::kSignedIn;
  client->failures = 1;
  client->retryAt = 100;
  publish::State& s = publish::state();
  publish::Page down;
  down.id = "down";
  down.stateText = "taken_down";
  publish::Page live;
  live.id = "live";
  // The vector holds copies, so the checks below must read s.pages rather than down and live.
  s.pages = {down, live};
  s.reviews["live"] = {2, ""};
  s.reviews["gone"] = {2, ""};
  s.flags = publish::kPendingReview;
  s.pendingPage = "down";
  // The failure goes to the page named by pendingPage, as review 3 with its own error, and the
  // general error stays empty.
  publish::settle(*client, 10);
  EXPECT_EQ(s.pages[0].review, 3);
  EXPECT_EQ(s.pages[0].reviewError, "offline");
  EXPECT_EQ(s.pages[1].review, 0) << "a live page's settled review is dropped";
  EXPECT_EQ(s.reviews.count("gone"), 1u) << "results of pages not listed stay";
  EXPECT_EQ(s.error, "");
}

TEST(PublishProjectId, ReadFromTheSettingsFile) {
  struct Case {
    const char* settings;
    const char* id;
  };
  // The id under meta is preferred, and the top-level one is used when that is empty or not a
  // string. Surrounding white space is trimmed, including the tab and newline written as JSON
  // escapes. Text that is not a JSON object gives an empty id.
  const Case cases[] = {
      {R"({"meta":{"projectID":" abc\n"}})", "abc"},
      {R"({"meta":{"projectID":""},"projectID":"x"})", "x"},
      {R"({"meta":{"projectID":7},"projectID":"\ty "})", "y"},
      {R"({"meta":"m"})", ""},
      {R"(["projectID"])", ""},
      {"not json", ""},
  };
  for (const Case& c : cases) {
    tvu::game::Session session;
    session.setFile(tvu::game::kSettingsFile, reinterpret_cast<const uint8_t*>(c.settings), std::strlen(c.settings));
    EXPECT_EQ(publish::projectIdOf(tvu::handleOf(&session)), c.id) << c.settings;
  }
  // A session without a settings file and a null handle both give an empty id rather than an
  // error.
  tvu::game::Session empty;
  EXPECT_EQ(publish::projectIdOf(tvu::handleOf(&empty)), "");
  EXPECT_EQ(publish::projectIdOf(nullptr), "");
}

}  // namespace
