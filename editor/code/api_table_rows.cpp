// The engine interface's callable entries as stored: owner, name, signature
// text, reference ("" or "~": ask the help library; "-": none; a leading "~"
// before a path is dropped) and value sources ("param:source" pairs, "()" for
// the call's own result).
#include "editor/code/api_table.h"

namespace tvu::code {
namespace {

// The array has a fixed size of kApiRowCount. One row too many fails to compile, while one too few
// compiles and leaves an empty row at the end, so the constant in the header must change together
// with the rows. A source key must spell the parameter exactly as the signature text does, or
// apply_sources finds no match and the parameter keeps its default source. Where two parameters of
// a call share a source, as fill and stroke do in Rect, their order in the signature decides which
// one bound_to_first picks.
constexpr ApiRow kRows[kApiRowCount] = {
    {"World", "spawn",
     "spawn(*, name=None, sprite=None, text=None, x=0.0, y=0.0, parent=None, layer=None, sound=None, music=None, "
     "map=None, body=None, **components)",
     "", ""},
    {"World", "destroy", "destroy(entity)", "", ""},
    {"World", "all", "all(*components, without=None)", "", "components:components"},
    {"World", "get", "get(name)", "", "name:entity"},
    {"World", "near", "near(x, y, radius, *components, without=None)", "", "components:components"},
    {"World", "pick", "pick(x, y, *components, w=1, h=1, without=None)", "", "components:components"},
    {"Entity", "tween", "tween(property, *, to, by, start, duration=1.0, ease=\"linear\", delay=0.0)", "",
     "property:properties,ease:ease"},
    {"Entity", "animate", "animate(*props, by, center, speed=1.0)", "", "props:properties"},
    {"Entity", "has", "has(component)", "~", "component:components"},
    {"Entity", "all", "all(*components, without=None)", "~", "components:components"},
    {"Tweens", "cancel", "cancel(property=None)", "~reference/tavlo/Entity#entitytweenscancel",
     "property:properties"},
    {"Animations", "cancel", "cancel(property=None)", "~reference/tavlo/Entity#entityanimationscancel",
     "property:properties"},
    {"Random", "seed", "seed(n)", "", ""},
    {"Random", "random", "random()", "", ""},
    {"Random", "randint", "randint(a, b)", "", ""},
    {"Random", "choice", "choice(seq)", "", ""},
    {"Random", "uniform", "uniform(a, b)", "-", ""},
    {"Random", "shuffle", "shuffle(items)", "-", ""},
    {"Camera", "shake", "shake(intensity, duration=8)", "", ""},
    {"Camera", "flash", "flash(color, duration=8)", "", "color:colour"},
    {"Draw", "line", "line(x1, y1, x2, y2, *, color=(1,1,1,1), width=1)", "", "color:colour"},
    {"Draw", "polyline", "polyline(points, *, color=(1,1,1,1), width=1, closed=False)", "",
     "color:colour,closed:bool"},
    {"Draw", "rect", "rect(x, y, width, height, *, fill=None, stroke=None, stroke_width=1)", "",
     "fill:colour,stroke:colour"},
    {"Draw", "triangle", "triangle(x1, y1, x2, y2, x3, y3, *, fill=None, stroke=None, stroke_width=1)", "",
     "fill:colour,stroke:colour"},
    {"Draw", "circle", "circle(x, y, radius, *, fill=None, stroke=None, stroke_width=1, segments=12)", "",
     "fill:colour,stroke:colour"},
    {"GridMap", "set", "set(*, row, column, tile, tag=None)", "reference/tavlo/GridMap", "tile:tile_cell"},
    {"GridMap", "hit", "hit(x, y, w, h, tag=None)", "-", ""},
    {"GridMap", "get", "get(row, column)", "reference/tavlo/GridMap", ""},
    {"GridMap", "things", "things()", "~reference/tavlo/GridMap", ""},
    {"Mesh", "set_vertex", "set_vertex(i, x, y, u=None, v=None, r=None, g=None, b=None, a=None)",
     "~reference/tavlo/Mesh#component-properties", ""},
    {"Mesh", "count", "count()", "~reference/tavlo/Mesh#component-properties", ""},
    {"", "Sprite", "Sprite(image, *, tile=None, pivot=None, animation=None, loop=True, flip=False)", "",
     "image:image,tile:tile_rect,animation:animation,loop:bool,flip:bool"},
    {"", "Sound", "Sound(filename, *, volume=1.0, pan=0.0, loop=False, delay=0.0, pitch=1.0)", "",
     "filename:sound,loop:bool"},
    {"", "Music", "Music(filename, *, volume=1.0, pan=0.0, loop=False)", "", "filename:music,loop:bool"},
    {"", "Text", "Text(content, *, font=\"_default\", color=None, align=\"left\")", "",
     "font:font,color:colour,align:align"},
    {"", "Color", "Color(r, g, b, a=1.0)", "-", "():colour"},
    {"", "GridMap", "GridMap(*, rows=None, columns=None, size=None, image=None, tilemap=None)", "",
     "image:image,tilemap:tilemap"},
    {"", "Mesh", "Mesh(*, points=None, vertices=None, indices=None, fill=None, image=None, mode=TRIANGLES)", "",
     "fill:colour,image:image"},
    {"", "Rect", "Rect(width, height, *, fill=None, stroke=None, stroke_width=1, pivot=None)",
     "reference/tavlo/Shapes#rectwidth-height-fillnone-strokenone-stroke_width1-pivotnone",
     "fill:colour,stroke:colour"},
    {"", "Triangle", "Triangle(x1, y1, x2, y2, x3, y3, *, fill=None, stroke=None, stroke_width=1)",
     "reference/tavlo/Shapes#trianglex1-y1-x2-y2-x3-y3-fillnone-strokenone-stroke_width1",
     "fill:colour,stroke:colour"},
    {"", "Circle", "Circle(radius, *, fill=None, stroke=None, stroke_width=1, segments=12)",
     "reference/tavlo/Shapes#circleradius-fillnone-strokenone-stroke_width1-segments12",
     "fill:colour,stroke:colour"},
    {"", "Line", "Line(x1, y1, x2, y2, *, stroke=None, width=1)",
     "reference/tavlo/Shapes#linex1-y1-x2-y2-strokenone-width1", "stroke:colour"},
    {"", "Polyline", "Polyline(points, *, stroke=None, width=1, closed=False, fill=None)",
     "reference/tavlo/Shapes#polylinepoints-strokenone-width1-closedfalse-fillnone",
     "stroke:colour,closed:bool,fill:colour"},
};

}  // namespace

// The returned pointer leads to constant data that lives as long as the program, and so do the
// string literals its views refer to, so the caller neither frees nor copies them. There is no end
// marker after the last row: a reader must stop at the count, as build_entries does when it turns
// the rows into owned strings. Row order carries over into the entries, and api_signature returns
// the first match, so a second row with the same owner and signature name would never be reached.
const ApiRow* api_signature_rows(size_t* count) {
  // A null pointer is accepted from a caller that has no use for the number. The value is the
  // array's declared size, not a tally of filled rows, so it is 43 whatever the rows hold.
  // build_entries uses it both to reserve space and to bound its loop, which makes an unfilled row
  // reach parse_signature like the others.
  if (count) *count = kApiRowCount;
  return kRows;
}

}  // namespace tvu::code
