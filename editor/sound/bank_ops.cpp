// Bank operations: applying one change, the edits that build and record them,
// and per-sound undo and redo.
#include <cmath>
#include <cstdint>
#include <utility>

#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Changes a bank through operation records that hold both the old and the new state. The edits
// build a BankOp, apply alone writes it into the list of sounds, and inverse turns it round so
// that undo can go through apply too. Recipe and effect edits are also recorded, in one list for
// the whole bank whose entries carry the sound's id; adding, removing, renaming and replacing
// record nothing. An operation with a recipe but no bytes tells apply to render the sound.
constexpr std::string_view kTrimmed = " \t\n\r";
constexpr size_t kMaxNumberDigits = 4;  // "laser 12" counts on; "mix 12345" is a name

std::string metaOf(Origin origin) {
  if (origin == kRecorded) return "{\"origin\":\"recorded\"}";
  if (origin == kImported) return "{\"origin\":\"imported\"}";
  return "{}";
}

// The waveform is a separate case because it is not reached through paramInfo's member pointers.
// Its index is the highest, so loops over the parameters run up to and including it.
float paramValue(const Recipe& recipe, unsigned param) {
  if (param == kWaveformParam) return recipe.params.waveform;
  return recipe.params.*paramInfo(param).field;
}

// NaN on either side counts as a change, even when both sides are NaN.
bool differs(float a, float b) { return std::isnan(a) || std::isnan(b) || a != b; }

std::string trim(std::string_view text) {
  // Text of nothing but blanks becomes empty, which rename then refuses.
  const size_t start = text.find_first_not_of(kTrimmed);
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(kTrimmed);
  return std::string(text.substr(start, end - start + 1));
}

// Bytes to store beside a recipe: empty when the recipe renders them exactly.
std::vector<uint8_t> bytesBeside(const Recipe* recipe, std::vector<uint8_t> wav) {
  // Dropping the bytes is allowed only for an exact match, since apply would render the recipe in
  // their place and otherwise change the sound.
  if (recipe != nullptr && recipe->present && renderRecipe(*recipe) == wav) return {};
  return wav;
}

}  // namespace

BankOp BankOp::inverse() const {
  BankOp op = *this;
  switch (kind) {
    // Only the kind changes between adding and removing, so a remove has to carry everything an
    // add needs; entryOp fills that in.
    case kAdd: op.kind = kRemove; break;
    case kRemove: op.kind = kAdd; break;
    case kRename: std::swap(op.name, op.newName); break;
    case kReplace:
      std::swap(op.recipe, op.newRecipe);
      std::swap(op.bytes, op.newBytes);
      break;
    case kParam: std::swap(op.oldValue, op.newValue); break;
    default: break;
  }
  return op;
}

