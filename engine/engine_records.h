// Records the Engine shares with its hosts and the script bridge: texture sizes,
// the game's configuration, script stack frames, the fixed-size error record and
// the post-effect settings. Records that cross to hosts have a fixed byte layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TvVector2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const TvVector2&, const TvVector2&) = default;
};

struct TvVector2i {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TvVector2i&, const TvVector2i&) = default;
};

// A host texture. Handle 0 is the white texture in every host.
struct TvTextureInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t handle = 0;
  friend bool operator==(const TvTextureInfo&, const TvTextureInfo&) = default;
};
static_assert(sizeof(TvTextureInfo) == 12);

// What the host tells the Engine about the game; the same answer for a whole run.
struct TvEngineConfig {
  TvVector2i sceneSize;     // the game's logical screen in pixels
  std::string mainModule;   // the entry module's name
  bool keyboardMouse = false;
  bool touch = false;
};

// Where the scripts are: interned ids of the module's file and function, and the line.
// All zero when no script code runs.
struct TvStackFrame {
  std::uint64_t file = 0;
  std::uint64_t function = 0;
  std::uint64_t line = 0;
  friend bool operator==(const TvStackFrame&, const TvStackFrame&) = default;
};
static_assert(sizeof(TvStackFrame) == 24);

// Text fields of the error record hold up to this many bytes and a terminating NUL.
inline constexpr std::size_t kTvExceptionTextBytes = 256;
inline constexpr int kTvExceptionMaxFrames = 16;

struct TvExceptionFrame {
  char file[kTvExceptionTextBytes];      // module
  char function[kTvExceptionTextBytes];
  std::int32_t line;
};
static_assert(sizeof(TvExceptionFrame) == 516);

// The error of a running game, filled by the script runtime and read by hosts after
// every tick. Cleared to zero bytes before it is filled; texts are cut with tvCopyUtf8Cut.
struct TvException {
  char type[kTvExceptionTextBytes];     // "SyntaxError" for compile errors, else the runtime error kind
  char message[kTvExceptionTextBytes];
  std::int32_t frameCount;               // valid entries of frames, 0 to 16
  TvExceptionFrame frames[kTvExceptionMaxFrames];
  std::uint8_t hasLocation;              // 1 when file, line, column and sourceLine are valid
  char file[kTvExceptionTextBytes];
  std::uint8_t padding[3];
  std::int32_t line;
  std::int32_t column;
  char sourceLine[kTvExceptionTextBytes];
};
static_assert(sizeof(TvException) == 9296);
static_assert(offsetof(TvException, frameCount) == 512);
static_assert(offsetof(TvException, frames) == 516);
static_assert(offsetof(TvException, hasLocation) == 8772);
static_assert(offsetof(TvException, file) == 8773);
static_assert(offsetof(TvException, line) == 9032);
static_assert(offsetof(TvException, column) == 9036);
static_assert(offsetof(TvException, sourceLine) == 9040);

// One post effect: on or off and how strong.
struct TvRenderEffect {
  std::uint8_t enabled = 0;
  std::uint8_t padding[3] = {};
  float intensity = 0.5f;
  friend bool operator==(const TvRenderEffect&, const TvRenderEffect&) = default;
};

// The post-effect settings handed out with every render frame. The defaults are a
// new Engine's: post effects on as a whole, each effect off at half strength.
struct TvRenderFX {
  std::uint8_t enabled = 1;
  std::uint8_t padding[3] = {};
  TvRenderEffect bloom;
  TvRenderEffect scanlines;
  TvRenderEffect curvature;
  TvRenderEffect vignette;
  TvRenderEffect aberration;
  friend bool operator==(const TvRenderFX&, const TvRenderFX&) = default;
};
static_assert(sizeof(TvRenderFX) == 44);
static_assert(offsetof(TvRenderFX, bloom) == 4);
static_assert(offsetof(TvRenderFX, scanlines) == 12);
static_assert(offsetof(TvRenderFX, curvature) == 20);
static_assert(offsetof(TvRenderFX, vignette) == 28);
static_assert(offsetof(TvRenderFX, aberration) == 36);
