// base64, the operation text writer and reader, the envelope, UUID texts and id order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/base/operation_text.h"
#include "editor/base/uuids.h"

namespace tvu::ops {
namespace {

// Tests the text form in which operations are stored: base64 for raw bytes, a writer that builds a
// JSON array, and a reader that takes its elements back in the same order. The reader has a sticky
// ok flag: a failed read returns a zero or empty value and clears it. Envelopes wrap one operation
// with its tag, label and sequence number, and a log numbers them. The last tests cover UUID texts
// and the check for ids counting from 1.
TEST(Base64, EncodesWithPaddingAndDecodesSkippingOtherCharacters) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // The last case yields both / and + and has a zero byte inside, so its length is given
  // explicitly.
  const Case cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {std::string("\xFF\x00\xFE", 3), "/wD+"}};
  for (const Case& c : cases) {
    EXPECT_EQ(base64(c.bytes.data(), c.bytes.size()), c.text);
    const std::vector<uint8_t> back = unbase64(c.text);
    EXPECT_EQ(std::string(back.begin(), back.end()), c.bytes);
  }
  const std::vector<uint8_t> wrapped = unbase64("TW\r\nFu\nTQ==\n");
  EXPECT_EQ(std::string(wrapped.begin(), wrapped.end()), "ManM");
  // Three characters carry 18 bits: two whole bytes and 2 bits over.
  EXPECT_EQ(unbase64("TWF"), (std::vector<uint8_t>{'M', 'a'}));  // leftover bits dropped
}

TEST(OperationText, WriterElements) {
  Writer w;
  // f32 writes the float's bit pattern as an integer; 1.0f is 0x3F800000, or 1065353216.
  w.u(1).str("").open().f32(1.0f).close();
  EXPECT_EQ(w.finish(), "[1,\"\",[1065353216]]");

  Writer all;
  const uint8_t raw[] = {1, 2, 3};
  // JSON has no infinity, so it is written as null, and so is an empty raw text, which would
  // otherwise leave a gap between commas.
  all.i(-5).f(0.1).f(INFINITY).str("a\"b").bytes(raw, 3).raw("{\"k\":[1]}").raw("").open().close().u(UINT64_MAX);
  EXPECT_EQ(all.finish(), "[-5,0.10000000000000001,null,\"a\\\"b\",\"AQID\",{\"k\":[1]},null,[],18446744073709551615]");
}

TEST(OperationText, ReaderRoundTripAndNesting) {
  Writer w;
  const uint8_t raw[] = {0, 255, 7};
  w.u(42).i(-7).f(2.5).f32(-0.0f).str("t\n").bytes(raw, 3).open().u(1).u(2).u(3).close().u(9);
  Reader r(w.finish());
  ASSERT_TRUE(r.ok);
  // The nested array counts as one element.
  EXPECT_EQ(r.left(), 8u);
  EXPECT_EQ(r.u(), 42u);
  EXPECT_EQ(r.i(), -7);
  EXPECT_EQ(r.f(), 2.5);
  const float negativeZero = r.f32();
  // Checked by sign bit because -0.0 compares equal to 0.0; the bit pattern carries the sign
  // through.
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(r.str(), "t\n");
  EXPECT_EQ(r.bytes(), (std::vector<uint8_t>{0, 255, 7}));
  ASSERT_TRUE(r.open());
  EXPECT_EQ(r.left(), 3u);
  EXPECT_EQ(r.u(), 1u);
  r.close();  // skips 2 and 3
  EXPECT_EQ(r.u(), 9u);
  EXPECT_EQ(r.left(), 0u);
  r.close();  // never leaves the root
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.u(), 0u);  // past the end
  EXPECT_FALSE(r.ok);
}

