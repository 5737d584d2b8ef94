// Any bytes as each of the texts the host keeps between launches: a review state
// text, an age state text, a kept publish state and the body of a link answer.
// Each is read and written again, and writing what was read a second time must
// give the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "editor/export/age.h"
#include "editor/export/publish.h"
#include "editor/export/review.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A NUL-terminated copy, so a read past the end is reported.
  std::unique_ptr<char[]> text(new char[size + 1]);
  if (size) std::memcpy(text.get(), data, size);
  text[size] = '\0';

  const std::string review = tvu::review::format(tvu::review::parse(text.get()));
  require(tvu::review::format(tvu::review::parse(review.c_str())) == review);

  const std::string age = tvu::age::format(tvu::age::parse(text.get()));
  require(tvu::age::format(tvu::age::parse(age.c_str())) == age);

  namespace publish = tvu::publish;
  publish::reset();
  publish::restore(text.get());
  publish::State& state = publish::state();
  state.linkUnderWay = true;
  state.linkRequest.id = 1;
  state.linkProject.assign(text.get(), size);
  publish::linkAnswer(1, 200, text.get(), static_cast<uint32_t>(size));
  const std::string kept = publish::kept();
  state.keptDirty = true;
  require(publish::kept() == kept);
  return 0;
}
