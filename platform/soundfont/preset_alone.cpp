// Copying one preset and what it plays out of a SoundFont 2 font.
#include "platform/soundfont/preset_alone.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tavlo_split {
namespace {

// Builds a small SoundFont 2 file holding one preset and just the instruments and samples it
// reaches. readFont() checks the chunks and fills a FontView with spans into the caller's bytes,
// which must therefore outlive the view. presetAlone() follows preset zones to instruments and
// instrument zones to samples, numbering each in the order it is first met, and rewrites the links
// to match. Sample data and headers come last, once the full list of samples is known. Tables end
// in a terminal record that closes the last real one, so lookups stop one short of the table's
// size.
constexpr std::size_t kPresetHeaderBytes = 38;
constexpr std::size_t kBagBytes = 4;
constexpr std::size_t kModulatorBytes = 10;
constexpr std::size_t kGeneratorBytes = 4;
constexpr std::size_t kInstrumentBytes = 22;
constexpr std::size_t kSampleHeaderBytes = 46;
constexpr std::size_t kNameBytes = 20;
// In a preset's zones this generator's value is an instrument index; in an instrument's zones the
// next one's is a sample index. These two values have to be renumbered in the copy.
constexpr std::uint16_t kGenInstrument = 41;
constexpr std::uint16_t kGenSampleId = 53;
constexpr std::uint16_t kMonoSample = 1;
// One bit of the sample type, tested with a mask, unlike kMonoSample, which is compared whole.
constexpr std::uint16_t kRomSample = 0x8000;
// Every sample is followed by at least this many zero samples, for the interpolator.
constexpr std::uint32_t kGuardSamples = 46;

// Little-endian: the bytes 02 01 give 0x0102. There is no bounds check, so the caller must know
// that both bytes exist.
std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

// An append-only buffer for little-endian records; the size of `bytes` is the next write position.
struct Writer {
  std::vector<std::uint8_t> bytes;
  void u16(std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  void raw(std::span<const std::uint8_t> from) { bytes.insert(bytes.end(), from.begin(), from.end()); }
  void zeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }
  void tag(const char* fourCc) { raw({reinterpret_cast<const std::uint8_t*>(fourCc), 4}); }
  // The stored size leaves out the padding: a body of 5 bytes is written with size 5 and then one
  // zero, so that the next chunk starts at an even offset.
  void chunk(const char* fourCc, std::span<const std::uint8_t> body) {
    tag(fourCc);
    u32(static_cast<std::uint32_t>(body.size()));
    raw(body);
    if (body.size() % 2 != 0) bytes.push_back(0);
  }
};

bool sameTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* fourCc) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, fourCc, 4) == 0;
}

// The sub-chunks of a chunk body, by tag.
std::map<std::string, std::span<const std::uint8_t>> chunksOf(std::span<const std::uint8_t> body, bool& whole) {
  std::map<std::string, std::span<const std::uint8_t>> found;
  whole = true;
  std::size_t at = 0;
  // Fewer than 8 bytes cannot hold a chunk header, so such a rest is ignored.
  while (at + 8 <= body.size()) {
    const std::uint32_t size = u32(body, at + 4);
    // Subtracting on this side cannot wrap, since the loop condition guarantees the 8 header
    // bytes.
    if (size > body.size() - at - 8) {
      whole = false;
      break;
    }
    const std::string tag(reinterpret_cast<const char*>(body.data() + at), 4);
    std::span<const std::uint8_t> content = body.subspan(at + 8, size);
    if (tag == "LIST" && size >= 4) {
      // A list is filed under its type, as in "LISTINFO", and its content starts after that type.
      // When a tag appears twice, emplace keeps the first.
      found.emplace("LIST" + std::string(reinterpret_cast<const char*>(content.data()), 4), content.subspan(4));
    } else {
      found.emplace(tag, content);
    }
    // Steps over the padding byte too: a chunk of size 5 takes 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size % 2);
  }
  return found;
}

std::size_t countOf(std::span<const std::uint8_t> table, std::size_t width) { return table.size() / width; }

