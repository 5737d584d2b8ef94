// Sign-in in the system browser, and the hashing and encoding behind its proof key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "webclient/client.h"
#include "webclient/pkce.h"
#include "webclient/text.h"

namespace rk_testing {
namespace {

// The verifier octets of RFC 7636's worked example.
const std::vector<uint8_t> kRfc7636Octets = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                             125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                             191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
constexpr const char* kRfcVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// The base64url text of the SHA-256 hash of the verifier's characters, not of the 32 octets behind
// them.
constexpr const char* kRfcChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
constexpr const char* kCountingState = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYX";  // bytes 0 to 23

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test must come first: with a longer tail the unsigned subtraction would wrap round,
  // and `compare` would throw for a position past the end.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(WebPkceTest, HashAndEncoding) {
  // 64 hex digits and the terminator.
  char hex[65];
  rk::sha256Hex("abc", hex);
  EXPECT_STREQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  } cases[] = {
      {{}, ""}, {{0xFB}, "-w"}, {{0xFB, 0xFF}, "-_8"}, {{0xFB, 0xFF, 0xBF}, "-_-_"}, {{'f', 'o', 'o', 'b'}, "Zm9vYg"},
  };
  // The cases cover remainders of 0, 1 and 2 bytes and both characters that differ from plain
  // base64. For 0xFB the first six bits, 111110, are 62 and give '-'; the last two, filled up to
  // 110000, are 48 and give 'w'.
  for (const Case& c : cases) {
    char out[16];
    rk::base64url(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), out);
    EXPECT_STREQ(out, c.text);
  }
  uint8_t bytes[32] = {};
  char out[64];
  rk::base64url(bytes, 32, out);
  // Ten groups of 3 bytes give 40 characters and the 2 bytes left over give 3 more. The 24 bytes
  // below divide evenly into 32 characters, so neither length needs padding.
  EXPECT_EQ(std::string(out).size(), 43u);
  rk::base64url(bytes, 24, out);
  EXPECT_EQ(std::string(out).size(), 32u);
  EXPECT_EQ(std::string(out).find('='), std::string::npos);

  char challenge[rk::kPkceTextBytes];
  rk::pkceChallenge(kRfcVerifier, challenge);
  EXPECT_STREQ(challenge, kRfcChallenge);
}

TEST(WebPkceTest, TheRandomBytesAreWipedOnceUsed) {
  CountingRandom random;
  // The source hands out these 32 octets first and then counts up from 0. The verifier is drawn
  // before the state, so both come out as known texts.
  random.first = kRfc7636Octets;
  uint8_t scratch[rk::kPkceRandomBytes];
  rk::Pkce pkce{};
  ASSERT_TRUE(rk::pkceDraw(random.source(), true, pkce, scratch));
  EXPECT_STREQ(pkce.verifier, kRfcVerifier);
  EXPECT_STREQ(pkce.state, kCountingState);
  EXPECT_TRUE(allZero(scratch, sizeof scratch));

  // Without a proof key the verifier of the previous draw must be emptied, while a state is still
  // drawn.
  ASSERT_TRUE(rk::pkceDraw(random.source(), false, pkce, scratch));
  EXPECT_STREQ(pkce.verifier, "");
  EXPECT_EQ(std::string(pkce.state).size(), 32u);
  EXPECT_TRUE(allZero(scratch, sizeof scratch));
  // A source without a fill function makes the draw fail.
  EXPECT_FALSE(rk::pkceDraw({}, true, pkce, scratch));
}

TEST(WebBrowserSignInTest, StartOnTheDesktop) {
  CountingRandom random;
  random.first = kRfc7636Octets;
  auto client = makeClient("mac", random.source());
  char address[512];
  ASSERT_TRUE(client->browserStart(rk::kProviderGoogle, address, sizeof address));
  EXPECT_STREQ(client->pkce.verifier, kRfcVerifier);
  EXPECT_STREQ(client->pkce.challenge, kRfcChallenge);
  EXPECT_STREQ(client->pkce.state, kCountingState);
  // The address carries the state and the challenge only. The verifier stays in the client until
  // the code is exchanged.
  EXPECT_EQ(std::string(address), std::string(kTestBaseUrl) + "/auth/google/start?client=mac&state=" + kCountingState +
                                      "&code_challenge=" + kRfcChallenge + "&code_challenge_method=S256");
  EXPECT_EQ(client->state, rk::kInBrowser);
  EXPECT_EQ(client->provider, rk::kProviderGoogle);
}

TEST(WebBrowserSignInTest, StartOnTheWebSendsTheStateOnly) {
  CountingRandom random;
  auto client = makeClient("web", random.source());
  char address[512];
  ASSERT_TRUE(client->browserStart(rk::kProviderApple, address, sizeof address));
  // The state ending the address shows that no challenge follows it. With no first octets set, the
  // counting bytes go straight to the state.
  EXPECT_TRUE(endsWith(address, std::string("&state=") + kCountingState)) << address;
  EXPECT_STREQ(client->pkce.verifier, "");
  EXPECT_EQ(client->state, rk::kInBrowser);
}

