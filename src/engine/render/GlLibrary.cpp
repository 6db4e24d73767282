/*
 * Gives the renderer its OpenGL entry points through libepoxy, opened at run time rather than
 * linked, except in the browser build. Outside the browser, Load() and Get() both go through
 * Library(), which holds the one LazyLibrary and hands it BindAll to fill the function table.
 * Load() tells whether the library is usable and Get() returns the table, so a caller asks Load()
 * before it calls through Get(). The browser branch defines Load() alone, so code shared by both
 * builds can't rely on Get().
 */
#include "engine/render/GlLibrary.h"

#include "engine/platform/LazyLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library in: nothing to open.
namespace engine::gl_library {
// Same signature as the desktop version, so a caller can test the result without a platform check
// of its own.
bool Load() {
    return true;
}
}  // namespace engine::gl_library
#else
namespace engine::gl_library {

namespace {

// Fills the table one symbol at a time and succeeds only if every name is found. The && chain
// stops at the first failure: were glClear missing, ClearColor and all after it would never be
// tried, so a table from a failed run may be partly filled. A new GL call needs a member in
// Functions and a line here.
bool BindAll(engine::SharedLibrary& library, Functions& functions) {
    // The first two names are ordinary functions in libepoxy. The epoxy_gl names after them are
    // exported variables that hold function pointers, so looking one up gives the address of the
    // pointer, not of the GL function.
    return library.Bind(functions.gl_version, "epoxy_gl_version") &&
           library.Bind(functions.is_desktop_gl, "epoxy_is_desktop_gl") &&
           library.Bind(functions.ActiveTexture, "epoxy_glActiveTexture") &&
           library.Bind(functions.AttachShader, "epoxy_glAttachShader") &&
           library.Bind(functions.BindBuffer, "epoxy_glBindBuffer") &&
           library.Bind(functions.BindTexture, "epoxy_glBindTexture") &&
           library.Bind(functions.BindVertexArray, "epoxy_glBindVertexArray") &&
           library.Bind(functions.BlendFuncSeparate, "epoxy_glBlendFuncSeparate") &&
           library.Bind(functions.BufferData, "epoxy_glBufferData") &&
           library.Bind(functions.Clear, "epoxy_glClear") &&
           library.Bind(functions.ClearColor, "epoxy_glClearColor") &&
           library.Bind(functions.CompileShader, "epoxy_glCompileShader") &&
           library.Bind(functions.CreateProgram, "epoxy_glCreateProgram") &&
           library.Bind(functions.CreateShader, "epoxy_glCreateShader") &&
           library.Bind(functions.CullFace, "epoxy_glCullFace") &&
           library.Bind(functions.DeleteBuffers, "epoxy_glDeleteBuffers") &&
           library.Bind(functions.DeleteProgram, "epoxy_glDeleteProgram") &&
           library.Bind(functions.DeleteShader, "epoxy_glDeleteShader") &&
           library.Bind(functions.DeleteTextures, "epoxy_glDeleteTextures") &&
           library.Bind(functions.DeleteVertexArrays, "epoxy_glDeleteVertexArrays") &&
           library.Bind(functions.DepthFunc, "epoxy_glDepthFunc") &&
           library.Bind(functions.DepthMask, "epoxy_glDepthMask") &&
           library.Bind(functions.Disable, "epoxy_glDisable") &&
           library.Bind(functions.DrawArrays, "epoxy_glDrawArrays") &&
           library.Bind(functions.DrawArraysInstanced, "epoxy_glDrawArraysInstanced") &&
           library.Bind(functions.DrawElementsInstanced, "epoxy_glDrawElementsInstanced") &&
           library.Bind(functions.Enable, "epoxy_glEnable") &&
           library.Bind(functions.EnableVertexAttribArray, "epoxy_glEnableVertexAttribArray") &&
           library.Bind(functions.FrontFace, "epoxy_glFrontFace") &&
           library.Bind(functions.GenBuffers, "epoxy_glGenBuffers") &&
           library.Bind(functions.GenTextures, "epoxy_glGenTextures") &&
           library.Bind(functions.GenVertexArrays, "epoxy_glGenVertexArrays") &&
           library.Bind(functions.GenerateMipmap, "epoxy_glGenerateMipmap") &&
           library.Bind(functions.GetProgramInfoLog, "epoxy_glGetProgramInfoLog") &&
           library.Bind(functions.GetProgramiv, "epoxy_glGetProgramiv") &&
           library.Bind(functions.GetShaderInfoLog, "epoxy_glGetShaderInfoLog") &&
           library.Bind(functions.GetShaderiv, "epoxy_glGetShaderiv") &&
           library.Bind(functions.GetString, "epoxy_glGetString") &&
           library.Bind(functions.GetUniformLocation, "epoxy_glGetUniformLocation") &&
           library.Bind(functions.LinkProgram, "epoxy_glLinkProgram") &&
           library.Bind(functions.PixelStorei, "epoxy_glPixelStorei") &&
           library.Bind(functions.PolygonOffset, "epoxy_glPolygonOffset") &&
           library.Bind(functions.ReadPixels, "epoxy_glReadPixels") &&
           library.Bind(functions.ShaderSource, "epoxy_glShaderSource") &&
           library.Bind(functions.TexImage2D, "epoxy_glTexImage2D") &&
           library.Bind(functions.TexParameteri, "epoxy_glTexParameteri") &&
           library.Bind(functions.TexSubImage2D, "epoxy_glTexSubImage2D") &&
           library.Bind(functions.Uniform1f, "epoxy_glUniform1f") &&
           library.Bind(functions.Uniform1i, "epoxy_glUniform1i") &&
           library.Bind(functions.Uniform2f, "epoxy_glUniform2f") &&
           library.Bind(functions.Uniform3f, "epoxy_glUniform3f") &&
           library.Bind(functions.UniformMatrix4fv, "epoxy_glUniformMatrix4fv") &&
           library.Bind(functions.UseProgram, "epoxy_glUseProgram") &&
           library.Bind(functions.VertexAttribDivisor, "epoxy_glVertexAttribDivisor") &&
           library.Bind(functions.VertexAttribPointer, "epoxy_glVertexAttribPointer") &&
           library.Bind(functions.Viewport, "epoxy_glViewport");
}

// The local static is built on the first call, once even if threads race for it, and every later
// call returns the same object.
const engine::LazyLibrary<Functions>& Library() {
    // libepoxy.so.0 is the name a runtime install provides; the plain libepoxy.so usually comes
    // with the development package.
    static const engine::LazyLibrary<Functions> library("render", {"libepoxy.so.0", "libepoxy.so"}, BindAll);
    return library;
}

}  // namespace

bool Load() {
    return Library().loaded();
}

// The reference points into the static library object, so it can be kept between frames. Nothing
// here signals a failed load; only Load() reports that.
const Functions& Get() {
    return Library().functions();
}

}  // namespace engine::gl_library
#endif
