// The sound bank document: reading and writing the ".soundbank" archive and its
// manifest, measuring sounds, the content hash and the read-only helpers.
#include "editor/sound/sound_bank.h"

#include <cctype>
#include <ctime>
#include <optional>
#include <span>

#include "editor/base/uuids.h"
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_names.h"
#include "platform/zip/zip_writer.h"

namespace tvu::sound {
namespace {

constexpr std::string_view kManifestName = "manifest.json";
constexpr std::string_view kWavExtension = ".wav";
constexpr std::string_view kPlainEntry = "sound";
// Only the manifest is deflated, at this light level; save() puts the WAV entries in uncompressed.
constexpr int kManifestDeflateLevel = 1;
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// A running 64-bit FNV-1a hash: each byte is xored in before the multiplication. The state carries
// over from call to call, so the order in which hash() feeds its fields is part of the result.
struct Fnv {
  uint64_t state = kFnvOffset;
  void bytes(const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) state = (state ^ p[i]) * kFnvPrime;
  }
  // The closing zero byte marks where a text ends. Without it "ab" then "c" would hash the same as
  // "a" then "bc".
  void text(std::string_view value) {
    bytes(value.data(), value.size());
    const uint8_t zero = 0;
    bytes(&zero, 1);
  }
  // Feeds the lowest `width` bytes, low byte first, so the result does not depend on the machine's
  // byte order: 258 at width 4 goes in as 2, 1, 0, 0.
  void little(uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
      const auto b = static_cast<uint8_t>(value >> (8 * i));
      bytes(&b, 1);
    }
  }
};

std::string asciiLower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, and plain char may be signed, hence the detour
  // through unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// An exact entry name first: the archive's own lookup ignores case, which would
// let "Laser.wav" read "laser.wav"'s bytes.
const tavlo_zip::ZipEntry* findEntry(const tavlo_zip::ZipArchive& archive, std::string_view name) {
  for (const tavlo_zip::ZipEntry& entry : archive.entries()) {
    if (entry.name == name) return &entry;
  }
  // Only reached when no entry matches exactly, so a manifest that says "Laser.wav" still finds an
  // archive's sole "laser.wav".
  return archive.find(name);
}

std::optional<std::vector<uint8_t>> readEntry(const tavlo_zip::ZipArchive& archive, std::string_view name) {
  const tavlo_zip::ZipEntry* entry = findEntry(archive, name);
  if (entry == nullptr) return std::nullopt;
  return archive.read(*entry);
}

// Builds one sound from its manifest object. `keep` turns true only once non-empty bytes have been
// read for it; loadBank drops the sound otherwise. When a known key is repeated, the first usable
// value wins.
BankSound soundFromManifest(const Json& object, const tavlo_zip::ZipArchive& archive, bool* keep) {
  BankSound sound;
  *keep = false;
  sound.meta = jsonObject();
  for (const JsonMember& member : object.members) {
    const std::string& key = member.key;
    if (key == "name") {
      // A known key with a value of the wrong type is passed over here and does not reach `meta`,
      // so save() will not write it back.
      if (member.value.type == JsonType::String && sound.name.empty()) sound.name = member.value.text;
    } else if (key == "file") {
      if (member.value.type == JsonType::String && sound.file.empty()) sound.file = member.value.text;
    } else if (key == "recipe") {
      if (!sound.recipe.present) sound.recipe = readRecipe(member.value);
    } else if (key == "id") {
      if (sound.id == 0 && member.value.type == JsonType::Number && member.value.number >= 1) {
        // The bound is tested before the cast because converting a double beyond the range of
        // uint32_t is undefined. Larger numbers become 0xFFFFFFFF and are left to repairIds; a
        // fraction is cut, so 3.7 gives 3. Numbers below 1 leave the id at 0, which means "not
        // numbered yet".
        sound.id = member.value.number >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(member.value.number);
      }
    } else {
      // Keys not read here are kept with their values and in their order, so that save() can write
      // them back.
      sound.meta.members.push_back(member);
    }
  }
  if (sound.file.empty()) return sound;
  std::optional<std::vector<uint8_t>> bytes = readEntry(archive, sound.file);
  if (!bytes || bytes->empty()) return sound;
  sound.bytes = std::move(*bytes);
  *keep = true;
  return sound;
}

