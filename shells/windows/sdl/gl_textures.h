// Game pictures as GL textures: the host's side of the texture cache's upload.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// An RGBA picture of width x height, rows top first, as a texture drawn with
// nearest filtering and clamped edges; 0 when the size is not positive.
GLuint uploadTexture(const std::uint8_t* rgba, int width, int height);
void deleteTexture(GLuint texture);
