#include "shells/linux/app/program/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavlo_program {
namespace {

using Clock = std::chrono::steady_clock;

// A path longer than this is no project anyone hands over.
constexpr std::size_t kLongestLine = 16384;
// What the editor answers once it has a whole line, and what the start sends
// back once that answer reached it in time.
constexpr char kConfirmation[] = "ok\n";
constexpr char kGo[] = "go\n";
// How long the editor waits for a start's line, and then for its "go".
constexpr auto kSettleWait = std::chrono::milliseconds(kHandOverConfirmMs);
// The most hand-overs the editor follows at once; more wait to be accepted.
constexpr std::size_t kMostWaiting = 16;
// How often a start looks again for an editor that holds the lock but does not listen yet.
constexpr int kStartRetryMs = 50;
// The lock's name beside the socket's.
constexpr char kLockSuffix[] = ".lock";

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

// A folder this person can make the instance's own folder in: one named by
// a variable that does not exist, or that is closed to them, would leave the
// rule of one editor off.
bool usableParent(const char* folder) {
  struct stat info {};
  return ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder, W_OK | X_OK) == 0;
}

// Sends all of `text`; false when the other side is gone or shut.
bool sendAll(int fd, const char* text, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const ssize_t wrote = ::send(fd, text + at, size - at, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string instanceSocketPath(const std::function<const char*(const char*)>& environment) {
  const auto fits = [](const std::string& path) { return path.size() < sizeof(sockaddr_un::sun_path); };
  const char* runtime = environment("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && usableParent(runtime)) {
    const std::string path = std::string(runtime) + "/tavlo/instance";
    if (fits(path)) return path;
  }
  // Without a runtime directory (su, cron, a bare login) the guard still holds:
  // a folder of the person's own in the temporary folder, checked as strictly.
  const std::string own = "/tavlo-" + std::to_string(::getuid()) + "/instance";
  const char* temporary = environment("TMPDIR");
  if (temporary != nullptr && *temporary == '/' && fits(temporary + own) && usableParent(temporary)) {
    return temporary + own;
  }
  return "/tmp" + own;
}

HandOver handOver(const std::string& socketPath, const std::string& line, int confirmMs) {
  // The line ends at its first break: the editor would take the rest for what follows it, and refuse it.
  if (line.find('\n') != std::string::npos) return HandOver::LineBreak;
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
  if (!sendAll(fd, message.data(), message.size())) {
    // The socket's last holder went away with the line unread.
    ::close(fd);
    return HandOver::NoEditor;
  }
  // Sent is not taken: a process that holds the socket but never reads it (an
  // editor stuck in a question) must not make this start report a project as
  // opened, nor open it later, once this start has said it did not.
  const auto end = Clock::now() + std::chrono::milliseconds(confirmMs);
  std::string reply;
  HandOver outcome = HandOver::NoAnswer;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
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
      // The "go" is what the editor acts on: once it is sent, the editor has it
      // (a shut or closed editor makes the send fail instead).
      if (reply == kConfirmation && sendAll(fd, kGo, sizeof kGo - 1)) outcome = HandOver::Taken;
      break;
    }
  }
  ::close(fd);
  return outcome;
}

InstancePlace::~InstancePlace() {
  // The lock file stays: removing it could let a start that opened it already
  // hold a lock nobody else can see.
  if (lock_ >= 0) ::close(lock_);
}

InstancePlace::Claim InstancePlace::claim(const std::string& socketPath) {
  failure_.clear();
  if (lock_ >= 0) return Claim::Ours;
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    failure_ = folder.string() + ": " + std::strerror(errno);
    return Claim::Unavailable;
  }
  if (!privateFolder(folder)) return Claim::NotPrivate;
  const std::string lockPath = socketPath + kLockSuffix;
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    failure_ = lockPath + ": " + std::strerror(errno);
    return Claim::Unavailable;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock_ = fd;
      return Claim::Ours;
    }
    if (errno != EINTR) break;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return Claim::Held;
  failure_ = lockPath + ": " + std::strerror(error);
  return Claim::Unavailable;
}

Joined joinEditor(InstancePlace& place, const std::string& socketPath, const std::string& line, int startWaitMs,
                  int confirmMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(startWaitMs);
  for (;;) {
    switch (place.claim(socketPath)) {
      case InstancePlace::Claim::Ours: return Joined::Editor;
      case InstancePlace::Claim::NotPrivate: return Joined::NotPrivate;
      case InstancePlace::Claim::Unavailable: return Joined::Unavailable;
      case InstancePlace::Claim::Held: break;
    }
    switch (handOver(socketPath, line, confirmMs)) {
      case HandOver::Taken: return Joined::HandedOver;
      case HandOver::NoAnswer: return Joined::NoAnswer;
      case HandOver::NotPrivate: return Joined::NotPrivate;
      case HandOver::LineBreak: return Joined::LineBreak;
      // Still starting, or ending: it listens soon, or its lock comes free.
      case HandOver::NoEditor: break;
    }
    if (Clock::now() >= end) return Joined::NoAnswer;
    ::poll(nullptr, 0, kStartRetryMs);
  }
}

