#pragma once
#include "engine/render/Gl.h"

#include <string>

namespace engine {

// A linked shader program. Sources are written once for GLSL 3.30 core and
// GLSL ES 3.00; the matching version line is put in front.
class GlProgram {
 public:
  GlProgram(const char* vertexBody, const char* fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine
