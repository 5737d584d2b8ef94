// What the player does with games made the ways people make them: an export
// whose game lacks a picture stops there, as the export's warning says; a game
// folder packed by tavlo-package finds the sounds of its sound bank by
// "bank/sound", as in the editor.
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu_export.h"
#include "platform/zip/zip_archive.h"
#include "shells/desktop/tests/program/program_fixture.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr const char* kExportedScriptSettings = R"({"experimental": {"runtime": "tavlo-script"}})";
constexpr int kMissingEntryStatus = 255;

// The game package of a web export of the project, its warning kept.
std::vector<std::uint8_t> exportedGame(const std::vector<std::uint8_t>& project, std::string* warning) {
  TVUExport* exporter = tvu_export_create(TVU_EXPORT_WEB);
  tvu_export_set_project(exporter, project.data(), static_cast<std::uint32_t>(project.size()));
  const std::string stand = "stands in for the runtime";
  for (std::uint32_t i = 0; i < tvu_export_need_count(exporter); ++i) {
    TVUExportNeed need{};
    if (tvu_export_need(exporter, i, &need) && need.required) {
      const std::string name = need.name;
      tvu_export_supply(exporter, name.c_str(), reinterpret_cast<const std::uint8_t*>(stand.data()),
                        static_cast<std::uint32_t>(stand.size()));
    }
  }
  std::vector<std::uint8_t> game;
  if (tvu_export_build(exporter)) {
    *warning = tvu_export_warning(exporter);
    std::uint32_t length = 0;
    const std::uint8_t* bytes = tvu_export_game(exporter, &length);
    game.assign(bytes, bytes + length);
  }
  tvu_export_destroy(exporter);
  return game;
}

// The export's warning tells the truth: the exported game stops at the first
// ask for the picture it lacks, and the player does stop there.
TEST_F(PlayerProgram, TheExportsWarningOfAMissingPictureIsWhatThePlayerDoes) {
  const std::vector<std::uint8_t> project =
      tavlo_test::ZipWriter()
          .add("settings.tavloproj", kExportedScriptSettings)
          .add("main.py", "def update():\n    if time.frame == 3:\n        world.spawn(sprite=Sprite('ghost'))\n")
          .finish();
  std::string warning;
  const std::vector<std::uint8_t> game = exportedGame(project, &warning);
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(warning,
            "The code uses files this game does not have (pictures \u201Cghost\u201D); the exported game stops when "
            "it first asks for one of them.");

  writeFile("game.tavlo", game);
  const PlayerRun run = this->run({"--ticks", "30"});
  EXPECT_EQ(run.status, kMissingEntryStatus) << run.out << run.err;
  EXPECT_TRUE(hasLine(run.out, "File not found in ZIP: ghost.png")) << run.out;
}

// A sound bank in the folder is packed as its sounds, which the game plays by
// the bank's name and the sound's.
TEST_F(PlayerProgram, APackedSoundBanksSoundsPlayByBankAndSoundName) {
  const std::vector<std::uint8_t> tone = tavlo_test::writeWav(std::vector<double>(4410, 0.5));
  const std::vector<std::uint8_t> bank =
      tavlo_test::ZipWriter()
          .add("tone.wav", std::string(tone.begin(), tone.end()))
          .add("manifest.json", R"({"name":"Effects","sounds":[{"name":"tone","file":"tone.wav"}]})")
          .finish();
  const std::filesystem::path folder = path("made");
  std::filesystem::create_directories(folder);
  writeFile("made/effects.soundbank", bank);
  const std::string script = "def start():\n    world.spawn(sound=Sound('effects/tone'))\n";
  writeFile("made/main.py", std::vector<std::uint8_t>(script.begin(), script.end()));
  const std::string settings = kExportedScriptSettings;
  writeFile("made/settings.tavloproj", std::vector<std::uint8_t>(settings.begin(), settings.end()));

  const std::string pack =
      std::string(TAVLO_PACKAGE_PROGRAM) + " '" + path("game.tavlo") + "' '" + folder.string() + "'";
  const int packed = std::system(pack.c_str());
  ASSERT_TRUE(WIFEXITED(packed) && WEXITSTATUS(packed) == 0) << pack;

  const PlayerRun run = this->run({"--ticks", "5"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ((run.out + run.err).find("not found"), std::string::npos) << run.out << run.err;
}

// The sounds of a game package under "effects/", in name order.
std::vector<std::string> effectsOf(std::span<const std::uint8_t> game) {
  std::vector<std::string> names;
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(game);
  if (!archive) return {"(no archive)"};
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (entry.name.starts_with("effects/")) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An export and a packed folder read a bank's manifest by one rule: members the
// sound editor keeps (a tag that is no text) leave every sound in, and each
// sound that cannot be played is left out on its own.
TEST_F(PlayerProgram, ASoundBankGivesItsExportAndItsPackedGameTheSameSounds) {
  const std::vector<std::uint8_t> tone = tavlo_test::writeWav(std::vector<double>(441, 0.5));
  const std::string manifest =
      R"({"name":"Effects","sounds":[{"name":"tone","file":"tone.wav","tags":["loud",1]},)"
      R"({"name":"loud/boom","file":"tone.wav"},{"name":"../out","file":"tone.wav"},{"name":"gone","file":7},)"
      R"({"name":"soft","file":"tone.wav"}]})";
  const std::vector<std::uint8_t> bank =
      tavlo_test::ZipWriter().add("tone.wav", std::string(tone.begin(), tone.end())).add("manifest.json", manifest).finish();
  const std::string script = "def start():\n    world.spawn(sound=Sound('effects/tone'))\n";
  const std::vector<std::uint8_t> project = tavlo_test::ZipWriter()
                                                .add("settings.tavloproj", kExportedScriptSettings)
                                                .add("main.py", script)
                                                .add("effects.soundbank", std::string(bank.begin(), bank.end()))
                                                .finish();
  std::string warning;
  const std::vector<std::uint8_t> exported = exportedGame(project, &warning);

  std::filesystem::create_directories(path("made"));
  writeFile("made/effects.soundbank", bank);
  writeFile("made/main.py", std::vector<std::uint8_t>(script.begin(), script.end()));
  const std::string settings = kExportedScriptSettings;
  writeFile("made/settings.tavloproj", std::vector<std::uint8_t>(settings.begin(), settings.end()));
  const std::string pack = std::string(TAVLO_PACKAGE_PROGRAM) + " '" + path("packed.tavlo") + "' '" + path("made") + "'";
  const int packed = std::system(pack.c_str());
  ASSERT_TRUE(WIFEXITED(packed) && WEXITSTATUS(packed) == 0) << pack;

  const std::vector<std::string> sounds = {"effects/loud/boom.wav", "effects/soft.wav", "effects/tone.wav"};
  EXPECT_EQ(effectsOf(exported), sounds);
  const std::string packedGame = readFile("packed.tavlo");
  EXPECT_EQ(effectsOf({reinterpret_cast<const std::uint8_t*>(packedGame.data()), packedGame.size()}), sounds);
}

}  // namespace
