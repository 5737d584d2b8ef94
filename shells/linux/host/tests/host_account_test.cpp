// The account's host side: dormant with this build's core; with a stand-in
// account service in the core's place, the driver sends one request at a time,
// hands answers back, saves the files answers carry, keeps the secret and the
// published games, and drops answers that come too late. Its transport against
// a loopback server, its secret in the per-user store, and the machine's name.
#include "shells/linux/host/host_account.h"

#include <deque>
#include <map>

#include "editor/capi/tvu_publish.h"
#include "shells/linux/host/tests/places_scratch.h"
#include "shells/linux/host/tests/share_loop.h"

namespace {

using tavlo_host::AccountCore;
using tavlo_host::HostAccount;

// A stand-in for an account service built into the core: the requests it
// wants sent, the answers it got, and counters the test moves.
struct StandIn {
  std::string service = "unset";
  std::string device, platform, version, language, restored, kept;
  std::string secret;
  // Moved by the test together with `secret`; the driver is expected to store the secret once this
  // count has changed.
  unsigned secretGeneration = 0;
  unsigned generation = 0;
  std::uint32_t keptGeneration = 0;
  std::uint32_t publishGeneration = 0;
  // Tells a core that was handed the published games from one that never was, since tests also
  // write `kept` directly.
  bool restoredKept = false;
  struct Asked {
    std::uint32_t id;
    // An empty method or file name here is handed to the driver as a null pointer.
    std::string method, url, body, saveAs;
    // Pointers rather than strings, so that a test can leave one half of a header null.
    std::vector<std::pair<const char*, const char*>> headers;
  };
  std::deque<Asked> queue;
  Asked current{};  // what the last `next` handed out, alive until the next call
  struct Answer {
    std::uint32_t id;
    int status;
    std::string body;
  };
  std::vector<Answer> answers;
  int nexts = 0;
};
StandIn* gStandIn = nullptr;

const AccountCore& standInCore() {
  // The lambdas fill the members of AccountCore by position, so their order here must follow the
  // order of its declaration.
  static const AccountCore calls{
      [] { return 1; },
      [](const char* service, const char* device, const char* platform, const char* version) {
        // Null is written down as "(none)", which keeps it apart from "unset", the value before
        // the core was configured at all.
        gStandIn->service = service != nullptr ? service : "(none)";
        gStandIn->device = device;
        gStandIn->platform = platform;
        gStandIn->version = version;
      },
      [](const char* language) { gStandIn->language = language; },
      [](const char* secret) { gStandIn->restored = secret; },
      [] { return gStandIn->secret.c_str(); },
      [] { return gStandIn->secretGeneration; },
      [] { return gStandIn->generation; },
      [](TVUAccountRequest* out) {
        *out = TVUAccountRequest{};
        ++gStandIn->nexts;
        if (gStandIn->queue.empty()) return 0;
        // The request is copied out of the queue before its entry is popped, because the pointers
        // put into `out` point into this copy. They hold until the next call that finds a request
        // replaces it.
        gStandIn->current = gStandIn->queue.front();
        gStandIn->queue.pop_front();
        const StandIn::Asked& a = gStandIn->current;
        out->id = a.id;
        out->method = a.method.empty() ? nullptr : a.method.c_str();
        out->url = a.url.c_str();
        out->header_count = static_cast<std::uint32_t>(a.headers.size());
        for (std::size_t i = 0; i < a.headers.size() && i < TVU_ACCOUNT_MAX_HEADERS; ++i) {
          out->headers[i] = {a.headers[i].first, a.headers[i].second};
        }
        out->body = reinterpret_cast<const std::uint8_t*>(a.body.data());
        out->body_length = static_cast<std::uint32_t>(a.body.size());
        out->save_as = a.saveAs.empty() ? nullptr : a.saveAs.c_str();
        return 1;
      },
      [](std::uint32_t id, std::int32_t status, const void* body, std::uint32_t length, double) {
        gStandIn->answers.push_back({id, status, std::string(static_cast<const char*>(body), length)});
      },
      [] { return std::uint32_t{1}; },
      [](const char* kept) {
        gStandIn->restoredKept = true;
        gStandIn->kept = kept;
      },
      [] { return gStandIn->keptGeneration; },
      [] { return gStandIn->publishGeneration; },
      [] { return gStandIn->kept.c_str(); },
  };
  return calls;
}

// Keeps the secret in memory and notes each load and store, so a test can also prove that none
// took place. As with the real keychain, storing an empty text removes the secret and the next
// load finds nothing.
class MemoryStore : public tavlo_host::AccountSecretStore {
 public:
  explicit MemoryStore(std::optional<std::string> secret) : secret_(std::move(secret)) {}
  std::optional<std::string> load() override {
    ++loads;
    return secret_;
  }
  bool store(const std::string& secret) override {
    stored.push_back(secret);
    secret_ = secret.empty() ? std::nullopt : std::optional<std::string>(secret);
    return true;
  }
  int loads = 0;
  std::vector<std::string> stored;

