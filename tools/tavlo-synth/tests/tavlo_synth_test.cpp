// tavlo-synth end to end: the info lines of a fixture song, rendering to WAV
// files, and the exit statuses of bad files and bad arguments.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test-support/smf_writer.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_test::SmfTrack;

// The header of the files render writes: the data tag is at byte 36, its size at 40 and the
// samples at 44. FloatWavWriter's header is longer, so this number does not fit its files.
constexpr long kWavHeaderBytes = 44;
// Two channels of 4-byte floats.
constexpr long kBytesPerFrame = 8;

struct Result {
  int status;
  std::string out;
};

// TEST_TMPDIR is set by Bazel; outside it the files go to /tmp, where the prefix keeps them apart
// from others.
std::string scratch(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/tavlo_synth_" + name;
}

// Standard output, or standard error when asked.
Result run(const std::string& args, bool errors = false) {
  // The order of the redirections matters: 2>&1 first points standard error at the pipe, then
  // standard output alone goes to /dev/null. The other way round, both would be lost.
  const std::string command =
      std::string(TAVLO_SYNTH_BIN) + " " + args + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  // pclose gives a wait status, not an exit code; a tool ended by a signal is reported as -1.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the tool is started.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two bars at 120 bpm: a bass line on channel 0 and a chord on channel 1.
class TavloSynthTool : public ::testing::Test {
 protected:
  // Writes both fixture files afresh for each test. The first argument of each track call is a
  // delta in ticks, so the two steps of 480 make 960 ticks, two beats of a bar of three. No tempo
  // is written, so the MIDI default of 120 bpm applies and the song lasts 1 second. Channel 0
  // plays program 1 and channel 1 plays program 0.
  void SetUp() override {
    midi_ = scratch("song.mid");
    doc_ = scratch("song.music.json");
    writeFile(midi_, tavlo_test::writeSmf(480, {SmfTrack()
                                                    .timeSignature(0, 3, 2)
                                                    .programChange(0, 0, 1)
                                                    .programChange(0, 1, 0)
                                                    .noteOn(0, 0, 36, 100)
                                                    .noteOn(0, 1, 60, 90)
                                                    .noteOn(0, 1, 64, 90)
                                                    .noteOff(480, 0, 36)
                                                    .noteOn(0, 0, 38, 100)
                                                    .noteOff(480, 0, 38)
                                                    .noteOff(0, 1, 60)
                                                    .noteOff(0, 1, 64)
                                                    .endOfTrack()}));
    // Keyed by program number, not by channel: "Pad" is therefore the chord on channel 1 and
    // "Bass" the line on channel 0.
    const std::string doc =
        R"({"programs": {"0": {"name": "Pad", "patch": "warm_pad"}, "1": {"name": "Bass", "patch": "sub_bass"}},)"
        R"( "grid": {"written_bpm": 120, "bars": 2}})";
    writeFile(doc_, std::vector<std::uint8_t>(doc.begin(), doc.end()));
  }
  std::string midi_;
  std::string doc_;
};

TEST_F(TavloSynthTool, InfoPrintsTheSong) {
  const Result withDoc = run("info " + midi_ + " --doc " + doc_);
  EXPECT_EQ(withDoc.status, 0);
  // The 10 events are 2 program changes, 4 note-ons and 4 note-offs; the time signature and the
  // end of track are not counted. The grid's 2 bars of 3 beats give 6 loop beats. Channel 1 is
  // missing from the mono list because its two notes sound together.
  EXPECT_EQ(withDoc.out,
            "ticks per beat: 480\n"
            "beats per bar: 3\n"
            "events: 10\n"
            "duration: 1.000\n"
            "bpm: 120\n"
            "grid: 120 bpm, 2 bars\n"
            "loop beats: 6\n"
            "mono channels: 0 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n"
            "program 0: warm_pad \"Pad\"\n"
            "program 1: sub_bass \"Bass\"\n"
            "document: read\n");

  // Without the document there is no grid, so the loop length comes from the notes: their 2 beats
  // are rounded up to one bar of 3.
  const Result plain = run("info " + midi_);
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("grid: none\nloop beats: 3\n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("program 0: mod_lead \"\"\ndocument: none\n"), std::string::npos) << plain.out;

  const std::string broken = scratch("broken.json");
  // The comma promises another key but a brace follows, which is the error quoted below. The song
  // is still read and the status stays 0.
  writeFile(broken, {'{', '"', 'a', '"', ':', '1', ',', '}'});
  const Result ignored = run("info " + midi_ + " --doc " + broken);
  EXPECT_EQ(ignored.status, 0);
  EXPECT_NE(ignored.out.find("document: ignored: expected a key\n"), std::string::npos) << ignored.out;
}

