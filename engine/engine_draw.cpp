// How each kind of drawable becomes quads: sprites, grid maps, texts, meshes,
// shapes and line quads. Every function appends to the open batch; the caller has
// switched the batch to the right texture (texts switch to their font's themselves).
#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "engine/matrix4.h"
#include "script/values/utf8_form.h"

namespace {

// Turns drawables into four-vertex quads whose corners have already gone through the matrix, so
// quads of different entities can share one batch. Each quad appended to quads goes with one step
// of batchCount; if the two drifted apart, the batch would cover the wrong range. Immediate lines
// go to a list of their own and leave the batch alone. Sprites, grid cells, glyphs and outlines
// share one rectangle builder, and strokes and lines share one line builder.
constexpr std::uint32_t kNewline = 10;
constexpr std::uint32_t kSpace = 32;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
constexpr int kDefaultCircleSegments = 12;
constexpr float kFullTurn = 6.2831855f;
// Lines shorter than this have no direction and draw nothing.
constexpr float kShortestLine = 0.001f;
constexpr float kDefaultLineWidth = 1.0f;

struct Colour {
  float r, g, b, a;
};

// Only the position goes through the matrix; texture coordinates and colour are passed on
// unchanged.
TvVertex vertexAt(const TvMatrix4& m, float x, float y, float u, float v, Colour c) {
  const TvPoint p = tvTransformPoint(m, x, y);
  return {p.x, p.y, u, v, c.r, c.g, c.b, c.a};
}

// A rectangle in local coordinates, vertices (left, top), (right, top), (right, bottom), (left, bottom).
TvQuad rectangleQuad(const TvMatrix4& m, float x0, float y0, float x1, float y1, float uLeft, float vTop,
                     float uRight, float vBottom, Colour c) {
  return {{vertexAt(m, x0, y0, uLeft, vTop, c), vertexAt(m, x1, y0, uRight, vTop, c),
           vertexAt(m, x1, y1, uRight, vBottom, c), vertexAt(m, x0, y1, uLeft, vBottom, c)}};
}

// Four untextured corners in local coordinates, in the order given.
TvQuad flatQuad(const TvMatrix4& m, const TvPoint (&corners)[4], Colour c) {
  TvQuad quad;
  for (int k = 0; k < 4; ++k) quad.v[k] = vertexAt(m, corners[k].x, corners[k].y, 0, 0, c);
  return quad;
}

// The line quad of width `width` from (x1, y1) to (x2, y2), untransformed; false for
// a line too short to have a direction.
bool lineQuad(float x1, float y1, float x2, float y2, float width, TvPoint (&corners)[4]) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // This also keeps the divisions below from dividing by zero when both ends coincide. The corners
  // are left unset, so a caller must not use them after false.
  if (length < kShortestLine) return false;
  // (-dy, dx) / length is the unit normal, scaled to half the width so that the line is centred on
  // its path. From (0, 0) to (10, 0) with width 2 it is (0, 1), giving the corners (0, 1), (0,
  // -1), (10, -1) and (10, 1).
  const float nx = -dy / length * width * 0.5f;
  const float ny = dx / length * width * 0.5f;
  corners[0] = {x1 + nx, y1 + ny};
  corners[1] = {x1 - nx, y1 - ny};
  corners[2] = {x2 - nx, y2 - ny};
  corners[3] = {x2 + nx, y2 + ny};
  return true;
}

// One code point at `p` through the one decoder, U+FFFD where none starts; moves
// `p` past the bytes it read and never at or beyond `end`.
std::uint32_t nextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const std::string_view rest(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
  std::size_t length = 1;
  const std::uint32_t codePoint = tavlo_script::decode_utf8(rest, 0, &length);
  p += length;
  return codePoint == tavlo_script::kNotUtf8 ? kReplacementCharacter : codePoint;
}

}  // namespace

void Engine::renderSprite(const TvSpriteData* sprite, const TvTextureInfo& texture, const TvMatrix4& m) {
  quads.push_back(spriteQuad(*sprite, texture, m));
  ++batchCount;
}

