#pragma once
// A linked GLSL program. Sources are written in the subset shared by GLSL 3.30 core and GLSL ES
// 3.00 and get their version line here, so the same text runs on desktop and phone drivers.
#include "engine/render/GlLibrary.h"

#include <string>
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Logs the compiler's message and returns false on failure.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

// "#version 330 core" on desktop GL, "#version 300 es" with default precisions on GLES.
std::string ShaderPrelude();

}  // namespace engine
