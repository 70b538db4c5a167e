/*
 * Compiles two shader bodies and links them into a program that the object owns; a failure throws
 * with the driver's log.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// GLSL wants the version line first, so bodies must not bring their own. ES fragment shaders have
// no default float precision.
std::string Header() {
  return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

GLuint Compile(GLenum kind, const char* body) {
  const std::string source = Header() + body;
  const char* text = source.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zero byte keeps the text terminated even when the reported length is 0.
    std::vector<char> log(len + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log.data());
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const char* vertexBody, const char* fragmentBody) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked here; GL frees them once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(len + 1);
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    // The destructor does not run when the constructor throws, so the program is deleted here.
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shaders do not link: ") + log.data());
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace engine
