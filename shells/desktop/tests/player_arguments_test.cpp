// The command line and the frame pacing of the main loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/frame_pacing.h"
#include "shells/desktop/player_arguments.h"

namespace {

// Covers the parsing of the command line and the sleep that paces the main loop. parse puts a
// program name in front of the words, as argv has one, and asks for no error text. Accepted lines
// are compared as whole PlayerArguments values. Refused ones call the parser directly, because
// they also check the message it writes.
std::optional<PlayerArguments> parse(std::vector<const char*> words) {
  words.insert(words.begin(), "tavlo-player");
  return parsePlayerArguments(static_cast<int>(words.size()), words.data());
}

TEST(PlayerArguments, OptionsAreReadInAnyOrder) {
  EXPECT_EQ(parse({}), PlayerArguments{});
  EXPECT_EQ(parse({"--ticks", "90"}), (PlayerArguments{90, "", ""}));
  EXPECT_EQ(parse({"--screenshot", "out.png", "--ticks", "5"}), (PlayerArguments{5, "out.png", ""}));
  // The largest 32-bit unsigned value is accepted; the next number up is among the refused ones
  // below.
  EXPECT_EQ(parse({"--ticks", "4294967295"}), (PlayerArguments{4294967295u, "", ""}));
  // Without --ticks the count is 0, a value that cannot be given by hand since "--ticks 0" is
  // refused.
  EXPECT_EQ(parse({"g/game.tavlo"}), (PlayerArguments{0, "", "g/game.tavlo"}));
  EXPECT_EQ(parse({"--ticks", "3", "other.tavlo", "--screenshot", "s.png"}), (PlayerArguments{3, "s.png", "other.tavlo"}));
}

TEST(PlayerArguments, AnythingElseIsAUsageErrorThatNamesTheArgument) {
  const struct {
    std::vector<const char*> words;
    std::string wrong;
  } refused[] = {
      {{"--ticks"}, "--ticks needs a value"},
      {{"--ticks", "0"}, "--ticks needs a whole number of at least 1, not '0'"},
      {{"--ticks", "-3"}, "--ticks needs a whole number of at least 1, not '-3'"},
      {{"--ticks", "+3"}, "--ticks needs a whole number of at least 1, not '+3'"},
      {{"--ticks", "3x"}, "--ticks needs a whole number of at least 1, not '3x'"},
      {{"--ticks", ""}, "--ticks needs a whole number of at least 1, not ''"},
      {{"--ticks", "4294967296"}, "--ticks needs a whole number of at least 1, not '4294967296'"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", ""}, "--screenshot needs a FILE"},
      {{"a.tavlo", "b.tavlo"}, "one game is played, not also 'b.tavlo'"},
      {{"--fullscreen", "1"}, "unknown option '--fullscreen'"},
      {{""}, "the GAME.tavlo to play is an empty name"},
  };
  for (const auto& c : refused) {
    std::vector<const char*> words = c.words;
    words.insert(words.begin(), "tavlo-player");
    std::string wrong;
    EXPECT_EQ(parsePlayerArguments(static_cast<int>(words.size()), words.data(), &wrong), std::nullopt) << c.wrong;
    EXPECT_EQ(wrong, c.wrong);
  }
}

TEST(FramePacing, AnIterationLastsThirtyThreeMilliseconds) {
  struct Case {
    std::uint32_t elapsed, sleep;
  };
  // The sleep is what remains of 33 ms, so 5 elapsed leaves 28. From 33 on it must be 0, as an
  // unsigned 33 - 40 would wrap to a huge wait.
  for (const Case& c : {Case{5, 28}, Case{32, 1}, Case{33, 0}, Case{40, 0}, Case{0, 33}}) {
    EXPECT_EQ(frameSleepMs(c.elapsed), c.sleep) << c.elapsed;
  }
}

}  // namespace
