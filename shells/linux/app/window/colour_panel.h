// The colour chooser behind a code pane's colour request: the hexadecimal text a
// pane sends and the packed colour it takes back, and the one chooser of the
// process, retargeted by every new request. The desktop's chooser is zenity, run
// as a child that the main loop polls; it answers once, when it closes, so each
// answer is sent as the final colour. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/capi/tvu_view.h"

namespace tavlo_app {

// A colour's components, each 0…1 in sRGB.
struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
};

// "#"? then 6 (RRGGBB, opaque) or 8 (RRGGBBAA) hexadecimal digits, either case.
std::optional<Colour> colourFromHex(std::string_view text);
// 0xRRGGBBAA, each component clamped to 0…1 and rounded half away from zero;
// none when a component is not a number.
std::optional<std::uint32_t> rgbaOf(const Colour& colour);
// What a chooser answers: "rgb(R,G,B)" or "rgba(R,G,B,A)" (0…255, alpha 0…1),
// or a hexadecimal text; a missing alpha is `keptAlpha`'s.
std::optional<Colour> chooserColour(std::string_view answer, double keptAlpha);
// The hexadecimal text of a packed colour as the chooser takes it: "#RRGGBB".
std::string hexOf(std::uint32_t rgba);

// One question to a colour chooser, polled until it ends.
class ColourQuestion {
 public:
  virtual ~ColourQuestion() = default;
  // None while the chooser is open; then its answer, or the empty text for cancel.
  virtual std::optional<std::string> poll() = 0;
};

// Asks with the initial colour's text ("#RRGGBB"); null when no chooser can run.
using ColourAsker = std::function<std::unique_ptr<ColourQuestion>(const std::string& initial)>;

// zenity --color-selection, its answer read from its standard output. A chooser
// that cannot start is logged and answers cancel.
ColourAsker zenityColourAsker();
// Answers from a script: "colour #RRGGBBAA" or "cancel", one per question, taken
// from `next` (none counts as cancel); each question is logged to `log`.
ColourAsker scriptedColourAsker(std::function<std::optional<std::string>()> next,
                                std::function<void(const std::string&)> log);

class ColourPanel {
 public:
  explicit ColourPanel(ColourAsker asker) : asker_(std::move(asker)) {}
  // The process's one panel, asking zenity until another asker is set.
  static ColourPanel& shared();
  void setAsker(ColourAsker asker) { asker_ = std::move(asker); }

  // Serves a new request of `view`: the chooser opens with the request's colour
  // (or none when the text is not one) and its answer goes to this view and serial.
  // A chooser still open for an earlier request keeps running and answers the new one.
  void show(TVUViewHandle* view, std::uint32_t serial, const std::string& hex, std::function<bool(TVUViewHandle*)> alive,
            std::function<void()> changed);
  // Called by the main loop while a chooser is open; true when it ended now.
  bool poll();
  // Forgets the request being served.
  void close();

  bool open() const { return question_ != nullptr; }
  TVUViewHandle* view() const { return view_; }
  std::uint32_t serial() const { return serial_; }

  // A chosen colour for the request being served: sent as the final one unless the
  // pane is gone; a refusal by the core closes the panel. For the chooser and tests.
  void chose(const Colour& colour);

 private:
  ColourAsker asker_;
  std::unique_ptr<ColourQuestion> question_;
  TVUViewHandle* view_ = nullptr;
  std::uint32_t serial_ = 0;
  double alpha_ = 1;  // the request colour's alpha, kept when the answer has none
  std::function<bool(TVUViewHandle*)> alive_;
  std::function<void()> changed_;
};

}  // namespace tavlo_app
