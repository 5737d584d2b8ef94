// A running Engine over the test host with helpers to place entities and pictures,
// shared by the render, camera, picking and font tests, and the frame's batches and
// quads as vectors.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "test-support/png_writer.h"

// A frame's batches and quads as vectors.
inline std::vector<TvRenderBatch> batchesOf(const TvRenderFrame& frame) {
  return {frame.batches, frame.batches + frame.batchCount};
}

inline std::vector<TvQuad> quadsOf(const TvRenderFrame& frame) { return {frame.quads, frame.quads + frame.quadCount}; }

class RenderScene : public ::testing::Test {
 protected:
  RenderScene() {
    engine.setScriptRuntime(&runtime);
    engine.start();
  }

  World& world() { return engine.world; }

  // An entity on `layer` at (x, y) with scale 1 and no rotation.
  TvEntityId spawnAt(std::uint8_t layer, float x, float y) {
    const TvEntityId id = world().spawn(layer);
    world().transforms[id.index] = {x, y, 1, 1, 0};
    return id;
  }

  // A picture `name`.png of this size in the project; its texture handle.
  std::uint32_t picture(const std::string& name, int width, int height) {
    delegate.files[name + ".png"] = tavlo_test::solidPng(width, height);
    return delegate.getTexture(name).handle;
  }

  // A whole sprite of a picture, pivot at its top left, opaque white.
  TvEntityId spriteAt(std::uint8_t layer, float x, float y, std::uint32_t image, float width, float height) {
    const TvEntityId id = spawnAt(layer, x, y);
    TvSpriteData& sprite = world().sprites[id.index];
    sprite = {};
    sprite.image = image;
    sprite.sourceWidth = width;
    sprite.sourceHeight = height;
    sprite.r = sprite.g = sprite.b = sprite.a = 1;
    return id;
  }

  // A font "name" whose glyphs are given as the description's "glyphs" member, with its atlas.
  std::uint32_t font(const std::string& name, const std::string& glyphs, int lineHeight = 10) {
    const std::string description =
        "{\"name\": \"" + name + "\", \"lineHeight\": " + std::to_string(lineHeight) + ", \"glyphs\": " + glyphs + "}";
    delegate.files[name + ".font.json"] = std::vector<std::uint8_t>(description.begin(), description.end());
    delegate.files[name + ".font.png"] = tavlo_test::solidPng(64, 32);
    return static_cast<std::uint32_t>(runtime.internString(name));
  }

  TvEntityId textAt(std::uint8_t layer, float x, float y, std::uint32_t fontId, const std::string& text,
                    std::uint8_t align = kTvAlignLeft) {
    const TvEntityId id = spawnAt(layer, x, y);
    TvTextData data;
    data.font = fontId;
    data.r = data.g = data.b = data.a = 1;
    data.align = align;
    world().texts[id] = data;
    world().textStrings[id] = text;
    return id;
  }

  // One tick (which builds the draw resources), then the frame.
  TvRenderFrame tickAndRender() {
    engine.update(TvInputData{}, nullptr);
    return engine.render();
  }

  TestDelegate delegate;
  FakeScriptRuntime runtime;
  Engine engine{&delegate};
};
