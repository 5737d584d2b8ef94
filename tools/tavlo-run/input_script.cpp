// Reading the input file and playing it back tick by tick.
#include "tools/tavlo-run/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <queue>

#include "engine/host_input.h"
#include "script/bridge/input_names.h"
#include "script/values/utf8_form.h"

namespace tavlo_run {
namespace {

// Turns a text of timed input lines into events, then replays them as one input record per tick.
// parseInputScript reads each line as ticks, a kind and its arguments, stops at the first bad line
// with a reason, and finally checks the touches against each other. InputPlayer sorts the events
// by first tick, and each call of next() drops the expired ones, admits those now due and builds
// the record from what is active. Pointer and touch positions are carried from call to call to
// work out movement, so next() has to be called once per tick, in order.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Takes words off the front of one line. The words are views into the text being parsed, so they
// must be copied to outlive it.
struct LineReader {
  std::string_view rest;

  // The next word, empty at the end of the line.
  std::string_view word() {
    const std::size_t start = rest.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
      rest = {};
      return {};
    }
    rest.remove_prefix(start);
    // With no blank left the search gives npos, and the minimum turns that into the end of the
    // line. The blank after a word stays in rest, which parseText relies on.
    const std::size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view found = rest.substr(0, end);
    rest.remove_prefix(end);
    return found;
  }
};

// Why a line is bad; empty while it is good.
using Reason = std::string;

// The number has to fill the whole word: "3x" is refused because reading stops before the x, and a
// value too large for T is refused by the error code.
template <typename T>
bool parseWhole(std::string_view word, T& value) {
  if (word.empty()) return false;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

Reason parseTicks(std::string_view word, InputEvent& event) {
  const std::string expected = "expected a tick or a range of ticks such as 3 or 3-5, not '" + std::string(word) + "'";
  // The first dash splits the range, both ends included: "3-5" covers ticks 3, 4 and 5. In "-5"
  // the part before the dash is empty, so it is refused rather than read as a negative tick.
  const std::size_t dash = word.find('-');
  if (dash == std::string_view::npos) {
    if (!parseWhole(word, event.first)) return expected;
    event.last = event.first;
    return {};
  }
  if (!parseWhole(word.substr(0, dash), event.first) || !parseWhole(word.substr(dash + 1), event.last)) {
    return expected;
  }
  if (event.last < event.first) return "the range " + std::string(word) + " ends before it starts";
  return {};
}

Reason parseNumber(std::string_view word, std::string_view what, float& value) {
  if (word.empty()) return "expected " + std::string(what);
  // from_chars also accepts "inf" and "nan", so the finite check is needed to keep them out of
  // positions and amounts.
  if (!parseWhole(word, value) || !std::isfinite(value)) {
    return "expected " + std::string(what) + ", not '" + std::string(word) + "'";
  }
  return {};
}

// The slot later indexes padNamed and the record's gamepads without another check, so the range
// must be settled here.
Reason parsePad(std::string_view word, InputEvent& event) {
  if (!parseWhole(word, event.slot) || event.slot < 0 || event.slot >= kTvGamepads) {
    return "expected a gamepad 0 to 3, not '" + std::string(word) + "'";
  }
  return {};
}

Reason parseMouse(LineReader& reader, InputEvent& event) {
  const std::string_view name = reader.word();
  if (name == "left") {
    event.slot = kMouseLeftSlot;
  } else if (name == "right") {
    event.slot = kMouseRightSlot;
  } else if (name == "middle") {
    event.slot = kMouseMiddleSlot;
  } else {
    return "expected a mouse button left, middle or right, not '" + std::string(name) + "'";
  }
  return {};
}

Reason parseText(LineReader& reader, InputEvent& event) {
  // The text is the rest of the line after one blank, kept as typed.
  std::string_view text = reader.rest;
  // Only one blank is removed, so two blanks after "text" type one leading space. Clearing rest
  // keeps the caller from reporting the typed words as unexpected extra ones.
  if (!text.empty()) text.remove_prefix(1);
  reader.rest = {};
  if (text.empty()) return "expected the text typed";
  if (text.size() > kTvMaxTextLength) {
    return "the text is " + std::to_string(text.size()) + " bytes; at most " + std::to_string(kTvMaxTextLength) +
           " are typed in one tick";
  }
  if (!tavlo_script::is_well_formed_utf8(text)) return "the text is not UTF-8";
  event.text = std::string(text);
  return {};
}

// The kinds share the event's fields: slot is a key code, a mouse button or a gamepad; button is a
// gamepad button or a stick side, 0 for left and 1 for right; x also carries the wheel amount and
// the button value. The player has to read them by the same scheme.
Reason parseInput(LineReader& reader, InputEvent& event) {
  const std::string_view kind = reader.word();
  if (kind.empty()) return "expected an input after the ticks";
  if (kind == "key") {
    event.kind = InputKind::Key;
    const std::string_view name = reader.word();
    event.slot = tavlo_script::key_code_for_name(name);
    if (event.slot == 0) return "unknown key '" + std::string(name) + "'";
    return {};
  }
  if (kind == "mouse") {
    event.kind = InputKind::Mouse;
    return parseMouse(reader, event);
  }
  if (kind == "pointer" || kind == "touch") {
    event.kind = kind == "pointer" ? InputKind::Pointer : InputKind::Touch;
    if (event.kind == InputKind::Touch) {
      const std::string_view id = reader.word();
      if (!parseWhole(id, event.touchId)) return "expected a touch id, a whole number, not '" + std::string(id) + "'";
    }
    if (Reason reason = parseNumber(reader.word(), "an x position", event.x); !reason.empty()) return reason;
    return parseNumber(reader.word(), "a y position", event.y);
  }
  if (kind == "wheel") {
    event.kind = InputKind::Wheel;
    return parseNumber(reader.word(), "a wheel amount", event.x);
  }
  if (kind == "text") {
    event.kind = InputKind::Text;
    return parseText(reader, event);
  }
  if (kind == "pad") {
    event.kind = InputKind::PadButton;
    if (Reason reason = parsePad(reader.word(), event); !reason.empty()) return reason;
    const std::string_view name = reader.word();
    event.button = tavlo_script::gamepad_code_for_name(name);
    if (event.button < 0) return "unknown gamepad button '" + std::string(name) + "'";
    // The value is optional, and a line without one means fully pressed.
    event.x = 1;
    const std::string_view value = reader.word();
    if (value.empty()) return {};
    if (Reason reason = parseNumber(value, "a button value", event.x); !reason.empty()) return reason;
    if (event.x < 0 || event.x > 1) return "a button value is 0 to 1, not " + std::string(value);
    return {};
  }
  if (kind == "stick") {
    event.kind = InputKind::Stick;
    if (Reason reason = parsePad(reader.word(), event); !reason.empty()) return reason;
    const std::string_view side = reader.word();
    if (side != "left" && side != "right") return "expected a stick left or right, not '" + std::string(side) + "'";
    event.button = side == "left" ? 0 : 1;
    if (Reason reason = parseNumber(reader.word(), "a stick x", event.x); !reason.empty()) return reason;
    if (Reason reason = parseNumber(reader.word(), "a stick y", event.y); !reason.empty()) return reason;
    if (std::fabs(event.x) > 1 || std::fabs(event.y) > 1) return "a stick position is -1 to 1 on each axis";
    return {};
  }
  return "unknown input '" + std::string(kind) +
         "'; expected key, mouse, pointer, wheel, text, touch, pad or stick";
}

// A touch id given by two lines at once, or more touches at once than the record holds.
bool checkTouches(InputParse& parse) {
  std::vector<const InputEvent*> touches;
  for (const InputEvent& event : parse.script.events) {
    if (event.kind == InputKind::Touch) touches.push_back(&event);
  }
  // Going through the touches by first tick means each one needs comparing only with the latest of
  // its id and with those still down.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const InputEvent* a, const InputEvent* b) { return a->first < b->first; });
  std::map<std::int32_t, const InputEvent*> latestOfId;
  // Last ticks of the touches still down, earliest first.
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> downUntil;
  for (const InputEvent* touch : touches) {
    auto [it, fresh] = latestOfId.try_emplace(touch->touchId, touch);
    if (!fresh) {
      // Last ticks are inclusive, so 0-5 and 5-8 for one id clash at tick 5, while 0-5 and 6-8 do
      // not. The line reported is the later of the two in the file.
      if (it->second->last >= touch->first) {
        parse.line = std::max(touch->line, it->second->line);
        parse.reason = "touch " + std::to_string(touch->touchId) + " is given twice at tick " +
                       std::to_string(touch->first);
        return false;
      }
      it->second = touch;
    }
    while (!downUntil.empty() && downUntil.top() < touch->first) downUntil.pop();
    // The number of touches down can only rise where one starts, so checking at each start finds
    // every excess. Touches that ended before this one were popped just above; one ending on this
    // very tick still counts.
    if (downUntil.size() == static_cast<std::size_t>(kTvMaxTouches)) {
      parse.line = touch->line;
      parse.reason = "more than " + std::to_string(kTvMaxTouches) + " touches at tick " + std::to_string(touch->first);
      return false;
    }
    downUntil.push(touch->last);
  }
  return true;
}

}  // namespace

// Stops at the first bad line, with its number counted from 1, and leaves the events read before
// it in the script. Callers must therefore look at ok before playing it.
InputParse parseInputScript(std::string_view text) {
  InputParse parse;
  // Some editors begin a UTF-8 file with a byte order mark.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // A last line without a line feed has end equal to the size, and removing one more than that
    // would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    LineReader reader{line};
    const std::string_view ticks = reader.word();
    // Skipped lines have already been counted, so reported numbers match the file. A '#' starts a
    // comment only as the first thing on a line: "3 wheel 1 # up" is refused for its extra word.
    if (ticks.empty() || ticks.front() == '#') continue;
    InputEvent event;
    event.line = lineNumber;
    Reason reason = parseTicks(ticks, event);
    if (reason.empty()) reason = parseInput(reader, event);
    if (reason.empty()) {
      if (const std::string_view extra = reader.word(); !extra.empty()) {
        reason = "unexpected '" + std::string(extra) + "' at the end of the line";
      }
    }
    if (!reason.empty()) {
      parse.line = lineNumber;
      parse.reason = std::move(reason);
      return parse;
    }
    // Remembered for the whole script, so a gamepad named on any line shows as connected in every
    // tick, even those without input from it.
    if (event.kind == InputKind::PadButton || event.kind == InputKind::Stick) parse.script.padNamed[event.slot] = true;
    parse.script.events.push_back(std::move(event));
  }
  parse.ok = checkTouches(parse);
  return parse;
}

