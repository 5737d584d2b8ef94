// Ogg Vorbis fixture writer over libvorbisenc.

#include "test-support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>

namespace tavlo_test {

namespace {

// Vorbis variable bitrate quality, on a scale from -0.1 to 1.
constexpr float kQuality = 0.4f;
constexpr int kBlockFrames = 1024;

// libogg keeps a page's header and body in separate buffers that later stream calls may reuse, so
// both are copied right away.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> writeOggVorbis(const std::vector<float>& interleaved, int channels, int sampleRate) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Fails for a channel count or sample rate the encoder has no mode for; only info needs clearing
  // at this point.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, kQuality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  // Vorbis requires these three packets first and in this order: identification, comments,
  // codebooks.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing forces out even a partly filled page, so the audio starts on a fresh one, as the
  // Vorbis mapping to Ogg demands.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Samples that don't fill a whole frame are left out: 7 samples on 2 channels make 3 frames.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  std::size_t done = 0;
  bool finished = false;
  while (!finished) {
    // 2500 frames go in as 1024, 1024 and 452; the next round gets 0, which tells the encoder that
    // the input has ended, so it can mark the last packet.
    const std::size_t count = std::min<std::size_t>(kBlockFrames, frames - done);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) {
        // The encoder wants one array per channel: in stereo, frame 1 of channel 1 comes from
        // interleaved[3].
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    // A round may yield no block or several, since the encoder buffers input to overlap its
    // windows.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // Ends the loop even when no end-of-stream page came out above; the flush below writes what is
    // left.
    if (count == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Cleared in reverse order of creation, as the block refers to dsp and dsp to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The phase is computed afresh from i, so no rounding error builds up. At 1000 Hz and a rate of
// 8000, frame 2 is at a quarter turn and equals amplitude.
std::vector<float> sineSamples(int frames, int channels, int sampleRate, double frequency, float amplitude) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const float value =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(i) * channels + c] = value;
  }
  return samples;
}

}  // namespace tavlo_test
