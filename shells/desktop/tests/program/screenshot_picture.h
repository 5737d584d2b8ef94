// A player's screenshot decoded for the program tests: its pixels, and the scene's
// 320 x 180 points as the 800 x 600 window shows them at scale 2.
#pragma once

#include <stb/stb_image.h>

#include <cstddef>
#include <string>

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kSceneLeft = 80;
constexpr int kSceneTop = 120;
constexpr int kSceneScale = 2;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A decoded 8-bit RGB screenshot.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    int channels = 0;
    pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
  }
  ~Picture() { stbi_image_free(pixels_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const {
    const stbi_uc* pixel = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixel[0], pixel[1], pixel[2]};
  }
  // Window pixel of a scene point.
  Rgb atScene(int x, int y) const { return at(kSceneLeft + x * kSceneScale, kSceneTop + y * kSceneScale); }
  // How many window pixels of the scene rectangle (in scene units) pass the test.
  template <typename Test>
  int countInScene(int left, int top, int width, int height, Test test) const {
    int count = 0;
    for (int y = kSceneTop + top * kSceneScale; y < kSceneTop + (top + height) * kSceneScale; ++y) {
      for (int x = kSceneLeft + left * kSceneScale; x < kSceneLeft + (left + width) * kSceneScale; ++x) {
        if (test(at(x, y))) ++count;
      }
    }
    return count;
  }

 private:
  int width_ = 0, height_ = 0;
  stbi_uc* pixels_ = nullptr;
};