// Sorts indices rather than events, because the file order is still needed when active lines are
// applied.
InputPlayer::InputPlayer(const InputScript& script, TvVector2i sceneSize) : script_(script), sceneSize_(sceneSize) {
  byFirstTick_.resize(script.events.size());
  for (std::size_t i = 0; i < byFirstTick_.size(); ++i) byFirstTick_[i] = i;
  std::stable_sort(byFirstTick_.begin(), byFirstTick_.end(),
                   [&](std::size_t a, std::size_t b) { return script.events[a].first < script.events[b].first; });
  for (std::size_t index : byFirstTick_) {
    const InputEvent& event = script.events[index];
    if (event.kind != InputKind::Touch) continue;
    std::vector<TouchRun>& runs = touchRuns_[event.touchId];
    // Lines of one id never overlap, so a run grows only at its end.
    if (!runs.empty() && runs.back().last + std::uint64_t{1} == event.first) {
      runs.back().last = event.last;
    } else {
      runs.push_back({event.first, event.last});
    }
  }
}

// An event given for 3-3 is admitted at tick 3 and dropped at tick 4. nextEvent_ only moves
// forward, so each event is admitted once. Dropping keeps the remaining order, which is why
// sorting is needed only after an admission.
void InputPlayer::admitAndExpire() {
  std::erase_if(active_, [&](std::size_t index) { return script_.events[index].last < tick_; });
  bool admitted = false;
  while (nextEvent_ < byFirstTick_.size() && script_.events[byFirstTick_[nextEvent_]].first <= tick_) {
    active_.push_back(byFirstTick_[nextEvent_++]);
    admitted = true;
  }
  // File order, so that a later line wins where two set the same thing.
  if (admitted) std::sort(active_.begin(), active_.end());
}

