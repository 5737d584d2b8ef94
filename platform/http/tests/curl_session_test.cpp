// The libcurl session against the loopback fixture: what a request sends, how
// each way of failing is reported, the cap on bodies, progress, and that
// nothing reaches the caller except through its poster.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/http/http_session.h"
#include "test-support/http/fixture_server.h"

namespace tavlo_http {
namespace {

using tavlo_test::FixtureAnswer;
using tavlo_test::FixtureServer;

// The caller's thread as a queue of posted tasks, run only when the test says.
class PostedTasks {
 public:
  // The returned function keeps a pointer to this object and is called from session worker
  // threads, so the queue must outlive every session that uses it.
  Poster poster() {
    return [this](std::function<void()> task) {
      const std::lock_guard<std::mutex> guard(lock_);
      tasks_.push_back(std::move(task));
      posted_.notify_all();
    };
  }
  // Runs posted tasks on this thread until `done` holds; false past a deadline.
  template <typename Condition>
  bool runUntil(Condition done) {
    // The deadline is set once for the whole call, not anew for each task.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before each wait, so one that already holds returns at once and
    // leaves the remaining tasks queued.
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> guard(lock_);
        if (!posted_.wait_until(guard, deadline, [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // The task runs with the lock released, so the worker can post more meanwhile and a task may
      // itself post without deadlock.
      task();
    }
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

class CurlSessionTest : public ::testing::Test {
 protected:
  // Sends and runs the posted tasks until the completion came.
  Response fetch(Request request, Progress progress = {}) {
    std::optional<Response> answer;
    session.send(std::move(request), std::move(progress), [&answer](Response response) { answer = std::move(response); });
    EXPECT_TRUE(tasks.runUntil([&] { return answer.has_value(); }));
    // If the wait failed, the test is already marked as failed and an empty Response lets it carry
    // on.
    return answer.value_or(Response{});
  }
  Request get(const std::string& path) {
    Request request;
    request.url = server.url(path);
    return request;
  }

  FixtureServer server;
  PostedTasks tasks;
  // Declared last, so it is destroyed first: its destructor joins the worker while the queue it
  // posts to still exists.
  CurlSession session{tasks.poster()};
};

TEST_F(CurlSessionTest, RequestsArriveAsSentAndAnswersComeBackWhole) {
  ASSERT_TRUE(server.listening());
  // The length is given because the text has a NUL inside: 13 characters of JSON, the NUL and 4 of
  // "tail" make 18. A body handled as a C string would stop at 13.
  server.answer("/catalogue", FixtureAnswer::with(200, std::string("{\"packs\": []}\0tail", 18)));
  const Response got = fetch(get("/catalogue"));
  EXPECT_EQ(got.failure, Failure::none);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(std::string(got.body.begin(), got.body.end()), std::string("{\"packs\": []}\0tail", 18));

  Request post = get("/upload?kind=share");
  post.method = "POST";
  post.headers = {"Content-Type: application/zip", "X-Signature: abc"};
  // The zero byte in the middle checks that the body is sent by its size rather than up to the
  // first NUL.
  post.body = {'P', 'K', 0, 3};
  server.answer("/upload", FixtureAnswer::with(500, "no room"));
  const Response refused = fetch(post);
  // A status is an answer, not a failure: what it means is the caller's matter.
  EXPECT_EQ(refused.failure, Failure::none);
  EXPECT_EQ(refused.status, 500);
  const auto log = server.requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[1].method, "POST");
  EXPECT_EQ(log[1].path, "/upload?kind=share");
  EXPECT_EQ(log[1].header("content-type"), "application/zip");
  EXPECT_EQ(log[1].header("X-Signature"), "abc");
  EXPECT_EQ(log[1].body, std::string("PK\0\3", 4));
}

TEST_F(CurlSessionTest, EachWayOfFailingIsNamed) {
  server.answer("/reset", FixtureAnswer::reset());
  server.answer("/slow", FixtureAnswer::with(200, "late").heldBack());
  // The first address is allowed, so it is the limit on redirect schemes that has to stop this
  // one.
  server.answer("/away", FixtureAnswer::with(302).header("Location: file:///etc/passwd"));
  server.answer("/big", FixtureAnswer::with(200, std::string(100, 'x')));
  // With no length announced, the cap can only be met as bytes arrive, whereas "/big" can be
  // stopped from its headers.
  server.answer("/big-unannounced", FixtureAnswer::with(200, std::string(100, 'x')).unannounced());
  server.answer("/moved", FixtureAnswer::with(302).header("Location: /catalogue"));
  server.answer("/catalogue", FixtureAnswer::with(200, "here"));

  // A port nobody listens on: bound, then closed again.
  std::string closedPort;
  {
    // The fixture is destroyed at the end of this block, leaving just its address behind to be
    // refused.
    FixtureServer gone;
    closedPort = gone.url("/");
  }
  const struct {
    const char* what;
    Request request;
    Failure failure;
  } cases[] = {
      {"a reset connection", get("/reset"), Failure::sendOrReceive},
      {"silence past the time-out", [&] { auto r = get("/slow"); r.timeout = 1; return r; }(), Failure::timedOut},
      {"a redirect to a file", get("/away"), Failure::refused},
      {"an announced body past the cap", [&] { auto r = get("/big"); r.maxBody = 99; return r; }(), Failure::tooLarge},
      {"a streamed body past the cap", [&] { auto r = get("/big-unannounced"); r.maxBody = 99; return r; }(),
       Failure::tooLarge},
      {"a body exactly at the cap", [&] { auto r = get("/big"); r.maxBody = 100; return r; }(), Failure::none},
      {"a closed port", [&] { Request r; r.url = closedPort; return r; }(), Failure::cannotConnect},
      {"another scheme", [&] { Request r; r.url = "file:///etc/passwd"; return r; }(), Failure::refused},
      {"a redirect within the server", get("/moved"), Failure::none},
  };
  // All cases run on one session, so each also shows that the failure before it left the worker
  // able to take another request.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Response got = fetch(c.request);
    EXPECT_EQ(got.failure, c.failure) << got.error;
    // Error text must be present for each failure and absent on success, as in the body of 100
    // bytes under a cap of 100.
    EXPECT_EQ(got.error.empty(), c.failure == Failure::none);
    if (c.failure == Failure::tooLarge) {
      EXPECT_EQ(got.error, "too large");
    }
  }
  // A status alone would not show where the redirect led; the body proves that the answer came
  // from "/catalogue".
  const Response moved = fetch(get("/moved"));
  EXPECT_EQ(std::string(moved.body.begin(), moved.body.end()), "here");
}

TEST_F(CurlSessionTest, ProgressRisesThroughTheBodyAndEndsBeforeTheCompletion) {
  const std::string body(64 * 1024, 'z');
  server.answer("/archive", FixtureAnswer::with(200, body).inParts(4));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  bool completed = false;
  const Response got = fetch(get("/archive"), [&](std::uint64_t received, std::uint64_t expected) {
    EXPECT_FALSE(completed);
    reports.emplace_back(received, expected);
    server.nextPart();  // each piece goes out once the caller has heard of the last
  });
  completed = true;
  EXPECT_EQ(got.body.size(), body.size());
  ASSERT_FALSE(reports.empty());
  // Strictly greater, because the session drops progress calls in which the received count has not
  // changed.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
  // fetch stops running tasks once the completion has come, so seeing 65536 of 65536 here means
  // the final report was posted ahead of it.
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{body.size()}, std::uint64_t{body.size()}));
  // The pieces came apart, so some reports fell between the start and the end.
  EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                          [&](const auto& report) { return report.first > 0 && report.first < body.size(); }));
}

