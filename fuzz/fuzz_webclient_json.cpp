// Any bytes as a web-service answer: parsed, every view walked with every accessor
// (with small buffers, so shortening is exercised), then handed to the client as
// the answer of each request kind, the publish and share kinds included. Views
// must stay inside the text and decoded strings inside their buffers.
#include <cstdint>
#include <cstdlib>

#include "webclient/client.h"
#include "webclient/json.h"
#include "webclient/publish.h"
#include "webclient/share.h"
#include "webclient/text.h"

namespace {

// Parses the input once and walks the resulting tree, then replays the same bytes as the answer to
// one request after another. gBegin and gEnd are set before the walk, because inside() measures
// views against them. answerAs initialises the shared client anew for each combination of
// platform, request kind and status and puts it in a state that awaits such an answer. A broken
// rule ends in abort.
constexpr uint32_t kSmallBuffers[] = {1, 2, 5, 64};
constexpr int32_t kStatuses[] = {0, 200, 401, 403, 500};
constexpr uint8_t kPublishKinds = 6;
constexpr uint8_t kShareKinds = 10;

const char* gBegin;
const char* gEnd;

// A null begin means there is no value, and passes. Any other view must hold at least one byte, so
// an empty view with a non-null begin aborts too.
void inside(rk::Json view) {
  if (!view.begin) return;
  if (view.begin < gBegin || view.end > gEnd || view.begin >= view.end) std::abort();
}

void walk(rk::Json view) {
  inside(view);
  view.isNull();
  view.isObject();
  view.isArray();
  view.isString();
  view.is("");
  view.is("a");
  for (uint32_t size : kSmallBuffers) {
    char buffer[64];
    // The last byte str may use starts as a non-zero character, so a result without its terminator
    // measures at least size and aborts. With size 1 only the empty text passes.
    buffer[size - 1] = 'x';
    view.str(buffer, size);
    if (rk::length(buffer) >= size) std::abort();
  }
  view.number(0);
  view.integer(0);
  view.boolean(false);
  // count() and JsonEach are two ways through the same value and must agree, also when the value
  // is no container.
  const uint32_t count = view.count();
  rk::JsonEach each(view);
  rk::Json value, key;
  uint32_t seen = 0;
  while (each.next(value, &key)) {
    ++seen;
    if (view.isObject()) {
      inside(key);
      // A key may be cut to fit 64 bytes or occur twice, so the lookup can miss or give another
      // member. Its bounds are therefore checked, but it is not compared with value.
      char name[64];
      key.str(name, sizeof name);
      inside(view[name]);
    }
    walk(value);
  }
  if (seen != count) std::abort();
}

rk::Client gClient;
rk::Publish gPublish;
rk::Share gShare;

void answerAs(const char* platform, uint8_t kind, uint8_t featureKind, int32_t featureSlot, int32_t status,
              const char* body, uint32_t size) {
  const rk::ClientConfig config{"https://api.test", "Device", platform, "fuzz/1", rk::quilWire(), {}};
  gClient.init(config);
  if (kind == rk::kFeatureRequest) {
    gPublish.init();
    gShare.init();
    // The order matches the slots the callers pass: 0 with the publish kinds, 1 with the share
    // kinds.
    gPublish.attach(gClient);
    gShare.attach(gClient);
    rk::copy(gPublish.item, rk::kIdBytes, "i1");
    gPublish.loaded = true;
    rk::copy(gShare.item, rk::kIdBytes, "i1");
  }
  // The range test relies on the sign-in kinds having consecutive values.
  const bool signInStep = kind >= rk::kCodeRequest && kind <= rk::kBrowserExchangeRequest;
  gClient.state = signInStep ? rk::kStepUnderWay : rk::kSignedIn;
  rk::copy(gClient.refreshToken, rk::kTokenBytes, "r1");
  rk::copy(gClient.accessToken, rk::kTokenBytes, "a1");
  rk::copy(gClient.deviceToDelete, rk::kIdBytes, "d1");
  gClient.begin(gClient.request, "GET", "/");
  gClient.inFlight = true;
  gClient.kind = kind;
  gClient.featureIndex = featureSlot;
  gClient.featureKind = featureKind;
  gClient.answer(gClient.request.id, status, body, size, 1);
  // Whatever the answer left wanted must build without reading past its texts.
  for (int i = 0; i < 4; ++i) {
    // The same bytes answer up to four follow-up requests, at times 100 to 103. The limit ends the
    // loop when each answer leaves another request wanted.
    rk::Request* next = gClient.next(100 + i);
    if (!next) break;
    if (rk::length(next->url) >= rk::kUrlBytes || next->bodyLength >= rk::kBodyBytes) std::abort();
    gClient.answer(next->id, 200, body, size, 100 + i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Sizes are passed on as 32 bits; a larger one would be cut by the casts below.
  if (size > UINT32_MAX) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  gBegin = text;
  gEnd = text + size;
  const rk::Json root = rk::parse(text, static_cast<uint32_t>(size));
  walk(root);

  const char* platforms[] = {"mac", "web"};
  for (const char* platform : platforms) {
    for (int32_t status : kStatuses) {
      // kFeatureRequest is left out here because it also needs a feature kind and a slot.
      for (uint8_t kind = rk::kSignOutRequest; kind < rk::kFeatureRequest; ++kind)
        answerAs(platform, kind, 0, -1, status, text, static_cast<uint32_t>(size));
    }
  }
  // The features read answers alike on every platform.
  for (int32_t status : kStatuses) {
    // Feature kinds count from 1. Five statuses with 6 and 10 kinds make 80 calls.
    for (uint8_t kind = 1; kind <= kPublishKinds; ++kind)
      answerAs("mac", rk::kFeatureRequest, kind, 0, status, text, static_cast<uint32_t>(size));
    for (uint8_t kind = 1; kind <= kShareKinds; ++kind)
      answerAs("mac", rk::kFeatureRequest, kind, 1, status, text, static_cast<uint32_t>(size));
  }
  return 0;
}
