// Uploading and deleting game textures.

#include "shells/windows/sdl/gl_textures.h"

// Uploads a picture as an OpenGL texture and deletes it again; the caller owns the returned name.
// A size that is not positive gives 0, which deleteTexture skips. Both need a current GL context.
GLuint uploadTexture(const std::uint8_t* rgba, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only level 0 is uploaded, so GL's default mipmapped filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

void deleteTexture(GLuint texture) {
  if (texture != 0) glDeleteTextures(1, &texture);
}
