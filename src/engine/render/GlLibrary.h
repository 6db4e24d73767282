/*
 * Sends the engine's OpenGL calls through a table of pointers, so the program starts without the
 * GL library and binds it at run time. Load() fills the table, Get() hands it out, and the macros
 * at the end turn each listed gl name into a read of one table field followed by the call, so
 * calling code keeps ordinary GL spelling. The order inside is fixed: epoxy's header, then the
 * table whose types come from its declarations, then the macros that take over its names. The
 * browser branch has neither table nor macros and keeps only Load().
 */
#pragma once
// libepoxy, which finds the OpenGL functions of the context, opened with the window: a headless
// run never loads it. Include this instead of <epoxy/gl.h>, and call Load() before the first GL
// call. Epoxy keeps each GL function in a variable of its own (resolved on the first call); the
// table holds those variables' addresses, so a call reads the variable as epoxy's own macro does.
#include <epoxy/gl.h>

#ifdef __EMSCRIPTEN__
// The browser build links its GL in (WebGL2): its calls go to it directly, nothing to open.
namespace engine::gl_library {
// Declared here too, so that startup code can call Load() on both builds without a platform check
// of its own.
bool Load();
}  // namespace engine::gl_library
#else
namespace engine::gl_library {

// One field for each GL entry the table can reach. A new function needs a field here, a macro
// below and its binding where the table is filled; with no macro, epoxy's own name would be used
// and the program would need the library at link time. The fields leave off the gl prefix because
// epoxy defines the full names as macros, which would rewrite a field called glClear into
// epoxy_glClear.
struct Functions {
    // Epoxy declares this one and the next as real functions, so decltype gives a plain function
    // pointer and one call through it is enough.
    decltype(&::epoxy_gl_version) gl_version = nullptr;
    decltype(&::epoxy_is_desktop_gl) is_desktop_gl = nullptr;
    // From here on the epoxy names are variables that hold function pointers, so each field is a
    // pointer to a pointer. The type is taken from epoxy's declaration, which keeps the signature
    // and calling convention exact, and decltype does not evaluate its operand, so naming the
    // variable here creates no link dependency.
    decltype(&::epoxy_glActiveTexture) ActiveTexture = nullptr;
    decltype(&::epoxy_glAttachShader) AttachShader = nullptr;
    decltype(&::epoxy_glBindBuffer) BindBuffer = nullptr;
    decltype(&::epoxy_glBindTexture) BindTexture = nullptr;
    decltype(&::epoxy_glBindVertexArray) BindVertexArray = nullptr;
    decltype(&::epoxy_glBlendFuncSeparate) BlendFuncSeparate = nullptr;
    decltype(&::epoxy_glBufferData) BufferData = nullptr;
    decltype(&::epoxy_glClear) Clear = nullptr;
    decltype(&::epoxy_glClearColor) ClearColor = nullptr;
    decltype(&::epoxy_glCompileShader) CompileShader = nullptr;
    decltype(&::epoxy_glCreateProgram) CreateProgram = nullptr;
    decltype(&::epoxy_glCreateShader) CreateShader = nullptr;
    decltype(&::epoxy_glCullFace) CullFace = nullptr;
    decltype(&::epoxy_glDeleteBuffers) DeleteBuffers = nullptr;
    decltype(&::epoxy_glDeleteProgram) DeleteProgram = nullptr;
    decltype(&::epoxy_glDeleteShader) DeleteShader = nullptr;
    decltype(&::epoxy_glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::epoxy_glDeleteVertexArrays) DeleteVertexArrays = nullptr;
    decltype(&::epoxy_glDepthFunc) DepthFunc = nullptr;
    decltype(&::epoxy_glDepthMask) DepthMask = nullptr;
    decltype(&::epoxy_glDisable) Disable = nullptr;
    decltype(&::epoxy_glDrawArrays) DrawArrays = nullptr;
    decltype(&::epoxy_glDrawArraysInstanced) DrawArraysInstanced = nullptr;
    decltype(&::epoxy_glDrawElementsInstanced) DrawElementsInstanced = nullptr;
    decltype(&::epoxy_glEnable) Enable = nullptr;
    decltype(&::epoxy_glEnableVertexAttribArray) EnableVertexAttribArray = nullptr;
    decltype(&::epoxy_glFrontFace) FrontFace = nullptr;
    decltype(&::epoxy_glGenBuffers) GenBuffers = nullptr;
    decltype(&::epoxy_glGenTextures) GenTextures = nullptr;
    decltype(&::epoxy_glGenVertexArrays) GenVertexArrays = nullptr;
    decltype(&::epoxy_glGenerateMipmap) GenerateMipmap = nullptr;
    decltype(&::epoxy_glGetProgramInfoLog) GetProgramInfoLog = nullptr;
    decltype(&::epoxy_glGetProgramiv) GetProgramiv = nullptr;
    decltype(&::epoxy_glGetShaderInfoLog) GetShaderInfoLog = nullptr;
    decltype(&::epoxy_glGetShaderiv) GetShaderiv = nullptr;
    decltype(&::epoxy_glGetString) GetString = nullptr;
    decltype(&::epoxy_glGetUniformLocation) GetUniformLocation = nullptr;
    decltype(&::epoxy_glLinkProgram) LinkProgram = nullptr;
    decltype(&::epoxy_glPixelStorei) PixelStorei = nullptr;
    decltype(&::epoxy_glPolygonOffset) PolygonOffset = nullptr;
    decltype(&::epoxy_glReadPixels) ReadPixels = nullptr;
    decltype(&::epoxy_glShaderSource) ShaderSource = nullptr;
    decltype(&::epoxy_glTexImage2D) TexImage2D = nullptr;
    decltype(&::epoxy_glTexParameteri) TexParameteri = nullptr;
    decltype(&::epoxy_glTexSubImage2D) TexSubImage2D = nullptr;
    decltype(&::epoxy_glUniform1f) Uniform1f = nullptr;
    decltype(&::epoxy_glUniform1i) Uniform1i = nullptr;
    decltype(&::epoxy_glUniform2f) Uniform2f = nullptr;
    decltype(&::epoxy_glUniform3f) Uniform3f = nullptr;
    decltype(&::epoxy_glUniformMatrix4fv) UniformMatrix4fv = nullptr;
    decltype(&::epoxy_glUseProgram) UseProgram = nullptr;
    decltype(&::epoxy_glVertexAttribDivisor) VertexAttribDivisor = nullptr;
    decltype(&::epoxy_glVertexAttribPointer) VertexAttribPointer = nullptr;
    decltype(&::epoxy_glViewport) Viewport = nullptr;
};

// Opens the library on the first call (once per process, from any thread); false, with one log line
// saying why, when it cannot be opened or lacks a function.
bool Load();
// The bound functions: valid after Load() returned true.
const Functions& Get();

}  // namespace engine::gl_library

