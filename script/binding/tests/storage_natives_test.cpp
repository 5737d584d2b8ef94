/*
 * Checks the storage calls a script can make: saving, loading, testing, deleting and clearing
 * keyed values. Calls go through the storage handler by name and come back as text, so a value,
 * its type and an error can all be compared as strings. Where the result alone is not enough, the
 * tests look at world().storage and at storageDirty, the flag that marks the storage as changed.
 * Tests that check the flag after earlier saves set it to 0 first, because those saves have
 * already raised it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage_format.h"
#include "script/binding/tests/handler_calls.h"

namespace tavlo_script::binding_test {
namespace {

// v is made from game, so game must stay declared first.
class StorageNatives : public ::testing::Test {
 protected:
  Game game{"pass\n"};
  vm_test::ValueBuilder v = game.values();

  // An error comes back as text starting with "error: ", so a failed call can be compared in the
  // same way as a result.
  std::string call(std::string_view name, std::vector<Value> args) {
    return shown(game, call_handler(game, storage_natives(), name, std::move(args)));
  }
  std::string save(std::string_view key, Value value) { return call("storage.save", {v.s(key), value}); }
  std::string load(std::string_view key) { return call("storage.load", {v.s(key)}); }
  World& world() { return game.world(); }
};

// The type is part of what is saved: 'hero' comes back quoted as a str, and False as a bool rather
// than 0.
TEST_F(StorageNatives, SavedValuesLoadBackWithTheirTypes) {
  const struct {
    const char* key;
    Value value;
    const char* loads;
  } cases[] = {
      {"best", Value::integer(1200), "1200"},
      {"big", Value::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {"volume", Value::number(0.1), "0.1"},
      {"name", v.s("hero"), "'hero'"},
      {"muted", Value::boolean(false), "False"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(save(c.key, c.value), "None") << c.key;
    EXPECT_EQ(load(c.key), c.loads) << c.key;
  }
  EXPECT_EQ(world().storageDirty, 1);
  // The key held an int before, so this also shows that a replacement may change the type.
  EXPECT_EQ(save("best", v.s("replaced")), "None");
  EXPECT_EQ(load("best"), "'replaced'");
  EXPECT_EQ(call("storage.has", {v.s("name")}), "True");
  EXPECT_EQ(call("storage.has", {v.s("nope")}), "False");
}

TEST_F(StorageNatives, WhatIsSavedIsWrittenInTheStorageText) {
  save("best", Value::integer(1200));
  // The type tag is stored beside the value, which is how the type can be restored on reading.
  EXPECT_EQ(write_storage_json(world().storage), R"({"best":{"t":"i","v":1200}})");

  save("volume", Value::number(0.1));
  // Starts empty, so equality with the world's map proves that the text alone carries every entry,
  // including the float 0.1 exactly.
  TvStorageMap reread;
  parse_storage_json(write_storage_json(world().storage), reread);
  EXPECT_EQ(reread, world().storage);
}

TEST_F(StorageNatives, AMissingKeyLoadsTheDefaultOrNone) {
  EXPECT_EQ(load("nope"), "None");
  EXPECT_EQ(call("storage.load", {v.s("nope"), Value::integer(5)}), "5");
  // Even a call without a key gives None and no error.
  EXPECT_EQ(call("storage.load", {}), "None");
}

TEST_F(StorageNatives, RefusedValuesChangeNothing) {
  save("kept", Value::integer(1));
  // The save above raised the flag; it is lowered here so that a refused save that raised it again
  // would be seen.
  world().storageDirty = 0;
  const TvStorageMap before = world().storage;
  const std::string wrong_type = "error: storage.save: value must be int, float, str or bool";
  const std::string not_finite = "error: storage.save: value must be a finite number (inf and nan cannot be saved)";
  const struct {
    Value value;
    // A reference, so the error strings must be named locals that outlive the table.
    const std::string& error;
  } cases[] = {
      {Value{}, wrong_type},
      {Value::vec2(1, 2), wrong_type},
      {Game::entity(game.spawn()), wrong_type},
      {v.list({Value::integer(1)}), wrong_type},
      {v.bytes("ab"), wrong_type},
      {Value::number(std::numeric_limits<double>::infinity()), not_finite},
      {Value::number(std::nan("")), not_finite},
  };
  // Every refusal targets the key that already holds 1, so a save that erased or replaced the old
  // value before checking the new one would fail the comparison below.
  for (const auto& c : cases) EXPECT_EQ(save("kept", c.value), c.error) << game.repr(c.value);
  EXPECT_EQ(call("storage.save", {v.s("kept")}), wrong_type) << "a missing value";
  EXPECT_EQ(world().storage, before);
  EXPECT_EQ(world().storageDirty, 0);
}

// Deleting marks the storage changed even when the key was not there, so the flag does not prove
// that the contents differ.
TEST_F(StorageNatives, DeleteAndClearMarkTheStorageChanged) {
  save("a", Value::integer(1));
  save("b", Value::integer(2));
  world().storageDirty = 0;
  EXPECT_EQ(call("storage.delete", {v.s("missing")}), "None");
  EXPECT_EQ(world().storageDirty, 1);
  EXPECT_EQ(call("storage.delete", {v.s("a")}), "None");
  EXPECT_EQ(load("a"), "None");
  EXPECT_EQ(load("b"), "2");

  // Lowered again so that the flag below can only come from storage.clear.
  world().storageDirty = 0;
  EXPECT_EQ(call("storage.clear", {}), "None");
  EXPECT_TRUE(world().storage.empty());
  EXPECT_EQ(world().storageDirty, 1);
  EXPECT_EQ(write_storage_json(world().storage), "{}");
}

// A key of the wrong type is accepted without an error, unlike a value of the wrong type.
TEST_F(StorageNatives, AKeyThatIsNotAStrIsTheEmptyKey) {
  EXPECT_EQ(call("storage.save", {Value::integer(7), Value::integer(1)}), "None");
  EXPECT_EQ(load(""), "1");
}

TEST_F(StorageNatives, ALoadedTextNeedsFrameMemory) {
  save("name", v.s("a longer text than one character"));
  // The key is built before the budget is cut, and storage.load is called directly because the
  // load helper would build its key afterwards.
  const Value key = v.s("name");
  // Setting the budget to what is already in use leaves no room for the loaded text, so the load
  // has to report the error.
  game.vm->heap().set_frame_budget(game.vm->heap().frame_bytes_in_use());
  EXPECT_EQ(call("storage.load", {key}), "error: frame budget exhausted");
}

// A name the handler does not know gives an error that repeats the name.
TEST_F(StorageNatives, OtherNamesAreNotPartOfTheEngine) {
  EXPECT_EQ(call("storage.keys", {}), "error: storage.keys is not part of the engine yet");
}

}  // namespace
}  // namespace tavlo_script::binding_test
