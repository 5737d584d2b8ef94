// Reading a demo's scripted input, which comes from a mechanic's archive and so
// from outside: every number goes through the one saturating conversion, and
// a record that names no frame, a key without a code or a touch without a
// position is left out rather than guessed at.
#include "editor/settings/view/demo_inputs.h"

#include <algorithm>
#include <cmath>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/settings/saturating_int.h"
#include "editor/settings/view/mechanics_words.h"
#include "script/bridge/input_names.h"

namespace tvu::settings {
namespace {

using sound::Json;

// A number, true as 1 and false as 0; anything else present reads 0.
double numberOf(const Json& value) {
  if (value.type == JsonType::Number) return value.number;
  if (value.type == JsonType::Boolean) return value.boolean != 0 ? 1 : 0;
  return 0;
}

// Scene pixels as floats: a coordinate beyond what a float holds is no place on a screen.
float coordinateOf(const Json& value) {
  const double n = numberOf(value);
  // Tested before the clamp, because std::clamp lets a NaN through. An infinite value becomes 0
  // here and not the far limit, while a finite 1e12 is held at 1e9.
  if (!std::isfinite(n)) return 0;
  constexpr double kFar = 1e9;
  return static_cast<float>(std::clamp(n, -kFar, kFar));
}

L10nLiteral theMouse = l10nLiteral("the mouse");

}  // namespace

std::vector<DemoInput> readDemoInputs(std::string_view text, std::vector<std::string>* keyNames) {
  std::vector<DemoInput> inputs;
  Json root;
  // Text that does not parse, or whose top level is not an array, ends here with no records and
  // leaves keyNames untouched.
  if (!sound::parseJson(text.data(), text.size(), root) || root.type != JsonType::Array) return inputs;
  // Adds a name once and keeps the order in which names first appear. A caller that does not need
  // the names may pass null.
  const auto named = [&](const std::string& name) {
    if (keyNames != nullptr && std::find(keyNames->begin(), keyNames->end(), name) == keyNames->end()) {
      keyNames->push_back(name);
    }
  };
  for (const Json& element : root.elements) {
    if (element.type != JsonType::Object) continue;
    DemoInput record;
    const Json* frame = element.get("frame");
    // A missing, negative or non-numeric frame ends as 0, and the next line drops such a record
    // with everything in it.
    record.frame = frame != nullptr ? static_cast<uint32_t>(std::max(0, finiteInt32(numberOf(*frame)))) : 0;
    if (record.frame == 0) continue;
    if (const Json* keys = element.get("keys"); keys != nullptr && keys->type == JsonType::Object) {
      for (const sound::JsonMember& key : keys->members) {
        const int code = tavlo_script::key_code_for_name(key.key);
        // A name without an engine code is skipped before it can be recorded or reported as a key
        // to try.
        if (code <= 0) continue;
        // true and non-zero numbers press the key, while false, 0, strings and null release it. A
        // release is recorded as well, since it ends an earlier press.
        const bool down = (key.value.type == JsonType::Boolean || key.value.type == JsonType::Number) &&
                          numberOf(key.value) != 0;
        record.keys.push_back(DemoKey{static_cast<uint16_t>(code), down});
        // Only a press makes a key worth naming to the person, so a record that merely releases it
        // adds nothing here.
        if (down) named(key.key);
      }
    }
    if (const Json* mouse = element.get("mouse"); mouse != nullptr && mouse->type == JsonType::Object) {
      record.hasMouse = true;
      if (const Json* x = mouse->get("x")) {
        // The has flags keep a coordinate that was given as 0 apart from one the record does not
        // mention.
        record.hasX = true;
        record.x = coordinateOf(*x);
      }
      if (const Json* y = mouse->get("y")) {
        record.hasY = true;
        record.y = coordinateOf(*y);
      }
      if (const Json* left = mouse->get("left")) {
        record.hasLeft = true;
        const double n = numberOf(*left);
        // NaN compares as different from 0, so without the second test it would count as a pressed
        // button.
        record.left = n != 0 && !std::isnan(n);
      }
      named("mouse");
    }
    if (const Json* touches = element.get("touches"); touches != nullptr && touches->type == JsonType::Array) {
      // Set even for an empty array, so a record that lists no touches differs from one that says
      // nothing of them.
      record.hasTouches = true;
      for (const Json& touch : touches->elements) {
        const Json* x = touch.type == JsonType::Object ? touch.get("x") : nullptr;
        const Json* y = touch.type == JsonType::Object ? touch.get("y") : nullptr;
        // A skipped touch takes no place in the list. If the second of three lacks a y, the third
        // becomes touch number 2.
        if (x == nullptr || y == nullptr) continue;
        record.touches.emplace_back(coordinateOf(*x), coordinateOf(*y));
      }
    }
    inputs.push_back(std::move(record));
  }
  return inputs;
}

uint32_t demoFrameLimit(int32_t testFrames, const std::vector<DemoInput>& inputs) {
  // The manifest's count wins even over later records: 10 with a last record at frame 50 gives 10.
  // With 0 the same records give 50 + 30 = 80, and no records at all give 30.
  if (testFrames >= 1) return static_cast<uint32_t>(testFrames);
  uint32_t last = 0;
  // The highest frame is searched for, because the records keep the file's order, which need not
  // be ascending.
  for (const DemoInput& input : inputs) last = std::max(last, input.frame);
  // Frames are at most 2^31 - 1, so the sum stays inside 32 bits.
  return last + kDemoFramesAfter;
}

std::string demoKeysWords(const std::vector<std::string>& keyNames) {
  const auto has = [&](std::string_view name) {
    return std::find(keyNames.begin(), keyNames.end(), name) != keyNames.end();
  };
  // One arrow of a pair is enough to show both, so a demo that only presses "left" still shows
  // left and right.
  const bool leftRight = has("left") || has("right");
  const bool upDown = has("up") || has("down");
  std::vector<std::string> names;
  for (const std::string& name : keyNames) {
    if (name.empty() || name == "left" || name == "right" || name == "up" || name == "down" || name == "mouse") continue;
    std::string word = name;
    if (name == "space") {
      word = "Space";
    } else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
      word = std::string(1, static_cast<char>(name[0] - 'a' + 'A'));
    }
    // Compared after the spelling is changed, so "z" and "Z" in the input give a single "Z".
    if (std::find(names.begin(), names.end(), word) == names.end()) names.push_back(word);
  }
  std::string arrows;
  if (leftRight) arrows = "\u2190 \u2192";
  // The space is added only when the left and right arrows stand before it.
  if (upDown) arrows += std::string(arrows.empty() ? "" : " ") + "\u2191 \u2193";
  std::vector<std::string> list;
  if (!arrows.empty()) list.push_back(arrows);
  list.insert(list.end(), names.begin(), names.end());
  // The mouse comes last wherever it was first seen: "z", "mouse", "left" gives the arrows, then
  // Z, then the mouse.
  if (has("mouse")) list.push_back(theMouse.text());
  return joinNames(list);
}

}  // namespace tvu::settings
