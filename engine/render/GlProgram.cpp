/*
 * Turns a pair of GLSL sources into one linked GL program, or into the name 0 with the driver's
 * message logged. The constructor runs both stages through Compile, links the results and keeps
 * only the program; the shader objects are released on each path. A failure never throws here: it
 * leaves _program at 0, so the caller has to test Ok().
 */
#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

// Compiles one shader; returns 0 (after logging) on failure.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source, bool gles) {
    // GLSL wants the version line first, so it is its own leading part. ES fragment shaders have
    // no default float precision, hence the extra line.
    const std::string_view header =
        gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const char* parts[] = {header.data(), source.data()};
    // Explicit lengths, because a string_view need not end in a null character.
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null; at 0, one byte still gives c_str() an empty
    // string.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    core::Log::Error("the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader of \"" + std::string(name) + "\" does not compile:\n" + log.c_str());
    return 0;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                     bool gles) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, gles);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles);
    if (vs == 0 || fs == 0) {
        // Deleting 0 is ignored by GL, so this frees whichever stage did compile.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        _program = program;
        return;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    core::Log::Error("the shaders of \"" + std::string(name) + "\" do not link:\n" + log.c_str());
}

GlProgram::~GlProgram() {
    glDeleteProgram(_program);
}

}  // namespace engine::render
