// Number buffers and meshes in Python games: growth, indexing and freeing of the
// buffers, and the `Mesh` value as spawning attaches it.
#include <gtest/gtest.h>

#include "shells/player/python/number_buffers.h"
#include "shells/player/python/tests/python_show.h"
#include "test-support/png_writer.h"

namespace python_test {
namespace {

using tavlo_python::PyRef;

// Checks number buffers and meshes from two sides: through Python expressions whose printed
// results are compared, and through C++ that looks at buffer capacity, live arrays and the mesh
// records in the World. The Python side builds its values in a setup script, then evaluates a
// table of cases in one tick. Mesh cases leave named entities behind, which the test finds by name
// to compare vertices, indices, mode and texture.
TEST_F(PythonPlayerTest, FloatBuffersStartWithRoomForSixteenAndDoubleWhenFull) {
  std::unique_ptr<Player> player = startGame({{"main.py", "pass\n"}});
  // The tick comes before the direct Python calls below, which need a running interpreter.
  tick(*player);
  PyRef zero(PyLong_FromLong(0));
  PyRef buffer(PyObject_CallOneArg(reinterpret_cast<PyObject*>(floatBufferType()), zero.get()));
  ASSERT_TRUE(buffer);
  // The requested capacity was 0, so 16 is the smallest room given and not the size asked for.
  EXPECT_EQ(bufferCapacity(buffer.get()), 16u);
  for (int i = 0; i < 16; ++i) PyRef(PyObject_CallMethod(buffer.get(), "append", "d", 0.5));
  EXPECT_EQ(bufferCapacity(buffer.get()), 16u);
  // Sixteen items fill the buffer exactly and leave its capacity alone; the seventeenth doubles it
  // from 16 to 32.
  PyRef(PyObject_CallMethod(buffer.get(), "append", "d", 0.5));
  EXPECT_EQ(bufferCapacity(buffer.get()), 32u);
  PyRef(PyObject_CallMethod(buffer.get(), "clear", nullptr));
  EXPECT_EQ(PyObject_Length(buffer.get()), 0);
  // Clearing resets the length but keeps the grown room for later appends.
  EXPECT_EQ(bufferCapacity(buffer.get()), 32u);
  EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(PythonPlayerTest, DroppedFloatBuffersFreeTheirItems) {
  std::unique_ptr<Player> player =
      startGame({{"main.py", "from tavlo import *\nfor i in range(100000):\n    FloatBuffer(i % 40).append(1)\n"}});
  // Counted before the game runs and compared with the same count after, so arrays alive for other
  // reasons do not matter. Each pass of the loop drops its buffer at once, with requested
  // capacities from 0 to 39, on both sides of the minimum of 16.
  const std::size_t before = liveFloatBufferArrays();
  tick(*player);
  ASSERT_FALSE(player->engine()->hasError) << player->engine()->error.message;
  EXPECT_EQ(liveFloatBufferArrays(), before);
}

// Buffer b asks for room for 2 and takes 3 items; i asks for a negative capacity, which is
// accepted. store reads the item back, so a case shows the value as the buffer holds it.
constexpr const char* kBufferSetup =
    "from tavlo import *\n"
    "b = FloatBuffer(2)\n"
    "for n in (1, 2.5, 3):\n"
    "    b.append(n)\n"
    "i = IntBuffer(-5)\n"
    "i.append(2**32 + 5)\n"
    "i.append(-1)\n"
    "def store(buffer, at, value):\n"
    "    buffer[at] = value\n"
    "    return buffer[at]\n"
    "def delete(buffer, at):\n"
    "    del buffer[at]\n"
    "def cleared():\n"
    "    c = FloatBuffer(4)\n"
    "    c.append(1)\n"
    "    c.clear()\n"
    "    return len(c), bool(c)\n";

// Indexes are checked against the length, not the capacity, and negative ones do not count from
// the end. Integers keep their low 32 bits as a signed number: 2**32 + 5 reads back as 5, and
// 2**31 as -2147483648. The tuple is evaluated left to right, so i[1] still shows -1 before store
// replaces it.
const std::vector<ShowCase> kBufferCases = {
    {"(len(b), bool(b), b[0], b[1], b[2])", "(3, True, 1.0, 2.5, 3.0)"},
    {"b[3]", "IndexError: FloatBuffer index out of range"},
    {"b[-1]", "IndexError: FloatBuffer index out of range"},
    {"store(b, 0, 7)", "7.0"},
    {"delete(b, 0)", "TypeError: 'FloatBuffer' object doesn't support item deletion"},
    {"cleared()", "(0, False)"},
    {"FloatBuffer(1, 2)", "TypeError: FloatBuffer() takes exactly one positional argument"},
    {"FloatBuffer(capacity=4)", "TypeError: FloatBuffer() takes exactly one positional argument"},
    {"(i[0], i[1], store(i, 1, 2**31))", "(5, -1, -2147483648)"},
    {"i[2]", "IndexError: IntBuffer index out of range"},
    {"i.append(1.5)", "TypeError: can't convert float to int"},
    // Past 2**31 items a buffer is refused before anything is allocated.
    {"FloatBuffer(2**31 + 1)", "MemoryError: FloatBuffer alloc failed"},
    {"IntBuffer(2**31 + 1)", "MemoryError: "},
};

TEST_F(PythonPlayerTest, BuffersIndexFromZeroAndKeep32BitItems) {
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kBufferSetup, kBufferCases)}});
  expectShown(tick(*player).out, kBufferCases);
}

