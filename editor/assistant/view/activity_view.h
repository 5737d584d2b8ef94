// tvu::mcp::ActivityView, the Assistant pane (view kind 82): what every AI
// app working in the project is doing, as the host hands it in one JSON text,
// and the person's presses (Stop, Revert, Accept, Reject) queued as action
// texts for the host. The pane only draws and reports; it never calls the tool
// server. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/kit/view.h"

namespace tvu::mcp {

class ActivityView : public View {
 public:
  struct Step {
    std::string text;
    double at = 0;  // seconds since 1970
    bool refused = false;
    uint32_t change = 0;  // 0 when the call wrote nothing
  };
  struct Change {
    uint32_t change = 0;
    std::string title;  // read but not shown
    std::string summary;
    double at = 0;
    bool reverted = false;
    bool byPerson = false;
    uint32_t reverts = 0;  // the change a take-back undid; 0 for an ordinary entry
  };
  struct Proposal {
    uint32_t proposal = 0;
    std::string summary;
    std::string state;  // "waiting", "accepted" or "rejected"
    double at = 0;
    bool stale = false;
  };
  struct Session {
    uint32_t session = 0;  // the host's number of the client session
    std::string client;    // the id the client reported, shown through clientName and clientApp
    std::string state;     // "working", "stopped", "gone"; any other word is a quiet session
    std::vector<Step> steps;
    std::vector<Change> changes;
    std::vector<Proposal> proposals;
  };

  enum ItemKind : uint8_t { kItemText = 0, kItemDot = 1, kItemCard = 2, kItemButton = 3, kItemStrike = 4, kItemDivider = 5 };
  enum Ink : uint8_t { kInkText = 0, kInkSecondary = 1, kInkTertiary = 2, kInkMark = 3 };
  // The role of a text item in the bold label type, which has no TypeRole of its own.
  static constexpr uint8_t kRoleBold = 255;

  // One entry of the draw list.
  struct Item {
    uint8_t kind = kItemText;
    uint8_t role = 0;  // the kit TypeRole of a text, or kRoleBold
    uint8_t ink = kInkText;
    // A text's start and baseline, with in x1 the edge it is clipped at (0 none);
    // otherwise a rectangle.
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    std::string text;
    int32_t target = -1;  // a button's target index
    uint8_t buttonKind = 0;
  };

  // Action words of the button targets (a target's data[0]).
  enum Action : uint32_t { kActStop = 1, kActRevert = 2, kActAccept = 3, kActReject = 4 };
  // What a button asks for, with the whole numbers: a target's data[1] indexes
  // these, so a change numbered 65,536 or more is still named right.
  struct Press {
    uint32_t action = 0;
    uint32_t session = 0;
    uint32_t number = 0;  // the change or proposal; unused by Stop
  };

  // A waiting change's card from the last layout, for the reveal.
  struct WaitingCard {
    uint64_t key;
    float top;
    float bottom;
  };

  ~ActivityView() override;

  // Takes the host's {"sessions": [...]} text; false (and nothing changes) when
  // it does not parse or "sessions" is missing or not an array.
  bool set(const char* json, size_t length);
  // The oldest waiting action text, removed; false when there is none.
  bool takeAction(std::string* out);

  void layout() override;
  void build(double now) override;
  bool activate(const Target& target, uint32_t how) override;
  const char* accessName() const override;

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular;}
  // The key of a waiting card: the proposal in the low half, the session in the high.
  static uint64_t waitingKey(uint32_t session, uint32_t proposal) {
    return (static_cast<uint64_t>(session) << 32) | proposal;
  }

  std::vector<Session> sessions;
  std::deque<std::string> actions;  // waiting for the host, oldest first
  std::vector<Item> items;          // rebuilt by every layout
  uint32_t generation = 0;          // raised by every accepted text
  std::vector<uint64_t> waitingSeen;  // the waiting cards of the last layout
  std::vector<Press> presses;       // the buttons' whole numbers, made at layout

 private:
  struct Metrics;
  void layoutEmpty(const kit::Painter& p);
  float layoutSession(const kit::Painter& p, const Metrics& m, size_t index, float y,
                      std::vector<WaitingCard>* cards);
  float layoutHead(const kit::Painter& p, const Metrics& m, size_t index, int32_t group, float y);
  float layoutWaiting(const kit::Painter& p, const Metrics& m, const Session& s, const Proposal& proposal,
                      int32_t group, float y, std::vector<WaitingCard>* cards);
  float layoutChange(const kit::Painter& p, const Metrics& m, const Session& s, const Change& change, int32_t group,
                     float y);
  void reveal(const std::vector<WaitingCard>& cards);
  // Adds a text block's lines as items and gives its height.
  float block(const kit::Painter& p, kit::TypeRole role, uint8_t ink, const std::string& text, float left,
              float right, float top);
  int32_t addTarget(int32_t parent, uint32_t role, const std::string& name, const std::string& label, float x0,
                    float y0, float x1, float y1, uint32_t actions);
  int32_t addButton(int32_t parent, const std::string& name, const std::string& label, kit::ButtonKind kind,
                    const char* text, float x0, float y0, float x1, float y1, const Press& press);
};

}  // namespace tvu::mcp
