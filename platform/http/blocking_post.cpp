// One request at a time on the caller's thread, over libcurl's easy interface,
// whose handle keeps the connection for the next post.
#include "platform/http/blocking_post.h"

#include <curl/curl.h>

#include <cctype>

namespace tavlo_http {
namespace {

// Sends one HTTP request at a time and blocks until the answer is complete or the attempt has
// failed. Both public calls go through perform, which resets the kept libcurl handle, sets every
// option again and lets two callbacks fill a local answer with headers and body as they arrive.
// The answer is handed out only after libcurl reports success and a status is known, so a partly
// received one is dropped. Header lookup compares names without regard to case. The handle is
// shared by successive calls, so one object must not be used from two threads at once.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// libcurl treats any return other than the number of bytes it passed as a write error and ends the
// transfer. Appending by length keeps NUL bytes in the body.
size_t receiveBody(char* data, size_t size, size_t count, void* context) {
  static_cast<PostAnswer*>(context)->body.append(data, size * count);
  return size * count;
}

size_t receiveHeader(char* data, size_t size, size_t count, void* context) {
  auto* answer = static_cast<PostAnswer*>(context);
  const std::string_view line(data, size * count);
  // A new status line (an interim answer came first) starts the headers anew.
  if (line.rfind("HTTP/", 0) == 0) {
    answer->headers.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    // The split is at the first colon, so "Host: a:80" gives "Host" and "a:80". The blank line
    // that ends the headers has no colon and is skipped.
    answer->headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                 std::string(trimmed(line.substr(colon + 1))));
  }
  return size * count;
}

}  // namespace

std::optional<std::string> PostAnswer::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

struct BlockingPost::Easy {
  CURL* handle = curl_easy_init();
  ~Easy() {
    if (handle != nullptr) curl_easy_cleanup(handle);
  }
};

BlockingPost::BlockingPost() : easy_(std::make_unique<Easy>()) {}
// Defaulted here rather than in the header because unique_ptr can only delete Easy where its
// definition is known.
BlockingPost::~BlockingPost() = default;

std::optional<PostAnswer> BlockingPost::post(const std::string& url, const std::vector<std::string>& headers,
                                             std::string_view body, double timeoutSeconds) {
  return perform("POST", url, headers, body, timeoutSeconds);
}

std::optional<PostAnswer> BlockingPost::remove(const std::string& url, const std::vector<std::string>& headers,
                                               double timeoutSeconds) {
  return perform("DELETE", url, headers, {}, timeoutSeconds);
}

std::optional<PostAnswer> BlockingPost::perform(const char* method, const std::string& url,
                                                const std::vector<std::string>& headers, std::string_view body,
                                                double timeoutSeconds) {
  CURL* easy = easy_->handle;
  if (easy == nullptr) return std::nullopt;
  // Options from an earlier post are set again; the connection cache stays.
  curl_easy_reset(easy);
  PostAnswer answer;
  curl_slist* lines = nullptr;
  for (const std::string& header : headers) lines = curl_slist_append(lines, header.c_str());
  // A name with nothing after the colon tells libcurl to leave out the header it would otherwise
  // add itself.
  lines = curl_slist_append(lines, "Expect:");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tavlo");
  // The limit covers the whole exchange, connecting included; 2.5 seconds becomes 2500.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  if (std::string_view(method) == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets a body contain NUL bytes. libcurl does not copy the data, which is
    // fine here because the caller's view outlives the blocking perform call.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method);
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, lines);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receiveBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answer);
  const CURLcode result = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // The handle lives on after this call, so it must let go of the header list before the list is
  // freed.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(lines);
  // A 404 or 500 still counts as an answer and is returned with its status. A body cut off by the
  // time-out does not, even if its status had arrived.
  if (result != CURLE_OK || status == 0) return std::nullopt;
  answer.status = static_cast<int>(status);
  return answer;
}

}  // namespace tavlo_http
