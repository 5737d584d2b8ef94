// Bank edits, per-sound undo and redo, the reload from changed bytes and the
// operation text.
#include <gtest/gtest.h>

#include "editor/sound/tests/bank_fixture.h"

namespace tvu::sound {
namespace {

using testing::recipeOf;
using testing::wavOf;

TEST(SoundBankOps, EditsNameSoundsAndRefuseBadRenames) {
  SoundBank bank;
  // An empty name is filled in as "sound", and the next one becomes "sound 2" because names in a
  // bank must differ.
  const uint32_t first = bank.add("", wavOf(0.1f), nullptr, kMadeHere);
  EXPECT_EQ(bank.sounds[0].name, "sound");
  // Read before the call, because add hands out the id that nextId holds at that moment.
  const uint32_t expectedId = bank.nextId;
  EXPECT_EQ(bank.add("", wavOf(0.2f), nullptr, kMadeHere), expectedId);
  EXPECT_EQ(bank.sounds[1].name, "sound 2");
  EXPECT_EQ(bank.selected, expectedId);

  ASSERT_TRUE(bank.rename(first, "laser"));
  // In turn: its own current name with spaces around it, a slash, the name of the other sound, and
  // nothing but whitespace.
  for (const char* refused : {" laser ", "a/b", "sound 2", " \t"}) EXPECT_FALSE(bank.rename(first, refused)) << refused;
  EXPECT_FALSE(bank.rename(999, "x"));

  struct Dup {
    const char* original;
    const char* existing;
    const char* copy;
  };
  // A copy counts on from the number at the end of the name and skips names in use: "laser 3"
  // tries 4, finds it taken and gets 5. A name without a number starts at 2. The five digits of
  // "mix 12345" count as part of the name, so " 2" is appended instead.
  const Dup dups[] = {{"laser 3", "laser 4", "laser 5"}, {"laser", nullptr, "laser 2"}, {"mix 12345", nullptr, "mix 12345 2"}};
  for (const Dup& d : dups) {
    SoundBank b;
    const uint32_t id = b.add(d.original, wavOf(0.3f), nullptr, kImported);
    if (d.existing != nullptr) b.add(d.existing, wavOf(0.4f), nullptr, kMadeHere);
    const uint32_t copy = b.duplicate(id);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(b.find(copy)->name, d.copy);
    // The copy goes right after its original, pushing back the sound that was at index 1 in the
    // first case.
    EXPECT_EQ(b.indexOf(copy), 1);
    EXPECT_EQ(b.selected, copy);
    EXPECT_EQ(originOf(*b.find(copy)), kImported);
  }
}

TEST(SoundBankOps, SetRecipeRecordsParamGroupsOrOneReplace) {
  SoundBank bank;
  const Recipe recipe = recipeOf(1);
  const uint32_t id = bank.add("zap", renderRecipe(recipe), &recipe, kMadeHere);
  // Copied, because the edits below replace the bytes inside the bank.
  const std::vector<uint8_t> before = bank.find(id)->bytes;
  Recipe changed = recipe;
  changed.params.baseFrequency = 0.5f;
  changed.params.waveform = 1;
  ASSERT_TRUE(bank.setRecipe(id, changed));
  ASSERT_EQ(bank.undoList.size(), 1u);
  // Both changed parameters share one undo entry, one operation each, so a single undo takes back
  // the whole edit.
  ASSERT_EQ(bank.undoList[0].ops.size(), 2u);
  EXPECT_EQ(bank.undoList[0].ops[0].kind, BankOp::kParam);
  EXPECT_EQ(bank.undoList[0].ops[1].param, kWaveformParam);
  EXPECT_EQ(bank.find(id)->bytes, renderRecipe(changed));
  // Setting the recipe the sound already has is refused.
  EXPECT_FALSE(bank.setRecipe(id, changed));

  ASSERT_TRUE(bank.undo(id));
  EXPECT_EQ(bank.find(id)->recipe.params, recipe.params);
  EXPECT_EQ(bank.find(id)->bytes, before);
  ASSERT_TRUE(bank.redo(id));
  EXPECT_EQ(bank.find(id)->recipe.params, changed.params);

  // The preset seed lies outside params, so no parameter operation can express this change and the
  // whole recipe is recorded as replaced.
  Recipe reseeded = changed;
  reseeded.presetSeed = 44;
  ASSERT_TRUE(bank.setRecipe(id, reseeded));
  const BankOp& op = bank.undoList.back().ops.at(0);
  EXPECT_EQ(op.kind, BankOp::kReplace);
  // The new bytes are left out as well, since rendering the new recipe gives them again.
  EXPECT_TRUE(op.newBytes.empty());
  EXPECT_TRUE(op.bytes.empty());  // the old bytes were the old recipe's rendering
}

TEST(SoundBankOps, UndoIsPerSoundAndHoldsAHundredEntries) {
  SoundBank bank;
  const uint32_t a = bank.add("a", wavOf(0.1f), nullptr, kMadeHere);
  const uint32_t b = bank.add("b", wavOf(0.1f), nullptr, kMadeHere);
  // Adding a sound records nothing to undo, so b starts with an empty history.
  EXPECT_FALSE(bank.undo(b));
  EXPECT_FALSE(bank.canUndo(b));
  // This is the oldest entry in the list. The limit is shared by the whole bank, so the
  // kMaxUndoEntries edits of b that follow push it out, and a can no longer be undone.
  ASSERT_TRUE(bank.applyFx(a, wavOf(0.5f)));
  for (unsigned i = 0; i < kMaxUndoEntries; ++i) {
    // Each level has to differ from the one before, because applyFx refuses bytes equal to the
    // current ones. A step of 0.001 is about 33 steps of a 16-bit sample, enough to survive the
    // rounding.
    ASSERT_TRUE(bank.applyFx(b, wavOf(0.001f * static_cast<float>(i + 2), 32)));
  }
  EXPECT_EQ(bank.undoList.size(), kMaxUndoEntries);
  EXPECT_FALSE(bank.canUndo(a));
  // A refused undo must leave the generation alone, as nothing in the bank changed.
  const uint32_t generation = bank.generation;
  EXPECT_FALSE(bank.undo(a));
  EXPECT_EQ(bank.generation, generation);
  EXPECT_TRUE(bank.undo(b));
  EXPECT_TRUE(bank.canRedo(b));
}

TEST(SoundBankOps, EffectsDropTheRecipeAndUndoBringsItBack) {
  SoundBank bank;
  const Recipe recipe = recipeOf(3);
  const uint32_t id = bank.add("zap", renderRecipe(recipe), &recipe, kMadeHere);
  const std::vector<uint8_t> rendered = bank.find(id)->bytes;
  // An empty result and one equal to the current bytes are both refused, so neither costs the
  // sound its recipe.
  EXPECT_FALSE(bank.applyFx(id, {}));
  EXPECT_FALSE(bank.applyFx(id, rendered));
  // These bytes are no longer what the recipe renders, so keeping the recipe would describe a
  // different sound.
  ASSERT_TRUE(bank.applyFx(id, wavOf(0.4f)));
  EXPECT_FALSE(bank.find(id)->recipe.present);
  ASSERT_TRUE(bank.undo(id));
  EXPECT_TRUE(bank.find(id)->recipe.present);
  EXPECT_EQ(bank.find(id)->bytes, rendered);
}

TEST(SoundBankOps, RemoveMovesTheSelectionOn) {
  SoundBank bank;
  const uint32_t a = bank.add("a", wavOf(0.1f), nullptr, kMadeHere);
  const uint32_t b = bank.add("b", wavOf(0.2f), nullptr, kMadeHere);
  // Needed because add selects the newest sound, which is b here.
  bank.select(a);
  bank.remove(a);
  EXPECT_EQ(bank.selected, b);
  bank.remove(b);
  // Zero stands for no selection.
  EXPECT_EQ(bank.selected, 0u);
  EXPECT_TRUE(bank.sounds.empty());
}

// Two sounds with one undo entry each, a's before b's, and b selected. This lets the reload tests
// tell which histories and which selection survive.
class SoundBankReload : public ::testing::Test {
 protected:
  void SetUp() override {
    a = bank.add("a", wavOf(0.1f), nullptr, kMadeHere);
    b = bank.add("b", wavOf(0.2f), nullptr, kMadeHere);
    ASSERT_TRUE(bank.applyFx(a, wavOf(0.3f)));
    ASSERT_TRUE(bank.applyFx(b, wavOf(0.4f)));
    bank.select(b);
  }
  SoundBank bank;
  uint32_t a = 0;
  uint32_t b = 0;
};

TEST_F(SoundBankReload, EqualBytesChangeNothing) {
  const auto bytes = bank.save();
  const uint32_t generation = bank.generation;
  EXPECT_TRUE(bank.replace(bytes.data(), bytes.size(), nullptr));
  // An unchanged generation shows that the reload stopped at the comparison and did not load the
  // same content again.
  EXPECT_EQ(bank.generation, generation);
  EXPECT_EQ(bank.undoList.size(), 2u);
}

TEST_F(SoundBankReload, OneChangedSoundAddsOneEntryAndKeepsTheOthers) {
  SoundBank outside;
  const auto original = bank.save();
  // Ids survive saving and loading, so a and b name the same sounds in both banks.
  ASSERT_TRUE(outside.load(original.data(), original.size(), nullptr));
  outside.find(a)->bytes = wavOf(0.9f);
  const auto changed = outside.save();
  ASSERT_TRUE(bank.replace(changed.data(), changed.size(), nullptr));
  EXPECT_EQ(bank.find(a)->bytes, wavOf(0.9f));
  ASSERT_EQ(bank.undoList.size(), 3u);
  EXPECT_EQ(bank.undoList[1].id, b);
  // The change from outside is added as a new edit of a, behind the two existing entries. Undoing
  // a therefore takes this one back first and returns to 0.3, not to the 0.1 it was added with.
  EXPECT_EQ(bank.undoList[2].id, a);
  EXPECT_EQ(bank.selected, b);
  ASSERT_TRUE(bank.undo(a));
  EXPECT_EQ(bank.find(a)->bytes, wavOf(0.3f));
}

TEST_F(SoundBankReload, SwappedNamesLoadWholesaleKeepingTheSelection) {
  SoundBank outside;
  const auto original = bank.save();
  ASSERT_TRUE(outside.load(original.data(), original.size(), nullptr));
  // The names trade places while ids and bytes stay, so this is no change to the audio of one
  // sound. The bank is loaded afresh, which empties both lists, and the selection is found again
  // by its id.
  outside.find(a)->name = "b";
  outside.find(b)->name = "a";
  const auto changed = outside.save();
  ASSERT_TRUE(bank.replace(changed.data(), changed.size(), nullptr));
  EXPECT_TRUE(bank.undoList.empty());
  EXPECT_TRUE(bank.redoList.empty());
  EXPECT_EQ(bank.find(a)->name, "b");
  EXPECT_EQ(bank.selected, b);
  const unsigned char junk[] = "junk";
  // A failed reload must leave the current sounds in place.
  EXPECT_FALSE(bank.replace(junk, sizeof junk, nullptr));
  EXPECT_EQ(bank.sounds.size(), 2u);
}

// Nearly every field gets a value other than its default, so one lost on the way would show. The
// name has quotes to be escaped, the bytes include 0 and 255, and both floats are exact in binary.
TEST(SoundBankOps, OperationTextRoundTrips) {
  BankOp op;
  op.kind = BankOp::kReplace;
  op.id = 7;
  op.index = -2;
  op.name = "a \"b\"";
  op.newName = "c";
  op.recipe = recipeOf(5);
  op.bytes = {0, 1, 255};
  op.metaText = R"({"origin":"recorded"})";
  op.param = 23;
  op.oldValue = 0.125f;
  op.newValue = -3.5f;
  BankOp back;
  ASSERT_TRUE(decodeOp(encodeOp(op), &back));
  // Comparing the encoded text covers all encoded fields at once, without an equality operator for
  // BankOp.
  EXPECT_EQ(encodeOp(back), encodeOp(op));
  EXPECT_EQ(back.recipe.noiseSeed, 5u);
  EXPECT_FALSE(back.newRecipe.present);
  EXPECT_EQ(back.bytes, op.bytes);
  // The encoder writes any kind, so refusing an unknown one is up to the decoder.
  op.kind = 9;
  EXPECT_FALSE(decodeOp(encodeOp(op), &back));
  EXPECT_FALSE(decodeOp("[1,2", &back));
}

}  // namespace
}  // namespace tvu::sound
