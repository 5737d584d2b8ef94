// The inline grammar: code spans, links and images, autolinks and dropped
// tags, emphasis, escapes and hard breaks, scanned left to right into runs.
#include "editor/home/library/help_document.h"

namespace tvu::help {
namespace {

// Emphasis and links nest by recursion; past this depth markers stay plain so
// a hostile text cannot run the stack down. Real pages nest two or three deep.
constexpr int kMaxInlineDepth = 32;

// Turns one stretch of text into styled runs. scan() walks it from left to right, gathers plain
// characters in a pending buffer and flushes that buffer before it adds anything else, so runs
// stay in reading order. At an opening marker it asks a close-finding helper for the matching end,
// then scans the inside by calling itself with the added style or link. A marker without a match
// becomes literal text, so no input is refused.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes of 128 and above count as word bytes, so an underscore next to an accented or Japanese
// letter is treated as inside a word.
bool isWordByte(char c) { return isLetter(c) || isDigit(c) || static_cast<unsigned char>(c) >= 0x80; }
bool isPunct(char c) { return c >= '!' && c <= '~' && !isLetter(c) && !isDigit(c); }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Nested scans share these two references, so their runs and links land in the same lists, in
// reading order.
struct Scanner {
  Document& doc;
  std::vector<Run>& runs;

  // The position of the closing backtick run of length n searched from `from`,
  // or npos.
  static size_t codeClose(std::string_view text, size_t from, size_t n) {
    const std::string ticks(n, '`');
    size_t pos = from;
    while (true) {
      const size_t j = text.find(ticks, pos);
      if (j == std::string_view::npos) return j;
      // The match is part of a longer run, so the search moves on. With n = 1 in "a``b`", the hit
      // at 1 is passed over and the one at 4 is returned.
      if (j + n < text.size() && text[j + n] == '`') {
        pos = j + n + 1;
        continue;
      }
      return j;
    }
  }

  // Where the ']' matching the '[' at `open` is, or npos.
  static size_t bracketClose(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t k = open; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '\\') {
        ++k;
      } else if (c == '`') {
        // Brackets inside a code span don't count. A backtick without a partner ends the search
        // with no match.
        const size_t m = text.find('`', k + 1);
        if (m == std::string_view::npos) return m;
        k = m;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']' && --depth == 0) {
        return k;
      }
    }
    return std::string_view::npos;
  }

