#include "engine/render/GlLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library in: nothing to open.
namespace engine::gl_library {
bool Load() {
    return true;
}
}  // namespace engine::gl_library
#else
namespace engine::gl_library {

namespace {

struct Loaded {
    Loaded() {
        ok = library.loaded() && library.Bind(bound.gl_version, "epoxy_gl_version") &&
             library.Bind(bound.is_desktop_gl, "epoxy_is_desktop_gl") &&
             library.Bind(bound.ActiveTexture, "epoxy_glActiveTexture") &&
             library.Bind(bound.AttachShader, "epoxy_glAttachShader") &&
             library.Bind(bound.BindBuffer, "epoxy_glBindBuffer") &&
             library.Bind(bound.BindTexture, "epoxy_glBindTexture") &&
             library.Bind(bound.BindVertexArray, "epoxy_glBindVertexArray") &&
             library.Bind(bound.BlendFuncSeparate, "epoxy_glBlendFuncSeparate") &&
             library.Bind(bound.BufferData, "epoxy_glBufferData") &&
             library.Bind(bound.Clear, "epoxy_glClear") &&
             library.Bind(bound.ClearColor, "epoxy_glClearColor") &&
             library.Bind(bound.CompileShader, "epoxy_glCompileShader") &&
             library.Bind(bound.CreateProgram, "epoxy_glCreateProgram") &&
             library.Bind(bound.CreateShader, "epoxy_glCreateShader") &&
             library.Bind(bound.CullFace, "epoxy_glCullFace") &&
             library.Bind(bound.DeleteBuffers, "epoxy_glDeleteBuffers") &&
             library.Bind(bound.DeleteProgram, "epoxy_glDeleteProgram") &&
             library.Bind(bound.DeleteShader, "epoxy_glDeleteShader") &&
             library.Bind(bound.DeleteTextures, "epoxy_glDeleteTextures") &&
             library.Bind(bound.DeleteVertexArrays, "epoxy_glDeleteVertexArrays") &&
             library.Bind(bound.DepthFunc, "epoxy_glDepthFunc") &&
             library.Bind(bound.DepthMask, "epoxy_glDepthMask") &&
             library.Bind(bound.Disable, "epoxy_glDisable") &&
             library.Bind(bound.DrawArrays, "epoxy_glDrawArrays") &&
             library.Bind(bound.DrawArraysInstanced, "epoxy_glDrawArraysInstanced") &&
             library.Bind(bound.DrawElementsInstanced, "epoxy_glDrawElementsInstanced") &&
             library.Bind(bound.Enable, "epoxy_glEnable") &&
             library.Bind(bound.EnableVertexAttribArray, "epoxy_glEnableVertexAttribArray") &&
             library.Bind(bound.FrontFace, "epoxy_glFrontFace") &&
             library.Bind(bound.GenBuffers, "epoxy_glGenBuffers") &&
             library.Bind(bound.GenTextures, "epoxy_glGenTextures") &&
             library.Bind(bound.GenVertexArrays, "epoxy_glGenVertexArrays") &&
             library.Bind(bound.GenerateMipmap, "epoxy_glGenerateMipmap") &&
             library.Bind(bound.GetProgramInfoLog, "epoxy_glGetProgramInfoLog") &&
             library.Bind(bound.GetProgramiv, "epoxy_glGetProgramiv") &&
             library.Bind(bound.GetShaderInfoLog, "epoxy_glGetShaderInfoLog") &&
             library.Bind(bound.GetShaderiv, "epoxy_glGetShaderiv") &&
             library.Bind(bound.GetString, "epoxy_glGetString") &&
             library.Bind(bound.GetUniformLocation, "epoxy_glGetUniformLocation") &&
             library.Bind(bound.LinkProgram, "epoxy_glLinkProgram") &&
             library.Bind(bound.PixelStorei, "epoxy_glPixelStorei") &&
             library.Bind(bound.PolygonOffset, "epoxy_glPolygonOffset") &&
             library.Bind(bound.ReadPixels, "epoxy_glReadPixels") &&
             library.Bind(bound.ShaderSource, "epoxy_glShaderSource") &&
             library.Bind(bound.TexImage2D, "epoxy_glTexImage2D") &&
             library.Bind(bound.TexParameteri, "epoxy_glTexParameteri") &&
             library.Bind(bound.TexSubImage2D, "epoxy_glTexSubImage2D") &&
             library.Bind(bound.Uniform1f, "epoxy_glUniform1f") &&
             library.Bind(bound.Uniform1i, "epoxy_glUniform1i") &&
             library.Bind(bound.Uniform2f, "epoxy_glUniform2f") &&
             library.Bind(bound.Uniform3f, "epoxy_glUniform3f") &&
             library.Bind(bound.UniformMatrix4fv, "epoxy_glUniformMatrix4fv") &&
             library.Bind(bound.UseProgram, "epoxy_glUseProgram") &&
             library.Bind(bound.VertexAttribDivisor, "epoxy_glVertexAttribDivisor") &&
             library.Bind(bound.VertexAttribPointer, "epoxy_glVertexAttribPointer") &&
             library.Bind(bound.Viewport, "epoxy_glViewport");
        if (ok)
            functions = bound;
        else
            engine::Log::Warning("render: cannot load libepoxy.so.0 ({})", library.error());
    }
    engine::SharedLibrary library{"libepoxy.so.0", "libepoxy.so"};
    Functions bound{}, functions{};
    bool ok = false;
};

const Loaded& Instance() {
    static const Loaded loaded;
    return loaded;
}

}  // namespace

bool Load() {
    return Instance().ok;
}

const Functions& Get() {
    return Instance().functions;
}

}  // namespace engine::gl_library
#endif
