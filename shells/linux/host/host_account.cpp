// The account driver: the core's requests sent one at a time, their answers
// handed back on the main loop, and the secret and published games stored
// whenever the core's counters say they changed.
#include "shells/linux/host/host_account.h"

#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

constexpr int kFirstSuccess = 200;
constexpr int kLastSuccess = 299;

std::string textOr(const char* text, const char* fallback) { return text != nullptr ? text : fallback; }

// Copies every string and the body out of the core's struct, so the call can outlive the local
// that `pump` fills. A null method or an empty one becomes GET, and other null texts become empty.
HostAccount::Call callOf(const TVUAccountRequest& asked) {
  HostAccount::Call call;
  call.id = asked.id;
  call.method = asked.method != nullptr && *asked.method != '\0' ? asked.method : "GET";
  call.url = textOr(asked.url, "");
  // The count is capped at the array's size, so a larger count never reads past `headers`.
  const std::uint32_t count = asked.header_count < TVU_ACCOUNT_MAX_HEADERS ? asked.header_count : TVU_ACCOUNT_MAX_HEADERS;
  for (std::uint32_t i = 0; i < count; ++i) {
    const TVUAccountHeader& header = asked.headers[i];
    if (header.name == nullptr || header.value == nullptr) continue;
    call.headers.emplace_back(header.name, header.value);
  }
  if (asked.body != nullptr && asked.body_length > 0) call.body.assign(asked.body, asked.body + asked.body_length);
  call.saveAs = textOr(asked.save_as, "");
  return call;
}

}  // namespace

HostAccount::HostAccount(MainLoop& loop, UserDefaults* published, const AccountCore& core)
    : loop_(loop), published_(published), core_(core) {}

HostAccount::~HostAccount() { stop(); }

bool HostAccount::built() { return tvu_account_built() != 0; }

// Raising the epoch first makes answers to requests of an earlier run fail the check in
// `sendNext`. The core is then initialised, given its language and restored before the first pump
// asks it for requests.
void HostAccount::start(const std::optional<std::string>& service, const std::string& deviceName,
                        const std::string& platform, const std::string& version, const std::string& language,
                        double every) {
  if (core_.built() == 0) return;
  ++epoch_;
  inFlight_.reset();
  answer_.reset();
  core_.init(service ? service->c_str() : nullptr, deviceName.c_str(), platform.c_str(), version.c_str());
  core_.setLanguage(language.c_str());
  const std::optional<std::string> secret = store != nullptr ? store->load() : std::nullopt;
  core_.restore(secret.value_or("").c_str());
  // The counters are read after the restore, so what was just loaded does not count as a change
  // and is not written straight back.
  secretSeen_ = core_.secretGeneration();
  generationSeen_ = core_.generation();
  if (core_.publishBuilt() != 0) {
    const std::optional<std::string> kept = published_ != nullptr ? published_->text(kPublishedKey) : std::nullopt;
    core_.publishRestore(kept.value_or("").c_str());
    keptSeen_ = core_.keptGeneration();
    publishSeen_ = core_.publishGeneration();
  }
  started_ = true;
  pump();
  // A second start without a stop keeps the existing timer and its interval. With `every` at zero
  // or below there is no timer, and pumps come only from answers and direct calls.
  if (!timer_ && every > 0) timer_ = loop_.every(every, [this] { pump(); });
}

void HostAccount::stop() {
  if (timer_) loop_.cancel(*timer_);
  timer_.reset();
  started_ = false;
  ++epoch_;
  inFlight_.reset();
  answer_.reset();
}

void HostAccount::setLanguage(const std::string& language) {
  if (started_) core_.setLanguage(language.c_str());
}

void HostAccount::pump() {
  if (!started_) return;
  const double now = loop_.now();
  // Each round finishes at most one answer and sends at most one request. A request still waiting
  // ends the loop with a break, not a return, so the storing below happens even then.
  for (int round = 0; round < kRoundsPerPump; ++round) {
    if (inFlight_) {
      if (!answer_) break;
      // Both are moved out and cleared before `save` or the core runs, so a pump entered from
      // either cannot deliver the same answer twice.
      const Call done = std::move(*inFlight_);
      auto [status, body] = std::move(*answer_);
      inFlight_.reset();
      answer_.reset();
      // Only a status from 200 to 299 writes the file: a 404 for a call with `saveAs` reaches the
      // core but leaves no file.
      if (!done.saveAs.empty() && status >= kFirstSuccess && status <= kLastSuccess && save) {
        save(done.saveAs, body);
        ++saved_;
      }
      core_.answer(done.id, status, body.data(), static_cast<std::uint32_t>(body.size()), now);
      // The answer may have stopped the driver.
      if (!started_) return;
    }
    TVUAccountRequest asked{};
    if (core_.next(&asked) == 0) break;
    sendNext(callOf(asked));
  }
  // Generations are compared for difference, not order, so a counter that wraps still counts as
  // changed.
  if (const unsigned generation = core_.secretGeneration(); generation != secretSeen_) {
    secretSeen_ = generation;
    if (store != nullptr) store->store(textOr(core_.secret(), ""));
  }
  const bool publishing = core_.publishBuilt() != 0;
  if (publishing && published_ != nullptr) {
    if (const std::uint32_t generation = core_.keptGeneration(); generation != keptSeen_) {
      keptSeen_ = generation;
      const std::string kept = textOr(core_.kept(), "");
      // An empty list removes the key, and the next start then restores the empty text.
      if (kept.empty()) {
        published_->remove(kPublishedKey);
      } else {
        published_->set(kPublishedKey, kept);
      }
    }
  }
  // Both counters feed one flag, so changes to the account and to publishing in the same pump
  // notify the listeners once.
  bool changed = false;
  if (const unsigned generation = core_.generation(); generation != generationSeen_) {
    generationSeen_ = generation;
    changed = true;
  }
  if (publishing) {
    if (const std::uint32_t generation = core_.publishGeneration(); generation != publishSeen_) {
      publishSeen_ = generation;
      changed = true;
    }
  }
  if (changed) {
    // A callback may add another.
    const auto callbacks = onChange;
    for (const auto& callback : callbacks) {
      if (callback) callback();
    }
  }
}

void HostAccount::sendNext(Call call) {
  inFlight_ = call;
  const std::weak_ptr<HostAccount*> weak = self_;
  const std::int64_t epoch = epoch_;
  const std::uint32_t id = call.id;
  // The loop is captured by itself because the answering thread must not touch the driver. It has
  // to outlive any transport that can still answer.
  MainLoop* loop = &loop_;
  Answered answered = [weak, epoch, id, loop](int status, std::vector<std::uint8_t> body) {
    // A transport may answer on any thread, or at once inside `send`: the driver hears it on the loop.
    loop->post([weak, epoch, id, status, body = std::move(body)]() mutable {
      const auto alive = weak.lock();
      if (alive == nullptr) return;
      HostAccount& account = **alive;
      // An answer counts only for the request now in flight: one for id 4 arriving while id 5
      // waits is dropped, as is a repeat after its request was finished.
      if (account.epoch_ != epoch || !account.inFlight_ || account.inFlight_->id != id) return;
      account.answer_ = std::make_pair(status, std::move(body));
      account.pump();
    });
  };
  if (send) {
    send(*inFlight_, std::move(answered));
  } else {
    // Without a transport the request fails with status 0, as an unreachable service does in
    // `httpSend`, so it does not stay in flight forever.
    answered(0, {});
  }
}

}  // namespace tavlo_host
