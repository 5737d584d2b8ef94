// The client core: composing requests, the scheduler's order, the answer path with
// expired sessions and error codes, the back-off, the account answers and pumping.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter.h"
#include "client_fixture.h"
#include "webclient/client.h"
#include "webclient/text.h"

namespace rk_testing {
namespace {

// Writes the headers as "name: value" lines in the order they were added, so that one string
// comparison checks the count, the order and the values together.
std::string headerList(const rk::Request& request) {
  std::string out;
  for (uint32_t i = 0; i < request.headerCount; ++i)
    out += std::string(request.headers[i].name) + ": " + request.headers[i].value + "\n";
  return out;
}

TEST(WebClientRequestTest, JoinsTheBaseAndAddsHeadersInOrder) {
  auto client = makeClient("mac", {}, "https://api.test//");
  EXPECT_STREQ(client->baseUrl, "https://api.test");
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_EQ(client->featureIndex, -1);

  rk::Request& r = client->request;
  client->begin(r, "GET", "/me");
  EXPECT_STREQ(r.url, "https://api.test/me");
  EXPECT_EQ(headerList(r), "Accept: application/json\nX-Quil-Client: tavlo-test/1\nX-Quil-Language: en\n")
      << "no Authorization before signing in";
  // A copy is needed because `r` is the client's own request record, and the next `begin` gives
  // that same record a new id.
  const uint32_t firstId = r.id;

  // The session is put in directly, without a sign-in exchange. The token "a1" must then appear in
  // the Authorization header, between Accept and the client header.
  putSession(*client);
  client->begin(r, "POST", "/x");
  EXPECT_EQ(r.id, firstId + 1);
  EXPECT_EQ(headerList(r),
            "Accept: application/json\nAuthorization: Bearer a1\nX-Quil-Client: tavlo-test/1\nX-Quil-Language: en\n");

  // A web client starts by checking its session, while the desktop client above starts signed out.
  auto web = makeClient("web");
  EXPECT_EQ(web->state, rk::kCheckingSession);
  // This gives the web client an access token as well, so the missing Authorization header below
  // comes from the platform and not from a missing token.
  putSession(*web);
  web->setCsrf("c1");
  web->begin(web->request, "GET", "/me");
  EXPECT_EQ(headerList(web->request), "Accept: application/json\nX-Quil-Client: tavlo-test/1\nX-Quil-Language: en\n")
      << "the web sends cookies, never a bearer token, and no CSRF token on a GET";
  // DELETE changes something on the service, so the CSRF token goes along here, after the other
  // headers. The GET just before it, with the same token set, had none.
  web->begin(web->request, "DELETE", "/x");
  EXPECT_EQ(headerList(web->request),
            "Accept: application/json\nX-Quil-Client: tavlo-test/1\nX-Quil-Language: en\nX-CSRF-Token: c1\n");
}

TEST(WebClientRequestTest, BodyFromAddsAContentTypeOnlyWhileThereIsRoom) {
  auto client = makeClient("mac");
  rk::Request& r = client->request;
  client->begin(r, "POST", "/x");
  // The text {"a":1} is 7 bytes long; the length does not count the terminator. Content-Type is
  // added last, after the headers from `begin`.
  client->bodyFrom(r, "{\"a\":1}");
  EXPECT_EQ(r.bodyLength, 7u);
  EXPECT_STREQ(r.headers[r.headerCount - 1].name, "Content-Type");

  client->begin(r, "POST", "/x");
  // Fills the table to its last entry, so that one more header would land past the end of the
  // array. The body must still be set, and the last filler must stay as it is.
  while (r.headerCount < rk::kMaxHeaders) {
    rk::copy(r.headers[r.headerCount].name, rk::kHeaderNameBytes, "X-Filler");
    ++r.headerCount;
  }
  client->bodyFrom(r, "{}");
  EXPECT_EQ(r.bodyLength, 2u);
  EXPECT_STREQ(r.body, "{}");
  EXPECT_EQ(r.headerCount, rk::kMaxHeaders);
  EXPECT_STREQ(r.headers[rk::kMaxHeaders - 1].name, "X-Filler");

  // With kBodyBytes characters there is no room left for the terminator. The body then becomes
  // empty instead of being cut short, and the "{}" from the call before is gone too.
  const std::string tooLong(rk::kBodyBytes, 'x');
  client->bodyFrom(r, tooLong.c_str());
  EXPECT_EQ(r.bodyLength, 0u);
  EXPECT_STREQ(r.body, "");
}

TEST(WebClientRequestTest, ItemPathEncodesTheId) {
  auto client = makeClient("mac");
  char path[rk::kPathBytes];
  // The blank turns into %20 and the slash into %2F, so an id with a slash stays one segment of
  // the path and cannot be mistaken for two.
  EXPECT_TRUE(client->itemPath(path, sizeof path, "a b/c", "/members"));
  EXPECT_STREQ(path, "/songs/a%20b%2Fc/members");
  // "/songs/" takes 7 bytes and "abcdef" 6, which is already 13 before the tail and the
  // terminator, against a buffer of 12. The caller learns this from the false result.
  char small[12];
  EXPECT_FALSE(client->itemPath(small, sizeof small, "abcdef", "/x"));
}

TEST(WebClientScheduleTest, EightFeatureSlots) {
  auto client = makeClient("mac");
  // One feature more than there are slots. The extra one must be refused, and the count must stay
  // at the limit.
  FakeFeature features[rk::kMaxFeatures + 1];
  for (uint32_t i = 0; i < rk::kMaxFeatures; ++i) EXPECT_TRUE(features[i].attach(*client));
  EXPECT_FALSE(features[rk::kMaxFeatures].attach(*client));
  EXPECT_EQ(client->featureCount, rk::kMaxFeatures);
}

TEST(WebClientScheduleTest, OneRequestInFlightAndStaleAnswersIgnored) {
  auto client = makeClient("mac");
  putSession(*client);
  client->askMe();
  client->askDevices();
  rk::Request* first = client->next(10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pathOf(first), "GET /me");
  EXPECT_EQ(client->next(10), nullptr) << "one request at a time";

  // Kept to show that an answer with a foreign id changes nothing an observer would notice, the
  // revision included.
  const uint32_t revision = client->revision;
  // No request with this id has been given out. Taking the answer would load a profile from the
  // wrong exchange and free the client for a second request while the first is still open.
  client->answer(first->id + 1, 200, "{\"id\":\"u1\"}", 11, 11);
  EXPECT_TRUE(client->inFlight);
  EXPECT_EQ(client->revision, revision);
  EXPECT_FALSE(client->me.loaded);

  client->answer(first->id, 200, "{\"id\":\"u1\"}", 11, 11);
  EXPECT_FALSE(client->inFlight);
  EXPECT_TRUE(client->me.loaded);
  EXPECT_EQ(pathOf(client->next(12)), "GET /me/devices");
}

TEST(WebClientScheduleTest, PriorityOrderOnTheDesktop) {
  auto client = makeClient("mac");
  // At time 50 there are 50 seconds left, which is inside the 60 second margin, so the refresh
  // goes out ahead of the work asked for below.
  putSession(*client, 100);  // runs out within the minute at time 50
  FakeFeature a, b;
  a.work = 1;
  b.work = 1;
  // Both features build "/things/1", so the paths cannot tell them apart. The different kinds show
  // which of them got which answer.
  b.kind = 9;
  ASSERT_TRUE(a.attach(*client));
  ASSERT_TRUE(b.attach(*client));
  client->signOutDevice("d1");
  client->setDisplayName("Bea");
  client->setNews(true);
  client->askMe();
  client->askDevices();

  // The display name and the news choice go out as two separate PATCH requests. The features were
  // attached before the account work was asked for and still come last, so the order is the
  // scheduler's and not that of the calls.
  const char* order[] = {"POST /auth/refresh", "DELETE /me/devices/d1", "PATCH /me", "PATCH /me",
                         "GET /me",            "GET /me/devices",       "GET /things/1", "GET /things/1"};
  for (const char* expected : order) {
    rk::Request* r = client->next(50);
    ASSERT_EQ(pathOf(r), expected);
    if (std::string(expected) == "POST /auth/refresh") {
      // The new expiry is 50 + 3600 = 3650, so no second refresh gets in between the requests that
      // follow.
      const char* fresh = R"({"access_token":"a2","access_expires_in":3600})";
      client->answer(r->id, 200, fresh, static_cast<uint32_t>(rk::length(fresh)), 50);
    } else {
      // A 500 ends each request without holding back the next one at the same time. The failed
      // work is not queued again either, which is why `next` has nothing left after the loop.
      client->answer(r->id, 500, "", 0, 50);
    }
  }
  EXPECT_EQ(client->next(50), nullptr);
  EXPECT_EQ(a.answers, std::vector<std::string>{"5 500 unavailable <none>"});
  EXPECT_EQ(b.answers, std::vector<std::string>{"9 500 unavailable <none>"}) << "features in slot order";
}

TEST(WebClientScheduleTest, RefreshesWithinAMinuteOfExpiry) {
  // The limit belongs to the refresh: an expiry of 1060 at time 1000 leaves exactly 60 seconds and
  // refreshes, while 1061 still lets GET /me through. A token that ran out 5 seconds ago is
  // refreshed in the same way.
  struct Case {
    double secondsLeft;
    const char* request;
  } cases[] = {{59, "POST /auth/refresh"}, {60, "POST /auth/refresh"}, {61, "GET /me"}, {-5, "POST /auth/refresh"}};
  for (const Case& c : cases) {
    auto client = makeClient("mac");
    putSession(*client, 1000 + c.secondsLeft);
    client->askMe();
    rk::Request* r = client->next(1000);
    ASSERT_EQ(pathOf(r), c.request) << c.secondsLeft;
    // GET /me has no body, so this check applies to the refresh, which carries the refresh token.
    if (r->bodyLength) {
      EXPECT_STREQ(r->body, R"({"refresh_token":"r1"})");
    }
  }
}

TEST(WebClientScheduleTest, SignOutComesFirstAndTheWebChecksItsSession) {
  auto client = makeClient("mac");
  putSession(*client);
  client->askMe();
  client->setDisplayName("x");
  // Signing out is asked for last and still goes first, ahead of the profile and the display name.
  client->signOut();
  rk::Request* r = client->next(1);
  EXPECT_EQ(pathOf(r), "POST /auth/sign-out");
  EXPECT_EQ(r->bodyLength, 0u);

  // Signed out already: nothing to tell the service, the session is forgotten here.
  auto local = makeClient("mac");
  local->askMe();
  // Without a session `signOut` has no request to make, but it must still drop the wanted profile.
  // Otherwise the bit would stay set and go out with a later session.
  local->signOut();
  EXPECT_EQ(local->next(1), nullptr);
  EXPECT_EQ(local->wanted, 0u);

  auto web = makeClient("web");
  FakeFeature feature;
  feature.work = 1;
  feature.attach(*web);
  // Work may be asked for while the session is still being checked. It waits in `wanted` until the
  // check is answered.
  web->setDisplayName("Bea");
  rk::Request* check = web->next(1);
  ASSERT_EQ(pathOf(check), "GET /me");
  EXPECT_NE(web->wanted & rk::kWantDisplayName, 0u) << "the session check leaves the wanted work";
  // The status alone settles the check: an empty object is enough to sign in. The waiting display
  // name then goes out before the feature's work.
  web->answer(check->id, 200, "{}", 2, 1);
  EXPECT_EQ(web->state, rk::kSignedIn);
  EXPECT_EQ(pathOf(web->next(1)), "PATCH /me");
}

TEST(WebClientAnswerTest, ErrorCodes) {
  // A usable code in the body wins over the word derived from the status. An empty code, an
  // `error` that is a string, text that does not parse and a code of 64 characters all fall back
  // to the status. The long code is not cut to fit: with status 400 it gives "refused".
  struct Case {
    int32_t status;
    const char* body;
    const char* code;
  } cases[] = {
      {0, "", "offline"},
      {401, "", "unauthorized"},
      {404, "", "not_found"},
      {429, "", "rate_limited"},
      {418, "", "refused"},
      {503, "", "unavailable"},
      {500, "not json", "unavailable"},
      {400, R"({"error":{"code":"bad_email"}})", "bad_email"},
      {404, R"({"error":{"code":""}})", "not_found"},
      {429, R"({"error":"slow down"})", "rate_limited"},
      {400, R"({"error":{"code":"0123456789012345678901234567890123456789012345678901234567890123"}})", "refused"},
  };
  for (const Case& c : cases) {
    // A new client for each case, so that no error or waiting time from the case before can reach
    // the next.
    auto client = makeClient("mac");
    client->requestCode("a@b.test");
    rk::Request* r = client->next(1);
    ASSERT_EQ(pathOf(r), "POST /auth/code");
    client->answer(r->id, c.status, c.body, rk::length(c.body), 1);
    EXPECT_STREQ(client->error, c.code) << c.status << " " << c.body;
  }
}

TEST(WebClientAnswerTest, TwoUnauthorizedProfilesSignOut) {
  auto client = makeClient("mac");
  putSession(*client);
  FakeFeature feature;
  feature.attach(*client);
  RecordedExchanges service("expired_twice.txt", *client);
  client->askMe();
  // Read before the pump, because the sign-out must raise the token revision by exactly one in the
  // whole run.
  const uint32_t tokens = client->tokenRevision;
  client->pump(service.transport(), 10);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedOut);
  // Checks the whole buffer and not just its first byte: an empty string could still have the rest
  // of the old token behind its terminator.
  EXPECT_TRUE(allZero(client->refreshToken, sizeof client->refreshToken));
  EXPECT_TRUE(allZero(client->accessToken, sizeof client->accessToken));
  EXPECT_EQ(client->tokenRevision, tokens + 1);
  EXPECT_EQ(feature.signedOut, 1u);
  EXPECT_EQ(client->next(11), nullptr);
}

TEST(WebClientAnswerTest, ASuccessEndsTheRunOfUnauthorizedAnswers) {
  auto client = makeClient("mac");
  putSession(*client);
  RecordedExchanges service("expired_once.txt", *client);
  client->askMe();
  client->pump(service.transport(), 10);
  // The count must be back at zero between the two pumps. If it were kept, an unauthorized answer
  // in the second pump would add to the first run and could end the session.
  EXPECT_EQ(client->unauthorizedRun, 0u);
  client->askMe();
  client->pump(service.transport(), 11);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_STREQ(client->accessToken, "a3");
}

TEST(WebClientAnswerTest, AFeatureIsAskedAgainAfterTheRefresh) {
  auto client = makeClient("mac");
  putSession(*client);
  FakeFeature feature;
  feature.work = 1;
  feature.attach(*client);
  RecordedExchanges service("feature_expired.txt", *client);
  client->pump(service.transport(), 10);
  EXPECT_EQ(service.remaining(), 0u);
  // `requeue` gives the work back and lowers `built`, so the second request has the same path as
  // the first. The feature sees one answer, the final 200; the expired one reaches it as a
  // requeue. The two blanks in the expected text surround an empty error code.
  EXPECT_EQ(feature.requeued, std::vector<uint8_t>{5});
  EXPECT_EQ(feature.answers, std::vector<std::string>{"5 200  {\"ok\":true}"});
}

TEST(WebClientAnswerTest, TheWebChecksItsSessionAgainAfterACsrfRefusal) {
  auto client = makeClient("web");
  client->setCsrf("c1");
  // With answers delivered one at a time, the state between a request and its answer can be looked
  // at. A synchronous run would go through all three steps in one pump.
  RecordedExchanges service("web_csrf.txt", *client, RecordedExchanges::Mode::Asynchronous);
  client->pump(service.transport(), 1);
  ASSERT_TRUE(service.deliver(1));
  EXPECT_EQ(client->state, rk::kSignedIn);

  client->setDisplayName("Bea");
  client->pump(service.transport(), 2);
  ASSERT_TRUE(service.deliver(2));
  // The refusal sends the client back to checking instead of signing it out. The profile no longer
  // counts as loaded until the next check has been answered.
  EXPECT_EQ(client->state, rk::kCheckingSession);
  EXPECT_FALSE(client->me.loaded);

  client->pump(service.transport(), 3);
  ASSERT_TRUE(service.deliver(3));
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_TRUE(client->me.loaded);
}

TEST(WebClientAnswerTest, BackOffDoublesUpToFiveMinutes) {
  auto client = makeClient("mac");
  // The delay doubles with each failure: 2, 4, 8 and so on up to 256. The next step would be 512
  // and is held at 300. The time passed in stays 1000, so each expected value is 1000 plus the
  // delay alone.
  const double delays[] = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
  for (double delay : delays) {
    client->backOff(1000);
    EXPECT_EQ(client->retryAt, 1000 + delay) << "failure " << client->failures;
  }
}

TEST(WebClientAnswerTest, DevicesAreKeptToThirtyTwo) {
  auto client = makeClient("mac");
  std::string answer = "{\"devices\":[";
  // The first entry goes without a comma. Of the ids d0 to d39 the first 32 are kept, so the last
  // one in the record is d31.
  for (int i = 0; i < 40; ++i) answer += (i ? ",{\"id\":\"d" : "{\"id\":\"d") + std::to_string(i) + "\"}";
  answer += "]}";
  client->readDevices(rk::parse(answer.data(), static_cast<uint32_t>(answer.size())));
  EXPECT_EQ(client->deviceCount, 32u);
  EXPECT_STREQ(client->devices[31].id, "d31");
  EXPECT_TRUE(client->devicesLoaded);
}

TEST(WebClientAnswerTest, AccountRunReadsProfileAndDevicesWithoutAllocating) {
  auto client = makeClient("mac");
  // The token has 50 seconds left at the first pump, so the run includes a refresh; the new expiry
  // is counted from the time of its answer, 50.
  putSession(*client, 100);
  RecordedExchanges service("account.txt", *client);
  // Made before the first reading of the counter, so that making it is not counted. The checks
  // likewise come after the second reading.
  const rk::Transport transport = service.transport();
  client->askMe();
  client->askDevices();

  const uint64_t before = allocationCount();
  client->pump(transport, 50);
  // The record closes up after a removal: d1 and d3 are left in their old order, with no gap
  // between them.
  client->signOutDevice("d/2");
  client->pump(transport, 60);
  const uint64_t allocations = allocationCount() - before;

  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_STREQ(client->accessToken, "a2");
  EXPECT_EQ(client->accessExpires, 50 + 3600);
  EXPECT_STREQ(client->deviceId, "d1");
  EXPECT_STREQ(client->me.displayName, "Ada \xC3\xA9");
  EXPECT_TRUE(client->me.news && client->me.hasApple && client->me.hasGoogle);
  EXPECT_TRUE(client->me.deletionPending && client->me.deletionClosed);
  EXPECT_STREQ(client->me.purgeAfter, "2025-01-01");
  ASSERT_EQ(client->deviceCount, 2u) << "a 404 still removes the device";
  EXPECT_STREQ(client->devices[0].id, "d1");
  EXPECT_STREQ(client->devices[1].id, "d3");
  EXPECT_EQ(client->state, rk::kSignedIn);
}

TEST(WebClientAnswerTest, RemovingThisDeviceSignsOut) {
  auto client = makeClient("mac");
  putSession(*client);
  // `putSession` sets no device id, so the "current" mark in this list is what tells the client
  // that d1 is itself. Removing d1 therefore ends the session and empties the device list.
  const char* list = R"({"devices":[{"id":"d1","current":true},{"id":"d2"}]})";
  client->readDevices(rk::parse(list, rk::length(list)));
  client->signOutDevice("d1");
  rk::Request* r = client->next(1);
  ASSERT_EQ(pathOf(r), "DELETE /me/devices/d1");
  client->answer(r->id, 204, "", 0, 1);
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_STREQ(client->refreshToken, "");
  EXPECT_EQ(client->deviceCount, 0u);
}

// A transport that answers every request inside `send`.
struct AnsweringTransport {
  rk::Client* client;
  uint32_t sent = 0;
  // Runs inside the client's own `pump`, so `answer` is called before `send` has returned. It uses
  // the client's `now`, as the transport has no clock of its own.
  static void send(void* self, const rk::Request& request) {
    auto& me = *static_cast<AnsweringTransport*>(self);
    ++me.sent;
    me.client->answer(request.id, 200, "{}", 2, me.client->now);
  }
};

TEST(WebClientPumpTest, ASynchronousTransportGetsAtMostSixtyFourRequests) {
  auto client = makeClient("mac");
  putSession(*client);
  FakeFeature endless;
  // Far more work than one pump may send, so the limit stops the loop and not a lack of requests.
  // Without a limit, a transport that answers at once could keep a single pump busy for as long as
  // there is work.
  endless.work = 1000;
  endless.attach(*client);
  AnsweringTransport transport{client.get()};
  client->pump({&transport, &AnsweringTransport::send}, 1);
  EXPECT_EQ(transport.sent, 64u);
  EXPECT_FALSE(client->inFlight) << "no request is taken out without being sent";
  // Equal to the number sent: if the limit were checked after taking a request, the feature would
  // have built 65 and one would be lost.
  EXPECT_EQ(endless.built, 64u);
}

TEST(WebClientPumpTest, AnAsynchronousTransportGetsOneRequestAPump) {
  auto client = makeClient("mac");
  putSession(*client);
  RecordedExchanges service("account.txt", *client, RecordedExchanges::Mode::Asynchronous);
  // Makes the token expired, so the first request is the refresh, and the profile and the devices
  // have to wait for its answer.
  client->accessExpires = 0;
  client->askMe();
  client->askDevices();
  client->pump(service.transport(), 1);
  EXPECT_EQ(service.sent(), 1u);
  client->pump(service.transport(), 1);
  EXPECT_EQ(service.sent(), 1u) << "nothing more while the refresh is unanswered";
  // The answer frees the client, but the next request goes out with the following pump, which
  // brings the count to two and leaves that request waiting.
  ASSERT_TRUE(service.deliver(2));
  client->pump(service.transport(), 2);
  EXPECT_EQ(service.sent(), 2u);
  EXPECT_TRUE(service.waiting());
}

}  // namespace
}  // namespace rk_testing