// Each case makes its checks before its first write, so a refused operation leaves the bank and
// both generation counters as they were.
bool SoundBank::apply(const BankOp& op) {
  switch (op.kind) {
    case BankOp::kAdd: {
      // Id 0 is kept for "no sound": add returns it on failure, and selected holds it in an
      // emptied bank.
      if (op.id == 0 || find(op.id) != nullptr || op.name.empty()) return false;
      for (const BankSound& sound : sounds) {
        if (sound.name == op.name) return false;
      }
      BankSound sound;
      sound.id = op.id;
      sound.name = op.name;
      sound.file = op.name + ".wav";
      sound.recipe = op.recipe;
      // Bytes rendered here are known to be the recipe's own, so the cache is set to 1. Bytes that
      // came with the operation get -1, as nothing here has compared them with the recipe.
      if (op.bytes.empty() && op.recipe.present) {
        sound.bytes = renderRecipe(op.recipe);
        sound.rendersCache = 1;
      } else {
        sound.bytes = op.bytes;
        sound.rendersCache = -1;
      }
      // Metadata that is missing, unreadable or not an object becomes an empty object, so
      // sound.meta is an object either way.
      if (op.metaText.empty() || !parseJson(op.metaText.data(), op.metaText.size(), sound.meta) ||
          sound.meta.type != JsonType::Object) {
        sound.meta = jsonObject();
      }
      measure(sound);
      const auto count = static_cast<int64_t>(sounds.size());
      // The index is held within the list: with three sounds, -2 becomes 0 and 9 becomes 3, which
      // appends.
      const int64_t at = op.index < 0 ? 0 : (op.index > count ? count : op.index);
      sounds.insert(sounds.begin() + at, std::move(sound));
      // An id from outside the bank's own numbering never turns the next one round to 0.
      if (op.id >= nextId && op.id < UINT32_MAX) nextId = op.id + 1;
      break;
    }
    case BankOp::kRemove: {
      const int at = indexOf(op.id);
      if (at < 0) return false;
      sounds.erase(sounds.begin() + at);
      if (selected == op.id) {
        if (sounds.empty()) {
          selected = 0;
        } else {
          // The selection goes to the sound that moved into the gap, or to the new last one. Of
          // three sounds, removing the first selects the new first, and removing the third selects
          // the second.
          selected = sounds[static_cast<size_t>(at) < sounds.size() ? static_cast<size_t>(at) : sounds.size() - 1].id;
        }
      }
      break;
    }
    case BankOp::kRename: {
      BankSound* sound = find(op.id);
      if (sound == nullptr || op.newName.empty()) return false;
      for (const BankSound& other : sounds) {
        // The sound itself is skipped, so an operation that keeps its name is not refused as a
        // duplicate.
        if (other.id != op.id && other.name == op.newName) return false;
      }
      sound->name = op.newName;
      sound->file = op.newName + ".wav";
      break;
    }
    case BankOp::kReplace: {
      BankSound* sound = find(op.id);
      if (sound == nullptr) return false;
      sound->recipe = op.newRecipe;
      if (op.newBytes.empty() && op.newRecipe.present) {
        sound->bytes = renderRecipe(op.newRecipe);
        sound->rendersCache = 1;
      } else {
        sound->bytes = op.newBytes;
        sound->rendersCache = -1;
      }
      measure(*sound);
      break;
    }
    case BankOp::kParam: {
      BankSound* sound = find(op.id);
      // The bound also keeps the paramInfo lookup below within its range, and a sound without a
      // recipe has no parameter to set.
      if (sound == nullptr || !sound->recipe.present || op.param > kWaveformParam) return false;
      if (op.param == kWaveformParam) {
        sound->recipe.params.waveform = static_cast<uint8_t>(op.newValue);
      } else {
        sound->recipe.params.*paramInfo(op.param).field = op.newValue;
      }
      // Rendering follows each single parameter, so an entry that changes five parameters renders
      // the sound five times.
      sound->bytes = renderRecipe(sound->recipe);
      sound->rendersCache = 1;
      measure(*sound);
      break;
    }
    default: return false;
  }
  ++generation;
  ++viewGeneration;
  return true;
}

BankOp SoundBank::entryOp(BankSound& sound, unsigned char kind, int index) {
  BankOp op;
  op.kind = kind;
  op.id = sound.id;
  op.index = index;
  op.name = sound.name;
  op.recipe = sound.recipe;
  // Bytes are left out when the recipe renders them, which keeps the record small; apply makes
  // them again.
  if (!rendersItself(sound)) op.bytes = sound.bytes;
  op.metaText = jsonWrite(sound.meta);
  return op;
}

void SoundBank::record(uint32_t id, std::vector<BankOp> ops) {
  // At the limit the oldest entry goes, whichever sound it belongs to.
  if (undoList.size() >= kMaxUndoEntries) undoList.erase(undoList.begin());
  undoList.push_back({id, std::move(ops)});
  // A new edit makes this sound's undone steps stale, as they started from another state. Those of
  // other sounds stay.
  std::erase_if(redoList, [id](const UndoEntry& entry) { return entry.id == id; });
}

