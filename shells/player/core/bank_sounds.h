// A sound bank's sounds as the game files a running game plays them by: one
// "BANK/SOUND.wav" per sound its manifest lists, BANK being the bank file's
// name less ".soundbank" (folders included), as the editor's game session
// unpacks a bank. For the hosts that run a project's own files (the headless
// runner) and the packager, whose games would otherwise not find
// Sound("bank/sound").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_player {

inline constexpr std::string_view kSoundBankExtension = ".soundbank";

struct BankSoundFile {
  std::string name;  // "BANK/SOUND.wav"
  std::vector<std::uint8_t> bytes;
};

// The sounds of the bank file `bankFile` (its name in the project) holding
// `bank`, in the manifest's order, by the rule every runner shares
// (formats/bank_manifest.h). A sound is left out when its entry is missing,
// empty or unreadable; a bank that is no ZIP or has no manifest gives none.
std::vector<BankSoundFile> bankSoundFiles(std::string_view bankFile, std::span<const std::uint8_t> bank);

}  // namespace tavlo_player
