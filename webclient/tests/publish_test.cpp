// The publish module: its requests and bodies, the page list with its rendering
// poll, one change at a time, and expired sessions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client_fixture.h"
#include "webclient/publish.h"
#include "webclient/text.h"

namespace rk_testing {
namespace {

struct PublishFixture : ::testing::Test {
  std::unique_ptr<rk::Client> client = makeClient("mac");
  std::unique_ptr<rk::Publish> publish = std::make_unique<rk::Publish>();

  void SetUp() override {
    putSession(*client);
    // The module's record is set up before the client learns of it, as the client may call into it
    // from then on.
    publish->init();
    ASSERT_TRUE(publish->attach(*client));
  }

  std::string exchange(double now, int32_t status, const std::string& body, std::string* sentBody = nullptr) {
    return answerNext(*client, now, status, body, sentBody);
  }
};

TEST_F(PublishFixture, PublishChangeAndWithdrawAPage) {
  RecordedExchanges service("publish.txt", *client);
  const rk::Transport transport = service.transport();
  publish->show("i1");
  client->pump(transport, 1);
  ASSERT_EQ(publish->pageCount, 1u);
  EXPECT_STREQ(publish->pages[0].itemId, "i1") << "collection_id is no item id";
  EXPECT_TRUE(publish->loaded);

  // The fields carry a version of their own, "old". The version passed as an argument takes its
  // place in the body, as PublishBodies shows in detail.
  publish->publish("i1", "v1", R"({"version_id":"old","title":"Tune","tags":["a","b"]})");
  client->pump(transport, 2);
  EXPECT_EQ(publish->busy, 0);
  EXPECT_STREQ(publish->lastId, "p/1");
  ASSERT_EQ(publish->pageCount, 2u);
  const rk::Page* page = publish->find("p/1");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->versionSeq, 3);
  EXPECT_STREQ(page->url, "https://pages.test/ada/tune");
  EXPECT_EQ(page->page(), rk::kRendering);
  EXPECT_TRUE(publish->drawing());
  // The page is still rendering, so the list is due again 3 seconds after the answer at time 2.
  EXPECT_EQ(publish->refreshAt, 2 + 3);

  publish->change("p/1", R"({"title":"Tune 2"})");
  client->pump(transport, 3);
  EXPECT_EQ(publish->pageCount, 2u) << "the changed page replaces its entry";
  EXPECT_STREQ(publish->find("p/1")->title, "Tune 2");
  EXPECT_FALSE(publish->drawing());

