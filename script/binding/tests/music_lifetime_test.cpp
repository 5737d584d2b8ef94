// Music decoders of entities that scripts spawn and destroy, on a real Engine
// running a compiled program: however an entity goes, its decoder goes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "script/binding/script_program.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"

namespace tavlo_script {
namespace {

// The script creates 106 entities with music: one is kept, a hundred are destroyed straight after
// spawning, and five are children that must go when their silent parent is destroyed.
TEST(MusicLifetime, DestroyedEntitiesLeaveNoDecoderBehind) {
  TestDelegate delegate;
  delegate.files["GeneralUser_GS.sf2"] = tavlo_test::writeSf2({});
  tavlo_test::SmfTrack track;
  track.noteOn(0, 0, 60, 100).noteOff(480, 0, 60).endOfTrack();
  delegate.files["theme.mid"] = tavlo_test::writeSmf(480, {track});
  std::string text;
  const std::unique_ptr<ScriptProgram> program = ScriptProgram::compile(
      {{"main",
        "def start():\n"
        "    world.spawn(name='kept', music=Music('theme'))\n"
        "    for i in range(100):\n"
        "        world.destroy(world.spawn(music=Music('theme')))\n"
        "    parent = world.spawn()\n"
        "    for i in range(5):\n"
        "        world.spawn(parent=parent, music=Music('theme'))\n"
        "    world.destroy(parent)\n"}},
      &text, nullptr, {});
  ASSERT_NE(program, nullptr) << text;
  // Declared after the delegate and the program, so it is destroyed before both; it was given
  // pointers to them.
  Engine engine{&delegate};
  engine.setScriptRuntime(&program->runtime());
  engine.start();
  tv_current_engine = &engine;
  engine.update(TvInputData{}, nullptr);
  // A script error would cut start() short and make the decoder count below meaningless.
  EXPECT_FALSE(program->runtime().hasError()) << program->runtime().exception().message;

  // The count alone would also pass if the wrong decoder had survived, so the lookup by name
  // checks whose it is.
  ASSERT_EQ(engine.musicDecoderCount(), 1u);
  const TvEntityId kept = engine.world.getEntityNamed("kept");
  EXPECT_NE(engine.getMusicDecoder(kept), nullptr);
  engine.stop();
}

}  // namespace
}  // namespace tavlo_script
