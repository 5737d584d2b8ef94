// A script as the code editor shows it, and the shown text after edits made
// bytes again. A file need not be UTF-8 nor keep to one line break: the editor
// shows each sequence that is not UTF-8 as U+FFFD, each CR LF and lone CR as a
// line feed, and no control byte but tab. Written back, what the person did
// not change keeps the bytes it was shown from, so a Latin-1 letter stays its
// one byte and every line keeps its own break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu {

// The text the code editor shows for a script's bytes.
std::string shownScriptText(std::string_view bytes);

// The bytes of `text` (line feeds only), an edit of the text shown from `was`:
// each part the edit left as it was is `was`'s own bytes, wherever on its line
// and however many places the edit changed; what it changed is `text`'s UTF-8,
// its line feeds written as `was`'s most common break. The text as shown gives
// `was` itself. The work grows with the size of the texts, not its square.
// `editEnd`, where known, is the byte in `text` where the edit ended (the
// caret): a deletion or insertion that could stand in several places between
// equal text, such as one of two undecodable letters side by side, is taken
// to be the one there.
std::vector<uint8_t> keptBytes(std::string_view was, std::string_view text, size_t editEnd = std::string_view::npos);

}  // namespace tvu