// A bank without a readable manifest keeps its WAVs as sounds, so the next save
// does not drop them.
std::vector<BankSound> soundsFromEntries(const tavlo_zip::ZipArchive& archive) {
  std::vector<BankSound> sounds;
  for (const tavlo_zip::ZipEntry& entry : archive.entries()) {
    // The extension is compared exactly: "hit.WAV" is not picked up.
    if (entry.isDirectory() || !entry.name.ends_with(kWavExtension)) continue;
    std::optional<std::vector<uint8_t>> bytes = archive.read(entry);
    if (!bytes || bytes->empty()) continue;
    BankSound sound;
    // Folders inside the archive stay in the name: "fx/hit.wav" becomes "fx/hit". The ids stay 0,
    // so repairIds numbers these sounds 1, 2, 3 in archive order.
    sound.name = entry.name.substr(0, entry.name.size() - kWavExtension.size());
    sound.file = entry.name;
    sound.bytes = std::move(*bytes);
    sound.meta = jsonObject();
    sounds.push_back(std::move(sound));
  }
  return sounds;
}

// A duplicate id, or one so large that no id could follow it, is given the
// first free number from the sound's place on.
void repairIds(std::vector<BankSound>& sounds) {
  // The first pass only sets bad ids to 0, and the earliest holder of a duplicate keeps its
  // number. Numbers are handed out in a second pass, once every id worth keeping is known;
  // otherwise a new number could take one that a later sound rightly holds.
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].id > kMaxSoundId) {
      sounds[i].id = 0;
      continue;
    }
    for (size_t j = 0; j < i; ++j) {
      if (sounds[j].id == sounds[i].id) {
        sounds[i].id = 0;
        break;
      }
    }
  }
  // Looks at the live list, so numbers given out earlier in the second pass count as taken too.
  auto taken = [&](uint32_t id) {
    for (const BankSound& sound : sounds) {
      if (sound.id == id) return true;
    }
    return false;
  };
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].id != 0) continue;
    // The search starts at the sound's one-based place. Ids 2, 0, 2 first become 2, 0, 0; the
    // second sound finds 2 taken and gets 3, the third finds 3 taken and gets 4.
    uint32_t k = static_cast<uint32_t>(i) + 1;
    while (taken(k)) ++k;
    sounds[i].id = k;
  }
}

}  // namespace

bool SoundBank::load(const unsigned char* bytes, unsigned long length, const char* path) {
  return loadBank(bytes, length, path, true);
}

// Leaves duration, rate and channels at 0, the peaks empty and the clip null; call measure() on a
// sound before relying on any of them.
bool SoundBank::loadUnmeasured(const unsigned char* bytes, unsigned long length, const char* path) {
  return loadBank(bytes, length, path, false);
}