uint32_t SoundBank::add(std::string_view wanted, std::vector<uint8_t> wav, const Recipe* recipe, Origin origin) {
  BankOp op;
  op.kind = BankOp::kAdd;
  // The id is only borrowed here; apply moves nextId past it once the add succeeds, so a failed
  // add uses none up.
  op.id = nextId;
  op.index = static_cast<int32_t>(sounds.size());
  op.name = uniqueName(wanted.empty() ? std::string_view("sound") : wanted);
  if (recipe != nullptr) op.recipe = *recipe;
  op.bytes = bytesBeside(recipe, std::move(wav));
  op.metaText = metaOf(origin);
  if (!apply(op)) return 0;
  selected = op.id;
  return op.id;
}

void SoundBank::remove(unsigned id) {
  const int at = indexOf(id);
  if (at < 0) return;
  apply(entryOp(sounds[static_cast<size_t>(at)], BankOp::kRemove, at));
}

bool SoundBank::rename(unsigned id, std::string_view wanted) {
  const BankSound* sound = find(id);
  const std::string text = trim(wanted);
  // A slash is refused because the name also becomes the file name, with ".wav" added.
  if (sound == nullptr || text.empty() || text == sound->name || text.find('/') != std::string::npos) return false;
  for (const BankSound& other : sounds) {
    if (other.name == text) return false;
  }
  BankOp op;
  op.kind = BankOp::kRename;
  op.id = id;
  op.name = sound->name;
  op.newName = text;
  return apply(op);
}

void SoundBank::replace(unsigned id, std::vector<uint8_t> wav, const Recipe* recipe) {
  BankSound* sound = find(id);
  if (sound == nullptr) return;
  BankOp op;
  op.kind = BankOp::kReplace;
  op.id = id;
  op.recipe = sound->recipe;
  if (!rendersItself(*sound)) op.bytes = sound->bytes;
  if (recipe != nullptr) op.newRecipe = *recipe;
  op.newBytes = bytesBeside(recipe, std::move(wav));
  apply(op);
}

bool SoundBank::setRecipe(unsigned id, const Recipe& recipe) {
  BankSound* sound = find(id);
  if (sound == nullptr || !recipe.present) return false;
  std::vector<BankOp> ops;
  const Recipe& current = sound->recipe;
  // With the same preset and seeds, only the changed parameters are stored, as pairs of numbers.
  // Any other difference needs a replacement that carries both recipes.
  if (current.present && current.preset == recipe.preset && current.presetSeed == recipe.presetSeed &&
      current.noiseSeed == recipe.noiseSeed) {
    for (unsigned param = 0; param <= kWaveformParam; ++param) {
      const float before = paramValue(current, param);
      const float after = paramValue(recipe, param);
      if (!differs(before, after)) continue;
      BankOp op;
      op.kind = BankOp::kParam;
      op.id = id;
      op.param = static_cast<uint8_t>(param);
      op.oldValue = before;
      op.newValue = after;
      ops.push_back(std::move(op));
    }
  } else {
    BankOp op;
    op.kind = BankOp::kReplace;
    op.id = id;
    op.recipe = current;
    if (!rendersItself(*sound)) op.bytes = sound->bytes;
    op.newRecipe = recipe;
    ops.push_back(std::move(op));
  }
  // No difference means no undo entry, and the caller gets false.
  if (ops.empty()) return false;
  for (const BankOp& op : ops) {
    if (!apply(op)) return false;
  }
  // All operations go into one entry: a recipe that changes two parameters is taken back by a
  // single undo.
  record(id, std::move(ops));
  return true;
}

bool SoundBank::applyFx(unsigned id, std::vector<uint8_t> wav) {
  BankSound* sound = find(id);
  // An effect that changed nothing must not leave an undo entry that appears to do nothing.
  if (sound == nullptr || wav.empty() || wav == sound->bytes) return false;
  BankOp op;
  op.kind = BankOp::kReplace;
  op.id = id;
  // The old recipe travels in the operation, and with it the bytes if the recipe does not render
  // them, so undo can restore both.
  op.recipe = sound->recipe;
  if (!rendersItself(*sound)) op.bytes = sound->bytes;
  op.newBytes = std::move(wav);
  if (!apply(op)) return false;
  record(id, {std::move(op)});
  return true;
}

