// What an export reads of a project's files: the exported settings, sprite
// sidecars, bank manifests and MIDI instruments.
#include "editor/export/export_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "editor/export/stored_zip.h"
#include "editor/base/heap_json.h"
#include "test-support/smf_writer.h"

namespace tvu::exporter {
namespace {

// Checks what an export takes from a project's files by running small inputs through
// settingsForExport, metaKeepsAnimations and analyzeMidi. Settings tests go through exported,
// which expects success and starts its state at 0 each time, and then through parsed, which turns
// the text back into a tree so that single keys can be read. Whole subtrees are compared as the
// compact text jsonWrite gives.
std::string exported(const char* settings, const std::vector<std::string>& names = {}) {
  std::string out = "untouched";
  uint64_t state = 0;
  // A null text goes in with length 0, since measuring it would read through the null pointer. If
  // the call fails without writing, the caller gets "untouched", which then fails to parse as
  // JSON.
  EXPECT_TRUE(settingsForExport(settings, settings ? std::char_traits<char>::length(settings) : 0, names, &out, &state))
      << (settings ? settings : "(none)");
  return out;
}

sound::Json parsed(const std::string& text) {
  sound::Json value;
  EXPECT_TRUE(sound::parseJson(text.data(), text.size(), value)) << text;
  return value;
}

TEST(ExportedSettings, NoTextGivesTheFixedKeysAndAFreshProjectId) {
  const sound::Json root = parsed(exported(nullptr, {"a.png"}));
  std::vector<std::string> keys;
  for (const sound::JsonMember& m : root.members) keys.push_back(m.key);
  // These four keys are written even with no settings to read. Optional ones, such as title and
  // packs, are absent.
  EXPECT_EQ(keys, (std::vector<std::string>{"assets", "experimental", "meta", "player"}));
  const sound::Json* meta = root.get("meta");
  ASSERT_NE(meta, nullptr);
  const std::string id = meta->str("projectID", "");
  // 36 characters is the length of a UUID in text form, and index 14 holds its version digit,
  // where 4 means random.
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_EQ(meta->str("schema", ""), "tavlo.project");
  EXPECT_EQ(meta->num("formatVersion", 0), 1);
  EXPECT_EQ(meta->str("createdAt", ""), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(sound::jsonWrite(*meta->get("tool")), R"x({"name":"Tavlo","version":"0 (0)"})x");
  EXPECT_EQ(sound::jsonWrite(*root.get("player")), R"({"main":{"name":"main.py"}})");
  EXPECT_EQ(root.get("assets")->elements.at(0).str("name", ""), "a.png");

  std::string out = "untouched";
  uint64_t state = 0;
  // A top-level array is valid JSON but not a settings object, so the call fails and must leave
  // the caller's text as it was.
  EXPECT_FALSE(settingsForExport("[1]", 3, {}, &out, &state));
  EXPECT_EQ(out, "untouched");
}

TEST(ExportedSettings, OnlyWhatThePlayerReadsIsWritten) {
  const sound::Json root = parsed(exported(
      R"({"title":"T","creator":"","defaultPalette":"pico8","meta":{"projectID":"ab-cd","revision":1e300},)"
      R"("assets":[{"name":"a.png","id":"xy"}],"sceneSize":{"width":320,"height":180},)"
      R"("render":{"enabled":true,"bloom":{"enabled":false,"intensity":0.5}},"mechanics":[{"module":"countdown","base":null}],"art":{},)"
      R"("music":{"voices":8},)"
      R"("packs":[{"id":"p","revision":2,"alias":"q"}],"lesson":{"a":null,"b":[1,null,2.5]}})",
      {"a.png", "b.png"}));
  EXPECT_EQ(root.str("title", ""), "T");
  // "name" is an older key for the title: it is read when there is no title, and written back as
  // "title" alone.
  EXPECT_EQ(parsed(exported(R"({"name":"Old"})")).str("title", ""), "Old");
  EXPECT_EQ(parsed(exported(R"({"name":"Old"})")).get("name"), nullptr);
  // Dropped although the input has them. The render block says enabled, but its one effect is off;
  // the palette "pico8" goes, while "nes" further down is kept.
  for (const char* gone : {"creator", "defaultPalette", "sceneSize", "render", "art"}) {
    EXPECT_EQ(root.get(gone), nullptr) << gone;
  }
  EXPECT_EQ(root.get("meta")->str("projectID", ""), "AB-CD");
  // 1e300 does not fit a 64-bit integer, so the largest one is written. The comparison is between
  // doubles, where that value rounds to 2^63.
  EXPECT_EQ(root.get("meta")->num("revision", 0), 9223372036854775807.0) << "held at the 64-bit end";
  // The asset list follows the file names passed in, not the list in the settings: "a.png" finds
  // its old id there and gets it in capitals, while "b.png" has no entry.
  const sound::Json& assets = *root.get("assets");
  EXPECT_EQ(assets.elements.at(0).str("id", ""), "XY");
  EXPECT_EQ(assets.elements.at(1).str("id", "").size(), 36u) << "an asset with no id gets a fresh one";
  // A pack's missing title and version are filled in as empty strings.
  EXPECT_EQ(sound::jsonWrite(*root.get("packs")), R"([{"alias":"q","id":"p","revision":2,"title":"","version":""}])");
  // Nulls are taken out at both levels: member "a" goes, and the array closes up from three
  // elements to two.
  EXPECT_EQ(sound::jsonWrite(*root.get("lesson")), R"({"b":[1,2.5]})");
  // Every runner reads these, so a game without them plays otherwise than in the editor.
  ASSERT_NE(root.get("mechanics"), nullptr);
  EXPECT_EQ(sound::jsonWrite(*root.get("mechanics")), R"([{"module":"countdown"}])");
  ASSERT_NE(root.get("music"), nullptr);
  EXPECT_EQ(sound::jsonWrite(*root.get("music")), R"({"voices":8})");

  const sound::Json nes = parsed(exported(
      R"({"defaultPalette":"nes","sceneSize":{"width":1e99},"render":{"enabled":true,"bloom":{"enabled":true,"intensity":0.75}}})"));
  EXPECT_EQ(nes.str("defaultPalette", ""), "nes");
  const sound::Json* render = nes.get("render");
  ASSERT_NE(render, nullptr) << "an effect that is on keeps the render settings";
  EXPECT_EQ(render->get("bloom")->num("intensity", 0), 0.75);
  // The width 1e99 is held at the largest 32-bit integer, and the missing height is filled in as
  // 180.
  EXPECT_EQ(sound::jsonWrite(*nes.get("sceneSize")), R"({"height":180,"width":2147483647})");
}

TEST(ExportForms, SpriteSidecarsGoOutOnlyWithAnimations) {
  // A sidecar needs at least one animation, and the rest of it must have the expected types too. A
  // gridSize given as a string, an fps of 8.5 or a layer with just a name turns the whole file
  // down, though its animations could be read. An empty tile list is accepted.
  const std::pair<const char*, bool> cases[] = {
      {R"({"gridSize":8})", false},
      {R"({"animations":[]})", false},
      {R"({"gridSize":"8","animations":[{"name":"run","fps":8,"tiles":[0,1]}]})", false},
      {R"({"animations":[{"name":"run","fps":8,"tiles":[0,1]}]})", true},
      {R"({"animations":[{"name":"run","fps":8.5,"tiles":[0,1]}]})", false},
      {R"({"layers":[{"name":"a","pixels":["x"],"opacity":1}],"animations":[{"name":"r","fps":8,"tiles":[]}]})", true},
      {R"({"layers":[{"name":"a"}],"animations":[{"name":"r","fps":8,"tiles":[]}]})", false},
      {"{", false},
  };
  for (const auto& [text, kept] : cases) {
    EXPECT_EQ(metaKeepsAnimations(reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text)), kept)
        << text;
  }
}

TEST(ExportForms, MidiScanFindsTheProgramsItsChannelsSelectAndTheDrums) {
  using tavlo_test::SmfTrack;
  // The programs flagged, in order, and the drum flag.
  const auto scan = [](const std::vector<SmfTrack>& tracks) {
    const std::vector<uint8_t> song = tavlo_test::writeSmf(480, tracks);
    std::array<bool, 256> programs{};
    bool drums = false;
    analyzeMidi(song.data(), song.size(), &programs, &drums);
    std::vector<int> flagged;
    for (size_t i = 0; i < programs.size(); ++i) {
      if (programs[i]) flagged.push_back(static_cast<int>(i));
    }
    return std::make_pair(flagged, drums);
  };
  struct Case {
    const char* what;
    std::vector<SmfTrack> tracks;
    std::vector<int> programs;
    bool drums;
  };
  // Channels count from 0, so 9 is the drum channel: its notes set the flag and its program
  // changes are ignored. Elsewhere a note before any program change flags program 0, which is what
  // MIDI starts with. A note-on of velocity 0 is a note-off and flags nothing, while a program
  // change flags its program even when no note follows.
  const Case cases[] = {
      {"no program change", {SmfTrack().noteOn(0, 2, 60, 100).noteOff(10, 2, 60)}, {0}, false},
      {"a program, then a note", {SmfTrack().programChange(0, 1, 7).noteOn(0, 1, 60, 100)}, {7}, false},
      {"a note, then a program", {SmfTrack().noteOn(0, 1, 60, 100).programChange(10, 1, 7)}, {0, 7}, false},
      {"a note-on of velocity 0 first", {SmfTrack().noteOn(0, 1, 60, 0).programChange(10, 1, 7)}, {7}, false},
      {"the drums alone", {SmfTrack().noteOn(0, 9, 36, 100)}, {}, true},
      {"the drum channel's program change", {SmfTrack().programChange(0, 9, 25).noteOn(0, 9, 36, 100)}, {}, true},
      // A conductor track's program change at the start comes before another track's later note.
      {"a program in another track, earlier",
       {SmfTrack().noteOn(20, 3, 60, 100), SmfTrack().programChange(0, 3, 40)}, {40}, false},
      {"a program in another track, later",
       {SmfTrack().noteOn(0, 3, 60, 100), SmfTrack().programChange(20, 3, 40)}, {0, 40}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan(c.tracks), std::make_pair(c.programs, c.drums)) << c.what;
  }
  // The three-instrument song: programs 0 and 33 and the drums; every cut of it runs clean.
  const std::vector<uint8_t> song = tavlo_test::writeThreeInstrumentSmf();
  std::array<bool, 256> programs{};
  bool drums = false;
  analyzeMidi(song.data(), song.size(), &programs, &drums);
  EXPECT_TRUE(drums);
  for (size_t i = 0; i < programs.size(); ++i) EXPECT_EQ(programs[i], i == 0 || i == 33) << i;
  // The flags still hold what the full song set, so no result is compared here. The loop passes
  // when the reader gets through each shortened length, from 0 up.
  for (size_t cut = 0; cut < song.size(); ++cut) analyzeMidi(song.data(), cut, &programs, &drums);
}

}  // namespace
}  // namespace tvu::exporter
