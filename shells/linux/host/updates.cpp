/*
 * Decides from the build information and the program's own folder whether updates may run. start()
 * asks configured(), which checks the folder, then the feed, then the key, and stops at the first
 * that fails; the feed's address is taken apart by feedAllowed().
 */
#include "shells/linux/host/updates.h"

#include <unistd.h>

#include <filesystem>

#include "shells/linux/host/host_json.h"

namespace tavlo_host {
namespace {

bool placeholder(const std::string& text) {
  for (const char* stand : kUpdatesPlaceholders) {
    if (text == stand) return true;
  }
  return false;
}

// A null table and a missing key look the same to the caller: no value.
std::optional<std::string> entry(const BuildInfo* info, const char* key) {
  if (info == nullptr) return std::nullopt;
  const auto found = info->find(key);
  if (found == info->end()) return std::nullopt;
  return found->second;
}

// The folder the running program stands in.
std::string programFolder() {
  // When the link cannot be read the folder is empty, which has no ".app" extension, so
  // configured() answers false.
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace

bool Updates::feedAllowed(std::string_view feed) {
  const std::size_t schemeEnd = feed.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  const std::string_view scheme = feed.substr(0, schemeEnd);
  const std::string_view rest = feed.substr(schemeEnd + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // Cuts off a port, so "localhost:8080" is compared as "localhost". With a bracket present the
  // colons may belong to an IPv6 address such as "[::1]", and the host is left whole.
  if (const std::size_t colon = host.rfind(':');
      colon != std::string_view::npos && host.find(']') == std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return false;
  if (scheme == "https") return true;
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost");
}

bool Updates::configured(const BuildInfo* info, const std::string& folder) {
  if (std::filesystem::path(folder).extension() != ".app") return false;
  const auto feed = entry(info, kUpdatesFeedKey);
  if (!feed.has_value() || placeholder(*feed) || !feedAllowed(*feed)) return false;
  const auto key = entry(info, kUpdatesKeyKey);
  if (!key.has_value() || placeholder(*key)) return false;
  // The length is checked on the decoded bytes, not on the Base64 text.
  const auto bytes = strictBase64(*key);
  return bytes.has_value() && bytes->size() == kUpdatesKeyBytes;
}

Updates& Updates::shared() {
  static Updates updates;
  return updates;
}

void Updates::start() {
  if (started_ || !configured(&HostBuild::info(), programFolder())) return;
  // A configured build would start its updater here; no Linux build is one.
}

}  // namespace tavlo_host
