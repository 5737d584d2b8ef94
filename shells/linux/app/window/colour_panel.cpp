// The colour texts, the chooser child and the bridge that sends its answer.
#include "shells/linux/app/window/colour_panel.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/zenity_child.h"

namespace tavlo_app {
namespace {

constexpr std::size_t kOpaqueDigits = 6;
constexpr std::size_t kAlphaDigits = 8;
constexpr double kByte = 255.0;
// zenity's answer is one short line; more is not a colour.
constexpr std::size_t kLongestAnswer = 256;

// Also true for empty text, so colourFromHex checks the length first.
bool hexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::optional<double> number(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number, so "12px" fails; from_chars also reads "inf" and "nan",
  // which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The desktop chooser, its answer read from its standard output.
class ZenityQuestion final : public ColourQuestion {
 public:
  explicit ZenityQuestion(const std::string& initial)
      : child_({"--color-selection", "--color=" + initial}, kLongestAnswer) {}

  bool started() const { return child_.started(); }

  // No value means there is no answer yet; an empty text is an answer, and ends as no colour.
  std::optional<std::string> poll() override {
    const std::optional<std::string> answer = child_.poll();
    if (!answer.has_value()) return std::nullopt;
    return std::string(trimmed(*answer));
  }

 private:
  ZenityChild child_;
};

// Holds an answer that is ready at the first poll, for scripts and for a chooser that could not
// start.
class ScriptedQuestion final : public ColourQuestion {
 public:
  explicit ScriptedQuestion(std::string answer) : answer_(std::move(answer)) {}
  std::optional<std::string> poll() override { return answer_; }

 private:
  std::string answer_;
};

}  // namespace

std::optional<Colour> colourFromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if ((text.size() != kOpaqueDigits && text.size() != kAlphaDigits) || !hexDigits(text)) return std::nullopt;
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Six digits gain an opaque alpha byte: FF8000 becomes FF8000FF, so both lengths unpack with the
  // same shifts.
  if (text.size() == kOpaqueDigits) value = value * 256 + 255;
  return Colour{static_cast<double>(value >> 24 & 0xFF) / kByte, static_cast<double>(value >> 16 & 0xFF) / kByte,
                static_cast<double>(value >> 8 & 0xFF) / kByte, static_cast<double>(value & 0xFF) / kByte};
}

// Packs red into the top byte and alpha into the lowest. Out-of-range components are clamped,
// infinities included, but NaN refuses the whole colour.
std::optional<std::uint32_t> rgbaOf(const Colour& colour) {
  std::uint32_t packed = 0;
  for (const double component : {colour.red, colour.green, colour.blue, colour.alpha}) {
    if (std::isnan(component)) return std::nullopt;
    const double clamped = component <= 0 ? 0.0 : std::min(component, 1.0);
    // A component of 0.5 gives 127.5, which rounds to 128.
    packed = packed << 8 | static_cast<std::uint32_t>(std::round(clamped * kByte));
  }
  return packed;
}

// Tries hex first, then rgb() or rgba(): "rgb(255,51,0)" gives 1, 0.2 and 0 with `keptAlpha`.
// Channels beyond 255 are not refused here; rgbaOf clamps them later.
std::optional<Colour> chooserColour(std::string_view answer, double keptAlpha) {
  answer = trimmed(answer);
  if (auto hex = colourFromHex(answer)) return hex;
  const bool withAlpha = answer.starts_with("rgba(");
  if (!withAlpha && !answer.starts_with("rgb(")) return std::nullopt;
  if (!answer.ends_with(")")) return std::nullopt;
  answer.remove_prefix(withAlpha ? 5 : 4);
  answer.remove_suffix(1);
  std::vector<double> parts;
  // The parts.empty() test sends "rgb()" through once, so that number() refuses its missing value.
  while (!answer.empty() || parts.empty()) {
    const std::size_t comma = answer.find(',');
    const auto part = number(answer.substr(0, comma));
    if (!part.has_value()) return std::nullopt;
    parts.push_back(*part);
    if (comma == std::string_view::npos) break;
    answer.remove_prefix(comma + 1);
  }
  if (parts.size() != (withAlpha ? 4u : 3u)) return std::nullopt;
  // Channels count to 255, but the alpha in rgba() is already a fraction and is not divided.
  return Colour{parts[0] / kByte, parts[1] / kByte, parts[2] / kByte, withAlpha ? parts[3] : keptAlpha};
}

std::string hexOf(std::uint32_t rgba) {
  // Room for '#', six digits and the terminator; shifting alpha out leaves at most 24 bits, so the
  // text always fits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgba >> 8);
  return text;
}

// When the child cannot start, an empty answer takes its place: the next poll reads it as a cancel
// and clears the question, so a later show can try again.
ColourAsker zenityColourAsker() {
  return [](const std::string& initial) -> std::unique_ptr<ColourQuestion> {
    auto question = std::make_unique<ZenityQuestion>(initial);
    if (question->started()) return question;
    std::fprintf(stderr, "Tavlo shell: the colour chooser needs zenity (apt install zenity)\n");
    return std::make_unique<ScriptedQuestion>("");
  };
}

ColourAsker scriptedColourAsker(std::function<std::optional<std::string>()> next,
                                std::function<void(const std::string&)> log) {
  return [next = std::move(next), log = std::move(log)](const std::string& initial) -> std::unique_ptr<ColourQuestion> {
    const std::optional<std::string> line = next ? next() : std::nullopt;
    std::string answer;
    // Skips the seven characters of "colour "; another line, or none, leaves the answer empty,
    // which counts as a cancel.
    if (line.has_value() && line->starts_with("colour ")) answer = line->substr(7);
    if (log) log("tavlo scripted: colour " + initial + " -> " + (answer.empty() ? "cancel" : answer));
    return std::make_unique<ScriptedQuestion>(answer);
  };
}

ColourPanel& ColourPanel::shared() {
  static ColourPanel panel(zenityColourAsker());
  return panel;
}

// Takes over the target even when a chooser is already open, so the coming answer goes to the
// latest view with that request's serial and alpha.
void ColourPanel::show(TVUViewHandle* view, std::uint32_t serial, const std::string& hex,
                       std::function<bool(TVUViewHandle*)> alive, std::function<void()> changed) {
  view_ = view;
  serial_ = serial;
  alive_ = std::move(alive);
  changed_ = std::move(changed);
  const std::optional<Colour> initial = colourFromHex(hex);
  // Kept because hexOf drops alpha from the chooser's starting colour; an rgb() answer gets it
  // back in poll.
  alpha_ = initial.has_value() ? initial->alpha : 1.0;
  // One chooser at a time: an open one now answers this request.
  if (question_ != nullptr || !asker_) return;
  const std::optional<std::uint32_t> packed = initial.has_value() ? rgbaOf(*initial) : std::nullopt;
  question_ = asker_(packed.has_value() ? hexOf(*packed) : std::string("#FFFFFF"));
}

bool ColourPanel::poll() {
  if (question_ == nullptr) return false;
  const std::optional<std::string> answer = question_->poll();
  if (!answer.has_value()) return false;
  // Cleared before the answer is delivered, so a callback that calls show again can open a new
  // chooser.
  question_.reset();
  const std::optional<Colour> colour = chooserColour(*answer, alpha_);
  if (colour.has_value()) chose(*colour);
  // True says the question ended, whether or not a colour came of it.
  return true;
}

void ColourPanel::chose(const Colour& colour) {
  if (view_ == nullptr || serial_ == 0) return;
  const std::optional<std::uint32_t> packed = rgbaOf(colour);
  if (!packed.has_value()) return;
  // Asked before the core is handed the view, which may have closed while the chooser was open.
  if (!alive_ || !alive_(view_)) {
    close();
    return;
  }
  // A zero from the core drops the target without calling `changed_`.
  if (tvu_view_colour_chosen(view_, serial_, *packed, 1) == 0) {
    close();
    return;
  }
  if (changed_) changed_();
}

// Forgets the target but leaves an open chooser running; unless show sets a new target first, the
// null check in chose drops its answer.
void ColourPanel::close() {
  view_ = nullptr;
  serial_ = 0;
  alive_ = nullptr;
  changed_ = nullptr;
}

}  // namespace tavlo_app
