// Rows of text describing one entity of a World (see entity_rows.h).
#include "editor/project/entity_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/project/game_session.h"
#include "engine/music_decoder.h"

namespace tvu::game {
namespace {

// Closer than this to a whole number counts as whole; smaller differences show as "0".
constexpr double kWholeTolerance = 0.0001;
// From this magnitude on a whole number keeps two decimals.
constexpr double kWholeMagnitudeLimit = 10000000.0;
// The time row divides by this when there is no decoder or the decoder reports a rate of 0, so a
// position of 88200 still reads "2.00 s".
constexpr double kFallbackSampleRate = 44100.0;
// Only the rows per channel stop here, after index 63; the "channels" row still shows the full
// count the decoder reports.
constexpr int kMaxChannelRows = 64;
constexpr int kTicksPerSecond = 30;
// Body moves are held in steps of 1/65536, so a stored 98304 is 1.5 and shows as "1.50".
constexpr double kFixedOne = 65536.0;

// The format must take exactly one double. Output longer than 63 characters is cut, since snprintf
// keeps the last byte for the terminator.
std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string truth(bool flag) { return flag ? "True" : "False"; }
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The hash of the English text is the lookup key, so rewording a literal passed here also changes
// the key it is looked up by.
std::string localised(const char* english) { return l10nLookup(l10nHash(english), english); }

// The number goes in after the lookup, so one translation serves for every number. Only the first
// mark is replaced, and a text without the mark comes back with no number.
std::string withNumber(const char* english, uint64_t number) {
  std::string text = localised(english);
  const std::string mark = "{number}";
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(number));
  return text;
}

// Appends to the caller's vector through a reference, so a writer must not outlive it. A field row
// does not name its group: it belongs to the nearest heading above it, which makes the order of
// the calls part of the result.
struct RowWriter {
  std::vector<EntityField>& rows;
  void heading(std::string group) { rows.push_back(EntityField{std::move(group), {}, {}, {}}); }
  void field(std::string name, std::string value, std::string change = {}) {
    rows.push_back(EntityField{{}, std::move(name), std::move(value), std::move(change)});
  }
};

// Lists the set bits in rising order as a tuple: mask 5 gives "(0, 2)", mask 4 gives "(2,)" and
// mask 0 gives "()".
std::string maskTuple(uint32_t mask) {
  std::vector<int> bits;
  for (int bit = 0; bit < 32; ++bit) {
    if ((mask >> bit) & 1u) bits.push_back(bit);
  }
  std::string text = "(";
  for (size_t k = 0; k < bits.size(); ++k) {
    if (k > 0) text += ", ";
    text += std::to_string(bits[k]);
  }
  // Without the comma a single bit would read as a number in brackets and not as a tuple of one.
  if (bits.size() == 1) text += ",";
  return text + ")";
}

// The per-entity arrays are indexed by id.index and may be shorter than the index, so each read is
// checked first. An entity past the end of the transforms is described with a default one.
void describeTransform(const World& world, TvEntityId id, const World* other, RowWriter& out) {
  out.heading("Entity");
  const TvTransform t = id.index < world.transforms.size() ? world.transforms[id.index] : TvTransform{};
  // Stays null when there is no other World or its array does not reach this index; the change
  // texts are then empty.
  const TvTransform* before =
      other != nullptr && id.index < other->transforms.size() ? &other->transforms[id.index] : nullptr;
  out.field("x", formatDecimal(t.x), before ? formatChange(t.x, before->x) : std::string());
  out.field("y", formatDecimal(t.y), before ? formatChange(t.y, before->y) : std::string());
  // Scale and rotation get a row only when they differ from 1 and 0, which keeps the usual entity
  // down to x, y and layer.
  if (t.sx != 1.0f || t.sy != 1.0f) out.field("scale", "(" + formatDecimal(t.sx) + ", " + formatDecimal(t.sy) + ")");
  if (t.rotation != 0.0f) {
    out.field("rotation", formatDecimal(t.rotation),
              before ? formatChange(t.rotation, before->rotation) : std::string());
  }
  const unsigned layer = id.index < world.layers.size() ? world.layers[id.index] : 0;
  out.field("layer", std::to_string(layer));
  // Only a hidden entity gets this row. The bounds test comes first because isVisible is asked
  // about this same index.
  if (id.index < world.flags.size() && !world.isVisible(id)) out.field("visible", "False");
}

// Image 0 stands for no sprite here, so such an entity gets no heading at all.
void describeSprite(const Session& session, const World& world, TvEntityId id, RowWriter& out) {
  if (id.index >= world.sprites.size() || world.sprites[id.index].image == 0) return;
  const TvSpriteData& s = world.sprites[id.index];
  out.heading("Sprite");
  out.field("image", session.textureName(s.image));
  out.field("tile", "(" + formatDecimal(s.sourceX) + ", " + formatDecimal(s.sourceY) + ", " +
                        formatDecimal(s.sourceWidth) + ", " + formatDecimal(s.sourceHeight) + ")");
  out.field("pivot", "(" + formatDecimal(s.pivotX) + ", " + formatDecimal(s.pivotY) + ")");
  if (s.flipX || s.flipY) out.field("flip", "(" + truth(s.flipX) + ", " + truth(s.flipY) + ")");
}

// Writes the grid's own fields first and then, if asked, the cell under the pick point. Each early
// return after the heading leaves the rows written so far in place.
void describeGrid(Session& session, const World& world, TvEntityId id, bool withCell, RowWriter& out) {
  const auto found = world.maps.find(id);
  if (found == world.maps.end()) return;
  const TvGridMapData& map = found->second;
  out.heading("GridMap");
  out.field("rows", std::to_string(map.rows));
  out.field("columns", std::to_string(map.columns));
  out.field("size", formatPair(map.cellWidth, map.cellHeight));
  out.field("image", map.tileset != 0 ? session.textureName(map.tileset) : std::string("None"));
  // Cells of kind 0 are empty and are left out of the count.
  const auto tiles = std::count_if(map.cells.begin(), map.cells.end(), [](const TvGridCell& c) { return c.kind != 0; });
  out.field("tiles", std::to_string(tiles));
  out.field("wrap_x", truth(map.wrapX));
  out.field("wrap_y", truth(map.wrapY));
  out.field("active", truth(map.active));

  float px = 0;
  float py = 0;
  int32_t row = 0;
  int32_t column = 0;
  // The pick point is asked for last, only when the caller wants the cell and the game is not
  // running.
  if (!withCell || session.state == kRunning || !session.pickPoint(&px, &py)) return;
  // The cell of this grid under the point, so the rows always describe this grid.
  if (!session.gridCellAt(keyOf(id), px, py, &row, &column)) return;
  out.field("cell", formatPair(row, column));
  // Cells lie row by row: row 2, column 3 of a grid with 10 columns is index 23. Widening before
  // the multiplication keeps large grids from overflowing 32 bits.
  const int64_t at = int64_t{row} * map.columns + column;
  // The cell list is not assumed to hold rows times columns entries, so the index is checked
  // against its real size.
  if (at < 0 || static_cast<uint64_t>(at) >= map.cells.size()) return;
  const TvGridCell& cell = map.cells[static_cast<size_t>(at)];
  // The tile number packs a pair, with the second part in the low 8 bits: 515 (0x0203) shows as
  // "(2, 3)".
  out.field("tile", cell.kind == 0 ? std::string("None") : formatPair(cell.tile >> 8, cell.tile & 0xFF));
  out.field("tag", std::to_string(cell.layer));
}

void describeBody(const World& world, TvEntityId id, RowWriter& out) {
  if (id.index >= world.bodies.size() || !world.bodies[id.index].present) return;
  const TvBodyData& b = world.bodies[id.index];
  out.heading("Body");
  out.field("tag", std::to_string(b.layer));
  out.field("mask", maskTuple(b.mask));
  out.field("pos", formatPair(b.x, b.y));
  out.field("size", formatPair(b.w, b.h));
  out.field("move", "(" + formatDecimal(b.moveX / kFixedOne) + ", " + formatDecimal(b.moveY / kFixedOne) + ")");
}

// Joins two sources: position, volume, pan, loop and finished come from the given World, while
// duration, beat, tempo and channels come from the engine's decoder.
void describeMusic(Session& session, const World& world, TvEntityId id, RowWriter& out) {
  const auto found = world.musics.find(id);
  if (found == world.musics.end()) return;
  const TvMusicData& music = found->second;
  out.heading("Music");
  const std::string name = session.internedName(music.music);
  out.field("name", name.empty() ? std::string("?") : quoted(name));

  // A shownFrame of -1 means the live frame. The decoder knows only its present state, so it is
  // not consulted while a recorded frame is shown.
  const bool live = session.shownFrame == -1;
  TvMusicDecoder* decoder = live && session.engine ? session.engine->getMusicDecoder(id) : nullptr;
  double rate = kFallbackSampleRate;
  if (decoder != nullptr && decoder->sampleRate() != 0) rate = decoder->sampleRate();
  out.field("time", printed("%.2f s", music.position / rate));
  if (decoder != nullptr) out.field("duration", printed("%.2f s", decoder->duration()));
  out.field("finished", truth(music.finished));
  out.field("loop", truth(music.loop));
  out.field("volume", printed("%.2f", music.volume));
  out.field("pan", printed("%.2f", music.pan));
  // The remaining rows all need a decoder. The note about the live frame appears only when a
  // recorded frame is the reason for its absence.
  if (decoder == nullptr) {
    if (!live) out.field("beat", localised("At the live frame only"));
    return;
  }
  // A negative beat means there is none to show, and the five rows that depend on it are dropped
  // together; bpm is tested on its own below.
  if (decoder->beat() >= 0) {
    out.field("beat", std::to_string(decoder->beat()));
    out.field("bar", std::to_string(decoder->bar()));
    out.field("phase", printed("%.2f", decoder->phase()));
    out.field("beats_per_bar", std::to_string(decoder->beatsPerBar()));
    out.field("frames_to_beat", std::to_string(decoder->framesToBeat(kTicksPerSecond)));
  }
  if (decoder->bpm() >= 0) out.field("bpm", std::to_string(decoder->bpm()));
  out.field("tempo", printed("%.2f", decoder->tempo()));
  const int channels = decoder->channelCount();
  out.field("channels", std::to_string(channels));
  for (int channel = 0; channel < std::min(channels, kMaxChannelRows); ++channel) {
    out.field("channels[" + std::to_string(channel) + "]", printed("%.2f", decoder->channelVolume(channel)));
  }
}

// Reads one field out of a component's raw row. The numbers and the entity id are copied out with
// memcpy because a byte offset does not promise their alignment. The caller has already checked
// that the field ends within the stride.
std::string scriptFieldValue(const World& world, const TvSchemaField& field, const uint8_t* row) {
  const uint8_t* at = row + field.offset;
  switch (field.type) {
    case TvValueType::Int: {
      if (field.size == 8) {
        int64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return std::to_string(value);
      }
      int32_t value = 0;
      std::memcpy(&value, at, sizeof value);
      return std::to_string(value);
    }
    case TvValueType::Float: {
      if (field.size == 8) {
        double value = 0;
        std::memcpy(&value, at, sizeof value);
        return formatDecimal(static_cast<float>(value));
      }
      float value = 0;
      std::memcpy(&value, at, sizeof value);
      return formatDecimal(value);
    }
    case TvValueType::Str: {
      const char* text = reinterpret_cast<const char*>(at);
      // A text that fills its field has no terminator, so the search for one stops at the field's
      // size.
      return quoted(std::string_view(text, strnlen(text, field.size)));
    }
    case TvValueType::Bool:
      return truth(at[0] != 0);
    case TvValueType::Entity: {
      TvEntityId target;
      std::memcpy(&target, at, sizeof target);
      // An entity without a name is shown by its index, through the translatable "entity
      // {number}".
      const auto named = world.names.find(target);
      if (named != world.names.end()) return named->second;
      return withNumber("entity {number}", target.index);
    }
  }
  // Reached only for a type value that none of the cases handles.
  return {};
}

// Gives each script component of the entity a heading and its fields. The list holds pointers into
// world.components, which stays unchanged while they are in use.
void describeScriptComponents(const World& world, TvEntityId id, RowWriter& out) {
  std::vector<const TvComponentRecord*> records;
  for (const auto& [key, record] : world.components) records.push_back(&record);
  // Sorting by schema name keeps the headings in the same order whatever order the container
  // iterates in.
  std::sort(records.begin(), records.end(),
            [](const TvComponentRecord* a, const TvComponentRecord* b) { return a->schema.name < b->schema.name; });
  for (const TvComponentRecord* record : records) {
    if (!record->storage.has(id)) continue;
    out.heading(record->schema.name);
    // A component without data has a stride of 0, so its heading is all there is to show.
    if (record->storage.stride == 0) continue;
    // The cast lets row be called on a record reached through a const World; the bytes are only
    // read here.
    const uint8_t* row = const_cast<TvStorage&>(record->storage).row(id);
    if (row == nullptr) continue;
    for (const TvSchemaField& field : record->schema.fields) {
      // A field reaching past the row is skipped, as reading it would run into the neighbouring
      // row or past the storage.
      if (field.offset + field.size > record->storage.stride) continue;
      out.field(std::string(field.name, strnlen(field.name, sizeof field.name)), scriptFieldValue(world, field, row));
    }
  }
}

}  // namespace