InstanceListener::~InstanceListener() { close(); }

bool InstanceListener::listen(const std::string& socketPath) {
  const std::filesystem::path folder = std::filesystem::path(socketPath).parent_path();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (!privateFolder(folder)) return false;
  sockaddr_un at{};
  if (!address(socketPath, at)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Left by an editor that is gone: the lock says nobody else listens here.
  ::unlink(socketPath.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return false;
  }
  socket_ = fd;
  path_ = socketPath;
  return true;
}

void InstanceListener::start(Take take) {
  if (socket_ < 0 || thread_.joinable()) return;
  stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop_ < 0) return;
  thread_ = std::thread([this, take = std::move(take)] { settle(take); });
}

void InstanceListener::close() {
  // Gone from its path first: a start from now on finds nobody and waits for the lock.
  if (socket_ >= 0) ::unlink(path_.c_str());
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    while (::write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (stop_ >= 0) ::close(stop_);
  stop_ = -1;
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

void InstanceListener::settle(const Take& take) {
  std::vector<Pending> pending;
  for (;;) {
    std::vector<pollfd> ready{{stop_, POLLIN, 0}};
    if (pending.size() < kMostWaiting) ready.push_back({socket_, POLLIN, 0});
    auto soonest = Clock::time_point::max();
    for (const Pending& waiting : pending) {
      ready.push_back({waiting.fd, POLLIN, 0});
      soonest = std::min(soonest, waiting.until);
    }
    int wait = -1;
    if (!pending.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now()).count();
      wait = static_cast<int>(std::clamp<long long>(left, 0, kHandOverConfirmMs));
    }
    if (::poll(ready.data(), ready.size(), wait) < 0 && errno != EINTR) break;
    if (ready[0].revents != 0) break;
    std::vector<std::string> taken;
    std::erase_if(pending, [&taken](Pending& waiting) { return advance(waiting, taken); });
    while (pending.size() < kMostWaiting) {
      const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client < 0) break;
      Pending added;
      added.fd = client;
      added.until = Clock::now() + kSettleWait;
      if (!advance(added, taken)) pending.push_back(std::move(added));
    }
    for (const std::string& line : taken) take(line);
  }
  // Stopping. A start that has the editor's "ok" sends its "go" at once and
  // then says its project opened: that "go" is waited for, within the start's
  // own time, and taken. A start without its "ok" is shut out, and says its
  // project was not opened.
  std::vector<std::string> taken;
  for (Pending& waiting : pending) {
    if (!waiting.confirmed) {
      ::shutdown(waiting.fd, SHUT_RDWR);
      ::close(waiting.fd);
      continue;
    }
    while (!advance(waiting, taken)) {
      pollfd ready{waiting.fd, POLLIN, 0};
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(waiting.until - Clock::now()).count();
      ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left, 0, kHandOverConfirmMs)));
    }
  }
  for (const std::string& line : taken) take(line);
}

bool InstanceListener::advance(Pending& pending, std::vector<std::string>& taken) {
  bool ended = false;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::recv(pending.fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      ended = true;
      break;
    }
    pending.received.append(buffer, static_cast<std::size_t>(got));
    if (pending.received.size() > kLongestLine) {
      ended = true;
      break;
    }
  }
  const auto done = [&pending] {
    ::close(pending.fd);
    pending.fd = -1;
    return true;
  };
  if (!pending.confirmed) {
    const std::size_t newline = pending.received.find('\n');
    if (newline != std::string::npos) {
      // Nothing may follow the line before the "ok" went out; a start that
      // went away keeps its line from being acted on.
      if (newline + 1 != pending.received.size() || ended ||
          !sendAll(pending.fd, kConfirmation, sizeof kConfirmation - 1)) {
        return done();
      }
      pending.line = pending.received.substr(0, newline);
      pending.received.clear();
      pending.confirmed = true;
      pending.until = Clock::now() + kSettleWait;
    }
  }
  const auto went = [&pending] { return pending.confirmed && pending.received == kGo; };
  if (went()) {
    taken.push_back(pending.line);
    return done();
  }
  if (ended || pending.received.find('\n') != std::string::npos) return done();
  if (Clock::now() < pending.until) return false;
  // Out of time: shut, so that a "go" not sent yet fails at its start, then
  // take one that arrived before the shut.
  ::shutdown(pending.fd, SHUT_RDWR);
  for (;;) {
    const ssize_t got = ::recv(pending.fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.received.append(buffer, static_cast<std::size_t>(got));
    if (pending.received.size() > sizeof kGo) break;
  }
  if (went()) taken.push_back(pending.line);
  return done();
}

}  // namespace tavlo_program
