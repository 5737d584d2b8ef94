// Resolving the renderer's OpenGL entry points through the context's loader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/gl_functions.h"

namespace {

// Runs loadGLFunctions against a loader that hands out a stub address and records each name it is
// asked for. One test compares the whole record with this list and looks at a few of the stored
// pointers; the other withholds one name and counts the lookups made. The list is compared in
// order, so a lookup added, removed or moved in loadGLFunctions needs the same change here.
const std::vector<std::string> kLoadOrder = {
    "glCreateShader", "glShaderSource", "glCompileShader", "glGetShaderiv", "glGetShaderInfoLog", "glDeleteShader",
    "glCreateProgram", "glAttachShader", "glLinkProgram", "glGetProgramiv", "glGetProgramInfoLog", "glDeleteProgram",
    "glUseProgram", "glGetUniformLocation", "glUniform1i", "glUniform1f", "glUniform2f", "glUniform4f",
    "glUniformMatrix4fv", "glGenBuffers", "glDeleteBuffers", "glBindBuffer", "glBufferData", "glGenVertexArrays",
    "glDeleteVertexArrays", "glBindVertexArray", "glVertexAttribPointer", "glEnableVertexAttribArray",
    "glDisableVertexAttribArray", "glGetAttribLocation", "glGenFramebuffers", "glDeleteFramebuffers",
    "glBindFramebuffer", "glFramebufferTexture2D", "glCheckFramebufferStatus", "glActiveTexture",
    "glBindAttribLocation"};

// Only its address matters, as a pointer that is not null; the tests never call it.
void stubEntry() {}

// A loader that knows every name except `missing` and records what it was asked.
struct RecordingResolver {
  std::string missing;
  std::vector<std::string> asked;

  GlResolver resolver() {
    // The name is recorded before it is answered, so a refused name counts as asked. The lambda
    // holds a pointer to this object, which must outlive it.
    return [this](const char* name) -> void* {
      asked.emplace_back(name);
      return asked.back() == missing ? nullptr : reinterpret_cast<void*>(&stubEntry);
    };
  }
};

TEST(GlFunctions, ResolvesEveryEntryPointInOrder) {
  RecordingResolver loader;
  GlFunctions gl;
  EXPECT_TRUE(loadGLFunctions(gl, loader.resolver()));
  EXPECT_EQ(loader.asked, kLoadOrder);
  // The first, the second to last and the last entry, to show that the results reach their
  // members.
  EXPECT_EQ(reinterpret_cast<void*>(gl.createShader), reinterpret_cast<void*>(&stubEntry));
  EXPECT_EQ(reinterpret_cast<void*>(gl.activeTexture), reinterpret_cast<void*>(&stubEntry));
  EXPECT_EQ(reinterpret_cast<void*>(gl.bindAttribLocation), reinterpret_cast<void*>(&stubEntry));
}

TEST(GlFunctions, StopsAtTheFirstMissingEntryPoint) {
  for (const std::size_t position : {std::size_t{0}, std::size_t{23}, kLoadOrder.size() - 1}) {
    RecordingResolver loader{kLoadOrder[position], {}};
    GlFunctions gl;
    EXPECT_FALSE(loadGLFunctions(gl, loader.resolver())) << loader.missing;
    // The refused lookup is the last one made: withholding position 23 gives 24 names.
    EXPECT_EQ(loader.asked.size(), position + 1) << loader.missing;
  }
  // The vertex-array functions are the 24th lookup.
  EXPECT_EQ(kLoadOrder[23], "glGenVertexArrays");
}

}  // namespace
