// The microphone recorder against a real sound bank: what a chunk is fed as,
// what is dropped on arrival, restarts, failures, the take's end and the
// queue's bound; the session's record requests; and the microphone on SDL's
// disk driver, recording a file of known samples into a take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

#include "editor/sound/sound_bank.h"
#include "shells/linux/host/host_microphone.h"
#include "shells/linux/host/host_recorder.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/session_media.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_host::HostCaptureDevice;
using tavlo_host::HostMicError;
using tavlo_host::HostRecorder;
using tvu::sound::Take;

// A capture device the test works by hand: it delivers and reports when told.
class HandDevice : public HostCaptureDevice {
 public:
  // Nothing opens here. The two callbacks are kept so that a test can call them at the moment it
  // chooses.
  void start(Deliver given, Opened told) override {
    ++starts;
    deliver = std::move(given);
    opened = std::move(told);
  }
  // Only counted. The callbacks stay usable, so a test can let a stopped device go on talking.
  void stop() override { ++stops; }

  Deliver deliver;
  Opened opened;
  int starts = 0;
  int stops = 0;
};

class HostRecorderTest : public ::testing::Test {
 protected:
  // The take must already be recording, since the recorder feeds a take and stops when it finds it
  // ended.
  void SetUp() override { bank.take.begin(); }
  // The C handle is the bank's own address under another type, so tests can look straight into the
  // take that the recorder fills.
  TVUSoundBank* handle() { return reinterpret_cast<TVUSoundBank*>(&bank); }
  // The device is shared: the test keeps hold of it after the recorder has let it go. Calling this
  // again restarts the same recorder with a new device.
  std::shared_ptr<HandDevice> started() {
    auto device = std::make_shared<HandDevice>();
    recorder.start(device, handle());
    return device;
  }

  // The bank comes before the recorder and is destroyed after it, because the recorder is given
  // its handle.
  tvu::sound::SoundBank bank;
  HostRecorder recorder;
};