const InputPlayer::TouchRun* InputPlayer::runOf(std::int32_t id, std::uint32_t tick) const {
  const auto found = touchRuns_.find(id);
  if (found == touchRuns_.end()) return nullptr;
  for (const TouchRun& run : found->second) {
    if (run.first <= tick && tick <= run.last) return &run;
  }
  return nullptr;
}

TvInputData InputPlayer::next() {
  admitAndExpire();
  TvInputData input{};
  // Taken before the events are applied, so the movement is the difference from the previous tick.
  // The position outlives its line: after a pointer line ends, the pointer stays where it was and
  // the movement is 0.
  const float previousX = pointerX_;
  const float previousY = pointerY_;
  std::string typed;
  std::vector<const InputEvent*> touches;
  for (std::size_t index : active_) {
    const InputEvent& event = script_.events[index];
    switch (event.kind) {
      case InputKind::Key:
        input.keys[event.slot].down = 1;
        input.keys[event.slot].value = 1;
        break;
      case InputKind::Mouse:
        input.mouseButtons[event.slot].down = 1;
        input.mouseButtons[event.slot].value = 1;
        break;
      case InputKind::Pointer:
        pointerKnown_ = true;
        pointerX_ = event.x;
        pointerY_ = event.y;
        break;
      case InputKind::Wheel:
        input.wheel += event.x;
        break;
      case InputKind::Text:
        typed += event.text;
        break;
      case InputKind::Touch:
        touches.push_back(&event);
        break;
      case InputKind::PadButton: {
        TvButtonState& button = input.gamepads[event.slot].buttons[event.button];
        // Several lines may press one button, and the largest value wins whatever their order: 0.3
        // and 0.8 give 0.8. Whether it is down is worked out again from that value.
        button.value = std::max(button.value, event.x);
        button.down = button.value >= kPadButtonDownValue ? 1 : 0;
        break;
      }
      case InputKind::Stick: {
        TvGamepadState& pad = input.gamepads[event.slot];
        (event.button == 0 ? pad.leftX : pad.rightX) = event.x;
        (event.button == 0 ? pad.leftY : pad.rightY) = event.y;
        break;
      }
    }
  }
  for (int pad = 0; pad < kTvGamepads; ++pad) input.gamepads[pad].connected = script_.padNamed[pad] ? 1 : 0;

  input.mouseX = pointerX_;
  input.mouseY = pointerY_;
  input.mouseDX = pointerX_ - previousX;
  input.mouseDY = pointerY_ - previousY;
  input.mouseInside = pointerKnown_ && tvPointerOverScene({pointerX_, pointerY_}, sceneSize_) ? 1 : 0;

  // Several lines typing in one tick share its 31 bytes; a cut never splits a character.
  tvHandOnTypedText(typed, input);

  // Ordering by id gives a touch a place in the record that does not depend on the order of lines
  // in the file.
  std::sort(touches.begin(), touches.end(),
            [](const InputEvent* a, const InputEvent* b) { return a->touchId < b->touchId; });
  std::map<std::int32_t, TvVector2> nowTouching;
  for (const InputEvent* event : touches) {
    // parseInputScript refuses more touches at once; a script made some other way is cut.
    if (input.touchCount == kTvMaxTouches) break;
    TvTouch& touch = input.touches[input.touchCount++];
    const TouchRun* run = runOf(event->touchId, tick_);
    touch.id = event->touchId;
    touch.x = event->x;
    touch.y = event->y;
    // Start and end come from the joined run, not from the line, so a touch made of several lines
    // starts once and ends once. A run of a single tick sets both.
    touch.started = !run || run->first == tick_ ? 1 : 0;
    touch.ended = !run || run->last == tick_ ? 1 : 0;
    // A starting touch keeps zero movement, even if its id was down before. Otherwise going from x
    // 10 to x 16 gives dx 6.
    if (const auto before = lastTouch_.find(event->touchId); !touch.started && before != lastTouch_.end()) {
      touch.dx = touch.x - before->second.x;
      touch.dy = touch.y - before->second.y;
    }
    nowTouching[event->touchId] = {touch.x, touch.y};
  }
  // Replaced as a whole, so ids not touching in this tick are forgotten.
  lastTouch_ = std::move(nowTouching);
  ++tick_;
  return input;
}

}  // namespace tavlo_run
