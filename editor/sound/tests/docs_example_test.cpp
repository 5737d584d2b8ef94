// The sound bank page of docs/formats: its manifest, zipped with the WAVs it
// names, loads in the sound editor and gives the game the files the page says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/sound/sound_bank.h"
#include "editor/sound/tests/bank_fixture.h"
#include "test-support/test_paths.h"

namespace tvu::sound {
namespace {

// The first ```json block of a page.
std::string example(const std::string& page) {
  // A page that can't be opened leaves the text empty, so the fence isn't found and the caller
  // gets an empty string.
  std::ifstream in(std::string(TAVLO_DOCS_FORMATS_DIR) + "/" + page, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::string fence = "```json\n";
  const size_t start = all.find(fence);
  if (start == std::string::npos) return {};
  // The search starts behind the opening fence, which would otherwise match its own backticks.
  const size_t end = all.find("```", start + fence.size());
  return all.substr(start + fence.size(), end - start - fence.size());
}

TEST(DocsExamples, TheSoundBankPage) {
  const std::string manifest = example("soundbank.md");
  // Stop here, because bankArchive would leave out an empty manifest and the later failures would
  // hide the cause.
  ASSERT_FALSE(manifest.empty());
  // Two levels, so WAVs assigned to the wrong sound would show.
  const std::vector<uint8_t> coin = testing::wavOf(0.25f);
  const std::vector<uint8_t> jump = testing::wavOf(0.5f);
  const std::vector<uint8_t> archive = testing::bankArchive(manifest, {{"coin.wav", coin}, {"jump.wav", jump}});

  SoundBank bank;
  ASSERT_TRUE(bank.load(archive.data(), archive.size(), "effects.soundbank"));
  EXPECT_EQ(bank.name, "Effects");
  ASSERT_EQ(bank.sounds.size(), 2u);
  EXPECT_EQ(bank.sounds[0].name, "coin");
  EXPECT_EQ(bank.sounds[0].bytes, coin);
  EXPECT_FALSE(bank.sounds[0].recipe.present);
  const BankSound& made = bank.sounds[1];
  EXPECT_EQ(made.bytes, jump) << "the game plays the WAV, not the recipe";
  ASSERT_TRUE(made.recipe.present);
  EXPECT_EQ(presetKey(made.recipe.preset), "jump");
  EXPECT_EQ(made.recipe.noiseSeed, 7u);
  EXPECT_EQ(made.recipe.params.waveform, 1);
  // The page gives decimals, so they are compared as nearly equal floats.
  EXPECT_FLOAT_EQ(made.recipe.params.baseFrequency, 0.35f);
  EXPECT_FLOAT_EQ(made.recipe.params.frequencySlide, 0.2f);
  // Compared with a fresh SfxParams, so the check follows the default if it changes.
  EXPECT_EQ(made.recipe.params.masterVolume, SfxParams{}.masterVolume) << "a setting left out keeps its default";
  EXPECT_EQ(bank.codeLine(bank.sounds[0]), "Sound(\"effects/coin\")");

  // The qualified name picks the type of the outer namespace, whatever tvu::sound declares under
  // the same name. The same archive goes through flattenBank, with the folder passed in as
  // "effects".
  const std::vector<tvu::BankSound> files = flattenBank("effects", archive.data(), archive.size());
  ASSERT_EQ(files.size(), 2u);
  // File names carry the extension, while the code line above refers to the sound without it.
  EXPECT_EQ(files[0].name, "effects/coin.wav");
  EXPECT_EQ(files[1].name, "effects/jump.wav");
}

}  // namespace
}  // namespace tvu::sound
