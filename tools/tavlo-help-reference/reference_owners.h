// Where the reference documents each row of the engine interface table: the
// receiver kinds with the name the code editor passes as owner and the symbol
// of the page whose headings hold their members. The page writer and the
// shipped-help test read this one table.
#pragma once

#include <string_view>

#include "script/bridge/native_entry.h"

namespace tavlo_help_reference {

struct ReceiverPage {
  tavlo_script::Receiver receiver;
  std::string_view owner;   // what callers pass as module to the reference lookup
  std::string_view symbol;  // the symbol of the page documenting the members
  std::string_view section; // the heading above the members on that page
  std::string_view prefix;  // written before each member's name in its heading
};

inline constexpr ReceiverPage kReceiverPages[] = {
    {tavlo_script::Receiver::entity, "Entity", "tavlo.Entity", "Properties", ""},
    {tavlo_script::Receiver::tweens, "Tweens", "tavlo.Entity", "Tweens and animations", "entity.tweens."},
    {tavlo_script::Receiver::animations, "Animations", "tavlo.Entity", "Tweens and animations", "entity.animations."},
    {tavlo_script::Receiver::sound, "Sound", "tavlo.Sound", "Component properties", ""},
    {tavlo_script::Receiver::music, "Music", "tavlo.Music", "Component properties", ""},
    {tavlo_script::Receiver::channel, "MusicChannel", "tavlo.Music", "Channels", "channel."},
    {tavlo_script::Receiver::camera, "Camera", "tavlo.Camera", "Component properties", ""},
    {tavlo_script::Receiver::text, "TextComponent", "tavlo.Text", "Component properties", ""},
    {tavlo_script::Receiver::body, "GridBody", "tavlo.GridBody", "Component properties", ""},
    {tavlo_script::Receiver::map, "GridMap", "tavlo.GridMap", "Component properties", ""},
    {tavlo_script::Receiver::animation, "Animation", "tavlo.Animation", "Properties", ""},
    {tavlo_script::Receiver::tile_hit, "TileHit", "tavlo.TileHit", "Properties", ""},
    {tavlo_script::Receiver::render_effect, "RenderEffect", "tavlo.render", "Effect settings", "effect."},
    {tavlo_script::Receiver::keyboard, "Keyboard", "tavlo.input.keyboard", "Properties", "input.keyboard."},
    {tavlo_script::Receiver::mouse, "Mouse", "tavlo.input.mouse", "Properties", "input.mouse."},
    {tavlo_script::Receiver::button, "MouseButton", "tavlo.input.mouse", "Buttons", "button."},
    {tavlo_script::Receiver::touches, "Touches", "tavlo.input.touches", "Properties", "touch."},
    {tavlo_script::Receiver::gamepads, "Gamepads", "tavlo.input.gamepads", "Properties", "pad."},
    {tavlo_script::Receiver::float_buffer, "FloatBuffer", "tavlo.FloatBuffer", "Methods", ""},
    {tavlo_script::Receiver::int_buffer, "IntBuffer", "tavlo.IntBuffer", "Methods", ""},
    {tavlo_script::Receiver::mesh, "Mesh", "tavlo.Mesh", "Component properties", ""},
};

// Global names without a module that belong on a type's page.
struct LoosePage {
  std::string_view name;
  std::string_view owner;
};
inline constexpr LoosePage kLooseNames[] = {{"TRIANGLES", "Mesh"}, {"QUADS", "Mesh"}};

// The receiver's row, or null for the global receiver.
inline const ReceiverPage* receiverPage(tavlo_script::Receiver receiver) {
  for (const ReceiverPage& page : kReceiverPages) {
    if (page.receiver == receiver) return &page;
  }
  return nullptr;
}

// Whether a row is left out of the reference: hidden rows and placeholders.
inline bool undocumented(const tavlo_script::NativeEntry& row) {
  return row.has(tavlo_script::NativeFlags::hidden) || row.name.starts_with('<');
}

}  // namespace tavlo_help_reference
