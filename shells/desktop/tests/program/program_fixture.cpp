// Starting, watching and ending the player's process for the program tests.

#include "shells/desktop/tests/program/program_fixture.h"
#include "test-support/test_paths.h"

#include <dlfcn.h>
#include <link.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "test-support/display/xvfb_display.h"
#include "test-support/zip_writer.h"

extern char** environ;

namespace {

// Generous for a sanitized build on a busy machine; a run that hangs fails instead of blocking.
constexpr std::chrono::seconds kProgramTimeout{120};
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr int kExecFailedStatus = 127;

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The path of a library this test program has loaded whose path holds `part`; empty when none.
std::string loadedLibrary(const char* part) {
  struct Search {
    const char* part;
    std::string path;
  } search{part, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        if (info->dlpi_name != nullptr && std::string(info->dlpi_name).find(wanted->part) != std::string::npos) {
          wanted->path = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &search);
  return search.path;
}

// Under the leak checker: the sanitizer runtime first, then Mesa's libraries. SDL
// unloads the GL driver when it quits, and the leak checker can then no longer
// tell that the allocations the driver keeps are the driver's, so the
// suppressions would not apply; preloaded libraries are never unloaded.
std::string sanitizerPreload() {
  const std::string runtime = loadedLibrary("libasan.so");
  if (runtime.empty()) return {};
  // The driver folder of the runtime's multiarch library folder (/usr/lib/x86_64-linux-gnu/).
  const std::string libraries = "/usr/lib/" + std::filesystem::path(runtime).parent_path().filename().string() + "/";
  std::string preload = runtime;
  for (const char* mesa : {"dri/swrast_dri.so", "libGLX_mesa.so.0", "libEGL_mesa.so.0"}) {
    if (std::filesystem::exists(libraries + mesa)) preload += ":" + libraries + mesa;
  }
  return preload;
}

}  // namespace

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool hasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = linesOf(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void PlayerProgram::SetUp() {
  const char* scratch = std::getenv("TEST_TMPDIR");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = std::string(scratch != nullptr ? scratch : "/tmp") + "/player_program_" + test->test_suite_name() + "_" +
            test->name() + "/";
  std::replace(folder_.begin(), folder_.end(), '*', '_');
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::filesystem::copy_file(TAVLO_PLAYER_PROGRAM, path("tavlo-player"));

  const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
  ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
  environment("DISPLAY", display);
  environment("WAYLAND_DISPLAY", std::nullopt);
  environment("SDL_VIDEODRIVER", "x11");
  environment("SDL_AUDIODRIVER", "dummy");
  // The person's own folder for saved data is the scratch folder's, never the machine's.
  environment("XDG_DATA_HOME", path("data"));
  // Mesa, X and SDL keep allocations until the process ends.
  environment("LSAN_OPTIONS", std::string("suppressions=") + TAVLO_LSAN_SUPPRESSIONS);
  if (const std::string preload = sanitizerPreload(); !preload.empty()) environment("LD_PRELOAD", preload);
}

void PlayerProgram::TearDown() {
  for (const pid_t pid : running_) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // A folder locked by its permission bits is opened again, so the next run can clear it.
  if (!readOnly_.empty() && geteuid() != 0) {
    std::filesystem::permissions(readOnly_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  }
}

bool PlayerProgram::runFrom(const std::string& name, bool readOnly) {
  const std::string folder = path(name);
  std::filesystem::create_directories(folder);
  program_ = folder + "/tavlo-player";
  if (!std::filesystem::exists(program_)) std::filesystem::copy_file(TAVLO_PLAYER_PROGRAM, program_);
  readOnly_ = readOnly ? folder : std::string();
  if (!readOnly) return true;
  if (geteuid() != 0) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    return true;
  }
  // Whether a mount namespace can be made here, asked of a child that tries.
  const pid_t probe = fork();
  if (probe == 0) _exit(unshare(CLONE_NEWNS) == 0 ? 0 : 1);
  int status = 0;
  return probe > 0 && waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PlayerProgram::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream file(path(name), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.flush()) << path(name);
}

std::string PlayerProgram::readFile(const std::string& name) const { return slurp(path(name)); }

void PlayerProgram::writeGame(const std::vector<std::pair<std::string, std::string>>& entries,
                              const std::string& name) const {
  tavlo_test::ZipWriter zip;
  for (const auto& [entry, text] : entries) zip.add(entry, text, tavlo_test::ZipMethod::deflate);
  writeFile(name, zip.finish());
}

std::optional<std::string> PlayerProgram::environmentValue(const std::string& name) const {
  if (const auto set = environment_.find(name); set != environment_.end()) return set->second;
  if (const char* inherited = std::getenv(name.c_str())) return std::string(inherited);
  return std::nullopt;
}

void PlayerProgram::withoutDisplay() {
  environment("DISPLAY", std::nullopt);
  environment("WAYLAND_DISPLAY", std::nullopt);
  environment("SDL_VIDEODRIVER", std::nullopt);
}

bool PlayerProgram::xdotool(const std::string& arguments) const {
  const auto display = environment_.find("DISPLAY");
  if (display == environment_.end() || !display->second) return false;
  const std::string command = "DISPLAY=" + *display->second + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string PlayerProgram::playerWindow(pid_t pid) {
  // --all: without it xdotool takes a window that matches any one of the conditions.
  return "search --sync --all --onlyvisible --pid " + std::to_string(pid) + " --name '^Tavlo$'";
}

pid_t PlayerProgram::start(const std::vector<std::string>& arguments) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (!environment_.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
  }
  for (const auto& [name, value] : environment_) {
    if (value) variables.push_back(name + "=" + *value);
  }
  const std::string program = program_.empty() ? path("tavlo-player") : program_;
  const std::string readOnly = geteuid() == 0 ? readOnly_ : std::string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string outPath = path("stdout.txt");
  const std::string errPath = path("stderr.txt");

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(kExecFailedStatus);
    for (const int ignored : ignored_) signal(ignored, SIG_IGN);
    // The folder read-only in a mount namespace of the program's own, after its output files are open.
    if (!readOnly.empty() && (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                              mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                              mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)) {
      _exit(kExecFailedStatus);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(kExecFailedStatus);
  }
  if (pid > 0) running_.push_back(pid);
  return pid;
}

bool PlayerProgram::waitFor(pid_t pid, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    // Looked at, not reaped, so that finish() still gets the status.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
      return done();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

bool PlayerProgram::waitForLine(pid_t pid, const std::string& line, int times) {
  return waitFor(pid, [&] {
    const std::vector<std::string> lines = linesOf(readFile("stdout.txt"));
    return std::count(lines.begin(), lines.end(), line) >= times;
  });
}

PlayerRun PlayerProgram::finish(pid_t pid) {
  PlayerRun run;
  if (pid <= 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + kProgramTimeout;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  if (ended == 0) {
    ADD_FAILURE() << "tavlo-player did not end in time";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::erase(running_, pid);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = readFile("stdout.txt");
  run.err = readFile("stderr.txt");
  return run;
}