// Replaces the whole document. The old sounds and both undo lists go before the archive is opened,
// so a false result leaves an empty bank, not the previous one. An archive that opens gives true
// even if no sound could be read from it.
bool SoundBank::loadBank(const unsigned char* bytes, unsigned long length, const char* path, bool measured) {
  sounds.clear();
  undoList.clear();
  redoList.clear();
  name = "Sound Bank";
  // "sfx/ui/laser.soundbank" gives the folder "sfx/ui/" and the stem "laser". A null path keeps
  // the folder and stem the bank already has.
  if (path != nullptr) {
    const std::string_view whole(path);
    const size_t slash = whole.rfind('/');
    folder = slash == std::string_view::npos ? std::string() : std::string(whole.substr(0, slash + 1));
    stem = std::string(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
  }
  selected = 0;
  // Both counters move before anything is parsed, because a failed load has changed the content as
  // well.
  ++generation;
  ++viewGeneration;
  std::optional<tavlo_zip::ZipArchive> archive;
  if (bytes != nullptr && length != 0) archive = tavlo_zip::ZipArchive::open(std::span<const uint8_t>(bytes, length));
  if (!archive) {
    if (stem.empty()) stem = name;
    return false;
  }
  std::optional<std::vector<uint8_t>> manifestBytes = readEntry(*archive, kManifestName);
  Json manifest;
  const bool readable = manifestBytes &&
                        parseJson(reinterpret_cast<const char*>(manifestBytes->data()), manifestBytes->size(), manifest) &&
                        manifest.type == JsonType::Object;
  // Only a manifest that is missing, does not parse or is not an object falls back to the
  // archive's entries. A readable one without a "sounds" array gives an empty bank.
  if (!readable) {
    sounds = soundsFromEntries(*archive);
  } else {
    const Json* bankName = manifest.get("name");
    if (bankName != nullptr && bankName->type == JsonType::String) name = bankName->text;
    const Json* list = manifest.get("sounds");
    if (list != nullptr && list->type == JsonType::Array) {
      for (const Json& element : list->elements) {
        if (element.type != JsonType::Object) continue;
        bool keep = false;
        BankSound sound = soundFromManifest(element, *archive, &keep);
        if (keep) sounds.push_back(std::move(sound));
      }
    }
  }
  for (BankSound& sound : sounds) {
    sound.rendersCache = -1;
    if (measured) measure(sound);
  }
  // Has to run before the next id and the selection are worked out, since both are taken from the
  // repaired ids.
  repairIds(sounds);
  nextId = 1;
  for (const BankSound& sound : sounds) {
    // Ends one above the largest id: 1, 7, 3 gives 8. repairIds has already replaced ids too large
    // to be followed, so the addition cannot wrap.
    if (sound.id >= nextId) nextId = sound.id + 1;
  }
  if (stem.empty()) stem = name;
  if (!sounds.empty()) selected = sounds.front().id;
  return true;
}

void SoundBank::measure(BankSound& sound) {
  // Everything is reset first, so a sound whose bytes do not decode ends with zeros, no peaks and
  // a null clip instead of figures from its former bytes.
  sound.duration = 0;
  sound.rate = 0;
  sound.channels = 0;
  sound.peaks.clear();
  sound.clip.reset();
  Pcm pcm;
  if (!readWav(sound.bytes.data(), sound.bytes.size(), &pcm) || pcm.channels == 0 || pcm.rate == 0) return;
  // Samples are interleaved, so 88200 of them in stereo are 44100 frames, which at 44100 Hz last
  // one second.
  const auto frames = static_cast<unsigned>(pcm.samples.size() / pcm.channels);
  sound.duration = static_cast<float>(frames) / static_cast<float>(pcm.rate);
  sound.rate = pcm.rate;
  sound.channels = pcm.channels;
  sound.peaks = peaksOf(pcm.samples.data(), frames, pcm.channels, kBankPeakCount, true);
  // makeClip converts to 44100 Hz, so `rate` describes the file and not the clip.
  sound.clip = makeClip(pcm.samples.data(), frames, pcm.channels, pcm.rate);
}

// Builds the manifest and picks entry names first, then writes the sounds and, last, the manifest.
// Any failing step returns an empty vector. Being const, it leaves each sound's `file` as it was,
// even where another entry name is chosen.
std::vector<uint8_t> SoundBank::save(std::vector<uint8_t> buffer) const {
  // Ids are written for all sounds or for none. Sounds without an id are numbered by place on
  // loading, so a bank whose ids simply follow the order can do without them.
  const bool writeIds = [&] {
    std::vector<uint32_t> ids;
    ids.reserve(sounds.size());
    for (const BankSound& sound : sounds) ids.push_back(sound.id);
    return !ops::idsFollowOrder(ids);
  }();
  std::vector<std::string> entries;
  entries.reserve(sounds.size());
  std::vector<std::string> usedLower;
  std::string manifest = "{\"name\":" + jsonQuote(name) + ",\"sounds\":[";
  bool first = true;
  for (const BankSound& sound : sounds) {
    // Entry names that differ only in letter case would read each other's bytes.
    // A name no archive reader would extract ("../x", a backslash), or one that is
    // not UTF-8 (read back in another encoding, it would no longer match the
    // manifest's "file"), is written under a plain entry name; "file" leads back to it.
    const bool plain = !tavlo_zip::isSafeEntryName(sound.name + std::string(kWavExtension)) ||
                       !tavlo_zip::isValidUtf8(sound.name);
    const std::string base = plain ? std::string(kPlainEntry) : sound.name;
    std::string entry = base + std::string(kWavExtension);
    auto clash = [&](const std::string& candidate) {
      const std::string lower = asciiLower(candidate);
      for (const std::string& used : usedLower) {
        if (used == lower) return true;
      }
      return false;
    };
    // "Laser" and "laser" become "Laser.wav" and "laser 2.wav"; two names that cannot be used
    // become "sound.wav" and "sound 2.wav". The manifest entry cannot clash, as every name made
    // here ends in ".wav".
    for (unsigned counter = 2; clash(entry); ++counter) {
      entry = base + " " + std::to_string(counter) + std::string(kWavExtension);
    }
    usedLower.push_back(asciiLower(entry));
    manifest += first ? "{" : ",{";
    first = false;
    manifest += "\"name\":" + jsonQuote(sound.name) + ",\"file\":" + jsonQuote(entry);
    for (const JsonMember& member : sound.meta.members) {
      manifest += "," + jsonQuote(member.key) + ":" + jsonWrite(member.value);
    }
    if (sound.recipe.present) manifest += ",\"recipe\":" + recipeJson(sound.recipe);
    if (writeIds) manifest += ",\"id\":" + std::to_string(sound.id);
    manifest += "}";
    // entries[i] belongs to sounds[i]; the writing loop below relies on the two lists running in
    // step.
    entries.push_back(std::move(entry));
  }
  manifest += "]}";
  const std::optional<tavlo_zip::PackedEntry> packedManifest = tavlo_zip::packEntry(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size()), kManifestDeflateLevel);
  if (!packedManifest) return {};

  // The sizes are known before the first byte goes in: the archive grows in
  // place instead of being copied as it outgrows its memory.
  uint64_t entryBytes = packedManifest->data.size() + 2 * kManifestName.size();
  // Each name counts twice because a ZIP archive holds it in the entry's local header and again in
  // the central directory.
  for (size_t i = 0; i < sounds.size(); ++i) entryBytes += sounds[i].bytes.size() + 2 * entries[i].size();
  // The current time goes into the archive, so two saves of an unchanged bank can differ in their
  // bytes. Use hash() to compare content.
  tavlo_zip::ZipWriter writer(tavlo_zip::dosDateTime(std::time(nullptr)), std::move(buffer));
  writer.reserve(entryBytes, sounds.size() + 1);
  for (size_t i = 0; i < sounds.size(); ++i) {
    // Stored straight from the sound's own bytes. The checksum is taken anew:
    // the bytes are a plain field that any caller may have changed.
    const std::vector<uint8_t>& bytes = sounds[i].bytes;
    if (!writer.addStored(entries[i], bytes, tavlo_zip::crc32Of(bytes))) return {};
  }
  if (!writer.add(std::string(kManifestName), *packedManifest)) return {};
  return writer.finish();
}

