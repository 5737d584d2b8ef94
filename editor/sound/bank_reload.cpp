// Reloading a bank from changed file bytes as operations, so that every sound
// that survives keeps its undo; and the text form of one operation.
#include "editor/base/operation_text.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Recipes are compared as JSON text, so only what the manifest would store counts as a difference.
// The bytes must match as well, with or without a recipe.
bool sameContent(const BankSound& a, const BankSound& b) {
  if (a.recipe.present != b.recipe.present) return false;
  if (a.recipe.present && recipeJson(a.recipe) != recipeJson(b.recipe)) return false;
  return a.bytes == b.bytes;
}

void dropEntries(std::vector<UndoEntry>& list, uint32_t id) {
  std::erase_if(list, [id](const UndoEntry& entry) { return entry.id == id; });
}

}  // namespace

// Turns this bank into t in four passes: removals, renames, order and additions, then content. The
// first pass leaves only ids that t also has, which the later ones build on. A failed apply
// returns false with the earlier operations already done, and replace then loads the file whole.
bool SoundBank::reloadByOps(SoundBank& t) {
  // Goes backwards so that a removal does not shift the entries still to be visited.
  for (size_t i = sounds.size(); i-- > 0;) {
    const uint32_t id = sounds[i].id;
    if (t.find(id) != nullptr) continue;
    if (!apply(entryOp(sounds[i], BankOp::kRemove, static_cast<int>(i)))) return false;
    // Entries for a sound that is gone would have nothing left to act on, so both lists lose them.
    dropEntries(undoList, id);
    dropEntries(redoList, id);
  }
  for (size_t i = 0; i < sounds.size(); ++i) {
    const BankSound* other = t.find(sounds[i].id);
    if (other == nullptr || other->name == sounds[i].name) continue;
    BankOp op;
    op.kind = BankOp::kRename;
    op.id = sounds[i].id;
    op.name = sounds[i].name;
    op.newName = other->name;
    if (!apply(op)) return false;
  }
  // Before step i, slots 0 to i-1 already match t. With A B C here and C A B in t, step 0 finds C
  // at 2, removes it and adds it at 0; the other two steps then change nothing.
  for (size_t i = 0; i < t.sounds.size(); ++i) {
    BankSound& wanted = t.sounds[i];
    if (i < sounds.size() && sounds[i].id == wanted.id) continue;
    const int at = indexOf(wanted.id);
    if (at < 0) {
      if (!apply(t.entryOp(wanted, BankOp::kAdd, static_cast<int>(i)))) return false;
      continue;
    }
    // Built before the removal, because it is made from the entry that the next line takes away.
    BankOp back = entryOp(sounds[static_cast<size_t>(at)], BankOp::kAdd, static_cast<int>(i));
    if (!apply(entryOp(sounds[static_cast<size_t>(at)], BankOp::kRemove, at))) return false;
    if (!apply(back)) return false;
  }
  for (BankSound& wanted : t.sounds) {
    BankSound* r = find(wanted.id);
    if (r == nullptr) return false;
    // Set ahead of the content check, so a sound with unchanged recipe and bytes still takes its
    // new manifest object.
    r->meta = wanted.meta;
    if (sameContent(*r, wanted)) continue;
    BankOp op;
    op.kind = BankOp::kReplace;
    op.id = wanted.id;
    op.recipe = r->recipe;
    if (!rendersItself(*r)) op.bytes = r->bytes;
    op.newRecipe = wanted.recipe;
    if (!t.rendersItself(wanted)) op.newBytes = wanted.bytes;
    if (!apply(op)) return false;
    // Recorded only after apply succeeds, since the operation is moved away here. Renames and
    // moves in the passes above are applied without being recorded.
    record(wanted.id, {std::move(op)});
  }
  return true;
}

// The bytes are loaded into a separate bank first, so a file that fails to load leaves this one
// untouched.
bool SoundBank::replace(const unsigned char* bytes, unsigned long length, const char* path) {
  SoundBank fresh;
  if (!fresh.load(bytes, length, path)) return false;
  if (fresh.hash() == hash()) return true;
  const uint32_t kept = selected;
  name = fresh.name;
  const bool expressed = reloadByOps(fresh);
  if (expressed) {
    if (fresh.nextId > nextId) nextId = fresh.nextId;
    // Keeps the selection if that sound survived, else takes the first sound, or 0 in an empty
    // bank.
    selected = find(kept) != nullptr ? kept : (sounds.empty() ? 0 : sounds.front().id);
    ++generation;
    ++viewGeneration;
  }
  // Equal hashes are the test that the operations really arrived at the file's bank; otherwise the
  // whole file is loaded over it.
  if (!expressed || hash() != fresh.hash()) {
    load(bytes, length, path);
    if (find(kept) != nullptr) selected = kept;
  }
  return true;
}

// The order of the writes is the format: decodeOp must read the same fields in the same order. An
// absent recipe is written as an empty string, which reads back as a default Recipe.
std::string encodeOp(const BankOp& op) {
  ops::Writer writer;
  writer.u(op.kind).u(op.id).i(op.index).str(op.name).str(op.newName);
  writer.str(op.recipe.present ? recipeJson(op.recipe) : std::string());
  writer.str(op.newRecipe.present ? recipeJson(op.newRecipe) : std::string());
  writer.bytes(op.bytes.data(), op.bytes.size()).bytes(op.newBytes.data(), op.newBytes.size());
  writer.str(op.metaText).u(op.param).f32(op.oldValue).f32(op.newValue);
  return writer.finish();
}

bool decodeOp(std::string_view text, BankOp* out) {
  ops::Reader reader(text);
  auto recipeOf = [](const std::string& json) {
    Json value;
    if (json.empty() || !parseJson(json.data(), json.size(), value)) return Recipe();
    return readRecipe(value);
  };
  BankOp op;
  op.kind = static_cast<uint8_t>(reader.u());
  op.id = static_cast<uint32_t>(reader.u());
  op.index = static_cast<int32_t>(reader.i());
  op.name = reader.str();
  op.newName = reader.str();
  op.recipe = recipeOf(reader.str());
  op.newRecipe = recipeOf(reader.str());
  op.bytes = reader.bytes();
  op.newBytes = reader.bytes();
  op.metaText = reader.str();
  op.param = static_cast<uint8_t>(reader.u());
  op.oldValue = reader.f32();
  op.newValue = reader.f32();
  // The reader's state is checked once, after all fields, so a bad text leaves *out unchanged.
  if (!reader.ok || op.kind < BankOp::kAdd || op.kind > BankOp::kParam || out == nullptr) return false;
  *out = std::move(op);
  return true;
}

}  // namespace tvu::sound
