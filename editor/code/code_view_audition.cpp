// Listening to the sounds and music named in code: the play buttons of sound and
// music rows, the view's number on the game session's one audition voice, and
// music decoded a slice per frame before it plays. The session's voice is shared
// with every other place that plays a sound, so a play elsewhere ends this one.
#include <algorithm>
#include <memory>

#include "editor/code/code_view.h"
#include "editor/project/game_session.h"
#include "editor/sound/audio_decode.h"
#include "editor/sound/sound_decode.h"

namespace tvu::code {

// A music track decoded over several frames before it is heard.
struct ListenJob {
  std::string key;
  std::string file;  // its extension chooses the decoder
  std::vector<uint8_t> bytes;
  sound::AudioDecode decode;
  bool started = false;
};

namespace {

constexpr uint8_t kSoundRow = static_cast<uint8_t>(assets::Kind::Sound) + 1;
constexpr uint8_t kMusicRow = static_cast<uint8_t>(assets::Kind::Music) + 1;
// The first voice number handed to a code view; the sound panes count from lower.
constexpr uint32_t kFirstVoice = 3u << 29;
// Owners remembered at a time; the oldest is forgotten first.
constexpr size_t kVoiceOwners = 64;

struct VoiceOwner {
  const void* owner;
  uint32_t voice;
};

// Main thread only.
std::vector<VoiceOwner>& voice_owners() {
  static std::vector<VoiceOwner> owners;
  return owners;
}
uint32_t voice_counter = kFirstVoice;

bool sound_or_music(uint8_t asset_kind) { return asset_kind == kSoundRow || asset_kind == kMusicRow; }

}  // namespace

uint32_t audition_voice(const void* owner) {
  std::vector<VoiceOwner>& owners = voice_owners();
  for (const VoiceOwner& o : owners) {
    if (o.owner == owner) return o.voice;
  }
  if (owners.size() >= kVoiceOwners) owners.erase(owners.begin());
  owners.push_back({owner, voice_counter++});
  return owners.back().voice;
}

std::string CodeView::asset_key(const CompletionItem& row) {
  return std::to_string(row.asset_kind) + ":" + row.asset_name;
}

Box CodeView::completion_play_rect(size_t index) const {
  const Box popup = completion_rect();
  if (popup.h <= 0 || index >= completion_items.size() || !sound_or_music(completion_items[index].asset_kind)) {
    return {};
  }
  const size_t first = completion_first_row();
  if (index < first || index - first >= completion_visible_rows()) return {};
  const float top = popup.y + 4 + static_cast<float>(index - first) * completion_row_height(touch != 0);
  return touch ? Box{popup.x + 8, top + 2, 40, 40} : Box{popup.x + 8, top + 3, 22, 22};
}

bool CodeView::asset_playing(size_t index) const {
  if (index >= completion_items.size() || playing_asset.empty() ||
      playing_asset != asset_key(completion_items[index])) {
    return false;
  }
  if (listen_job) return true;
  return session != nullptr && session->audition.playing() && session->audition.lastVoice() == audition_voice(this);
}

void CodeView::stop_asset() {
  if (session != nullptr && session->audition.playing() && session->audition.lastVoice() == audition_voice(this)) {
    session->audition.stop();
  }
  listen_job.reset();
  if (!playing_asset.empty()) {
    dirty = 1;
    markLayout();
    playing_asset.clear();
  }
}

bool CodeView::play_decoded(const sound::Pcm& pcm, const std::string& key) {
  if (session == nullptr || pcm.channels < 1) return false;
  // A long track is heard for its first minutes only, as decoded music is.
  const uint64_t most = uint64_t{pcm.rate} * kListenSeconds;
  const size_t frames = static_cast<size_t>(std::min<uint64_t>(pcm.samples.size() / pcm.channels, most));
  if (frames < 1) return false;
  session->audition.play(sound::makeClip(pcm.samples.data(), static_cast<unsigned>(frames), pcm.channels, pcm.rate),
                         0, audition_voice(this));
  playing_asset = key;
  return true;
}

bool CodeView::play_asset(size_t index) {
  const assets::Asset* asset = completion_asset(index);
  if (asset == nullptr || session == nullptr ||
      (asset->kind != assets::Kind::Sound && asset->kind != assets::Kind::Music)) {
    return false;
  }
  const bool was_playing = asset_playing(index);
  stop_asset();
  dirty = 1;
  markLayout();
  if (was_playing) return true;
  const std::vector<uint8_t>* bytes = session->file(asset->file);
  if (bytes == nullptr || bytes->empty()) return false;
  const std::string key = asset_key(completion_items[index]);
  sound::Pcm pcm;
  if (asset->kind == assets::Kind::Sound) {
    if (!sound::readWav(bytes->data(), bytes->size(), &pcm)) return false;
  } else if (asset->format == "ogg") {
    if (!sound::readOgg(bytes->data(), bytes->size(), &pcm)) return false;
  } else {
    auto job = std::make_shared<ListenJob>();
    job->key = key;
    job->file = asset->file;
    job->bytes = *bytes;
    listen_job = std::move(job);
    playing_asset = key;
    return true;
  }
  return play_decoded(pcm, key);
}

void CodeView::step_listen() {
  if (!listen_job || session == nullptr) return;
  // The job may be dropped below; hold it until this step ends.
  const std::shared_ptr<ListenJob> job = listen_job;
  if (!job->started) {
    job->started = true;
    // Instruments and SoundFonts come through the reader the running game uses.
    game::Session* s = session;
    const sound::AssetReader loader = [s](const std::string& name, std::vector<uint8_t>& out) {
      if (!s->hasAsset(name)) return false;
      size_t length = 0;
      const uint8_t* read = s->readAsset(name, &length);
      if (read == nullptr) return false;
      out.assign(read, read + length);
      s->closeAsset(read);
      return true;
    };
    job->decode.frameLimit = kListenFrames;
    if (!job->decode.start(job->file, job->bytes.data(), job->bytes.size(), loader)) {
      listen_job.reset();
      playing_asset.clear();
      dirty = 1;
      markLayout();
      return;
    }
  }
  if (!job->decode.finished) job->decode.step(kListenStepFrames);
  if (!job->decode.finished) return;
  if (!play_decoded(job->decode.pcm, playing_asset)) playing_asset.clear();
  listen_job.reset();
  dirty = 1;
  markLayout();
}

}  // namespace tvu::code
