// tvu::help::HelpView (view kind 70): the help browser of the help pane and the
// help window. It shows the contents of the help library, one help page, the
// results of a search or the project's read-me under a toolbar of Back,
// Forward, Contents and a search field; it keeps a back and forward history of
// places with their scroll offsets, follows links between pages and hands web
// and mail links to the host. The content is laid out into a flat list of
// drawing operations (the flows) and drawn into a retained layer.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/code/lexer.h"
#include "editor/home/library/help_library.h"
#include "editor/kit/view.h"

namespace tvu {
namespace game {
class Session;
}
}  // namespace tvu

namespace tvu::help {

// The words of the top bar's controls.
inline L10nLiteral contentsLabel = l10nLiteral("Contents");
inline L10nLiteral searchHelp = l10nLiteral("Search Help");
inline L10nLiteral cancelLabel = l10nLiteral("Cancel");

// The colour role of a drawing operation, resolved against the view's theme and
// the default code theme of its appearance when drawn.
enum class Ink : uint8_t {
  Text = 0,
  Secondary = 1,
  Tertiary = 2,
  Link = 3,
  Fill = 4,
  CodeGround = 5,
  Separator = 6,
  CodeToken = 7,
  CodeText = 8,
  Tint = 9,
  FillHover = 10,
};

class HelpView : public View {
 public:
  enum class Mode : uint8_t { Contents = 0, Page = 1, Search = 2, ReadMe = 3 };
  enum Action : uint32_t { Back = 1, Forward = 2, Contents = 3, Search = 4, ClearSearch = 5, Link = 6, Cancel = 7 };
  enum class Shape : uint8_t { Text = 0, Fill = 1, Outline = 2, Line = 3, Picture = 4 };

  struct Place {
    Mode mode = Mode::Contents;
    std::string page;
    std::string anchor;
    std::string query;
    float scroll = 0;
  };

  struct Op {
    Shape shape = Shape::Text;
    Ink ink = Ink::Text;
    uint8_t flags = 0;  // text flags: 2 centred, 4 right-aligned, 8 cut at x1
    uint8_t token = 0;  // code::TokenKind of a coloured code slice
    uint32_t font = 0;
    float size = 0;  // text size, corner radius or line width
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    int32_t link = -1;
    uint32_t pixels = 0;
  };

  struct FlowStyle {
    uint32_t font = 0;
    float size = 13;
    Ink ink = Ink::Text;
    uint8_t align = 0;  // 0 left, 1 centre, 2 right
    const std::vector<int32_t>* linkMap = nullptr;
  };

  // A unit the text setter breaks lines between.
  struct Piece {
    uint32_t run = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    float width = 0;
    float space = 0;
    bool lineBreak = false;
  };

  struct Picture {
    std::string key;
    TVUPixels pixels{};
    std::vector<uint32_t> data;
  };

  // Row links (contents entries, search hits) carry this target flag.
  static constexpr uint32_t kRowLink = 8;
  static constexpr uint32_t kToolbarLayer = 1;
  static constexpr uint32_t kContentLayer = 2;
  static constexpr uint32_t kIndicatorLayer = 3;
  // Decoded pictures kept before the cache starts again, by count and by pixels.
  static constexpr size_t kMaxPictures = 32;
  static constexpr uint64_t kMaxCachedPixels = uint64_t{64} * 1024 * 1024;
  // Read-me pictures come from project files: a larger side is not decoded.
  static constexpr int32_t kMaxReadMeSide = 4096;

  HelpView();
  ~HelpView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;

  // ---- navigation ----
  void open(std::string_view target);
  std::string current() const;
  bool go(int direction);
  void setQuery(std::string_view text);
  void closeBar();
  bool searchFits(const kit::Painter& p, float room) const;
  void openBarRects(const kit::Painter& p, float field[4], float cancel[4]) const;
  void hovered(int32_t* link, bool* row) const;
  // Shows a project's read-me; game supplies its pictures and may be null.
  void showReadMe(std::string_view text, game::Session* game);

  // ---- flows ----
  float measure(uint32_t font, float size, const char* text, uint32_t length);
  uint32_t addText(std::string_view text);
  int32_t addLink(std::string_view target);
  float flowRuns(const FlowStyle& style, const std::vector<Run>& runs, float x0, float x1, float y);
  void flowWords(std::string_view text, uint32_t font, float size, Ink ink, float x0, float x1, float* y);
  std::vector<std::string> entryLines(uint32_t font, float size, std::string_view text, float width);
  void flowContents(float x0, float x1, float* y);
  void flowSearch(float x0, float x1, float* y);
  void flowPage(const Page& page, float x0, float x1, float* y);
  uint32_t imageFor(const Page& page, std::string_view source, int32_t* width, int32_t* height);
  int32_t addStaticText(uint32_t kind, const char* name, std::string_view text, float x0, float y0, float x1,
                        float y1);
  void drawOps(CommandBuffer& commands, int32_t hoveredLink, bool row);

  // ---- the current place, laid out as a Place ----
  Mode mode = Mode::Contents;
  std::string page;
  std::string anchor;
  std::string query;
  float scroll = 0;

  std::vector<Place> back;
  std::vector<Place> forward;
  std::vector<Op> ops;
  std::string textPool;
  std::vector<std::string> links;
  std::map<std::string, float, std::less<>> anchors;
  uint32_t layoutGeneration = 0;
  float barHeight = 40;
  std::string scrollTarget;
  bool restoreScroll = false;
  float restoreOffset = 0;
  std::vector<Picture> pictures;
  uint32_t nextPictureId = 1;
  std::map<std::string, float, std::less<>> measureCache;
  Page readMe;
  std::map<std::string, std::vector<uint8_t>, std::less<>> readMePictures;
  uint32_t contentCounter = 0;
  bool editing = false;
  Place beforeSearch;
  bool compact = false;
  bool barOpen = false;

 private:
  Place place() const;
  void setPlace(const Place& p);
  kit::Painter measurer() const;
  void layoutToolbar();
  void codeToken(uint32_t size, float baseline, float bx, float right, std::string_view line, size_t from,
                 size_t to, Ink ink, uint8_t token);
  void textMetrics(uint32_t font, float size, float* ascent, float* descent) const;
  float flowTable(const Block& block, const std::vector<int32_t>& linkMap, float x0, float x1, float y);
  float flowCode(const Block& block, float x0, float x1, float y);
  void drawToolbar(CommandBuffer& commands);
};

// The read-me file names to try for a locale code, in order.
std::vector<std::string> readMeCandidates(const char* locale);
// The stored name of the project file whose name equals `wanted` with ASCII
// capitals read as small letters; empty for none or no game.
std::string findProjectFile(game::Session* game, std::string_view wanted);
// The stored name of the read-me to show for the locale, or empty.
std::string readMeName(game::Session* game, const char* locale);

}  // namespace tvu::help