// A table's record `index` of `width` bytes.
std::span<const std::uint8_t> record(std::span<const std::uint8_t> table, std::size_t width, std::size_t index) {
  // Does not check the index; callers compare it with countOf() first.
  return table.subspan(index * width, width);
}

// The records [first, end) of a table, when they lie in it.
bool inTable(std::span<const std::uint8_t> table, std::size_t width, std::size_t first, std::size_t end) {
  return first <= end && end <= countOf(table, width);
}

// Zones (bags) copied from one level (preset or instrument) of the font into the new one.
struct Level {
  Writer bags, mods, gens;
  // The counts double as the start index of whatever is appended next, which is what bags and
  // headers store.
  std::uint16_t bagCount = 0, modCount = 0, genCount = 0;
};

// Copies zones [firstBag, endBag) with their modulators and generators; `remap`
// turns the generator `linkOperator`'s value into the new font's index (false
// stops the copy).
template <typename Remap>
bool copyZones(const FontView& font, bool presetLevel, std::size_t firstBag, std::size_t endBag, Level& into,
               Remap remap) {
  // The two levels share one layout and differ only in their tables and in the generator that
  // links downwards.
  const auto bags = presetLevel ? font.pbag : font.ibag;
  const auto mods = presetLevel ? font.pmod : font.imod;
  const auto gens = presetLevel ? font.pgen : font.igen;
  const std::uint16_t linkOperator = presetLevel ? kGenInstrument : kGenSampleId;
  // The last bag is the list's end marker, so a zone's end is the next bag's start.
  if (!inTable(bags, kBagBytes, firstBag, endBag) || endBag >= countOf(bags, kBagBytes)) return false;
  for (std::size_t bag = firstBag; bag < endBag; ++bag) {
    // A bag holds its first generator, then its first modulator. With bags (0, 0) and (3, 1), the
    // first zone owns generators 0 to 2 and modulator 0.
    const std::size_t genFirst = u16(bags, bag * kBagBytes), modFirst = u16(bags, bag * kBagBytes + 2);
    const std::size_t genEnd = u16(bags, (bag + 1) * kBagBytes), modEnd = u16(bags, (bag + 1) * kBagBytes + 2);
    if (!inTable(gens, kGeneratorBytes, genFirst, genEnd) || !inTable(mods, kModulatorBytes, modFirst, modEnd)) {
      return false;
    }
    // Has to come before the counts grow, because the new bag records where its zone starts.
    into.bags.u16(into.genCount);
    into.bags.u16(into.modCount);
    ++into.bagCount;
    for (std::size_t mod = modFirst; mod < modEnd; ++mod) into.mods.raw(record(mods, kModulatorBytes, mod));
    into.modCount = static_cast<std::uint16_t>(into.modCount + (modEnd - modFirst));
    for (std::size_t gen = genFirst; gen < genEnd; ++gen) {
      const auto entry = record(gens, kGeneratorBytes, gen);
      const std::uint16_t oper = u16(entry, 0);
      std::uint16_t amount = u16(entry, 2);
      if (oper == linkOperator) {
        std::uint16_t mapped = 0;
        // At preset level this call may copy a whole instrument; that goes into the other Level,
        // so the zone being written here is not disturbed.
        if (!remap(amount, mapped)) return false;
        amount = mapped;
      }
      into.gens.u16(oper);
      into.gens.u16(amount);
    }
    into.genCount = static_cast<std::uint16_t>(into.genCount + (genEnd - genFirst));
  }
  return true;
}

// Adds the terminal records once all zones are in. The closing bag carries the final counts and so
// ends the last zone. bagCount is left as it is, and is therefore the index of this closing bag,
// which the terminal headers use.
void endLevel(Level& level) {
  level.bags.u16(level.genCount);
  level.bags.u16(level.modCount);
  level.mods.zeros(kModulatorBytes);
  level.gens.zeros(kGeneratorBytes);
}

}  // namespace