uint32_t SoundBank::addTake(std::string_view wanted) {
  take.stop();
  // The recording is stopped before its bytes are taken and reset only afterwards; an empty take
  // adds no sound.
  std::vector<uint8_t> wav = take.wav();
  take.reset();
  if (wav.empty()) return 0;
  return add(wanted, std::move(wav), nullptr, kRecorded);
}

uint32_t SoundBank::duplicate(unsigned id) {
  const int at = indexOf(id);
  if (at < 0) return 0;
  BankSound& sound = sounds[static_cast<size_t>(at)];
  std::string copyName;
  const size_t space = sound.name.rfind(' ');
  const size_t digits = space == std::string::npos ? 0 : sound.name.size() - space - 1;
  // "laser 12" has two digits after its last space and counts on from 12. "laser" has no space, so
  // digits is 0 and uniqueName picks the name.
  bool numbered = digits >= 1 && digits <= kMaxNumberDigits;
  for (size_t i = 0; numbered && i < digits; ++i) {
    const char c = sound.name[space + 1 + i];
    if (c < '0' || c > '9') numbered = false;
  }
  if (numbered) {
    const std::string base = sound.name.substr(0, space);
    unsigned long number = 0;
    for (size_t i = space + 1; i < sound.name.size(); ++i) number = number * 10 + static_cast<unsigned>(sound.name[i] - '0');
    for (++number;; ++number) {
      std::string candidate = base + " " + std::to_string(number);
      // A name is free when uniqueName hands it back unchanged. With "laser 13" taken, the copy of
      // "laser 12" becomes "laser 14".
      if (uniqueName(candidate) == candidate) {
        copyName = std::move(candidate);
        break;
      }
    }
  } else {
    copyName = uniqueName(sound.name);
  }
  // The copy goes directly after its original. Everything needed is read from the sound before
  // apply, whose insert can leave the reference dangling.
  BankOp op = entryOp(sound, BankOp::kAdd, at + 1);
  // entryOp copied the original's id, which apply would refuse as already in use.
  op.id = nextId;
  op.name = std::move(copyName);
  if (!apply(op)) return 0;
  selected = op.id;
  return op.id;
}

bool SoundBank::undo(unsigned id) {
  // Searched from the newest end, so the sound's latest edit is undone even when other sounds were
  // edited since.
  for (size_t i = undoList.size(); i-- > 0;) {
    if (undoList[i].id != id) continue;
    UndoEntry entry = std::move(undoList[i]);
    undoList.erase(undoList.begin() + static_cast<std::ptrdiff_t>(i));
    // The last operation is taken back first, so each inverse meets the state its operation left
    // behind.
    for (size_t k = entry.ops.size(); k-- > 0;) apply(entry.ops[k].inverse());
    redoList.push_back(std::move(entry));
    return true;
  }
  return false;
}

bool SoundBank::redo(unsigned id) {
  for (size_t i = redoList.size(); i-- > 0;) {
    if (redoList[i].id != id) continue;
    UndoEntry entry = std::move(redoList[i]);
    redoList.erase(redoList.begin() + static_cast<std::ptrdiff_t>(i));
    for (const BankOp& op : entry.ops) apply(op);
    // Pushed directly and not through record, which would delete the sound's remaining redo
    // entries.
    undoList.push_back(std::move(entry));
    return true;
  }
  return false;
}

bool SoundBank::canUndo(unsigned id) const {
  for (const UndoEntry& entry : undoList) {
    if (entry.id == id) return true;
  }
  return false;
}

bool SoundBank::canRedo(unsigned id) const {
  for (const UndoEntry& entry : redoList) {
    if (entry.id == id) return true;
  }
  return false;
}

bool SoundBank::applyRemote(const BankOp& op) {
  const uint32_t kept = selected;
  if (!apply(op)) return false;
  // If the selected sound was the one removed, find fails and the neighbour chosen by apply stays
  // selected.
  if (find(kept) != nullptr) selected = kept;
  return true;
}

}  // namespace tvu::sound
