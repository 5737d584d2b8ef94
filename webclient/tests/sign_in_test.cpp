// Signing in by e-mail code and by a provider's identity token, keeping and
// refreshing the session, and the web platform's cookie session.
#include <gtest/gtest.h>

#include <string>

#include "client_fixture.h"
#include "webclient/client.h"
#include "webclient/text.h"

namespace rk_testing {
namespace {

// Drives `rk::Client` through signing in and keeping a session, with time passed in as plain
// numbers so that nothing waits on a clock. A call such as `requestCode` sets the state and what
// is wanted, `pump` or `next` builds the request, and the answer moves the state on. Some tests
// replay recorded files; others answer by hand to control status, body and moment. The "mac"
// client holds its tokens itself, while the "web" client relies on cookies and a CSRF token.
TEST(WebSignInTest, EmailCodeThroughTheTermsStep) {
  auto client = makeClient("mac");
  // Asynchronous mode separates sending from answering, so the answer arrives only at `deliver`,
  // with the time given there.
  RecordedExchanges service("email_sign_in.txt", *client, RecordedExchanges::Mode::Asynchronous);
  const rk::Transport transport = service.transport();

  client->verifyCode("123456");
  EXPECT_EQ(client->state, rk::kSignedOut) << "no code without an e-mail";
  EXPECT_EQ(client->wanted, 0u);

  client->requestCode("a@b.test");
  EXPECT_EQ(client->state, rk::kStepUnderWay);
  client->pump(transport, 1);
  service.deliver(1);
  EXPECT_EQ(client->state, rk::kCodeSent);

  client->verifyCode("123456");
  client->pump(transport, 2);
  service.deliver(2);
  EXPECT_EQ(client->state, rk::kTermsRequired);
  EXPECT_STREQ(client->error, "terms_required");

  // Taken before the session arrives, to show below that storing the new tokens raises the
  // revision exactly once.
  const uint32_t tokens = client->tokenRevision;
  // Accepting the terms resumes the interrupted step by itself: the code is not entered again, and
  // `resumeAfterTerms` is already cleared when the call returns.
  client->acceptTerms("2024-01", true);
  EXPECT_EQ(client->state, rk::kStepUnderWay);
  EXPECT_EQ(client->resumeAfterTerms, 0u);
  client->pump(transport, 3);
  service.deliver(3);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_STREQ(client->refreshToken, "r1");
  EXPECT_STREQ(client->accessToken, "a1");
  // Expiry is absolute: the answer's time, 3, plus a lifetime of 3600 gives 3603.
  EXPECT_EQ(client->accessExpires, 3 + 3600);
  EXPECT_EQ(client->tokenRevision, tokens + 1);
  EXPECT_STREQ(client->deviceId, "d1");
  EXPECT_TRUE(client->newAccount);
  EXPECT_STREQ(client->me.displayName, "Ada");
  EXPECT_STREQ(client->error, "");
  // Checks the full size of the buffers, since a cleared first byte would read as an empty string
  // while the rest of the secret stayed in memory.
  EXPECT_TRUE(allZero(client->code, sizeof client->code));
  EXPECT_TRUE(allZero(client->nonce, sizeof client->nonce));
  EXPECT_TRUE(allZero(client->idToken, sizeof client->idToken));
  EXPECT_TRUE(allZero(client->browserCode, sizeof client->browserCode));
  EXPECT_TRUE(allZero(&client->pkce, sizeof client->pkce));

  // Signing in leaves one more request to make; the handle checked below is there once it has been
  // answered.
  client->pump(transport, 4);
  service.deliver(4);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_STREQ(client->me.handle, "ada");
}

TEST(WebSignInTest, CodeStepFailures) {
  auto client = makeClient("mac");
  client->requestCode("a@b.test");
  rk::Request* r = client->next(1);
  // The body is empty, so "rate_limited" has to come from the status 429.
  client->answer(r->id, 429, "", 0, 1);
  EXPECT_STREQ(client->error, "rate_limited");
  EXPECT_EQ(client->state, rk::kSignedOut);

  // A wrong code leaves the person where they can type it again.
  client->requestCode("a@b.test");
  client->answer(client->next(2)->id, 200, "{}", 2, 2);
  client->verifyCode("000000");
  client->answer(client->next(3)->id, 400, R"({"error":{"code":"code_invalid"}})", 33, 3);
  EXPECT_EQ(client->state, rk::kCodeSent);
  EXPECT_STREQ(client->error, "code_invalid");

  // An answer that comes after the step was cancelled changes nothing.
  client->verifyCode("123456");
  r = client->next(4);
  // Cancelled after `next` has built the request, so its id is real and the late answer below
  // would otherwise look valid.
  client->cancelSignIn();
  // Read after the cancellation, which may itself change the revision; only the late answer is
  // under test.
  const uint32_t revision = client->revision;
  client->answer(r->id, 200, "{\"access_token\":\"a\"}", 20, 4);
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_EQ(client->revision, revision);
  EXPECT_STREQ(client->accessToken, "");
}

TEST(WebSignInTest, ProviderTokenAfterANonce) {
  auto client = makeClient("mac");
  RecordedExchanges service("provider_sign_in.txt", *client, RecordedExchanges::Mode::Asynchronous);
  const rk::Transport transport = service.transport();
  client->setConsent("2024-01", false);

  // The client has not asked for a nonce yet, so the token is dropped rather than kept for later.
  client->providerToken("eyJ.tok", "Ada");
  EXPECT_EQ(client->wanted, 0u) << "no token outside the nonce state";

  client->askNonce(rk::kProviderApple);
  client->pump(transport, 1);
  service.deliver(1);
  EXPECT_EQ(client->state, rk::kNonceReady);
  EXPECT_STREQ(client->nonce, "n-1");

  client->providerToken("eyJ.tok", "Ada");
  client->pump(transport, 2);
  service.deliver(2);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_TRUE(client->me.hasApple);
  client->pump(transport, 3);
  service.deliver(3);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_STREQ(rk::providerName(1), "apple");
  EXPECT_STREQ(rk::providerName(2), "google");
  // A number that names no known provider falls back to "email".
  EXPECT_STREQ(rk::providerName(9), "email");
}

TEST(WebSignInTest, NonceAnswersWithoutANonceAreRefused) {
  auto client = makeClient("mac");
  client->askNonce(rk::kProviderGoogle);
  rk::Request* r = client->next(1);
  ASSERT_EQ(pathOf(r), "POST /auth/nonce");
  EXPECT_EQ(r->bodyLength, 0u);
  // Status 200 is not enough: without a nonce the step cannot go on, so the client reports
  // "refused" and returns to signed out.
  client->answer(r->id, 200, "{}", 2, 1);
  EXPECT_STREQ(client->error, "refused");
  EXPECT_EQ(client->state, rk::kSignedOut);
}

TEST(WebSignInTest, AnIdentityTokenTooLongToSendIsDropped) {
  auto client = makeClient("mac");
  client->askNonce(rk::kProviderGoogle);
  client->answer(client->next(1)->id, 200, R"({"nonce":"n"})", 13, 1);
  // Each control byte is written as six: 4,095 of them overflow the 8,192-byte body.
  const std::string token(4095, '\x01');
  client->providerToken(token.c_str(), "");
  // The token is accepted at first; its size only matters when the body is built in `next`.
  EXPECT_EQ(client->wanted & rk::kWantProviderToken, rk::kWantProviderToken);
  EXPECT_EQ(client->next(2), nullptr);
  EXPECT_FALSE(client->inFlight);
  // The wish must be dropped along with the request, or later calls to `next` would try to build
  // the same oversized body again.
  EXPECT_EQ(client->wanted & rk::kWantProviderToken, 0u);
}

TEST(WebSessionTest, RestoreRefreshesAfterTheBackOff) {
  auto client = makeClient("mac");
  RecordedExchanges service("restore_refresh.txt", *client);
  const rk::Transport transport = service.transport();
  client->restore("r");
  EXPECT_EQ(client->state, rk::kCheckingSession);
  const uint32_t tokens = client->tokenRevision;

  client->pump(transport, 10);
  EXPECT_EQ(service.sent(), 1u);
  // The failure at time 10 plus a first delay of 2 gives 12, so the pump at 11.5 sends nothing and
  // the one at 12 does.
  EXPECT_EQ(client->retryAt, 12) << "offline: the first back-off";
  client->pump(transport, 11.5);
  EXPECT_EQ(service.sent(), 1u) << "nothing before retryAt";

  client->pump(transport, 12);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedIn);
  // The revision tells the caller when a token needs persisting; an unchanged refresh token gives
  // no reason to write it again.
  EXPECT_EQ(client->tokenRevision, tokens) << "the same refresh token came back";
  EXPECT_EQ(client->failures, 0u);
  EXPECT_TRUE(client->me.loaded);
}

TEST(WebSessionTest, RefreshAnswers) {
  auto client = makeClient("mac");
  client->restore("r");
  // Read after `restore`, so the differences below count only what follows.
  const uint32_t tokens = client->tokenRevision;
  rk::Request* r = client->next(1);
  ASSERT_EQ(pathOf(r), "POST /auth/refresh");
  // The answer carries a new refresh token, "r2" in place of "r", which must replace the old one
  // and raise the revision.
  const char* rotated = R"({"access_token":"a","access_expires_in":60,"refresh_token":"r2"})";
  client->answer(r->id, 200, rotated, rk::length(rotated), 1);
  EXPECT_EQ(client->tokenRevision, tokens + 1);
  EXPECT_STREQ(client->refreshToken, "r2");
  EXPECT_EQ(client->state, rk::kSignedIn);

  client->restore("r3");
  r = client->next(2);
  client->answer(r->id, 401, "{}", 2, 2);
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_STREQ(client->refreshToken, "");
  // Rotation added one; the second restore and its 401 together add just one more.
  EXPECT_EQ(client->tokenRevision, tokens + 2) << "a local sign-out erases a token to persist";

  auto web = makeClient("web");
  web->restore("r");
  EXPECT_STREQ(web->refreshToken, "") << "the web keeps its session in cookies";
}

TEST(WebSessionTest, WebCookieSession) {
  auto client = makeClient("web");
  RecordedExchanges service("web_session.txt", *client);
  const rk::Transport transport = service.transport();
  // No `restore` is needed here: a web client starts out by checking its cookie session.
  client->pump(transport, 1);
  EXPECT_EQ(client->state, rk::kSignedIn);
  client->setCsrf("c1");
  client->setNews(true);
  client->pump(transport, 2);
  EXPECT_TRUE(client->me.news);

  // The account is forgotten at once and checked anew, since the cookies may now belong to someone
  // else or to nobody.
  client->sessionChanged();
  EXPECT_EQ(client->state, rk::kCheckingSession);
  EXPECT_FALSE(client->me.loaded);
  client->pump(transport, 3);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_STREQ(client->csrfToken, "");
}

TEST(WebSessionTest, WebSessionCheckBacksOffOnServerErrors) {
  auto client = makeClient("web");
  rk::Request* r = client->next(1);
  ASSERT_EQ(pathOf(r), "GET /me");
  // A 500 says nothing about the session, so the client keeps checking instead of signing out, and
  // retries at 1 + 2 = 3.
  client->answer(r->id, 500, "", 0, 1);
  EXPECT_EQ(client->state, rk::kCheckingSession);
  EXPECT_EQ(client->retryAt, 3);
  EXPECT_EQ(client->next(2.9), nullptr);
  EXPECT_EQ(pathOf(client->next(3)), "GET /me");
}

TEST(WebSessionTest, SignInAndSessionOnTheWebKeepTheCsrfToken) {
  auto client = makeClient("web");
  // Unlike the 500 above, a 401 settles the question: there is no session, and signing in can
  // start.
  client->answer(client->next(1)->id, 401, "{}", 2, 1);
  EXPECT_EQ(client->state, rk::kSignedOut);
  client->requestCode("a@b.test");
  client->answer(client->next(2)->id, 200, "{}", 2, 2);
  client->verifyCode("1");
  // The answer includes an access token on purpose, to show that the web client ignores it while
  // keeping the CSRF token.
  const char* session = R"({"account":{"id":"u1"},"csrf_token":"c2","access_token":"never"})";
  client->answer(client->next(3)->id, 200, session, rk::length(session), 3);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_STREQ(client->csrfToken, "c2");
  EXPECT_STREQ(client->accessToken, "") << "the web keeps no tokens";
}

}  // namespace
}  // namespace rk_testing
