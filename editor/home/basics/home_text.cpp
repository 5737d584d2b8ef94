// Byte rules over UTF-8 texts: only ASCII letters fold, so other bytes compare as they are.
#include "editor/home/basics/home_text.h"

#include <algorithm>

namespace tvu::home {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr size_t kMaxInitials = 2;

}  // namespace

std::string cleanName(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  std::string out = text.substr(begin, end - begin);
  for (char& c : out) {
    // Done before the dots go: "../a/b:c" becomes "..-a-b-c", then "-a-b-c".
    if (c == '/' || c == ':' || c == '\\') c = '-';
  }
  // For a text of dots alone the search gives npos, which substr would answer with an exception;
  // the min turns it into the size, and so into an empty name.
  return out.substr(std::min(out.find_first_not_of('.'), out.size()));
}

bool matches(const std::string& text, const std::string& query) {
  if (query.empty()) return true;
  std::string t = text, q = query;
  for (char& c : t) c = lower(c);
  for (char& c : q) c = lower(c);
  return t.find(q) != std::string::npos;
}

std::string initials(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size() && out.size() < kMaxInitials; ++i) {
    // Only a space starts a new word; a tab or hyphen does not.
    if (name[i] == ' ' || (i > 0 && name[i - 1] != ' ')) continue;
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A word that starts with a non-ASCII byte is passed over whole, so "élan vital" gives "V".
    // Digits count: "1up" gives "1".
    if (c >= 128) continue;
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  }
  return out.empty() ? "P" : out;
}

}  // namespace tvu::home
