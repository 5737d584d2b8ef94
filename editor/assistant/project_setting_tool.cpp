// set_project_setting: one row of Project Settings set as the person sets it,
// through the settings document's compare-and-set edits, so the file is
// rewritten in the document's own form and the change can be taken back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/project/game_session.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::mcp {
namespace {

constexpr std::string_view kKeysRefusal =
    "key: title, creator, scene_size, palette, entry, render, or an effect (bloom, scanlines, curvature, vignette, "
    "aberration), with its value";
// The sizes the preview, the player and new projects take; a smaller one would
// be replaced by the default everywhere it runs.
constexpr int64_t kMinSceneSide = 64;
constexpr int64_t kMaxSceneWidth = 1920;
constexpr int64_t kMaxSceneHeight = 1080;

// A number argument as a whole number; anything else reads 0, which no range takes.
int64_t wholeOrZero(const JsonValue* value) {
  if (!value || value->type != JsonType::Number) return 0;
  return wholeNumber<int64_t>(value->number).value_or(0);
}

int32_t effectIndex(std::string_view key) {
  for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
    if (key == settings::effectKey(i)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The edits a key and value ask for, or a refusal text in `why`.
std::vector<settings::Op> editsFor(game::Session& work, const settings::ProjectSettingsDoc& doc, std::string_view key,
                                   const JsonValue* value, std::string& why) {
  using settings::Field;
  const bool isText = value && value->type == JsonType::String;
  const std::string_view text = isText ? std::string_view(value->text, value->length) : std::string_view();
  if (isText && (key == "title" || key == "creator" || key == "palette")) {
    const Field field = key == "title" ? Field::title : key == "creator" ? Field::creator : Field::defaultPalette;
    return {doc.setText(field, text)};
  }
  if (isText && key == "entry") {
    if (!text.ends_with(".py") || !work.file(text)) {
      why = "entry: a script of the project (\"main.py\")";
      return {};
    }
    return {doc.setText(Field::mainScript, text)};
  }
  if (key == "scene_size" && value && value->type == JsonType::Array && value->count == 2) {
    const int64_t width = wholeOrZero(value->at(0));
    const int64_t height = wholeOrZero(value->at(1));
    if (width < kMinSceneSide || width > kMaxSceneWidth || height < kMinSceneSide || height > kMaxSceneHeight) {
      why = "scene_size: from [64, 64] to [1920, 1080]";
      return {};
    }
    return {doc.setSize(static_cast<int32_t>(width), static_cast<int32_t>(height))};
  }
  if (key == "render" && value && value->type == JsonType::Boolean) {
    return {doc.setFlag(Field::effectsOn, 0, value->boolean != 0)};
  }
  const int32_t effect = effectIndex(key);
  if (effect >= 0 && value && value->type == JsonType::Object) {
    const JsonValue* on = value->get("on");
    const JsonValue* amount = value->get("amount");
    if (!on && !amount) {
      why = "an effect takes {\"on\": true or false, \"amount\": 0 to 1}";
      return {};
    }
    std::vector<settings::Op> edits;
    const uint32_t index = static_cast<uint32_t>(effect);
    if (on) edits.push_back(doc.setFlag(Field::effectOn, index, on->type == JsonType::Boolean && on->boolean != 0));
    if (amount) {
      const double number = amount->type == JsonType::Number ? amount->number : 0;
      if (!(number >= 0 && number <= 1)) {
        why = "amount: 0 to 1";
        return {};
      }
      // Made against the document as it stands: the switch edit does not touch the amount.
      edits.push_back(doc.setAmount(index, number));
    }
    return edits;
  }
  why = kKeysRefusal;
  return {};
}

std::string refusedWithoutFix(bool& error, std::string_view message) {
  error = true;
  return refusal(message, "");
}

}  // namespace

std::string Server::setProjectSetting(game::Session& work, const JsonValue* arguments, bool& error) {
  const std::string key(textValue(arguments, "key").value_or(std::string_view()));
  const JsonValue* value = arguments ? arguments->get("value") : nullptr;
  const std::vector<uint8_t>* file = work.file(game::kSettingsFile);
  const std::string current = file ? std::string(textOf(*file)) : std::string();
  settings::ProjectSettingsDoc loaded;
  loaded.load(current.data(), current.size());

  std::string why;
  const std::vector<settings::Op> edits = editsFor(work, loaded, key, value, why);
  if (!why.empty()) return refusedWithoutFix(error, why);
  settings::ProjectSettingsDoc changed = loaded;
  for (const settings::Op& edit : edits) {
    if (!changed.apply(edit)) return refusedWithoutFix(error, "that value can't be set");
  }
  std::string answer = "{";
  addText(answer, "key", key);
  if (changed.json() == current) {
    addFlag(answer, "changed", false);
    addRaw(answer, "value", settingJson(changed, key));
    return closeObject(answer);
  }
  std::vector<FileOp> ops;
  for (const settings::Op& edit : edits) ops.push_back(settingsOp(settings::encodeOp(edit)));
  if (!commit(&work, std::move(ops), 0, false)) return refusedWithoutFix(error, "the setting couldn't be written");
  addFlag(answer, "changed", true);
  addRaw(answer, "was", settingJson(loaded, key));
  addRaw(answer, "value", settingJson(changed, key));
  return closeObject(answer);
}

}  // namespace tvu::mcp
