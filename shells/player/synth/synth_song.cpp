// Loading a synth song: the MIDI reader, the companion document's programs and
// grid, and which channels play one note at a time.

#include "shells/player/synth/synth_song.h"

#include <climits>

#include "shells/player/synth/synth_json.h"
#include "shells/player/synth/synth_midi.h"
#include "shells/player/synth/synth_saturate.h"

namespace {

// Builds a playable song from MIDI bytes and an optional JSON document. The MIDI data decides
// success; the document only adds patches and a grid, and unusable parts of it leave the defaults
// standing. Once the events are read, they are scanned for channels whose notes never overlap,
// which the sequencer plays through its mono path.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Converts as atoi does, but saturates instead of overflowing.
int programNumber(const std::string& key) {
  std::size_t i = 0;
  while (i < key.size() && isSpace(key[i])) ++i;
  bool negative = false;
  if (i < key.size() && (key[i] == '+' || key[i] == '-')) negative = key[i++] == '-';
  long long value = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
    value = value * 10 + (key[i] - '0');
    // Capping after each digit keeps the next multiplication in range however long the key is.
    if (value > INT_MAX) value = INT_MAX;
  }
  // A key without leading digits gives 0 and so names program 0; "12x" gives 12.
  return static_cast<int>(negative ? -value : value);
}

void readPrograms(const JsonDoc& programs, TvSynthSong& song) {
  if (programs.type != kJsonObject) return;
  for (const auto& [key, member] : programs.members) {
    const int number = programNumber(key);
    if (number < 0 || number >= kSynthMidiPrograms) continue;
    const auto index = static_cast<std::size_t>(number);
    // Gaps are filled with default entries: a lone key "5" makes six programs.
    if (song.programs.size() < index + 1) song.programs.resize(index + 1);
    TvSynthProgram entry;
    const JsonDoc& name = member["name"];
    if (name.type == kJsonString) entry.name = name.text;
    const JsonDoc& patch = member["patch"];
    if (patch.type == kJsonString) entry.patch = synthPatchIndex(patch.text);
    // Replaces the whole entry, so of two keys with the same number, such as "5" and "05", the
    // later one wins.
    song.programs[index] = std::move(entry);
  }
}

void readGrid(const JsonDoc& grid, TvSynthSong& song) {
  if (grid.type != kJsonObject) return;
  const JsonDoc& bpm = grid["written_bpm"];
  if (bpm.type != kJsonNumber) return;
  const auto written = saturateTo<std::int32_t>(bpm.number);
  // The fraction is already cut off, so 0.5 is refused as well. Without a usable tempo the bars
  // are not read either.
  if (written <= 0) return;
  song.writtenBpm = written;
  const JsonDoc& bars = grid["bars"];
  if (bars.type == kJsonNumber) song.bars = saturateTo<std::int32_t>(bars.number);
  // Zero bars still count as a grid; the sequencer then takes its loop length from the last event.
  if (song.bars < 0) song.bars = 0;
  song.hasGrid = true;
}

// Counts open notes per channel, whatever their pitch. A note that ends just before the next
// starts, even at the same tick, is no overlap, and a channel without notes counts as mono.
void findMonoChannels(TvSynthSong& song) {
  bool overlapping[kSynthChannels] = {};
  int sounding[kSynthChannels] = {};
  for (const TvMidiEvent& event : song.events) {
    const int channel = synthMidiChannel(event);
    if (synthEndsNote(event)) {
      // A stray note end must not push the count below zero, where it would hide a later overlap.
      if (sounding[channel] > 0) --sounding[channel];
    } else if (synthStartsNote(event)) {
      if (sounding[channel] > 0) overlapping[channel] = true;
      ++sounding[channel];
    }
  }
  for (int c = 0; c < kSynthChannels; ++c) song.monoChannels[c] = !overlapping[c];
}

}  // namespace

std::uint8_t synthPatchIndex(const std::string& name) {
  for (int i = 0; i < kSynthPatchCount; ++i) {
    if (name == synthPatchName(i)) return static_cast<std::uint8_t>(i);
  }
  return kSynthDefaultPatch;
}

bool loadSynthSong(const std::uint8_t* midi, std::size_t midiLength, const std::uint8_t* document,
                   std::size_t documentLength, TvSynthSong& song) {
  if (!parseMidiFile(midi, midiLength, song)) return false;
  if (document != nullptr) {
    JsonDoc root;
    if (JsonReader::read(reinterpret_cast<const char*>(document), documentLength, root, nullptr) &&
        root.type == kJsonObject) {
      readPrograms(root["programs"], song);
      readGrid(root["grid"], song);
    }
  }
  // Guarantees an entry for program 0, with the default patch.
  if (song.programs.empty()) song.programs.emplace_back();
  // Needs the finished event list, so it has to follow the MIDI parse.
  findMonoChannels(song);
  song.duration = midiFileDuration(song);
  return true;
}
