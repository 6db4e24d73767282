/*
 * Turns a pair of GLSL sources into a linked program. Build compiles both stages through Compile,
 * which puts the prelude in front of each source, then links them and keeps the program id only on
 * success. Each failure is logged under the given name and frees the GL objects made so far. A GL
 * context must be current throughout, even for the prelude, which asks the driver which kind of GL
 * it has.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

std::string ShaderPrelude() {
    if (!epoxy_is_desktop_gl())
        return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    // GLSL wants the version line ahead of any other code, so sources must not bring their own.
    std::string text = ShaderPrelude() + std::string(source);
    GLuint shader = glCreateShader(stage);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte is kept, so the message is a terminated string even when the
        // log is empty.
        std::vector<char> message(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        Log::Error("shader '{}' ({}) does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so one call reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        Log::Error("shader '{}' does not link: {}", name, message);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine
