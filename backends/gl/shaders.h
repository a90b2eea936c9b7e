#pragma once
// The renderer's GLSL ES 3.00 programs (the same sources run on WebGL2), one per material shader
// name plus text, the screen overlay, and the kept picture and small water of a still screen.
#include <array>
#include <string>

#include "gl/gl.h"

namespace pd::render {

// StretchedWater draws the water's mesh with the colours of a smaller picture of it;
// KeptOverWater covers the screen with a kept picture laid over such a picture; SunlitWater is
// the untextured water of a view with no point lights.
enum class ShaderKind {
    Lit, Unlit, Water, Bubble, Glow, Face, Text, Halo, Overlay, Picture, StretchedWater, KeptOverWater, SunlitWater
};
constexpr int kShaderKinds = 13;
constexpr int kMaxPointLights = 8;

// A material's shader name; names the renderer does not know are drawn lit.
ShaderKind shaderKindOf(const std::string& name);
// Bubble films and glows are always blended.
bool alwaysTransparent(ShaderKind k);
// Their untextured spheres may be drawn on quads facing the eye: films, and opaque lit balls.
bool drawnOnFacingQuads(ShaderKind k);
// Their outlines fade over a pixel by themselves: opaque ones too are blended over what lies
// behind, so they are drawn after the other opaque things.
bool smoothsOwnEdges(ShaderKind k);

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, color = -1, emission = -1, rim = -1, texture = -1, hasTexture = -1, opaque = -1;
    GLint cameraPos = -1, time = -1, sunDir = -1, sunColor = -1, ambient = -1, sky = -1;
    GLint pointCount = -1, pointPos = -1, pointColor = -1, pointRange = -1;
    GLint screen = -1, round = -1, water = -1;
    GLint radius = -1, pixelSize = -1;  // a film drawn on a quad facing the eye
    // Until the build is waited for: its shaders and its name for the error.
    GLuint vertex = 0, fragment = 0;
    const char* what = "";
};

// A material with a picture has a program of its own. A bubble's or a glow's film on a sphere, or
// an opaque lit ball, is drawn on a quad facing the eye, lit by lamps and the sun or, for views
// with no lamp lit (by day), by the sun alone: a software renderer runs a loop's body once even
// for no lamps.
enum class ShaderForm { Plain, Textured, Sphere, SunlitSphere };
constexpr int kShaderForms = 4;

class ShaderLibrary {
public:
    // Sets the first picture's programs building without waiting for any: a driver that builds them
    // on its own threads (a browser's GPU process does) goes on while the caller does other work.
    ShaderLibrary();
    // Sets the others building, once the first picture is drawn.
    void startTheRest();
    // Waits for every program set building; throws as `get` does.
    void finish();
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;
    // The program, started if it was not and waited for; throws std::runtime_error with the
    // compiler's log when it does not build. Only mesh kinds have a textured form.
    const Program& get(ShaderKind k, ShaderForm form = ShaderForm::Plain);

private:
    Program& slot(ShaderKind k, ShaderForm form);
    Program& start(ShaderKind k, ShaderForm form);
    std::array<std::array<Program, kShaderKinds>, kShaderForms> programs_{};
};

// Vertex attribute slots shared by the programs and the vertex arrays.
namespace attrib {
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3;  // kModel takes 3..6
constexpr GLuint kColor = 1, kOutline = 3;                            // text and overlay
}  // namespace attrib

// Text and overlay vertices: position 3, colour 4, uv 2, outline 1.
constexpr int kTextVertexFloats = 10;
// A vertex array reading text vertices from `vbo`.
GLuint makeTextVertexArray(GLuint vbo);

}  // namespace pd::render
