// The dormant account layer: its fixed answers, its counters and the account's
// own requests over the web client.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/capi/tvu_account.h"
#include "editor/export/account_state.h"
#include "editor/export/publish.h"
#include "editor/window/command_table.h"
#include "webclient/text.h"

namespace {

namespace account = tvu::account;

// Checks the account layer through its C calls and through account::Own. No server takes part: the
// tests build requests and hand in the answers themselves. The layer's state is global, so the
// fixture resets it before and after a test, and noRandom fills random bytes with a constant to
// keep runs repeatable. Generations are compared with a value read earlier in the test, because a
// reset moves the counter on instead of clearing it.
void noRandom(void*, uint8_t* buffer, uint32_t length) { std::memset(buffer, 7, length); }

class Account : public ::testing::Test {
 protected:
  void SetUp() override {
    account::reset();
    client = std::make_unique<rk::Client>();
    const rk::ClientConfig config{"https://api.example.test", "Desk", "mac", "tavlo", rk::quilWire(),
                                  {nullptr, noRandom}};
    client->init(config);
    request = std::make_unique<rk::Request>();
  }
  // Runs before the client and the request are destroyed, so a request or notice that a test left
  // behind is cleared while both still exist.
  void TearDown() override {
    account::Own::signedOut();
    account::reset();
  }

  std::unique_ptr<rk::Client> client;
  std::unique_ptr<rk::Request> request;
};

TEST_F(Account, ThisBuildAnswersWithNoAccount) {
  EXPECT_EQ(tvu_account_built(), 0);
  TVUAccountRequest out;
  // Filled with 0xAB so that the zero id, null url and zero length below prove the call wrote
  // them, even though it answers 0.
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(tvu_account_next(&out), 0);
  EXPECT_EQ(out.id, 0u);
  EXPECT_EQ(out.url, nullptr);
  EXPECT_EQ(out.body_length, 0u);
  EXPECT_EQ(tvu_account_next(nullptr), 0);
  EXPECT_EQ(tvu_account_device_count(), 0);
  TVUAccountDevice device;
  std::memset(&device, 0xAB, sizeof device);
  EXPECT_EQ(tvu_account_device(0, &device), 0);
  EXPECT_EQ(device.id, nullptr);
  EXPECT_EQ(tvu_account_request_code("a@b.test", 1), 0);
  EXPECT_EQ(tvu_account_delete(), 0);
  EXPECT_STREQ(tvu_account_secret(), "");
  EXPECT_STREQ(account::errorCode(), "");
}

TEST_F(Account, TheCommandTableKeepsShareWhileTheAccountIsHidden) {
  EXPECT_FALSE(account::visible());
  // The override is refused and changes nothing, so the command flags below are read with the
  // account still hidden.
  EXPECT_FALSE(account::overrideVisible(true));
  EXPECT_FALSE(account::visible());
  EXPECT_EQ(tvu::commandFlag("file.share"), nullptr);
  EXPECT_STREQ(tvu::commandFlag("file.publish"), "account");
}

TEST_F(Account, OwnRequestsStartDeleteFirstAndRequeue) {
  account::Own::want(account::kOwnExport);
  // Asked for second but built first: the order comes from the kind of request, not from the order
  // of the calls.
  account::Own::want(account::kOwnDelete);
  uint32_t which = 0;
  ASSERT_TRUE(account::Own::build(*client, *request, &which));
  EXPECT_EQ(which, account::kOwnDelete);
  EXPECT_STREQ(request->method, "DELETE");
  EXPECT_NE(std::string(request->url).find("/me"), std::string::npos);
  EXPECT_TRUE(account::state().ownInFlight);

  // Building took the delete off the pending set. Requeue puts it back while the export is still
  // waiting, so the two compete again.
  account::Own::requeue(account::kOwnDelete);
  ASSERT_TRUE(account::Own::build(*client, *request, &which));
  EXPECT_EQ(which, account::kOwnDelete) << "the requeued delete goes before the export";
  ASSERT_TRUE(account::Own::build(*client, *request, &which));
  EXPECT_EQ(which, account::kOwnExport);
  EXPECT_STREQ(request->method, "POST");
  EXPECT_EQ(account::state().exportRequestId, request->id);
  // Both requests have been taken, so nothing is left to build.
  EXPECT_FALSE(account::Own::build(*client, *request, &which));
}

TEST_F(Account, AFailedOwnAnswerShowsItsErrorAndAnExportIsCounted) {
  account::Own::want(account::kOwnExport);
  uint32_t which = 0;
  ASSERT_TRUE(account::Own::build(*client, *request, &which));
  const unsigned before = tvu_account_generation();
  account::Own::answered(*client, which, 404, "{}", 2, "not_found");
  EXPECT_STREQ(account::errorCode(), "not_found");
  EXPECT_EQ(account::state().exportRequestId, 0u);
  EXPECT_FALSE(account::state().ownInFlight);
  // Handed in with no build before it. The success is counted from its kind and status, and the
  // 404 above has added nothing to the exports.
  account::Own::answered(*client, account::kOwnExport, 200, "{}", 2, "");
  TVUAccountInfo info;
  tvu_account_info(&info);
  EXPECT_EQ(info.exports, 1u);
  EXPECT_EQ(tvu_account_generation(), before + 2);
}

TEST_F(Account, ADeletedAccountLeavesANoticeUntilDismissed) {
  rk::copy(client->me.email, sizeof client->me.email, "kim@example.test");
  // The signed-in state is written straight into the client, which saves a sign-in exchange. The
  // email is set for the deletion notice to take over.
  client->state = rk::kSignedIn;
  const unsigned start = tvu_account_generation();
  tvu_account_dismiss_deleted();
  EXPECT_EQ(tvu_account_generation(), start) << "nothing to dismiss";

  const std::string body = R"({"purge_after":"2026-04-01T00:00:00Z"})";
  account::Own::answered(*client, account::kOwnDelete, 202, body.data(), static_cast<uint32_t>(body.size()), "");
  EXPECT_TRUE(account::state().deleted);
  EXPECT_STREQ(account::state().deletedEmail, "kim@example.test");
  EXPECT_STREQ(account::state().purgeDate, "2026-04-01T00:00:00Z");
  EXPECT_TRUE(account::state().purgeKnown);
  EXPECT_NE(client->wanted & rk::kWantSignOut, 0u) << "the client is signed out";

  tvu_account_dismiss_deleted();
  EXPECT_FALSE(account::state().deleted);
  EXPECT_STREQ(account::state().purgeDate, "");
  // One step for the delete's answer and one for the dismissal. The early dismissal, with no
  // notice up, added none.
  EXPECT_EQ(tvu_account_generation(), start + 2);
}

TEST_F(Account, ResetMovesTheGenerationByOneAndResetsPublishing) {
  // Leaves a request pending, so that the reset has something to clear.
  account::Own::want(account::kOwnKeep);
  const unsigned generation = tvu_account_generation();
  const unsigned secrets = tvu_account_secret_generation();
  const uint32_t published = tvu::publish::generation();
  tvu_account_reset();
  EXPECT_EQ(tvu_account_generation(), generation + 1);
  EXPECT_EQ(tvu_account_secret_generation(), secrets);
  EXPECT_EQ(tvu::publish::generation(), published + 1);
  EXPECT_EQ(account::state().ownPending, 0u);
}

}  // namespace