// Builds the quad without touching the batch, so other code can get the very corners that
// renderSprite draws.
TvQuad Engine::spriteQuad(const TvSpriteData& sprite, const TvTextureInfo& texture, const TvMatrix4& m) {
  const float tw = static_cast<float>(texture.width);
  const float th = static_cast<float>(texture.height);
  // The pivot lands on the local origin: a sprite 32 wide with pivotX 16 spans x from -16 to 16.
  const float x0 = -sprite.pivotX;
  const float x1 = sprite.sourceWidth - sprite.pivotX;
  const float y0 = -sprite.pivotY;
  const float y1 = sprite.sourceHeight - sprite.pivotY;
  // Texels divided by the texture size: sourceX 32 and sourceWidth 16 in a texture 128 wide give
  // 0.25 to 0.375.
  float uLeft = sprite.sourceX / tw;
  float uRight = (sprite.sourceX + sprite.sourceWidth) / tw;
  float vTop = sprite.sourceY / th;
  float vBottom = (sprite.sourceY + sprite.sourceHeight) / th;
  // Flipping swaps texture coordinates and not corners, so the sprite is mirrored inside its own
  // rectangle even when the pivot is off centre.
  if (sprite.flipX) std::swap(uLeft, uRight);
  if (sprite.flipY) std::swap(vTop, vBottom);
  return rectangleQuad(m, x0, y0, x1, y1, uLeft, vTop, uRight, vBottom, {sprite.r, sprite.g, sprite.b, sprite.a});
}

TvQuad Engine::outlineQuad(float x0, float y0, float x1, float y1, const TvMatrix4& m) {
  return rectangleQuad(m, x0, y0, x1, y1, 0, 0, 0, 0, {1, 1, 1, 1});
}

void Engine::renderGridMap(const TvGridMapData& map, const TvTextureInfo& texture, const TvMatrix4& m) {
  const float tw = static_cast<float>(texture.width);
  const float th = static_cast<float>(texture.height);
  const float cellWidth = map.cellWidth;
  const float cellHeight = map.cellHeight;
  const std::size_t cellCount = std::size_t{map.rows} * map.columns;
  // The second test covers a cells vector shorter than rows times columns. With 0 columns the
  // count is 0, so the divisions by columns below are not reached.
  for (std::size_t cell = 0; cell < cellCount && cell < map.cells.size(); ++cell) {
    const TvGridCell& c = map.cells[cell];
    // A skipped cell still keeps its place in the grid, because positions come from the index and
    // not from a running pen.
    if (c.kind == 0) continue;
    // Cells are stored row by row: with 10 columns, cell 23 is in column 3 of row 2.
    const float x0 = static_cast<float>(cell % map.columns) * cellWidth;
    const float y0 = static_cast<float>(cell / map.columns) * cellHeight;
    // The low byte is the tile's row and the bits above it are the column, so 0x0302 means column
    // 3, row 2. Tiles in the texture are as large as the map's cells, with no margin between them.
    const float tileRow = static_cast<float>(c.tile & 0xFF);
    const float tileColumn = static_cast<float>(c.tile >> 8);
    const float uLeft = tileColumn * cellWidth / tw;
    const float vTop = tileRow * cellHeight / th;
    quads.push_back(rectangleQuad(m, x0, y0, x0 + cellWidth, y0 + cellHeight, uLeft, vTop, uLeft + cellWidth / tw,
                                  vTop + cellHeight / th, {1, 1, 1, 1}));
    ++batchCount;
  }
}

