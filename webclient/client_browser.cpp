// Sign-in in the system browser: the start address with its proof key and state,
// and the return address the system hands back.
#include "webclient/client.h"
#include "webclient/pkce.h"
#include "webclient/text.h"

#include "editor/base/unicode_escape.h"

namespace rk {
namespace {

// Carries a sign-in through the system browser and back. `browserStart` draws fresh values into
// `pkce`, writes the start address and enters `kInBrowser`; `browserReturned` takes the returned
// address apart and passes its values to `browserAnswer`, which accepts them only when provider
// and state match what was started. An accepted code is queued as `kWantBrowserExchange` for
// `next` to send, so `pkce` has to survive until that request is built.
constexpr uint32_t kReturnPrefixBytes = 64;
constexpr uint32_t kReturnCodeBytes = 512;
constexpr uint32_t kReturnWordBytes = 64;

bool isDesktop(const Client& client) { return same(client.platform, "mac") || same(client.platform, "windows"); }

// A `text` shorter than the prefix stops at its own terminator, so nothing past it is read.
bool beginsWith(const char* text, const char* prefix) {
  for (; *prefix; ++prefix, ++text) {
    if (*text != *prefix) return false;
  }
  return true;
}

// The value of query parameter `name` in `url`, decoded ("+" a space, "%" and two
// hex digits one byte; a "%" without them stays as it is); empty when absent.
void queryValue(const char* url, const char* name, char* out, uint32_t capacity) {
  if (capacity > 0) out[0] = '\0';
  if (capacity < 2) return;
  const char* p = url;
  while (*p && *p != '?') ++p;
  if (!*p) return;
  ++p;
  const uint32_t nameLength = length(name);
  while (*p && *p != '#') {
    const char* parameterEnd = p;
    while (*parameterEnd && *parameterEnd != '&' && *parameterEnd != '#') ++parameterEnd;
    // The `=` must follow the name directly: for "code", the parameter "codex=1" is passed over.
    // The first match wins, even with an empty value.
    if (parameterEnd - p > static_cast<long>(nameLength) && beginsWith(p, name) && p[nameLength] == '=') {
      uint32_t written = 0;
      for (const char* v = p + nameLength + 1; v < parameterEnd && written + 1 < capacity;) {
        if (*v == '+') {
          out[written++] = ' ';
          ++v;
          continue;
        }
        // Both digits must lie inside this parameter. "%2B" gives 2 * 16 + 11 = 43, a plus sign,
        // which is not turned into a space.
        if (*v == '%' && parameterEnd - v >= 3) {
          const int high = tvu::hexDigitValue(static_cast<unsigned char>(v[1]));
          const int low = tvu::hexDigitValue(static_cast<unsigned char>(v[2]));
          if (high >= 0 && low >= 0) {
            out[written++] = static_cast<char>(high * 16 + low);
            v += 3;
            continue;
          }
        }
        out[written++] = *v++;
      }
      out[written] = '\0';
      return;
    }
    p = *parameterEnd == '&' ? parameterEnd + 1 : parameterEnd;
  }
}

}  // namespace

bool Client::browserStart(uint8_t which, char* out, uint32_t capacity) {
  if (which != kProviderApple && which != kProviderGoogle) return false;
  const bool desktop = isDesktop(*this);
  if (!desktop && !web) return false;
  // Both platforms need real randomness: the state is what ties the browser's
  // return to this sign-in.
  uint8_t scratch[kPkceRandomBytes];
  if (!pkceDraw(random, desktop, pkce, scratch)) return false;

  if (capacity > 0) out[0] = '\0';
  // The chain stops at the first piece that does not fit, and a cut-off address leaves `state` and
  // `provider` unchanged.
  bool fits = capacity > 0 && append(out, capacity, baseUrl) && append(out, capacity, "/auth/") &&
              append(out, capacity, providerName(which)) && append(out, capacity, "/start?client=") &&
              append(out, capacity, platform) && append(out, capacity, "&state=") &&
              append(out, capacity, pkce.state);
  if (fits && desktop) {
    fits = append(out, capacity, "&code_challenge=") && append(out, capacity, pkce.challenge) &&
           append(out, capacity, "&code_challenge_method=S256");
  }
  if (!fits) return false;
  provider = which;
  error[0] = '\0';
  // Drops waiting steps, so `next` sends none of them while the browser is open.
  wanted &= ~kSignInSteps;
  state = kInBrowser;
  ++revision;
  return true;
}

bool Client::browserReturned(const char* url) {
  if (!url) return false;
  char prefix[kReturnPrefixBytes];
  copy(prefix, kReturnPrefixBytes, wire.scheme);
  if (!append(prefix, kReturnPrefixBytes, "://auth/") || !beginsWith(url, prefix)) return false;
  const char* rest = url + length(prefix);
  uint8_t which = kProviderEmail;
  // The name must end here or run into the query: "apple?code=x" passes, "apples" does not.
  if (beginsWith(rest, "apple") && (rest[5] == '\0' || rest[5] == '?')) {
    which = kProviderApple;
  } else if (beginsWith(rest, "google") && (rest[6] == '\0' || rest[6] == '?')) {
    which = kProviderGoogle;
  } else {
    return false;
  }
  char returnedCode[kReturnCodeBytes];
  char returnedState[kReturnWordBytes];
  char returnedError[kReturnWordBytes];
  queryValue(url, "code", returnedCode, kReturnCodeBytes);
  queryValue(url, "state", returnedState, kReturnWordBytes);
  queryValue(url, "error", returnedError, kReturnWordBytes);
  const bool taken = browserAnswer(which, returnedCode, returnedState, returnedError);
  wipe(returnedCode, kReturnCodeBytes);
  return taken;
}

bool Client::browserAnswer(uint8_t which, const char* returnedCode, const char* returnedState,
                           const char* returnedError) {
  // An empty `pkce.state` is refused before the comparison, or a return without a state would
  // match it.
  if (state != kInBrowser || which != provider || !pkce.state[0] || !same(returnedState ? returnedState : "", pkce.state))
    return false;
  // Looked at after the state check, so an error from another sign-in cannot end this one.
  if (returnedError && returnedError[0]) {
    copy(error, kErrorBytes, returnedError);
    state = kSignedOut;
    wipe(&pkce, sizeof pkce);
    ++revision;
    return true;
  }
  // Stays in `kInBrowser`, so a later return can still finish the sign-in.
  if (!returnedCode || !returnedCode[0]) return false;
  copy(browserCode, kTokenBytes, returnedCode);
  copy(browserState, kBrowserStateBytes, returnedState);
  wanted = (wanted & ~kSignInSteps) | kWantBrowserExchange;
  // Leaving `kInBrowser` makes a second delivery of the same address fail the check above.
  state = kStepUnderWay;
  ++revision;
  return true;
}

}  // namespace rk
