// The per-user secret store: one JSON file {service: {account: secret}} that
// only its owner may read, in a folder only its owner may enter. It stands
// where a desktop keyring would, without a service that may be missing: the
// file is made 0600 from its creation and replaced atomically, opened without
// following links, and a file that another user owns counts as empty.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo_secrets {

using Secrets = std::map<std::string, std::map<std::string, std::string>>;

// "$XDG_DATA_HOME/Tavlo/Secrets/store.json", XDG_DATA_HOME defaulting to
// "$HOME/.local/share"; empty when neither names an absolute folder.
std::string defaultStoreFile();

class SecretStore {
 public:
  explicit SecretStore(std::string file) : file_(std::move(file)) {}

  // The secret of the service and account; none when the store or the
  // secret is missing, unreadable, malformed or not its owner's.
  std::optional<std::string> read(std::string_view service, std::string_view account) const;
  // Stores the secret, or removes it when none is given; true when the store
  // now holds what was asked (removing what is not there succeeds).
  bool keep(std::string_view service, std::string_view account, const std::optional<std::string>& secret) const;

  const std::string& file() const { return file_; }

 private:
  std::optional<Secrets> load() const;

  std::string file_;
};

// The file's JSON and back; none for anything but an object of objects of texts.
std::string secretsJson(const Secrets& secrets);
std::optional<Secrets> parseSecrets(std::string_view json);

}  // namespace tavlo_secrets
