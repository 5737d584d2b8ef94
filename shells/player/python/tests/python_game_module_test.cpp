// The `tavlo` module's table, the `render` object and its effects as the Player's
// frames carry them, and `storage` as the engine keeps and saves it.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

// Runs short scripts against the game module and compares what their first tick prints, then
// checks what the player or the engine holds: the effects in the finished frame, the flag that
// marks storage as changed, and the save file. The cases in one list share a single game and run
// in order, so later ones read what earlier ones wrote or failed to write. For storage the order
// outside the game matters too: a prepared save file must exist before the player starts, and the
// player must be destroyed before the file is read back.
TEST_F(PythonPlayerTest, TheModuleTableIsOrderedAndClosedToWrites) {
  // The names are compared as printed text, so their order counts as well as their presence. The
  // case with globals expects an empty list: the star import must bind the very objects that the
  // module holds. World() and Entity() stand in one tuple, and the first to raise ends it, so only
  // the World error shows.
  const std::vector<ShowCase> cases = {
      {"[n for n in vars(tavlo) if n == '__name__' or not n.startswith('_')]",
       "['__name__', 'log', 'Button', 'Camera', 'Entity', 'GridBody', 'GridMap', 'Rect', 'Triangle', 'Circle', "
       "'Line', 'Polyline', 'FloatBuffer', 'IntBuffer', 'Mesh', 'TRIANGLES', 'QUADS', 'draw', 'Input', 'Mouse', "
       "'Music', 'Sound', 'Sprite', 'Text', 'World', 'Color', 'Vector2', 'Vector2i', 'Vector3', 'Vector3i', "
       "'Vector4', 'Vector4i', 'world', 'time', 'input', 'render', 'screen', 'random', 'storage', 'net']"},
      {"(tavlo.__name__, tavlo.TRIANGLES, tavlo.QUADS)", "('tavlo', 0, 1)"},
      {"[n for n in vars(tavlo) if not n.startswith('_') and globals().get(n) is not getattr(tavlo, n)]", "[]"},
      {"setattr(tavlo, 'world', 1)", "AttributeError: the tavlo module is read-only"},
      {"setattr(tavlo, 'time', 1)", "AttributeError: the tavlo module is read-only"},
      {"delattr(tavlo, 'log')", "AttributeError: the tavlo module is read-only"},
      {"tavlo.time is time and tavlo.storage is storage", "True"},
      {"type(render)()", "TypeError: cannot create 'tavlo.Render' instances"},
      {"type(draw).__name__", "draw"},
      {"type(storage)()", "TypeError: cannot create 'tavlo.Storage' instances"},
      {"(World(), Entity())", "TypeError: cannot create 'tavlo.World' instances"},
  };
  // Both import forms are needed: the cases use tavlo by name and also compare its entries with
  // the names that the star import created.
  std::unique_ptr<Player> player = startGame({{"main.py", showGame("import tavlo\nfrom tavlo import *\n", cases)}});
  expectShown(tick(*player).out, cases);
}

TEST_F(PythonPlayerTest, RenderSwitchesReachThePlayersNextFrame) {
  // A successful setattr prints None, so the reads that follow show its result. The switches go by
  // truth, which makes 'yes' enable the vignette and 0 disable render. The effects' own switches
  // are independent of render.enabled: vignette still reads True after render is off.
  const std::vector<ShowCase> cases = {
      {"render.bloom is render.bloom", "True"},
      {"(render.enabled, render.bloom.enabled, render.bloom.intensity)", "(True, False, 0.5)"},
      {"setattr(render, 'bloom', 1)", "ValueError: read-only; set .enabled / .intensity"},
      {"delattr(render, 'vignette')", "ValueError: read-only; set .enabled / .intensity"},
      {"setattr(render.bloom, 'intensity', 0.3)", "None"},
      {"render.bloom.intensity", "0.3"},
      {"setattr(render.bloom, 'intensity', 'a')", "TypeError: can't convert str to float"},
      {"setattr(render.vignette, 'enabled', 'yes')", "None"},
      {"setattr(render, 'enabled', 0)", "None"},
      {"(render.enabled, render.vignette.enabled, render.aberration.enabled)", "(False, True, False)"},
      {"render.glow", "AttributeError: 'tavlo.Render' object has no attribute 'glow'"},
      {"setattr(render, 'glow', 1)", "AttributeError: 'tavlo.Render' object has no attribute 'glow'"},
      {"setattr(render.bloom, 'strength', 1)", "AttributeError: 'tavlo.RenderEffect' object has no attribute 'strength'"},
  };
  std::unique_ptr<Player> player = startGame({{"main.py", showGame("from tavlo import render\n", cases)}});
  expectShown(tick(*player).out, cases);
  const TvRenderFX& fx = player->frame().fx;
  EXPECT_EQ(fx.enabled, 0);
  // The refused intensity of 'a' came after 0.3 and must not have replaced it.
  EXPECT_EQ(fx.bloom.intensity, 0.3f);
  // Setting an intensity does not switch the effect on.
  EXPECT_EQ(fx.bloom.enabled, 0);
  EXPECT_EQ(fx.vignette.enabled, 1);
  // No case touches the scanlines, so they must still equal a default effect.
  EXPECT_EQ(fx.scanlines, TvRenderEffect{});
}

