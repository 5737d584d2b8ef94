// How each kind of drawable becomes quads, drawn one at a time with the identity
// matrix: sprite flips, shapes, lines, meshes and texts.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/matrix4.h"
#include "engine/tests/render_scene.h"
#include "engine/testing/engine_internals.h"
#include "test-support/utf8_cases.h"

namespace {

using Drawables = RenderScene;

// Draws with `draw` into an empty frame and returns the quads it appended.
template <typename Draw>
std::vector<TvQuad> drawn(Engine& engine, Draw draw) {
  EngineInternals::startFrame(engine);
  draw();
  return EngineInternals::quads(engine);
}

TvShapeData shapeOf(std::uint8_t kind) {
  TvShapeData shape;
  shape.kind = kind;
  shape.fillR = shape.fillG = shape.fillB = shape.fillA = 1;
  return shape;
}

TEST_F(Drawables, FlippingASpriteSwapsItsTextureEdges) {
  TvSpriteData sprite;
  sprite.image = 7;
  sprite.sourceX = 8;
  sprite.sourceY = 4;
  sprite.sourceWidth = 8;
  sprite.sourceHeight = 4;
  sprite.flipX = sprite.flipY = 1;
  const std::vector<TvQuad> quads =
      drawn(engine, [&] { EngineInternals::renderSprite(engine, &sprite, {32, 16, 7}, tvIdentity()); });
  ASSERT_EQ(quads.size(), 1u);
  // uLeft 0.25, uRight 0.5, vTop 0.25, vBottom 0.5 before the flips.
  EXPECT_EQ(quads[0].v[0].u, 0.5f);
  EXPECT_EQ(quads[0].v[0].v, 0.5f);
  EXPECT_EQ(quads[0].v[2].u, 0.25f);
  EXPECT_EQ(quads[0].v[2].v, 0.25f);
  EXPECT_EQ(quads[0].v[2].x, 8.0f);  // positions stay where they were
}

TEST_F(Drawables, ShapesGiveTheirFillAndOutlineQuads) {
  TvShapeData circle = shapeOf(kTvShapeCircle);
  circle.radius = 5;
  EXPECT_EQ(drawn(engine, [&] { EngineInternals::renderShape(engine, circle, tvIdentity()); }).size(), 12u);
  circle.strokeA = 1;
  circle.strokeWidth = 1;
  const std::vector<TvQuad> outlined = drawn(engine, [&] { EngineInternals::renderShape(engine, circle, tvIdentity()); });
  ASSERT_EQ(outlined.size(), 24u);
  EXPECT_EQ(outlined[0].v[0].x, 0.0f);  // each fill quad fans out from the centre
  EXPECT_FLOAT_EQ(outlined[0].v[1].x, 5.0f);

  TvShapeData polyline = shapeOf(kTvShapePolyline);
  polyline.pointCount = 2;
  polyline.closed = 1;
  polyline.points[2] = 10;
  EXPECT_EQ(drawn(engine, [&] { EngineInternals::renderShape(engine, polyline, tvIdentity()); }).size(), 1u);
  polyline.pointCount = 3;
  polyline.points[5] = 10;
  EXPECT_EQ(drawn(engine, [&] { EngineInternals::renderShape(engine, polyline, tvIdentity()); }).size(), 3u);

  TvShapeData rectangle = shapeOf(kTvShapeRect);
  rectangle.width = 4;
  rectangle.height = 2;
  rectangle.pivotX = 2;
  rectangle.fillA = 0;
  EXPECT_TRUE(drawn(engine, [&] { EngineInternals::renderShape(engine, rectangle, tvIdentity()); }).empty());
  rectangle.strokeA = 1;
  const std::vector<TvQuad> edges = drawn(engine, [&] { EngineInternals::renderShape(engine, rectangle, tvIdentity()); });
  EXPECT_EQ(edges.size(), 4u);  // outline only; a stroke width of 0 still gives its quads

  TvShapeData unknown = shapeOf(9);
  EXPECT_TRUE(drawn(engine, [&] { EngineInternals::renderShape(engine, unknown, tvIdentity()); }).empty());
}

TEST_F(Drawables, LinesAreQuadsAroundTheirAxis) {
  engine.drawImmediateLine(0, 0, 10, 0, 4, 1, 0, 0, 1);
  ASSERT_EQ(engine.queuedQuads().size(), 1u);
  const TvQuad& line = engine.queuedQuads()[0];
  const float expected[4][2] = {{0, 2}, {0, -2}, {10, -2}, {10, 2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(line.v[k].x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(line.v[k].y, expected[k][1]) << k;
    EXPECT_EQ(line.v[k].r, 1.0f);
  }
  engine.drawImmediateLine(5, 5, 5.0005f, 5, 4, 1, 1, 1, 1);
  EXPECT_EQ(engine.queuedQuads().size(), 1u);
}

TEST_F(Drawables, MeshesDrawWholeGroupsOfValidIndices) {
  TvMeshData mesh;
  for (int k = 0; k < 4; ++k) mesh.vertices.push_back({static_cast<float>(k), 0, 0.5f, 0.25f, 1, 1, 1, 1});
  mesh.indices = {0, 1, 2, 1, 2, 3, 0};
  const std::vector<TvQuad> triangles = drawn(engine, [&] { EngineInternals::renderMesh(engine, mesh, tvTranslation(10, 0, 0)); });
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_EQ(triangles[1].v[0].x, 11.0f);
  EXPECT_EQ(triangles[1].v[3].x, triangles[1].v[2].x);  // a triangle repeats its last vertex
  EXPECT_EQ(triangles[1].v[0].u, 0.5f);

  mesh.indices = {0, 1, 4, 1, 2, 3};
  EXPECT_EQ(drawn(engine, [&] { EngineInternals::renderMesh(engine, mesh, tvIdentity()); }).size(), 1u);
  mesh.mode = kTvMeshQuads;
  mesh.indices = {0, 1, 2, 9};
  EXPECT_TRUE(drawn(engine, [&] { EngineInternals::renderMesh(engine, mesh, tvIdentity()); }).empty());
}

TEST_F(Drawables, TextsLayOutGlyphsFromThePen) {
  const std::uint32_t tiny = font("tiny",
                                  R"({"65": {"x": 8, "w": 5, "h": 7, "xoff": 1, "yoff": -7, "advance": 6},
                                      "66": {"x": 16, "w": 4, "h": 7, "yoff": -7, "advance": 5},
                                      "32": {"advance": 3}})",
                                  12);
  TvTextData text;
  text.font = tiny;
  text.a = 1;
  text.align = kTvAlignRight;
  std::vector<TvQuad> quads = drawn(engine, [&] { EngineInternals::renderText(engine, text, "A\nB", tvIdentity()); });
  ASSERT_EQ(quads.size(), 2u);
  // Both lines start at minus the advances of A and B.
  EXPECT_EQ(quads[0].v[0].x, -11.0f + 1);
  EXPECT_EQ(quads[0].v[0].y, -7.0f);
  EXPECT_EQ(quads[1].v[0].x, -11.0f);
  EXPECT_EQ(quads[1].v[0].y, 12.0f - 7);
  EXPECT_EQ(quads[0].v[0].u, 8.0f / 64);

  // A glyph the font lacks is drawn as a space: no quad, but the pen moves.
  text.align = kTvAlignCenter;
  quads = drawn(engine, [&] { EngineInternals::renderText(engine, text, "?A", tvIdentity()); });
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].v[0].x, -3.0f + 3 + 1);  // centred on the advance of A alone

  // A text cut inside a multi-byte sequence reads no further than its own bytes.
  const char bytes[] = {'A', '\xE2', '\x82'};
  std::unique_ptr<char[]> exact(new char[sizeof bytes]);
  std::memcpy(exact.get(), bytes, sizeof bytes);
  text.align = kTvAlignLeft;
  quads = drawn(engine, [&] { EngineInternals::renderText(engine, text, std::string_view(exact.get(), sizeof bytes), tvIdentity()); });
  EXPECT_EQ(quads.size(), 1u);
  // A zero code point ends the text.
  quads = drawn(engine, [&] { EngineInternals::renderText(engine, text, std::string_view("A\0B", 3), tvIdentity()); });
  EXPECT_EQ(quads.size(), 1u);
}