// The eight numbers make four corners of a square. The indices run backwards, so they cannot be
// mistaken for the 0, 1, 2 order a mesh without indices gets.
constexpr const char* kMeshSetup =
    "from tavlo import *\n"
    "fb = FloatBuffer(0)\n"
    "for n in (0, 0, 8, 0, 8, 8, 0, 8):\n"
    "    fb.append(n)\n"
    "ib = IntBuffer(0)\n"
    "for n in (3, 2, 1, 0):\n"
    "    ib.append(n)\n"
    "def put(name, mesh):\n"
    "    return world.spawn(name=name, mesh=mesh).name\n";

// Leftover numbers are dropped: seven point numbers make three vertices and lose the 9, and
// range(20) makes two vertices of eight and loses 16 to 19.
const std::vector<ShowCase> kMeshCases = {
    {"put('points', Mesh(points=[0, 0, 1, 0, 1, 1, 9]))", "points"},
    {"put('vertices', Mesh(vertices=range(20), mode=5))", "vertices"},
    {"put('quad', Mesh(points=fb, indices=ib, fill=(1, 0, 0), image='tiles', mode=QUADS))", "quad"},
    {"Mesh()", "ValueError: Mesh needs points= or vertices="},
    {"Mesh(1)", "TypeError: Mesh() takes no positional arguments"},
    {"Mesh(points=[0, 0], image='bad')", "ValueError: Failed to load image 'bad'"},
};

TEST_F(PythonPlayerTest, MeshesAttachCopiesOfTheirVerticesIndicesPictureAndMode) {
  std::unique_ptr<Player> player =
      startGame({{"main.py", showGame(kMeshSetup, kMeshCases)},
                 {"tiles.png", [] {
                    const std::vector<std::uint8_t> png = tavlo_test::solidPng(8, 8);
                    return std::string(png.begin(), png.end());
                  }()},
                 {"bad.png", "not a picture"}});
  expectShown(tick(*player).out, kMeshCases);
  const World& world = player->engine()->world;

  const TvMeshData& points = world.meshes.at(world.getEntityNamed("points"));
  ASSERT_EQ(points.vertices.size(), 3u);
  // Points give only a position; the rest is filled in, with the colour white and opaque.
  EXPECT_EQ(points.vertices[2], (TvVertex{1, 1, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(points.indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(points.mode, kTvMeshTriangles);
  EXPECT_EQ(points.texture, 0u);
  EXPECT_EQ(points.visible, 1);

  const TvMeshData& vertices = world.meshes.at(world.getEntityNamed("vertices"));
  ASSERT_EQ(vertices.vertices.size(), 2u);
  EXPECT_EQ(vertices.vertices[1], (TvVertex{8, 9, 10, 11, 12, 13, 14, 15}));
  // The mode 5 passed in the case is not kept: the mesh ends up as triangles.
  EXPECT_EQ(vertices.mode, kTvMeshTriangles);

  const TvMeshData& quad = world.meshes.at(world.getEntityNamed("quad"));
  ASSERT_EQ(quad.vertices.size(), 4u);
  // The fill had three parts, so the alpha of 1 is added, and the colour is written into each
  // vertex.
  EXPECT_EQ(quad.vertices[3], (TvVertex{0, 8, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{3, 2, 1, 0}));
  EXPECT_EQ(quad.mode, kTvMeshQuads);
  EXPECT_NE(quad.texture, 0u);
}

}  // namespace
}  // namespace python_test