// Returns the stored value after a save. When the save raises, it returns the error together with
// what the key holds now, which shows whether the refusal left the old value alone.
constexpr const char* kStorageSetup =
    "from tavlo import storage\n"
    "def saved(key, value):\n"
    "    try:\n"
    "        storage.save(key, value)\n"
    "    except Exception as e:\n"
    "        return type(e).__name__ + ': ' + str(e), storage.load(key)\n"
    "    return storage.load(key)\n";

TEST_F(PythonPlayerTest, StorageKeepsFourKindsAndRefusesTheRest) {
  // The largest small int is 2**62 - 1 = 4611686018427387903, so edge still loads, while over is
  // greater by one and raises when it is loaded. The key kept starts at 5, the value that every
  // refused save below must leave in place.
  writeFile("game.sav", tavlo_test::bytesOf(R"({"over":{"t":"i","v":4611686018427387904},)"
                                            R"("edge":{"t":"i","v":4611686018427387903},)"
                                            R"("kept":{"t":"i","v":5}})"));
  const std::vector<ShowCase> cases = {
      {"storage.load('over')", "OverflowError: small int overflow"},
      {"storage.load('edge')", "4611686018427387903"},
      {"saved('flag', True) is True", "True"},
      {"saved('kept', None)", "('TypeError: storage.save: value must be int, float, str, or bool', 5)"},
      {"saved('kept', [1])", "('TypeError: storage.save: value must be int, float, str, or bool', 5)"},
      {"saved('kept', float('inf'))",
       "('ValueError: storage.save: value must be a finite number (inf and nan cannot be saved)', 5)"},
      {"saved('kept', float('nan'))",
       "('ValueError: storage.save: value must be a finite number (inf and nan cannot be saved)', 5)"},
      {"saved('kept', 2**62)", "('OverflowError: small int overflow', 5)"},
      {"saved('tenth', 0.1)", "0.1"},
      {"saved('name', 'h\\u00e9llo')", "h\u00e9llo"},
      {"saved('count', -3)", "-3"},
      {"(storage.has('name'), storage.has('gone'), storage.load('gone'))", "(True, False, None)"},
      {"storage.save(1, 2)", "TypeError: save() argument must be str, not int"},
      {"storage.delete('count')", "None"},
      {"storage.has('count')", "False"},
  };
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kStorageSetup, cases)}});
  expectShown(tick(*player).out, cases);
  // Destroying the player writes the save file, so this has to come before the read.
  player.reset();
  const std::string saved = readFile("game.sav");
  // Floats are stored in single precision: 0.1 becomes 0.10000000149011612 when widened for the
  // file, though Python prints it as 0.1.
  EXPECT_NE(saved.find(R"("tenth":{"t":"f","v":0.10000000149011612})"), std::string::npos) << saved;
  // The kind is saved beside the value, so True comes back as a bool and not as 1.
  EXPECT_NE(saved.find(R"("flag":{"t":"b","v":true})"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("kept":{"t":"i","v":5})"), std::string::npos) << saved;
  // The deleted key must be gone from the file as well, not merely unreadable in the game.
  EXPECT_EQ(saved.find("count"), std::string::npos) << saved;
}

// The first tick runs main.py and update starts with the second, so the deletion happens in tick
// two and the clear in tick three.
TEST_F(PythonPlayerTest, OnlyARealDeletionOrAClearChangesTheStorage) {
  std::unique_ptr<Player> player = startGame({{"main.py",
                                               "from tavlo import storage, time\n"
                                               "def update():\n"
                                               "    if time.frame == 1: storage.delete('absent')\n"
                                               "    if time.frame == 2: storage.clear()\n"}});
  tick(*player);
  tick(*player);
  // Deleting an absent key changes nothing, so it must not mark the storage for saving.
  EXPECT_EQ(player->engine()->world.storageDirty, 0);
  tick(*player);
  // A clear marks the storage as changed even though nothing was ever saved in it.
  EXPECT_EQ(player->engine()->world.storageDirty, 1);
  player.reset();
  // The marked storage is written out on destruction, as an empty object.
  EXPECT_EQ(readFile("game.sav"), "{}");
}

}  // namespace
}  // namespace python_test
