// The arena demo game, as the build assembles it, run headless for twenty seconds
// of play: it runs clean, its hit hooks fire and score, the score's text changes on
// screen, its tune plays throughout and its pings are heard over it, and a second
// run is the same as the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_format.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"
#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

constexpr int kTicks = 601;
constexpr std::size_t kSummaryEvery = 300;

// One printed summary: "frame F score S walls W bumps B".
struct Summary {
  int frame = -1, score = -1, walls = -1, bumps = -1;
};

std::vector<Summary> summaries(const std::string& printed) {
  std::vector<Summary> out;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    Summary s;
    std::string frame, score, walls, bumps;
    std::istringstream words(line);
    if (words >> frame >> s.frame >> score >> s.score >> walls >> s.walls >> bumps >> s.bumps && frame == "frame") {
      out.push_back(s);
    }
  }
  return out;
}

// The text between `"key":` and `,"next":` of a frame line.
std::string field(const std::string& frame, const std::string& key, const std::string& next) {
  const std::size_t start = frame.find("\"" + key + "\":");
  const std::size_t end = frame.find(",\"" + next + "\":", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return frame.substr(start + key.size() + 3, end - start - key.size() - 3);
}

// A frame's quads, each as its text.
std::vector<std::string> quadTexts(const std::string& frame) {
  std::string all = field(frame, "quads", "log");
  std::vector<std::string> quads;
  if (all.size() < 2) return quads;
  all = all.substr(1, all.size() - 2);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("]],[[", at);
    quads.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at));
    at = end == std::string::npos ? all.size() : end + 3;
  }
  return quads;
}

// The quads of the frame's last textured batch: the score, on the top layer.
std::vector<std::string> scoreQuads(const std::string& frame) {
  std::istringstream batches(field(frame, "batches", "quads"));
  long texture = 0, first = 0, count = 0, lastFirst = 0, lastCount = 0;
  char punctuation = 0;
  batches >> punctuation;  // the list's opening bracket
  while (batches >> punctuation >> texture >> punctuation >> first >> punctuation >> count >> punctuation) {
    if (texture != 0) lastFirst = first, lastCount = count;
    batches >> punctuation;  // the comma between batches, or the closing bracket
  }
  const std::vector<std::string> quads = quadTexts(frame);
  if (lastFirst + lastCount > static_cast<long>(quads.size())) return {};
  return {quads.begin() + lastFirst, quads.begin() + lastFirst + lastCount};
}

// One run of the game, shared by the tests.
struct DemoRun {
  explicit DemoRun(int ticks, const std::vector<std::string>& more = {}) {
    std::vector<std::string> words = {TAVLO_DEMO_GAME,     "--ticks", std::to_string(ticks),
                                      "--frames",          frameFile.string(), "--audio",
                                      audioFile.string()};
    words.insert(words.end(), more.begin(), more.end());
    const tavlo_run_test::CommandRun run = tavlo_run_test::runCommand(words);
    status = run.status;
    printed = run.printed;
    messages = run.messages;
    std::ifstream frameLines(frameFile);
    for (std::string line; std::getline(frameLines, line);) frames.push_back(line);
    samples = tavlo_run_test::floatWavSamples(audioFile);
  }

  tavlo_run_test::ScratchFolder root;
  std::filesystem::path frameFile = root / "frames.jsonl";
  std::filesystem::path audioFile = root / "heard.wav";
  int status = -1;
  std::string printed;
  std::string messages;
  std::vector<std::string> frames;
  std::vector<float> samples;  // left and right interleaved
};

class DemoGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run = new DemoRun(kTicks); }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  static DemoRun* run;
};
DemoRun* DemoGame::run = nullptr;

TEST_F(DemoGame, RunsCleanWhileItsHooksScoreAndTheScoreTextFollows) {
  ASSERT_EQ(run->status, 0) << run->messages;
  EXPECT_EQ(run->messages, "");  // not one warning or error line
  ASSERT_EQ(run->frames.size(), static_cast<std::size_t>(kTicks));

  const std::vector<Summary> seen = summaries(run->printed);
  ASSERT_EQ(seen.size(), 2u) << run->printed;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].frame);
    EXPECT_EQ(seen[i].frame, static_cast<int>((i + 1) * kSummaryEvery));
    EXPECT_GT(seen[i].walls, 0);
    EXPECT_GT(seen[i].bumps, 0);
    // Walls score one point, bumps five.
    EXPECT_EQ(seen[i].score, seen[i].walls + 5 * seen[i].bumps);
  }
  EXPECT_GT(seen[1].score, seen[0].score);

  // "score 0" before the first hit; later texts are longer and differ with the score.
  EXPECT_EQ(scoreQuads(run->frames[0]).size(), 7u);
  EXPECT_GT(scoreQuads(run->frames[kSummaryEvery]).size(), 7u);
  EXPECT_NE(scoreQuads(run->frames[kSummaryEvery]), scoreQuads(run->frames[2 * kSummaryEvery]));
}

TEST_F(DemoGame, TheTunePlaysThroughoutAndPingsSoundOverItAFewTimesASecond) {
  ASSERT_EQ(run->status, 0) << run->messages;
  constexpr std::size_t tickSamples = 2 * kAudioBlockFrames;
  ASSERT_EQ(run->samples.size(), kTicks * tickSamples);
  int pings = 0;
  int silentTicks = 0;
  int clippedTicks = 0;
  bool pinging = false;
  for (std::size_t tick = 0; tick < kTicks; ++tick) {
    float loudest = 0;
    bool balanced = true;
    for (std::size_t i = tick * tickSamples; i < (tick + 1) * tickSamples; i += 2) {
      ASSERT_TRUE(std::isfinite(run->samples[i]) && std::isfinite(run->samples[i + 1])) << "tick " << tick;
      loudest = std::max({loudest, std::fabs(run->samples[i]), std::fabs(run->samples[i + 1])});
      balanced = balanced && run->samples[i] == run->samples[i + 1];
    }
    silentTicks += loudest == 0.0f;
    clippedTicks += loudest > 1.0f;
    // The tune sits in the middle; a ping is panned to where its ball is.
    pings += !balanced && !pinging;
    pinging = !balanced;
  }
  EXPECT_EQ(silentTicks, 0);
  EXPECT_EQ(clippedTicks, 0);
  constexpr int seconds = kTicks / 30;
  EXPECT_GE(pings, seconds);
  EXPECT_LE(pings, 5 * seconds);
}

// Seeded, and blind to the clock: a second run draws and sounds the same, bit
// for bit, and so does one without the tick limit the first ran under.
TEST_F(DemoGame, EveryRunIsTheSame) {
  constexpr int ticks = 90;
  const DemoRun again(ticks, {"--tick-limit", "0"});
  ASSERT_EQ(again.status, 0) << again.messages;
  ASSERT_EQ(again.frames.size(), static_cast<std::size_t>(ticks));
  ASSERT_GE(run->frames.size(), again.frames.size());
  EXPECT_TRUE(std::equal(again.frames.begin(), again.frames.end(), run->frames.begin()));
  ASSERT_EQ(again.samples.size(), ticks * 2 * kAudioBlockFrames);
  ASSERT_GE(run->samples.size(), again.samples.size());
  EXPECT_EQ(std::memcmp(again.samples.data(), run->samples.data(), again.samples.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace tavlo_run
