// What a sound bank ("NAME.soundbank", a ZIP of WAVs and one "manifest.json")
// gives a running game: the sounds its manifest lists and the game file each is
// played as. One rule for the editor's preview, its exports, the headless runner
// and the packager, so a bank plays alike in all of them; opening the archive
// is each caller's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvu {

inline constexpr std::string_view kBankManifestName = "manifest.json";

struct BankManifestSound {
  std::string name;  // the sound's name, which its game file is named for
  std::string file;  // the archive entry holding its WAV, never empty
};

// The sounds `manifest` lists under "sounds", in order. A sound is an object
// with a text "name" and a text "file" (the first of each where one is written
// twice); every other member ("tags", "recipe", "origin" ...) is the sound
// editor's and is not looked at. An entry that is no object, or has no file, is
// left out; the rest of the list still counts.
std::vector<BankManifestSound> readBankManifest(std::string_view manifest);

// The game file of the sound `name` of the bank whose path less ".soundbank" is
// `folder`: "FOLDER/NAME.wav". None when the name would leave the bank's folder
// or could name no file (empty, a "." or ".." part, a backslash or a control
// character).
std::optional<std::string> bankSoundGameFile(std::string_view folder, std::string_view name);

}  // namespace tvu
