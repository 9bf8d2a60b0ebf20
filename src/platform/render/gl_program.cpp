/*
 * Compiles a vertex and a fragment shader behind a header chosen for the current context, links
 * them and remembers uniform locations by name. Build has to succeed before Use or Uniform is of
 * any use.
 */
#include "platform/render/gl_program.hpp"

#include <vector>

#include "platform/core/log.hpp"

namespace hm {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> message(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log::Error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + message.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string GlslHeader() {
    if (GlIsDesktop()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    const std::string header = GlslHeader();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, header + vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
    // Both stages are compiled before this test, so one Build logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at linking, so they are bound first. Slots 0 to 2 match the attributes
    // GlMesh::Upload sets up.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aColor");
    glBindAttribLocation(program, 3, "aUv");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {0};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        Log::Error("shader " + name + " (link): " + message);
        glDeleteProgram(program);
        return false;
    }
    // The old program is dropped only after a successful link, so a failed rebuild leaves it
    // usable. Its cached locations mean nothing in the new one.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(program_, name);
    // A location of -1 is remembered too, which spares asking again; GL ignores values set to it.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace hm
