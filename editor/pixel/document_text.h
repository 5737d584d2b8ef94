// How a tilemap's or font's file text stands before its view adopts it. The
// readers never fail, so a text they cannot read still opens as an empty
// document; the view must know when that empty document would replace a file
// with something in it, and show it read-only until the person chooses to.
#pragma once

#include <initializer_list>
#include <string_view>

namespace tvu::pixel {

enum class DocumentText : unsigned char {
  kBlank,    // nothing but white space: a file just made
  kFits,     // a JSON object with at least one of the document's own keys, or none at all
  kDamaged,  // not JSON, not an object, or an object of some other kind of file
};

DocumentText documentText(std::string_view text, std::initializer_list<std::string_view> ownKeys);

}  // namespace tvu::pixel
