// Writes the seeds of fuzz_export_forms from the test-support ZIP and MIDI
// writers: each seed is the reader's choice byte, then that reader's input.
//   write_export_seeds OUT_DIR
// writes OUT_DIR/export_forms/*.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "test-support/smf_writer.h"
#include "test-support/zip_writer.h"

namespace {

// The choice bytes of fuzz_export_forms.
enum Reader : std::uint8_t { kUnzip, kBankManifest, kMidi, kSpriteMeta, kSettings, kExeName, kShareAnswer };

// The enumerator's value becomes the first byte, so a MIDI seed starts with 2 and an unzip seed
// with 0. Reordering Reader would send the seeds to other readers.
void write(const std::filesystem::path& file, Reader reader, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.put(static_cast<char>(reader));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the JSON and name literals; a string_view made from a literal leaves out the terminating
// zero.
void write(const std::filesystem::path& file, Reader reader, std::string_view text) {
  write(file, reader, tavlo_test::bytesOf(text));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_export_seeds OUT_DIR\n", stderr);
    return 1;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "export_forms";
  std::filesystem::create_directories(dir);

  tavlo_test::ZipWriter project;
  project.add("settings.tavloproj", R"({"title":"Run","meta":{"projectID":"ab"}})");
  project.add("main.py", "def tick():\n    pass\n", tavlo_test::ZipMethod::deflate);
  // A name ending in a slash and no contents is how a ZIP lists a folder.
  project.add({"art/", {}});
  write(dir / "unzip_project", kUnzip, project.finish());
  // One name climbs out of the target folder, the other holds a backslash, which separates folders
  // on Windows. The bytes given to finish are the signature of a ZIP's end of central directory
  // record.
  tavlo_test::ZipWriter unsafe;
  unsafe.add("../escape.txt", "x");
  unsafe.add("a\\b.txt", "y");
  write(dir / "unzip_unsafe_names", kUnzip, unsafe.finish("PK\x05\x06"));

  write(dir / "bank_manifest", kBankManifest,
        R"({"name":"Player","sounds":[{"name":"coin","file":"coin.wav","id":3},{"name":"jump","file":"jump.wav"}]})");
  write(dir / "bank_manifest_nameless", kBankManifest, R"({"sounds":[]})");

  write(dir / "midi_three_instruments", kMidi, tavlo_test::writeThreeInstrumentSmf());
  tavlo_test::SmfTrack running;
  // 0x93 is a note-on for channel 3, counted from 0, with note 60 and velocity 100. The next event
  // has only 61 and 100, so it reuses that status byte. The 0xF0 event states a length of 2, which
  // covers 1 and 0xF7.
  running.programChange(0, 3, 40).raw(0, {0x93, 60, 100}).raw(10, {61, 100}).raw(0, {0xF0, 2, 1, 0xF7}).endOfTrack();
  write(dir / "midi_running_status", kMidi, tavlo_test::writeSmf(96, {running}, 0));

  write(dir / "sprite_meta", kSpriteMeta, R"({"gridSize":16,"animations":[{"name":"walk","fps":8,"tiles":[0,1]}]})");
  write(dir / "sprite_meta_empty", kSpriteMeta, R"({"animations":[]})");

  // The adjacent literals join into one JSON text.
  write(dir / "settings", kSettings,
        R"({"title":"T","defaultPalette":"nes","meta":{"projectID":"ab-cd","revision":3},)"
        R"("assets":[{"name":"a.png","id":"xy"}],"sceneSize":{"width":320,"height":180},)"
        R"("render":{"enabled":true,"bloom":{"enabled":true,"intensity":0.75}},)"
        R"("packs":[{"id":"p","revision":2}],"lesson":{"b":[1,null,2.5]}})");

  // The literal is split because a hex escape takes every hex digit that follows, and the a of
  // "and" is one. The bytes spell Ñandú Run! with two spaces on either side.
  write(dir / "exe_name", kExeName, "  \xC3\x91" "and\xC3\xBA Run!  ");
  // A reserved device name on Windows, where case makes no difference.
  write(dir / "exe_name_device", kExeName, "com1");

  write(dir / "share_answer", kShareAnswer, R"({"key":"0123456789ab"})");
  return 0;
}