 private:
  std::optional<std::string> secret_;
};

class HostAccountDriver : public tavlo_host_test::PlacesScratch {
 protected:
  void SetUp() override {
    PlacesScratch::SetUp();
    gStandIn = &standIn;
    account = std::make_unique<HostAccount>(loop_, &defaults(), standInCore());
    auto kept = std::make_unique<MemoryStore>("old-secret");
    // The account owns the store from the next line on, so this plain pointer may be used only
    // while the account lives.
    store = kept.get();
    account->store = std::move(kept);
    // A transport that answers only when the test says so.
    account->send = [this](const HostAccount::Call& call, HostAccount::Answered answered) {
      sent.push_back(call);
      pending.push_back(std::move(answered));
    };
    account->save = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
      savedFiles[name] = std::string(bytes.begin(), bytes.end());
    };
  }
  void TearDown() override {
    account.reset();
    gStandIn = nullptr;
    PlacesScratch::TearDown();
  }
  // Starts with no service address and a pump every 0.1 seconds.
  void start() { account->start(std::nullopt, "ThinkPad X1", "linux", "linux/1.0", "de", 0.1); }
  void answerNext(int status, const std::string& body) {
    ASSERT_FALSE(pending.empty());
    // The callback leaves the queue before it runs, because an answer can make the driver send its
    // next request at once, which adds a new entry to `pending`.
    auto answered = std::move(pending.front());
    pending.pop_front();
    answered(status, std::vector<std::uint8_t>(body.begin(), body.end()));
    // Lets work that the answer left on the loop run without any time passing.
    loop_.advance(0);
  }

  StandIn standIn;
  std::unique_ptr<HostAccount> account;
  MemoryStore* store = nullptr;
  std::vector<HostAccount::Call> sent;
  std::deque<HostAccount::Answered> pending;
  std::map<std::string, std::string> savedFiles;
};

// Start, language change, pump and a second of loop time are all tried, and each must stay quiet
// when the core has no service. The load count shows that the stored secret is not even read.
TEST(HostAccountDormant, ThisBuildsCoreStartsNothingAndReadsNoSecret) {
  ASSERT_FALSE(HostAccount::built()) << "this build has no account service";
  tavlo_host::ManualLoop loop;
  HostAccount account(loop, nullptr);
  auto memory = std::make_unique<MemoryStore>("secret");
  MemoryStore* store = memory.get();
  account.store = std::move(memory);
  int sends = 0;
  account.send = [&sends](const HostAccount::Call&, HostAccount::Answered) { ++sends; };
  account.start(std::nullopt, HostAccount::deviceName(), HostAccount::kPlatform, HostAccount::clientVersion(), "en",
                HostAccount::kPumpInterval);
  account.setLanguage("de");
  account.pump();
  loop.advance(1);
  EXPECT_FALSE(account.started());
  EXPECT_EQ(store->loads, 0);
  EXPECT_EQ(sends, 0);
  EXPECT_EQ(loop.nextDue(), std::numeric_limits<double>::infinity()) << "no pump timer";
}

TEST_F(HostAccountDriver, StartHandsTheCoreTheMachineTheStoredSecretAndThePublishedGames) {
  // Must be set before the start, which reads the published games and hands them to the core.
  defaults().set(HostAccount::kPublishedKey, std::string("[\"page-1\"]"));
  start();
  EXPECT_TRUE(account->started());
  EXPECT_EQ(standIn.service, "(none)");
  EXPECT_EQ(standIn.device, "ThinkPad X1");
  EXPECT_EQ(standIn.platform, "linux");
  EXPECT_EQ(standIn.version, "linux/1.0");
  EXPECT_EQ(standIn.language, "de");
  EXPECT_EQ(standIn.restored, "old-secret");
  EXPECT_TRUE(standIn.restoredKept);
  EXPECT_EQ(standIn.kept, "[\"page-1\"]");
  account->setLanguage("fr");
  EXPECT_EQ(standIn.language, "fr");
  account->stop();
  account->setLanguage("ja");
  EXPECT_EQ(standIn.language, "fr") << "a stopped driver tells the core nothing";
}

