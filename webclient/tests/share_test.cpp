// The share module: owners see members, invitations and links; members see the
// members only; changes reload what they touched; one change at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client_fixture.h"
#include "webclient/share.h"
#include "webclient/text.h"

namespace rk_testing {
namespace {

// Tests `rk::Share` attached to a signed-in client whose account id is "u1". A call on the share
// module records what is wanted, the client turns that into a request in `pump` or `next`, and the
// answer updates the share's lists, error and busy state. Two tests replay recorded files through
// a transport; the others use `exchange`, which answers the next request by hand and returns it as
// "METHOD /path" for comparison.
struct ShareFixture : ::testing::Test {
  std::unique_ptr<rk::Client> client = makeClient("mac");
  std::unique_ptr<rk::Share> share = std::make_unique<rk::Share>();

  void SetUp() override {
    putSession(*client);
    rk::copy(client->me.id, rk::kIdBytes, "u1");
    share->init();
    // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test runs on an
    // unattached module.
    ASSERT_TRUE(share->attach(*client));
  }

  std::string exchange(double now, int32_t status, const std::string& body, std::string* sentBody = nullptr) {
    return answerNext(*client, now, status, body, sentBody);
  }
};

TEST_F(ShareFixture, OwnerSeesEverything) {
  RecordedExchanges service("share_owner.txt", *client);
  const rk::Transport transport = service.transport();
  share->show("i1");
  // One pump is enough for the member, invitation and link lists, because the transport answers
  // inside `send` and the client can go on to the next request.
  client->pump(transport, 1);
  EXPECT_TRUE(share->membersLoaded);
  EXPECT_TRUE(share->listsLoaded);
  EXPECT_STREQ(share->you, "owner");
  EXPECT_TRUE(share->membersMayCopy);
  EXPECT_EQ(share->published, 2);
  ASSERT_EQ(share->memberCount, 2u);
  EXPECT_STREQ(share->members[0].role, "owner");
  EXPECT_STREQ(share->members[1].via, "invite");
  ASSERT_EQ(share->inviteCount, 1u);
  EXPECT_EQ(share->invites[0].maxUses, -1);
  EXPECT_TRUE(share->invites[0].approval);
  ASSERT_EQ(share->linkCount, 1u);
  EXPECT_EQ(share->links[0].uses, 12);

  share->makeLink("Friends", 7, "v1");
  EXPECT_EQ(share->busy, 0) << "busy only once the request is built";
  client->pump(transport, 2);
  EXPECT_STREQ(share->linkUrl, "https://share.test/s2");
  // The count rises from 1 to 2 within the same pump, so the link list was reloaded after the link
  // was made.
  ASSERT_EQ(share->linkCount, 2u);
  EXPECT_TRUE(share->links[1].allowCopy);

  share->remove("m2");
  client->pump(transport, 3);
  // Zero remaining shows that the whole recording was requested, the reloads included; `send`
  // alone would not notice a request that never came.
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_EQ(share->memberCount, 1u);
  EXPECT_FALSE(share->left);
}

TEST_F(ShareFixture, AMemberSeesTheMembersOnlyAndMayLeave) {
  RecordedExchanges service("share_member.txt", *client);
  const rk::Transport transport = service.transport();
  share->show("i1");
  client->pump(transport, 1);
  EXPECT_TRUE(share->listsLoaded);
  EXPECT_EQ(client->next(2), nullptr) << "no invitation or link list for a member";

  const uint32_t revision = share->revision;
  // "u1" is the client's own account id from `SetUp`, so this removal means leaving, and the item
  // and its members are cleared. Removing "m2" in the owner's test leaves `left` false.
  share->remove("u1");
  client->pump(transport, 3);
  EXPECT_EQ(service.remaining(), 0u);
  EXPECT_TRUE(share->left);
  EXPECT_STREQ(share->item, "");
  EXPECT_EQ(share->memberCount, 0u);
  EXPECT_GT(share->revision, revision);
  EXPECT_EQ(client->next(4), nullptr);
}

TEST_F(ShareFixture, ChangeRequests) {
  // Sets the item directly instead of calling `show`, which would ask for the member list first;
  // the first request of the loop is then the change itself.
  rk::copy(share->item, rk::kIdBytes, "i1");
  struct Case {
    void (*act)(rk::Share&);
    const char* request;
    const char* body;
    const char* reload;
  } cases[] = {
      {[](rk::Share& s) { s.makeLink("", 0, ""); }, "POST /songs/i1/shares", "{}", "GET /songs/i1/shares"},
      {[](rk::Share& s) { s.relabelLink("s/1", "New"); }, "PATCH /shares/s%2F1", R"({"label":"New"})",
       "GET /songs/i1/shares"},
      {[](rk::Share& s) { s.revokeLink("s1"); }, "DELETE /shares/s1", "", "GET /songs/i1/shares"},
      {[](rk::Share& s) { s.invite("c@d.test", "viewer"); }, "POST /songs/i1/invites",
       R"({"email":"c@d.test","role":"viewer"})", "GET /songs/i1/invites"},
      {[](rk::Share& s) { s.cancelInvitation("inv1"); }, "DELETE /invites/inv1", "", "GET /songs/i1/invites"},
      {[](rk::Share& s) { s.setRole("m 2", "editor"); }, "PATCH /songs/i1/members/m%202", R"({"role":"editor"})",
       "GET /songs/i1/members"},
  };
  for (const Case& c : cases) {
    c.act(*share);
    std::string body;
    EXPECT_EQ(exchange(1, 200, "{}", &body), c.request);
    EXPECT_EQ(body, c.body) << c.request;
    // The change is over once its answer arrives; the reload that follows does not count as busy.
    EXPECT_EQ(share->busy, 0);
    EXPECT_EQ(exchange(1, 200, "{}"), c.reload) << c.request;
  }
}

TEST_F(ShareFixture, OneChangeAtATime) {
  share->show("i1");
  exchange(1, 200, R"({"you":"editor"})");
  share->makeLink("L", 0, "");
  // Building the request is what sets `busy`, so the refusal of the role change can only be tested
  // after `next`.
  rk::Request* r = client->next(2);
  ASSERT_EQ(pathOf(r), "POST /songs/i1/shares");
  EXPECT_EQ(share->busy, rk::kShareMakeLink);
  share->setRole("m2", "viewer");
  EXPECT_EQ(share->wanted, 0u) << "no role change while a link is being made";
  // 30 is the byte length of the JSON text, passed explicitly because `answer` takes a length.
  client->answer(r->id, 403, R"({"error":{"code":"forbidden"}})", 30, 2);
  EXPECT_STREQ(share->error, "forbidden");
  EXPECT_EQ(share->busy, 0);
}

TEST_F(ShareFixture, ShowingTheSameItemKeepsItsLists) {
  share->show("i1");
  exchange(1, 200, R"({"you":"editor","members":[{"account_id":"m1"}]})");
  share->show("i1");
  EXPECT_EQ(share->memberCount, 1u);
  // The second `show` keeps the old member on display but still asks for the list again.
  EXPECT_EQ(exchange(2, 200, R"({"you":"editor","members":[]})"), "GET /songs/i1/members");

  share->show("i2");
  EXPECT_EQ(share->memberCount, 0u) << "another item forgets the old lists";
  EXPECT_FALSE(share->membersLoaded);
  // Showing no item also drops the load that `show("i2")` had just asked for.
  share->show("");
  EXPECT_EQ(share->wanted, 0u);
}

TEST_F(ShareFixture, NonOwnersIgnoreRefusedOwnerLists) {
  rk::copy(share->item, rk::kIdBytes, "i1");
  rk::copy(share->you, sizeof share->you, "editor");
  // `wanted` is a bit set indexed by request kind; setting one bit asks for the invitation list
  // alone, which a non-owner would not normally load.
  share->wanted = 1u << rk::kShareInvites;
  EXPECT_EQ(exchange(1, 403, R"({"error":{"code":"forbidden"}})"), "GET /songs/i1/invites");
  EXPECT_STREQ(share->error, "");
  rk::copy(share->you, sizeof share->you, "owner");
  share->wanted = 1u << rk::kShareLinks;
  // The same kind of refusal does count for an owner, and the empty body shows that the error name
  // can come from the status.
  exchange(2, 404, "");
  EXPECT_STREQ(share->error, "not_found");
}

TEST_F(ShareFixture, ListsAreBounded) {
  share->show("i1");
  std::string members = "{\"you\":\"editor\",\"owner\":{\"account_id\":\"o\"},\"members\":[";
  // Builds 70 empty member objects besides the owner, more than the 64 that are kept; the surplus
  // is dropped and the rest stay usable.
  for (int i = 0; i < 70; ++i) members += (i ? ",{}" : "{}");
  members += "]}";
  exchange(1, 200, members);
  EXPECT_EQ(share->memberCount, 64u);
}

}  // namespace
}  // namespace rk_testing
