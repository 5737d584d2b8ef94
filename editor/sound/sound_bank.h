// The sound bank document: one ".soundbank" file of named WAV sounds with
// their recipes, its operations with per-sound undo, the reload from changed
// bytes, and the unpacking of a bank into one game file per sound.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/project/project_services.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_decode.h"
#include "editor/sound/take.h"

namespace tvu::sound {

inline constexpr uint32_t kBankPeakCount = 150;
// Undo entries kept across all sounds of a bank; the oldest goes first.
inline constexpr size_t kMaxUndoEntries = 100;
inline constexpr unsigned kWaveformParam = 23;  // the param op index of the waveform byte

struct Recipe {
  uint8_t present = 0;
  int32_t preset = -1;  // 0..7, -1 none
  uint32_t presetSeed = 0;
  uint32_t noiseSeed = 0;
  SfxParams params;
};

struct BankSound {
  uint32_t id = 0;
  int8_t rendersCache = -1;  // -1 unknown, 0 no, 1 the bytes are the recipe's rendering
  std::string name;
  std::string file;  // the archive entry it was read from or will be written to
  std::vector<uint8_t> bytes;
  Recipe recipe;
  Json meta;  // unread manifest keys in file order ("origin" among them)
  // Measured from `bytes` by SoundBank::measure, never written elsewhere.
  float duration = 0;
  uint32_t rate = 0;
  uint32_t channels = 0;
  std::vector<float> peaks;
  std::shared_ptr<Clip> clip;
};

enum Origin : uint8_t { kMadeHere = 0, kRecorded = 1, kImported = 2 };

struct BankOp {
  enum Kind : uint8_t { kAdd = 1, kRemove = 2, kRename = 3, kReplace = 4, kParam = 5 };
  uint8_t kind = 0;
  uint32_t id = 0;
  int32_t index = 0;
  std::string name;
  std::string newName;
  Recipe recipe;
  Recipe newRecipe;
  std::vector<uint8_t> bytes;     // empty: render `recipe`
  std::vector<uint8_t> newBytes;  // empty: render `newRecipe`
  std::string metaText;
  uint8_t param = 0;
  float oldValue = 0;
  float newValue = 0;

  BankOp inverse() const;
};

struct UndoEntry {
  uint32_t id = 0;
  std::vector<BankOp> ops;
};

class SoundBank {
 public:
  std::string name = "Sound Bank";
  std::string stem = "Sound Bank";
  std::string folder;  // the file's folder with its trailing "/", empty at the top level
  std::vector<BankSound> sounds;
  uint32_t selected = 0;
  uint32_t generation = 1;
  uint32_t viewGeneration = 1;
  Take take;
  uint32_t nextId = 1;
  std::vector<UndoEntry> undoList;
  std::vector<UndoEntry> redoList;
  std::vector<uint8_t> savedBytes;  // what the host last gave or was given
  uint32_t savedGeneration = 0;

  bool load(const unsigned char* bytes, unsigned long length, const char* path);
  void measure(BankSound& sound);
  // Writes into `buffer`'s memory (its contents are dropped), so the host's
  // repeated saves of a large bank reuse one allocation.
  std::vector<uint8_t> save(std::vector<uint8_t> buffer = {}) const;
  uint64_t hash() const;
  BankSound* find(unsigned id);
  const BankSound* find(unsigned id) const;
  int indexOf(unsigned id) const;
  void select(unsigned id);
  std::string uniqueName(std::string_view wanted) const;
  std::string codeLine(const BankSound& sound) const;
  bool rendersItself(BankSound& sound);

  bool apply(const BankOp& op);
  BankOp entryOp(BankSound& sound, unsigned char kind, int index);
  bool commitOp(const BankOp& op) { return apply(op); }
  uint32_t add(std::string_view name, std::vector<uint8_t> wav, const Recipe* recipe, Origin origin);
  void remove(unsigned id);
  bool rename(unsigned id, std::string_view name);
  void replace(unsigned id, std::vector<uint8_t> wav, const Recipe* recipe);
  bool setRecipe(unsigned id, const Recipe& recipe);
  bool applyFx(unsigned id, std::vector<uint8_t> wav);
  uint32_t addTake(std::string_view name);
  uint32_t duplicate(unsigned id);
  bool undo(unsigned id);
  bool redo(unsigned id);
  bool canUndo(unsigned id) const;
  bool canRedo(unsigned id) const;
  bool replace(const unsigned char* bytes, unsigned long length, const char* path);
  bool applyRemote(const BankOp& op);

  // Reading without decoding: flattening only needs names and bytes.
  bool loadUnmeasured(const unsigned char* bytes, unsigned long length, const char* path);

 private:
  bool loadBank(const unsigned char* bytes, unsigned long length, const char* path, bool measured);
  void record(uint32_t id, std::vector<BankOp> ops);
  bool reloadByOps(SoundBank& fresh);
};

std::vector<uint8_t> renderRecipe(const Recipe& recipe);
std::string presetKey(int preset);
int presetFromKey(std::string_view key);
Origin originOf(const BankSound& sound);
Recipe readRecipe(const Json& value);
std::string recipeJson(const Recipe& recipe);

std::string encodeOp(const BankOp& op);
bool decodeOp(std::string_view text, BankOp* out);

// One game file per sound with a safe name: bankName, "/", the name, ".wav".
std::vector<tvu::BankSound> flattenBank(std::string_view bankName, const uint8_t* bytes, uint64_t length);
// Puts flattenBank in the project services in place of their stand-in.
void registerSoundServices();

}  // namespace tvu::sound