TEST_F(TavloSynthTool, RendersWavFilesTheSameEachTime) {
  const std::string first = scratch("first.wav");
  const std::string second = scratch("second.wav");
  // The song lasts 1 second, so it takes --loop to fill all 4 seconds; 4 * 44100 gives the 176400
  // frames expected, and the time limit rather than the song ends the run.
  const std::string args = "render " + midi_ + " --doc " + doc_ + " --loop --seconds 4 --voices 8 --out ";
  const Result a = run(args + first);
  const Result b = run(args + second);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, "frames: 176400\nfinished: no\n");
  EXPECT_EQ(b.out, a.out);
  const std::string wav = readFile(first);
  // 44 + 176400 * 8 = 1411244 bytes. This is an ASSERT because substr below throws when the file
  // is shorter than its start offset.
  ASSERT_EQ(static_cast<long>(wav.size()), kWavHeaderBytes + 176400 * kBytesPerFrame);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(36, 4), "data");
  // Compared inside EXPECT_TRUE, so a mismatch does not print over a megabyte of binary data from
  // each file.
  EXPECT_TRUE(wav == readFile(second));
  EXPECT_NE(wav.find_first_not_of('\0', kWavHeaderBytes), std::string::npos);  // not silent

  // With neither --loop nor --seconds, the run goes on until the decoder gives no more frames, the
  // only way to "finished: yes". It replaces the first file, which is no longer needed by then.
  const Result once = run("render " + midi_ + " --tempo 2 --out " + first);
  EXPECT_EQ(once.status, 0);
  EXPECT_NE(once.out.find("finished: yes\n"), std::string::npos) << once.out;
}

TEST_F(TavloSynthTool, BadFilesAndArguments) {
  const std::string text = scratch("text.mid");
  writeFile(text, {'h', 'e', 'l', 'l', 'o'});
  // A bad file is one line; a wrong argument is named on the line before the usage.
  const struct {
    std::string args;
    int status;
    std::string first;
  } cases[] = {
      {"info " + scratch("missing.mid"), 1, "tavlo-synth: cannot read " + scratch("missing.mid") + ": no such file"},
      {"info " + text, 1, "tavlo-synth: " + text + " is not a Standard MIDI File"},
      {"info " + midi_ + " --doc " + scratch("missing.json"), 1, "tavlo-synth: cannot read "},
      {"", 2, "tavlo-synth: no command given (info or render)"},
      {"play " + midi_, 2, "tavlo-synth: unknown command 'play' (info or render)"},
      {"render " + midi_, 2, "tavlo-synth: render needs --out FILE.wav"},
      {"render " + midi_ + " --seconds x --out " + scratch("x.wav"), 2,
       "tavlo-synth: --seconds needs a number from 0 to 600, not 'x'"},
      {"info " + midi_ + " --loop", 2, "tavlo-synth: unknown option '--loop' (info takes --doc only)"},
      {"render " + midi_ + " --out", 2, "tavlo-synth: --out needs a value"},
  };
  for (const auto& c : cases) {
    // Takes standard error, where the messages go.
    const Result r = run(c.args, true);
    EXPECT_EQ(r.status, c.status) << c.args;
    // rfind with position 0 can only match at the start, so this tests for a prefix; a case may
    // give just the beginning of its message, as the missing document does.
    EXPECT_EQ(r.out.rfind(c.first, 0), 0u) << c.args << ": " << r.out;
    const std::size_t lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    // A wrong argument prints its message and the usage on a line each; a bad file prints no
    // usage.
    EXPECT_EQ(lines, c.status == 2 ? 2u : 1u) << c.args << ": " << r.out;
    if (c.status == 2) {
      EXPECT_NE(r.out.find("\nusage: tavlo-synth info MIDI"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
