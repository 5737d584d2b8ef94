// Loading recorded exchanges and comparing the client's requests with them.
#include "recorded_exchanges.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string_view>

namespace rk_testing {
namespace {

// Replays a recorded conversation against the client and fails the test where the two part. The
// constructor parses the file into `exchanges_`; the client then calls `send`, which takes the
// next exchange, checks it with `matches`, and either answers inside the call or keeps the
// request's id and exchange index for `deliver`. The first difference goes through `report` and
// sets `failed_`, after which requests are counted but get neither a check nor an answer.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string describe(const Exchange& e) {
  std::ostringstream out;
  out << "  " << e.method << " " << e.path << "\n";
  for (const std::string& header : e.headers) out << "  " << header << "\n";
  out << "  body " << (e.hasBody ? e.body : "(none)") << "\n";
  return out.str();
}

std::string describe(const rk::Request& r) {
  std::ostringstream out;
  std::string_view url = r.url;
  // Drops the base address so the printed path lines up with the recorded one; a URL with another
  // base is printed whole, which shows why it differed.
  if (startsWith(url, kTestBaseUrl)) url.remove_prefix(std::string_view(kTestBaseUrl).size());
  out << "  " << r.method << " " << url << "\n";
  for (uint32_t i = 0; i < r.headerCount; ++i) out << "  " << r.headers[i].name << ": " << r.headers[i].value << "\n";
  out << "  body " << (r.bodyLength ? std::string(r.body, r.bodyLength) : std::string("(none)")) << "\n";
  return out.str();
}

}  // namespace

RecordedExchanges::RecordedExchanges(const char* fileName, rk::Client& client, Mode mode)
    : file_(fileName), client_(client), mode_(mode) {
  const std::string path = std::string(TAVLO_WEBCLIENT_EXCHANGES) + "/" + fileName;
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first space only, so later spaces stay in the text. Without a space,
    // `substr(0, npos)` takes the whole line as the word and the rest is empty.
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "request") {
      Exchange e;
      e.line = number;
      const size_t split = rest.find(' ');
      e.method = rest.substr(0, split);
      e.path = split == std::string::npos ? "" : rest.substr(split + 1);
      exchanges_.push_back(e);
      continue;
    }
    if (exchanges_.empty()) {
      ADD_FAILURE() << path << ":" << number << ": \"" << word << "\" before any request";
      continue;
    }
    // Lines after a `request` line belong to that latest exchange, so the order of exchanges in
    // the file is the order expected from the client.
    Exchange& e = exchanges_.back();
    if (word == "header") {
      e.headers.push_back(rest);
    } else if (word == "body") {
      e.body = rest;
      e.hasBody = true;
    } else if (word == "answer") {
      const size_t split = rest.find(' ');
      // The status must be a number, since `std::stoi` throws otherwise. "200 {}" gives status 200
      // and answer "{}".
      e.status = std::stoi(rest.substr(0, split));
      e.answer = split == std::string::npos ? "" : rest.substr(split + 1);
    } else {
      ADD_FAILURE() << path << ":" << number << ": unknown line \"" << line << "\"";
    }
  }
}

bool RecordedExchanges::matches(const Exchange& e, const rk::Request& r) const {
  std::string_view url = r.url;
  if (!startsWith(url, kTestBaseUrl)) return false;
  url.remove_prefix(std::string_view(kTestBaseUrl).size());
  // The header counts must agree before the loop below, which indexes both lists with one counter.
  if (e.method != r.method || e.path != url || e.headers.size() != r.headerCount) return false;
  for (uint32_t i = 0; i < r.headerCount; ++i) {
    const std::string_view want = e.headers[i];
    const std::string_view name = r.headers[i].name;
    const std::string_view value = r.headers[i].value;
    // The total length is compared first, which keeps the later `substr` positions in range:
    // "Accept: x" has 9 characters, 6 + 2 + 1.
    if (want.size() != name.size() + 2 + value.size() || want.substr(0, name.size()) != name ||
        want.substr(name.size(), 2) != ": " || want.substr(name.size() + 2) != value)
      return false;
  }
  if (e.hasBody != (r.bodyLength > 0)) return false;
  return !e.hasBody || std::string_view(r.body, r.bodyLength) == e.body;
}

void RecordedExchanges::report(const Exchange* expected, const rk::Request& request) const {
  if (!expected) {
    ADD_FAILURE() << file_ << ": a request after the last exchange:\n" << describe(request);
    return;
  }
  ADD_FAILURE() << file_ << ":" << expected->line << ": the request differs\nexpected:\n"
                << describe(*expected) << "sent:\n"
                << describe(request);
}

void RecordedExchanges::send(void* self, const rk::Request& request) {
  auto& me = *static_cast<RecordedExchanges*>(self);
  // Counted ahead of the `failed_` test, so `sent()` includes requests made after a failure.
  ++me.sent_;
  if (me.failed_) return;
  if (me.used_ >= me.exchanges_.size()) {
    me.failed_ = true;
    me.report(nullptr, request);
    return;
  }
  // The exchange is used up even if the request turns out to differ, so `remaining()` no longer
  // counts it.
  const uint32_t index = me.used_++;
  const Exchange& expected = me.exchanges_[index];
  if (!me.matches(expected, request)) {
    me.failed_ = true;
    me.report(&expected, request);
    return;
  }
  if (me.mode_ == Mode::Asynchronous) {
    // There is one waiting slot: a second request kept back before `deliver` would overwrite the
    // first.
    me.waiting_ = true;
    me.waitingId_ = request.id;
    me.waitingExchange_ = index;
    return;
  }
  me.client_.answer(request.id, expected.status, expected.answer.data(),
                    static_cast<uint32_t>(expected.answer.size()), me.client_.now);
}

bool RecordedExchanges::deliver(double now) {
  if (!waiting_) return false;
  // Cleared before the client is answered, so a request sent from inside that call could set it
  // again without being lost.
  waiting_ = false;
  const Exchange& e = exchanges_[waitingExchange_];
  client_.answer(waitingId_, e.status, e.answer.data(), static_cast<uint32_t>(e.answer.size()), now);
  return true;
}

}  // namespace rk_testing
