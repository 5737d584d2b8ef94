// The engine interface table, row by row. Consumers rely on the row order (the
// VM and the engine use row numbers as type identities and dispatch keys), so
// rows are only ever appended to, never moved.

#include <iterator>

#include "script/bridge/native_entry.h"

namespace tavlo_script {
namespace {

using R = Receiver;
using T = NativeType;

// Marks a row as readable. space() and make() set just this flag and call() takes it as its
// default, so it is mainly the prop() rows that spell it out. The rows without it are the mesh
// members "points", "vertices" and "indices".
constexpr std::uint8_t r = NativeFlags::read;
// Marks a row as writable. It stands alone on the mesh rows "points", "vertices" and "indices",
// which can be assigned but carry no read flag; the other writable rows use rw. Finding this flag
// on a row therefore does not imply that the row can be read.
constexpr std::uint8_t w = NativeFlags::write;
// Flags are joined with |, here and in rows such as r | hidden, so their bits must not overlap and
// each combination has to fit in eight bits. A property can be rw and yield a receiver as well:
// entity "text" can be assigned as a whole, and its members are looked up under R::text.
constexpr std::uint8_t rw = r | w;
// Carried by the two rows named "all", the global "world.all" and the entity method, both with
// counts from 0 to any_count. "world.near" and "world.pick" take a varying number of arguments
// too, but within fixed bounds, 3 to 19 and 2 to 18, and do not carry the flag.
constexpr std::uint8_t variadic = NativeFlags::variadic;
// Set on "world.spawn" and on the entity methods "tween" and "animate". Their keyword list is
// empty, just like that of "world.destroy", so this flag is what tells a row open to any keyword
// from a row that names none. All three have counts of 0 and 0, which leaves keywords as their
// only input.
constexpr std::uint8_t any_kw = NativeFlags::any_keywords;
// Set here on "<button>", "<tilehit>", the network functions and the four transport constants.
// "net" itself and properties such as "net.status" lack it in this table and get it only in the
// copy that NativeRegistry makes. Code that reads native_table() directly must not expect the flag
// on every network row.
constexpr std::uint8_t hidden = NativeFlags::hidden;
// A variadic row accepts every count a call can carry.
constexpr std::uint8_t any_count = 255;

// Builds a namespace row: a global name whose members are separate rows that repeat it as a dotted
// prefix. It yields R::global, which stands for no receiver, and that sends
// NativeRegistry::find_child to the child index: for parent 0, "world", and the name "spawn", the
// key {0, "spawn"} leads to row 10. Without the namespace row "world.spawn" would still be found
// by its full name, but it would have no parent to be indexed under.
constexpr NativeEntry space(std::string_view name, std::string_view doc) {
  // The values go in by position, in the same order in all four helpers: name, owning receiver,
  // kind, flags, smallest and largest argument count, keywords, doc, yielded receiver, result
  // type. R::global thus stands here twice with different meanings, first as the owner and then as
  // "yields no receiver". The two counts are neighbours of the same type, so swapping them would
  // still compile.
  return {name, R::global, NativeKind::namespace_, r, 0, 0, {}, doc, R::global, T::unknown};
}

// Builds a function row: a global function when `on` is R::global, otherwise a method of that
// receiver. `min` and `max` bound the argument count. `keywords` is a comma-separated list without
// spaces, kept apart from those counts: "draw.circle" has 3 and 3 and then names fill, stroke,
// stroke_width and segments, while "math.log" has 1 and 2 and names none. Passing `flags` replaces
// the default instead of adding to it, which is why such rows write r | hidden or r | variadic and
// not the extra flag alone.
constexpr NativeEntry call(R on, std::string_view name, std::uint8_t min, std::uint8_t max, T result,
                           std::string_view keywords, std::string_view doc, std::uint8_t flags = r) {
  // The yielded receiver is fixed to R::global, so a path cannot continue past a function:
  // resolves("world.get.x") finds "world.get", walks on with R::global and fails. What a call
  // returns is told by the NativeType alone, here T::entity. No row in the table yields R::entity,
  // so entity members are found through find_member with that receiver and not through a dotted
  // path.
  return {name, on, NativeKind::function, flags, min, max, keywords, doc, R::global, result};
}

// Builds a property row. `flags` has no default because access differs from row to row. `yields`
// names the receiver whose members continue a path, and its default stands for a plain value. For
// example, resolves("input.keyboard.text") finds row 22, "input.keyboard", takes R::keyboard from
// it and then finds row 31, "text", under that receiver. "time.frame" yields nothing, so no path
// leads beyond it.
constexpr NativeEntry prop(R on, std::string_view name, std::uint8_t flags, std::string_view doc,
                           R yields = R::global) {
  // The result type is T::unknown for every property, for a number such as "time.dt" as much as
  // for entity "mesh", which yields a receiver. Code that needs the type of a property cannot get
  // it from this table. The counts are 0 and the keywords empty, as in a namespace row, so the
  // kind is what tells the two apart.
  return {name, on, NativeKind::property, flags, 0, 0, {}, doc, yields, T::unknown};
}

// Builds a constructor row. Counts and keywords are independent of each other: "Color" takes up to
// 4 values and names no keywords, while "GridBody" takes none and names five. `yields` is given
// only for "FloatBuffer", "IntBuffer" and "Mesh", and it decides whether a path may go on from the
// constructor's name. resolves("Mesh.visible") is true, through R::mesh. resolves("Text.content")
// is false although R::text has a "content" row, because "Text" yields nothing; that receiver is
// reached from entity "text".
constexpr NativeEntry make(std::string_view name, std::uint8_t min, std::uint8_t max, std::string_view keywords,
                           std::string_view doc, R yields = R::global) {
  // The owner is fixed to R::global and none of the names contains a dot, so constructors appear
  // in both global_names() and public_names(). Their kind keeps them out of build_routes, which
  // looks only at NativeKind::function, so their entries hold the empty route.
  return {name, R::global, NativeKind::constructor, r, min, max, keywords, doc, yields, T::unknown};
}

// A row's number is its place in this array, counted from 0, and the group comments keep track of
// it. A new row goes after "log", row 251, even if its namespace stands far above: the "math."
// rows start at 199 under row 9. Names must be unique within one receiver, because NativeRegistry
// keeps only the first of two equal ones, but may recur under others, as "volume" does in rows
// 125, 133 and 148. The bracketed "<button>" and "<tilehit>" are the only rows that yield
// R::button and R::tile_hit.
constexpr NativeEntry kTable[] = {
    // 0-9
    space("world", "The entity world: spawn, query and destroy."),
    space("time", "The frame counter and the game clock."),
    space("input", "Keyboard, mouse, touch and gamepad state."),
    space("screen", "The size of the game screen."),
    space("random", "Pseudo-random numbers."),
    space("storage", "Values kept between runs of the game."),
    space("draw", "Shapes drawn for this frame only."),
    space("render", "Post effects over the whole screen."),
    space("net", "Play over the network."),
    space("math", "Mathematical functions and constants."),

    // 10-15
    call(R::global, "world.spawn", 0, 0, T::entity, "", "Make a new entity; keywords set its attributes and components.",
         r | any_kw),
    call(R::global, "world.destroy", 1, 1, T::none, "", "Remove an entity and its children."),
    call(R::global, "world.all", 0, any_count, T::tuple, "without", "Entities that carry every named component.",
         r | variadic),
    call(R::global, "world.get", 0, 1, T::entity, "name",
         "The entity with this name, or the null entity, which is None (`is None` holds)."),
    call(R::global, "world.near", 3, 19, T::tuple, "without", "Entities within a radius of a point, nearest first."),
    call(R::global, "world.pick", 2, 18, T::tuple, "w,h,layer,without", "Entities under a point or inside a box."),

    // 16-25
    prop(R::global, "time.frame", r, "Frames since the game started."),
    prop(R::global, "time.t", r, "Seconds since the game started."),
    prop(R::global, "time.dt", r, "Seconds per frame."),
    prop(R::global, "time.fps", r, "Frames per second."),
    prop(R::global, "screen.width", r, "Screen width in pixels."),
    prop(R::global, "screen.height", r, "Screen height in pixels."),
    prop(R::global, "input.keyboard", r, "The keyboard; every key is a member by its name.", R::keyboard),
    prop(R::global, "input.mouse", r, "The mouse pointer and its buttons.", R::mouse),
    prop(R::global, "input.touches", r, "The fingers on the screen.", R::touches),
    prop(R::global, "input.gamepads", r, "The game controllers and their buttons.", R::gamepads),

    // 26-31
    prop(R::mouse, "pos", r, "Pointer position in game pixels."),
    prop(R::mouse, "start_pos", r, "Where the left button went down."),
    prop(R::mouse, "present", r, "Whether the pointer is over the game."),
    prop(R::mouse, "wheel", r, "Wheel movement this frame."),
    prop(R::mouse, "delta", r, "Pointer movement since the last frame."),
    prop(R::keyboard, "text", r, "Text typed this frame."),

    // 32-41
    prop(R::touches, "pos", r, "Where the touch is now."),
    prop(R::touches, "start_pos", r, "Where the touch began."),
    prop(R::touches, "present", r, "Whether the touch is there."),
    prop(R::touches, "frames", r, "Frames since the touch began."),
    prop(R::touches, "count", r, "How many fingers touch the screen."),
    prop(R::touches, "delta", r, "Touch movement since the last frame."),
    prop(R::touches, "id", r, "The touch's identity for its whole life."),
    prop(R::touches, "pressure", r, "Touch pressure, 0 to 1."),
    prop(R::touches, "started", r, "Whether the touch began this frame."),
    prop(R::touches, "ended", r, "Whether the touch ended this frame."),

    // 42-50
    prop(R::gamepads, "connected", r, "Whether a controller is plugged in."),
    prop(R::gamepads, "left_stick", r, "Left stick position, -1 to 1 on each axis."),
    prop(R::gamepads, "right_stick", r, "Right stick position, -1 to 1 on each axis."),
    prop(R::button, "down", r, "Whether the button is held."),
    prop(R::button, "pressed", r, "Whether the button went down this frame."),
    prop(R::button, "released", r, "Whether the button went up this frame."),
    prop(R::button, "value", r, "How far the button is pressed, 0 to 1."),
    prop(R::button, "start_pos", r, "Where the pointer was when the button went down."),
    prop(R::button, "frames", r, "Frames held; 0 on the frame it went down."),

    // 51-56
    call(R::global, "random.random", 0, 0, T::number, "", "A float from 0 up to but not including 1."),
    call(R::global, "random.randint", 2, 2, T::integer, "", "An int between two bounds, both included."),
    call(R::global, "random.seed", 1, 1, T::none, "", "Seed the generator for a reproducible run."),
    call(R::global, "random.choice", 1, 1, T::unknown, "", "One item of a sequence, picked at random."),
    call(R::global, "random.uniform", 2, 2, T::number, "", "A float between two bounds."),
    call(R::global, "random.shuffle", 1, 1, T::none, "", "Shuffle a list in place."),

    // 57-61
    call(R::global, "storage.save", 2, 2, T::none, "", "Keep a value under a key."),
    call(R::global, "storage.load", 1, 2, T::unknown, "", "Read a value, or the default if absent."),
    call(R::global, "storage.has", 1, 1, T::boolean, "", "Whether a value is kept under a key."),
    call(R::global, "storage.delete", 1, 1, T::none, "", "Forget the value under a key."),
    call(R::global, "storage.clear", 0, 0, T::none, "", "Forget every kept value."),

    // 62-66
    call(R::global, "draw.line", 4, 4, T::none, "color,width", "Draw a line between two points."),
    call(R::global, "draw.rect", 4, 4, T::none, "fill,stroke,stroke_width", "Draw a rectangle."),
    call(R::global, "draw.circle", 3, 3, T::none, "fill,stroke,stroke_width,segments", "Draw a circle."),
    call(R::global, "draw.triangle", 6, 6, T::none, "fill,stroke,stroke_width", "Draw a triangle."),
    call(R::global, "draw.polyline", 1, 1, T::none, "color,width,closed", "Draw a line through a list of points."),

    // 67-75
    prop(R::global, "render.enabled", rw, "Whether post effects are drawn at all."),
    prop(R::global, "render.bloom", r, "A glow around bright pixels.", R::render_effect),
    prop(R::global, "render.scanlines", r, "Dark lines like an old television.", R::render_effect),
    prop(R::global, "render.curvature", r, "Bends the picture like a curved screen.", R::render_effect),
    prop(R::global, "render.vignette", r, "Darkens the corners of the screen.", R::render_effect),
    prop(R::global, "render.aberration", r, "Splits the colours apart at the edges.", R::render_effect),
    prop(R::render_effect, "enabled", rw, "Whether this effect is on."),
    prop(R::render_effect, "intensity", rw, "How strong this effect is."),
    prop(R::global, "<button>", r | hidden, "A key, mouse button or gamepad button.", R::button),

    // 76-97
    make("Sprite", 0, 1, "image,tile,pivot,animation,loop,flip", "An image drawn at the entity."),
    make("Text", 0, 1, "content,font,color,align", "Text drawn at the entity."),
    make("Rect", 0, 2, "width,height,fill,stroke,stroke_width,pivot", "A rectangle shape."),
    make("Circle", 0, 1, "radius,fill,stroke,stroke_width,segments", "A circle shape."),
    make("Line", 0, 4, "x1,y1,x2,y2,stroke,color,width,stroke_width", "A straight line shape."),
    make("Triangle", 0, 6, "x1,y1,x2,y2,x3,y3,fill,stroke,stroke_width", "A triangle shape."),
    make("Polyline", 0, 1, "points,fill,stroke,color,width,stroke_width,closed", "A shape through a list of points."),
    make("GridBody", 0, 0, "pos,move,mask,tag,type", "A body that moves on the tile grid."),
    make("GridMap", 0, 0, "tilemap,tiles,columns,rows,size,image,tile_width,tile_height,wrap_x,wrap_y",
         "A grid of tiles."),
    make("Camera", 0, 0, "zoom", "A camera that looks at the entity."),
    make("Color", 0, 4, "", "A colour from red, green, blue and alpha."),
    make("Sound", 0, 1, "volume,pan,loop,delay,pitch", "A sound effect to play."),
    make("Music", 0, 1, "volume,pan,loop", "A piece of music to play."),
    make("FloatBuffer", 0, 1, "", "A packed list of floats of fixed capacity.", R::float_buffer),
    make("IntBuffer", 0, 1, "", "A packed list of ints of fixed capacity.", R::int_buffer),
    make("Mesh", 0, 0, "points,vertices,indices,fill,image,mode", "A shape of triangles (or quads) between vertices.", R::mesh),
    make("Vector2", 0, 2, "", "A vector of two floats."),
    make("Vector2i", 0, 2, "", "A vector of two ints."),
    make("Vector3", 0, 3, "", "A vector of three floats."),
    make("Vector3i", 0, 3, "", "A vector of three ints."),
    make("Vector4", 0, 4, "", "A vector of four floats."),
    make("Vector4i", 0, 4, "", "A vector of four ints."),

    // 98-124
    prop(R::entity, "x", rw, "Horizontal position."),
    prop(R::entity, "y", rw, "Vertical position."),
    prop(R::entity, "rotation", rw, "How far the entity is turned."),
    prop(R::entity, "scale", rw, "How much the entity is enlarged."),
    prop(R::entity, "layer", rw, "Drawing layer; higher layers are drawn on top."),
    prop(R::entity, "visible", rw, "Whether the entity is drawn."),
    prop(R::entity, "is_visible", r, "Whether the entity and all its parents are drawn."),
    prop(R::entity, "name", rw, "The entity's name."),
    prop(R::entity, "color", rw, "The entity's tint."),
    prop(R::entity, "flip", rw, "Whether the drawing is mirrored."),
    prop(R::entity, "parent", rw, "The parent entity, or None."),
    prop(R::entity, "children", r, "The child entities."),
    prop(R::entity, "sprite", rw, "The image drawn at the entity."),
    prop(R::entity, "text", rw, "The text drawn at the entity.", R::text),
    prop(R::entity, "mesh", rw, "The mesh drawn at the entity.", R::mesh),
    prop(R::entity, "sound", rw, "The entity's sound.", R::sound),
    prop(R::entity, "music", rw, "The entity's music.", R::music),
    prop(R::entity, "camera", rw, "The entity's camera.", R::camera),
    prop(R::entity, "body", rw, "The entity's grid body.", R::body),
    prop(R::entity, "map", rw, "The entity's tile map.", R::map),
    prop(R::entity, "animation", r, "The sprite animation that is playing.", R::animation),
    prop(R::entity, "tweens", r, "The tweens running on the entity.", R::tweens),
    prop(R::entity, "animations", r, "The animations running on the entity.", R::animations),
    call(R::entity, "has", 1, 1, T::boolean, "", "Whether the entity carries a component."),
    call(R::entity, "all", 0, any_count, T::tuple, "without", "Descendants that carry every named component.",
         r | variadic),
    call(R::entity, "tween", 0, 0, T::unknown, "", "Move properties smoothly to a target.", r | any_kw),
    call(R::entity, "animate", 0, 0, T::unknown, "", "Swing or spin properties without end.", r | any_kw),

    // 125-132
    prop(R::sound, "volume", rw, "Loudness, 0 to 1."),
    prop(R::sound, "pan", rw, "Balance from left (-1) to right (1)."),
    prop(R::sound, "time", rw, "Playing position in seconds."),
    prop(R::sound, "duration", r, "Length in seconds."),
    prop(R::sound, "loop", rw, "Whether the sound starts again at its end."),
    prop(R::sound, "delay", rw, "Seconds to wait before playing."),
    prop(R::sound, "pitch", rw, "Playback speed; 1 is normal."),
    prop(R::sound, "finished", r, "Whether the sound has played to its end."),

    // 133-146
    prop(R::music, "volume", rw, "Loudness, 0 to 1."),
    prop(R::music, "pan", rw, "Balance from left (-1) to right (1)."),
    prop(R::music, "time", r, "Playing position in seconds."),
    prop(R::music, "duration", r, "Length in seconds."),
    prop(R::music, "loop", rw, "Whether the music starts again at its end."),
    prop(R::music, "finished", r, "Whether the music has played to its end."),
    prop(R::music, "tempo", rw, "Speed factor; 1 is the written tempo."),
    prop(R::music, "bpm", r, "Beats per minute."),
    prop(R::music, "beat", rw, "The beat within the bar."),
    prop(R::music, "bar", rw, "The bar being played."),
    prop(R::music, "phase", r, "How far the current beat has gone, 0 to 1."),
    prop(R::music, "beats_per_bar", r, "Beats in one bar."),
    prop(R::music, "frames_to_beat", r, "Frames until the next beat."),
    prop(R::music, "channels", r, "The music's channels.", R::channel),

    // 147-151
    prop(R::channel, "index", r, "The channel's number."),
    prop(R::channel, "volume", rw, "The channel's loudness, 0 to 1."),
    prop(R::camera, "zoom", rw, "Magnification; 1 is normal."),
    call(R::camera, "shake", 1, 2, T::none, "", "Shake the view for some frames."),
    call(R::camera, "flash", 1, 2, T::none, "", "Flash the view with a colour for some frames."),

    // 152-160
    prop(R::text, "content", rw, "The words shown."),
    prop(R::text, "font", rw, "The font's name."),
    prop(R::text, "color", rw, "The colour of the letters."),
    prop(R::text, "align", rw, "How the lines are aligned."),
    prop(R::body, "pos", rw, "The body's cell on the grid."),
    prop(R::body, "size", r, "The body's size in cells."),
    prop(R::body, "move", rw, "The step the body is taking."),
    prop(R::body, "mask", rw, "Which tags the body collides with."),
    prop(R::body, "tag", r, "The body's own tag."),

    // 161-170
    prop(R::map, "active", rw, "Whether the map takes part in collisions."),
    prop(R::map, "wrap_x", rw, "Whether the map repeats sideways."),
    prop(R::map, "wrap_y", rw, "Whether the map repeats up and down."),
    prop(R::map, "rows", r, "Number of rows."),
    prop(R::map, "columns", r, "Number of columns."),
    call(R::map, "set", 0, 0, T::none, "row,column,tile,tag,type", "Change one cell of the map."),
    call(R::map, "get", 0, 2, T::tuple, "row,column", "The tile and tag of one cell."),
    call(R::map, "things", 0, 0, T::list, "", "The things placed on the map."),
    call(R::map, "props", 0, 2, T::dict, "row,column", "The properties of the thing at one cell."),
    call(R::map, "hit", 0, 5, T::unknown, "x,y,w,h,width,height,tag", "Whether a box touches a solid cell."),

    // 171-178
    prop(R::animation, "name", r, "The animation's name."),
    prop(R::animation, "frame", r, "The frame being shown."),
    prop(R::animation, "playing", r, "Whether the animation is running."),
    prop(R::animation, "finished", r, "Whether the animation has reached its end."),
    prop(R::global, "<tilehit>", r | hidden, "A cell that a body ran into.", R::tile_hit),
    prop(R::tile_hit, "row", r, "The row of the cell."),
    prop(R::tile_hit, "column", r, "The column of the cell."),
    prop(R::tile_hit, "tag", r, "The tag of the cell."),

    // 179-182
    call(R::float_buffer, "append", 1, 1, T::none, "", "Add a float at the end."),
    call(R::float_buffer, "clear", 0, 0, T::none, "", "Remove every float."),
    call(R::int_buffer, "append", 1, 1, T::none, "", "Add an int at the end."),
    call(R::int_buffer, "clear", 0, 0, T::none, "", "Remove every int."),

    // 183-191
    prop(R::mesh, "points", w, "Move the first vertices: numbers two to a vertex, x then y."),
    prop(R::mesh, "vertices", w, "Replace every vertex (8 floats each)."),
    prop(R::mesh, "indices", w, "Replace which vertices make each triangle or quad."),
    prop(R::mesh, "visible", rw, "Whether the mesh is drawn."),
    prop(R::mesh, "mode", r, "TRIANGLES or QUADS."),
    prop(R::global, "TRIANGLES", r, "Mesh mode: every three vertices make a triangle."),
    prop(R::global, "QUADS", r, "Mesh mode: every four vertices make a quad."),
    call(R::mesh, "set_vertex", 3, 9, T::none, "", "Change one vertex."),
    call(R::mesh, "count", 0, 0, T::integer, "", "Number of vertices."),

    // 192-194
    call(R::tweens, "cancel", 0, 1, T::none, "", "Stop the tweens, or the one of a property."),
    call(R::animations, "cancel", 0, 1, T::none, "", "Stop the animations, or the one of a property."),
    call(R::entity, "cancel", 0, 1, T::none, "", "Stop every tween and animation of the entity."),

    // 195-198
    space("struct", "Pack values into bytes and back."),
    call(R::global, "struct.pack", 1, 16, T::bytes, "", "Pack values into bytes by a format string."),
    call(R::global, "struct.unpack", 2, 2, T::tuple, "", "Unpack bytes into a tuple by a format string."),
    call(R::global, "struct.calcsize", 1, 1, T::integer, "", "Bytes that a format string packs into."),

    // 199-232
    prop(R::global, "math.pi", r, "The ratio of a circle's circumference to its diameter."),
    prop(R::global, "math.e", r, "The base of natural logarithms."),
    call(R::global, "math.sin", 1, 1, T::number, "", "Sine of an angle in radians."),
    call(R::global, "math.cos", 1, 1, T::number, "", "Cosine of an angle in radians."),
    call(R::global, "math.tan", 1, 1, T::number, "", "Tangent of an angle in radians."),
    call(R::global, "math.asin", 1, 1, T::number, "", "Arc sine, in radians."),
    call(R::global, "math.acos", 1, 1, T::number, "", "Arc cosine, in radians."),
    call(R::global, "math.atan", 1, 1, T::number, "", "Arc tangent, in radians."),
    call(R::global, "math.atan2", 2, 2, T::unknown, "", "Angle of the point (x, y), from y and x."),
    call(R::global, "math.sqrt", 1, 1, T::number, "", "Square root."),
    call(R::global, "math.pow", 2, 2, T::number, "", "A number raised to a power."),
    call(R::global, "math.exp", 1, 1, T::number, "", "e raised to a power."),
    call(R::global, "math.log", 1, 2, T::number, "", "Logarithm, natural or to a given base."),
    call(R::global, "math.floor", 1, 1, T::integer, "", "The largest int not above a number."),
    call(R::global, "math.ceil", 1, 1, T::integer, "", "The smallest int not below a number."),
    call(R::global, "math.fabs", 1, 1, T::number, "", "Absolute value as a float."),
    call(R::global, "math.fmod", 2, 2, T::number, "", "Remainder with the sign of the dividend."),
    call(R::global, "math.trunc", 1, 1, T::integer, "", "A number cut toward zero to an int."),
    call(R::global, "math.radians", 1, 1, T::number, "", "Degrees turned into radians."),
    call(R::global, "math.degrees", 1, 1, T::number, "", "Radians turned into degrees."),
    call(R::global, "math.hypot", 2, 2, T::number, "", "Length of the vector (x, y)."),
    call(R::global, "math.copysign", 2, 2, T::number, "", "The first number with the sign of the second."),
    call(R::global, "math.isnan", 1, 1, T::boolean, "", "Whether a number is not a number."),
    call(R::global, "math.isinf", 1, 1, T::boolean, "", "Whether a number is infinite."),
    prop(R::global, "math.inf", r, "Positive infinity."),
    prop(R::global, "math.nan", r, "A float that is not a number."),
    prop(R::global, "math.tau", r, "A full turn in radians."),
    call(R::global, "math.isfinite", 1, 1, T::boolean, "", "Whether a number is neither infinite nor not a number."),
    call(R::global, "math.isclose", 2, 2, T::boolean, "", "Whether two numbers are nearly equal."),
    call(R::global, "math.log10", 1, 1, T::number, "", "Logarithm to base 10."),
    call(R::global, "math.log2", 1, 1, T::number, "", "Logarithm to base 2."),
    call(R::global, "math.gcd", 2, 2, T::integer, "", "Greatest common divisor of two ints."),
    call(R::global, "math.factorial", 1, 1, T::integer, "", "The product of the ints from 1 to n."),
    call(R::global, "math.dist", 2, 2, T::number, "", "Distance between two points."),

    // 233-250
    call(R::global, "net.connect", 1, 2, T::boolean, "mode,port", "Join a game hosted elsewhere.", r | hidden),
    call(R::global, "net.host", 0, 1, T::boolean, "mode,port", "Host a game that others can join.", r | hidden),
    call(R::global, "net.send", 1, 2, T::none, "", "Send a message to one peer or to the host.", r | hidden),
    call(R::global, "net.broadcast", 1, 1, T::none, "", "Send a message to every peer.", r | hidden),
    call(R::global, "net.recv", 0, 0, T::unknown, "", "Take the next inbound message.", r | hidden),
    call(R::global, "net.disconnect", 0, 0, T::none, "", "Leave the game.", r | hidden),
    call(R::global, "net.stop", 0, 0, T::none, "", "Stop hosting.", r | hidden),
    prop(R::global, "net.status", r, "The state of the connection."),
    prop(R::global, "net.error", r, "The last network error, if any."),
    prop(R::global, "net.joined", r, "Peers that joined this frame."),
    prop(R::global, "net.left", r, "Peers that left this frame."),
    prop(R::global, "net.peers", r, "The peers connected now."),
    prop(R::global, "net.mode", r, "The transport in use."),
    prop(R::global, "net.latency", r, "Round-trip time to the host."),
    prop(R::global, "net.WS", r | hidden, "Transport: WebSocket."),
    prop(R::global, "net.WSS", r | hidden, "Transport: secure WebSocket."),
    prop(R::global, "net.SOCKET", r | hidden, "Transport: plain socket."),
    prop(R::global, "net.STEAM", r | hidden, "Transport: Steam networking."),

    // 251
    call(R::global, "log", 1, 1, T::none, "", "Write a line to the game's log."),
};

// Fails the build when a row is added or removed without changing kNativeRowCount, which is 252
// for rows 0 to 251. The same constant is the length of NativeRoutes, the loop bound in
// build_routes and the count that native_table reports, so a mismatch would leave rows out or read
// past the end. Only the number is checked: two swapped rows, or an insertion balanced by a
// removal, still pass and would shift the row numbers that others rely on.
static_assert(std::size(kTable) == kNativeRowCount, "the interface table has a fixed row count");

}  // namespace

// The only way to the table from other source files, since kTable sits in an unnamed namespace.
// The array has static storage, so the pointer and the names and docs in the rows stay valid for
// the whole run. The rows are const and shared by all callers; one that needs to change them works
// on a copy, as NativeRegistry does to add the hidden flag. build_routes only reads name, kind and
// receiver and uses the table in place.
const NativeEntry* native_table(int* count) {
  // `count` may be null, in which case only the pointer is handed out. NativeRegistry passes an
  // address and sizes its copy with the result, while build_routes leaves the argument out and
  // uses kNativeRowCount itself.
  if (count) *count = kNativeRowCount;
  // The array turns into a pointer to row 0 and its length is lost. Valid indexes run from 0 to
  // kNativeRowCount - 1, so a result of NativeRegistry::find, which is -1 for an unknown name, has
  // to be tested before it is used as an index here.
  return kTable;
}

}  // namespace tavlo_script
