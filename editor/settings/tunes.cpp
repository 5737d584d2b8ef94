// The tune() settings read from the project's scripts, their text, the live drag
// and the write-back of a new default into its line.
#include "editor/settings/tunes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "script/bridge/mechanics.h"
#include "script/front/arena.h"
#include "script/front/module_interface.h"
#include "script/front/parser.h"
#include "script/front/settings.h"
#include "script/values/value_text.h"

namespace tvu::mechanics {
namespace {

constexpr uint64_t kSymbolCapacity = 16384;
constexpr uint64_t kArenaChunk = 256 * 1024;
constexpr const char* kMainFile = "main.py";
constexpr const char* kTuneStepLabel = "Tune";
// Steps are rounded to this many significant digits so that 0.1 × 3 writes "0.3".
constexpr int kStepDigits = 12;
constexpr uint32_t kHashTextCapacity = 17;

std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

double numberOf(const tavlo_script::Value& v) {
  if (v.is_bool()) return v.b ? 1 : 0;
  if (v.is_int()) return static_cast<double>(v.i);
  if (v.is_float()) return v.f;
  return 0;
}

// One setting of a parsed script: where its statement lies, and the tune.
struct Found {
  tavlo_script::SourceSpan span;
  Tune tune;
};

// Every valid setting of a script, in source order; empty when it does not parse.
std::vector<Found> settingsOf(std::string_view source) {
  std::vector<Found> found;
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kArenaChunk, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  if (parsed.module == nullptr || !parsed.diagnostics.empty()) return found;
  // The interface reads the labels; the statements give the spans, in the same order.
  const tavlo_script::ModuleInterface face = tavlo_script::extract_interface(parsed.module, source, symbols);
  size_t next = 0;
  for (const tavlo_script::Node* statement : parsed.module->body) {
    tavlo_script::Setting setting;
    tavlo_script::DiagnosticCode code{};
    tavlo_script::SourceSpan span;
    if (tavlo_script::read_setting(statement, symbols, setting, code, span) != tavlo_script::SettingRead::setting) {
      continue;
    }
    Found f;
    f.span = setting.span;
    f.tune.name = std::string(symbols.text(setting.name));
    f.tune.kind = setting.kind == tavlo_script::SettingKind::number ? 0 : 1;
    f.tune.minimum = setting.min;
    f.tune.maximum = setting.max;
    f.tune.step = setting.step;
    f.tune.whole = setting.whole;
    f.tune.value = numberOf(setting.default_value);
    if (next < face.settings.size() && face.settings[next].name == f.tune.name) f.tune.label = face.settings[next].label;
    ++next;
    found.push_back(std::move(f));
  }
  return found;
}

std::vector<Tune> tunesOf(const game::Session& session, const std::string& file) {
  std::vector<Tune> tunes;
  const std::vector<uint8_t>* bytes = session.file(file);
  if (bytes == nullptr) return tunes;
  for (Found& f : settingsOf(textOf(*bytes))) tunes.push_back(std::move(f.tune));
  return tunes;
}

bool isTopLevelScript(const std::string& name) {
  return name.size() > 3 && name.ends_with(".py") && name.find('/') == std::string::npos;
}

// The byte after the statement's assignment "=" (outside brackets and texts), or npos.
size_t assignmentEnd(std::string_view statement) {
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (quote != 0) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (c == '=' && depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<TuneGroup> tuneGroups(game::Session* session, bool all) {
  std::vector<TuneGroup> groups;
  if (session == nullptr) return groups;
  std::vector<std::string> mechanicModules;
  if (const std::vector<uint8_t>* settings = session->file(game::kSettingsFile)) {
    const std::vector<tavlo_script::ProjectMechanic> mechanics =
        tavlo_script::read_project_mechanics(textOf(*settings), nullptr);
    for (const tavlo_script::ProjectMechanic& m : mechanics) {
      if (std::find(mechanicModules.begin(), mechanicModules.end(), m.module) != mechanicModules.end()) continue;
      mechanicModules.push_back(m.module);
      TuneGroup g;
      g.file = m.module + ".py";
      g.module = m.module;
      g.title = title(m);
      g.mechanic = true;
      g.tunes = tunesOf(*session, g.file);
      if (!g.tunes.empty()) groups.push_back(std::move(g));
    }
  }
  if (!all) return groups;
  std::vector<std::string> scripts;
  for (const std::string& name : session->fileNames()) {
    if (!isTopLevelScript(name)) continue;
    const std::string module = name.substr(0, name.size() - 3);
    if (std::find(mechanicModules.begin(), mechanicModules.end(), module) != mechanicModules.end()) continue;
    scripts.push_back(name);
  }
  std::stable_partition(scripts.begin(), scripts.end(), [](const std::string& n) { return n == kMainFile; });
  for (const std::string& file : scripts) {
    TuneGroup g;
    g.file = file;
    g.module = file.substr(0, file.size() - 3);
    g.title = file;
    g.tunes = tunesOf(*session, file);
    if (!g.tunes.empty()) groups.push_back(std::move(g));
  }
  return groups;
}

std::string literal(const Tune& tune, double value) {
  if (tune.kind == 1) return value != 0 ? "True" : "False";
  if (tune.whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(value)));
    return text;
  }
  return tavlo_script::detail::format_float(value);
}

double clampValue(const Tune& tune, double value) {
  if (tune.kind == 1) return value != 0 ? 1 : 0;
  if (!std::isfinite(value)) value = tune.minimum;
  double v = std::clamp(value, tune.minimum, std::max(tune.minimum, tune.maximum));
  if (tune.step > 0) {
    const double steps = std::round((v - tune.minimum) / tune.step);
    v = tune.minimum + steps * tune.step;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", kStepDigits, v);
    v = std::strtod(text, nullptr);
    // A step that does not divide the range must not round past its end.
    if (v > tune.maximum) v -= tune.step;
    v = std::clamp(v, tune.minimum, std::max(tune.minimum, tune.maximum));
  }
  if (tune.whole) v = static_cast<double>(std::llround(v));
  return v;
}

bool setTune(game::Session* session, std::string_view file, const Tune& tune, double value) {
  if (session == nullptr) return false;
  const std::vector<uint8_t>* bytes = session->file(file);
  if (bytes == nullptr) return false;
  const std::string_view source = textOf(*bytes);
  for (const Found& f : settingsOf(source)) {
    if (f.tune.name != tune.name) continue;
    const std::string_view statement = source.substr(f.span.offset, f.span.length);
    size_t from = assignmentEnd(statement);
    if (from == std::string_view::npos) return false;
    while (from < statement.size() && statement[from] == ' ') ++from;
    std::string text(source.substr(0, f.span.offset + from));
    text += literal(tune, value);
    text += source.substr(f.span.offset + f.span.length);
    if (text == source) return false;
    ProjectFiles& files = session->projectFiles();
    files.refresh();
    const ProjectFiles::Entry* entry = files.byName(file);
    if (entry == nullptr) return false;
    FileOp op;
    op.type = kFileReplace;
    op.id = entry->id;
    op.name = std::string(file);
    op.bytes.assign(text.begin(), text.end());
    op.oldBytes = *bytes;
    return files.commit({op}, kTuneStepLabel);
  }
  return false;
}

void TuneDrag::begin(const TuneGroup& group, const Tune& t) {
  file = group.file;
  module = group.module;
  tune = t;
  startValue = t.value;
  value = t.value;
}

void TuneDrag::move(game::Session* session, double v) {
  if (!active()) return;
  value = v;
  if (session != nullptr) session->setGlobal(module + "." + tune.name, v, tune.kind == 1, nullptr);
}

void TuneDrag::end(game::Session* session, bool commit) {
  if (!active()) return;
  if (session != nullptr) {
    if (commit) {
      if (value != startValue) setTune(session, file, tune, value);
    } else if (value != startValue) {
      session->setGlobal(module + "." + tune.name, startValue, tune.kind == 1, nullptr);
    }
  }
  tune = Tune{};
  file.clear();
  module.clear();
}

std::string normalisedHash(const tavlo_script::ProjectMechanic& mechanic, std::string_view text) {
  std::string hash;
  if (projectServices().findMechanic(mechanic.id, text, &hash)) return hash;
  return moduleHash(text);
}

std::string moduleHash(std::string_view text) {
  uint64_t h = kFnvOffsetBasis;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    hashBytes(&h, line.data(), line.size());
    hashBytes(&h, "\n", 1);
    start = end + 1;
  }
  char out[kHashTextCapacity];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string title(const tavlo_script::ProjectMechanic& mechanic) {
  std::string t = mechanic.module.empty() ? mechanic.id : mechanic.module;
  std::replace(t.begin(), t.end(), '_', ' ');
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

}  // namespace tvu::mechanics