  // Counts nested pairs, so a target such as "a_(b)" keeps its own parentheses. A backslash hides
  // the character after it.
  static size_t parenClose(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t k = open; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '\\') {
        ++k;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return k;
      }
    }
    return std::string_view::npos;
  }

  // The end e of the closing run for an emphasis of n markers c opened before
  // `from`, or npos.
  static size_t emphasisClose(std::string_view text, size_t from, char c, size_t n) {
    size_t p = from;
    while (p + n <= text.size()) {
      const char b = text[p];
      if (b == '`') {
        const size_t m = text.find('`', p + 1);
        if (m == std::string_view::npos) return m;
        p = m + 1;
      } else if (b == '\\') {
        p += 2;
      } else if (b == c) {
        size_t e = p;
        while (e < text.size() && text[e] == c) ++e;
        // The markers must not follow a space, so "*a * b*" closes at its last star. An underscore
        // must not be followed by a word byte either, so "_a_b_" closes at its end.
        const bool closes = e - p >= n && text[e - n - 1] != ' ' &&
                            (c != '_' || e == text.size() || !isWordByte(text[e]));
        // The end of the whole run is returned and the caller counts n markers back from it, so
        // surplus markers belong to the inside: "*a**" gives an italic "a*".
        if (closes) return e;
        p = e;
      } else {
        ++p;
      }
    }
    return std::string_view::npos;
  }

  void scan(std::string_view text, uint8_t style, int32_t link, int depth) {
    std::string pending;
    pending.reserve(text.size());
    const auto emit = [&] {
      appendRun(runs, pending, style, link);
      pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\\') {
        // Before punctuation the backslash goes and the character stays literal; before anything
        // else the backslash itself is kept.
        if (i + 1 < text.size() && isPunct(text[i + 1])) {
          pending += text[i + 1];
          i += 2;
        } else {
          pending += c;
          ++i;
        }
        continue;
      }
      if (c == '`') {
        size_t n = 0;
        while (i + n < text.size() && text[i + n] == '`') ++n;
        const size_t close = codeClose(text, i + n, n);
        if (close == std::string_view::npos) {
          // The whole run is passed at once, so its later backticks are not tried as shorter
          // openings.
          pending.append(n, '`');
          i += n;
          continue;
        }
        std::string_view content = text.substr(i + n, close - i - n);
        // One space on each side is padding that lets a span begin or end with a backtick: "`` `a`
        // ``" holds "`a`".
        if (content.size() > 1 && content.front() == ' ' && content.back() == ' ') {
          content = content.substr(1, content.size() - 2);
        }
        emit();
        appendRun(runs, content, style | Code, link);
        i = close + n;
        continue;
      }
      const bool image = c == '!' && i + 1 < text.size() && text[i + 1] == '[';
      // Inside a link, link is no longer -1, so brackets there stay plain and links never nest.
      if ((c == '[' || image) && link == -1 && depth < kMaxInlineDepth) {
        const size_t open = image ? i + 1 : i;
        const size_t close = bracketClose(text, open);
        if (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '(') {
          const size_t end = parenClose(text, close + 1);
          if (end != std::string_view::npos) {
            std::string_view target = trimSpace(text.substr(close + 2, end - close - 2));
            // Cuts at the first space, which drops a title after the address: (a.md "Tip") links
            // to a.md.
            target = target.substr(0, target.find(' '));
            if (target.size() >= 2 && target.front() == '<' && target.back() == '>') {
              target = target.substr(1, target.size() - 2);
            }
            emit();
            // The target is stored before the label is scanned, because the label's runs carry its
            // index.
            doc.links.emplace_back(target);
            const auto index = static_cast<int32_t>(doc.links.size() - 1);
            scan(text.substr(open + 1, close - open - 1), style, index, depth + 1);
            i = end + 1;
            continue;
          }
        }
        pending += c;
        ++i;
        continue;
      }
      if (c == '<') {
        const size_t gt = text.find('>', i + 1);
        if (gt != std::string_view::npos) {
          const std::string_view s = text.substr(i + 1, gt - i - 1);
          if (s.starts_with("http://") || s.starts_with("https://")) {
            emit();
            doc.links.emplace_back(s);
            appendRun(runs, s, style, static_cast<int32_t>(doc.links.size() - 1));
            i = gt + 1;
            continue;
          }
          // A tag is dropped but the text around it stays. In "a < b > c" a space follows the '<',
          // so nothing is taken for a tag.
          if (!s.empty() && (isLetter(s[0]) || s[0] == '/' || s[0] == '!') && s.find('<') == std::string_view::npos) {
            if (s.size() >= 2 && (s[0] == 'b' || s[0] == 'B') && (s[1] == 'r' || s[1] == 'R')) {
              emit();
              appendRun(runs, "\n", 0, -1);
            }
            i = gt + 1;
            continue;
          }
        }
        pending += c;
        ++i;
        continue;
      }
      if (c == '*' || c == '_' || c == '~') {
        size_t n = 0;
        while (n < 3 && i + n < text.size() && text[i + n] == c) ++n;
        bool canOpen = i + n < text.size() && text[i + n] != ' ' && depth < kMaxInlineDepth;
        // Keeps names such as snake_case whole.
        if (c == '_' && i > 0 && isWordByte(text[i - 1])) canOpen = false;
        if (c == '~' && n != 2) canOpen = false;
        if (canOpen) {
          const size_t e = emphasisClose(text, i + n, c, n);
          // The inside must hold at least one byte; otherwise the markers stay as text.
          if (e != std::string_view::npos && e - n > i + n) {
            uint8_t add = c == '~' ? Strike : n == 1 ? Italic : n == 2 ? Bold : Bold | Italic;
            emit();
            scan(text.substr(i + n, e - n - i - n), style | add, link, depth + 1);
            i = e;
            continue;
          }
        }
        pending.append(n, c);
        i += n;
        continue;
      }
      if (c == '\n') {
        emit();
        appendRun(runs, "\n", 0, -1);
        ++i;
        continue;
      }
      pending += c;
      ++i;
    }
    emit();
  }
};

}  // namespace

void parseInlines(Document& doc, std::string_view text, std::vector<Run>& runs) {
  // The bound is tested once here, since nested scans get shorter pieces of the same text.
  if (text.size() > kMaxInlineBytes) {
    appendRun(runs, text, 0, -1);
  } else {
    Scanner{doc, runs}.scan(text, 0, -1, 0);
  }
  while (!runs.empty() && runs.back().text == "\n") runs.pop_back();
}

}  // namespace tvu::help
