#pragma once
// The Engine's own tests reach its caches and its draw list in the making through
// this; nothing else may, so the Engine's public face stays what hosts read.

#include "engine/engine.h"

struct EngineInternals {
  static std::vector<TvQuad>& quads(Engine& engine) { return engine.quads; }
  static EntityLayerRes& layerRes(Engine& engine) { return engine.layerRes; }
  static EntityTransformRes& transformRes(Engine& engine) { return engine.transformRes; }
  static std::unique_ptr<TvSoundFontSynth>& midiSoundFont(Engine& engine) { return engine.midiSoundFont; }
  static std::unordered_map<std::uint64_t, TvMusicInfo>& musicData(Engine& engine) { return engine.musicData; }
  static std::vector<TvHostMusicKind>& hostMusicKinds(Engine& engine) { return engine.hostMusicKinds; }
  static TvTextureInfo& whiteTexture(Engine& engine) { return engine.whiteTexture; }
  static bool scriptsRan(const Engine& engine) { return engine.scriptsRan; }

  // One drawing step at a time, as render takes them.
  static void startFrame(Engine& engine) { engine.startFrame(); }
  static void renderSprite(Engine& engine, const TvSpriteData* sprite, const TvTextureInfo& texture,
                           const TvMatrix4& m) {
    engine.renderSprite(sprite, texture, m);
  }
  static void renderText(Engine& engine, const TvTextData& text, std::string_view string, const TvMatrix4& m) {
    engine.renderText(text, string, m);
  }
  static void renderMesh(Engine& engine, const TvMeshData& mesh, const TvMatrix4& m) { engine.renderMesh(mesh, m); }
  static void renderShape(Engine& engine, const TvShapeData& shape, const TvMatrix4& m) {
    engine.renderShape(shape, m);
  }
};
