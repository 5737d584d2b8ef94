// The store's JSON: two levels of objects whose leaves are texts. A small
// reader of its own keeps this layer free of the editor's libraries.
#include <cstdint>

#include "platform/secrets/secret_store.h"

namespace tavlo_secrets {
namespace {

// Reads texts and the punctuation around them; what the two levels of
// objects may hold is decided by `members`, so deeper nesting is refused.
class Reader {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}

  // Trailing white space is allowed; anything else after the value means the text is not done.
  bool done() {
    space();
    return at_ == text_.size();
  }
  // Skips white space first, even when the answer is false. A character that does not match stays
  // unread, so the caller can try another one.
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      // Without the cast, bytes of 0x80 and above could be negative where char is signed, and
      // UTF-8 text would be refused.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto unit = hex4();
          if (!unit) return std::nullopt;
          std::uint32_t scalar = *unit;
          if (scalar >= 0xD800 && scalar < 0xDC00) {
            if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return std::nullopt;
            at_ += 2;
            const auto low = hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
          } else if (scalar >= 0xDC00 && scalar < 0xE000) {
            // A low surrogate with no high one before it is no character.
            return std::nullopt;
          }
          utf8(out, scalar);
          break;
        }
        default:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

 private:
  void space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  // Reads exactly four hex digits of either case, most significant first: "00e9" gives 0xE9.
  std::optional<std::uint32_t> hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }
  // Appends the scalar as one to four UTF-8 bytes: 0xE9 becomes C3 A9, 0x1F600 becomes F0 9F 98
  // 80. Surrogates never arrive here, because string() joins or refuses them.
  static void utf8(std::string& out, std::uint32_t scalar) {
    if (scalar < 0x80) {
      out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
      out += static_cast<char>(0xC0 | (scalar >> 6));
      out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
      out += static_cast<char>(0xE0 | (scalar >> 12));
      out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (scalar >> 18));
      out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// An object's members, each read by `member`; false on any fault.
template <typename Member>
bool members(Reader& in, Member&& member) {
  if (!in.take('{')) return false;
  // The empty object is settled before the loop. After a comma the loop demands another key, so a
  // trailing comma is refused.
  if (in.take('}')) return true;
  do {
    auto key = in.string();
    // `member` has to read the whole value, or the comma and brace tests that follow would look at
    // the wrong place.
    if (!key || !in.take(':') || !member(*key)) return false;
  } while (in.take(','));
  return in.take('}');
}

// Escapes quotes, backslashes and control characters; other bytes, UTF-8 included, pass through as
// they are.
void quoted(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

// Maps iterate in key order, so equal secrets give equal text.
std::string secretsJson(const Secrets& secrets) {
  std::string out = "{";
  for (const auto& [service, accounts] : secrets) {
    // `out` begins as "{", so a size above 1 means a service is already written.
    if (out.size() > 1) out += ',';
    quoted(out, service);
    out += ":{";
    bool first = true;
    for (const auto& [account, secret] : accounts) {
      if (!first) out += ',';
      first = false;
      quoted(out, account);
      out += ':';
      quoted(out, secret);
    }
    out += '}';
  }
  return out + "}";
}

std::optional<Secrets> parseSecrets(std::string_view json) {
  Reader in(json);
  Secrets secrets;
  const bool ok = members(in, [&](const std::string& service) {
    // A service named twice adds to the same entry, and for an account named twice the later
    // secret wins.
    auto& accounts = secrets[service];
    return members(in, [&](const std::string& account) {
      auto secret = in.string();
      if (!secret) return false;
      accounts[account] = std::move(*secret);
      return true;
    });
  });
  // All or nothing: a fault anywhere, or text after the closing brace, discards what was already
  // read.
  if (!ok || !in.done()) return std::nullopt;
  return secrets;
}

}  // namespace tavlo_secrets
