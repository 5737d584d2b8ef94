// The libcurl session: requests queued from any thread, run by one worker on
// a multi handle; progress and completions leave the worker through the poster.
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/http/http_session.h"

namespace tavlo_http {
namespace {

// How long the worker waits for sockets before it looks at its queue again;
// a new request wakes it sooner.
constexpr int kPollMilliseconds = 1000;
// An eleventh redirect in one request makes libcurl give up, which failureOf reports as
// Failure::other.
constexpr long kMaxRedirects = 10;
// Applied to the first address and to redirect targets alike; any other scheme ends as
// Failure::refused.
constexpr const char* kProtocols = "http,https";

// Global set-up has to happen once per process however many sessions are made; call_once also
// makes a second thread wait until the first has finished it.
void startCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The flag is looked at before the code because a transfer cut off by receive ends with a plain
// write error, which would otherwise come out as Failure::other.
Failure failureOf(CURLcode code, bool tooLarge) {
  if (tooLarge) return Failure::tooLarge;
  switch (code) {
    case CURLE_OK: return Failure::none;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return Failure::cannotResolve;
    case CURLE_COULDNT_CONNECT: return Failure::cannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return Failure::timedOut;
    case CURLE_SSL_CONNECT_ERROR: return Failure::secureConnect;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return Failure::sendOrReceive;
    case CURLE_GOT_NOTHING: return Failure::gotNothing;
    case CURLE_WEIRD_SERVER_REPLY: return Failure::weirdReply;
    case CURLE_REMOTE_FILE_NOT_FOUND: return Failure::fileNotFound;
    case CURLE_FILESIZE_EXCEEDED: return Failure::tooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL: return Failure::refused;
    default: return Failure::other;
  }
}

}  // namespace

// Everything the worker thread touches. Callers reach it only through incoming and stopping, both
// under the lock; run moves queued transfers to begin, which hands them to libcurl, and finish
// takes them out again and posts the completion. The libcurl callbacks run inside
// curl_multi_perform, so they are on the worker thread too and need no lock.
struct CurlSession::Worker {
  // libcurl holds raw pointers into this object (the body, the header list, the error buffer and
  // the callback context), so it stays at one heap address until release has cleaned up the
  // handle.
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Request request;
    std::shared_ptr<Progress> progress;  // shared with the posted reports
    Completion done;
    Response response;
    bool tooLarge = false;
    curl_off_t reported = 0;  // the received count last posted; none before the first byte
    char error[CURL_ERROR_SIZE] = {};
  };

  Poster post;
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex lock;
  std::vector<std::unique_ptr<Transfer>> incoming;  // under lock
  bool stopping = false;                           // under lock
  std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker thread only

  static size_t receive(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    std::vector<std::uint8_t>& body = transfer->response.body;
    // The cap is inclusive: with a cap of 100 and 90 bytes held, a chunk of 10 is kept and one of
    // 11 ends the transfer.
    if (body.size() + bytes > transfer->request.maxBody) {
      transfer->tooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
  }

  static int progressed(void* context, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(context);
    Worker* worker = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_PRIVATE, &worker);
    // libcurl calls this often, even when nothing has moved. Unchanged counts are dropped here,
    // and since reported starts at 0 no report goes out before the first byte.
    if (received == transfer->reported || worker == nullptr) return 0;
    transfer->reported = received;
    const auto now = static_cast<std::uint64_t>(std::max<curl_off_t>(received, 0));
    const auto total = static_cast<std::uint64_t>(std::max<curl_off_t>(expected, 0));
    // The task holds its own share of the callback, because the transfer may be gone by the time
    // the caller's thread runs it.
    worker->post([progress = transfer->progress, now, total] { (*progress)(now, total); });
    return 0;
  }