TEST_F(HostAccountDriver, RequestsGoOutOneAtATimeAndTheirAnswersComeBack) {
  // Covers two defaults at once: the empty method reaches the driver as null and goes out as GET,
  // and of the two headers only the one with both halves is sent.
  standIn.queue.push_back({7, "", "https://acct.test/me", "", "", {{"Accept", "application/json"}, {nullptr, "x"}}});
  standIn.queue.push_back({8, "POST", "https://acct.test/out", "{}", "", {}});
  start();
  ASSERT_EQ(sent.size(), 1u) << "the second waits for the first's answer";
  EXPECT_EQ(sent[0].method, "GET") << "no method means GET";
  EXPECT_EQ(sent[0].headers, (std::vector<std::pair<std::string, std::string>>{{"Accept", "application/json"}}))
      << "a header with a missing half is left out";
  EXPECT_TRUE(account->busy());
  // Half a second spans several of the 0.1 second pump intervals, so the timer has had its chances
  // to send the second request too early.
  loop_.advance(0.5);
  EXPECT_EQ(sent.size(), 1u) << "pumps while a request is in flight send nothing more";

  answerNext(200, "{\"id\":1}");
  ASSERT_EQ(standIn.answers.size(), 1u);
  EXPECT_EQ(standIn.answers[0].id, 7u);
  EXPECT_EQ(standIn.answers[0].status, 200);
  EXPECT_EQ(standIn.answers[0].body, "{\"id\":1}");
  ASSERT_EQ(sent.size(), 2u) << "the answer's pump sends the next";
  EXPECT_EQ(sent[1].method, "POST");
  EXPECT_EQ(std::string(sent[1].body.begin(), sent[1].body.end()), "{}");

  // Status 0 with an empty body is how a transport says that no answer came. It still ends the
  // wait for request 8, and with the queue empty the driver is no longer busy.
  answerNext(0, "");
  ASSERT_EQ(standIn.answers.size(), 2u);
  EXPECT_EQ(standIn.answers[1].status, 0) << "no answer reaches the core as status 0";
  EXPECT_FALSE(account->busy());
}

// Both requests name a file, so the status alone decides: 200 writes "my-data.json", 404 writes
// nothing, and the saved count stops at 1.
TEST_F(HostAccountDriver, OnlyASuccessfulAnswerIsSavedAsTheFileItNames) {
  standIn.queue.push_back({1, "GET", "https://acct.test/export", "", "my-data.json", {}});
  standIn.queue.push_back({2, "GET", "https://acct.test/export", "", "again.json", {}});
  start();
  answerNext(200, "{\"games\":[]}");
  answerNext(404, "gone");
  EXPECT_EQ(savedFiles, (std::map<std::string, std::string>{{"my-data.json", "{\"games\":[]}"}}));
  EXPECT_EQ(account->saved(), 1);
  EXPECT_EQ(standIn.answers.size(), 2u) << "the core hears both answers";
}

TEST_F(HostAccountDriver, AnswersAfterAStopOrARestartAreDropped) {
  standIn.queue.push_back({1, "GET", "https://acct.test/a", "", "a.json", {}});
  start();
  ASSERT_EQ(pending.size(), 1u);
  // A copy of the callback, since answerNext uses up the parked one and the test calls it again
  // after the restart.
  const HostAccount::Answered first = pending.front();
  account->stop();
  // The account has stopped, so this answer must neither reach the core nor write "a.json",
  // although its status is 200.
  answerNext(200, "late");
  EXPECT_TRUE(standIn.answers.empty());
  EXPECT_TRUE(savedFiles.empty());

  standIn.queue.push_back({2, "GET", "https://acct.test/b", "", "", {}});
  start();
  ASSERT_EQ(sent.size(), 2u);
  first(200, std::vector<std::uint8_t>{'x'});  // the first request's answer once more, now from before a restart
  loop_.advance(0);
  EXPECT_TRUE(standIn.answers.empty());
  // The old answer must not be taken for the answer to request 2, which is still in flight; only
  // the next call ends that wait.
  EXPECT_TRUE(account->busy());
  answerNext(200, "b");
  ASSERT_EQ(standIn.answers.size(), 1u);
  EXPECT_EQ(standIn.answers[0].id, 2u);

  standIn.queue.push_back({3, "GET", "https://acct.test/c", "", "", {}});
  // Sends request 3, so that it is in flight when the account is destroyed. Its callback outlives
  // the driver and must do nothing when it is called: the core's answers stay at the single one
  // for request 2.
  account->pump();
  account.reset();
  answerNext(200, "after the driver went");
  EXPECT_EQ(standIn.answers.size(), 1u);
}

