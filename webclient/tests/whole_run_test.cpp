// A whole session, from signing in by e-mail through publishing and sharing, on
// the caller's records alone: nothing touches the heap.
#include <gtest/gtest.h>

#include <memory>

#include "allocation_counter.h"
#include "client_fixture.h"
#include "webclient/publish.h"
#include "webclient/share.h"

namespace rk_testing {
namespace {

// Runs sign-in, publishing and sharing on one client and checks that the allocation count does not
// move. The records and the three recordings are created first, then the count is taken, the steps
// run in the order a session needs them, and the count is read again before any expectation. Each
// phase has its own recording, replayed synchronously.
TEST(WebWholeRunTest, SignInPublishAndShareAllocateNothing) {
  auto client = makeClient("mac");
  auto publish = std::make_unique<rk::Publish>();
  auto share = std::make_unique<rk::Share>();
  publish->init();
  share->init();
  ASSERT_TRUE(publish->attach(*client));
  ASSERT_TRUE(share->attach(*client));
  // Loading a recording fills strings and vectors, so this must come before the first count.
  RecordedExchanges signIn("email_sign_in.txt", *client);
  RecordedExchanges publishing("publish.txt", *client);
  RecordedExchanges sharing("share_owner.txt", *client);

  const uint64_t before = allocationCount();
  client->requestCode("a@b.test");
  client->pump(signIn.transport(), 1);
  client->verifyCode("123456");
  client->pump(signIn.transport(), 2);
  client->acceptTerms("2024-01", true);
  client->pump(signIn.transport(), 3);

  publish->show("i1");
  client->pump(publishing.transport(), 4);
  publish->publish("i1", "v1", R"({"version_id":"old","title":"Tune","tags":["a","b"]})");
  client->pump(publishing.transport(), 5);
  publish->change("p/1", R"({"title":"Tune 2"})");
  client->pump(publishing.transport(), 6);
  publish->withdraw("p/1");
  client->pump(publishing.transport(), 7);

  share->show("i1");
  client->pump(sharing.transport(), 8);
  share->makeLink("Friends", 7, "v1");
  client->pump(sharing.transport(), 9);
  share->remove("m2");
  client->pump(sharing.transport(), 10);
  // Read before the expectations, so that nothing they allocate is included.
  const uint64_t allocations = allocationCount() - before;

  EXPECT_EQ(allocations, 0u);
  // Without this, a run that stopped early would also show zero allocations.
  EXPECT_EQ(signIn.remaining() + publishing.remaining() + sharing.remaining(), 0u);
  EXPECT_EQ(client->state, rk::kSignedIn);
  EXPECT_EQ(publish->pageCount, 1u);
  EXPECT_TRUE(share->listsLoaded);
}

}  // namespace
}  // namespace rk_testing
