// The one UTF-8 encoder and lead-byte rule every library shares.
#include "script/values/utf8_form.h"

#include <gtest/gtest.h>

#include <string>

#include "test-support/utf8_cases.h"

namespace tavlo_script {
namespace {

TEST(Utf8Form, EncodesEachLengthAtItsBounds) {
  struct Case {
    std::uint32_t code_point;
    std::string bytes;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')}, {0x7F, "\x7F"},           {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},          {0x800, "\xE0\xA0\x80"},  {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0xE9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    append_utf8(out, c.code_point);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << c.code_point;
    // What the encoder writes is well formed and announced by its lead byte.
    EXPECT_EQ(well_formed_utf8_length(c.bytes, 0), c.bytes.size());
    EXPECT_EQ(utf8_lead_length(static_cast<unsigned char>(c.bytes[0])), c.bytes.size());
  }
}

TEST(Utf8Form, DecodesTheSharedCases) {
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) {
    std::size_t length = 0;
    const std::uint32_t code_point = decode_utf8(c.bytes, 0, &length);
    EXPECT_EQ(code_point == kNotUtf8 ? tavlo_test::kReplaced : code_point, c.codePoint) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(well_formed_utf8_length(c.bytes, 0), code_point == kNotUtf8 ? 0 : c.length) << c.name;
  }
}

TEST(Utf8Form, WritesALoneSurrogateInItsThreeByteForm) {
  std::string out;
  append_utf8(out, 0xD800);
  EXPECT_EQ(out, "\xED\xA0\x80");
  EXPECT_EQ(well_formed_utf8_length(out, 0), 0u);  // written as it is, yet not well formed
}

TEST(Utf8Form, LeadLengthOfBytesThatLeadNothingIsOne) {
  for (int byte : {0x80, 0xBF, 0xF8, 0xFF}) EXPECT_EQ(utf8_lead_length(static_cast<unsigned char>(byte)), 1u) << byte;
  EXPECT_EQ(utf8_lead_length(0xC0), 2u);  // an overlong lead still announces its length
  EXPECT_EQ(utf8_lead_length(0xF7), 4u);
}

}  // namespace
}  // namespace tavlo_script
