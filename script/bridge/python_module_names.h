// The names of the player's Python module `tavlo`, in the order of its table:
// written once here, so the module is built from this list (a name without its
// object does not compile) and the reference documents every name of it. Each
// name has the reference page that documents what it stands for, and the form
// Python takes where it differs from Tavlo Script's.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavlo_script {

// X(name, page symbol, how Python differs; empty when it does not)
#define TAVLO_PYTHON_MODULE_NAMES(X)                                                                               \
  X(log, "tavlo.log", "")                                                                                          \
  X(Button, "tavlo.input.mouse",                                                                                   \
    "The class of a button of the mouse, a key of the keyboard and a button of a gamepad; games read buttons "     \
    "through `input`, never make one.")                                                                            \
  X(Camera, "tavlo.Camera", "")                                                                                    \
  X(Entity, "tavlo.Entity", "")                                                                                    \
  X(GridBody, "tavlo.GridBody",                                                                                    \
    "`GridBody(pos, size, move, tag, mask)`, every argument optional and each may be given by position: `pos` "    \
    "and `size` are pairs of whole pixels (a `Vector2i` or a tuple of two ints), `move` a `Vector2` or a tuple "   \
    "of two numbers, and there is no `type`.")                                                                     \
  X(GridMap, "tavlo.GridMap",                                                                                      \
    "`GridMap(rows, columns, size, image, *, wrap_x, wrap_y, tilemap)`, every argument optional: the first four "  \
    "may be given by position, and `size` is a `(width, height)` pair of whole pixels (a `Vector2i` or a tuple "   \
    "of two ints), never one number.")                                                                             \
  X(Rect, "tavlo.Rect", "")                                                                                        \
  X(Triangle, "tavlo.Triangle", "")                                                                                \
  X(Circle, "tavlo.Circle", "")                                                                                    \
  X(Line, "tavlo.Line", "")                                                                                        \
  X(Polyline, "tavlo.Polyline", "")                                                                                \
  X(FloatBuffer, "tavlo.FloatBuffer", "")                                                                          \
  X(IntBuffer, "tavlo.IntBuffer", "")                                                                              \
  X(Mesh, "tavlo.Mesh", "")                                                                                        \
  X(TRIANGLES, "tavlo.Mesh", "")                                                                                   \
  X(QUADS, "tavlo.Mesh", "")                                                                                       \
  X(draw, "tavlo.draw", "")                                                                                        \
  X(Input, "tavlo.input", "The class of `input`; games use the one `input` object.")                             \
  X(Mouse, "tavlo.input.mouse", "The class of `input.mouse`; games use the one `input.mouse` object.")           \
  X(Music, "tavlo.Music", "")                                                                                      \
  X(Sound, "tavlo.Sound", "")                                                                                      \
  X(Sprite, "tavlo.Sprite", "")                                                                                    \
  X(Text, "tavlo.Text", "")                                                                                        \
  X(World, "tavlo.world", "The class of `world`; games use the one `world` object.")                             \
  X(Color, "tavlo.Color", "")                                                                                      \
  X(Vector2, "tavlo.Vector2", "")                                                                                  \
  X(Vector2i, "tavlo.Vector2i", "")                                                                                \
  X(Vector3, "tavlo.Vector3", "")                                                                                  \
  X(Vector3i, "tavlo.Vector3i", "")                                                                                \
  X(Vector4, "tavlo.Vector4", "")                                                                                  \
  X(Vector4i, "tavlo.Vector4i", "")                                                                                \
  X(world, "tavlo.world", "")                                                                                      \
  X(time, "tavlo.time", "")                                                                                        \
  X(input, "tavlo.input", "")                                                                                      \
  X(render, "tavlo.render", "")                                                                                    \
  X(screen, "tavlo.screen", "")                                                                                    \
  X(random, "tavlo.random", "")                                                                                    \
  X(storage, "tavlo.storage", "")                                                                                  \
  X(net, "tavlo.net", "")

// Each row of the list becomes one enumerator, numbered from 0 in list order without gaps, so an
// id is also the index of its row in kPythonModuleEntries: `log` is 0, `Button` 1, `Camera` 2 and
// `net` 38. Moving or inserting a row renumbers the ones below it. Being scoped, the enum keeps
// names such as `log`, `time` and `random` from being declared straight into tavlo_script. A
// repeated name does not compile, but `World` and `world` differ by case and are two ids.
enum class PythonModuleName : std::uint8_t {
// The list hands three arguments to its X, so this macro must accept all three though it uses only
// the first. The comma left after the last name is allowed in an enum.
#define TAVLO_PYTHON_NAME_ID(name, page, python) name,
  // The list calls the macro it is given once a row, so `X(log, "tavlo.log", "")` turns into
  // `log,` here. The helper must be defined at this point; undefining it right after keeps it out
  // of the code that includes this header.
  TAVLO_PYTHON_MODULE_NAMES(TAVLO_PYTHON_NAME_ID)
#undef TAVLO_PYTHON_NAME_ID
};

// Entries are filled by position, so the fields must keep the order in which
// TAVLO_PYTHON_NAME_ENTRY writes them; swapping two string_view fields would still compile and mix
// up their texts. The views own nothing: they point at string literals, which live as long as the
// program.
struct PythonModuleEntry {
  PythonModuleName id;
  // Made from the list's own token with `#name`, so it cannot drift from the enumerator. Case
  // counts: "Input" and "input" are separate entries.
  std::string_view name;
  // Not a unique key: `Mesh`, `TRIANGLES` and `QUADS` share "tavlo.Mesh".
  std::string_view page;    // the symbol of the reference page ("tavlo.GridMap")
  // A long text is several literals that the compiler joins, so each piece but the last ends with
  // its own space.
  std::string_view python;  // how Python's form differs; empty when it does not
};

// The same list expanded as data: the row of `Camera` becomes `{PythonModuleName::Camera,
// "Camera", "tavlo.Camera", ""}` at index 2. The array takes its length from the list, so a new
// row needs no count changed. `inline` gives all translation units one shared array, and
// `constexpr` makes its contents compile-time constants.
inline constexpr PythonModuleEntry kPythonModuleEntries[] = {
#define TAVLO_PYTHON_NAME_ENTRY(name, page, python) {PythonModuleName::name, #name, page, python},
    TAVLO_PYTHON_MODULE_NAMES(TAVLO_PYTHON_NAME_ENTRY)
#undef TAVLO_PYTHON_NAME_ENTRY
};

}  // namespace tavlo_script
