#include "shells/linux/app/program/instance_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavlo_program {
namespace {

// A path longer than this is no project anyone hands over.
constexpr std::size_t kLongestLine = 16384;
// How long a connected sender may take to send its line.
constexpr int kReadTimeoutMs = 1000;

bool address(const std::string& path, sockaddr_un& out) {
  out = sockaddr_un{};
  out.sun_family = AF_UNIX;
  if (path.size() >= sizeof out.sun_path) return false;
  std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::optional<std::string> instanceSocketPath(const std::function<const char*(const char*)>& environment) {
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return std::nullopt;
  return std::string(runtime) + "/tavlo/instance";
}

bool handOver(const std::string& socketPath, const std::string& line) {
  sockaddr_un to{};
  if (!address(socketPath, to)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
  const std::string message = line + "\n";
  std::size_t at = 0;
  while (sent && at < message.size()) {
    const ssize_t wrote = ::send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    sent = wrote > 0;
    if (sent) at += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
  return sent;
}

InstanceListener::~InstanceListener() {
  if (socket_ < 0) return;
  ::close(socket_);
  ::unlink(path_.c_str());
}

bool InstanceListener::listen(const std::string& socketPath) {
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // The folder must be the person's own and closed to others: the socket takes paths to open.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    return false;
  }
  sockaddr_un at{};
  if (!address(socketPath, at)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Only called when no editor answered there: what is left is stale.
  ::unlink(socketPath.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return false;
  }
  socket_ = fd;
  path_ = socketPath;
  return true;
}

void InstanceListener::poll(const std::function<void(const std::string& line)>& take) {
  if (socket_ < 0) return;
  for (;;) {
    const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    timeval wait{};
    wait.tv_sec = kReadTimeoutMs / 1000;
    wait.tv_usec = (kReadTimeoutMs % 1000) * 1000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string line;
    char buffer[512];
    bool whole = false;
    while (!whole && line.size() <= kLongestLine) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      line.append(buffer, static_cast<std::size_t>(got));
      whole = line.find('\n') != std::string::npos;
    }
    ::close(client);
    if (!whole) continue;
    line.resize(line.find('\n'));
    take(line);
  }
}

}  // namespace tavlo_program
