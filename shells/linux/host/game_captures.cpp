// The game's pictures of itself: capture requests answered, the last
// screenshot's PNG and the name it is saved under.
#include <algorithm>
#include <array>

#include "shells/linux/host/host_game.h"

namespace tavlo_host {
namespace {

constexpr const char* kUntitledBase = "Tavlo";
// Numbers only, so the name reads the same under every locale and clock setting.
constexpr const char* kStampFormat = "%Y-%m-%d at %H.%M.%S";
constexpr std::size_t kStampBytes = 64;

}  // namespace

bool HostGame::answerCapture(const HostPainter* painter) {
  std::uint32_t scale = 0;
  const int id = tvu_game_capture_wanted(game_, &scale);
  if (id == 0) return false;
  const auto request = static_cast<std::uint32_t>(id);
  const TVUGameFrame* frame = painter != nullptr ? tvu_game_frame(game_) : nullptr;
  if (frame != nullptr) {
    if (const auto pixels = painter->capture(game_, *frame, scale)) {
      tvu_game_capture_done(game_, request, pixels->rgba.data(), pixels->width, pixels->height, pixels->width * 4);
      return true;
    }
  }
  tvu_game_capture_done(game_, request, nullptr, 0, 0, 0);
  return true;
}

std::optional<std::vector<std::uint8_t>> HostGame::screenshotPNG() const {
  std::uint32_t length = 0;
  const std::uint8_t* png = tvu_game_screenshot(game_, &length, nullptr);
  if (png == nullptr || length == 0) return std::nullopt;
  return std::vector<std::uint8_t>(png, png + length);
}

std::string HostGame::screenshotName(const std::string& title, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, kStampBytes> stamp{};
  const std::size_t written = std::strftime(stamp.data(), stamp.size(), kStampFormat, &local);
  std::string base = title.empty() ? std::string(kUntitledBase) : title;
  std::replace_if(base.begin(), base.end(), [](char c) { return c == '/' || c == ':'; }, '-');
  return base + " " + std::string(stamp.data(), written) + ".png";
}

}  // namespace tavlo_host
