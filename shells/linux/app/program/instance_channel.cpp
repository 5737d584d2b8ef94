#include "shells/linux/app/program/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace tavlo_program {
namespace {

// A path longer than this is no project anyone hands over.
constexpr std::size_t kLongestLine = 16384;
// How long a connected sender may take to send its line.
constexpr int kReadTimeoutMs = 1000;
// What the editor answers once it has a whole line.
constexpr char kConfirmation[] = "ok\n";

bool address(const std::string& path, sockaddr_un& out) {
  out = sockaddr_un{};
  out.sun_family = AF_UNIX;
  if (path.size() >= sizeof out.sun_path) return false;
  std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A folder that only its owner, this person, may enter: the socket in it takes paths to open.
bool privateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::string instanceSocketPath(const std::function<const char*(const char*)>& environment) {
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return std::string(runtime) + "/tavlo/instance";
  // Without a runtime directory (su, cron, a bare login) the guard still holds:
  // a folder of the person's own in the temporary folder, checked as strictly.
  const std::string own = "/tavlo-" + std::to_string(::getuid()) + "/instance";
  const char* temporary = environment("TMPDIR");
  if (temporary != nullptr && *temporary == '/' && std::strlen(temporary) + own.size() < sizeof(sockaddr_un::sun_path)) {
    return std::string(temporary) + own;
  }
  return "/tmp" + own;
}

HandOver handOver(const std::string& socketPath, const std::string& line, int confirmMs) {
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return errno == ENOENT ? HandOver::NoEditor : HandOver::NotPrivate;
  if (!privateFolder(folder)) return HandOver::NotPrivate;
  sockaddr_un to{};
  if (!address(socketPath, to)) return HandOver::NoEditor;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return HandOver::NoEditor;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return HandOver::NoEditor;
  }
  const std::string message = line + "\n";
  std::size_t at = 0;
  while (at < message.size()) {
    const ssize_t wrote = ::send(fd, message.data() + at, message.size() - at, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // The socket's last holder went away with the line unread.
      ::close(fd);
      return HandOver::NoEditor;
    }
    at += static_cast<std::size_t>(wrote);
  }
  // Sent is not taken: a process that holds the socket but never reads it
  // (one left behind by an editor that is gone, or an editor stuck) must not
  // make this start report a project as opened.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(confirmMs);
  std::string reply;
  HandOver outcome = HandOver::NoAnswer;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[16];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == ECONNRESET) {
      // Queued but never accepted, and the listening socket is closed now.
      outcome = HandOver::NoEditor;
      break;
    }
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
    if (reply.find('\n') != std::string::npos) {
      if (reply == kConfirmation) outcome = HandOver::Taken;
      break;
    }
  }
  ::close(fd);
  return outcome;
}

InstanceListener::~InstanceListener() {
  if (socket_ < 0) return;
  ::close(socket_);
  ::unlink(path_.c_str());
}

bool InstanceListener::listen(const std::string& socketPath) {
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (!privateFolder(folder)) return false;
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
    // Confirmed before it is acted on: opening may ask the person something first.
    if (whole) ::send(client, kConfirmation, sizeof kConfirmation - 1, MSG_NOSIGNAL);
    ::close(client);
    if (!whole) continue;
    line.resize(line.find('\n'));
    take(line);
  }
}

}  // namespace tavlo_program
