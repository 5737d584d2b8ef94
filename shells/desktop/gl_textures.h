// Textures the player makes: game pictures (the host's side of the texture
// cache's upload) and the renderer's off-screen targets.
#pragma once

#include <GL/gl.h>
// Windows' own gl.h stops at OpenGL 1.1; later names come from glext.h.
#include <GL/glext.h>

#include <cstdint>

// An RGBA texture of width x height with clamped edges and the given filtering;
// `rgba` holds its rows top first, or is null for a texture to render into.
// Leaves it bound; 0 when the size is not positive.
GLuint createTexture(int width, int height, GLint filter, const std::uint8_t* rgba);

// A game picture, drawn with nearest filtering.
GLuint uploadTexture(const std::uint8_t* rgba, int width, int height);
void deleteTexture(GLuint texture);
