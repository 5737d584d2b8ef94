// The reported device and the game history's memory sizes.
#include "editor/prefs/tests/prefs_fixture.h"

namespace tvu::prefs {
namespace {

using PrefsDevice = PrefsTest;

constexpr uint64_t kGiB = uint64_t{1} << 30;

// Each setDevice call moves the counter by one, even when the report is identical, unlike set(),
// which leaves it alone for an unchanged value. Platform 7 is no known platform, so it reads back
// as the Mac while its memory is kept.
TEST_F(PrefsDevice, ReportingTheDeviceMovesTheCounter) {
  const uint32_t before = generation();
  setDevice(7, 8 * kGiB);
  EXPECT_EQ(devicePlatform(), kPlatformMac);
  EXPECT_EQ(deviceMemory(), 8 * kGiB);
  EXPECT_EQ(generation(), before + 1);
  setDevice(7, 8 * kGiB);  // the same report again
  EXPECT_EQ(generation(), before + 2);
}

TEST_F(PrefsDevice, RecommendedHistory) {
  struct Case {
    uint32_t platform;
    uint64_t memory;
    uint32_t megabytes;
  };
  // On the Mac the figure follows memory, 4 GiB giving 32 and 8 GiB giving 64, and stops at 128
  // even for 64 GiB. Zero memory still yields a size, the web gets 32 either way, and the unknown
  // platform 9 is treated as the Mac.
  const Case cases[] = {
      {kPlatformMac, 16 * kGiB, 128}, {kPlatformMac, 8 * kGiB, 64},  {kPlatformMac, 4 * kGiB, 32},
      {kPlatformIPad, 8 * kGiB, 32},  {kPlatformMac, 0, 64},         {kPlatformWeb, 0, 32},
      {kPlatformMac, 64 * kGiB, 128}, {kPlatformWeb, 16 * kGiB, 32}, {9, 16 * kGiB, 128},
      {kPlatformIPad, 0, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recommendedHistoryMB(c.platform, c.memory), c.megabytes) << c.platform << " " << c.memory;
  }
  setDevice(kPlatformMac, 8 * kGiB);
  EXPECT_EQ(recommendedHistoryMB(), 64u);
  EXPECT_EQ(historyMB(), 64u);  // automatic
  EXPECT_EQ(historyBudgetBytes(), uint64_t{64} << 20);
}

TEST_F(PrefsDevice, ChosenHistoryStaysUnderTheCeiling) {
  // The chosen 1024 stays stored and the ceiling is applied on reading, so the later move to the
  // Mac brings 1024 back without another set().
  setDevice(kPlatformIPad, 8 * kGiB);
  set(kRowHistoryMemory, 1024);
  EXPECT_EQ(historyCeilingMB(), 512u);
  EXPECT_EQ(historyMB(), 512u);
  setDevice(kPlatformMac, 8 * kGiB);
  EXPECT_EQ(historyMB(), 1024u);
  EXPECT_EQ(historyBudgetBytes(), uint64_t{1024} << 20);
}

TEST_F(PrefsDevice, HistoryStepsArePowersOfTwoUpToTheCeiling) {
  struct Case {
    uint32_t platform;
    uint32_t current;
    int32_t direction;
    uint32_t next;
  };
  // A current size between steps moves to the neighbouring power of two: 100 goes up to 128 or
  // down to 64. A size above the ceiling lands on it, so 1024 stepped down on the web gives 256,
  // not 512.
  const Case cases[] = {
      {kPlatformMac, 64, 1, 128},   {kPlatformMac, 100, 1, 128}, {kPlatformMac, 1024, 1, 1024},
      {kPlatformMac, 128, -1, 64},  {kPlatformMac, 100, -1, 64}, {kPlatformMac, 16, -1, 16},
      {kPlatformMac, 0, 1, 16},     {kPlatformWeb, 256, 1, 256}, {kPlatformWeb, 1024, -1, 256},
      {kPlatformMac, 2048, 0, 1024},
  };
  for (const Case& c : cases) {
    setDevice(c.platform, 0);
    EXPECT_EQ(historyStep(c.current, c.direction), c.next)
        << "platform " << c.platform << " from " << c.current << " direction " << c.direction;
  }
}

}  // namespace
}  // namespace tvu::prefs
