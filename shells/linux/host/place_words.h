// The words that name the folder a project lies in, on the line under a
// project window's title. One process-wide function the application may put
// a hook of its own in front of; main thread only.
#pragma once

#include <functional>
#include <string>

namespace tavlo_host {

using PlaceWords = std::function<std::string(const std::string& folder)>;

// The words of the function in place now. First, the folder's parent and the
// folder by their last components, joined by " › ": "Documents › Games".
std::string placeWords(const std::string& folder);
// Puts `words` in place and answers the function it replaced, which a hook
// calls for the folders it does not name.
PlaceWords replacePlaceWords(PlaceWords words);

}  // namespace tavlo_host