void Engine::renderText(const TvTextData& text, std::string_view string, const TvMatrix4& m) {
  const TvFont& font = getFont(text.font);
  // Returning before the batch is touched means that text with nothing to draw causes no flush.
  if (font.texture == 0 || string.empty()) return;
  const TvTextureInfo texture = delegate->getTextureWithHandle(font.texture);
  // The quads collected so far belong to the old texture, so they must be flushed before
  // batchTexture changes. Text whose font is already the batch's texture joins the open batch.
  if (font.texture != batchTexture.handle) {
    flushBatch();
    batchTexture = texture;
  }
  const float tw = static_cast<float>(texture.width);
  const float th = static_cast<float>(texture.height);
  const auto* begin = reinterpret_cast<const unsigned char*>(string.data());
  const auto* end = begin + string.size();

  float start = 0;
  if (text.align == kTvAlignCenter || text.align == kTvAlignRight) {
    float sum = 0;
    for (const unsigned char* p = begin; p < end;) {
      const auto glyph = font.glyphs.find(nextCodePoint(p, end));
      if (glyph != font.glyphs.end()) sum += glyph->second.advance;
    }
    start = text.align == kTvAlignRight ? -sum : -sum * 0.5f;
  }

  // The fallback for code points the font lacks. In a font without a space glyph such code points
  // are skipped and the pen stays put.
  const auto space = font.glyphs.find(kSpace);
  const Colour colour{text.r, text.g, text.b, text.a};
  float penX = start;
  float penY = 0;
  for (const unsigned char* p = begin; p < end;) {
    const std::uint32_t codePoint = nextCodePoint(p, end);
    if (codePoint == 0) break;
    if (codePoint == kNewline) {
      penX = start;
      penY += font.lineHeight;
      continue;
    }
    auto glyph = font.glyphs.find(codePoint);
    if (glyph == font.glyphs.end()) glyph = space;
    if (glyph == font.glyphs.end()) continue;
    const tvu::FontData::Glyph& g = glyph->second;
    // A glyph with an empty bitmap adds no quad but still moves the pen below.
    if (g.w != 0 && g.h != 0) {
      // The offsets place the bitmap relative to the pen and do not move it: with the pen at 10,
      // xoff 1, width 6 and advance 8, the quad spans 11 to 17 and the pen goes on to 18.
      const float x0 = penX + g.xoff;
      const float y0 = penY + g.yoff;
      quads.push_back(rectangleQuad(m, x0, y0, x0 + g.w, y0 + g.h, g.x / tw, g.y / th, (g.x + g.w) / tw,
                                    (g.y + g.h) / th, colour));
      ++batchCount;
    }
    penX += g.advance;
  }
}

void Engine::renderMesh(const TvMeshData& mesh, const TvMatrix4& m) {
  const std::size_t perPrimitive = mesh.mode == kTvMeshQuads ? 4 : 3;
  const std::size_t vertexCount = mesh.vertices.size();
  // Only whole groups are drawn: 8 indices in triangle mode give two triangles, and the last two
  // indices are ignored.
  for (std::size_t first = 0; first + perPrimitive <= mesh.indices.size(); first += perPrimitive) {
    std::uint32_t group[4];
    for (std::size_t k = 0; k < perPrimitive; ++k) group[k] = mesh.indices[first + k];
    if (perPrimitive == 3) group[3] = group[2];  // a triangle is a quad whose last two vertices coincide
    // One index beyond the vertices drops the whole primitive, while the others still draw. The
    // check reads all four entries, which is why a triangle's fourth must be set before it.
    bool inRange = true;
    for (std::uint32_t index : group) inRange = inRange && index < vertexCount;
    if (!inRange) continue;
    TvQuad quad;
    for (int k = 0; k < 4; ++k) {
      const TvVertex& source = mesh.vertices[group[k]];
      const TvPoint p = tvTransformPoint(m, source.x, source.y);
      quad.v[k] = {p.x, p.y, source.u, source.v, source.r, source.g, source.b, source.a};
    }
    quads.push_back(quad);
    ++batchCount;
  }
}

