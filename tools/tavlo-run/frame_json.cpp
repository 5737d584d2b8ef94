// Writing a tick's draw list and log as one JSON line.
#include "tools/tavlo-run/frame_json.h"

#include "engine/compiled_scripts.h"
#include "script/values/json_string.h"
#include "tools/tavlo-run/json_text.h"
#include "tools/tavlo-run/project_files.h"

namespace tavlo_run {
namespace {

// Builds the whole line in one string by appending, with no JSON tree in between. frameJsonLine
// writes the members in a fixed order and calls the helpers for nested values; each helper appends
// one complete piece to the same string. Commas are placed by whoever writes the list, except in
// appendEffect, which brings its own. Script strings go through the JSON escaping function, while
// member names are written as they stand.
constexpr std::size_t kFixedPartBytes = 512;
// An estimate, not a limit: 160 bytes over a quad's 32 numbers is 5 characters each, punctuation
// included. For 100 quads 512 + 16000 = 16512 bytes are reserved, and longer numbers just make the
// string grow.
constexpr std::size_t kQuadBytes = 160;

void appendFloats(std::string& out, std::span<const float> values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out += ',';
    appendJsonFloat(out, values[i]);
  }
  out += ']';
}

// Starts with a comma, so it may only follow a member already written in the same object. The name
// is not escaped and must need no escaping.
void appendEffect(std::string& out, std::string_view name, const TvRenderEffect& effect) {
  out += ",\"";
  out += name;
  out += "\":[";
  appendJsonInt(out, effect.enabled);
  out += ',';
  appendJsonFloat(out, effect.intensity);
  out += ']';
}

void appendFx(std::string& out, const TvRenderFX& fx) {
  out += "{\"enabled\":";
  appendJsonInt(out, fx.enabled);
  appendEffect(out, "bloom", fx.bloom);
  appendEffect(out, "scanlines", fx.scanlines);
  appendEffect(out, "curvature", fx.curvature);
  appendEffect(out, "vignette", fx.vignette);
  appendEffect(out, "aberration", fx.aberration);
  out += '}';
}

void appendQuad(std::string& out, const TvQuad& quad) {
  out += '[';
  for (int k = 0; k < 4; ++k) {
    if (k != 0) out += ',';
    const TvVertex& v = quad.v[k];
    const float fields[] = {v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a};
    appendFloats(out, fields);
  }
  out += ']';
}

// The file and function arrive as string ids and are turned into text by resolve, while the
// message is already text.
void appendLogLine(std::string& out, const TvLogLine& line, const ScriptTextResolver& resolve) {
  std::string file = resolve(line.file);
  // The module name is copied into a new string before file is assigned, so a result that points
  // into file is read before file changes.
  file = std::string(scriptModuleName(file));
  out += "{\"n\":";
  appendJsonInt(out, line.number);
  out += ",\"level\":";
  appendJsonInt(out, line.level);
  out += ",\"entity\":[";
  appendJsonInt(out, line.entity.index);
  out += ',';
  appendJsonInt(out, line.entity.generation);
  out += "],\"file\":";
  tavlo_script::append_json_string(out, file);
  out += ",\"function\":";
  tavlo_script::append_json_string(out, resolve(line.function));
  out += ",\"line\":";
  appendJsonInt(out, line.line);
  out += ",\"message\":";
  tavlo_script::append_json_string(out, line.message);
  out += '}';
}

}  // namespace

std::string frameJsonLine(std::uint32_t tick, std::uint32_t frame, const TvRenderFrame& render,
                          std::span<const TvLogLine> log, const ScriptTextResolver& resolve) {
  std::string out;
  // Room for the usual line at once: the matrices and effects, and each quad's 32 numbers.
  out.reserve(kFixedPartBytes + std::size_t{render.quadCount} * kQuadBytes);
  out += "{\"tick\":";
  appendJsonInt(out, tick);
  out += ",\"frame\":";
  appendJsonInt(out, frame);
  out += ",\"view\":";
  appendFloats(out, render.view.m);
  out += ",\"projection\":";
  appendFloats(out, render.projection.m);
  out += ",\"fx\":";
  appendFx(out, render.fx);
  out += ",\"flash\":";
  appendFloats(out, render.flash);
  out += ",\"batches\":[";
  for (std::uint32_t i = 0; i < render.batchCount; ++i) {
    const TvRenderBatch& batch = render.batches[i];
    if (i != 0) out += ',';
    out += '[';
    appendJsonInt(out, batch.texture);
    out += ',';
    appendJsonInt(out, batch.firstQuad);
    out += ',';
    appendJsonInt(out, batch.quadCount);
    out += ']';
  }
  // Quads form one flat list beside the batches, which hold only numbers and no quads of their
  // own.
  out += "],\"quads\":[";
  for (std::uint32_t i = 0; i < render.quadCount; ++i) {
    if (i != 0) out += ',';
    appendQuad(out, render.quads[i]);
  }
  out += "],\"log\":[";
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i != 0) out += ',';
    appendLogLine(out, log[i], resolve);
  }
  out += "]}";
  return out;
}

}  // namespace tavlo_run