std::optional<FontView> readFont(std::span<const std::uint8_t> bytes, std::string& error) {
  if (!sameTag(bytes, 0, "RIFF") || !sameTag(bytes, 8, "sfbk")) {
    error = "not a SoundFont 2 file (no RIFF \"sfbk\" header)";
    return std::nullopt;
  }
  const std::size_t declared = u32(bytes, 4);
  // The header test above has shown that at least 12 bytes exist, so the subtraction cannot wrap.
  // The declared size includes the 4 bytes of "sfbk".
  if (declared < 4 || declared > bytes.size() - 8) {
    error = "the file is shorter than its RIFF header says";
    return std::nullopt;
  }
  bool whole = true;
  // The lists start after "RIFF", the size and "sfbk". A file of 100 bytes declares 92, which
  // leaves 88 from offset 12; bytes beyond the declared size are not read.
  const auto top = chunksOf(bytes.subspan(12, declared - 4), whole);
  const auto list = [&](const char* type) {
    const auto found = top.find(std::string("LIST") + type);
    // A missing list reads as empty and is reported by the checks below.
    return found == top.end() ? std::span<const std::uint8_t>() : found->second;
  };
  FontView font;
  font.info = list("INFO");
  bool sdtaWhole = true, pdtaWhole = true;
  const auto sdta = chunksOf(list("sdta"), sdtaWhole);
  const auto pdta = chunksOf(list("pdta"), pdtaWhole);
  if (!whole || !sdtaWhole || !pdtaWhole) {
    error = "a chunk runs past the end of its list";
    return std::nullopt;
  }
  if (font.info.empty() || !sdta.contains("smpl")) {
    error = "the font has no INFO list or no \"smpl\" chunk";
    return std::nullopt;
  }
  font.samples = sdta.at("smpl");
  // Ties each table's tag to the view's field and the width of its records, so that one loop
  // checks and fills them all.
  struct Table {
    const char* tag;
    std::span<const std::uint8_t>* into;
    std::size_t width;
  };
  const Table tables[] = {
      {"phdr", &font.phdr, kPresetHeaderBytes}, {"pbag", &font.pbag, kBagBytes},
      {"pmod", &font.pmod, kModulatorBytes},    {"pgen", &font.pgen, kGeneratorBytes},
      {"inst", &font.inst, kInstrumentBytes},   {"ibag", &font.ibag, kBagBytes},
      {"imod", &font.imod, kModulatorBytes},    {"igen", &font.igen, kGeneratorBytes},
      {"shdr", &font.shdr, kSampleHeaderBytes},
  };
  for (const Table& table : tables) {
    const auto found = pdta.find(table.tag);
    // Each table ends with a terminal record.
    if (found == pdta.end() || found->second.size() % table.width != 0 || found->second.size() < table.width) {
      error = std::string("the \"") + table.tag + "\" table is missing or malformed";
      return std::nullopt;
    }
    *table.into = found->second;
  }
  return font;
}

std::vector<PresetId> presetsOf(const FontView& font) {
  std::vector<PresetId> presets;
  const std::size_t count = countOf(font.phdr, kPresetHeaderBytes);
  // Leaves out the terminal record, which is no preset.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const auto header = record(font.phdr, kPresetHeaderBytes, i);
    // The header stores the program before the bank, while PresetId takes the bank first.
    presets.push_back({u16(header, kNameBytes + 2), u16(header, kNameBytes)});
  }
  return presets;
}