TEST_F(HostRecorderTest, ChunksAreFedAsWholeFramesAtAWholeRate) {
  const struct {
    const char* what;
    std::vector<float> samples;
    int channels;
    double rate;
    std::int64_t frames;
    std::uint32_t rateFed;
    float averaged;  // the take's first sample: the frame's channels averaged
  } cases[] = {
      {"a stereo block", [] {
         std::vector<float> block(4096);
         // Left is 1 and right is 0, which averages to 0.5. The 4096 samples make 2048 stereo
         // frames.
         for (std::size_t i = 0; i < block.size(); i += 2) block[i] = 1.0f;
         return block;
       }(), 2, 44100, 2048, 44100, 0.5f},
      {"a rate just short of a whole one", std::vector<float>(480, 0.25f), 1, 47999.6, 480, 48000, 0.25f},
      {"a half rounds away from zero", std::vector<float>(480, 0.25f), 1, 22049.5, 480, 22050, 0.25f},
      {"a trailing part of a frame", {0.25f, 0.75f, 0.25f, 0.75f, 1.0f}, 2, 44100, 2, 44100, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh take, and started() sets the count of fed frames back to zero.
    bank.take.reset();
    bank.take.begin();
    const auto device = started();
    device->deliver(c.samples, c.channels, c.rate);
    recorder.pump();
    EXPECT_EQ(recorder.framesFed(), c.frames);
    EXPECT_EQ(bank.take.inputRate, c.rateFed);
    ASSERT_FALSE(bank.take.samples.empty());
    EXPECT_FLOAT_EQ(bank.take.samples.front(), c.averaged);
    EXPECT_TRUE(recorder.running());
  }
}

TEST_F(HostRecorderTest, ChunksWithoutAFrameOrAUsableRateAreDroppedOnArrival) {
  const auto device = started();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // No channels, no samples, fewer samples than one frame, and a negative channel count: none of
  // these holds a whole frame.
  device->deliver({0.5f, 0.5f}, 0, 44100);
  device->deliver({}, 1, 44100);
  device->deliver({0.5f}, 2, 44100);
  device->deliver({0.5f, 0.5f}, -1, 44100);
  for (const double rate : {0.0, -44100.0, nan, infinity}) device->deliver({0.5f, 0.5f}, 1, rate);
  // Checked before pump() to show that the chunks were refused on delivery. A rate of zero or NaN
  // that got in would also spoil the sum of queued seconds.
  EXPECT_EQ(recorder.queuedSeconds(), 0.0);
  recorder.pump();
  EXPECT_EQ(recorder.framesFed(), 0);
  EXPECT_TRUE(bank.take.samples.empty());
  EXPECT_TRUE(recorder.running());
}

TEST_F(HostRecorderTest, StartingAgainEndsTheFirstRecordingFirst) {
  const auto first = started();
  first->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  recorder.pump();
  // This chunk is left in the queue on purpose. The restart has to discard it, or the second
  // recording would begin with sound from the first.
  first->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  ASSERT_EQ(recorder.framesFed(), 441);

  const auto second = started();
  EXPECT_EQ(first->stops, 1);
  EXPECT_EQ(second->stops, 0);
  EXPECT_EQ(recorder.framesFed(), 0);
  EXPECT_EQ(recorder.queuedSeconds(), 0.0);
  // What the first device still says no longer counts.
  first->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  // A late failure from the old device must not end the new recording.
  first->opened(HostMicError::unavailable);
  recorder.pump();
  EXPECT_EQ(recorder.framesFed(), 0);
  EXPECT_TRUE(recorder.running());
  EXPECT_EQ(bank.take.state, Take::kRecording);
}

TEST_F(HostRecorderTest, AFailureReachesTheBankOnceAtTheNextPump) {
  const struct {
    HostMicError failure;
    std::uint8_t state;
  } cases[] = {{HostMicError::denied, Take::kDenied}, {HostMicError::unavailable, Take::kNoMicrophone}};
  for (const auto& c : cases) {
    bank.take.reset();
    bank.take.begin();
    const auto device = started();
    device->opened(c.failure);
    // The report is only noted when it arrives. The take changes in pump(), so the bank is not
    // touched from the device's callback.
    EXPECT_EQ(bank.take.state, Take::kRecording);
    recorder.pump();
    EXPECT_EQ(bank.take.state, c.state);
    EXPECT_FALSE(recorder.running());
    EXPECT_EQ(device->stops, 1);
    // Told once: a new take is not failed by the old report.
    bank.take.begin();
    recorder.pump();
    EXPECT_EQ(bank.take.state, Take::kRecording);
  }
  // Opening well changes nothing.
  const auto device = started();
  device->opened(std::nullopt);
  recorder.pump();
  EXPECT_TRUE(recorder.running());
}

TEST_F(HostRecorderTest, TheTakesEndStopsTheRecorderAndDropsTheRest) {
  const auto device = started();
  device->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  device->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  // Both chunks are queued before the take ends. The first pump feeds one, finds the take over,
  // stops the device and drops the other, so 441 of the 882 frames count.
  bank.take.stop();
  recorder.pump();
  EXPECT_FALSE(recorder.running());
  EXPECT_EQ(device->stops, 1);
  EXPECT_EQ(recorder.framesFed(), 441);
}

TEST_F(HostRecorderTest, AStalledLoopKeepsOnlyTheLastThirtySeconds) {
  const auto device = started();
  // Each chunk lasts one second, 1000 frames at a rate of 1000, and its value names its second. Of
  // 40 seconds the last 30 stay, so 0 to 9 are dropped and the first sample kept is 10/64.
  for (int second = 0; second < 40; ++second) device->deliver(std::vector<float>(1000, static_cast<float>(second) / 64), 1, 1000);
  EXPECT_DOUBLE_EQ(recorder.queuedSeconds(), tavlo_host::kMaxQueuedSeconds);
  recorder.pump();
  ASSERT_FALSE(bank.take.samples.empty());
  EXPECT_FLOAT_EQ(bank.take.samples.front(), 10.0f / 64);
}

TEST_F(HostRecorderTest, ChunksFromTheCaptureThreadArriveWhileTheMainThreadPumps) {
  const auto device = started();
  // 200 chunks of 441 frames at 44100 are two seconds of sound, far below the queue's limit, so
  // not one frame may be lost.
  constexpr int kChunks = 200;
  constexpr std::int64_t kFrames = 441;
  std::thread capture([&device] {
    for (int i = 0; i < kChunks; ++i) device->deliver(std::vector<float>(kFrames, 0.25f), 1, 44100);
  });
  // The condition itself pumps, so feeding goes on here while the other thread is still
  // delivering.
  const bool all = tavlo_host_test::waitFor([this] {
    recorder.pump();
    return recorder.framesFed() == kChunks * kFrames;
  });
  // Joined before the result is checked. The thread uses device by reference, and destroying a
  // thread that is still joinable would end the program.
  capture.join();
  EXPECT_TRUE(all);
  // The take holds back its last input frame to interpolate towards the next.
  EXPECT_EQ(bank.take.samples.size(), static_cast<std::size_t>(kChunks * kFrames - 1));
}

class SessionMediaTest : public HostRecorderTest {
 protected:
  SessionMediaTest() {
    // One view has a bank and every other view gets null, which is how a request from the wrong
    // view is told apart.
    media.soundBank = [this](TVUViewHandle* view) { return view == bankView ? handle() : nullptr; };
    media.makeCaptureDevice = [this] {
      // The device is also kept here, so a test can deliver through the one the session started.
      devices.push_back(std::make_shared<HandDevice>());
      return devices.back();
    };
  }

  tavlo_host::ManualLoop loop;
  tavlo_host::HostSessionMedia media{loop};
  std::vector<std::shared_ptr<HandDevice>> devices;
  // Made-up addresses that are only compared. Nothing may follow these pointers.
  TVUViewHandle* bankView = reinterpret_cast<TVUViewHandle*>(0x10);
  TVUViewHandle* codeView = reinterpret_cast<TVUViewHandle*>(0x20);
};

TEST_F(SessionMediaTest, RecordRequestsReachTheBankBehindTheirView) {
  EXPECT_FALSE(media.previewWork());
  // A view without a bank starts nothing, and no device is even made.
  media.answerRecord(codeView, "start");
  EXPECT_TRUE(devices.empty());
  EXPECT_FALSE(media.recorder.running());

  media.answerRecord(bankView, "start");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]->starts, 1);
  // Frames keep coming while the device has not even opened.
  EXPECT_TRUE(media.previewWork());
  devices[0]->deliver(std::vector<float>(441, 0.5f), 1, 44100);
  // previewWork() pumps as well as answers: the 441 frames are fed without a direct call to the
  // recorder.
  EXPECT_TRUE(media.previewWork());
  EXPECT_EQ(media.recorder.framesFed(), 441);

  // A word that is neither start nor stop changes nothing.
  media.answerRecord(bankView, "pause");
  EXPECT_TRUE(media.recorder.running());
  // Stop works from any view, even one without a bank, while start needs the bank behind its view.
  media.answerRecord(codeView, "stop");
  EXPECT_EQ(devices[0]->stops, 1);
  EXPECT_FALSE(media.previewWork());
}