  publish->withdraw("p/1");
  client->pump(transport, 4);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(publish->pageCount, 1u);
  EXPECT_EQ(publish->find("p/1"), nullptr);
}

TEST_F(PublishFixture, PublishBodies) {
  struct Case {
    const char* version;
    const char* fields;
    const char* body;
  } cases[] = {
      {"v1", "", R"({"version_id":"v1"})"},
      {"", nullptr, "{}"},
      {"v2", R"({ "version_id" : 1, "a" : {"b": [1, 2]} })", R"({"version_id":"v2","a":{"b": [1, 2]}})"},
      {"", R"({"version_id":"x","t":"\u00e9"})", R"({"t":"\u00e9"})"},
  };
  for (const Case& c : cases) {
    publish->publish("i 1", c.version, c.fields);
    std::string body;
    // The answer also ends the change. Without it the module would stay busy and ignore the next
    // case's `publish`.
    EXPECT_EQ(exchange(1, 201, "{}", &body), "POST /songs/i%201/publications");
    EXPECT_EQ(body, c.body) << c.fields;
  }
}

TEST_F(PublishFixture, FieldsThatAreNoObjectAreRefused) {
  // The fields must be exactly one object. They are checked in the call itself, so a refusal sets
  // the error at once and leaves no request behind.
  for (const char* fields : {"[1]", "{\"a\":", "12", "{} {}"}) {
    publish->publish("i1", "v1", fields);
    EXPECT_STREQ(publish->error, "fields_invalid") << fields;
    EXPECT_EQ(client->next(1), nullptr) << fields;
  }
  // The padding alone fills kFieldsBytes, so the object cannot fit. It is refused as a whole,
  // since a cut text would no longer parse.
  const std::string tooLong = "{\"t\":\"" + std::string(rk::kFieldsBytes, 'x') + "\"}";
  publish->change("p1", tooLong.c_str());
  EXPECT_STREQ(publish->error, "fields_invalid");
  EXPECT_EQ(client->next(1), nullptr);
}

TEST_F(PublishFixture, ChangeRequestsAndOneChangeAtATime) {
  publish->change("p/1", R"({"title":"T"})");
  std::string body;
  // Taken by hand and not through `exchange`, so that the change stays unanswered while the calls
  // below are tried.
  rk::Request* r = client->next(1);
  ASSERT_EQ(pathOf(r), "PATCH /publications/p%2F1");
  EXPECT_EQ(std::string(r->body, r->bodyLength), R"({"title":"T"})");
  EXPECT_EQ(publish->busy, rk::kPublishChange);

  publish->withdraw("p2");
  publish->setHandle("ada");
  EXPECT_EQ(publish->wanted, 0u) << "ignored while a change is under way";
  // A refused change also frees the module; its code is kept in `error`, and the next change can
  // start.
  client->answer(r->id, 409, R"({"error":{"code":"conflict"}})", 29, 1);
  EXPECT_EQ(publish->busy, 0);
  EXPECT_STREQ(publish->error, "conflict");

  // An empty version leaves the body as an empty object, so the request still carries valid JSON.
  publish->republish("p2", "");
  EXPECT_EQ(exchange(2, 200, "{\"id\":\"p2\"}", &body), "POST /publications/p2/republish");
  EXPECT_EQ(body, "{}");
  publish->setHandle("ada");
  // The service may settle on another handle than the one asked for. Its answer counts, and it
  // goes into both the module's record and the client's profile.
  EXPECT_EQ(exchange(3, 200, R"({"handle":"ada-1"})", &body), "PUT /me/handle");
  EXPECT_EQ(body, R"({"handle":"ada"})");
  EXPECT_STREQ(publish->handle, "ada-1");
  EXPECT_STREQ(client->me.handle, "ada-1");
}

TEST_F(PublishFixture, PollsTheListWhilePagesRender) {
  // An empty item asks for the list as a whole. With the answer at time 10 the next request is due
  // at 13, so 12.9 is still too early; the answer at 13 moves it on to 16.
  publish->show("");
  const std::string rendering = R"({"publications":[{"id":"p1","state":"rendering"}]})";
  EXPECT_EQ(exchange(10, 200, rendering), "GET /publications");
  EXPECT_EQ(client->next(12.9), nullptr);
  EXPECT_EQ(exchange(13, 200, rendering), "GET /publications") << "3 s after the last list request";
  EXPECT_EQ(client->next(15.9), nullptr);
  EXPECT_EQ(exchange(16, 200, R"({"publications":[{"id":"p1","state":"live"}]})"), "GET /publications");
  EXPECT_EQ(client->next(100), nullptr) << "nothing renders any more";
}

TEST_F(PublishFixture, PageStatusWords) {
  // The state is looked at before the pending mark: a withdrawn page stays withdrawn even while
  // pending. For a state with no meaning of its own, such as "queued", the mark decides between
  // rendering and live.
  struct Case {
    const char* state;
    bool pending;
    rk::PageStatus status;
  } cases[] = {
      {"withdrawn", true, rk::kWithdrawn}, {"taken_down", false, rk::kTakenDown}, {"failed", false, rk::kFailed},
      {"rendering", false, rk::kRendering}, {"queued", true, rk::kRendering},     {"queued", false, rk::kLive},
      {"", false, rk::kLive},
  };
  for (const Case& c : cases) {
    rk::Page page{};
    rk::copy(page.state, sizeof page.state, c.state);
    page.pending = c.pending;
    EXPECT_EQ(page.page(), c.status) << c.state << " " << c.pending;
  }
}

TEST_F(PublishFixture, ListsKeepThirtyTwoPages) {
  std::string list = "{\"publications\":[";
  // The ids run from p0 to p32, so p32 is the 33rd page and the one that no longer fits.
  for (int i = 0; i < 33; ++i) list += (i ? "," : "") + std::string("{\"id\":\"p") + std::to_string(i) + "\"}";
  list += "]}";
  publish->refresh();
  exchange(1, 200, list);
  EXPECT_EQ(publish->pageCount, 32u);
  EXPECT_EQ(publish->find("p32"), nullptr);
}

TEST_F(PublishFixture, ABodyPastTheWriterIsTooLong) {
  // Fields of nearly 4 KB and a version of control bytes, each written as six.
  const std::string fields = "{\"t\":\"" + std::string(4000, 'x') + "\"}";
  // Each piece is accepted by itself, so `publish` reports no error. The 40 control bytes grow to
  // 240 when escaped, and the overflow shows when `next` builds the body.
  const std::string version(40, '\x01');
  publish->publish("i1", version.c_str(), fields.c_str());
  EXPECT_STREQ(publish->error, "");
  EXPECT_EQ(client->next(1), nullptr);
  EXPECT_STREQ(publish->error, "too_long");
  // The request that could not be built must be dropped and the module freed. If it stayed wanted,
  // each call of `next` would fail on it again.
  EXPECT_EQ(publish->wanted, 0u);
  EXPECT_EQ(publish->busy, 0);
}

TEST_F(PublishFixture, AnExpiredSessionSendsTheSameRequestAgain) {
  publish->withdraw("p1");
  EXPECT_EQ(exchange(1, 401, "{}"), "DELETE /publications/p1");
  // The withdrawal went back to the wanted work, so the module is not busy while the client
  // refreshes its token.
  EXPECT_EQ(publish->busy, 0);
  rk::Request* refresh = client->next(2);
  ASSERT_EQ(pathOf(refresh), "POST /auth/refresh");
  const std::string fresh = R"({"access_token":"a2","access_expires_in":3600})";
  client->answer(refresh->id, 200, fresh.data(), static_cast<uint32_t>(fresh.size()), 2);
  // The id was kept through the refresh, so the same path goes out again. After the success the
  // module asks for the list anew.
  EXPECT_EQ(exchange(3, 204, ""), "DELETE /publications/p1");
  EXPECT_EQ(exchange(4, 200, R"({"publications":[]})"), "GET /publications");
}

TEST_F(PublishFixture, SigningOutEmptiesTheRecord) {
  publish->show("i1");
  exchange(1, 200, R"({"publications":[{"id":"p1"}]})");
  const uint32_t revision = publish->revision;
  // Ends the session without any request. The client tells the attached module, which clears its
  // pages and its item and raises its revision once, so an observer sees the change.
  client->signedOutHere();
  EXPECT_EQ(publish->pageCount, 0u);
  EXPECT_STREQ(publish->item, "");
  EXPECT_EQ(publish->revision, revision + 1);
}

}  // namespace
}  // namespace rk_testing