TEST(OperationText, ReaderFailures) {
  Reader notArray("{\"a\":1}");
  EXPECT_FALSE(notArray.ok);
  EXPECT_EQ(notArray.u(), 0u);
  EXPECT_EQ(notArray.str(), "");
  EXPECT_FALSE(notArray.open());
  EXPECT_EQ(notArray.left(), 0u);

  struct Case {
    const char* text;
    int (*read)(Reader&);  // gives 1 when the read returned a zero value
  };
  // Numbers must fit the type read: 1e19 fits 64 unsigned bits but not signed ones, and 4294967296
  // is one past the largest 32-bit pattern. The other cases ask for the wrong kind of element.
  const Case cases[] = {
      {"[1e300]", [](Reader& r) { return int(r.u() == 0); }},
      {"[-1]", [](Reader& r) { return int(r.u() == 0); }},
      {"[1e19]", [](Reader& r) { return int(r.i() == 0); }},
      {"[-1e19]", [](Reader& r) { return int(r.i() == 0); }},
      {"[4294967296]", [](Reader& r) { return int(r.f32() == 0.0f); }},
      {"[\"1\"]", [](Reader& r) { return int(r.u() == 0); }},
      {"[1]", [](Reader& r) { return int(r.str().empty()); }},
      {"[1]", [](Reader& r) { return int(!r.open()); }},
      {"[[]]", [](Reader& r) { return int(r.f() == 0); }},
  };
  for (const Case& c : cases) {
    Reader r(c.text);
    // The text itself parses, so the failure below comes from the read alone.
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(c.read(r), 1) << c.text;
    EXPECT_FALSE(r.ok) << c.text;
  }
  // Fractions are cut toward zero. The last number is 2^64 - 2048, the largest double below 2^64.
  Reader inRange("[1.9, -1.9, 18446744073709549568]");
  EXPECT_EQ(inRange.u(), 1u);
  EXPECT_EQ(inRange.i(), -1);
  EXPECT_EQ(inRange.u(), 18446744073709549568u);
  EXPECT_TRUE(inRange.ok);
}

TEST(OperationText, EnvelopeRoundTrip) {
  const Envelope e{3, "label", 7, "[1,2]", ""};
  const std::string text = encodeEnvelope(e);
  // An empty extra is left out, giving four elements instead of five.
  EXPECT_EQ(text, "[3,\"label\",7,[1,2]]");
  Envelope back;
  ASSERT_TRUE(decodeEnvelope(text, back));
  EXPECT_EQ(back.tag, 3);
  EXPECT_EQ(back.label, "label");
  EXPECT_EQ(back.seq, 7u);
  EXPECT_EQ(back.op, "[1,2]");
  EXPECT_EQ(back.extra, "");

  Envelope withExtra;
  ASSERT_TRUE(decodeEnvelope(encodeEnvelope({1, "l", 2, "[ 1 , \"x\" ]", "more"}), withExtra));
  // The operation is written anew from its parsed form, so the spaces are gone.
  EXPECT_EQ(withExtra.op, "[1,\"x\"]");
  EXPECT_EQ(withExtra.extra, "more");

  Envelope untouched{9, "keep", 9, "[9]", ""};
  // In turn: an operation that is not an array, no operation, an extra that is not a text, and no
  // JSON at all. A failed decode leaves the target's label as it was.
  for (const char* bad : {"[1,\"l\",2,3]", "[1,\"l\",2]", "[1,\"l\",2,[],4]", "nonsense"}) {
    EXPECT_FALSE(decodeEnvelope(bad, untouched)) << bad;
  }
  EXPECT_EQ(untouched.label, "keep");

  OpLog log{5, "doc", 10, {}};
  // Append returns the number the entry was given, then moves next on by one.
  EXPECT_EQ(log.append("[1]"), 10u);
  EXPECT_EQ(log.append("[2]"), 11u);
  EXPECT_EQ(log.next, 12u);
  EXPECT_EQ(encodeEnvelope(log.entries[1]), "[5,\"doc\",11,[2]]");
}

TEST(Uuids, SeededSequence) {
  Uuids ids{0};
  EXPECT_EQ(ids.take(), "E220A839-7B1D-4DAF-AE78-9E6AA1B965F4");
  EXPECT_EQ(ids.take(), "06C45D18-8009-454F-B88B-B8A8724C81EC");
  Uuids a{12345}, b{12345};
  for (int i = 0; i < 50; ++i) {
    const std::string text = a.take();
    EXPECT_EQ(text, b.take());
    ASSERT_EQ(text.size(), 36u);
    // With groups of 8, 4, 4, 4 and 12 digits, index 14 is the version digit and index 19 the
    // variant digit.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
  }
}

TEST(Uuids, IdsFollowOrder) {
  EXPECT_TRUE(idsFollowOrder({1, 2, 3}));
  EXPECT_TRUE(idsFollowOrder({}));
  EXPECT_FALSE(idsFollowOrder({2, 3}));
  EXPECT_FALSE(idsFollowOrder({1, 3}));
  EXPECT_FALSE(idsFollowOrder({0}));
}

}  // namespace
}  // namespace tvu::ops
