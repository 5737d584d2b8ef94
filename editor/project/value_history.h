// The running script's module globals over the frames the snapshot history keeps:
// for every global the frames at which its value changed and the value it took,
// held as a tree of shared nodes so that an unchanged value, or an unchanged part of
// a large list or dictionary, costs nothing from one frame to the next. The
// inspector lists the values at the frame shown, the time line marks the changes.
// The session records into it with every snapshot it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavlo_script {
class VM;
struct Value;
}  // namespace tavlo_script

namespace tvu::game {

struct VNode;

// One recorded value: a kind and a 64-bit payload.
struct VSlot {
  enum Kind : uint8_t { kNone = 0, kBool = 1, kInt = 2, kFloat = 3, kVec2 = 4, kEntity = 5, kNode = 6, kCycle = 7 };
  uint8_t kind = kNone;
  uint64_t payload = 0;  // truth byte, int, double bits, two float bits, index | generation << 32, node

  VNode* node() const { return kind == kNode ? reinterpret_cast<VNode*>(payload) : nullptr; }
  bool same(const VSlot& other) const;
};

// One recorded heap value, shared by reference count.
struct VNode {
  enum Kind : uint8_t { kStr, kBytes, kList, kTuple, kDict, kSet, kEngine, kFunction, kOther };
  Kind kind = kOther;
  int32_t refs = 0;     // change entries, last values and slots of other nodes
  uint32_t count = 0;   // items of a container, type id of an engine value, function number
  uint64_t object = 0;  // identity of the script object it was made from
  std::string text;     // str bytes; str() of bytes and others; engine type name; signature
  std::string data;     // bytes content, engine payload
  std::vector<VSlot> slots;  // items; a dict holds key, value, key, value ...

  // An estimate of the memory the node takes.
  uint64_t size() const;
};

class ValueHistory {
 public:
  static constexpr uint32_t kFrames = 300;
  // A value whose new nodes take more than this in one frame is not stored.
  static constexpr uint64_t kTooBigBytes = 1048576;
  // Containers nested deeper than this are written "…".
  static constexpr uint32_t kReprDepth = 32;

  enum ChangeFlag : uint8_t { kGone = 1, kTooBig = 2, kLate = 4 };

  struct Change {
    uint32_t frame = 0;
    VSlot slot;
    uint8_t flags = 0;
  };

  struct Name {
    std::string name;  // module, a point, the global
    std::vector<Change> changes;
    VSlot lastSlot;
    uint32_t lastSeen = 0;
    uint8_t isFunction = 0;
  };

  struct Frame {
    uint32_t frame = 0;
    uint8_t used = 0;
    uint64_t bytes = 0;             // added in that frame
    std::vector<uint32_t> changed;  // name indices that got an entry
  };

  struct Row {
    const Name* name = nullptr;
    VSlot slot;
    uint8_t changed = 0;
    uint8_t isFunction = 0;
    uint8_t tooBig = 0;
  };

  ValueHistory() = default;
  ~ValueHistory() { clear(); }
  ValueHistory(const ValueHistory&) = delete;
  ValueHistory& operator=(const ValueHistory&) = delete;

  void clear();
  void record(const tavlo_script::VM& vm, uint32_t frame);
  void dropBefore(uint32_t frame);

  bool valuesAt(uint32_t frame, std::vector<Row>& rows) const;
  bool valueAt(std::string_view name, uint32_t frame, VSlot* slot, bool* changed = nullptr) const;
  int64_t valueChange(std::string_view name, uint32_t frame, int32_t direction) const;
  std::vector<uint32_t> changesOf(std::string_view name, uint32_t from, uint32_t to) const;
  std::string repr(const VSlot& slot, uint32_t limit) const;
  std::string kindName(const VSlot& slot) const;
  uint64_t bytesOf(uint32_t frame) const;
  // The change entry in force for the name at the frame, or null.
  const Change* at(std::string_view name, uint32_t frame) const;

  VNode* make(VNode::Kind kind, uint64_t object);
  void retain(const VSlot& slot);
  void release(const VSlot& slot);
  void releaseNode(VNode* node);

  const tavlo_script::VM* vm = nullptr;  // set only during `record`
  std::vector<Name> names;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> nameIndex;
  std::array<Frame, kFrames> frames{};
  struct Seen {
    VNode* node = nullptr;  // null while the container is being recorded
  };
  std::unordered_map<uint64_t, Seen> seen;
  uint64_t totalBytes = 0;
  uint64_t frameBytes = 0;
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t startFrame = 0;
  uint8_t valid = 0;
  double lastDuration = 0;

 private:
  const Change* inForce(const Name& name, uint32_t frame) const;
  bool counts(const Change& change) const;
  bool changedAt(const Change& change, uint32_t frame) const;
  void append(uint32_t index, uint32_t frame, VSlot slot, uint8_t flags);
  void recordOne(std::string_view name, const tavlo_script::Value& value, uint32_t frame);
  VSlot capture(const tavlo_script::Value& value, const VSlot& previous, uint32_t depth);
  void addNew(VNode* node);
  void reprInto(const VSlot& slot, uint32_t limit, uint32_t depth, std::string& out) const;
};

}  // namespace tvu::game
