// What counts as an address a session may fetch.
#include <curl/curl.h>

#include "platform/http/http_session.h"

namespace tavlo_http {

bool isWebAddress(std::string_view url) {
  // A NUL inside would cut the text short where libcurl reads it.
  if (url.empty() || url.find('\0') != std::string_view::npos) return false;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  const std::string text(url);
  bool good = false;
  if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string_view kind(scheme);
      good = (kind == "http" || kind == "https") && host[0] != '\0';
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return good;
}

}  // namespace tavlo_http
