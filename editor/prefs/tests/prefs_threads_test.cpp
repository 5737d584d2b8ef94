// The audio thread's reads of the mirrors while the main thread changes the
// preferences and the active flag (run under ThreadSanitizer by ./dev tsan).
#include <atomic>
#include <thread>

#include "editor/prefs/tests/prefs_fixture.h"

namespace tvu::prefs {
namespace {

using PrefsThreads = PrefsTest;

constexpr int kChanges = 2000;

TEST_F(PrefsThreads, TheAudioThreadReadsMirrorsWhileTheMainThreadWrites) {
  std::atomic<bool> started{false};
  std::atomic<bool> done{false};
  std::atomic<int> outOfRange{0};
  std::atomic<int> muted{0};
  std::thread audio([&] {
    started.store(true);
    while (!done.load()) {
      const float volume = gameVolume();
      if (volume < 0.0f || volume > 1.0f) outOfRange.fetch_add(1);
      if (muteGame()) muted.fetch_add(1);
    }
  });
  while (!started.load()) std::this_thread::yield();
  for (int i = 0; i < kChanges; ++i) {
    set(kRowGameVolume, i % 101);
    set(kRowMuteInBackground, i % 2);
    setAppActive(i % 3 != 0);
  }
  setAppActive(false);
  set(kRowMuteInBackground, 1);
  // Wait until the audio thread has seen the final state: muted in the background.
  const int mutedBefore = muted.load();
  while (muted.load() == mutedBefore) std::this_thread::yield();
  done.store(true);
  audio.join();
  EXPECT_EQ(outOfRange.load(), 0);
  EXPECT_EQ(gameVolume(), static_cast<float>((kChanges - 1) % 101) / 100.0f);
}

}  // namespace
}  // namespace tvu::prefs