// The driver learns of changes from counts that the core moves. Two of them, for the secret and
// the published games, lead to storing; the other two, for the account and publishing, lead to
// telling the watchers.
TEST_F(HostAccountDriver, ChangedSecretAndPublishedGamesAreStoredAndWatchersTold) {
  start();
  int changes = 0;
  account->onChange.push_back([&changes] { ++changes; });
  account->pump();
  EXPECT_TRUE(store->stored.empty()) << "nothing moved";
  EXPECT_EQ(changes, 0);

  standIn.secret = "new-secret";
  ++standIn.secretGeneration;
  standIn.kept = "[\"page-2\"]";
  ++standIn.keptGeneration;
  account->pump();
  EXPECT_EQ(store->stored, std::vector<std::string>{"new-secret"});
  EXPECT_EQ(defaults().text(HostAccount::kPublishedKey), "[\"page-2\"]");
  EXPECT_EQ(changes, 0) << "neither the account nor publishing changed";

  standIn.secret.clear();
  ++standIn.secretGeneration;
  // An empty text takes the entry out of the defaults instead of leaving an empty one behind.
  standIn.kept.clear();
  ++standIn.keptGeneration;
  // Three counts have moved by the next pump, yet the watchers are told once, because only this
  // one concerns them. The publish count moved below tells them a second time.
  ++standIn.generation;
  loop_.advance(HostAccount::kPumpInterval);  // the timer's pump
  EXPECT_EQ(store->stored.back(), "") << "signing out removes the secret";
  EXPECT_FALSE(defaults().value(HostAccount::kPublishedKey));
  EXPECT_EQ(changes, 1);
  ++standIn.publishGeneration;
  account->pump();
  EXPECT_EQ(changes, 2);
}

TEST(HostAccountRequest, OnlyWebAddressesAndPlainMethodsMakeARequest) {
  HostAccount::Call call;
  call.url = "https://acct.test/v1/me";
  // The second value carries a line break, which would start a header line of its own in the
  // request. Only that header is dropped; the request is still made.
  call.headers = {{"Authorization", "Bearer t"}, {"X-Bad", "a\r\nInjected: yes"}};
  const auto made = HostAccount::request(call);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->method, "GET");
  EXPECT_EQ(made->timeout, HostAccount::kRequestTimeout);
  EXPECT_EQ(made->headers, std::vector<std::string>{"Authorization: Bearer t"}) << "a header with a line break is dropped";

  const struct {
    const char* url;
    const char* method;
  } refused[] = {
      {"ftp://acct.test/x", "GET"}, {"file:///etc/passwd", "GET"}, {"acct.test/x", "GET"}, {"", "GET"},
      {"https://acct.test/x", "GET /evil HTTP/1.1\r\nHost: x"}, {"https://acct.test/x", "delete"},
  };
  // Only the address and the method change from the call accepted above, so each refusal must come
  // from one of them. The first four cases fail on the address, the last two on the method: one
  // holds spaces and a line break, the other is in lower case.
  for (const auto& r : refused) {
    call.url = r.url;
    call.method = r.method;
    EXPECT_FALSE(HostAccount::request(call).has_value()) << r.url << " " << r.method;
  }
}

class HostAccountTransport : public ::testing::Test, public tavlo_host_test::ShareLoop {
 protected:
  // Sends one call through the real transport and drives the loop until its answer is in. The
  // optional keeps "not answered yet" apart from status 0, which is a result of its own; -1 comes
  // back only if no answer arrived at all.
  std::pair<int, std::string> roundTrip(const HostAccount::Call& call) {
    std::optional<std::pair<int, std::string>> got;
    HostAccount::httpSend(session)(call, [&got](int status, std::vector<std::uint8_t> body) {
      got = std::make_pair(status, std::string(body.begin(), body.end()));
    });
    EXPECT_TRUE(drive([&got] { return got.has_value(); }));
    return got.value_or(std::make_pair(-1, std::string()));
  }
};

