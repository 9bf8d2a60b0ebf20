// A linked GLSL program, written once for OpenGL ES 3.0 and desktop OpenGL 3.3: the right
// version line is put in front when it is compiled.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/gl_api.hpp"

namespace hm {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message under `name` and returns false.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not use.
    GLint Uniform(const char* name);
    bool valid() const { return program_ != 0; }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// "#version 300 es" with precisions, or "#version 330 core", for the current context.
std::string GlslHeader();

}  // namespace hm
