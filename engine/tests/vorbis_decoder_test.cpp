// The Ogg Vorbis decoder over streams encoded with libvorbisenc.

#include "engine/vorbis_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tests/ramp_decoder.h"
#include "test-support/ogg_writer.h"

namespace {

// Drains the decoder block by block until render returns no more frames. render counts frames, not
// floats, and writes two interleaved floats a frame, so the buffer holds twice the block. The
// default of 1470 frames is a thirtieth of a second at 44100.
std::vector<float> renderAll(TvVorbisDecoder& decoder, int block = 1470) {
  std::vector<float> all;
  std::vector<float> buffer(static_cast<std::size_t>(block) * 2);
  // The last block may come back short, so only the 2 * got floats just written are kept; the rest
  // of the buffer still holds the block before.
  for (int got; (got = decoder.render(buffer.data(), block)) > 0;) all.insert(all.end(), buffer.begin(), buffer.begin() + 2 * got);
  return all;
}

TEST(VorbisDecoder, WithoutAStreamItPlaysNothing) {
  // Starts with the Ogg page signature but stops long before a whole page header, so opening has
  // to fail on length and not on the signature.
  const std::vector<std::uint8_t> text = {'O', 'g', 'g', 'S', 0, 1, 2};
  const auto check = [](TvVorbisDecoder& decoder) {
    EXPECT_FALSE(decoder.opened());
    EXPECT_EQ(decoder.sampleRate(), kRate);
    EXPECT_EQ(decoder.duration(), 0.0f);
    std::vector<float> buffer(20, 0.5f);
    EXPECT_EQ(decoder.render(buffer.data(), 10), 0);
    // Nothing is checked after this: the call only has to return on a decoder that holds no
    // stream.
    decoder.seekStart();
  };
  TvVorbisDecoder notOgg(text.data(), text.size());
  check(notOgg);
  TvVorbisDecoder empty(nullptr, 0);
  check(empty);
}

TEST(VorbisDecoder, StreamsAtAnyRateComeOutAt44100WithBothSides) {
  struct Case {
    const char* name;
    int channels;
    int rate;
  };
  for (const Case& c : {Case{"mono 22050", 1, 22050}, Case{"stereo 44100", 2, 44100}, Case{"mono 44100", 1, 44100},
                        Case{"stereo 48000", 2, 48000}}) {
    // As many frames as the rate, so each case is one second of sound whatever its rate.
    const std::vector<std::uint8_t> ogg =
        tavlo_test::writeOggVorbis(tavlo_test::sineSamples(c.rate, c.channels, c.rate, 440.0, 0.5f), c.channels, c.rate);
    TvVorbisDecoder decoder(ogg.data(), ogg.size());
    ASSERT_TRUE(decoder.opened()) << c.name;
    EXPECT_EQ(decoder.sampleRate(), kRate) << c.name;
    EXPECT_NEAR(decoder.duration(), 1.0f, 0.001f) << c.name;
    const std::vector<float> all = renderAll(decoder);
    // Two floats make one frame. Resampling may round the length by a frame or two, hence the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(all.size() / 2), kRate, 2) << c.name;
    // Vorbis is lossy, so the peak only comes near the encoded 0.5.
    EXPECT_NEAR(peak(all), 0.5f, 0.05f) << c.name;
    for (std::size_t i = 0; i < all.size(); i += 2) ASSERT_FLOAT_EQ(all[i], all[i + 1]) << c.name << " frame " << i / 2;
    // The 440 Hz tone keeps its pitch: zero crossings over the middle half second.
    int crossings = 0;
    // Frames 11026 to 33074, each compared with the one before. A sine crosses zero twice a cycle,
    // so half a second of 440 Hz gives 440 * 0.5 * 2 = 440 crossings.
    for (std::size_t frame = kRate / 4 + 1; frame < 3 * kRate / 4; ++frame) {
      crossings += (all[2 * frame - 2] < 0) != (all[2 * frame] < 0);
    }
    EXPECT_NEAR(crossings, 440, 4) << c.name;
    EXPECT_EQ(decoder.beat(), -1);
    EXPECT_EQ(decoder.bpm(), -1);
  }
}

TEST(VorbisDecoder, SeekStartPlaysTheStreamAgain) {
  const std::vector<std::uint8_t> ogg =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(11025, 1, 22050, 440.0, 0.5f), 1, 22050);
  TvVorbisDecoder decoder(ogg.data(), ogg.size());
  // The first pass runs to the end, so the seek starts from a drained decoder. The passes use
  // different block sizes, which also shows that block borders leave no trace in the samples.
  const std::vector<float> first = renderAll(decoder, 700);
  decoder.seekStart();
  const std::vector<float> second = renderAll(decoder, 999);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_NEAR(first[i], second[i], 1e-6f) << i;
}

}  // namespace

namespace {

// Cut and corrupted streams are refused or play what can be read, within the
// stream's length; the sanitizers see every read.
TEST(VorbisDecoder, DamagedStreamsNeverReadOutOfBounds) {
  const std::vector<std::uint8_t> ogg =
      tavlo_test::writeOggVorbis(tavlo_test::sineSamples(22050, 2, 22050, 440.0, 0.5f), 2, 22050);
  std::vector<std::vector<std::uint8_t>> damaged;
  // The cuts run from the bare four-byte signature to a stream that lacks only its last byte. The
  // literals are spelled as std::size_t because the braced list must have a single element type.
  for (std::size_t cut : {std::size_t{4}, std::size_t{30}, std::size_t{100}, ogg.size() / 3, ogg.size() - 1}) {
    damaged.emplace_back(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  // Spreads the damage evenly from the first byte on. The step is only above zero for streams of
  // at least 23 bytes; a shorter one would loop forever.
  for (std::size_t at = 0; at < ogg.size(); at += ogg.size() / 23) {
    damaged.push_back(ogg);
    // XOR with a nonzero value always changes the byte, so each of these copies differs from the
    // good stream in exactly one place.
    damaged.back()[at] ^= 0xA5;
  }
  int opened = 0;
  for (const auto& bytes : damaged) {
    TvVorbisDecoder decoder(bytes.data(), bytes.size());
    opened += decoder.opened();
    // Refused streams are drained too. The source lasts one second, so even a damaged one may give
    // at most 44100 frames plus two for rounding.
    EXPECT_LE(renderAll(decoder).size() / 2, static_cast<std::size_t>(kRate + 2));
  }
  EXPECT_GT(opened, 0);  // damage past the headers still plays
}

}  // namespace