  void begin(std::unique_ptr<Transfer> transfer) {
    CURL* easy = curl_easy_init();
    // Even without a handle the caller gets its one completion, through the poster like any other.
    if (easy == nullptr) {
      transfer->response.failure = Failure::other;
      transfer->response.error = "no transfer could be made";
      post([done = std::move(transfer->done), response = std::move(transfer->response)]() mutable {
        done(std::move(response));
      });
      return;
    }
    Transfer* t = transfer.get();
    t->easy = easy;
    const Request& request = t->request;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tavlo");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    // The time-out is one of silence, as a stalled server is the failure; a
    // large file arriving steadily may take as long as it needs.
    const long seconds = std::max(1L, static_cast<long>(std::ceil(request.timeout)));
    // Part seconds round up and the least is 1, so 2.5 becomes 3 and 0.2 becomes 1. A 0 would mean
    // something else to libcurl: its default connect limit, and no check for low speed at all.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    // An announced length past the cap stops the transfer before any body.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(
                                                          request.maxBody, static_cast<std::uint64_t>(INT64_MAX))));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    // libcurl leaves progress callbacks off by default, so a request without one costs no posted
    // tasks.
    if (t->progress) {
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::progressed);
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t);
    }
    for (const std::string& header : request.headers) t->headers = curl_slist_append(t->headers, header.c_str());
    if (t->headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    // A body goes with any method that has one (an account's PUT or PATCH), not only with POST.
    const bool withBody = request.method == "POST" || !request.body.empty();
    if (withBody) {
      // This option is what makes libcurl send the fields as a body; for a PUT the method word is
      // then replaced below.
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    // A plain GET or POST needs no override. DELETE without a body, PUT with one, and GET with one
    // each get their own word here.
    if (request.method != "POST" && (withBody || request.method != "GET")) {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // Adding only registers the transfer; the curl_multi_perform that follows in run starts it.
    curl_multi_add_handle(multi, easy);
    running.emplace(easy, std::move(transfer));
  }

  void finish(CURL* easy, CURLcode code) {
    auto found = running.find(easy);
    if (found == running.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running.erase(found);
    long status = 0;
    // The status is read while the handle still exists, since release below destroys it.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    Response response = std::move(transfer->response);
    response.status = static_cast<int>(status);
    response.failure = failureOf(code, transfer->tooLarge);
    if (response.failure != Failure::none) {
      // libcurl does not fill the error buffer for every failure, so the generic text for the code
      // stands in when it is empty.
      response.error = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
      if (response.failure == Failure::tooLarge) response.error = "too large";
    }
    release(*transfer);
    post([done = std::move(transfer->done), response = std::move(response)]() mutable { done(std::move(response)); });
  }

  // The order matters: the handle leaves the multi handle before it is cleaned up, and the header
  // list is freed only once no handle refers to it.
  void release(Transfer& transfer) {
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headers);
    transfer.easy = nullptr;
    transfer.headers = nullptr;
  }

  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> taken;
      {
        const std::lock_guard<std::mutex> guard(lock);
        // Transfers still in incoming at this point are never begun; they have no libcurl handle
        // yet and are simply destroyed with the Worker.
        if (stopping) break;
        // Taking the whole queue in one swap keeps the lock short, so begin and the poster run
        // without it and send is not held up.
        taken.swap(incoming);
      }
      for (auto& transfer : taken) begin(std::move(transfer));
      int active = 0;
      curl_multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        // The message belongs to libcurl and does not survive the handle's removal in finish, so
        // its two fields are passed by value.
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
      }
      curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // These transfers are released without calling finish, so no completion is posted for them. It
    // also empties the multi handle before the destructor cleans it up.
    for (auto& [easy, transfer] : running) release(*transfer);
    running.clear();
  }
};

CurlSession::CurlSession(Poster post) : worker_(std::make_unique<Worker>()) {
  startCurlOnce();
  worker_->post = std::move(post);
  // Both the poster and the multi handle are in place before the thread starts, so the worker can
  // read them without the lock.
  worker_->multi = curl_multi_init();
  worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
}

// The wake-up spares the destructor waiting out the poll, and the join comes before the clean-up
// because the worker uses the multi handle until it returns. Tasks already given to the poster own
// their data and may still run later.
CurlSession::~CurlSession() {
  {
    const std::lock_guard<std::mutex> guard(worker_->lock);
    worker_->stopping = true;
  }
  curl_multi_wakeup(worker_->multi);
  worker_->thread.join();
  curl_multi_cleanup(worker_->multi);
}

void CurlSession::send(Request request, Progress progress, Completion done) {
  auto transfer = std::make_unique<Worker::Transfer>();
  transfer->request = std::move(request);
  if (progress) transfer->progress = std::make_shared<Progress>(std::move(progress));
  transfer->done = std::move(done);
  {
    const std::lock_guard<std::mutex> guard(worker_->lock);
    worker_->incoming.push_back(std::move(transfer));
  }
  // libcurl remembers a wake-up that arrives before the poll begins, so a request queued just
  // after the worker emptied its queue does not wait for the poll to time out.
  curl_multi_wakeup(worker_->multi);
}

}  // namespace tavlo_http
