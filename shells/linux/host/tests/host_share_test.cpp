// Share uploads against a loopback service: what is refused before any
// request, how each answer reads, the signed request itself, and that every
// result arrives later on the main loop.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_settings.h"
#include "shells/linux/host/tests/share_loop.h"

namespace {

using tavlo_host::HostShare;
using tavlo_host::HostShareResult;
using tavlo_test::FixtureAnswer;

// Uploads run against a local fixture server that answers as told and keeps the requests it
// received. share() hands over a body and a destination, checks that nothing came back during the
// call, then drives the loop until the callback has filled in the result. Cases that must not send
// anything also check that the server saw no request. Reading an answer and judging a link are
// tested directly, without a connection.
class HostShareTest : public ::testing::Test, public tavlo_host_test::ShareLoop {
 protected:
  // The configured server outlives a test, so it is cleared here; the next test may rely on there
  // being none.
  void TearDown() override { HostShare::setServer(std::nullopt); }

  // Uploads and runs the loop until the result arrives.
  std::optional<HostShareResult> share(const std::string& body, std::optional<HostShare::Server> to) {
    std::optional<HostShareResult> result;
    HostShare::upload(std::vector<std::uint8_t>(body.begin(), body.end()), std::move(to), session, post,
                      [&result](HostShareResult r) { result = std::move(r); });
    EXPECT_FALSE(result.has_value()) << "delivered before upload returned";
    EXPECT_TRUE(drive([&result] { return result.has_value(); }));
    return result;
  }
};

TEST_F(HostShareTest, WithoutAServerOrKeyEveryShareIsUnavailableLaterOnTheLoopAndSendsNothing) {
  EXPECT_FALSE(HostShare::server().has_value()) << "this build configures no share service";
  // Two ways to be unconfigured: no server at all, and a reachable one whose key is empty. Both
  // must end alike, since nothing can be signed without a key.
  for (const auto& to : {std::optional<HostShare::Server>(), std::optional(service(""))}) {
    const auto result = share("game", to);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->code, tavlo_host::kShareUnavailable);
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->link, "");
    EXPECT_FALSE(result->shared());
    EXPECT_EQ(result->words(), tvu_share_words(7, 0));
    EXPECT_FALSE(result->words().empty());
  }
  EXPECT_TRUE(server.requests().empty());

  HostShare::setServer(service());
  ASSERT_TRUE(HostShare::server().has_value());
  EXPECT_EQ(HostShare::server()->endpoint, server.url("/share"));
}

TEST_F(HostShareTest, ABodyOverTwentyMegabytesNeverLeavesTheMachine) {
  // 20 × 1024 × 1024 is 20971520, so this body is one byte over the limit.
  const auto result = share(std::string(20971521, 'x'), service());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, tavlo_host::kShareTooLarge);
  EXPECT_EQ(result->status, 0);
  EXPECT_TRUE(server.requests().empty());
}

// The refused keys differ from the good one in a single respect: one has capital letters, one has
// 11 characters instead of 12. Such a 201 reads as code 6, the same as the 500, yet the status
// still reports what the server sent.
TEST_F(HostShareTest, EachAnswerReadsAsItsCodeAndOnlyAGoodKeyMakesALink) {
  const struct {
    int status;
    const char* body;
    std::int32_t code;
  } cases[] = {
      {413, "", 2},
      {429, "", 4},
      {403, "", 3},
      {400, "", 5},
      {500, "oops", 6},
      {201, R"({"key": "0123456789AB"})", 6},
      {201, R"({"key": "0123456789a"})", 6},
      {201, "", 6},
      {201, R"({"key": "0123456789ab"})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    SCOPED_TRACE(c.body);
    server.answer("/share", FixtureAnswer::with(c.status, c.body));
    const auto result = share("game", service());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->code, c.code);
    EXPECT_EQ(result->status, c.status);
    // The link takes the endpoint's address with its last part, share, replaced by the key and a
    // closing slash.
    EXPECT_EQ(result->link, c.code == 0 ? server.url("/0123456789ab/") : "");
    EXPECT_EQ(result->words().empty(), c.code == 0);
  }
}

