// The preview pane's texts: localised literals and the few composed texts that
// layout and drawing both need.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::preview {

// The history strip's left label: U+2212 MINUS SIGN and the frames it reaches back.
inline constexpr const char* kStripStart = "\u2212" "300";

extern L10nLiteral previewTitle, restartLabel, resumeLabel, pauseLabel, reloadLabel, debugLabel, gameLabel,
    runLabel, showHereLabel, historyLabel, errorLabel, gotoLabel, closeLabel, notRunning, codeChangedWords,
    reloadWords, liveWords, ownWindowWords;

// "Frame {frame}" with the frame written in groups of three digits.
std::string frameText(const std::string& frameWords);
// "The game stopped at frame {frame}".
std::string stoppedAt(uint32_t frame);
// "{fps} fps" and "{count} entity" / "{count} entities".
std::string fpsText(int64_t fps);
std::string entitiesText(int64_t count);
// Two texts joined by " · ".
std::string joined(const std::string& a, const std::string& b);
// "Frame {frame} · {count} frame back" / "… frames back".
std::string framesBack(uint32_t frame, int64_t count);
// "{file} · line {line} · in {function}()", or without the function.
std::string location(const std::string& module, uint32_t line, const std::string& function);
// "in {file}, line {line}".
std::string outerLocation(const std::string& module, uint32_t line);
// The key text of the run command on a host platform, as the window's menus show it.
std::string runKeys(uint32_t platform);

}  // namespace tvu::preview
