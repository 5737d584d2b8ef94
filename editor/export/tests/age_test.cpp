// The age gate: thresholds and country codes, the state text, and recording the
// platform signal and the person's own answer.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "editor/capi/tvu_age.h"
#include "editor/export/age.h"

namespace {

namespace age = tvu::age;

// Tests the age gate at two levels: functions that work on the values passed in, and C calls that
// change one recorded state. Tests of the second kind use the Age fixture, since that state
// outlives a test. In a statement's kind and in what judged returns, 1 means younger, 2 means over
// and 0 undecided. The country sets the threshold a statement is judged against, and tvu_age_state
// gives signal, box and country as one text to compare.
class Age : public ::testing::Test {
 protected:
  void SetUp() override { age::reset(); }
  void TearDown() override { age::reset(); }
};

TEST(AgeTable, ThresholdsOfCountryCodes) {
  struct Case {
    const char* country;
    unsigned threshold;
  };
  // Two and three letters in either case reach the same threshold. Input that is no such code,
  // like null, "1A" or the four letters of "DEUX", gets 16, the highest threshold in this table.
  const Case cases[] = {{"de", 16}, {"DE", 16}, {"deu", 16}, {"US", 13}, {"USA", 13}, {"PRT", 13}, {"GBR", 13},
                        {"", 16},   {nullptr, 16}, {"1A", 16}, {"AT", 14}, {"cze", 15}, {"SK", 16}, {"DEUX", 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(age::threshold(c.country), c.threshold) << (c.country ? c.country : "null");
  }
}

TEST(AgeTable, CountryCodesAndTheCountryOfALanguage) {
  EXPECT_EQ(age::countryCode("aut"), "AT");
  // Not every three-letter code is shortened: "aut" becomes AT, but "usa" is just put in capitals.
  EXPECT_EQ(age::countryCode("usa"), "USA");
  EXPECT_EQ(age::countryCode("zz"), "ZZ");
  EXPECT_EQ(age::countryCode("d1"), "");
  EXPECT_EQ(age::countryCode("de1"), "");
  struct Case {
    const char* tag;
    const char* country;
  };
  // The region is found behind a script part, as in "zh-Hans-TW". A numeric region such as 419 is
  // no country and gives an empty text.
  const Case cases[] = {{"en_GB", "GB"}, {"zh-Hans-TW", "TW"}, {"de-at", "AT"}, {"es-419", ""},
                        {"fr", ""},      {"zh-Hans", ""},      {nullptr, ""},   {"en-", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(age::countryOfLanguage(c.tag), c.country) << (c.tag ? c.tag : "null");
  }
}

TEST(AgeText, ReadsAndWritesBack) {
  EXPECT_EQ(age::format(age::parse("box=over@16;country=deu")), "box=over@16;country=DE");
  const age::State signal = age::parse("signal=apple:younger@13");
  EXPECT_EQ(signal.signal.kind, 1);
  EXPECT_EQ(signal.signal.age, 13u);
  EXPECT_EQ(signal.signalSource, 1);
  EXPECT_EQ(age::format(signal), "signal=apple:younger@13");
  // An unknown source leaves no kind, and an unknown word in the next line leaves no source: a
  // half that can be read is not recorded alone.
  EXPECT_EQ(age::parse("signal=google:younger@13").signal.kind, 0);
  EXPECT_EQ(age::parse("signal=apple:older@13").signalSource, 0);
  EXPECT_EQ(age::format(age::parse(nullptr)), "");
  // The part that cannot be read is skipped, and the later of two countries wins.
  EXPECT_EQ(age::parse("country=se;junk;country=nl").country, "NL");

  // An age runs from 1 to 99 and must end its part, so "16x" is refused as a whole instead of
  // being read as 16.
  for (const char* bad : {"box=older@16", "box=over@0", "box=over@100", "box=over@16x", "box=over@", "box=over16"}) {
    EXPECT_EQ(age::parse(bad).box.kind, 0) << bad;
  }
  const age::State edge = age::parse("box=over@99");
  EXPECT_EQ(edge.box.kind, 2);
  EXPECT_EQ(edge.box.age, 99u);
}

TEST(AgeText, JudgingOneStatement) {
  EXPECT_EQ(age::judged({1, 13}, 16), 1) << "younger than 13 is younger than 16";
  EXPECT_EQ(age::judged({2, 13}, 16), 0) << "over 13 says nothing against 16";
  EXPECT_EQ(age::judged({2, 16}, 13), 2);
  // Someone younger than 16 may be 14 or 12, so this says nothing about 13.
  EXPECT_EQ(age::judged({1, 16}, 13), 0);
  EXPECT_EQ(age::judged({0, 0}, 13), 0);
}

TEST_F(Age, TheSignalDecidesOnlyOutsideTheThreshold) {
  tvu_age_set_country("DE");
  const unsigned start = tvu_age_generation();
  // The threshold is 16 and the range 13 to 17 lies across it, so nothing is decided. The next
  // call's upper bound of 12 would decide, but its source 2 is not taken.
  tvu_age_set_signal(1, 13, 17);
  tvu_age_set_signal(2, -1, 12);
  EXPECT_EQ(tvu_age_generation(), start);
  EXPECT_STREQ(tvu_age_state(), "country=DE");
  EXPECT_EQ(tvu_age_signal_wanted(), 1);

  tvu_age_set_signal(1, 16, -1);
  EXPECT_STREQ(tvu_age_state(), "signal=apple:over@16;country=DE");
  EXPECT_EQ(tvu_age_signal_wanted(), 0);

  // The statement is stored against the threshold, not the bound given: an upper bound of 12
  // becomes younger@16.
  tvu_age_set_signal(1, -1, 12);
  EXPECT_STREQ(tvu_age_state(), "signal=apple:younger@16;country=DE");
  EXPECT_EQ(tvu_age_generation(), start + 2);
  tvu_age_set_signal(1, -1, 12);
  EXPECT_EQ(tvu_age_generation(), start + 2) << "the same signal again changes nothing";
  EXPECT_EQ(tvu_age_younger(), 1);
  EXPECT_EQ(tvu_age_signal_wanted(), 1);
}

TEST_F(Age, TheBoxCannotOverruleAYoungerSignal) {
  tvu_age_set_country("DE");
  tvu_age_set_signal(1, -1, 12);
  EXPECT_EQ(tvu_age_box(1), 0);
  EXPECT_EQ(age::state().box.kind, 0);
}

TEST_F(Age, TheBoxStoresTheAnswerAgainstTheCurrentThreshold) {
  tvu_age_set_country("DE");
  EXPECT_EQ(tvu_age_box(1), 1);
  EXPECT_STREQ(tvu_age_state(), "box=over@16;country=DE");
  const unsigned after = tvu_age_generation();
  EXPECT_EQ(tvu_age_box(1), 1);
  EXPECT_EQ(tvu_age_generation(), after) << "the same answer again changes nothing";

  age::reset();
  tvu_age_set_country("DE");
  // Here 0 reports a younger answer that was stored, unlike the 0 for a box that a younger signal
  // overrules.
  EXPECT_EQ(tvu_age_box(0), 0);
  EXPECT_STREQ(tvu_age_state(), "box=younger@16;country=DE");
  EXPECT_EQ(tvu_age_younger(), 1);
}

TEST_F(Age, AnOverAnswerNoLongerDecidesInAStricterCountry) {
  tvu_age_set_country("SE");
  // Stored as over Sweden's threshold, which is lower than 16, so it decides nothing once the
  // country is Germany.
  ASSERT_EQ(tvu_age_box(1), 1);
  tvu_age_set_country("DE");
  EXPECT_EQ(tvu_age_younger(), 0);
  EXPECT_EQ(age::judged(age::state().box, tvu_age_threshold()), 0);
}

TEST_F(Age, GenerationsAndTheCountryCalls) {
  const unsigned start = tvu_age_generation();
  tvu_age_set_country("de");
  tvu_age_set_country("DEU");
  EXPECT_EQ(tvu_age_generation(), start + 1);
  EXPECT_STREQ(tvu_age_country(), "DE");
  EXPECT_EQ(tvu_age_threshold(), 16);
  tvu_age_set_state("country=SE");
  tvu_age_set_state("country=SE");
  // The two set_state calls count one step each although their text is the same, whereas repeating
  // a country above added none.
  EXPECT_EQ(tvu_age_generation(), start + 3);
  tvu_age_set_language_region("fr");
  EXPECT_STREQ(tvu_age_country(), "") << "a tag without a region clears the country";
  tvu_age_set_language_region("pt_PT");
  EXPECT_STREQ(tvu_age_country(), "PT");
  EXPECT_EQ(tvu_age_wanted(), 0);
}

TEST_F(Age, TwoThreadsReadTheirOwnTexts) {
  std::thread writer([] {
    for (int i = 0; i < 1000; ++i) {
      tvu_age_set_country(i % 2 ? "SE" : "DE");
      (void)tvu_age_box(true);
    }
  });
  std::string last;
  for (int i = 0; i < 1000; ++i) {
    const char* text = tvu_age_state();
    last = text;  // read whole while the other thread writes its own texts
    // Either country may be current at this moment, so the text is checked by a round trip and not
    // against a fixed value.
    EXPECT_EQ(age::format(age::parse(last.c_str())), last);
  }
  writer.join();
  EXPECT_NE(std::string(tvu_age_state()).find("country="), std::string::npos);
}

}  // namespace
