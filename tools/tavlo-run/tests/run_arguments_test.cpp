// The runner's command line.
#include "tools/tavlo-run/run_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo_run {
namespace {

// Parses command lines given as word lists and checks the two possible outcomes: filled-in
// arguments, or none and an error text that names the offending word. This helper takes a vector
// by value so that a test can pass a braced list; the words are views of string literals, which
// outlive the call.
ParsedArguments parse(std::vector<std::string_view> arguments) { return parseRunArguments(arguments); }

TEST(RunArguments, TakesTheProjectAndEveryOptionInAnyOrder) {
  const ParsedArguments bare = parse({"game"});
  // Fatal, because the lines below dereference the result.
  ASSERT_TRUE(bare.arguments);
  EXPECT_EQ(bare.arguments->project, "game");
  EXPECT_EQ(bare.arguments->ticks, 30u);
  EXPECT_EQ(bare.arguments->tickLimit, 10.0);
  // None of the four file and folder options may be set by default; one that is makes the whole
  // expression true.
  EXPECT_FALSE(bare.arguments->input || bare.arguments->frames || bare.arguments->audio || bare.arguments->storage);

  // The project stands between options here, so it is recognized by not being an option or an
  // option's value.
  const ParsedArguments full = parse({"--frames", "f.jsonl", "--ticks", "300", "game", "--input", "in.txt", "--audio",
                                      "a.wav", "--storage", "saves"});
  ASSERT_TRUE(full.arguments) << full.error;
  EXPECT_EQ(full.arguments->project, "game");
  EXPECT_EQ(full.arguments->ticks, 300u);
  EXPECT_EQ(full.arguments->input, "in.txt");
  EXPECT_EQ(full.arguments->frames, "f.jsonl");
  EXPECT_EQ(full.arguments->audio, "a.wav");
  EXPECT_EQ(full.arguments->storage, "saves");
  EXPECT_EQ(parse({"game", "--ticks", "0"}).arguments->ticks, 0u);
  // The largest value 32 bits can hold; one more is refused in the table below.
  EXPECT_EQ(parse({"game", "--ticks", "4294967295"}).arguments->ticks, 4294967295u);
  EXPECT_EQ(parse({"game", "--tick-limit", "0"}).arguments->tickLimit, 0.0);
  EXPECT_EQ(parse({"--tick-limit", "1.5", "game"}).arguments->tickLimit, 1.5);
}

TEST(RunArguments, WrongCommandLinesSayWhy) {
  // An option takes the word after it, so in "--ticks 5" the 5 is not a project. An empty value
  // counts as a missing one. Numbers must use up the whole word, which rules out "10x" and "2s",
  // and a time limit must be finite, which rules out "inf". A repeated option is refused even when
  // both of its values are good.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{}, "no project folder given"},
      {{"--ticks", "5"}, "no project folder given"},
      {{"game", "other"}, "one project folder only; 'other' is a second"},
      {{"game", "--speed", "2"}, "unknown option '--speed'"},
      {{"game", "--frames"}, "--frames needs a value"},
      {{"game", "--frames", ""}, "--frames needs a value"},
      {{"game", "--audio", "a.wav", "--audio", "b.wav"}, "--audio is given twice"},
      {{"game", "--ticks", "1", "--ticks", "2"}, "--ticks is given twice"},
      {{"game", "--ticks", "-1"}, "--ticks needs a whole number from 0 to 4294967295, not '-1'"},
      {{"game", "--ticks", "10x"}, "--ticks needs a whole number from 0 to 4294967295, not '10x'"},
      {{"game", "--ticks", "4294967296"}, "--ticks needs a whole number from 0 to 4294967295, not '4294967296'"},
      {{"game", "--tick-limit", "-1"}, "--tick-limit needs a number of seconds, 0 or more, not '-1'"},
      {{"game", "--tick-limit", "inf"}, "--tick-limit needs a number of seconds, 0 or more, not 'inf'"},
      {{"game", "--tick-limit", "2s"}, "--tick-limit needs a number of seconds, 0 or more, not '2s'"},
      {{"game", "--tick-limit", "1", "--tick-limit", "2"}, "--tick-limit is given twice"},
  };
  for (const auto& c : cases) {
    // The case already holds a vector, so the parser is called without the helper.
    const ParsedArguments parsed = parseRunArguments(c.arguments);
    EXPECT_FALSE(parsed.arguments) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace tavlo_run
