// Making and deleting textures.

#include "shells/desktop/gl_textures.h"

// Creates and deletes the player's textures; uploads of game pictures go through the general
// creator with nearest filtering. The caller owns the returned name and hands it to deleteTexture,
// which accepts the 0 of a refused size.
GLuint createTexture(int width, int height, GLint filter, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only level 0 is filled, so the filter must be one that needs no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

GLuint uploadTexture(const std::uint8_t* rgba, int width, int height) {
  return createTexture(width, height, GL_NEAREST, rgba);
}

void deleteTexture(GLuint texture) {
  if (texture != 0) glDeleteTextures(1, &texture);
}
