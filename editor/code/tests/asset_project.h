// A small game project for the asset tests: three scripts and one asset of
// every kind, written with the test-support writers into a session.
#pragma once

#include <string_view>
#include <vector>

#include "editor/project/asset_index.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"
#include "test-support/smf_writer.h"
#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace tvu_code_test {

inline void putText(tvu::game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline void putBytes(tvu::game::Session& session, std::string_view name, const std::vector<uint8_t>& bytes) {
  session.setFile(name, bytes.data(), bytes.size());
}

// "hero.png" 32 × 24 with grid 16 and the animations "run" (4 frames, 12 fps)
// and "idle" (2 frames, 7.5 fps); "tiles.png" with grid 8; "world.tilemap" 40 × 23;
// "sfx.soundbank" holding "jump.wav" (1.5 s); "theme.ogg"; "song.mid";
// "pixel.font.json" with "pixel.font.png"; "main.py" and the siblings
// "enemies.py" and "level.py" with the given texts.
inline void writeAssetProject(tvu::game::Session& session, std::string_view main = "",
                              std::string_view enemies = "", std::string_view level = "") {
  putBytes(session, "hero.png", tavlo_test::solidPng(32, 24));
  putText(session, "hero.meta.json",
          R"({"gridSize": 16, "animations": [{"name": "run", "fps": 12, "tiles": [0, 1, 2, 3]},)"
          R"( {"name": "idle", "fps": 7.5, "tiles": [4, 5]}]})");
  putBytes(session, "tiles.png", tavlo_test::solidPng(16, 16));
  putText(session, "tiles.meta.json", R"({"gridSize": 8})");
  putText(session, "world.tilemap", R"({"image": "tiles.png", "cell": [8, 8], "columns": 40, "rows": 23})");
  constexpr size_t kJumpSamples = 33075;  // 1.5 s at 22,050 Hz
  tavlo_test::WavOptions wav;
  wav.sampleRate = 22050;
  const std::vector<uint8_t> jump = tavlo_test::writeWav(std::vector<double>(kJumpSamples, 0.0), wav);
  tavlo_test::ZipWriter bank;
  bank.add("jump.wav", std::string_view(reinterpret_cast<const char*>(jump.data()), jump.size()));
  putBytes(session, "sfx.soundbank", bank.finish());
  putText(session, "theme.ogg", "OggS");
  putBytes(session, "song.mid", tavlo_test::writeThreeInstrumentSmf());
  putText(session, "pixel.font.json", R"({"size": 8, "lineHeight": 10})");
  putBytes(session, "pixel.font.png", tavlo_test::solidPng(40, 8));
  putText(session, "main.py", main);
  putText(session, "enemies.py", enemies);
  putText(session, "level.py", level);
}

}  // namespace tvu_code_test
