// The headless host's files, pictures and storage.
#include "tools/tavlo-run/runner_delegate.h"

#include "engine/music_assets.h"
#include "formats/default_font.h"
#include "tools/tavlo-run/file_io.h"

namespace tavlo_run {
namespace {
// Stands for the bytes of an empty file, whose read must still not look like a missing one.
constexpr std::uint8_t kEmptyFile[1] = {0};
}  // namespace

RunnerDelegate::RunnerDelegate(const FileMap& files, RunnerDelegateSetup setup, std::ostream& diagnostics)
    : files_(files), setup_(std::move(setup)), diagnostics_(diagnostics) {
  config_.sceneSize = setup_.sceneSize;
  config_.mainModule = "main";
  config_.keyboardMouse = true;
  config_.touch = false;
  defaultFont_ = tvu::defaultFontDescription();
}

const std::vector<std::uint8_t>* RunnerDelegate::generalMidiFont() const {
  return setup_.generalMidiFont ? setup_.generalMidiFont() : nullptr;
}

bool RunnerDelegate::hasAsset(std::string_view name) {
  if (files_.find(name) != files_.end()) return true;
  if (name == kTvGeneralMidiSoundFont) return generalMidiFont() != nullptr;
  return (name == tvu::kDefaultFontDescriptionFile || name == tvu::kDefaultFontAtlasFile);
}

const std::uint8_t* RunnerDelegate::readAsset(std::string_view name, std::size_t* length) {
  // The files stay in memory for the whole run, so the Engine reads them in place.
  const auto it = files_.find(name);
  if (it == files_.end()) {
    if (name == tvu::kDefaultFontDescriptionFile) {
      *length = defaultFont_.size();
      return reinterpret_cast<const std::uint8_t*>(defaultFont_.data());
    }
    // The editor plays a game's General MIDI songs through the installed font; so does a run.
    if (const std::vector<std::uint8_t>* font = name == kTvGeneralMidiSoundFont ? generalMidiFont() : nullptr) {
      *length = font->size();
      return font->data();
    }
    *length = 0;
    return nullptr;
  }
  *length = it->second.size();
  return it->second.empty() ? kEmptyFile : it->second.data();
}

TvTextureInfo RunnerDelegate::getTexture(std::string_view name) {
  const std::string key(name);
  if (const auto known = textures_.find(key); known != textures_.end()) return known->second;
  const TvTextureInfo texture = loadPicture(name);
  textures_.emplace(key, texture);
  if (texture.handle != 0) byHandle_.push_back(texture);
  return texture;
}

TvTextureInfo RunnerDelegate::loadPicture(std::string_view name) {
  const std::string fileName = std::string(name) + std::string(kPictureExtension);
  const auto file = files_.find(fileName);
  if (file == files_.end()) {
    if (name != tvu::kDefaultFontAtlasTexture) return {};
    constexpr auto side = static_cast<std::uint32_t>(tvu::kDefaultFontAtlasSize);
    return {side, side, static_cast<std::uint32_t>(byHandle_.size() + 1)};
  }
  PictureRefusal refusal;
  const std::optional<DecodedPicture> picture = decodePicture(file->second, &refusal);
  if (!picture) {
    diagnostics_ << "tavlo-run: " << refusedPictureText(fileName, refusal) << "\n";
    return {};
  }
  // A headless run draws nothing: the size is all that is kept of the pixels.
  return {picture->width, picture->height, static_cast<std::uint32_t>(byHandle_.size() + 1)};
}

TvTextureInfo RunnerDelegate::getTextureWithHandle(std::uint32_t handle) {
  if (handle == 0 || handle > byHandle_.size()) return {};
  return byHandle_[handle - 1];
}

void RunnerDelegate::saveStorage(std::string_view text) {
  if (!setup_.storageFile) {
    diagnostics_ << "tavlo-run: the game saved its storage; nothing was written (--storage DIR keeps it)\n";
    return;
  }
  const std::string error =
      replaceFile(*setup_.storageFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (!error.empty()) {
    diagnostics_ << "tavlo-run: " << error << "\n";
    storageWriteOk_ = false;
  }
}

}  // namespace tavlo_run
