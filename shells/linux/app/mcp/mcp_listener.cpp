// The listener: accepting, the request loop, replies and stopping.
#include "shells/linux/app/mcp/mcp_listener.h"

#include <algorithm>
#include <climits>

#include "platform/net/loopback.h"
#include "shells/linux/app/mcp/mcp_json.h"

namespace tavlo_mcp {
namespace {

constexpr uint32_t kPortCount = 65536;

bool asksToClose(const McpRequest& request) {
  const std::optional<std::string_view> value = request.header("connection");
  if (!value || value->size() != 5) return false;
  std::string lower(*value);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "close";
}

}  // namespace

struct McpListener::Connection {
  uint64_t id = 0;
  std::shared_ptr<tavlo_net::TcpConnection> tcp;
  ReceiveBuffer buffer;
  bool answering = false;     // a request was routed and its answer is not written yet
  bool closed = false;        // the connection failed or was cancelled
  bool closing = false;       // a response that closes is on its way: nothing more is read
  bool peerFinished = false;  // the peer finished sending, or a receive failed
  bool inCall = false;        // routing of a request is under way
  bool answeredInline = false;
  bool paused = false;        // not read while a full buffer waits behind a pending answer
  std::optional<Clock::time_point> requestStarted;  // first byte of the request not yet whole
  // Accepted, or last answered, with nothing received since: a connection that
  // never sends would otherwise hold its slot for good.
  std::optional<Clock::time_point> idleSince;
};

std::vector<uint16_t> listenPorts(uint16_t start, int tries) {
  const int attempts = start != 0 && tries >= 2 ? tries : 1;
  std::vector<uint16_t> ports;
  ports.reserve(static_cast<size_t>(attempts));
  for (int i = 0; i < attempts; ++i) ports.push_back(static_cast<uint16_t>((start + static_cast<uint32_t>(i)) % kPortCount));
  return ports;
}

std::shared_ptr<McpListener> McpListener::make(std::string token, std::function<Session()> makeSession,
                                               Options options) {
  std::shared_ptr<McpListener> listener(new McpListener());
  listener->queue_ = tavlo_net::SerialQueue::make();
  listener->options_ = std::move(options);
  listener->endpoint_.token = std::move(token);
  listener->endpoint_.makeSession = std::move(makeSession);
  listener->endpoint_.random = listener->options_.random;
  std::weak_ptr<McpListener> weak = listener;
  listener->queue_->sync([&] {
    listener->queue_->setBeforeWait([weak] {
      auto self = weak.lock();
      return self ? self->sweepStalled() : -1;
    });
  });
  return listener;
}

McpListener::~McpListener() {
  // Owners call stop(); a listener dropped without it still closes its
  // connections and ends its sessions.
  queue_->sync([this] { shutDownOnQueue(); });
  queue_->shutdown();
}

McpListener::Clock::time_point McpListener::now() const { return options_.now ? options_.now() : Clock::now(); }

std::optional<uint16_t> McpListener::listen(uint16_t port, int tries, std::string& error) {
  for (uint16_t candidate : listenPorts(port, tries)) {
    if (auto bound = listenOnce(candidate, error)) return bound;
  }
  return std::nullopt;
}

std::optional<uint16_t> McpListener::listenOnce(uint16_t port, std::string& error) {
  auto tcp = tavlo_net::TcpListener::bindLoopback(queue_, port, error);
  if (!tcp) return std::nullopt;
  const uint16_t bound = tcp->port();
  std::weak_ptr<McpListener> weak = weak_from_this();
  queue_->sync([&] {
    listener_ = tcp;
    endpoint_.port = bound;
    tcp->start([weak](std::shared_ptr<tavlo_net::TcpConnection> connection) {
      if (auto self = weak.lock()) self->accept(std::move(connection));
    });
  });
  port_.store(bound);
  return bound;
}

void McpListener::stop() {
  queue_->sync([this] { shutDownOnQueue(); });
}

void McpListener::shutDownOnQueue() {
  if (!listener_) return;
  listener_->cancel();
  listener_.reset();
  for (auto& [id, conn] : connections_) conn->tcp->cancel();
  connections_.clear();
  auto sessions = std::move(endpoint_.sessions);
  endpoint_.sessions.clear();
  for (auto& [id, session] : sessions) {
    if (session.end) session.end();
  }
}

void McpListener::checkDeadlines() {
  std::weak_ptr<McpListener> weak = weak_from_this();
  queue_->post([weak] {
    if (auto self = weak.lock()) self->sweepStalled();
  });
}

McpListener::Counts McpListener::counts() {
  Counts out;
  queue_->sync([&] {
    out.connections = connections_.size();
    out.sessions = endpoint_.sessions.size();
    for (const auto& [id, conn] : connections_) {
      out.bufferedBytes += conn->buffer.size();
      if (conn->paused) ++out.pausedReads;
    }
  });
  return out;
}

void McpListener::accept(std::shared_ptr<tavlo_net::TcpConnection> tcp) {
  if (connections_.size() >= kMaxConnections) {
    tcp->cancel();
    return;
  }
  const bool allowed = options_.peerAllowed ? options_.peerAllowed(tcp->peer(), tcp->peerLength())
                                            : tavlo_net::isLoopback(tcp->peer(), tcp->peerLength());
  if (!allowed) {
    tcp->cancel();
    return;
  }
  auto conn = std::make_shared<Connection>();
  conn->id = nextConnection_++;
  conn->tcp = std::move(tcp);
  conn->idleSince = now();
  connections_[conn->id] = conn;
  std::weak_ptr<McpListener> weak = weak_from_this();
  conn->tcp->setStateHandler([weak, conn](tavlo_net::TcpConnection::State) {
    conn->closed = true;
    if (auto self = weak.lock()) self->connections_.erase(conn->id);
  });
  readOn(conn);
}

void McpListener::readOn(const std::shared_ptr<Connection>& conn) {
  conn->paused = false;
  if (conn->closed || conn->closing || conn->peerFinished || conn->tcp->receiving()) return;
  // An answer is pending and a whole largest request waits behind it: read on
  // only once it is written, so a client cannot grow this buffer without bound.
  if (conn->answering && conn->buffer.size() > kMaxRequestBytes) {
    conn->paused = true;
    return;
  }
  std::weak_ptr<McpListener> weak = weak_from_this();
  conn->tcp->receive(kReceiveBytes, [weak, conn](std::string_view bytes, bool finished, int error) {
    if (auto self = weak.lock()) self->received(conn, bytes, finished, error);
  });
}

void McpListener::received(const std::shared_ptr<Connection>& conn, std::string_view bytes, bool finished,
                           int error) {
  // Cancelled or failed: the state handler marks it closed soon; nothing more is parsed.
  if (!conn->tcp->isOpen()) conn->closed = true;
  if (conn->closed) return;
  conn->buffer.append(bytes);
  if (finished || error) conn->peerFinished = true;
  requestLoop(conn);
  if (conn->peerFinished) {
    if (!conn->answering && !conn->closing) closeAfterSends(*conn);
    return;
  }
  readOn(conn);
}

void McpListener::requestLoop(const std::shared_ptr<Connection>& conn) {
  while (!conn->answering && !conn->closed && !conn->closing) {
    std::optional<McpRequest::Parsed> parsed = McpRequest::parse(conn->buffer);
    if (!parsed) break;
    if (const auto* bad = std::get_if<McpRequest::Bad>(&*parsed)) {
      conn->closing = true;
      respond(*conn, bad->status, {}, jsonRpcError(nullptr, kInvalidRequest, bad->message), true);
      break;
    }
    const McpRequest& request = std::get<McpRequest>(*parsed);
    const bool close = asksToClose(request);
    conn->requestStarted.reset();
    conn->answering = true;
    if (close) conn->closing = true;
    conn->inCall = true;
    conn->answeredInline = false;
    route(request, endpoint_, reply(conn, close));
    conn->inCall = false;
    if (close || !conn->answeredInline) break;
  }
  if (conn->answering || conn->closing || conn->closed) {
    conn->requestStarted.reset();
    conn->idleSince.reset();
  } else if (!conn->buffer.empty()) {
    if (!conn->requestStarted) conn->requestStarted = now();
    conn->idleSince.reset();
  } else {
    // Waiting for the next request: after accepting, after an answer, or after bytes the parser took whole.
    conn->requestStarted.reset();
    if (!conn->idleSince) conn->idleSince = now();
  }
}

Reply McpListener::reply(const std::shared_ptr<Connection>& conn, bool close) {
  std::weak_ptr<McpListener> weak = weak_from_this();
  auto queue = queue_;
  auto given = std::make_shared<std::atomic<bool>>(false);
  return [weak, queue, conn, close, given](int status, std::optional<std::string> body, HeaderList headers) {
    if (given->exchange(true)) return;  // a session that answers twice is heard once
    if (queue->isCurrent() && conn->inCall) {
      auto self = weak.lock();
      if (!self) return;
      conn->answeredInline = true;
      conn->answering = false;
      self->respond(*conn, status, headers, body, close);
      return;
    }
    queue->post([weak, conn, close, status, body = std::move(body), headers = std::move(headers)] {
      if (auto self = weak.lock()) self->answered(conn, status, body, headers, close);
    });
  };
}

void McpListener::answered(const std::shared_ptr<Connection>& conn, int status, const std::optional<std::string>& body,
                           const HeaderList& headers, bool close) {
  conn->answering = false;
  respond(*conn, status, headers, body, close);
  if (!conn->tcp->isOpen()) conn->closed = true;
  if (close || conn->closed) return;
  // The peer is done and has had its answer.
  if (conn->peerFinished) {
    closeAfterSends(*conn);
    return;
  }
  requestLoop(conn);
  readOn(conn);
}

void McpListener::respond(Connection& conn, int status, const HeaderList& headers,
                          const std::optional<std::string>& body, bool close) {
  auto tcp = conn.tcp;
  tcp->send(responseBytes(status, headers, body, close), [tcp, close](int) {
    if (close) tcp->cancel();
  });
}

void McpListener::closeAfterSends(Connection& conn) {
  // Sends complete in order, so an empty one completes after every response before it.
  auto tcp = conn.tcp;
  tcp->send(std::string(), [tcp](int) { tcp->cancel(); });
}

int McpListener::sweepStalled() {
  const Clock::time_point at = now();
  std::optional<Clock::duration> soonest;
  std::vector<std::shared_ptr<Connection>> stalled;
  for (const auto& [id, conn] : connections_) {
    const std::optional<Clock::time_point> since = conn->requestStarted ? conn->requestStarted : conn->idleSince;
    if (!since || conn->closed) continue;
    const Clock::duration left = *since + kRequestDeadline - at;
    if (left <= Clock::duration::zero()) {
      stalled.push_back(conn);
    } else if (!soonest || left < *soonest) {
      soonest = left;
    }
  }
  for (auto& conn : stalled) {
    conn->requestStarted.reset();
    conn->idleSince.reset();
    conn->tcp->cancel();
  }
  if (!soonest) return -1;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*soonest).count();
  return static_cast<int>(std::min<int64_t>(ms, INT_MAX));
}

}  // namespace tavlo_mcp