// SDL's disk driver as the microphone: it records from a file.
class DiskMicrophoneTest : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    recording = path("input.raw");
    for (std::size_t i = 0; i < known.size(); ++i) known[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.5f;
    // The samples go out as raw floats. The unnamed stream closes at the end of the statement, so
    // the file is complete before a microphone opens it.
    std::ofstream(recording, std::ios::binary)
        .write(reinterpret_cast<const char*>(known.data()), static_cast<std::streamsize>(known.size() * sizeof(float)));
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", recording.c_str(), 1);
    // The disk driver cannot say its own format; these are what SDL then picks.
    ::setenv("SDL_AUDIO_FREQUENCY", "44100", 1);
    ::setenv("SDL_AUDIO_CHANNELS", "1", 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so later tests must not find the disk driver
    // still chosen.
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILEIN", "SDL_AUDIO_FREQUENCY", "SDL_AUDIO_CHANNELS"}) {
      ::unsetenv(name);
    }
    HostScratch::TearDown();
  }

  std::string recording;
  std::vector<float> known = std::vector<float>(4096);
  tavlo_host::ManualLoop loop;
};

TEST_F(DiskMicrophoneTest, AStopBeforeTheInputOpensOpensNothing) {
  EXPECT_TRUE(tavlo_host::HostMicrophone::available());
  tavlo_host::HostMicrophone microphone(loop);
  int opens = 0;
  microphone.start([](std::vector<float>, int, double) {}, [&opens](std::optional<HostMicError>) { ++opens; });
  // start() leaves the opening to the loop. A stop before the loop turns cancels it, so neither
  // callback runs.
  microphone.stop();
  loop.advance(0);
  EXPECT_EQ(opens, 0);
  EXPECT_FALSE(microphone.isOpen());

  // Set to an error beforehand, so an empty value at the end must have been written by the
  // callback.
  std::optional<HostMicError> outcome = HostMicError::denied;
  microphone.start([](std::vector<float>, int, double) {}, [&](std::optional<HostMicError> given) {
    ++opens;
    outcome = given;
  });
  EXPECT_FALSE(microphone.isOpen());
  loop.advance(0);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(outcome, std::nullopt);
  EXPECT_TRUE(microphone.isOpen());
  microphone.stop();
  EXPECT_FALSE(microphone.isOpen());
}

