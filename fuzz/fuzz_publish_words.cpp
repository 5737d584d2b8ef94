// Any bytes, cut at their first three NULs, as a title, an address, an error
// code and a description, through the publish and sign-in sheets' word
// helpers: the address before publishing, the shown address, the words of an
// error code, the address check and the description's cut. Each result is
// valid UTF-8 when its input was; the slug and the cut keep their bounds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/export/service_addresses.h"
#include "editor/export/view/publish_view.h"
#include "editor/export/view/sign_in_view.h"
#include "script/values/utf8_form.h"

namespace {

using tavlo_script::is_well_formed_utf8;
using tvu::PublishView;

// The site, "/", at most 41 slug characters, "-" and U+2026.
constexpr size_t kLongestAddress = tvu::services::kPageSite.size() + 1 + 41 + 1 + 3;

std::string_view nextPart(std::string_view* rest) {
  const size_t cut = rest->find('\0');
  const std::string_view part = rest->substr(0, cut);
  rest->remove_prefix(cut == std::string_view::npos ? rest->size() : cut + 1);
  return part;
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string title(nextPart(&rest));
  const std::string address(nextPart(&rest));
  const std::string code(nextPart(&rest));
  const std::string description(rest);

  const std::string before = PublishView::addressBefore(title);
  check(is_well_formed_utf8(before));
  check(before.size() <= kLongestAddress);

  const std::string shown = PublishView::shownAddress(address);
  check(shown.size() <= address.size());
  if (is_well_formed_utf8(address)) check(is_well_formed_utf8(shown));

  check(is_well_formed_utf8(PublishView::errorWords(code)));
  check(is_well_formed_utf8(PublishView::reasonWords(code)));
  check(is_well_formed_utf8(tvu::SignInView::errorWords(code, !code.empty() && code[0] == 'x')));
  if (tvu::SignInView::looksLikeEmail(address)) check(address.find('@') != std::string::npos);

  const std::string cut = PublishView::cutToCharacters(description, PublishView::kDescriptionLimit);
  check(description.compare(0, cut.size(), cut) == 0);
  check(PublishView::characterCount(cut) <= PublishView::kDescriptionLimit);
  if (is_well_formed_utf8(description)) check(is_well_formed_utf8(cut));
  return 0;
}
