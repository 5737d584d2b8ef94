// Resolving the renderer's OpenGL entry points.

#include "shells/desktop/gl_functions.h"

namespace {

// Looks up one entry point and stores it in the slot. The pointer type is deduced from the slot,
// so one helper serves functions of every signature. When the name is unknown the slot keeps the
// value it had.
template <typename Function>
bool resolveInto(const GlResolver& resolve, const char* name, Function& slot) {
  void* address = resolve(name);
  if (address == nullptr) return false;
  // The cast takes the slot's type on faith: nothing compares it with the name. Pairing
  // "glUniform1f" with the uniform2f slot would still compile and then call the function with the
  // wrong arguments, so a name and its slot must be changed together.
  slot = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

// A false result can leave the table partly filled. If glLinkProgram is the first name not found,
// the eight slots before it are set, while its own and the later ones stay null in a fresh
// GlFunctions. Callers should therefore go by the result, not by single pointers.
bool loadGLFunctions(GlFunctions& gl, const GlResolver& resolve) {
  // The && chain does the stopping: after the first miss no further name is asked for. A new entry
  // point needs both a field in GlFunctions and a link in this chain, or its pointer stays null
  // even though loading reports success.
  return resolveInto(resolve, "glCreateShader", gl.createShader) &&
         resolveInto(resolve, "glShaderSource", gl.shaderSource) &&
         resolveInto(resolve, "glCompileShader", gl.compileShader) &&
         resolveInto(resolve, "glGetShaderiv", gl.getShaderiv) &&
         resolveInto(resolve, "glGetShaderInfoLog", gl.getShaderInfoLog) &&
         resolveInto(resolve, "glDeleteShader", gl.deleteShader) &&
         resolveInto(resolve, "glCreateProgram", gl.createProgram) &&
         resolveInto(resolve, "glAttachShader", gl.attachShader) &&
         resolveInto(resolve, "glLinkProgram", gl.linkProgram) &&
         resolveInto(resolve, "glGetProgramiv", gl.getProgramiv) &&
         resolveInto(resolve, "glGetProgramInfoLog", gl.getProgramInfoLog) &&
         resolveInto(resolve, "glDeleteProgram", gl.deleteProgram) &&
         resolveInto(resolve, "glUseProgram", gl.useProgram) &&
         resolveInto(resolve, "glGetUniformLocation", gl.getUniformLocation) &&
         resolveInto(resolve, "glUniform1i", gl.uniform1i) &&
         resolveInto(resolve, "glUniform1f", gl.uniform1f) &&
         resolveInto(resolve, "glUniform2f", gl.uniform2f) &&
         resolveInto(resolve, "glUniform4f", gl.uniform4f) &&
         resolveInto(resolve, "glUniformMatrix4fv", gl.uniformMatrix4fv) &&
         resolveInto(resolve, "glGenBuffers", gl.genBuffers) &&
         resolveInto(resolve, "glDeleteBuffers", gl.deleteBuffers) &&
         resolveInto(resolve, "glBindBuffer", gl.bindBuffer) &&
         resolveInto(resolve, "glBufferData", gl.bufferData) &&
         resolveInto(resolve, "glGenVertexArrays", gl.genVertexArrays) &&
         resolveInto(resolve, "glDeleteVertexArrays", gl.deleteVertexArrays) &&
         resolveInto(resolve, "glBindVertexArray", gl.bindVertexArray) &&
         resolveInto(resolve, "glVertexAttribPointer", gl.vertexAttribPointer) &&
         resolveInto(resolve, "glEnableVertexAttribArray", gl.enableVertexAttribArray) &&
         resolveInto(resolve, "glDisableVertexAttribArray", gl.disableVertexAttribArray) &&
         resolveInto(resolve, "glGetAttribLocation", gl.getAttribLocation) &&
         resolveInto(resolve, "glGenFramebuffers", gl.genFramebuffers) &&
         resolveInto(resolve, "glDeleteFramebuffers", gl.deleteFramebuffers) &&
         resolveInto(resolve, "glBindFramebuffer", gl.bindFramebuffer) &&
         resolveInto(resolve, "glFramebufferTexture2D", gl.framebufferTexture2D) &&
         resolveInto(resolve, "glCheckFramebufferStatus", gl.checkFramebufferStatus) &&
         resolveInto(resolve, "glActiveTexture", gl.activeTexture) &&
         // The post programs see the quad at the sprite program's attribute locations
         // because both are bound before linking.
         resolveInto(resolve, "glBindAttribLocation", gl.bindAttribLocation);
}