TEST_F(DiskMicrophoneTest, AnInputThatCannotOpenFailsTheTakeOnce) {
  ::setenv("SDL_DISKAUDIOFILEIN", path("missing.raw").c_str(), 1);
  tvu::sound::SoundBank bank;
  bank.take.begin();
  tavlo_host::HostSessionMedia media(loop);
  media.soundBank = [&bank](TVUViewHandle*) { return reinterpret_cast<TVUSoundBank*>(&bank); };
  // The view may be null here because this soundBank gives the same bank for any view.
  media.answerRecord(nullptr, "start");
  loop.advance(0);
  // The loop has turned and the opening has failed, but the take learns of it only when
  // previewWork() pumps. That call then answers false, as the recorder has stopped.
  EXPECT_EQ(bank.take.state, Take::kRecording);
  EXPECT_FALSE(media.previewWork());
  EXPECT_EQ(bank.take.state, Take::kNoMicrophone);
  EXPECT_FALSE(media.recorder.running());
}

TEST_F(DiskMicrophoneTest, ARecordingHoldsTheSamplesTheInputDelivered) {
  tvu::sound::SoundBank bank;
  bank.take.begin();
  tavlo_host::HostSessionMedia media(loop);
  media.soundBank = [&bank](TVUViewHandle*) { return reinterpret_cast<TVUSoundBank*>(&bank); };
  media.answerRecord(nullptr, "start");
  // The input opens on this turn of the loop; before it no samples can arrive.
  loop.advance(0);
  for (int pump = 0; pump < 10; ++pump) {
    // Each round waits for something in the queue, so none of the ten pumps is an empty one.
    ASSERT_TRUE(tavlo_host_test::waitFor([&media] { return media.recorder.queuedSeconds() > 0; }));
    EXPECT_TRUE(media.previewWork());
  }
  media.answerRecord(nullptr, "stop");
  EXPECT_FALSE(media.recorder.running());
  ASSERT_GE(bank.take.samples.size(), known.size());
  // Only the known samples are compared, since the take may run on past them. The input is mono at
  // the rate it was written for, so sample i of the take is sample i of the file.
  for (std::size_t i = 0; i < known.size(); ++i) ASSERT_FLOAT_EQ(bank.take.samples[i], known[i]) << i;
  EXPECT_EQ(bank.take.inputRate, 44100u);
}

}  // namespace