TEST_F(HostShareTest, TheRequestIsAPostSignedWithTheBodysHmacUnderTheKey) {
  server.answer("/share", FixtureAnswer::with(201, R"({"key": "0123456789ab"})"));
  // HMAC-SHA256 of this body under the key "Jefe", a published test vector.
  const std::string body = "what do ya want for nothing?";
  const auto result = share(body, service("Jefe"));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->shared());
  const auto requests = server.requests();
  // Fatal, because the lines below index the first request; it also shows that one share sends one
  // request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/share");
  // The signature is written as lower-case hex and covers the body alone.
  EXPECT_EQ(requests[0].header("X-Signature"), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(requests[0].body, body);
  // The key signs; it is never sent.
  for (const auto& [name, value] : requests[0].headers) EXPECT_EQ(value.find("Jefe"), std::string::npos) << name;
}

TEST_F(HostShareTest, ARefusedConnectionIsUnreachableWithNoStatus) {
  std::string endpoint;
  {
    // Lives just long enough to lend its address. After the block nobody listens there, so the
    // connection is refused.
    tavlo_test::FixtureServer gone;
    endpoint = gone.url("/share");
  }
  // The key must not be empty, or the upload would end as unavailable before it tried to connect.
  const auto result = share("game", HostShare::Server{endpoint, {'k'}});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->code, tavlo_host::kShareUnreachable);
  EXPECT_EQ(result->status, 0);
  EXPECT_EQ(result->link, "");
}

TEST_F(HostShareTest, ReadingAnAnswerClampsTheStatusAndRefusesALinkPastTheBuffer) {
  const std::string key = R"({"key": "0123456789ab"})";
  const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  // 2^40 does not fit in 32 bits, and plain truncation would leave 0, which stands for no answer
  // at all. It is held at the largest value instead, and the good key in the body does not turn it
  // into a success.
  const HostShareResult huge = HostShare::answer("https://s.example/share", std::int64_t{1} << 40, body);
  EXPECT_EQ(huge.status, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(huge.code, tavlo_host::kShareFailed);

  // A link that fits only a larger buffer than the host reads it from.
  const std::string longEndpoint = "https://s.example/" + std::string(490, 'p') + "/share";
  // The link would be 18 + 490 + 14 = 522 characters long. With 470 it is 502 and fits, so the
  // limit lies between the two, and a link past it is dropped rather than cut short.
  const HostShareResult cut = HostShare::answer(longEndpoint, 201, body);
  EXPECT_EQ(cut.code, tavlo_host::kShareFailed);
  EXPECT_EQ(cut.link, "");
  const std::string shorter = "https://s.example/" + std::string(470, 'p') + "/share";
  const HostShareResult fits = HostShare::answer(shorter, 201, body);
  EXPECT_EQ(fits.code, tavlo_host::kShareDone);
  EXPECT_EQ(fits.link, "https://s.example/" + std::string(470, 'p') + "/0123456789ab/");
}

TEST_F(HostShareTest, OnlyAWellFormedWebAddressCountsAsALink) {
  // Braces pass only in escaped form, as %7B. An escape needs two hex digits, so %zz and the
  // cut-off %4 fail, and so do raw bytes outside ASCII.
  const struct {
    const char* link;
    bool good;
  } cases[] = {
      {"https://s.example/0123456789ab/", true},
      {"http://127.0.0.1:8080/a%7Bb/0123456789ab/", true},
      {"http://127.0.0.1:8080/a{b}/0123456789ab/", false},
      {"https://s.example/a b/0123456789ab/", false},
      {"https://s.example/%zz/", false},
      {"https://s.example/%4", false},
      {"https://s.example/\xc3\xa4/", false},
      {"ftp://s.example/0123456789ab/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tavlo_host::isShareLink(c.link), c.good) << c.link;
}

}  // namespace
