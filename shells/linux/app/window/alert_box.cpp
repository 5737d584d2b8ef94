/*
 * Builds the title and body of a warning box and shows it through SDL. showAlert reads the
 * parent's title, alertBox joins the texts, and wrapped breaks the body into lines measured in
 * columns rather than bytes. Each line of the text goes through wrapLine, which finds the words,
 * and a LineFiller, which appends them to one shared output string. SDL is given bare pointers, so
 * the strings behind them have to live until the box is closed.
 */
#include "shells/linux/app/window/alert_box.h"

#include <SDL2/SDL_messagebox.h>

#include <cstdint>

#include "script/values/utf8_form.h"

namespace tavlo_app {
namespace {

constexpr std::string_view kTavlo = "Tavlo";
constexpr std::string_view kTitleJoin = " \u2014 ";

// East Asian wide characters, two columns each.
bool wide(std::uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Korean puts spaces between its words; Chinese and Japanese may break
// between any two of their characters.
bool hangul(std::uint32_t c) { return (c >= 0x1100 && c <= 0x115F) || (c >= 0xAC00 && c <= 0xD7A3); }

// Fills lines from words: a word is a run of characters between spaces, or
// one wide character, which may stand next to its neighbours on a line or
// start the next one.
class LineFiller {
 public:
  LineFiller(std::size_t columns, std::string& out) : columns_(columns), out_(out) {}

  void add(std::string_view word, std::size_t cells, bool spaceBefore) {
    // The space counts towards the width. With 10 columns and 6 cells used, a word of 3 fits (6 +
    // 1 + 3 = 10), while a word of 4 would make 11 and goes to the next line.
    if (lineCells_ > 0 && lineCells_ + (spaceBefore ? 1 : 0) + cells <= columns_) {
      if (spaceBefore) out_ += ' ';
      out_.append(word);
      lineCells_ += (spaceBefore ? 1 : 0) + cells;
      return;
    }
    // A word that starts a line loses the space before it, and an empty line takes its first word
    // without a line feed, so no blank line appears.
    if (lineCells_ > 0) out_ += '\n';
    lineCells_ = 0;
    out_.append(word);
    lineCells_ = cells;
  }

  // A word wider than a line, cut into pieces that each fill one.
  void addLong(std::string_view word, bool spaceBefore) {
    std::size_t start = 0;
    std::size_t cells = 0;
    std::size_t i = 0;
    while (i < word.size()) {
      // The length starts at 1 so that the loop moves on even where the decoder leaves it
      // untouched.
      std::size_t length = 1;
      const std::uint32_t c = tavlo_script::decode_utf8(word, i, &length);
      const std::size_t each = c != tavlo_script::kNotUtf8 && wide(c) ? 2 : 1;
      // A piece is cut before the character that would overflow it: with 10 columns, 25 letters
      // become 10, 10 and 5. The check on cells keeps a character wider than the line from
      // producing an empty piece.
      if (cells + each > columns_ && cells > 0) {
        add(word.substr(start, i - start), cells, spaceBefore);
        // Only the first piece follows the space. The others continue the same word, and a space
        // there would split it.
        spaceBefore = false;
        start = i;
        cells = 0;
      }
      cells += each;
      i += length;
    }
    if (i > start) add(word.substr(start, i - start), cells, spaceBefore);
  }

 private:
  std::size_t columns_;
  std::string& out_;
  std::size_t lineCells_ = 0;
};

// One line of the text (no line feed in it), wrapped onto `out`.
void wrapLine(std::string_view line, std::size_t columns, std::string& out) {
  LineFiller filler(columns, out);
  std::size_t wordStart = 0;
  std::size_t wordCells = 0;
  bool spaceBefore = false;
  const auto endWord = [&](std::size_t at) {
    // A second space in a row finds an empty word here and leaves spaceBefore set, so a run of
    // spaces comes out as one, and spaces at the end of a line are dropped.
    if (at > wordStart) {
      if (wordCells > columns) {
        filler.addLong(line.substr(wordStart, at - wordStart), spaceBefore);
      } else {
        filler.add(line.substr(wordStart, at - wordStart), wordCells, spaceBefore);
      }
      spaceBefore = false;
    }
    wordCells = 0;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t length = 1;
    const std::uint32_t c = tavlo_script::decode_utf8(line, i, &length);
    if (c == ' ') {
      endWord(i);
      spaceBefore = true;
      wordStart = i + 1;
    } else if (c != tavlo_script::kNotUtf8 && wide(c) && !hangul(c)) {
      // The word before a wide character is ended first, then the character is added as a word of
      // its own, so the line may break on either side of it.
      endWord(i);
      filler.add(line.substr(i, length), 2, spaceBefore);
      spaceBefore = false;
      wordStart = i + length;
    } else {
      // Hangul is two columns wide but stays inside its word, so Korean text breaks at its spaces.
      wordCells += c != tavlo_script::kNotUtf8 && wide(c) ? 2 : 1;
    }
    i += length;
  }
  endWord(line.size());
}

}  // namespace

std::string wrapped(std::string_view text, std::size_t columns) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // Line feeds in the text are kept, blank lines included. After a final one, start equals the
    // text's size, which substr accepts and answers with an empty line.
    wrapLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), columns, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

AlertBox alertBox(std::string_view windowTitle, std::string_view message, std::string_view info) {
  AlertBox box;
  // A window titled "Sky Hop" gives "Sky Hop — Tavlo". An empty title, or one that is already the
  // program's name, gives the name once.
  box.title = windowTitle.empty() || windowTitle == kTavlo ? std::string(kTavlo)
                                                            : std::string(windowTitle) + std::string(kTitleJoin) +
                                                                  std::string(kTavlo);
  std::string body(message);
  if (!info.empty()) body += (body.empty() ? "" : "\n\n") + std::string(info);
  box.body = wrapped(body, kAlertColumns);
  return box;
}

int showAlert(SDL_Window* parent, const std::string& message, const std::string& info,
              const std::vector<std::string>& buttons) {
  // Both a missing parent and a null title end up as an empty string, because a string_view must
  // not be built from a null pointer.
  const char* parentTitle = parent != nullptr ? SDL_GetWindowTitle(parent) : "";
  const AlertBox shown = alertBox(parentTitle != nullptr ? parentTitle : "", message, info);
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t at = 0; at < buttons.size(); ++at) {
    SDL_MessageBoxButtonData button{};
    // Ids count from 1 in the order of the buttons, which leaves 0 and below to mean that none was
    // pressed.
    button.buttonid = static_cast<int>(at) + 1;
    // This points into the caller's strings, which outlive the box because SDL_ShowMessageBox
    // returns only once it is closed.
    button.text = buttons[at].c_str();
    if (at == 0) button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    data.push_back(button);
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = parent;
  box.title = shown.title.c_str();
  box.message = shown.body.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int chosen = 1;
  // A box that could not be shown, or was closed without a button, counts as the first button.
  // Callers should therefore put first the choice that may be taken without the person's answer.
  if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 1) chosen = 1;
  return chosen;
}

}  // namespace tavlo_app
