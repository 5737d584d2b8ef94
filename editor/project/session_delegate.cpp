// The session as the Engine's delegate: assets straight from the project's file
// map, the built-in default font, the host's own resources, pictures decoded into
// textures kept for the host renderer, and storage as the project file
// "storage.json". Networking goes nowhere: a game that connects stays connecting.
#include <algorithm>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "formats/default_font.h"
#include "formats/picture_decode.h"
#include "platform/zip/zip_archive.h"

namespace tvu::game {
namespace {

constexpr uint32_t kMessageBytes = 512;
constexpr std::string_view kPictureExtension = ".png";

L10nLiteral missingPictureWords = l10nLiteral("This game needs “{file}”, which is not in the project; exported, the game would stop here.");
L10nLiteral unreadablePictureWords = l10nLiteral("“{file}” is not an image Tavlo can read.");

std::string fileWords(L10nLiteral& words, const std::string& file) {
  char out[kMessageBytes] = {};
  const L10nArg argument = {"file", 0, file.c_str(), 0};
  l10nFormat(out, kMessageBytes, words.text(), &argument, 1);
  return out;
}

// The built-in font's two files, made once: the atlas is encoded on first use.
struct BuiltInFont {
  std::string json = defaultFontDescription();
  std::vector<uint8_t> png;

  BuiltInFont() {
    const std::vector<uint8_t> rgba = defaultFontAtlasRgba();
    std::vector<uint32_t> words(rgba.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
      const uint8_t* pixel = &rgba[i * 4];
      words[i] = (uint32_t{pixel[0]} << 24) | (uint32_t{pixel[1]} << 16) | (uint32_t{pixel[2]} << 8) | pixel[3];
      // The editor's pictures keep fully transparent pixels as 0.
      if (pixel[3] == 0) words[i] = 0;
    }
    png = pixel::encodePng(words.data(), kDefaultFontAtlasSize, kDefaultFontAtlasSize);
  }
};

const BuiltInFont& builtInFont() {
  static const BuiltInFont font;
  return font;
}

bool isBuiltInFontFile(std::string_view name) {
  return name == kDefaultFontDescriptionFile || name == kDefaultFontAtlasFile;
}

uint8_t* copyBlock(const uint8_t* bytes, size_t length) {
  // An empty copy still gets a block, so it is not mistaken for a missing asset.
  auto* block = new uint8_t[std::max<size_t>(length, 1)];
  if (length != 0) std::memcpy(block, bytes, length);
  return block;
}

}  // namespace

void Session::defaultFont(const uint8_t** json, uint32_t* jsonSize, const uint8_t** png, uint32_t* pngSize) {
  const BuiltInFont& font = builtInFont();
  if (json != nullptr) *json = reinterpret_cast<const uint8_t*>(font.json.data());
  if (jsonSize != nullptr) *jsonSize = static_cast<uint32_t>(font.json.size());
  if (png != nullptr) *png = font.png.data();
  if (pngSize != nullptr) *pngSize = static_cast<uint32_t>(font.png.size());
}

TvEngineConfig Session::getConfig() {
  TvEngineConfig config;
  config.sceneSize = {static_cast<int32_t>(sceneWidth), static_cast<int32_t>(sceneHeight)};
  config.mainModule = kMainModuleName;
  config.keyboardMouse = true;
  config.touch = touchScreen != 0;
  return config;
}

bool Session::hasAsset(std::string_view name) {
  if (files.contains(name) || isBuiltInFontFile(name)) return true;
  // The host's reader is asked only for names that stay inside its folder.
  if (resourceReader == nullptr || !tavlo_zip::isSafeEntryName(name)) return false;
  return resourceReader(resourceContext, std::string(name).c_str(), nullptr, 0) != 0;
}

const std::uint8_t* Session::readAsset(std::string_view name, std::size_t* length) {
  *length = 0;
  uint8_t* block = nullptr;
  size_t size = 0;
  const auto found = files.find(name);
  if (found != files.end() && !found->second.empty()) {
    size = found->second.size();
    block = copyBlock(found->second.data(), size);
  } else if (found == files.end() && isBuiltInFontFile(name)) {
    const BuiltInFont& font = builtInFont();
    if (name == kDefaultFontDescriptionFile) {
      size = font.json.size();
      block = copyBlock(reinterpret_cast<const uint8_t*>(font.json.data()), size);
    } else {
      size = font.png.size();
      block = copyBlock(font.png.data(), size);
    }
  } else if (resourceReader != nullptr && tavlo_zip::isSafeEntryName(name)) {
    const std::string text(name);
    const uint32_t wanted = resourceReader(resourceContext, text.c_str(), nullptr, 0);
    if (wanted != 0) {
      block = new uint8_t[wanted];
      // A resource that changed size between the two calls is not served.
      if (resourceReader(resourceContext, text.c_str(), block, wanted) == wanted) {
        size = wanted;
      } else {
        delete[] block;
        block = nullptr;
      }
    }
  }
  if (block == nullptr) return nullptr;
  openAssets.push_back(block);
  *length = size;
  return block;
}

void Session::closeAsset(const std::uint8_t* bytes) {
  const auto found = std::find(openAssets.begin(), openAssets.end(), bytes);
  if (found != openAssets.end()) openAssets.erase(found);
  delete[] bytes;
}

TvTextureInfo Session::getTexture(std::string_view name) {
  const std::string key(name);
  if (const auto known = textureIds.find(key); known != textureIds.end()) return getTextureWithHandle(known->second);
  const std::string fileName = key + std::string(kPictureExtension);
  const std::vector<uint8_t>* bytes = file(fileName);
  std::optional<DecodedPicture> picture;
  PictureRefusal refusal;
  if (bytes == nullptr || bytes->empty()) {
    if (name != kDefaultFontAtlasTexture) {
      addLine(ConsoleLine::kWarning, fileWords(missingPictureWords, fileName), {}, 0, 0, {});
      return {};
    }
    const std::vector<uint8_t>& atlas = builtInFont().png;
    picture = decodePicture(atlas);
  } else {
    // Larger than 8,192 pixels a side is unreadable here, as in the exported player.
    picture = decodePicture(*bytes, &refusal);
  }
  if (!picture) {
    // An oversized picture is named with the sentence every engine host gives.
    addLine(ConsoleLine::kWarning,
            refusal.tooLarge ? refusedPictureText(fileName, refusal) : fileWords(unreadablePictureWords, fileName), {},
            0, 0, {});
    return {};
  }
  TextureRecord record;
  record.id = static_cast<uint32_t>(textures.size());
  record.generation = ++textureCounter;
  record.width = picture->width;
  record.height = picture->height;
  record.name = key;
  record.pixels = std::move(picture->rgba);
  textures.push_back(std::move(record));
  textureIds.emplace(key, textures.back().id);
  return {textures.back().width, textures.back().height, textures.back().id};
}

TvTextureInfo Session::getTextureWithHandle(std::uint32_t handle) {
  for (const TextureRecord& record : textures) {
    if (record.id == handle) return {record.width, record.height, record.id};
  }
  return {};
}

TvTextureInfo Session::createWhiteTexture() { return {1, 1, 0}; }

std::string Session::loadStorage() {
  const std::vector<uint8_t>* bytes = file(kStorageFile);
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void Session::saveStorage(std::string_view text) {
  const uint32_t before = filesGeneration;
  // Non-null bytes even for an empty text: null would remove the file.
  static const uint8_t kNoBytes = 0;
  setFile(kStorageFile, text.empty() ? &kNoBytes : reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (filesGeneration != before) ++storageSaves;
}

}  // namespace tvu::game
