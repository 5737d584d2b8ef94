// Preloaded into tavlo-player by a program test: SDL's OpenGL loader as it is on a
// driver without vertex array objects, which answers null for "glGenVertexArrays"
// and finds every other name.
#include <dlfcn.h>

#include <cstring>

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
  using Lookup = void* (*)(const char*);
  static const auto sdlLookup = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
  if (std::strcmp(name, "glGenVertexArrays") == 0 || sdlLookup == nullptr) return nullptr;
  return sdlLookup(name);
}
