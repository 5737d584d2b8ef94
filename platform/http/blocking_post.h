// tavlo_http::BlockingPost: POSTs (and a DELETE) on the calling thread over one kept
// connection, for a client of a server on this computer: never through a
// proxy (one would be handed the request's credentials), without
// "Expect: 100-continue" (a server that never sends 100 would stall every
// larger post), without following redirects.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo_http {

struct PostAnswer {
  int status = 0;
  // The header lines as they came, names as sent.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The value of the first header of that name, ignoring case.
  std::optional<std::string> header(std::string_view name) const;
};

class BlockingPost {
 public:
  BlockingPost();
  ~BlockingPost();
  BlockingPost(const BlockingPost&) = delete;
  BlockingPost& operator=(const BlockingPost&) = delete;

  // One POST; none when no HTTP answer came (refused, broken, timed out).
  std::optional<PostAnswer> post(const std::string& url, const std::vector<std::string>& headers,
                                 std::string_view body, double timeoutSeconds);
  // One DELETE without a body, on the same terms.
  std::optional<PostAnswer> remove(const std::string& url, const std::vector<std::string>& headers,
                                   double timeoutSeconds);

 private:
  std::optional<PostAnswer> perform(const char* method, const std::string& url,
                                    const std::vector<std::string>& headers, std::string_view body,
                                    double timeoutSeconds);
  struct Easy;
  std::unique_ptr<Easy> easy_;
};

}  // namespace tavlo_http