// The calls below go through the table, so that nothing links the library itself.
#define epoxy_gl_version ::engine::gl_library::Get().gl_version
// No star here, unlike the macros below: the field already holds the function. No #undef is needed
// either, since epoxy declares this name as a function and not as a macro. These two definitions
// must stay after the struct, whose decltype lines use the same names and would otherwise be
// rewritten.
#define epoxy_is_desktop_gl ::engine::gl_library::Get().is_desktop_gl
#undef glActiveTexture
// The #undef before each of these drops epoxy's macro of the same name, which could not be defined
// again with another body. glActiveTexture(unit) becomes (*Get().ActiveTexture)(unit): the star
// reads epoxy's variable at the time of the call, so the pointer epoxy stores there after
// resolving is picked up. The macro does not test for null, hence Load() first.
#define glActiveTexture (*::engine::gl_library::Get().ActiveTexture)
#undef glAttachShader
#define glAttachShader (*::engine::gl_library::Get().AttachShader)
#undef glBindBuffer
#define glBindBuffer (*::engine::gl_library::Get().BindBuffer)
#undef glBindTexture
#define glBindTexture (*::engine::gl_library::Get().BindTexture)
#undef glBindVertexArray
#define glBindVertexArray (*::engine::gl_library::Get().BindVertexArray)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate (*::engine::gl_library::Get().BlendFuncSeparate)
#undef glBufferData
#define glBufferData (*::engine::gl_library::Get().BufferData)
#undef glClear
// The parentheses matter: a call binds tighter than the star, so *Get().Clear(mask) would try to
// call the pointer to the variable.
#define glClear (*::engine::gl_library::Get().Clear)
#undef glClearColor
#define glClearColor (*::engine::gl_library::Get().ClearColor)
#undef glCompileShader
#define glCompileShader (*::engine::gl_library::Get().CompileShader)
#undef glCreateProgram
#define glCreateProgram (*::engine::gl_library::Get().CreateProgram)
#undef glCreateShader
#define glCreateShader (*::engine::gl_library::Get().CreateShader)
#undef glCullFace
#define glCullFace (*::engine::gl_library::Get().CullFace)
#undef glDeleteBuffers
#define glDeleteBuffers (*::engine::gl_library::Get().DeleteBuffers)
#undef glDeleteProgram
#define glDeleteProgram (*::engine::gl_library::Get().DeleteProgram)
#undef glDeleteShader
#define glDeleteShader (*::engine::gl_library::Get().DeleteShader)
#undef glDeleteTextures
#define glDeleteTextures (*::engine::gl_library::Get().DeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays (*::engine::gl_library::Get().DeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc (*::engine::gl_library::Get().DepthFunc)
#undef glDepthMask
#define glDepthMask (*::engine::gl_library::Get().DepthMask)
#undef glDisable
#define glDisable (*::engine::gl_library::Get().Disable)
#undef glDrawArrays
// Macro names match whole tokens only, so this one leaves glDrawArraysInstanced alone and that
// name needs its own pair of lines.
#define glDrawArrays (*::engine::gl_library::Get().DrawArrays)
#undef glDrawArraysInstanced
#define glDrawArraysInstanced (*::engine::gl_library::Get().DrawArraysInstanced)
#undef glDrawElementsInstanced
#define glDrawElementsInstanced (*::engine::gl_library::Get().DrawElementsInstanced)
#undef glEnable
#define glEnable (*::engine::gl_library::Get().Enable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray (*::engine::gl_library::Get().EnableVertexAttribArray)
#undef glFrontFace
#define glFrontFace (*::engine::gl_library::Get().FrontFace)
#undef glGenBuffers
#define glGenBuffers (*::engine::gl_library::Get().GenBuffers)
#undef glGenTextures
#define glGenTextures (*::engine::gl_library::Get().GenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays (*::engine::gl_library::Get().GenVertexArrays)
#undef glGenerateMipmap
#define glGenerateMipmap (*::engine::gl_library::Get().GenerateMipmap)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog (*::engine::gl_library::Get().GetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv (*::engine::gl_library::Get().GetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog (*::engine::gl_library::Get().GetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv (*::engine::gl_library::Get().GetShaderiv)
#undef glGetString
#define glGetString (*::engine::gl_library::Get().GetString)
#undef glGetUniformLocation
// GlProgram::Uniform expands to this in its header, so files that include GlProgram.h reach Get()
// without naming it.
#define glGetUniformLocation (*::engine::gl_library::Get().GetUniformLocation)
#undef glLinkProgram
#define glLinkProgram (*::engine::gl_library::Get().LinkProgram)
#undef glPixelStorei
#define glPixelStorei (*::engine::gl_library::Get().PixelStorei)
#undef glPolygonOffset
#define glPolygonOffset (*::engine::gl_library::Get().PolygonOffset)
#undef glReadPixels
#define glReadPixels (*::engine::gl_library::Get().ReadPixels)
#undef glShaderSource
#define glShaderSource (*::engine::gl_library::Get().ShaderSource)
#undef glTexImage2D
#define glTexImage2D (*::engine::gl_library::Get().TexImage2D)
#undef glTexParameteri
#define glTexParameteri (*::engine::gl_library::Get().TexParameteri)
#undef glTexSubImage2D
#define glTexSubImage2D (*::engine::gl_library::Get().TexSubImage2D)
#undef glUniform1f
#define glUniform1f (*::engine::gl_library::Get().Uniform1f)
#undef glUniform1i
#define glUniform1i (*::engine::gl_library::Get().Uniform1i)
#undef glUniform2f
#define glUniform2f (*::engine::gl_library::Get().Uniform2f)
#undef glUniform3f
#define glUniform3f (*::engine::gl_library::Get().Uniform3f)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv (*::engine::gl_library::Get().UniformMatrix4fv)
#undef glUseProgram
#define glUseProgram (*::engine::gl_library::Get().UseProgram)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor (*::engine::gl_library::Get().VertexAttribDivisor)
#undef glVertexAttribPointer
#define glVertexAttribPointer (*::engine::gl_library::Get().VertexAttribPointer)
#undef glViewport
#define glViewport (*::engine::gl_library::Get().Viewport)
#endif
