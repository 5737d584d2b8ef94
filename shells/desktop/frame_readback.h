// The drawn frame read back from the back buffer before it is shown, and written
// as a picture for --screenshot.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_records.h"

inline constexpr int kScreenshotChannels = 3;

// The back buffer's pixels as 8-bit RGB, top row first.
std::vector<std::uint8_t> readBackBuffer(TvVector2i size);

// Rows of 8-bit RGB pixels, top first, as a PNG file replaced whole; false with
// "Cannot write screenshot: PATH".
bool writeRgbPng(const std::string& path, TvVector2i size, const std::vector<std::uint8_t>& rgb, std::string& message);

// The back buffer as an 8-bit RGB PNG; false with "Cannot write screenshot: PATH".
bool writeScreenshot(const std::string& path, TvVector2i size, std::string& message);
