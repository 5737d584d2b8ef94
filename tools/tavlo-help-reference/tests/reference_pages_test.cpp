// The reference writer's parameter notes and the pages it makes of them.
#include <gtest/gtest.h>

#include "tools/tavlo-help-reference/reference_pages.h"

namespace tavlo_help_reference {
namespace {

TEST(ReferencePages, ReadsParameterNotes) {
  std::map<std::string, std::vector<ParameterNote>> notes;
  std::string error;
  ASSERT_TRUE(readParameterNotes("# note\n\nCamera.shake\tduration\t\tHow long.\r\nmath.log\tbase\te\tThe base.\n",
                                 notes, error));
  ASSERT_EQ(notes["Camera.shake"].size(), 1u);
  EXPECT_EQ(notes["Camera.shake"][0].meaning, "How long.");
  EXPECT_EQ(notes["math.log"][0].defaultValue, "e");
  EXPECT_FALSE(readParameterNotes("a\tb\n", notes, error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST(ReferencePages, WritesHeadingsAndTablesFromTheTables) {
  std::map<std::string, std::vector<ParameterNote>> notes;
  notes["Camera.shake"] = {{"duration", "", "Frames | ticks."}};
  notes["math.log"] = {{"x", "", "A positive number."}, {"base", "e", "The base."}};
  const auto files = referenceFiles(notes, R"json([{"title": "Getting Started", "pages": []}])json");
  const std::string& camera = files.at("en/reference/tavlo/Camera.md");
  EXPECT_NE(camera.find("symbol: tavlo.Camera\n"), std::string::npos);
  EXPECT_NE(camera.find("### `shake(intensity, duration=8)`"), std::string::npos) << camera;
  EXPECT_NE(camera.find("| `duration` | `8` | Frames \\| ticks. |"), std::string::npos) << camera;
  // A call the signature table lacks takes its parameters from the notes.
  EXPECT_NE(files.at("en/reference/tavlo/math/log.md").find("## `math.log(x, base=e)`"), std::string::npos);
  EXPECT_NE(files.at("en/reference/tavlo/Entity.md").find("### `entity.tweens.cancel()`"), std::string::npos);
  EXPECT_NE(files.at("en/reference/tavlo/Shapes.md").find("## `Rect(width, height, fill=None"), std::string::npos);
  EXPECT_TRUE(files.contains("en/reference/tavlo/net/host.md"));  // written, and hidden by its path
  const std::string& toc = files.at("help-toc.json");
  EXPECT_TRUE(toc.starts_with("{\n\"docs\": [{\"title\": \"Getting Started\""));
  EXPECT_NE(toc.find("{\"slug\": \"tavlo/world/spawn\", \"title\": \"world.spawn()\"}"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_help_reference