// 3.00005 gives "3.0", 2.5 gives "2.50" and 12345678 gives "12345678.00". A NaN fails both
// comparisons and takes the two-decimal format.
std::string formatDecimal(double value) {
  const double whole = std::round(value);  // half away from zero
  const bool isWhole = std::fabs(value - whole) <= kWholeTolerance && std::fabs(value) < kWholeMagnitudeLimit;
  return printed(isWhole ? "%.1f" : "%.2f", value);
}

// Positive means that value is the larger: 5.5 against 3 gives "+2.5". A difference of 0.04 gives
// "+0.0", so a plain "0" still tells an unchanged value from a slightly changed one.
std::string formatChange(double value, double other) {
  const double difference = value - other;
  if (std::fabs(difference) < kWholeTolerance) return "0";
  return printed("%+.1f", difference);
}

std::string formatPair(int64_t a, int64_t b) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

void describeEntity(Session& session, const World& world, uint64_t key, const World* other,
                    std::vector<EntityField>& rows, bool withCell) {
  // Cleared before the test below, so a key without a living entity leaves an empty list and not
  // the rows of the last one.
  rows.clear();
  const TvEntityId id = entityOf(key);
  if (id.index == 0 || !entityAlive(world, id)) return;
  // The other World's arrays can reach this index without the entity being alive there. Dropping
  // that World leaves the changes empty instead of comparing with unrelated data.
  if (other != nullptr && !entityAlive(*other, id)) other = nullptr;
  RowWriter out{rows};
  describeTransform(world, id, other, out);
  describeSprite(session, world, id, out);
  const auto text = world.texts.find(id);
  if (text != world.texts.end()) {
    out.heading("Text");
    const auto content = world.textStrings.find(id);
    // A text entity with no stored string still gets its row, with empty quotes.
    out.field("content", quoted(content != world.textStrings.end() ? content->second : std::string()));
  }
  describeGrid(session, world, id, withCell, out);
  describeBody(world, id, out);
  if (world.cameras.count(id) != 0) out.heading("Camera");
  if (world.sounds.count(id) != 0) out.heading("Sound");
  describeMusic(session, world, id, out);
  if (id.index < world.flags.size()) {
    // One 16-bit word holds the depth, cut out by its mask, and a separate bit for each of the two
    // visibilities.
    const uint16_t flags = world.flags[id.index];
    out.heading("Flags");
    out.field("depth", std::to_string(flags & kTvFlagDepthMask));
    out.field("visible", truth((flags & kTvFlagVisible) != 0));
    out.field("world_visible", truth((flags & kTvFlagWorldVisible) != 0));
  }
  describeScriptComponents(world, id, out);
}

}  // namespace tvu::game