TEST(WebBrowserSignInTest, StartRefusals) {
  CountingRandom random;
  char address[512];
  for (const char* platform : {"mac", "windows", "web"}) {
    auto client = makeClient(platform, random.source());
    // E-mail is a known provider but has no browser sign-in, and 3 stands for a number outside the
    // providers.
    EXPECT_FALSE(client->browserStart(rk::kProviderEmail, address, sizeof address)) << platform;
    EXPECT_FALSE(client->browserStart(3, address, sizeof address)) << platform;
    auto noRandom = makeClient(platform);
    EXPECT_FALSE(noRandom->browserStart(rk::kProviderApple, address, sizeof address))
        << platform << ": the state must be unpredictable";
    // A refused start leaves the client in the state it was made in, which for the web is the
    // session check.
    EXPECT_EQ(noRandom->state, platform == std::string("web") ? rk::kCheckingSession : rk::kSignedOut);
  }
  auto other = makeClient("linux", random.source());
  EXPECT_FALSE(other->browserStart(rk::kProviderApple, address, sizeof address));

  auto client = makeClient("mac", random.source());
  const uint32_t revision = client->revision;
  // Too short for any start address: "/auth/apple/start?client=mac&state=" takes 35 characters and
  // the state 32, which makes 67 before the base address is added. The refusal must leave state
  // and revision as they were.
  char small[64];
  EXPECT_FALSE(client->browserStart(rk::kProviderApple, small, sizeof small));
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_EQ(client->revision, revision);
}

TEST(WebBrowserSignInTest, ReturnExchangesTheCode) {
  CountingRandom random;
  random.first = kRfc7636Octets;
  auto client = makeClient("mac", random.source());
  char address[512];
  ASSERT_TRUE(client->browserStart(rk::kProviderGoogle, address, sizeof address));
  RecordedExchanges service("browser_sign_in.txt", *client);

  // In the query '+' stands for a space and %2B for a plus sign, so the code reads " +". The
  // fragment after '#' is not part of it.
  const std::string good = std::string("quil://auth/google?state=") + kCountingState + "&code=+%2B#frag";
  const std::string refused[] = {
      std::string("tavlo://auth/google?state=") + kCountingState + "&code=x",  // scheme
      std::string("quil://auth/googlex?state=") + kCountingState + "&code=x",  // provider
      std::string("quil://auth/apple?state=") + kCountingState + "&code=x",    // not the one started
      "quil://auth/google?state=AAAA&code=x",                                  // state
      std::string("quil://auth/google?state=") + kCountingState,               // neither code nor error
  };
  const uint32_t revision = client->revision;
  // Each address differs from a valid return in one respect. Refusing it must not end the sign-in,
  // because the real return may still arrive, as it does below.
  for (const std::string& url : refused) {
    EXPECT_FALSE(client->browserReturned(url.c_str())) << url;
    EXPECT_EQ(client->state, rk::kInBrowser);
    EXPECT_EQ(client->revision, revision);
  }

  ASSERT_TRUE(client->browserReturned(good.c_str()));
  EXPECT_STREQ(client->browserCode, " +");
  EXPECT_EQ(client->state, rk::kStepUnderWay);
  EXPECT_FALSE(client->browserReturned(good.c_str())) << "only in the browser state";

  // Plays the recorded exchanges against the client; none left over means that every expected
  // request was made.
  client->pump(service.transport(), 5);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedIn);
  // The verifier has served its purpose once the exchange is done and must not stay in memory.
  EXPECT_TRUE(std::string(client->pkce.verifier).empty());
}

TEST(WebBrowserSignInTest, ReturnedErrorsAndQueryDecoding) {
  CountingRandom random;
  auto client = makeClient("mac", random.source());
  char address[512];
  ASSERT_TRUE(client->browserStart(rk::kProviderApple, address, sizeof address));
  // Copied, because the next start draws a new state into the same field.
  const std::string state = client->pkce.state;
  // "%zz" is no escape and stays; "%4" at the end of the parameter too.
  ASSERT_TRUE(client->browserReturned(("quil://auth/apple?code=a%zz%4&state=" + state).c_str()));
  EXPECT_STREQ(client->browserCode, "a%zz%4");

  // A new start is accepted although the code from the first return has not been exchanged yet.
  ASSERT_TRUE(client->browserStart(rk::kProviderApple, address, sizeof address));
  const std::string second = client->pkce.state;
  // The result is true although the sign-in failed: it says that the return belonged to this
  // sign-in and was handled. Compare the refused addresses above, which change nothing.
  ASSERT_TRUE(client->browserReturned(("quil://auth/apple?state=" + second + "&error=access_denied").c_str()));
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_STREQ(client->error, "access_denied");
  EXPECT_TRUE(allZero(&client->pkce, sizeof client->pkce));
}

TEST(WebBrowserSignInTest, CancelForgetsTheSecrets) {
  CountingRandom random;
  auto client = makeClient("mac", random.source());
  char address[512];
  ASSERT_TRUE(client->browserStart(rk::kProviderApple, address, sizeof address));
  // Hands over code and state already taken apart, without a return address to parse. The exchange
  // is now wanted but not sent, which is the moment the cancel has to undo.
  ASSERT_TRUE(client->browserAnswer(rk::kProviderApple, "code-1", client->pkce.state, nullptr));
  client->cancelSignIn();
  EXPECT_EQ(client->state, rk::kSignedOut);
  EXPECT_EQ(client->wanted, 0u);
  EXPECT_TRUE(allZero(client->browserCode, sizeof client->browserCode));
  EXPECT_TRUE(allZero(&client->pkce, sizeof client->pkce));
  EXPECT_TRUE(allZero(client->nonce, sizeof client->nonce));
  EXPECT_TRUE(allZero(client->idToken, sizeof client->idToken));
  // With the wanted bits cleared, the cancelled code can't go out in a later request.
  EXPECT_EQ(client->next(1), nullptr);

  const uint32_t revision = client->revision;
  client->cancelSignIn();
  EXPECT_EQ(client->revision, revision) << "nothing to cancel when signed out";
  // Cancelling ends only a sign-in under way; an existing session and its refresh token must
  // survive it.
  putSession(*client);
  client->cancelSignIn();
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_STREQ(client->refreshToken, "r1");
}

}  // namespace
}  // namespace rk_testing
