// The time limit of a Python game's tick: the engine's own work inside the tick
// (reading a General MIDI song's SoundFont) is not the game's time.
#include <gtest/gtest.h>

#include "engine/compiled_scripts.h"
#include "engine/music_assets.h"
#include "shells/player/python/tests/python_fixture.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"

namespace python_test {
namespace {

// A clock that stands still but for the reading of the song's SoundFont, which
// takes five of its seconds: they have passed once the entity "song" plays.
// Each later reading moves the x of the entity "probe" on, so the game sees the
// limit asked after the read.
struct SlowFontClock {
  const std::unique_ptr<Player>* player = nullptr;

  static double now(void* user) {
    Engine* engine = (*static_cast<SlowFontClock*>(user)->player)->engine();
    if (engine == nullptr || engine->getMusicDecoder(engine->world.getEntityNamed("song")) == nullptr) return 0;
    if (const TvEntityId probe = engine->world.getEntityNamed("probe"); probe.index != 0) {
      engine->world.transforms[probe.index].x += 1;
    }
    return 5;
  }
};

TEST_F(PythonPlayerTest, ASlowSoundFontReadIsNotCountedAgainstTheTick) {
  const auto bytes = [](const std::vector<std::uint8_t>& made) { return std::string(made.begin(), made.end()); };
  writeGame({{"song.mid", bytes(tavlo_test::writeThreeInstrumentSmf())},
             {kTvGeneralMidiSoundFont, bytes(tavlo_test::writeSf2({.bank = 0, .program = 0}))},
             {"main.py",
              "from tavlo import *\n"
              "def start():\n"
              "    probe = world.spawn(name='probe', x=0)\n"
              "    world.spawn(name='song', music=Music('song'))\n"
              // The read's end, then two asks of the limit.
              "    while probe.x < 3:\n"
              "        pass\n"
              "    print('went on')\n"}});
  std::unique_ptr<Player> player;
  SlowFontClock clock{&player};
  player = std::make_unique<Player>(base, uploader, compiler.function(), [&clock] {
    auto runtime = std::make_shared<PythonRuntime>();
    runtime->setTickLimit(kPlayTickLimitSeconds, &SlowFontClock::now, &clock);
    return runtime;
  });
  load(*player);
  const TickOutput ran = tick(*player);
  ASSERT_NE(player->engine(), nullptr);
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
  EXPECT_EQ(ran.out, "went on\n");
}

}  // namespace
}  // namespace python_test