TEST_F(HostAccountTransport, ACallReachesTheServerWithItsMethodHeadersAndBody) {
  server.answer("/v1/news", tavlo_test::FixtureAnswer::with(200, "{\"ok\":true}"));
  HostAccount::Call call;
  call.method = "PATCH";
  call.url = server.url("/v1/news");
  call.headers = {{"Content-Type", "application/json"}, {"X-Csrf", "abc"}};
  const std::string body = "{\"news\":1}";
  call.body.assign(body.begin(), body.end());
  EXPECT_EQ(roundTrip(call), std::make_pair(200, std::string("{\"ok\":true}")));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PATCH");
  EXPECT_EQ(requests[0].body, body) << "a body goes with any method";
  EXPECT_EQ(requests[0].header("X-Csrf"), "abc");

  call.method = "DELETE";
  call.body.clear();
  // No answer was set up for this path, so the server replies 404. That status must come through
  // as it is and not be turned into 0, which stands for no answer.
  call.url = server.url("/v1/gone");
  EXPECT_EQ(roundTrip(call), std::make_pair(404, std::string())) << "an error status is an answer";
  EXPECT_EQ(server.requests().back().method, "DELETE");
}

TEST_F(HostAccountTransport, NoAnswerIsStatusZeroWithoutABody) {
  server.answer("/reset", tavlo_test::FixtureAnswer::reset());
  HostAccount::Call call;
  call.url = server.url("/reset");
  EXPECT_EQ(roundTrip(call), std::make_pair(0, std::string()));
  call.url = "mailto:someone@acct.test";
  EXPECT_EQ(roundTrip(call), std::make_pair(0, std::string())) << "a call that makes no request";
  // Only the reset request was counted, so the mail address was turned down before anything was
  // sent.
  EXPECT_EQ(server.requests().size(), 1u);
}

class HostAccountMachine : public tavlo_host_test::PlacesScratch {};

// The name ends at the first opening bracket, then loses the white space around it. A file that
// holds only a bracketed text therefore leaves nothing and gets the general name, just as an empty
// or missing file does.
TEST_F(HostAccountMachine, TheDeviceNameIsTheProductNameCutAndTrimmed) {
  const struct {
    std::string file;
    const char* name;
  } cases[] = {
      {"  Latitude 7420 (Dell Inc.)\n", "Latitude 7420"},
      {std::string("Think\0Pad X1\n", 13), "ThinkPad X1"},
      {"(To be filled by O.E.M.)\n", "Linux computer"},
      {" \t\n", "Linux computer"},
      {"", "Linux computer"},
  };
  for (const auto& c : cases) {
    put(path("product_name"), c.file);
    EXPECT_EQ(HostAccount::deviceName(path("product_name")), c.name) << c.file;
  }
  EXPECT_EQ(HostAccount::deviceName(path("missing")), "Linux computer");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. The
  // prefix is 6 characters long, and the next check wants something after it.
  EXPECT_EQ(HostAccount::clientVersion().rfind("linux/", 0), 0u);
  EXPECT_GT(HostAccount::clientVersion().size(), 6u);
}

TEST_F(HostAccountMachine, TheSecretIsOneEntryOfTheOwnerOnlyStore) {
  tavlo_host::AccountKeychain keychain{tavlo_secrets::SecretStore(path("Secrets/store.json"))};
  EXPECT_FALSE(keychain.load().has_value());
  EXPECT_TRUE(keychain.store("s3cret"));
  EXPECT_EQ(keychain.load(), "s3cret");
  // A second store over the same file, to read what the keychain wrote and to pin the two names
  // its entry is kept under.
  const tavlo_secrets::SecretStore raw(path("Secrets/store.json"));
  EXPECT_EQ(raw.read("TavloShell.account", "tavlo.account"), "s3cret");
  // A neighbour in the same file, there to show that removing the account's secret takes out one
  // entry and not the store.
  EXPECT_TRUE(raw.keep("TavloShell.direct.mcp-token", "other", std::string("token")));
  EXPECT_TRUE(keychain.store(""));
  EXPECT_FALSE(keychain.load().has_value());
  EXPECT_EQ(raw.read("TavloShell.direct.mcp-token", "other"), "token") << "removing ours leaves others' secrets";
  EXPECT_TRUE(keychain.store("")) << "removing what is not there succeeds";
}

}  // namespace
