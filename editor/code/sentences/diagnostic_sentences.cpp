// The beginner's sentence of every diagnostic code. Fixed texts are localised
// literals; texts with parts take them from the detail split at "|". Codes
// without a sentence of their own fall back to the front end's English message.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/code/sentences/diagnostic_sentences.h"
#include "script/front/diagnostics.h"

namespace tvu::code {
namespace {

// A formatted sentence is cut to one byte less than this.
constexpr uint32_t kSentenceBuffer = 512;
// Callers index p[0] to p[2] without checking the size, so parts_of pads its result up to this
// count. A sentence that reads a fourth part needs a larger value here.
constexpr size_t kMinimumParts = 3;

// Per thread, so an English sentence made on one thread never changes another's language.
thread_local bool english_switch = false;

// Fixed texts and templates alike get their wording here, which is what makes the English switch
// reach both. A sentence that called literal.text() directly would ignore diagnostic_english.
const char* text_of(L10nLiteral& literal) { return english_switch ? literal.english : literal.text(); }

// The sentences without parts, by code.
struct FixedSentence {
  // Searched from the top, and the first match wins. A code listed here is answered before the
  // switch in diagnostic_sentence, so it must not also have a case there.
  uint16_t code;
  L10nLiteral literal;
};

// The detail is dropped for these codes. Codes 4, 22, 25 and 36 are left out because their cases
// choose a sentence by the detail; 45 has neither an entry nor a case and gets the fallback.
FixedSentence fixed_sentences[] = {
    {1, l10nLiteral("This text is missing its closing quote.")},
    {2, l10nLiteral("This text is missing its closing triple quote.")},
    {3, l10nLiteral("Unrecognised escape sequence.")},
    {5, l10nLiteral("Invalid number literal.")},
    {6, l10nLiteral("Integer literal out of range.")},
    {7, l10nLiteral("This indentation doesn't line up with the lines above.")},
    {8, l10nLiteral("Indent with spaces, not tabs.")},
    {9, l10nLiteral("This bracket closes nothing.")},
    {10, l10nLiteral("This bracket is never closed.")},
    {11, l10nLiteral("Stray backslash.")},
    {12, l10nLiteral("Tavlo didn't expect this here.")},
    {13, l10nLiteral("A value is missing here.")},
    {14, l10nLiteral("Expected a name.")},
    {15, l10nLiteral("A colon is missing at the end of this line.")},
    {16, l10nLiteral("The lines after a colon need to be indented.")},
    {17, l10nLiteral("Expected end of line.")},
    {18, l10nLiteral("You can't assign a value to this.")},
    {19, l10nLiteral("Duplicate parameter name.")},
    {20, l10nLiteral("A component field needs a type annotation.")},
    {21, l10nLiteral("A component body may only declare fields.")},
    {23, l10nLiteral("*args and **kwargs parameters are not supported in Tavlo Script.")},
    {24, l10nLiteral("*args and **kwargs at a call site are not supported in Tavlo Script.")},
    {26, l10nLiteral("return only works inside a function.")},
    {27, l10nLiteral("break only works inside a loop.")},
    {28, l10nLiteral("continue only works inside a loop.")},
    {29, l10nLiteral("A component with this name is already declared.")},
    {30, l10nLiteral("Duplicate field in this component.")},
    {31, l10nLiteral("This type cannot be a component field.")},
    {32, l10nLiteral("Module is not available in Tavlo Script.")},
    {33, l10nLiteral("'global' has no effect at module level.")},
    {34, l10nLiteral("Name is assigned before its 'global' declaration.")},
    {35, l10nLiteral("Imports are unnecessary in Tavlo Script: every module in the project is already in scope.")},
    {37, l10nLiteral("A module body cannot read a sibling that runs after it.")},
    {38, l10nLiteral("Function needs more than 256 local variables.")},
    {39, l10nLiteral("Module needs more than 65536 constants.")},
    {40, l10nLiteral("A branch spans more code than the format can encode.")},
    {41, l10nLiteral("Call has more than 255 arguments.")},
    {42, l10nLiteral("Expression nests too deeply.")},
    {43, l10nLiteral("This construct is not compiled yet.")},
    {44, l10nLiteral("Malformed f-string.")},
    {46, l10nLiteral("tune() only marks a setting: one name at the top of a file, outside any def, like SPEED: "
                     "tune(1, 6) = 2.")},
    {47, l10nLiteral("tune() takes the lowest and the highest value, and step= if you want one, like tune(1, 6) or "
                     "tune(0.5, 6, step=0.5); with nothing inside, tune() is an on/off switch.")},
    {48, l10nLiteral("In tune(low, high) the first number must be smaller than the second.")},
    {49, l10nLiteral("This setting needs a step above 0 and no bigger than its range, and step= when its numbers "
                     "aren't whole, like tune(0.1, 2, step=0.1).")},
    {50, l10nLiteral("A setting needs a number written out, between its tune() limits, like SPEED: tune(1, 6) = 2.")},
    {51, l10nLiteral("A tune() switch is either True or False.")},
    {52, l10nLiteral("This name is a setting: change its value on its tune() line, not here.")},
    {53, l10nLiteral("A mechanic's top level can't use another file: use it inside a def, which runs once every "
                     "file has loaded.")},
    {54, l10nLiteral("A mechanic's storage keys are written out and start with its own name, like \"score.best\".")},
    {55, l10nLiteral("A mechanic can't use this part of the engine.")},
    {56, l10nLiteral("A mechanic shouldn't print: its lines would fill the game's console. Use assert to report a "
                     "mistake.")},
};

// Plain wordings such as this one serve an empty detail, where the named variant would show a gap.
// The words in braces must match the Arg names given to format, in translations too.
L10nLiteral invalid_character = l10nLiteral("Invalid character.");
L10nLiteral named_invalid_character = l10nLiteral("{character} can\u2019t be used outside a text or a comment.");
L10nLiteral no_classes = l10nLiteral("Tavlo Script has no classes: use a component and functions instead.");
L10nLiteral named_unsupported = l10nLiteral("{name} isn't supported in Tavlo Script.");
L10nLiteral unsupported = l10nLiteral("This isn't supported in Tavlo Script.");
L10nLiteral named_undefined = l10nLiteral("{name} isn't defined here.");
L10nLiteral undefined = l10nLiteral("This name isn't defined here.");
L10nLiteral named_not_member = l10nLiteral("{name} isn't in that module.");
L10nLiteral not_member = l10nLiteral("That module has no such name.");
L10nLiteral no_parameter_nothing = l10nLiteral("{call} has no parameter {name}. It takes nothing.");
L10nLiteral no_parameter = l10nLiteral("{call} has no parameter {name}. It takes {params}.");
L10nLiteral takes_no_values = l10nLiteral("{call} takes no values.");
L10nLiteral too_many_values = l10nLiteral("{call} is given {count} values, and it takes {params}.");
L10nLiteral needs_parameter = l10nLiteral("{call} needs {name}, which is None here. It takes {params}.");
L10nLiteral given_twice = l10nLiteral("{name} is given twice here, by position and by name. {call} takes {params}.");
L10nLiteral hides_module_file = l10nLiteral("{name} is a module of this project: this line hides it in the whole file.");
L10nLiteral hides_module_in = l10nLiteral("{name} is a module of this project: this line hides it inside {function}().");
L10nLiteral needs_version = l10nLiteral("{name} needs Tavlo {version}.");
L10nLiteral asset_unknown = l10nLiteral("Nothing in the project is called \u201c{name}\u201d.");
L10nLiteral asset_no_animation = l10nLiteral("\u201c{image}\u201d has no animation called \u201c{name}\u201d.");
L10nLiteral asset_together = l10nLiteral("{first} and {second} can\u2019t be used together.");

// Empty parts keep their place, so "a||c" gives "a", "", "c". "a|b" is padded to "a", "b", "", and
// an empty detail gives three empty strings. A part a sentence can do without therefore reads as
// empty, whether it was left blank or left out.
std::vector<std::string> parts_of(std::string_view detail) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t bar = detail.find('|', from);
    // Without a further bar the rest of the detail is the last part, so a detail ending in "|"
    // still yields a final empty part.
    parts.emplace_back(detail.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  while (parts.size() < kMinimumParts) parts.emplace_back();
  return parts;
}

struct Arg {
  const char* name;
  // Not owned: the string must live until format returns, which is why callers pass the addresses
  // of named locals.
  const std::string* text;
};

// Fills the placeholders of the literal in the language text_of picks. The list holds bare
// pointers into the callers' strings, and the result is copied out of the stack buffer before
// returning.
std::string format(L10nLiteral& literal, std::initializer_list<Arg> args) {
  std::vector<L10nArg> list;
  for (const Arg& a : args) list.push_back(L10nArg{a.name, 0, a.text->c_str(), 0});
  char out[kSentenceBuffer];
  const uint32_t full = l10nFormat(out, sizeof out, text_of(literal), list.data(), static_cast<uint32_t>(list.size()));
  // The smaller length wins, so a returned length beyond the buffer can't make the string read
  // past it: with 700 returned and 511 bytes in the buffer, 511 are copied.
  return std::string(out, std::min<size_t>(full, std::strlen(out)));
}

// The front end's English message as a sentence; not localised.
std::string fallback(uint16_t code) {
  // A copy, because the first letter and the end are changed below.
  std::string text(tavlo_script::default_message(code));
  // Changes ASCII letters alone; a message that starts with a quote, a digit or a capital keeps
  // its first byte.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  // "expected a name" ends up as "Expected a name.", a message with its own full stop gets no
  // second one, and an empty message becomes ".".
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

}  // namespace

// Tries the fixed table, then the codes whose sentence depends on the detail, then the fallback.
// The meaning and order of the parts differ from code to code, so each case below fixes the detail
// format its producer must keep.
std::string diagnostic_sentence(uint16_t code, std::string_view detail) {
  for (FixedSentence& f : fixed_sentences) {
    if (f.code == code) return text_of(f.literal);
  }
  // An owned copy, since Arg points to a std::string and the detail is just a view. It outlives
  // each format call below.
  const std::string whole(detail);
  switch (code) {
    case 4:
      return detail.empty() ? std::string(text_of(invalid_character))
                            : format(named_invalid_character, {{"character", &whole}});
    case 22:
      // Must come before the general answer, which would otherwise put "class" into the named
      // sentence and lose the advice to use a component.
      if (detail == "class") return text_of(no_classes);
      return detail.empty() ? std::string(text_of(unsupported)) : format(named_unsupported, {{"name", &whole}});
    case 25:
      return detail.empty() ? std::string(text_of(undefined)) : format(named_undefined, {{"name", &whole}});
    case 36:
      return detail.empty() ? std::string(text_of(not_member)) : format(named_not_member, {{"name", &whole}});
    // The detail is call|name|params. "move|sped|x, y" reads "move has no parameter sped. It takes
    // x, y."; "quit|x" has its third part padded empty and ends in "It takes nothing."
    case 57: {
      const auto p = parts_of(detail);
      return format(p[2].empty() ? no_parameter_nothing : no_parameter,
                    {{"call", &p[0]}, {"name", &p[1]}, {"params", &p[2]}});
    }
    // The detail is call|count|params. With no params the count goes unused and the shorter
    // sentence is chosen.
    case 58: {
      const auto p = parts_of(detail);
      if (p[2].empty()) return format(takes_no_values, {{"call", &p[0]}});
      return format(too_many_values, {{"call", &p[0]}, {"count", &p[1]}, {"params", &p[2]}});
    }
    case 59: {
      const auto p = parts_of(detail);
      return format(needs_parameter, {{"call", &p[0]}, {"name", &p[1]}, {"params", &p[2]}});
    }
    // The parts come as call|name|params, although the sentence opens with the name; each part is
    // tied to its placeholder by the Arg name.
    case 60: {
      const auto p = parts_of(detail);
      return format(given_twice, {{"call", &p[0]}, {"name", &p[1]}, {"params", &p[2]}});
    }
    // The detail is name|function. An empty or absent function means the name is hidden in the
    // whole file.
    case 61: {
      const auto p = parts_of(detail);
      if (p[1].empty()) return format(hides_module_file, {{"name", &p[0]}});
      return format(hides_module_in, {{"name", &p[0]}, {"function", &p[1]}});
    }
    case 62: {
      auto p = parts_of(detail);
      // Drops one leading dot, so ".shake|1.2" reads "shake needs Tavlo 1.2."; dots further in
      // stay. This edit is why p is not const here.
      if (!p[0].empty() && p[0][0] == '.') p[0].erase(0, 1);
      return format(needs_version, {{"name", &p[0]}, {"version", &p[1]}});
    }
    // Takes the detail unsplit, so a name containing "|" is shown complete.
    case kAssetUnknownName:
      return format(asset_unknown, {{"name", &whole}});
    // The detail is name|image, the reverse of the sentence: "walk|hero" says that “hero” has no
    // animation called “walk”.
    case kAssetNoAnimation: {
      const auto p = parts_of(detail);
      return format(asset_no_animation, {{"name", &p[0]}, {"image", &p[1]}});
    }
    // Ignores the detail. Both words are filled in from here, so they stay the same in each
    // language.
    case kAssetTileAndAnimation: {
      const std::string first = "tile";
      const std::string second = "animation";
      return format(asset_together, {{"first", &first}, {"second", &second}});
    }
    default:
      return fallback(code);
  }
}

// Works backwards from the message to its code by comparing it with the English default messages,
// so it depends on their exact wording. What follows the mark becomes the detail and takes the
// same route as a detail given directly.
std::string diagnostic_sentence_of_message(std::string_view message, bool english) {
  // The front end writes its fixed text, then " - " and the detail when there is one.
  constexpr std::string_view kDetailMark = " - ";
  for (uint16_t code = 1; code < tavlo_script::kDiagnosticCodeCount; ++code) {
    const std::string_view text = tavlo_script::default_message(static_cast<tavlo_script::DiagnosticCode>(code));
    if (!message.starts_with(text)) continue;
    std::string_view rest = message.substr(text.size());
    // A shared beginning is not enough: "expected ':'x" leaves "x" and is passed over. The search
    // goes on, so a longer message with the same beginning can still match a later code.
    if (!rest.empty() && !rest.starts_with(kDetailMark)) continue;
    // For "name is not defined - speed" this leaves "speed", which code 25 puts into its sentence.
    if (!rest.empty()) rest.remove_prefix(kDetailMark.size());
    return english ? diagnostic_english(code, rest) : diagnostic_sentence(code, rest);
  }
  return std::string(message);
}

// The result is an owned string, so it stays English after the switch is turned off. The switch
// ends as false instead of its earlier value, so this must not be called from code that still
// needs it on.
std::string diagnostic_english(uint16_t code, std::string_view detail) {
  english_switch = true;
  std::string sentence = diagnostic_sentence(code, detail);
  english_switch = false;
  return sentence;
}

}  // namespace tvu::code