// Covers the bank's name and, in list order, each sound's id, name, bytes, recipe and unread keys.
// Entry names, measurements and the selection stay out.
uint64_t SoundBank::hash() const {
  Fnv fnv;
  fnv.text(name);
  fnv.little(sounds.size(), 4);
  for (const BankSound& sound : sounds) {
    fnv.little(sound.id, 4);
    fnv.text(sound.name);
    fnv.little(sound.bytes.size(), 8);
    fnv.bytes(sound.bytes.data(), sound.bytes.size());
    if (sound.recipe.present) {
      fnv.text(recipeJson(sound.recipe));
    } else {
      // The same step as hashing a single zero byte, so a missing recipe still moves the state.
      fnv.state *= kFnvPrime;
    }
    fnv.text(jsonWrite(sound.meta));
  }
  return fnv.state;
}

// The pointer leads into `sounds`, so adding or removing sounds can leave it dangling; keep the id
// instead.
BankSound* SoundBank::find(unsigned id) {
  for (BankSound& sound : sounds) {
    if (sound.id == id) return &sound;
  }
  return nullptr;
}

const BankSound* SoundBank::find(unsigned id) const {
  for (const BankSound& sound : sounds) {
    if (sound.id == id) return &sound;
  }
  return nullptr;
}

int SoundBank::indexOf(unsigned id) const {
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

void SoundBank::select(unsigned id) {
  // Id 0 clears the selection; an unknown id leaves it alone. Only the view counter moves, so
  // selecting does not cause a new save.
  if (id == selected || (id != 0 && find(id) == nullptr)) return;
  selected = id;
  ++viewGeneration;
}

std::string SoundBank::uniqueName(std::string_view wanted) const {
  auto taken = [&](std::string_view candidate) {
    for (const BankSound& sound : sounds) {
      if (sound.name == candidate) return true;
    }
    return false;
  };
  // Names are compared exactly, so "laser" is free beside "Laser"; save() keeps their entries
  // apart. With "Laser" and "Laser 2" present, asking for "Laser" gives "Laser 3".
  if (!taken(wanted)) return std::string(wanted);
  for (unsigned counter = 2;; ++counter) {
    std::string candidate = std::string(wanted) + " " + std::to_string(counter);
    if (!taken(candidate)) return candidate;
  }
}

std::string SoundBank::codeLine(const BankSound& sound) const {
  // The game file is the bank's path less its extension, so the folder belongs in the word.
  const std::string word = folder + (stem.empty() ? name : stem);
  // Folder "sfx/", stem "ui" and a sound "click" give Sound("sfx/ui/click").
  return "Sound(\"" + word + "/" + sound.name + "\")";
}

// Renders the recipe and compares it byte for byte with the sound, then remembers the answer. Code
// that changes the bytes or the recipe must put rendersCache back to -1, or the old answer stays.
bool SoundBank::rendersItself(BankSound& sound) {
  if (!sound.recipe.present) return false;
  if (sound.rendersCache == 0 || sound.rendersCache == 1) return sound.rendersCache == 1;
  sound.rendersCache = generateWav(sound.recipe.params, sound.recipe.noiseSeed) == sound.bytes ? 1 : 0;
  return sound.rendersCache == 1;
}

}  // namespace tvu::sound