std::optional<std::vector<std::uint8_t>> presetAlone(const FontView& font, PresetId preset) {
  const std::size_t presetCount = countOf(font.phdr, kPresetHeaderBytes);
  // The table's size stands for "not found", as no index can reach it. The loop stops at the first
  // match.
  std::size_t chosen = presetCount;
  for (std::size_t i = 0; i + 1 < presetCount && chosen == presetCount; ++i) {
    const auto header = record(font.phdr, kPresetHeaderBytes, i);
    if (u16(header, kNameBytes) == preset.program && u16(header, kNameBytes + 2) == preset.bank) chosen = i;
  }
  if (chosen == presetCount) return std::nullopt;

  const std::size_t instrumentCount = countOf(font.inst, kInstrumentBytes);
  const std::size_t sampleCount = countOf(font.shdr, kSampleHeaderBytes);
  std::vector<std::size_t> instruments, samples;  // old indices, in new order
  std::map<std::size_t, std::uint16_t> newInstrument, newSample;
  // Gives the new index of a sample, adding it on first use. The terminal record and indices
  // beyond it are refused.
  const auto takeSample = [&](std::size_t old, std::uint16_t& mapped) {
    if (old + 1 >= sampleCount) return false;
    // emplace changes nothing for a sample already known, so `place` holds its earlier index and
    // no second copy is made.
    const auto [place, added] = newSample.emplace(old, static_cast<std::uint16_t>(samples.size()));
    if (added) samples.push_back(old);
    mapped = place->second;
    return true;
  };

  Level presetLevel, instrumentLevel;
  Writer instrumentHeaders;
  // Gives the new index of an instrument and, on first use, copies its zones, which in turn
  // collect its samples. Headers are appended in the order the indices are given out, so the two
  // stay in step.
  const auto takeInstrument = [&](std::size_t old, std::uint16_t& mapped) {
    if (old + 1 >= instrumentCount) return false;
    const auto found = newInstrument.find(old);
    if (found != newInstrument.end()) {
      mapped = found->second;
      return true;
    }
    mapped = static_cast<std::uint16_t>(instruments.size());
    newInstrument.emplace(old, mapped);
    instruments.push_back(old);
    const auto header = record(font.inst, kInstrumentBytes, old);
    instrumentHeaders.raw(header.subspan(0, kNameBytes));
    // Written before the zones are copied, while bagCount is still the index of this instrument's
    // first bag.
    instrumentHeaders.u16(instrumentLevel.bagCount);
    return copyZones(font, false, u16(header, kNameBytes),
                     u16(record(font.inst, kInstrumentBytes, old + 1), kNameBytes), instrumentLevel, takeSample);
  };
  const auto header = record(font.phdr, kPresetHeaderBytes, chosen);
  // The next record always exists, because the terminal one is never chosen; its first bag is
  // where this preset's zones end.
  const std::size_t bagEnd = u16(record(font.phdr, kPresetHeaderBytes, chosen + 1), kNameBytes + 4);
  if (!copyZones(font, true, u16(header, kNameBytes + 4), bagEnd, presetLevel, takeInstrument)) return std::nullopt;
  // A stereo sample's partner plays with it; the partners of partners are added in turn.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto sample = record(font.shdr, kSampleHeaderBytes, samples[i]);
    const std::uint16_t type = u16(sample, 44);
    std::uint16_t ignored = 0;
    // Offset 42 holds the partner's index. Only its place in the list matters here, so the mapped
    // number is dropped. Mono and ROM samples add no partner.
    if (type != kMonoSample && (type & kRomSample) == 0 && !takeSample(u16(sample, 42), ignored)) return std::nullopt;
  }
  endLevel(presetLevel);
  endLevel(instrumentLevel);

  Writer presetHeaders;
  presetHeaders.raw(header.subspan(0, kNameBytes + 4));
  // The only preset starts at bag 0; its name, program, bank and remaining fields are copied
  // unchanged.
  presetHeaders.u16(0);
  presetHeaders.raw(header.subspan(kNameBytes + 6));
  presetHeaders.raw(record(font.phdr, kPresetHeaderBytes, presetCount - 1).subspan(0, kNameBytes));
  presetHeaders.zeros(4);
  // Points the terminal record at the closing bag, which ends the preset's zones. The record adds
  // up to 20 + 4 + 2 + 12 = 38 bytes.
  presetHeaders.u16(presetLevel.bagCount);
  presetHeaders.zeros(12);
  instrumentHeaders.raw(record(font.inst, kInstrumentBytes, instrumentCount - 1).subspan(0, kNameBytes));
  instrumentHeaders.u16(instrumentLevel.bagCount);

  // The samples, each followed by its guard of zeros; loop points move with their sample.
  Writer sampleData, sampleHeaders;
  // Samples are 16 bits wide and header positions count samples, hence the factors of 2 around
  // here.
  const std::size_t available = font.samples.size() / 2;
  for (std::size_t old : samples) {
    const auto sample = record(font.shdr, kSampleHeaderBytes, old);
    const std::uint32_t start = u32(sample, kNameBytes), end = u32(sample, kNameBytes + 4);
    // Refuses the whole copy when a header points outside the sample data.
    if (start > end || end > available) return std::nullopt;
    // If the first sample is 100 long, the second starts at 100 + 46 = 146.
    const auto newStart = static_cast<std::uint32_t>(sampleData.bytes.size() / 2);
    sampleData.raw(font.samples.subspan(std::size_t{start} * 2, std::size_t{end - start} * 2));
    sampleData.zeros(std::size_t{kGuardSamples} * 2);
    const auto moved = [&](std::uint32_t point) {
      // For a sample moved from 500 to 146, a loop point at 520 becomes 166. The sum is signed and
      // 64 bits wide because a point before the sample's start can go below zero; the clamp then
      // holds it within the sample.
      const std::int64_t shifted = std::int64_t{point} - start + newStart;
      return static_cast<std::uint32_t>(std::clamp<std::int64_t>(shifted, newStart, newStart + (end - start)));
    };
    sampleHeaders.raw(sample.subspan(0, kNameBytes));
    sampleHeaders.u32(newStart);
    sampleHeaders.u32(newStart + (end - start));
    sampleHeaders.u32(moved(u32(sample, kNameBytes + 8)));
    sampleHeaders.u32(moved(u32(sample, kNameBytes + 12)));
    sampleHeaders.raw(sample.subspan(kNameBytes + 16, 6));  // rate, original key, correction
    const std::uint16_t type = u16(sample, 44);
    // Looked up only after all samples are collected, so a partner that comes later in the list
    // has its new index too. Without a copied partner the link is 0.
    const auto partner = newSample.find(u16(sample, 42));
    sampleHeaders.u16(type != kMonoSample && partner != newSample.end() ? partner->second : 0);
    sampleHeaders.u16(type);
  }
  sampleHeaders.raw(record(font.shdr, kSampleHeaderBytes, sampleCount - 1).subspan(0, kNameBytes));
  // Apart from its name, the terminal sample header is all zeros.
  sampleHeaders.zeros(kSampleHeaderBytes - kNameBytes);

  Writer info, sdta, pdta, body, file;
  info.tag("INFO");
  info.raw(font.info);
  sdta.tag("sdta");
  // Just the "smpl" chunk is written; anything else in the font's sdta list is left out.
  sdta.chunk("smpl", sampleData.bytes);
  pdta.tag("pdta");
  pdta.chunk("phdr", presetHeaders.bytes);
  pdta.chunk("pbag", presetLevel.bags.bytes);
  pdta.chunk("pmod", presetLevel.mods.bytes);
  pdta.chunk("pgen", presetLevel.gens.bytes);
  pdta.chunk("inst", instrumentHeaders.bytes);
  pdta.chunk("ibag", instrumentLevel.bags.bytes);
  pdta.chunk("imod", instrumentLevel.mods.bytes);
  pdta.chunk("igen", instrumentLevel.gens.bytes);
  pdta.chunk("shdr", sampleHeaders.bytes);
  // The file is put together from the inside out, because a chunk's size comes before its body:
  // tables, then lists, then the RIFF chunk around them.
  body.tag("sfbk");
  body.chunk("LIST", info.bytes);
  body.chunk("LIST", sdta.bytes);
  body.chunk("LIST", pdta.bytes);
  file.chunk("RIFF", body.bytes);
  // A member of a local is not moved by itself on return, so without std::move the whole file
  // would be copied.
  return std::move(file.bytes);
}

}  // namespace tavlo_split
