// Every row of the engine interface table reached the four ways a script reaches
// the engine (called on nothing, on an entity and on a buffer; read; assigned; its
// length asked), in that order on a fresh game a row whose entity holds every
// builtin component.
// The answers must stay what they were when the dispatch still compared names in
// chains of tests: the handler a name reaches shows in its answer, its message and
// what it did to the World.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "script/binding/native_family.h"
#include "script/binding/tests/game_fixture.h"
#include "script/binding/tests/native_call_args.h"
#include "script/binding/tests/native_dispatch_golden.h"
#include "script/binding/value_natives.h"
#include "script/bridge/native_registry.h"

namespace tavlo_script::binding_test {
namespace {

// A game with one entity that has a camera, text, map, mesh, sound, music and
// sprite animation, and the reference a component object of it carries.
struct DispatchGame {
  DispatchGame() {
    entity = game.spawn();
    World& world = game.world();
    world.cameras[entity] = TvCameraData{};
    world.texts[entity] = TvTextData{};
    world.textStrings[entity] = "hi";
    world.meshes[entity] = TvMeshData{};
    world.sounds[entity] = TvSoundData{};
    world.musics[entity] = TvMusicData{};
    TvGridMapData header{};
    header.rows = 2;
    header.columns = 2;
    world.setGridMap(entity, header, {}, {});
    TvSpriteAnim anim{};
    anim.entity = entity;
    world.addSpriteAnim(anim);
    ref = NativeRef{-1, static_cast<std::int32_t>(entity.index), -1, static_cast<std::int32_t>(entity.generation), 0};
  }

  Game game{"def f():\n    pass\n"};
  TvEntityId entity;
  NativeRef ref;
};

// "ok REPR", or "error MESSAGE" with " (value error)" when the VM would raise one;
// then the live entity, log line and drawn quad counts, which show what a handler did.
std::string answer(DispatchGame& g, bool ok, const Value& out, const std::string& error) {
  std::string text = ok ? "ok " + g.game.repr(out) : "error " + error;
  if (!ok && g.game.host->take_value_error()) text += " (value error)";
  text += " [live " + std::to_string(g.game.world().liveCount) + ", log " +
          std::to_string(g.game.world().logLines().size()) + ", quads " +
          std::to_string(g.game.engine.queuedQuads().size()) + "]";
  return text;
}

std::string call_row(DispatchGame& g, int row, const NativeEntry& entry, Value self) {
  std::vector<Value> positional(entry.min_args, Value::integer(1));
  // An opaque colour, so a drawing call leaves quads that tell the shapes apart.
  TupleObj* white = g.game.vm->heap().new_tuple(4, false);
  for (std::uint32_t i = 0; i < 4; ++i) white->items()[i] = Value::integer(1);
  CallArgs args(std::move(positional), {{"fill", Value::object(white)}, {"color", Value::object(white)}});
  NativeArgs native = args;
  if (self.is_entity()) self = Game::entity(g.entity);
  if (self.is_int()) {
    // The buffer case: a FloatBuffer made by its constructor.
    Value buffer;
    std::string error;
    CallArgs none;
    EXPECT_TRUE(construct_value(*g.game.host, "FloatBuffer", none, &buffer, &error)) << error;
    self = buffer;
  }
  native.self = self;
  Value out;
  std::string error;
  const bool ok = g.game.host->call_native(g.ref, row, native, &out, &error);
  return answer(g, ok, out, error);
}

std::string read_row(DispatchGame& g, int row) {
  Value out;
  std::string error;
  const bool ok = g.game.host->read_native(g.ref, row, &out, &error);
  return answer(g, ok, out, error);
}

std::string write_row(DispatchGame& g, int row) {
  Value out;
  std::string error;
  const bool ok = g.game.host->write_native(g.ref, row, Value::integer(1), &error);
  std::string text = answer(g, ok, out, error);
  // What the member reads after the write shows which field it reached.
  error.clear();
  const bool read = g.game.host->read_native(g.ref, row, &out, &error);
  return text + ", reads " + answer(g, read, out, error);
}

std::string count_row(DispatchGame& g, int row) {
  NativeRef ref = g.ref;
  ref.row = row;
  int count = -1;
  const bool ok = g.game.host->native_count(ref, &count);
  return ok ? "ok " + std::to_string(count) : "no";
}

// Every row of the interface table, each on a game of its own so no row sees what
// another did: one of the slower cases, and the price of comparing every route.
TEST(NativeDispatch, EveryRowReachesTheHandlerItReachedBefore) {
  const NativeEntry* rows = native_table();
  std::ostringstream seen;
  ::testing::internal::CaptureStdout();  // log writes to standard output
  for (int row = 0; row < kNativeRowCount; ++row) {
    const NativeEntry& entry = rows[row];
    DispatchGame g;  // one a row, so no row sees what another did
    seen << row << ' ' << entry.name << '\n';
    seen << "  call      " << call_row(g, row, entry, Value{}) << '\n';
    seen << "  on entity " << call_row(g, row, entry, Value::entity(EntityId{})) << '\n';
    seen << "  on buffer " << call_row(g, row, entry, Value::integer(0)) << '\n';
    seen << "  read      " << read_row(g, row) << '\n';
    seen << "  write     " << write_row(g, row) << '\n';
    seen << "  count     " << count_row(g, row) << '\n';
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(seen.str(), golden::kNativeDispatch);
}

// A family table and the interface table name the same natives: every row routed
// to a family has a handler there, and every handler serves a row so routed.
TEST(NativeDispatch, FamilyTablesHoldExactlyTheRowsRoutedToThem) {
  const NativeEntry* rows = native_table();
  const NativeRoutes routes = build_routes();
  for (const FamilyPrefix& family : family_prefixes()) {
    std::set<std::string_view> routed;
    for (int row = 0; row < kNativeRowCount; ++row) {
      if (routes[static_cast<std::size_t>(row)].kind == family.kind) routed.insert(rows[row].name);
    }
    std::set<std::string_view> handled;
    for (const NamedNative<FamilyHandler>& entry : family_of(family.kind)) handled.insert(entry.name);
    EXPECT_FALSE(routed.empty()) << family.prefix;
    EXPECT_EQ(handled, routed) << family.prefix;
  }
  std::set<std::string_view> net_rows;
  for (int row = 0; row < kNativeRowCount; ++row) {
    const NativeEntry& entry = rows[row];
    if (entry.kind == NativeKind::function && entry.name.starts_with("net.")) net_rows.insert(entry.name);
  }
  std::set<std::string_view> net_handled;
  for (const NamedNative<FamilyHandler>& entry : net_calls()) net_handled.insert(entry.name);
  EXPECT_EQ(net_handled, net_rows);
}

}  // namespace
}  // namespace tavlo_script::binding_test