TEST_F(Drawables, TextsReadTheSharedUtf8Cases) {
  // One glyph a code point of the cases, told apart by where it sits in the atlas.
  constexpr std::uint32_t kCodePoints[] = {'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, tavlo_test::kReplaced};
  constexpr int kCell = 8;
  std::string glyphs = "{";
  for (std::size_t i = 0; i < std::size(kCodePoints); ++i) {
    glyphs += (i == 0 ? "\"" : ", \"") + std::to_string(kCodePoints[i]) + "\": {\"x\": " +
              std::to_string(i * kCell) + ", \"w\": 4, \"h\": 4, \"advance\": 5}";
  }
  TvTextData text;
  text.font = font("cases", glyphs + "}");
  text.a = 1;
  const auto read = [&](std::string_view bytes) {
    // A copy of exactly the bytes, so a read past the text's end would show.
    std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    const std::string_view view(exact.get(), bytes.size());
    std::vector<std::uint32_t> out;
    for (const TvQuad& quad : drawn(engine, [&] { EngineInternals::renderText(engine, text, view, tvIdentity()); })) {
      out.push_back(kCodePoints[static_cast<std::size_t>(quad.v[0].u * 64 / kCell + 0.5f)]);
    }
    return out;
  };
  std::vector<std::string> failures;
  for (const tavlo_test::Utf8Case& c : tavlo_test::kUtf8Cases) tavlo_test::expectReadsCaseAsSequence(c, read, failures);
  EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
