/*
 * Pins the JSON text written for a module interface: key order, indentation, number forms and
 * string escapes. One test extracts the interface from source text, and the others fill a
 * ModuleInterface by hand to reach values that are awkward to get from source. Those mostly pick
 * single lines by index, so they depend on the layout in which an empty section takes one line and
 * each function, component or setting has a line of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "script/front/interface_json.h"
#include "script/front/tests/extract_text.h"

namespace tavlo_script {
namespace {

// The line of the JSON text at `index` (from 0).
std::string line_of(const std::string& text, std::size_t index) {
  std::size_t start = 0;
  // Each round moves past one newline, so in "a\nb\nc" index 2 starts at 4. The index must exist:
  // when no newline is left, find gives npos, and npos + 1 is 0, the first line again.
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

Value int_value(std::int64_t i) {
  Value value;
  // The tag selects which member is read, so it must be set along with the value.
  value.tag = Tag::integer;
  value.i = i;
  return value;
}

Value float_value(double f) {
  Value value;
  value.tag = Tag::number;
  value.f = f;
  return value;
}

TEST(InterfaceJson, EmptyInterfaceIsEightLines) {
  EXPECT_EQ(interface_json(ModuleInterface{}),
            "{\n"
            "  \"doc\": \"\",\n"
            "  \"functions\": [],\n"
            "  \"components\": [],\n"
            "  \"settings\": [],\n"
            "  \"storage\": [],\n"
            "  \"uses\": []\n"
            "}\n");
}

TEST(InterfaceJson, WholeModuleLayout) {
  test::Extracted extracted(
      "'''Moves the \"hero\".'''\n"
      "SPEED: tune(0, 10, step=0.5) = 3  # Run speed\n"
      "GRID: tune() = False\n"
      "SLOT = 'save-1'\n"
      "component Hero:\n"
      "    hp: int\n"
      "    tag:\n"
      "def jump(height: float = 2.0) -> bool:\n"
      "    '''Jumps.\n\n    Only from the ground.\n    '''\n"
      "    return world.spawn() is not None\n"
      "def land():\n"
      "    storage.save(SLOT, 1)\n"
      "    e.Bag = {'items': []}\n");
  // The source shows what extraction adds before writing: SLOT is replaced by its text "save-1",
  // assigning a dict to e.Bag creates a component, a field without a type becomes "any", and
  // trailing comments become labels. The docstring loses its indentation. uses does not follow
  // source order, since world.spawn is called first but listed last.
  EXPECT_EQ(interface_json(extracted.interface),
            "{\n"
            "  \"doc\": \"Moves the \\\"hero\\\".\",\n"
            "  \"functions\": [\n"
            "    {\"name\": \"jump\", \"signature\": \"jump(height: float = 2.0) -> bool\", "
            "\"doc\": \"Jumps.\\n\\nOnly from the ground.\"},\n"
            "    {\"name\": \"land\", \"signature\": \"land()\", \"doc\": \"\"}\n"
            "  ],\n"
            "  \"components\": [\n"
            "    {\"name\": \"Hero\", \"fields\": {\"hp\": \"int\", \"tag\": \"any\"}},\n"
            "    {\"name\": \"Bag\", \"fields\": {\"items\": \"list\"}}\n"
            "  ],\n"
            "  \"settings\": [\n"
            "    {\"name\": \"SPEED\", \"kind\": \"number\", \"min\": 0, \"max\": 10, \"step\": 0.5, \"default\": 3, "
            "\"label\": \"Run speed\"},\n"
            "    {\"name\": \"GRID\", \"kind\": \"switch\", \"default\": false, \"label\": \"\"}\n"
            "  ],\n"
            "  \"storage\": [\"save-1\"],\n"
            "  \"uses\": [\"storage.save\", \"world.spawn\"]\n"
            "}\n");
}

TEST(InterfaceJson, ComponentWithoutFieldsAndEveryDefaultTag) {
  ModuleInterface interface;
  interface.components.push_back(InterfaceComponent{"Tag", {}});
  // A Value left as constructed is written as null, and so is a vec2.
  Value none;
  Value vector;
  vector.tag = Tag::vec2;
  Value yes;
  yes.tag = Tag::boolean;
  yes.b = true;
  // The second member is the kind: 0 writes "number" with its range, 1 writes "switch" and leaves
  // min, max and step out. Setting A's default is -(2^53 + 1), which a double cannot hold, so a
  // detour through double would print a last digit of 2 instead of 3.
  interface.settings = {
      InterfaceSetting{"A", 0, 0, 10, 1, int_value(-9007199254740993), ""},
      InterfaceSetting{"B", 0, 0, 10, 1, float_value(2.0), ""},
      InterfaceSetting{"C", 0, 0, 10, 1, none, ""},
      InterfaceSetting{"D", 0, 0, 10, 1, vector, ""},
      InterfaceSetting{"E", 1, 0, 1, 1, yes, "on"},
  };
  const std::string json = interface_json(interface);
  EXPECT_EQ(line_of(json, 4), "    {\"name\": \"Tag\", \"fields\": {}}");
  EXPECT_EQ(line_of(json, 7),
            "    {\"name\": \"A\", \"kind\": \"number\", \"min\": 0, \"max\": 10, \"step\": 1, "
            "\"default\": -9007199254740993, \"label\": \"\"},");
  EXPECT_NE(line_of(json, 8).find("\"default\": 2, "), std::string::npos);
  EXPECT_NE(line_of(json, 9).find("\"default\": null, "), std::string::npos);
  EXPECT_NE(line_of(json, 10).find("\"default\": null, "), std::string::npos);
  EXPECT_EQ(line_of(json, 11), "    {\"name\": \"E\", \"kind\": \"switch\", \"default\": true, \"label\": \"on\"}");
}

// Numbers go through the setting's "min" member.
TEST(InterfaceJson, NumberForms) {
  struct Case {
    double number;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Whole numbers below 1e15 in size are written without point or exponent, and -0.0 loses its
  // sign. Other finite values get the digits needed to read back the same double, so 0.1 stays
  // short while 0.1 + 0.2 needs 17 digits. JSON has no infinity or NaN, so these become null.
  const Case cases[] = {
      {3.0, "3"},
      {-0.0, "0"},
      {-42.0, "-42"},
      {999999999999999.0, "999999999999999"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e15, "1e+15"},
      {-1e15, "-1e+15"},
      {1234567.5, "1234567.5"},
      {1e300, "1e+300"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {5e-324, "5e-324"},
      {1.5e-7, "1.5e-07"},
      {inf, "null"},
      {-inf, "null"},
      {std::nan(""), "null"},
  };
  for (const Case& c : cases) {
    ModuleInterface interface;
    // The same number is stored as min and as default, so both ways to the number writer have to
    // agree.
    interface.settings.push_back(InterfaceSetting{"N", 0, c.number, 1, 1, float_value(c.number), ""});
    const std::string json = interface_json(interface);
    const std::string line = line_of(json, 5);
    EXPECT_NE(line.find(std::string("\"min\": ") + c.text + ", "), std::string::npos) << c.number << ": " << line;
    EXPECT_NE(line.find(std::string("\"default\": ") + c.text + ", "), std::string::npos) << c.number << ": " << line;
  }
}

TEST(InterfaceJson, StringEscapesKeepJsonValid) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"\t\n\x01", "\"\\t\\n\\u0001\""},
      {"\r\x1f\x7f", "\"\\r\\u001f\x7f\""},
      // Well-formed UTF-8 is copied byte for byte.
      {"h\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf", "\"h\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\""},
      // Every byte outside well-formed UTF-8 becomes U+FFFD.
      {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
      {"a\x80", "\"a\xef\xbf\xbd\""},
      {"\xc3", "\"\xef\xbf\xbd\""},
      {"\xe2\x9c" "x", "\"\xef\xbf\xbd\xef\xbf\xbd" "x\""},
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                              // overlong
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},              // surrogate
      {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    ModuleInterface interface;
    interface.doc = c.text;
    // The text goes in once as a plain member and once as a list item; uses is the last section,
    // so its line has no comma.
    interface.uses = {c.text};
    const std::string json = interface_json(interface);
    EXPECT_EQ(line_of(json, 1), std::string("  \"doc\": ") + c.written + ",") << testing::PrintToString(c.text);
    EXPECT_EQ(line_of(json, 6), std::string("  \"uses\": [") + c.written + "]") << testing::PrintToString(c.text);
  }

  // Keys are written by the same writer.
  ModuleInterface interface;
  interface.components.push_back(InterfaceComponent{"C\"", {{"a\nb", "x\\y"}}});
  interface.storage = {"k1", "k\"2"};
  const std::string json = interface_json(interface);
  EXPECT_EQ(line_of(json, 4), "    {\"name\": \"C\\\"\", \"fields\": {\"a\\nb\": \"x\\\\y\"}}");
  EXPECT_EQ(line_of(json, 7), "  \"storage\": [\"k1\", \"k\\\"2\"],");
}

}  // namespace
}  // namespace tavlo_script
