// How the account's requests leave the machine, and how the machine names
// itself to the account service.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "shells/linux/host/host_account.h"
#include "shells/linux/host/host_build.h"

namespace tavlo_host {
namespace {

// More than any product name; a file that says more is not one.
constexpr std::size_t kMaxProductName = 256;

std::string trimmed(const std::string& text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::string HostAccount::clientVersion() { return std::string(kPlatform) + "/" + HostBuild::version(); }

std::string HostAccount::deviceName(const std::string& productNameFile) {
  std::ifstream in(productNameFile, std::ios::binary);
  std::string name;
  if (in) {
    name.resize(kMaxProductName);
    in.read(name.data(), static_cast<std::streamsize>(name.size()));
    name.resize(static_cast<std::size_t>(in.gcount()));
  }
  name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
  if (const std::size_t bracket = name.find('('); bracket != std::string::npos) name.resize(bracket);
  name = trimmed(name);
  return name.empty() ? kUnnamedDevice : name;
}

std::optional<tavlo_http::Request> HostAccount::request(const Call& call) {
  if (!tavlo_http::isWebAddress(call.url)) return std::nullopt;
  // The method goes on the request line as it stands: only a plain word may.
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (call.method.empty() || !std::all_of(call.method.begin(), call.method.end(), letter)) return std::nullopt;
  tavlo_http::Request request;
  request.method = call.method;
  request.url = call.url;
  request.timeout = kRequestTimeout;
  for (const auto& [name, value] : call.headers) {
    // A line break would start a header the core never asked for.
    const auto breaks = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    if (breaks(name) || breaks(value)) continue;
    request.headers.push_back(name + ": " + value);
  }
  request.body = call.body;
  return request;
}

HostAccount::Send HostAccount::httpSend(tavlo_http::Session& session) {
  return [&session](const Call& call, Answered answered) {
    std::optional<tavlo_http::Request> made = request(call);
    if (!made) {
      answered(0, {});
      return;
    }
    session.send(std::move(*made), nullptr, [answered = std::move(answered)](tavlo_http::Response response) {
      if (response.failure != tavlo_http::Failure::none || response.status == 0) {
        answered(0, {});
        return;
      }
      answered(response.status, std::move(response.body));
    });
  };
}

}  // namespace tavlo_host