void Engine::renderShape(const TvShapeData& shape, const TvMatrix4& m) {
  // Written as a negated test so that NaN alphas return here too.
  if (!(shape.fillA > 0 || shape.strokeA > 0)) return;
  // A new kind must be numbered inside this range to reach the switch.
  if (shape.kind < kTvShapeRect || shape.kind > kTvShapePolyline) return;
  const Colour fill{shape.fillR, shape.fillG, shape.fillB, shape.fillA};
  const Colour stroke{shape.strokeR, shape.strokeG, shape.strokeB, shape.strokeA};
  const bool filled = shape.fillA > 0;
  const bool outlined = shape.strokeA > 0;
  auto fillQuad = [&](const TvPoint (&corners)[4]) {
    quads.push_back(flatQuad(m, corners, fill));
    ++batchCount;
  };
  // Edges take strokeWidth as it stands, without the default width that lines and polylines fall
  // back to.
  auto outline = [&](TvPoint from, TvPoint to) {
    renderShapeLineQuad(from.x, from.y, to.x, to.y, shape.strokeWidth, stroke.r, stroke.g, stroke.b, stroke.a, m);
  };
  TvPoint points[kTvShapeMaxPoints];
  // Coordinates are stored as x, y pairs, so point k sits at 2k and 2k + 1. All slots are copied,
  // even those a shape does not use.
  for (int k = 0; k < kTvShapeMaxPoints; ++k) points[k] = {shape.points[2 * k], shape.points[2 * k + 1]};
  switch (shape.kind) {
    case kTvShapeRect: {
      const float x0 = -shape.pivotX;
      const float x1 = shape.width - shape.pivotX;
      const float y0 = -shape.pivotY;
      const float y1 = shape.height - shape.pivotY;
      const TvPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      if (filled) fillQuad(corners);
      if (outlined) {
        // The remainder wraps the last edge back to corner 0. Each edge is centred on its side, so
        // half the stroke width lies outside the rectangle.
        for (int k = 0; k < 4; ++k) outline(corners[k], corners[(k + 1) % 4]);
      }
      break;
    }
    case kTvShapeTriangle: {
      // The third point is repeated so that the quad collapses into a triangle.
      const TvPoint corners[4] = {points[0], points[1], points[2], points[2]};
      if (filled) fillQuad(corners);
      if (outlined) {
        for (int k = 0; k < 3; ++k) outline(points[k], points[(k + 1) % 3]);
      }
      break;
    }
    case kTvShapeCircle: {
      // With the default of 12, each segment covers 30 degrees.
      const int segments = shape.segments == 0 ? kDefaultCircleSegments : shape.segments;
      for (int s = 0; s < segments; ++s) {
        const float a0 = static_cast<float>(s) * kFullTurn / static_cast<float>(segments);
        // This is the same expression the next segment uses for its start, so neighbouring
        // segments meet at exactly the same point.
        const float a1 = static_cast<float>(s + 1) * kFullTurn / static_cast<float>(segments);
        const TvPoint from{shape.radius * std::cos(a0), shape.radius * std::sin(a0)};
        const TvPoint to{shape.radius * std::cos(a1), shape.radius * std::sin(a1)};
        // The centre is both the first and the last corner, which makes the quad a triangular
        // wedge.
        if (filled) fillQuad({{0, 0}, from, to, {0, 0}});
        if (outlined) outline(from, to);
      }
      break;
    }
    case kTvShapeLine:
    case kTvShapePolyline: {
      // A line has no inside to fill, so the fill colour serves only when there is no visible
      // stroke.
      const Colour colour = outlined ? stroke : fill;
      const float width = shape.strokeWidth > 0 ? shape.strokeWidth : kDefaultLineWidth;
      // The cap keeps a pointCount larger than the array from reading past points.
      const int count = shape.kind == kTvShapeLine ? 2 : std::min<int>(shape.pointCount, kTvShapeMaxPoints);
      if (count < 2) break;
      auto segment = [&](TvPoint from, TvPoint to) {
        renderShapeLineQuad(from.x, from.y, to.x, to.y, width, colour.r, colour.g, colour.b, colour.a, m);
      };
      for (int k = 0; k + 1 < count; ++k) segment(points[k], points[k + 1]);
      // With only two points, a closing segment would just retrace the first one.
      if (shape.kind == kTvShapePolyline && shape.closed && count > 2) segment(points[count - 1], points[0]);
      break;
    }
  }
}

// The line gets its width in local coordinates, before m is applied, so the matrix scales the
// width as well: width 2 under a scale of 3 draws 6 wide.
void Engine::renderShapeLineQuad(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                                 float a, const TvMatrix4& m) {
  TvPoint corners[4];
  if (!lineQuad(x1, y1, x2, y2, width, corners)) return;
  quads.push_back(flatQuad(m, corners, {r, g, b, a}));
  ++batchCount;
}

void Engine::drawImmediateLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b,
                               float a) {
  TvPoint corners[4];
  if (!lineQuad(x1, y1, x2, y2, width, corners)) return;
  // These quads are not part of the open batch, so batchCount must not move here. The identity
  // matrix keeps the coordinates as given.
  immediateQuads.push_back(flatQuad(tvIdentity(), corners, {r, g, b, a}));
}
