// Building a View's frame: retained layers rebuilt only when their key or clip
// changed, volatile layers rebuilt every frame, and the TVUFrame record the
// host draws and reads its requests from.
#include <cstring>
#include <new>

#include "editor/base/text_hash.h"
#include "editor/kit/view.h"

namespace tvu {
namespace {

// Capacity of the first block; appendFrameLayer doubles it whenever the array is full, so one
// frame's capacity goes 16, 32, 64.
constexpr uint32_t kFirstFrameLayers = 16;
// Mixed into a volatile layer's key beside the frame counter, so no two frames share it.
constexpr uint64_t kVolatileKeySalt = 0x5EED;

}  // namespace

// Returns a zeroed entry at the end of the frame's array. Growing copies the entries into a new
// arena block, so a reference from an earlier call may point at the abandoned block; later changes
// must go through frameLayers by index.
View::FrameLayer& View::appendFrameLayer() {
  if (frameLayerCount == frameLayerCapacity) {
    const uint32_t grown = frameLayerCapacity ? frameLayerCapacity * 2 : kFirstFrameLayers;
    auto* block = static_cast<FrameLayer*>(arena.alloc(uint64_t{grown} * sizeof(FrameLayer), alignof(FrameLayer)));
    if (frameLayerCount) std::memcpy(block, frameLayers, frameLayerCount * sizeof(FrameLayer));
    frameLayers = block;
    frameLayerCapacity = grown;
  }
  FrameLayer& entry = frameLayers[frameLayerCount++];
  std::memset(&entry, 0, sizeof entry);
  return entry;
}

// Finds or creates the layer with this id and appends it to the frame. When the hashed key or the
// clip differs from last time, the commands are cleared and `fresh` becomes true, and the caller
// has to record them again. Otherwise the buffer still holds the earlier commands and must be left
// as it is.
CommandBuffer& View::retained(uint32_t id, uint64_t key, uint32_t flags, const float* clip, bool* fresh) {
  // Everything every view draws with is part of every key.
  uint64_t h = kFnvOffsetBasis;
  hashBytes(&h, &key, sizeof key);
  hashBytes(&h, &dark, 1);
  hashBytes(&h, &touch, 1);
  hashBytes(&h, &textMetricsSeen, 4);
  hashBytes(&h, &themeSeen, 4);
  hashBytes(&h, &prefsSeen, 4);
  // A null clip stands for the whole view, so resizing the view also rebuilds the layers that pass
  // none.
  const float whole[4] = {0, 0, width, height};
  if (!clip) clip = whole;

  RetainedLayer* layer = nullptr;
  for (uint32_t i = 0; i < layers.count && !layer; ++i) {
    if (layers[i]->id == id) layer = layers[i];
  }
  bool rebuild = true;
  if (!layer) {
    // Retained layers come from the allocator, not the arena, because their commands must outlive
    // the arena reset of each frame.
    void* block = allocator->alloc(allocator->user, sizeof(RetainedLayer), alignof(RetainedLayer));
    if (!block) allocationFailed("retained layer");
    layer = new (block) RetainedLayer{};
    layer->id = id;
    layer->commands.init(allocator);
    layers.push(layer);
  } else {
    rebuild = layer->key != h || std::memcmp(layer->clip, clip, sizeof layer->clip) != 0;
  }
  if (rebuild) {
    layer->key = h;
    layer->generation += 1;
    layer->commands.clear();
  }
  if (fresh) *fresh = rebuild;
  // The volatile flag is never stored on the retained layer; volatileLayer sets it on the frame's
  // entry alone.
  layer->flags = flags & ~uint32_t{TVU_LAYER_VOLATILE};
  std::memcpy(layer->clip, clip, sizeof layer->clip);
  layer->used = 1;

  FrameLayer& entry = appendFrameLayer();
  entry.buffer = &layer->commands;
  entry.id = id;
  entry.generation = layer->generation;
  entry.flags = layer->flags;
  std::memcpy(entry.clip, clip, sizeof entry.clip);
  return layer->commands;
}

// The frame counter in the key's upper half makes the key new in each frame: counter 3 gives
// 0x300005EED, counter 4 gives 0x400005EED. A second call with the same id and clip in one frame
// gets the same key, so it does not clear what the first recorded.
CommandBuffer& View::volatileLayer(uint32_t id, uint32_t flags, const float* clip) {
  bool fresh = false;
  CommandBuffer& buffer = retained(id, (uint64_t{frameCounter} << 32) + kVolatileKeySalt, flags, clip, &fresh);
  frameLayers[frameLayerCount - 1].flags |= TVU_LAYER_VOLATILE;
  return buffer;
}

// Reaches only entries already appended in this frame, so it must follow the retained or
// volatileLayer call for the id. The offset is not part of the key, so moving a layer does not
// rebuild its commands.
void View::setLayerOffset(uint32_t id, float x, float y) {
  for (uint32_t i = 0; i < frameLayerCount; ++i) {
    if (frameLayers[i].id != id) continue;
    frameLayers[i].offsetX = x;
    frameLayers[i].offsetY = y;
  }
}

TVUFrame* View::buildFrame(double now) {
  // Scroll and layout are brought up to date first, so build works with the position that belongs
  // to `now`.
  stepScroll(now);
  ensureLayout();
  arena.reset();
  // The array lived in the arena that was just reset. Pointer, count and capacity go together, or
  // appendFrameLayer would write into the old block.
  frameLayers = nullptr;
  frameLayerCount = 0;
  frameLayerCapacity = 0;
  frameCounter += 1;
  for (uint32_t i = 0; i < layers.count; ++i) layers[i]->used = 0;

  build(now);

  // The extra byte keeps the request above zero when the frame has no layers. The array lasts
  // until the next buildFrame resets the arena.
  auto* packed = static_cast<TVULayer*>(arena.alloc(uint64_t{frameLayerCount} * sizeof(TVULayer) + 1, 8));
  for (uint32_t i = 0; i < frameLayerCount; ++i) {
    const FrameLayer& e = frameLayers[i];
    TVULayer& l = packed[i];
    std::memset(&l, 0, sizeof l);
    l.id = e.id;
    l.generation = e.generation;
    l.flags = e.flags;
    l.command_count = e.buffer->count;
    l.origin_tick = e.originTick;
    l.clip_x = e.clip[0];
    l.clip_y = e.clip[1];
    l.clip_w = e.clip[2];
    l.clip_h = e.clip[3];
    l.commands = e.buffer->commands;
    l.text = e.buffer->text.data;
    l.text_length = e.buffer->text.count;
    l.offset_x = e.offsetX;
    l.offset_y = e.offsetY;
  }

  frame.layers = packed;
  frame.layer_count = frameLayerCount;
  frame.cursor = cursor;
  frame.background = background ? background : theme->ground;
  frame.scroll_tick = 0;
  frame.pixels_per_tick = 1.0;
  frame.timeline_x = 0;
  frame.scroll_y = scrollY;
  frame.width = width;
  frame.height = height;
  frame.menu_serial = menuSerial;
  frame.menu_count = menuRows.count;
  frame.menu_items = menuRows.data;
  frame.menu_x = menuPoint[0];
  frame.menu_y = menuPoint[1];
  frame.field_serial = fieldSerial;
  frame.field_x = fieldRect[0];
  // A scrolling field is stored in content coordinates: asked for at y 40 with scrollY 100 it is
  // kept as 140, and at scrollY 120 it is reported at 20.
  frame.field_y = fieldRect[1] - (fieldScrolls ? scrollY : 0);
  frame.field_w = fieldRect[2] - fieldRect[0];
  frame.field_h = fieldRect[3] - fieldRect[1];
  frame.field_text = fieldText.data;
  frame.field_label = fieldLabel.data;
  frame.field_flags = fieldFlags;
  frame.open_serial = openSerial;
  frame.open_kind = openKind;
  frame.open_name = openName.data;
  frame.open_target = openTarget.data;
  // Cleared last, so whatever build marked dirty counts as covered by this frame.
  dirty = 0;
  return &frame;
}

}  // namespace tvu
