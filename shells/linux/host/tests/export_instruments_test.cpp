// An export's General MIDI instruments come from the installed font: cut out
// the first time, kept in the cache under the font's place, size and time and
// taken from there the next time unless the kept file is no whole preset; a
// game whose music needs them says so when there is no font, and a game
// without such music exports without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/soundfont/preset_alone.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/host/export_instruments.h"
#include "shells/linux/host/host_export.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/smf_writer.h"
#include "test-support/soundfont_writer.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostExport;
using tavlo_host::InstrumentPlaces;

// The song plays programs 0 and 33 and the drums; the fixture font holds program 33 alone.
constexpr int kFontProgram = 33;

class ExportInstrumentsTest : public tavlo_host_test::ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      file(std::string("bundle/Runtimes/WebFull/") + name, std::string("web ") + name);
    }
    file("bundle/export-licenses.txt", "licences");
    useFont(100);
  }

  // The font as a fixture whose wave repeats every `period` frames.
  void useFont(int period) {
    font_ = tavlo_test::writeSf2({.bank = 0, .program = kFontProgram, .periodFrames = period});
    file("font.sf2", font_);
  }
  std::vector<std::uint8_t> cutFromFont() const { return cutFrom(font_); }
  static std::vector<std::uint8_t> cutFrom(const std::vector<std::uint8_t>& font, int program = kFontProgram) {
    std::string error;
    const auto view = tavlo_split::readFont(font, error);
    return view ? tavlo_split::presetAlone(*view, {0, program}).value_or(std::vector<std::uint8_t>{})
                : std::vector<std::uint8_t>{};
  }

  InstrumentPlaces places(bool withFont = true) const {
    return {withFont ? std::optional<std::string>(path("font.sf2")) : std::nullopt, path("cache/instruments")};
  }
  static std::vector<std::uint8_t> project(bool withSong) {
    tavlo_test::ZipWriter zip;
    zip.add("settings.tavloproj", R"({"title": "Song"})").add("main.py", "x = 1\n");
    if (withSong) {
      const std::vector<std::uint8_t> song = tavlo_test::writeThreeInstrumentSmf();
      zip.add("theme.mid", std::string(song.begin(), song.end()));
    }
    return zip.finish();
  }
  // The export's game package's instruments, by name.
  static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> instruments(
      const tavlo_host::HostExportBuild& made) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> found;
    if (!made.zip) return found;
    const auto outer = tavlo_zip::ZipArchive::open(*made.zip);
    const auto gameBytes = outer ? outer->read("game.tavlo") : std::nullopt;
    const auto game = gameBytes ? tavlo_zip::ZipArchive::open(*gameBytes) : std::nullopt;
    if (!game) return found;
    for (const auto& entry : game->entries()) {
      if (entry.name.starts_with("instruments/")) found.emplace_back(entry.name, game->read(entry.name).value());
    }
    return found;
  }
  // The files the cache holds, each as folder/name.
  std::vector<std::string> kept() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(path("cache/instruments"))) return names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(path("cache/instruments"))) {
      if (item.is_regular_file()) {
        names.push_back(std::filesystem::relative(item.path(), path("cache/instruments")).string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  tavlo_host::HostExportBuild exportGame(bool withSong = true, bool withFont = true) const {
    return HostExport::build(0, project(withSong), "Song", std::chrono::system_clock::now(), {}, places(withFont));
  }

  std::vector<std::uint8_t> font_;
};

TEST_F(ExportInstrumentsTest, AnExportCarriesThePresetsCutFromTheFontAndKeepsThemForTheNext) {
  const auto first = exportGame();
  ASSERT_TRUE(first.zip.has_value()) << first.error;
  const std::vector<std::uint8_t> cut = cutFromFont();
  ASSERT_FALSE(cut.empty());
  // Programs 0 and the drum kit are not in the font: the game goes without them.
  ASSERT_EQ(instruments(first), (decltype(instruments(first)){{"instruments/033.sf2", cut}}));
  const std::vector<std::string> keptFirst = kept();
  ASSERT_EQ(keptFirst.size(), 1u);
  EXPECT_TRUE(keptFirst[0].ends_with("/033.sf2")) << keptFirst[0];

  // The next export takes the kept file, not a new cut: a preset cut from
  // another font, kept in its place, shows which.
  const std::vector<std::uint8_t> marked =
      cutFrom(tavlo_test::writeSf2({.bank = 0, .program = kFontProgram, .periodFrames = 77}));
  ASSERT_NE(marked, cut);
  put(path("cache/instruments/" + keptFirst[0]), std::string(marked.begin(), marked.end()));
  const auto second = exportGame();
  ASSERT_EQ(instruments(second).size(), 1u);
  EXPECT_EQ(instruments(second)[0].second, marked);

  // A changed font is cut anew, beside what the old one left.
  useFont(50);
  const auto third = exportGame();
  ASSERT_EQ(instruments(third).size(), 1u);
  EXPECT_EQ(instruments(third)[0].second, cutFromFont());
  EXPECT_NE(cutFromFont(), cut);
  EXPECT_EQ(kept().size(), 2u);
}

// A kept preset that no longer reads whole (cut short, emptied, another
// preset's) is cut again and kept whole; the export never carries it.
TEST_F(ExportInstrumentsTest, AKeptPresetThatIsNotWholeIsCutAgain) {
  ASSERT_TRUE(exportGame().zip.has_value());
  const std::vector<std::uint8_t> cut = cutFromFont();
  const std::string keptPath = path("cache/instruments/" + kept().at(0));
  const std::vector<std::uint8_t> otherPreset =
      cutFrom(tavlo_test::writeSf2({.bank = 0, .program = kFontProgram + 1, .periodFrames = 100}), kFontProgram + 1);
  ASSERT_FALSE(otherPreset.empty());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", std::string(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(cut.size() / 2))},
      {"short by one byte", std::string(cut.begin(), cut.end() - 1)},
      {"empty", ""},
      {"another preset", std::string(otherPreset.begin(), otherPreset.end())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(keptPath, c.bytes);
    const auto made = exportGame();
    ASSERT_EQ(instruments(made).size(), 1u);
    EXPECT_EQ(instruments(made)[0].second, cut);
    EXPECT_EQ(read(keptPath), std::string(cut.begin(), cut.end()));
    EXPECT_EQ(kept().size(), 1u) << "no temporary file is left behind";
  }
}

// What killed exports left in the cache, the temporary file of a write (by this
// writer or, under a name of its own, an older one) that nobody holds any more,
// goes with the next export that looks there; a kept preset stays.
TEST_F(ExportInstrumentsTest, TemporaryFilesAKilledExportLeftAreCleared) {
  ASSERT_TRUE(exportGame().zip.has_value());
  const std::string keptName = kept().at(0);
  const std::string folder = keptName.substr(0, keptName.find('/'));
  for (const char* left :
       {"/033.sf2.saving", "/000.sf2.saving", "/033.sf2.6F1C2A9E-0B7D-4E38-9A51-3C2D8E4F7A10.cutting"}) {
    put(path("cache/instruments/" + folder + left), "half a preset");
  }
  const auto next = exportGame();
  ASSERT_EQ(instruments(next).size(), 1u);
  EXPECT_EQ(instruments(next)[0].second, cutFromFont());
  EXPECT_EQ(kept(), std::vector<std::string>{keptName});
}

TEST_F(ExportInstrumentsTest, WithoutTheFontOnlyAGameWhoseMusicNeedsItIsRefused) {
  const struct {
    bool song;
    bool font;
    const char* error;
  } cases[] = {{true, false, tavlo_host::kNoGeneralMidiFontText}, {false, false, ""}, {true, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.song ? "song" : "no song") + (c.font ? ", font" : ", no font"));
    const auto made = exportGame(c.song, c.font);
    EXPECT_EQ(made.error, c.error);
    EXPECT_EQ(made.zip.has_value(), std::string(c.error).empty());
    EXPECT_EQ(made.fileName, "Song (Web).zip");
  }
  // A font that is no SoundFont says so too, and nothing is kept.
  std::filesystem::remove_all(path("cache"));
  file("font.sf2", "not a font");
  EXPECT_EQ(exportGame().error, tavlo_host::kBadGeneralMidiFontText);
  EXPECT_TRUE(kept().empty());
}

TEST_F(ExportInstrumentsTest, OnlyInstrumentNamesAreInstruments) {
  const struct {
    const char* need;
    bool instrument;
  } cases[] = {{"Instruments-standard/000.sf2", true}, {"Instruments-standard/128.sf2", true},
               {"Instruments-standard/129.sf2", false}, {"Instruments-standard/12.sf2", false},
               {"Instruments-standard/../x.sf2", false}, {"Instruments-standard/0a1.sf2", false},
               {"instruments/000.sf2", false}, {"export-licenses.txt", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(tavlo_host::ExportInstruments::isInstrument(c.need), c.instrument) << c.need;
  }
}

}  // namespace
