// The headless runner as people use it: ticks a second of the tavlo-run program on
// the arena demo game, 9000 ticks (five minutes of play) with its sound written to a
// WAV file, once without and once with the frame lines. The program and the game
// are looked up beside this benchmark: bin/tavlo-run and samples/arena in the same
// build folder. The wall clock and the child's own processor time are both reported.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

constexpr int kHeadlessTicks = 9000;
constexpr double kTicksPerSecond = 30;  // the engine's fixed rate: real time

struct ChildRun {
  bool started = false;
  int status = 0;
  double wallSeconds = 0;
  double processorSeconds = 0;  // user and system time of the child
};

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Runs `program` with `arguments`, its standard output and error sent to `output`.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& output) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  ChildRun run;
  const auto begin = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  rusage usage{};
  while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.started = true;
  return run;
}

// The folder of this benchmark program.
std::filesystem::path programFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// Argument 0: whether the frame lines are written (to /dev/null, so that the disk
// does not take part; every line is still made and written).
void BM_HeadlessDemoGame(benchmark::State& state) {
  const bool frames = state.range(0) != 0;
  const std::filesystem::path bin = programFolder();
  const std::filesystem::path runner = bin / "tavlo-run";
  const std::filesystem::path game = bin.parent_path() / "samples" / "arena";
  if (!std::filesystem::exists(runner) || !std::filesystem::exists(game / "main.py")) {
    state.SkipWithError(("tavlo-run or the demo game is missing: build the targets tavlo-run and demo_game in " +
                         bin.parent_path().string())
                            .c_str());
    return;
  }
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("tavlo-headless-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const std::string audio = (scratch / "sound.wav").string();
  const std::string output = (scratch / "output.txt").string();
  std::vector<std::string> arguments = {game.string(), "--ticks", std::to_string(kHeadlessTicks), "--audio", audio};
  if (frames) arguments.insert(arguments.end(), {"--frames", "/dev/null"});

  double wall = 0;
  double processor = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const ChildRun run = runChild(runner.string(), arguments, output);
    if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError(("tavlo-run failed; its output is in " + output).c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    wall += run.wallSeconds;
    processor += run.processorSeconds;
    ++runs;
  }
  const double ticks = static_cast<double>(kHeadlessTicks) * static_cast<double>(runs);
  state.counters["ticks_per_s"] = benchmark::Counter(ticks / wall);
  state.counters["ticks_per_cpu_s"] = benchmark::Counter(ticks / processor);
  state.counters["x_real_time"] = benchmark::Counter(ticks / wall / kTicksPerSecond);
  std::error_code removed;
  std::filesystem::remove_all(scratch, removed);
}
BENCHMARK(BM_HeadlessDemoGame)
    ->ArgName("frames")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
