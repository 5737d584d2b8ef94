// The host side of the core's web-service account, which this build leaves
// out (the core answers that no account is built, so `start` returns at once):
// the core decides every request and the host only sends it, hands the answer
// back, keeps the session secret in the per-user secret store and the list of
// published games in the user defaults. Main thread only; answers hop to the
// main loop before they touch the driver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/capi/tvu_account.h"
#include "platform/http/http_session.h"
#include "platform/secrets/secret_store.h"

namespace tavlo_host {

class MainLoop;
class UserDefaults;

// Where the session secret is kept.
class AccountSecretStore {
 public:
  virtual ~AccountSecretStore() = default;
  virtual std::optional<std::string> load() = 0;
  // The empty text removes the secret; true when the store now holds what was asked.
  virtual bool store(const std::string& secret) = 0;
};

// The secret as one entry of the per-user secret store (owner-only, never logged).
class AccountKeychain final : public AccountSecretStore {
 public:
  static constexpr const char* kService = "TavloShell.account";
  static constexpr const char* kAccount = "tavlo.account";

  AccountKeychain(tavlo_secrets::SecretStore store, std::string service = kService, std::string account = kAccount)
      : store_(std::move(store)), service_(std::move(service)), account_(std::move(account)) {}

  std::optional<std::string> load() override;
  bool store(const std::string& secret) override;

 private:
  tavlo_secrets::SecretStore store_;
  std::string service_;
  std::string account_;
};

// The core's account and publish calls the driver makes: the core's own unless
// a test puts a stand-in service in their place.
struct AccountCore {
  int (*built)();
  void (*init)(const char* service, const char* device, const char* platform, const char* version);
  void (*setLanguage)(const char* language);
  void (*restore)(const char* secret);
  const char* (*secret)();
  unsigned (*secretGeneration)();
  unsigned (*generation)();
  int (*next)(TVUAccountRequest* out);
  void (*answer)(std::uint32_t id, std::int32_t status, const void* body, std::uint32_t length, double now);
  std::uint32_t (*publishBuilt)();
  void (*publishRestore)(const char* kept);
  std::uint32_t (*keptGeneration)();
  std::uint32_t (*publishGeneration)();
  const char* (*kept)();

  static const AccountCore& core();
};

class HostAccount {
 public:
  // One request as the core asked for it.
  struct Call {
    std::uint32_t id = 0;
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // at most 8
    std::vector<std::uint8_t> body;
    std::string saveAs;  // empty: the answer is not a file to save
  };
  using Answered = std::function<void(int status, std::vector<std::uint8_t> body)>;
  using Send = std::function<void(const Call& call, Answered answered)>;

  static constexpr const char* kPublishedKey = "tavlo.published";
  static constexpr const char* kPlatform = "linux";
  // How often a started driver pumps.
  static constexpr double kPumpInterval = 0.1;
  // Requests taken from the core in one pump, so a core that keeps asking cannot hold the loop.
  static constexpr int kRoundsPerPump = 8;
  // An account answer may take this long to arrive.
  static constexpr double kRequestTimeout = 120;
  // Where the machine's model is named.
  static constexpr const char* kProductNameFile = "/sys/class/dmi/id/product_name";
  static constexpr const char* kUnnamedDevice = "Linux computer";

  HostAccount(MainLoop& loop, UserDefaults* published, const AccountCore& core = AccountCore::core());
  ~HostAccount();
  HostAccount(const HostAccount&) = delete;
  HostAccount& operator=(const HostAccount&) = delete;

  // Whether the core has the account service: never in this build.
  static bool built();
  // "linux/" followed by the version the editor shows.
  static std::string clientVersion();
  // The product name in the file, NULs removed, cut at "(" and trimmed; "Linux computer" when that is empty.
  static std::string deviceName(const std::string& productNameFile = kProductNameFile);
  // The HTTP request of a call; none unless its address is http or https.
  static std::optional<tavlo_http::Request> request(const Call& call);
  // A transport over an HTTP session: status 0 and no body when the request
  // cannot be made or no answer came.
  static Send httpSend(tavlo_http::Session& session);

  // Nothing unless the account is built; otherwise starts the core's client
  // with the stored secret and published games and pumps every `every` seconds.
  void start(const std::optional<std::string>& service, const std::string& deviceName, const std::string& platform,
             const std::string& version, const std::string& language, double every);
  void stop();
  void setLanguage(const std::string& language);
  // Sends what the core asks for, one request at a time, and stores what changed.
  void pump();
  bool busy() const { return inFlight_.has_value(); }
  bool started() const { return started_; }
  std::int64_t saved() const { return saved_; }

  std::unique_ptr<AccountSecretStore> store;
  Send send;
  // Writes a file an answer carries (the person's data export).
  std::function<void(const std::string& name, const std::vector<std::uint8_t>& bytes)> save;
  std::vector<std::function<void()>> onChange;

 private:
  void sendNext(Call call);

  MainLoop& loop_;
  UserDefaults* published_;
  const AccountCore& core_;
  bool started_ = false;
  std::int64_t saved_ = 0;
  std::optional<Call> inFlight_;
  std::optional<std::pair<int, std::vector<std::uint8_t>>> answer_;
  // Raised by every start and stop: answers of an older epoch are dropped.
  std::int64_t epoch_ = 0;
  unsigned secretSeen_ = 0;
  unsigned generationSeen_ = 0;
  std::uint32_t keptSeen_ = 0;
  std::uint32_t publishSeen_ = 0;
  std::optional<std::uint64_t> timer_;
  // Answers that arrive after the driver is gone find this expired.
  std::shared_ptr<HostAccount*> self_ = std::make_shared<HostAccount*>(this);
};

}  // namespace tavlo_host
