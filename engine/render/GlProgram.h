#pragma once

#include <string_view>

#include "engine/render/Gl.h"

namespace engine::render {

/// A linked vertex and fragment shader pair. The sources carry no version line: it is prepended
/// here, for GLSL 3.30 core or GLSL ES 3.00. Needs a current GL context for its whole life.
class GlProgram {
public:
    /// Compiles and links; on failure logs an error naming `name` with the shader log.
    GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// True when both shaders compiled and the program linked.
    bool Ok() const { return _program != 0; }
    /// The GL program name, 0 after a failure.
    GLuint Id() const { return _program; }
    /// Location of a uniform, -1 when the program has none of that name.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace engine::render
