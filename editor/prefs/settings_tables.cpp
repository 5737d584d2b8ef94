// The settings view's section and row tables and their lookups.
#include <cstring>
#include <iterator>

#include "editor/prefs/maker_links.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"

namespace tvu::prefs {
namespace {

// Holds the content of the settings pages as constant tables and answers questions about them by
// index, text and platform. One section list expands into both the section indices and the section
// table; each row then names its section by index and its hosts by mask. To decide what to show, a
// caller asks both sectionOn and rowOn, since neither consults the other. Reading by index falls
// back to entry 0, while looking up by text returns kNotFound, so a lookup's result must be
// checked before it is used as an index.
constexpr uint8_t kMW = kOnMac | kOnWindows;
// The projects folder rows use this mask, which keeps them off on the web.
constexpr uint8_t kMWI = kOnMac | kOnWindows | kOnIPad;
constexpr uint8_t kMB = kOnMac | kOnWeb;
// Stands in the rows that edit no preference: headings, values, buttons, links and notes.
constexpr int32_t kNoPref = -1;

// The sections, in list order: X(Name, key, title, subtitle, group, platforms).
#define TVU_SETTINGS_SECTIONS(X)                                                                          \
  X(Ai, "ai", "AI", "Use Tavlo from an AI app on this computer.", 0, kMW)                                 \
  /* Dormant in this build: sectionOn never shows it. */                                                 \
  X(Account, "account", "Account", nullptr, 1, kOnAll)                                                   \
  X(General, "general", "General", nullptr, 2, kOnAll)                                                   \
  X(Editor, "editor", "Editor", "How code looks and behaves, in every project.", 2, kOnAll)               \
  X(PixelArt, "pixel-art", "Pixel Art", "The sprite and tilemap editors.", 2, kOnAll)                    \
  X(Sound, "sound", "Sound", "What you hear while you make a game.", 2, kOnAll)                          \
  X(GamePreview, "game-preview", "Game Preview",                                                         \
    "How your game runs while you make it. Players never see these.", 2, kOnAll)                         \
  X(Privacy, "privacy", "Privacy", nullptr, 3, kOnAll)                                                   \
  X(About, "about", "About", nullptr, 3, kOnAll)

// A section gets its index from its place in the list: kAi is 0, kGeneral 2 and kAbout 8, which
// makes kSectionCount 9. A section inserted in the middle shifts the later indices, and the rows
// follow because they use the names. search() keeps arrays of 16 entries indexed by section, so
// the count must not grow past that.
enum SectionIndex : uint8_t {
// Takes the name and ignores the other columns, so a column added to the list leaves this macro as
// it is.
#define TVU_SECTION_INDEX(name, ...) k##name,
  TVU_SETTINGS_SECTIONS(TVU_SECTION_INDEX)
#undef TVU_SECTION_INDEX
      kSectionCount
};

// Expands the same list in the same order as the enum, so kSections[kSound] is the entry with the
// key "sound". The initialisers are positional: the macro must keep to the field order of
// SectionDef.
constexpr SectionDef kSections[kSectionCount] = {
#define TVU_SECTION_DEF(name, key, title, subtitle, group, platforms) {key, title, subtitle, group, platforms},
    TVU_SETTINGS_SECTIONS(TVU_SECTION_DEF)
#undef TVU_SECTION_DEF
};

// Choice labels, in the preference's value order.
constexpr const char* kAppearanceChoices[] = {"Automatic", "Dark", "Light", nullptr};
// Eight choices and the closing null. That null is what ends the loops in choiceCount and in the
// search; without it they would read past the array.
constexpr const char* kLanguageChoices[] = {"System",  "English", "Français", "Deutsch", "Español",
                                            "日本語", "한국어",  "简体中文", nullptr};
constexpr const char* kThemeChoices[] = {"Automatic",    "Tavlo Dark", "Tavlo Light", "Tavlo Deep Dark",
                                         "Tavlo Deep Light", "Dracula", "GitHub Light", "One Dark",
                                         "One Light",    "Solarized Dark", "Solarized Light", nullptr};
// Value 0 means "4 spaces" and value 1 "2 spaces". Swapping the two here to change how they are
// drawn would also change what a value means, so the drawing order has its own array.
constexpr const char* kIndentChoices[] = {"4 spaces", "2 spaces", nullptr};
// Position 0 draws choice 1 and position 1 draws choice 0. Unlike the labels, this array has no
// end mark, so it needs one entry for each choice, with each value used once.
constexpr uint8_t kIndentOrder[] = {1, 0};  // "2 spaces" is drawn first
constexpr const char* kTouchKeyboardChoices[] = {"Fold the other rows", "Only the focused pane",
                                                 "Fold, with a game peek", nullptr};
constexpr const char* kGridChoices[] = {"Off", "From 400 %", "From 800 %", "From 1600 %", nullptr};
constexpr const char* kScaleChoices[] = {"Whole pixels", "Fill the pane", nullptr};

// The Claude Code twins share an id: each platform's terminal gets its own note.
constexpr const char* kClaudeCodeLabel = "Copy Command for Claude Code";

// The order carries meaning. The rows of a section stand together and a heading comes before the
// rows it covers, because searchGroupOf walks upwards until it meets a heading or another section.
// The blocks themselves need not follow the section list: the AI rows stand after those of Game
// Preview although kAi is 0. The first entry is also what rowAt gives for an index out of range. A
// row with a null label is left out of the search unless searchLabel supplies a text for its id,
// as it does for "general.projects-show".
constexpr RowDef kRows[] = {
    {kAccount, kRowKindNote, kMB, kNoPref, "account.younger", nullptr,
     "A Tavlo Account is for people {n} and over. Everything else in Tavlo is yours.", nullptr, nullptr, nullptr},
    {kGeneral, kRowKindSegmented, kOnAll, kRowAppearance, "general.appearance", "Appearance",
     "Automatic follows the system.", nullptr, kAppearanceChoices, nullptr},
    {kGeneral, kRowKindMenu, kOnAll, kRowLanguage, "general.language", "Language",
     "Tavlo's own words. Your code and your projects stay as you wrote them.", nullptr, kLanguageChoices, nullptr},
    {kGeneral, kRowKindHeading, kMWI, kNoPref, "general.projects", "Projects", nullptr, nullptr, nullptr, nullptr},
    {kGeneral, kRowKindValue, kMWI, kNoPref, "general.projects-folder", "Kept in", nullptr, "projects-folder", nullptr,
     nullptr},
    // Labelled by platform (the file manager's name); see searchLabel.
    {kGeneral, kRowKindButton, kMWI, kNoPref, "general.projects-show", nullptr,
     "Where Save… puts a new project. A project kept anywhere else stays there and opens from the home's Continue.",
     "app.show-projects-folder", nullptr, nullptr},
    {kGeneral, kRowKindHeading, kOnAll, kNoPref, "general.learning", "Learning", nullptr, nullptr, nullptr, nullptr},
    {kGeneral, kRowKindButton, kOnAll, kNoPref, "general.tips", "Show Tips Again",
     "The first-run tip, in the project you have open.", "app.show-tips", nullptr, nullptr},
    {kEditor, kRowKindHeading, kOnAll, kNoPref, "editor.code", "Code", nullptr, nullptr, nullptr, nullptr},
    {kEditor, kRowKindMenu, kOnAll, kRowCodeTheme, "editor.theme", "Theme",
     "Automatic follows the appearance: Tavlo Dark or Tavlo Light.", nullptr, kThemeChoices, nullptr},
    {kEditor, kRowKindStepper, kOnAll, kRowCodeFontSize, "editor.font-size", "Font size", "10 to 32 pt.", nullptr,
     nullptr, nullptr},
    {kEditor, kRowKindSegmented, kOnAll, kRowIndentWidth, "editor.indent", "Indent with",
     "Tab inserts this. Tavlo Script reads indentation, so it never inserts a tab character.", nullptr,
     kIndentChoices, kIndentOrder},
    {kEditor, kRowKindHeading, kOnAll, kNoPref, "editor.typing", "Typing", nullptr, nullptr, nullptr, nullptr},
    {kEditor, kRowKindSwitch, kOnAll, kRowCloseBrackets, "editor.brackets", "Close brackets and quotes",
     "Typing ( adds ). Typing ) over one already there steps past it.", nullptr, nullptr, nullptr},
    {kEditor, kRowKindSwitch, kOnAll, kRowAutocomplete, "editor.suggestions", "Suggestions while typing",
     "Names from your code and the Tavlo reference, with a line of help.", nullptr, nullptr, nullptr},
    {kEditor, kRowKindHeading, kOnIPad, kNoPref, "editor.touch-keyboard", "Touch Keyboard", nullptr, nullptr, nullptr,
     nullptr},
    {kEditor, kRowKindMenu, kOnIPad, kRowTouchKeyboardLayout, "editor.touch-keyboard-layout", "When it opens",
     "The pane you type in takes the room. Tap a folded pane's bar to bring it back.", nullptr,
     kTouchKeyboardChoices, nullptr},
    {kEditor, kRowKindHeading, kOnAll, kNoPref, "editor.running", "Running", nullptr, nullptr, nullptr, nullptr},
    {kEditor, kRowKindValue, kOnAll, kNoPref, "editor.run", "Run", "The keys that run the game.", "run-keys", nullptr,
     nullptr},
    {kPixelArt, kRowKindHeading, kOnAll, kNoPref, "pixel-art.canvas", "Canvas", nullptr, nullptr, nullptr, nullptr},
    {kPixelArt, kRowKindMenu, kOnAll, kRowPixelGrid, "pixel-art.grid", "Pixel grid",
     "Drawn between pixels once they are this large.", nullptr, kGridChoices, nullptr},
    {kPixelArt, kRowKindSwitch, kOnAll, kRowPixelSnapZoom, "pixel-art.whole-steps", "Zoom in whole steps",
     "Pinching and scrolling to zoom stop at each step, so every pixel stays the same size.", nullptr, nullptr,
     nullptr},
    {kPixelArt, kRowKindHeading, kOnIPad, kNoPref, "pixel-art.pencil", "Apple Pencil", nullptr, nullptr, nullptr,
     nullptr},
    {kPixelArt, kRowKindSwitch, kOnIPad, kRowPencilOnly, "pixel-art.pencil-only", "Draw with Apple Pencil only",
     "Fingers pan, zoom and pick colours; only the Pencil draws.", nullptr, nullptr, nullptr},
    {kSound, kRowKindSlider, kOnAll, kRowGameVolume, "sound.volume", "Game volume",
     "Your game's sounds and music in the Preview. Players set their own.", nullptr, nullptr, nullptr},
    {kSound, kRowKindSwitch, kOnAll, kRowMuteInBackground, "sound.mute-background",
     "Mute when Tavlo is in the background", nullptr, nullptr, nullptr, nullptr},
    {kGamePreview, kRowKindSegmented, kOnAll, kRowPreviewScale, "game-preview.scale", "Scale",
     "Whole pixels keep every pixel square and sharp.", nullptr, kScaleChoices, nullptr},
    {kGamePreview, kRowKindSwitch, kOnAll, kRowFrameCounter, "game-preview.frame-counter", "Frame counter",
     "The frame number in the Preview's bar.", nullptr, nullptr, nullptr},
    {kGamePreview, kRowKindSwitch, kOnAll, kRowPreviewEffects, "game-preview.effects", "Render effects in the preview",
     "The project's bloom, scanlines and the rest. Off shows plain pixels while you work.", nullptr, nullptr,
     nullptr},
    {kGamePreview, kRowKindSwitch, kOnAll, kRowPauseInBackground, "game-preview.pause-background",
     "Pause when Tavlo is in the background", nullptr, nullptr, nullptr, nullptr},
    {kGamePreview, kRowKindHeading, kOnAll, kNoPref, "game-preview.debugger", "Debugger", nullptr, nullptr, nullptr,
     nullptr},
    {kGamePreview, kRowKindStepper, kOnAll, kRowHistoryMemory, "game-preview.history-memory", "History memory",
     nullptr, nullptr, nullptr, nullptr},
    {kGamePreview, kRowKindNote, kOnAll, kNoPref, "game-preview.project", nullptr,
     "The project's screen size and its effects' defaults are in Project Settings.", nullptr, nullptr, nullptr},
    {kAi, kRowKindSwitch, kMW, kRowAiEnabled, "ai.enabled", "Let AI apps on this computer use Tavlo",
     "They can read the project you have open, run it and change it. You see every change, and you can undo it.",
     nullptr, nullptr, nullptr},
    {kAi, kRowKindValue, kMW, kNoPref, "ai.status", "Status", nullptr, "ai-status", nullptr, nullptr},
    {kAi, kRowKindHeading, kMW, kNoPref, "ai.setup", "Set up an AI app", nullptr, nullptr, nullptr, nullptr},
    {kAi, kRowKindButton, kMW, kNoPref, "ai.claude-desktop", "Copy Setup for Claude Desktop",
     "In Claude Desktop, open Settings › Developer › Edit Config and paste these lines into the file, then quit "
     "Claude Desktop and open it again. It starts Tavlo itself to reach this app, so the file holds no token.",
     "ai.copy-claude-desktop", nullptr, nullptr},
    {kAi, kRowKindButton, kOnMac, kNoPref, "ai.claude-code", kClaudeCodeLabel,
     "Paste it in Terminal. It adds Tavlo to Claude Code for every folder you work in; /mcp then lists it.",
     "ai.copy-claude-code", nullptr, nullptr},
    {kAi, kRowKindButton, kOnWindows, kNoPref, "ai.claude-code", kClaudeCodeLabel,
     "Paste it in a terminal. It adds Tavlo to Claude Code for every folder you work in; /mcp then lists it.",
     "ai.copy-claude-code", nullptr, nullptr},
    {kAi, kRowKindButton, kMW, kNoPref, "ai.other", "Copy Address and Token",
     "For another AI app that connects to an address: send the token as Authorization: Bearer. Web pages can't "
     "connect: Tavlo refuses any request from a browser.",
     "ai.copy-address", nullptr, nullptr},
    {kAi, kRowKindHeading, kMW, kNoPref, "ai.allowed", "Allowed apps", nullptr, nullptr, nullptr, nullptr},
    {kAi, kRowKindHeading, kMW, kNoPref, "ai.changes", "Changes", nullptr, nullptr, nullptr, nullptr},
    {kAi, kRowKindSwitch, kMW, kRowAiAskFirst, "ai.ask-first", "Ask before changing the project",
     "Each change waits for you to accept it. Off: changes go in, and you can revert them.", nullptr, nullptr,
     nullptr},
    {kAi, kRowKindHeading, kMW, kNoPref, "ai.advanced", "Advanced", nullptr, nullptr, nullptr, nullptr},
    {kAi, kRowKindValue, kMW, kNoPref, "ai.address", "Address", nullptr, "ai-address", nullptr, nullptr},
    {kAi, kRowKindButton, kMW, kNoPref, "ai.new-token", "New Token",
     "Disconnects the apps that use this token: Claude Code then needs the new command.", "ai.new-token", nullptr,
     nullptr},
    {kAi, kRowKindNote, kMW, kNoPref, "ai.stays", nullptr,
     "The connection stays on this computer; Tavlo sends nothing to us. What you ask the AI app follows its own "
     "terms.",
     nullptr, nullptr, nullptr},
    {kPrivacy, kRowKindNote, kOnAll, kNoPref, "privacy.line", nullptr,
     "Tavlo shows no ads and has no tracking. Your projects stay where you save them.", nullptr, nullptr, nullptr},
    {kPrivacy, kRowKindButton, kOnAll, kNoPref, "privacy.reset", "Reset All Settings…",
     "Every setting here as Tavlo came. Your projects are not touched.", "reset", nullptr, nullptr},
    {kAbout, kRowKindValue, kOnAll, kNoPref, "about.version", "Version", nullptr, "version", nullptr, nullptr},
    {kAbout, kRowKindLink, kOnIPad, kNoPref, "about.whats-new", "What's New in Tavlo", nullptr, "help.whats-new",
     nullptr, nullptr},
    {kAbout, kRowKindNote, kOnAll, kNoPref, "about.studio", nullptr, "Made by Brennock, an independent studio in France.",
     nullptr, nullptr, nullptr},
    {kAbout, kRowKindNote, kOnAll, kNoPref, "about.licence", nullptr,
     "Tavlo is free software under the MIT licence; the games you export carry it in licenses.txt.", nullptr, nullptr,
     nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.website", maker::kDomain, nullptr, maker::kWebSite, nullptr, nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.help", "Help and Support", nullptr, maker::kHelp, nullptr, nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.contact", "Contact", maker::kMail, maker::kMailLink, nullptr,
     nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.bluesky", "Bluesky", maker::kSocialHandle, maker::kSocialProfile,
     nullptr, nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.terms", "Terms", nullptr, maker::kTerms, nullptr, nullptr},
    {kAbout, kRowKindLink, kOnAll, kNoPref, "about.privacy", "Privacy Policy", nullptr, maker::kPrivacy, nullptr,
     nullptr},
};

// Taken from the array itself, so the loops and bounds below follow the table when it changes.
constexpr uint32_t kRowTableCount = static_cast<uint32_t>(std::size(kRows));
// Adding or removing a row stops the build here until the number is changed. The comment on rowAt
// in settings_table.h states the same bound and has to change with it.
static_assert(kRowTableCount == 59, "the settings pages hold 59 rows");

// rowFind copies its text into a buffer of this size, so longer texts are cut.
constexpr uint32_t kRowFindCapacity = 96;

}  // namespace

// Counts the Account section too, so a loop over all sections still has to ask sectionOn which of
// them to show.
uint32_t sectionCount() { return kSectionCount; }

// The fallback keeps the reference valid for any index, but it also hides a bad one: index 9 reads
// as the AI section. A caller for whom that matters compares with sectionCount() first.
const SectionDef& sectionAt(uint32_t index) { return kSections[index < kSectionCount ? index : 0]; }

uint32_t sectionFind(const char* key) {
  if (!key) return kNotFound;
  for (uint32_t i = 0; i < kSectionCount; ++i) {
    // The comparison is case-sensitive. "account" is found like the other keys, so a match says
    // that the section exists, not that it is shown.
    if (std::strcmp(kSections[i].key, key) == 0) return i;
  }
  return kNotFound;
}

bool sectionOn(uint32_t index, uint32_t platform) {
  // The platform is checked before the shift below, because shifting by the width of the type or
  // more is undefined in C++.
  if (index >= kSectionCount || index == kAccount || platform >= kPlatformCount) return false;
  // Moves the platform's bit down to bit 0. The AI section has mask 3: for platform 1, 3 >> 1 is 1
  // and the section is on; for platform 2, 3 >> 2 is 0 and it is off.
  return (kSections[index].platforms >> platform) & 1u;
}

uint32_t rowCount() { return kRowTableCount; }

// Row 0 is "account.younger", a note with neither label nor choices. Code that must tell a bad
// index from a real row compares with rowCount() first, as searchGroupOf does.
const RowDef& rowAt(uint32_t index) { return kRows[index < kRowTableCount ? index : 0]; }

uint32_t rowFind(const char* text) {
  if (!text || !text[0]) return kNotFound;
  // A copy is needed because the "#" is overwritten below and the caller's text is const. Cutting
  // cannot produce a false match: the ids in the table are all far shorter than the 95 characters
  // kept.
  char id[kRowFindCapacity];
  std::strncpy(id, text, kRowFindCapacity - 1);
  // strncpy writes no terminator when the text has 95 characters or more, so the last byte is set
  // here before strchr and strcmp read the buffer.
  id[kRowFindCapacity - 1] = '\0';
  // A link may write the section and row apart with "#" (settings#row).
  if (char* hash = std::strchr(id, '#')) *hash = '.';
  for (uint32_t i = 0; i < kRowTableCount; ++i) {
    // "general#tips" has become "general.tips" by now and matches that button. "general.projects"
    // is the id of a heading and gives kNotFound. The first match wins and no platform is asked,
    // so "ai.claude-code" gives the Mac twin, which stands first.
    if (kRows[i].kind != kRowKindHeading && std::strcmp(kRows[i].id, id) == 0) return i;
  }
  return kNotFound;
}

bool rowOn(uint32_t row, uint32_t platform) {
  // The range test comes first and guards the shift. "account.younger" shows why the section must
  // be asked as well: its own mask holds the Mac bit, yet its section is never on.
  return platform < kPlatformCount && ((rowAt(row).platforms >> platform) & 1u);
}

uint32_t choiceCount(uint32_t row) {
  // Null for rows without choices, which makes the count 0; an index out of range also gives 0,
  // because row 0 has none. "editor.indent" gives 2, as the closing null is not counted.
  const char* const* choices = rowAt(row).choices;
  uint32_t n = 0;
  while (choices && choices[n]) ++n;
  return n;
}

}  // namespace tvu::prefs
