// The hosts' shared rules for typed text, wheel turns and the pointer's place.
#include "engine/host_input.h"

#include <cmath>
#include <cstring>

#include "engine/utf8_cut.h"

void tvGatherTypedText(std::string& waiting, std::string_view typed) {
  // Only the bytes already waiting count: with 23 waiting, a long text is still added, then cut to
  // at most 31.
  if (waiting.size() >= kTvTypedTextTakenBelow) return;
  waiting += typed;
  waiting.resize(tvUtf8FitLength(waiting, kTvMaxTextLength));
}

void tvHandOnTypedText(std::string_view typed, TvInputData& record) {
  // At most 31 bytes, so the length fits its one-byte field.
  const std::size_t length = tvUtf8FitLength(typed, kTvMaxTextLength);
  std::memcpy(record.text, typed.data(), length);
  record.textLength = static_cast<std::uint8_t>(length);
}

float tvWheelPoints(float notches) {
  // 2 notches give 24 points, while 0.5 stays 0.5.
  return notches == std::floor(notches) ? notches * kTvWheelPointsPerNotch : notches;
}

bool tvPointerOverScene(TvVector2 position, TvVector2i scene) {
  // For a scene 320 wide, 319.5 is inside and 320 outside.
  return position.x >= 0 && position.y >= 0 && position.x < static_cast<float>(scene.x) &&
         position.y < static_cast<float>(scene.y);
}
