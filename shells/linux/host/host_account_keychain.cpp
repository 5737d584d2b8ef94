// The account's secret in the per-user secret store, and the core's account
// calls as the driver makes them.
#include "editor/capi/tvu_publish.h"
#include "shells/linux/host/host_account.h"

namespace tavlo_host {

std::optional<std::string> AccountKeychain::load() { return store_.read(service_, account_); }

bool AccountKeychain::store(const std::string& secret) {
  return store_.keep(service_, account_, secret.empty() ? std::nullopt : std::optional<std::string>(secret));
}

const AccountCore& AccountCore::core() {
  static const AccountCore calls{
      &tvu_account_built,      &tvu_account_init,         &tvu_account_set_language,
      &tvu_account_restore,    &tvu_account_secret,       &tvu_account_secret_generation,
      &tvu_account_generation, &tvu_account_next,         &tvu_account_answer,
      &tvu_publish_built,      &tvu_publish_restore,      &tvu_publish_kept_generation,
      &tvu_publish_generation, &tvu_publish_kept,
  };
  return calls;
}

}  // namespace tavlo_host
