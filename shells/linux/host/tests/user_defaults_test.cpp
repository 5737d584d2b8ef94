// The user defaults: every kind of value across a reload, the file's JSON, a
// file that does not parse, and writes held to one per interval.
#include "shells/linux/host/user_defaults.h"

#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;
using Defaults = tavlo_host_test::HostScratch;

TEST_F(Defaults, EveryKindSurvivesAReload) {
  const std::string file = path("config/tavlo/defaults.json");
  ManualLoop loop;
  // In base64 the bytes 00 01 FF give "AAH/" and the lone 61 gives "YQ==", which is the text
  // expected in the file below. The zero byte shows that the blob is not cut short as a C string
  // would be.
  const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 'a'};
  {
    UserDefaults defaults(file, loop);
    defaults.set("flag", true);
    // This sum is not exactly 0.3, so it comes back equal only if the number is written with all
    // 17 significant digits.
    defaults.set("scale", 0.1 + 0.2);
    defaults.set("name", std::string("Caf\u00E9 \"quoted\"\n"));
    defaults.set("blob", DefaultBytes{bytes});
    defaults.set("recent", std::vector<std::string>{"/a", "/b c"});
    defaults.set("gone", 1.0);
    defaults.remove("gone");
    // JSON has no form for infinity, so this value must not reach the file, where it could spoil
    // the other members.
    defaults.set("bad", std::numeric_limits<double>::infinity());
    EXPECT_TRUE(defaults.flush());
  }
  UserDefaults reloaded(file, loop);
  EXPECT_EQ(reloaded.boolean("flag"), true);
  EXPECT_EQ(reloaded.number("scale"), 0.1 + 0.2);
  EXPECT_EQ(reloaded.text("name"), "Caf\u00E9 \"quoted\"\n");
  EXPECT_EQ(reloaded.bytes("blob"), bytes);
  EXPECT_EQ(reloaded.texts("recent"), (std::vector<std::string>{"/a", "/b c"}));
  EXPECT_EQ(reloaded.value("gone"), nullptr);
  EXPECT_EQ(reloaded.value("bad"), nullptr);
  // The getters do not convert: a stored true is not read as the number 1.
  EXPECT_EQ(reloaded.number("flag"), std::nullopt);
  EXPECT_EQ(read(file), "{\"blob\":{\"base64\":\"AAH/YQ==\"},\"flag\":true,\"name\":\"Caf\u00E9 \\\"quoted\\\"\\n\","
                        "\"recent\":[\"/a\",\"/b c\"],\"scale\":0.30000000000000004}");
}

// A member of an unsupported form is dropped alone, and the rest are kept. A list must hold only
// strings, and a base64 object must have valid text and no second member, so only "ok" is left.
TEST(DefaultsJson, MembersOfAnyOtherFormAreLeftOut) {
  const auto values = parseDefaultsJson(
      "{\"ok\":1,\"nul\":null,\"mixed\":[\"a\",1],\"obj\":{\"x\":1},\"b64\":{\"base64\":\"no!\"},"
      "\"two\":{\"base64\":\"AA==\",\"x\":1}}");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->size(), 1u);
  EXPECT_EQ(values->at("ok"), DefaultValue(1.0));
  // Text that is not exactly one JSON object fails as a whole, which callers can tell from an
  // object with no usable members.
  for (const char* text : {"[1]", "{", "", "{\"a\":1} x"}) EXPECT_FALSE(parseDefaultsJson(text)) << text;
}

TEST_F(Defaults, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string file = path("defaults.json");
  put(file, "{\"flag\": tru");
  ManualLoop loop;
  UserDefaults defaults(file, loop);
  EXPECT_EQ(defaults.value("flag"), nullptr);
  EXPECT_EQ(read(file + ".unreadable"), "{\"flag\": tru");
  // The bad file is moved, not copied, so the next flush writes a new file and the old bytes
  // survive under the other name.
  EXPECT_FALSE(exists(file));
  defaults.set("flag", false);
  EXPECT_TRUE(defaults.flush());
  EXPECT_EQ(read(file), "{\"flag\":false}");
}

TEST_F(Defaults, ABurstOfSetsWritesAtMostOncePerInterval) {
  const std::string file = path("defaults.json");
  ManualLoop loop;
  UserDefaults defaults(file, loop);
  std::string last;
  // A write is seen at the end of the step it happened in.
  constexpr double kStep = 0.01;
  std::vector<double> writes;
  // A hundred sets, one per step of 0.01, spread the burst over one second of the loop's time.
  for (int i = 0; i < 100; ++i) {
    defaults.set("count", static_cast<double>(i));
    loop.advance(kStep);
    const std::string now = read(file);
    if (now != last) writes.push_back(loop.now());
    last = now;
  }
  // The last sets may still be waiting for their interval to end; this lets the held write happen,
  // so the file ends with 99.
  loop.advance(1);
  EXPECT_EQ(read(file), "{\"count\":99}");
  // With fewer than two writes the loop below would compare nothing and pass.
  ASSERT_GE(writes.size(), 2u);
  for (std::size_t i = 1; i < writes.size(); ++i) {
    // A write is noted up to one step after it happened, so a gap can look one step too short. The
    // 1e-9 covers rounding in the summed times.
    EXPECT_GE(writes[i] - writes[i - 1], kDefaultsWriteInterval - kStep - 1e-9) << i;
  }
  EXPECT_LE(writes.size(), 5u);
}

}  // namespace
