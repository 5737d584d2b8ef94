// The one list of the application's preferences, in row order: every table of
// keys, kinds, defaults, ranges, words and row names is built from it, so a
// preference is written once. Each entry is
//   X(Name, key, Kind, default, minimum, maximum, words...)
// where minimum and maximum bound int rows and the words (choice rows only)
// name the choices, a choice value being a word's index.
#pragma once

#define TVU_PREFERENCES(X)                                                                              \
  X(Appearance, "tavlo.appearance", Choice, 0, 0, 0, "automatic", "dark", "light")                    \
  /* The empty word follows the system's languages. */                                              \
  X(Language, "tavlo.language", Choice, 0, 0, 0, "", "en", "fr", "de", "es", "ja", "ko", "zh-Hans")    \
  X(CodeTheme, "tavlo.codeTheme", Choice, 0, 0, 0, "automatic", "tavlo-dark", "tavlo-light",          \
    "tavlo-deep-dark", "tavlo-deep-light", "dracula", "github-light", "one-dark", "one-light",          \
    "solarized-dark", "solarized-light")                                                               \
  /* 0 is the automatic size. */                                                                       \
  X(CodeFontSize, "tavlo.codeFontSize", Int, 0, 10, 32)                                               \
  X(IndentWidth, "tavlo.indentWidth", Choice, 0, 0, 0, "4", "2")                                      \
  X(CloseBrackets, "tavlo.closeBrackets", Bool, 1, 0, 1)                                              \
  X(Autocomplete, "tavlo.autocompleteEnabled", Bool, 1, 0, 1)                                         \
  X(PencilOnly, "pencilOnlyDrawing", Bool, 0, 0, 1)                                                   \
  X(PixelSnapZoom, "tavlo.pixelSnapZoom", Bool, 0, 0, 1)                                              \
  X(PixelGrid, "tavlo.pixelGrid", Choice, 1, 0, 0, "off", "400", "800", "1600")                       \
  X(GameVolume, "tavlo.gameVolume", Int, 100, 0, 100)                                                 \
  X(MuteInBackground, "tavlo.muteInBackground", Bool, 0, 0, 1)                                        \
  X(PreviewScale, "tavlo.previewScale", Choice, 0, 0, 0, "whole", "fill")                             \
  X(FrameCounter, "tavlo.frameCounter", Bool, 1, 0, 1)                                                \
  X(PreviewEffects, "tavlo.previewEffects", Bool, 1, 0, 1)                                            \
  X(PauseInBackground, "tavlo.pauseInBackground", Bool, 0, 0, 1)                                      \
  X(TouchKeyboardLayout, "tavlo.touchKeyboardLayout", Choice, 0, 0, 0, "fold", "focused", "peek")     \
  X(AiEnabled, "tavlo.ai.enabled", Bool, 0, 0, 1)                                                     \
  /* Megabytes; 0 is the size recommended for the device. */                                          \
  X(HistoryMemory, "tavlo.historyMemory", Int, 0, 16, 1024)                                           \
  X(AiAskFirst, "tavlo.ai.askFirst", Bool, 0, 0, 1)                                                   \
  X(SpriteExportScale, "tavlo.spriteExportScale", Int, 1, 1, 8)                                       \
  X(NewProjectStarter, "tavlo.newProjectStarter", Choice, 0, 0, 0, "StarterBlank", "StarterEmpty",    \
    "StarterRunner", "StarterClicker", "StarterPlatformer", "StarterBrickBreaker", "StarterShooter",   \
    "StarterTopDown", "StarterPuzzle", "StarterMatch3", "StarterCardBattler", "StarterMiniGolf",       \
    "StarterTowerDefense", "StarterRhythm", "StarterFarming")                                          \
  /* The news component's last-seen version; a reset keeps it. */                                      \
  X(WhatsNewSeen, "whats_new.seen", Int, 0, 0, 99999999)
