// Reading a new project's request for starter art.
#include <gtest/gtest.h>

#include "editor/assets/art_request.h"

namespace tvu::art {
namespace {

// Feeds JSON project texts to readRequest and checks two separate answers: the return value, false
// when art is asked for in a form that cannot be met, and valid, true when there is art to make.
// Text that holds no request, even text that is not JSON, gives true with valid false. The second
// test reads accepted requests in detail and reuses one Request, so each read has to replace what
// the last one left.
TEST(ArtRequest, ReadsOnlyArtThatCanBeMade) {
  const char* hero = R"([{"role":"hero"},{"role":"coin"}])";
  // The same list is refused for pixel and accepted for generated and placeholders, so the answer
  // depends on style and roles together.
  const char* foreign = R"([{"role":"hero"},{"role":"thing","kind":"item"}])";
  const struct Case {
    std::string text;
    bool result;
    bool valid;
  } cases[] = {
      {"", true, false},
      {"not json", true, false},
      {R"({"name":"x"})", true, false},
      {R"({"art":null})", true, false},
      {R"({"art":3})", false, false},
      {std::string(R"({"art":{"style":"pixel","seed":3.5,"roles":)") + hero + "}}", false, false},
      {std::string(R"({"art":{"style":"pixel","seed":-1,"roles":)") + hero + "}}", false, false},
      {std::string(R"({"art":{"style":"pixel","seed":4294967296,"roles":)") + hero + "}}", false, false},
      {std::string(R"({"art":{"style":"pixel","seed":4294967295,"roles":)") + hero + "}}", true, true},
      {std::string(R"({"art":{"style":"pixel","roles":)") + hero + "}}", true, true},
      {std::string(R"({"art":{"style":"oil","roles":)") + hero + "}}", false, false},
      {R"({"art":{"style":"pixel"}})", false, false},
      {R"({"art":{"style":"pixel","roles":[]}})", false, false},
      {R"({"art":{"style":"pixel","roles":[{"role":"Hero"}]}})", false, false},
      {std::string(R"({"art":{"style":"pixel","roles":)") + foreign + "}}", false, false},
      {std::string(R"({"art":{"style":"generated","roles":)") + foreign + "}}", true, true},
      {std::string(R"({"art":{"style":"placeholders","roles":{"roles":)") + foreign + "}}}", true, true},
  };
  for (const Case& c : cases) {
    Request request;
    // Starting from 77 shows that a read without a valid result resets the seed to 0.
    request.seed = 77;
    EXPECT_EQ(readRequest(c.text.c_str(), &request), c.result) << c.text;
    EXPECT_EQ(request.valid, c.valid) << c.text;
    if (!c.valid) {
      EXPECT_TRUE(request.roles.empty());
      EXPECT_EQ(request.seed, 0u);
    }
  }
}

TEST(ArtRequest, KeepsStyleSeedListAndTheTopLevelPalette) {
  Request request;
  ASSERT_TRUE(readRequest(
      R"({"palette":"pico8","art":{"style":"generated","seed":4294967295,"palette":"nes","roles":[{"role":"hero", "file":"me.png"}]}})",
      &request));
  ASSERT_TRUE(request.valid);
  EXPECT_EQ(request.style, uint32_t{kGenerated});
  EXPECT_EQ(request.seed, 4294967295u);
  // The palette beside art wins over the nes inside it.
  EXPECT_EQ(request.palette, "pico8");
  EXPECT_EQ(request.rolesText, R"([{"role":"hero","file":"me.png"}])");
  ASSERT_EQ(request.roles.size(), 1u);
  EXPECT_EQ(request.roles[0].file, "me.png");
  ASSERT_TRUE(readRequest(R"({"art":{"style":"flat","palette":"nes","roles":[{"role":"hero"}]}})", &request));
  EXPECT_EQ(request.palette, "nes");
  // A palette that is not a string is passed over without failing the read, and the nes left by
  // the previous read must not survive.
  ASSERT_TRUE(readRequest(R"({"palette":7,"art":{"style":"flat","roles":[{"role":"hero"}]}})", &request));
  EXPECT_EQ(request.palette, "tavlo16");
}

}  // namespace
}  // namespace tvu::art
