// Reading the store without trusting what lies at its path, and writing it
// through the owner-only atomic replace.
#include "platform/secrets/secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files/folder_moves.h"
#include "platform/files/private_file.h"

namespace tavlo_secrets {
namespace {

// A store of a few tokens is a few kilobytes; a larger file is no store of ours.
constexpr off_t kStoreMaxBytes = 1024 * 1024;
constexpr mode_t kFolderMode = 0700;

std::optional<std::string> readOwnFile(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
      status.st_size <= kStoreMaxBytes) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) text = std::move(bytes);
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
      if (bytes.size() > static_cast<std::size_t>(kStoreMaxBytes)) break;
    }
  }
  ::close(fd);
  return text;
}

// The store's folder, made with its parents; the folder itself is closed to
// everyone but its owner, also when it was there before.
bool makePrivateFolder(const std::string& folder) {
  if (!tavlo_files::makeFolders(tavlo_files::parentOf(folder))) return false;
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
    return false;
  }
  return (status.st_mode & 07777) == kFolderMode || ::chmod(folder.c_str(), kFolderMode) == 0;
}

}  // namespace

std::string defaultStoreFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  return base + "/Tavlo/Secrets/store.json";
}

std::optional<Secrets> SecretStore::load() const {
  const auto text = readOwnFile(file_);
  if (!text) return std::nullopt;
  return parseSecrets(*text);
}

std::optional<std::string> SecretStore::read(std::string_view service, std::string_view account) const {
  const auto secrets = load();
  if (!secrets) return std::nullopt;
  const auto accounts = secrets->find(std::string(service));
  if (accounts == secrets->end()) return std::nullopt;
  const auto secret = accounts->second.find(std::string(account));
  if (secret == accounts->second.end()) return std::nullopt;
  return secret->second;
}

bool SecretStore::keep(std::string_view service, std::string_view account,
                       const std::optional<std::string>& secret) const {
  if (file_.empty()) return false;
  // An unreadable store is replaced: what it held cannot be had back anyway.
  Secrets secrets = load().value_or(Secrets{});
  if (secret) {
    secrets[std::string(service)][std::string(account)] = *secret;
  } else {
    const auto accounts = secrets.find(std::string(service));
    if (accounts == secrets.end() || accounts->second.erase(std::string(account)) == 0) return true;
    if (accounts->second.empty()) secrets.erase(accounts);
  }
  if (!makePrivateFolder(tavlo_files::parentOf(file_))) return false;
  const std::string json = secretsJson(secrets);
  return tavlo_files::replacePrivateFileAtomically(
      file_.c_str(), {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
}

}  // namespace tavlo_secrets