TEST_F(CurlSessionTest, NothingReachesTheCallerOutsideItsPoster) {
  server.answer("/a", FixtureAnswer::with(200, "a"));
  bool done = false;
  int reports = 0;
  // Sent directly instead of through fetch, which would run the posted tasks straight away. Plain
  // variables are enough, as the callbacks run only on this thread, inside runUntil.
  session.send(get("/a"), [&](std::uint64_t, std::uint64_t) { ++reports; }, [&](Response) { done = true; });
  ASSERT_TRUE(server.waitForRequests(1, 10));
  // The answer is in, yet until the caller runs its tasks nothing has run.
  EXPECT_FALSE(done);
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(tasks.runUntil([&] { return done; }));
}

TEST_F(CurlSessionTest, ASessionEndedMidRequestCompletesNothing) {
  server.answer("/slow", FixtureAnswer::with(200, "late").heldBack());
  bool done = false;
  {
    CurlSession shortLived(tasks.poster());
    shortLived.send(get("/slow"), {}, [&](Response) { done = true; });
    // Waiting until the server has the request makes sure the session ends with a transfer in
    // flight, not one still in its queue.
    ASSERT_TRUE(server.waitForRequests(1, 10));
  }
  // Both sessions post to the same first-in, first-out queue. Running it until this later request
  // completes would also run any completion the ended session had posted, and done would show it.
  fetch(get("/nothing"));
  EXPECT_FALSE(done);
}

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsWithAHost) {
  const struct {
    const char* text;
    bool web;
  } cases[] = {
      {"https://packs.example/v1/Packs.json", true}, {"http://127.0.0.1:8080/x", true},
      {"HTTPS://Packs.Example/", true},              {"ftp://packs.example/", false},
      {"file:///etc/passwd", false},                 {"Packs.json", false},
      {"", false},                                   {"https://", false},
      {"http://exa mple.com/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.text), c.web) << c.text;
  // The explicit length of 20 takes in the NUL and the "x" after it, which the table's C strings
  // could not carry. A check that stopped at the NUL would see a valid address and accept it.
  EXPECT_FALSE(isWebAddress(std::string_view("https://a.example/\0x", 20)));
}

}  // namespace
}  // namespace tavlo_http
