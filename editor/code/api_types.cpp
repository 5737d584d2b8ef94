// The member tables of the engine types that member completion offers, the
// top-level rows of name completion, and the fixed value lists.
#include <mutex>

#include "editor/code/api_table.h"

namespace tvu::code {
namespace {

// Short names keep the tables below to one line per member. They live in the unnamed namespace, so
// they don't leak out of this source file.
constexpr MemberKind M = MemberKind::method;
constexpr MemberKind P = MemberKind::property;

// Makes property rows that insert their own name and have no doc. The views are stored without
// copying the characters, so the names passed in must outlive the table, as string literals do. A
// doc is added afterwards by index where one is wanted.
std::vector<ApiMember> props(std::initializer_list<std::string_view> names) {
  std::vector<ApiMember> out;
  for (std::string_view n : names) out.push_back({n, P, n, ""});
  return out;
}

// Builds the table in a fixed order, one push per type. Several steps edit the type just added
// through t.back(), so a new type must not be pushed between a type and its follow-up lines.
std::vector<ApiType> build_types() {
  std::vector<ApiType> t;
  // The third field is what completion types in. Properties insert the bare name, while a method
  // that takes arguments ends in an open "(", so "tween(" leaves the caret where the first
  // argument goes.
  t.push_back({"Entity",
               {{"x", P, "x", "Horizontal position, in pixels."},
                {"y", P, "y", "Vertical position, in pixels; y grows downward."},
                {"rotation", P, "rotation", ""},
                {"scale", P, "scale", ""},
                {"sprite", P, "sprite", "The Sprite drawn for this entity."},
                {"color", P, "color", ""},
                {"visible", P, "visible", ""},
                {"layer", P, "layer", "Draw order: higher layers draw on top."},
                {"name", P, "name", ""},
                {"parent", P, "parent", ""},
                {"children", P, "children", ""},
                {"body", P, "body", ""},
                {"map", P, "map", ""},
                {"camera", P, "camera", ""},
                {"sound", P, "sound", ""},
                {"music", P, "music", ""},
                {"mesh", P, "mesh", ""},
                {"text", P, "text", ""},
                {"tweens", P, "tweens", ""},
                {"animations", P, "animations", ""},
                {"tween", M, "tween(", "Moves a field toward a value over time."},
                {"animate", M, "animate(", "Oscillates or spins a field until cancelled."},
                {"has", M, "has(", "True when the entity has that component."},
                {"all", M, "all(", "Every descendant that has all of these components."}}});
  // These docs also reach the signature entries: english_doc looks up the owner "World" here and
  // takes the doc of the member with the entry's name. Renaming a method here but not in the
  // stored rows would leave its signature without a doc.
  t.push_back({"World",
               {{"spawn", M, "spawn(", "Creates an entity with the components given by name."},
                {"destroy", M, "destroy(", "Removes an entity from the world."},
                {"all", M, "all(", "Every entity that has all of these components."},
                {"get", M, "get(", "The entity with this name."},
                {"near", M, "near(", "Entities within a radius of a point, nearest first."},
                {"pick", M, "pick(", "Entities under a point or a rectangle on screen, topmost first."}}});
  t.push_back({"Input", props({"keyboard", "mouse", "touches", "gamepads"})});
  t.push_back({"Keyboard", props({"text", "down", "pressed", "released", "frames"})});
  t.push_back({"Mouse", props({"present", "pos", "delta", "left", "right", "middle"})});
  // Index 1 is "pos" in the list just above. Reordering that list would move the doc to another
  // member without an error, so the two lines must change together.
  t.back().members[1].doc = "Where the pointer is, in game pixels.";
  t.push_back({"MouseButton",
               {{"down", P, "down", "True while the button is held."},
                {"pressed", P, "pressed", "True on the frame the button goes down."},
                {"released", P, "released", "True on the frame the button comes up."},
                {"value", P, "value", ""},
                {"frames", P, "frames", "How many frames the button has been held."},
                {"start_pos", P, "start_pos", "Where the pointer was when the button went down."}}});
  t.push_back({"Touches", props({"present", "count"})});
  t.push_back({"Gamepads", props({"connected", "left_stick", "right_stick", "a", "b", "x", "y", "start", "back",
                                  "lb", "rb", "lt", "rt", "up", "down", "left", "right"})});
  t.push_back({"Screen",
               {{"width", P, "width", "The game's width in pixels."},
                {"height", P, "height", "The game's height in pixels."}}});
  t.push_back({"Time", props({"frame", "fps", "dt", "t"})});
  // Index 0 is "frame", the first name passed to props.
  t.back().members[0].doc = "The number of the current frame.";
  // random() inserts both parentheses because its signature has no parameters; the other five take
  // arguments and leave the call open.
  t.push_back({"Random",
               {{"seed", M, "seed(", "Seeds the generator, for the same numbers on every run."},
                {"random", M, "random()", "A number from 0 up to, but not including, 1."},
                {"randint", M, "randint(", "A whole number from a to b, both included."},
                {"choice", M, "choice(", "One item of a list, at random."},
                {"uniform", M, "uniform(", "A number from a to b, at random."},
                {"shuffle", M, "shuffle(", "Shuffles a list in place."}}});
  t.push_back({"Camera",
               {{"zoom", P, "zoom", ""},
                {"shake", M, "shake(", "Shakes the view; the duration is in frames."},
                {"flash", M, "flash(", "Flashes the view with a colour; the duration is in frames."}}});
  t.push_back({"Render", props({"enabled", "bloom", "scanlines", "curvature", "vignette", "aberration"})});
  t.push_back({"Draw",
               {{"line", M, "line(", "Draws a line, for this frame."},
                {"polyline", M, "polyline(", "Draws a connected path, for this frame."},
                {"rect", M, "rect(", "Draws a rectangle, for this frame."},
                {"triangle", M, "triangle(", "Draws a triangle, for this frame."},
                {"circle", M, "circle(", "Draws a circle, for this frame."}}});
  t.push_back({"RenderEffect", props({"enabled", "intensity"})});
  t.push_back({"GridBody", props({"move", "tag", "mask", "pos", "size"})});
  t.push_back({"GridMap",
               {{"active", P, "active", ""},
                {"set", M, "set(", "Sets the tile in a cell."},
                {"hit", M, "hit(", "True when a box overlaps a tile."},
                {"get", M, "get(", ""},
                {"things", M, "things()", ""},
                {"wrap_x", P, "wrap_x", ""},
                {"wrap_y", P, "wrap_y", ""},
                {"rows", P, "rows", ""},
                {"columns", P, "columns", ""}}});
  t.push_back({"Sound", props({"loop", "volume", "pan", "time", "delay", "pitch", "duration", "finished"})});
  // Index 7 is "finished", the last of the eight names above. Removing a name from that list would
  // make this write run past the end.
  t.back().members[7].doc = "True once the sound has played to its end.";
  t.push_back({"Music", props({"loop", "volume", "pan", "time", "duration", "finished", "channels", "beat", "bar",
                               "phase", "beats_per_bar", "frames_to_beat", "tempo", "bpm"})});
  t.push_back({"MusicChannel", props({"index", "volume"})});
  t.push_back({"Mesh", props({"points", "vertices", "indices", "visible", "mode"})});
  // props makes properties only, so the two methods are added after it. count() takes nothing and
  // is inserted closed, unlike set_vertex, which needs its arguments.
  t.back().members.push_back({"set_vertex", M, "set_vertex(", "Moves one vertex."});
  t.back().members.push_back({"count", M, "count()", "How many vertices the mesh has."});
  t.push_back({"TextComponent", props({"content", "color", "align", "font"})});
  // Index 0 is "content"; the other three members keep an empty doc.
  t.back().members[0].doc = "The text shown.";
  t.push_back({"Tweens", {{"cancel", M, "cancel(", "Stops the tweens: one property's, or all of them."}}});
  t.push_back({"Animations", {{"cancel", M, "cancel(", "Stops the animations: one property's, or all of them."}}});
  // The loop appends to Animations, the last type pushed, and leaves its method cancel in front.
  // The views stay valid after the loop because they refer to string literals, not to the
  // temporary list.
  for (std::string_view p : {"name", "frame", "playing", "finished"}) t.back().members.push_back({p, P, p, ""});
  return t;
}

// These three numbers must agree with the ones the declaration of CompletionGlobal gives for its
// kind field, which is a plain byte, so the compiler would not notice a mismatch.
constexpr uint8_t kModule = 2;
constexpr uint8_t kType = 3;
constexpr uint8_t kKeyword = 4;

}  // namespace

// The table is a local static that callers see as const, so its elements never move. That is what
// lets api_type_named hand out a pointer into it that stays valid.
const std::vector<ApiType>& api_types() {
  static const std::vector<ApiType> types = build_types();
  return types;
}

// Compares names exactly, so "World" is found but "world", the module name in the completion rows,
// is not. Callers have to handle null, as english_doc does for an unknown owner.
const ApiType* api_type_named(std::string_view name) {
  for (const ApiType& type : api_types()) {
    if (type.name == name) return &type;
  }
  return nullptr;
}

// Besides feeding completion, these rows hold the docs of the constructors: english_doc searches
// them by name when an entry has no owner. Types that have a constructor row among the stored
// signatures insert "Name(", while Entity, Camera and GridBody have none and insert the bare name.
// The order here is the order callers receive.
const std::vector<CompletionGlobal>& completion_globals() {
  static const std::vector<CompletionGlobal> rows = {
      {"world", kModule, "world", "The entities of the game: spawn, find and destroy them."},
      {"input", kModule, "input", "Keyboard, mouse, touches and gamepads."},
      {"screen", kModule, "screen", "The game's size in pixels."},
      {"time", kModule, "time", "The frame count and the time since the game started."},
      {"random", kModule, "random", "Random numbers."},
      {"render", kModule, "render", "Post effects: bloom, scanlines, curvature, vignette, aberration."},
      {"draw", kModule, "draw", "Immediate drawing, for one frame."},
      {"Entity", kType, "Entity", ""},
      {"Camera", kType, "Camera", ""},
      {"GridBody", kType, "GridBody", ""},
      {"GridMap", kType, "GridMap(", "A grid of tiles, from a tilemap or set in code."},
      {"Sprite", kType, "Sprite(", "An image, or a tile of one, from the project's assets."},
      {"Sound", kType, "Sound(", "A sound effect from the project's assets."},
      {"Music", kType, "Music(", "A music track from the project's assets."},
      {"Mesh", kType, "Mesh(", "Triangles or quads, flat or textured with an image."},
      {"Text", kType, "Text(", "A text label, to attach to an entity."},
      {"Color", kType, "Color(", "A colour from red, green, blue and alpha, 0 to 1 each."},
      {"Rect", kType, "Rect(", "A rectangle, to attach to an entity as its shape."},
      {"Triangle", kType, "Triangle(", "A triangle through three points, to attach to an entity as its shape."},
      {"Circle", kType, "Circle(", "A circle, to attach to an entity as its shape."},
      {"Line", kType, "Line(", "A straight line, to attach to an entity as its shape."},
      {"Polyline", kType, "Polyline(", "Connected segments, to attach to an entity as their shape."},
      {"True", kKeyword, "True", ""},
      {"False", kKeyword, "False", ""},
      {"None", kKeyword, "None", ""},
  };
  return rows;
}

// "linear" is also the default that the signature text of Entity.tween gives for ease, so the
// spelling in both places should stay the same.
const std::vector<std::string>& easing_names() {
  static const std::vector<std::string> names = {
      "linear",     "in_quad",     "out_quad",        "in_out_quad", "in_cubic",   "out_cubic",    "in_out_cubic",
      "in_expo",    "in_out_expo", "out_expo",        "in_back",     "out_back",   "in_out_back",  "in_elastic",
      "out_elastic", "in_out_elastic", "in_bounce",   "out_bounce",  "in_out_bounce"};
  return names;
}

// This is not a subset of Entity's member table: x, y and rotation appear there, but sx, sy, r, g,
// b and alpha do not, and zoom is listed under Camera. Deriving the list from the members would
// therefore lose names.
const std::vector<std::string>& tween_properties() {
  static const std::vector<std::string> names = {"x", "y", "rotation", "sx", "sy", "r", "g", "b", "alpha", "zoom"};
  return names;
}

// "left" is the default of align in the Text signature. These are bare words without quotes,
// unlike the rows asset_values makes, which are quoted already.
const std::vector<std::string>& align_values() {
  static const std::vector<std::string> names = {"left", "center", "right"};
  return names;
}

// Each of these is also a property in Entity's member table under the same spelling, so a renamed
// component has to change in both places.
const std::vector<std::string>& builtin_components() {
  static const std::vector<std::string> names = {"sprite", "body", "camera", "sound", "music", "map"};
  return names;
}

}  // namespace tvu::code
