// The least a drawn frame of a big wave can cost: the same sphere instances the game draws, each
// with the detail its size on screen needs, in one instanced draw per detail, over one lit
// full-screen quad (the water's stand-in), with one small lit shader and nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gl/font.h"
#include "gl/gl.h"
#include "gl/gl_renderer.h"
#include "gl/scene_view.h"
#include "platform/resources/mesh.h"
#include "render/big_wave.h"

namespace {

using namespace pd;
using namespace pd::bench;

// A mat4 attribute takes four locations, one per column, so aModel fills 3 to 6.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    vNormal = mat3(aModel) * aNormal;
    gl_Position = uViewProj * aModel * vec4(aPosition, 1.0);
}
)";

// The light runs from 0.3 on faces turned away to about 1; a normal straight up gives 0.3 + 0.7 *
// 0.9 = 0.93. The colour leaves already multiplied by its alpha, which the blend function in the
// draw loop relies on.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    float light = 0.3 + 0.7 * max(dot(normalize(vNormal), vec3(0.3, 0.9, 0.3)), 0.0);
    fragColor = vec4(uColor.rgb * light * uColor.a, uColor.a);
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// The buffers hold positions, normals and indices, in that order.
struct DrawnMesh {
    GLuint vao = 0, buffers[3] = {};
    GLsizei indexCount = 0;
};

// Returns with the new vertex array and `instances` still bound. The caller must set the pointers
// of attributes 3 to 6 right then, as only their enabling and divisors are done here.
DrawnMesh upload(const Mesh& m, GLuint instances) {
    DrawnMesh d;
    glGenVertexArrays(1, &d.vao);
    glBindVertexArray(d.vao);
    glGenBuffers(3, d.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, d.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.positions.size() * sizeof(Vec3)), m.positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, d.buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.normals.size() * sizeof(Vec3)), m.normals.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // The vertex array remembers this binding, so a draw needs only the array bound and a null
    // index offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    d.indexCount = GLsizei(m.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(3 + col);
        // Divisor 1 moves the matrix on once per instance, not once per vertex.
        glVertexAttribDivisor(3 + col, 1);
    }
    return d;
}

// The instances of the game's bubble films, grouped by the detail their size on screen needs.
struct Spheres {
    static constexpr std::array<int, 3> kSegments = {8, 16, 24};
    std::array<std::vector<float>, 3> models;
    float radius = 0.5f;

    // Copies the model matrices out of the view, 16 floats each, so that one group's vector can be
    // uploaded as it stands.
    explicit Spheres(const render::SceneView& v) {
        for (const render::Batch& b : v.batches) {
            if (b.kind != render::ShaderKind::Bubble) continue;
            radius = 0;
            // The farthest vertex from the mesh's origin gives the radius that the replacement
            // spheres are built with.
            for (Vec3 p : b.mesh->positions) radius = std::max(radius, p.length());
            for (const render::Instance& in : b.instances) {
                const auto& m = in.model.m;
                // The longest matrix column is the largest axis scale. Comparing squares needs one
                // root: scales 1, 2 and 1.5 give max(1, 4, 2.25) = 4, so 2.
                float scale = std::sqrt(std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2],
                                                  m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                                  m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
                // The diameter on screen: radius 0.5, scale 2, 800 pixels per unit and depth 20
                // give 80 pixels, hence 24 segments. The lower bound on depth keeps the division
                // finite and positive for an instance at or behind the eye.
                float pixels = 2 * radius * scale * v.pixelsPerUnit / std::max(in.depth, 1e-3f);
                // A limit belongs to the finer side: exactly 12 pixels takes 16 segments, exactly
                // 48 takes 24.
                auto& group = models[pixels < 12 ? 0 : pixels < 48 ? 1 : 2];
                group.insert(group.end(), m.begin(), m.end());
            }
        }
    }
};

// The wave is built and its scene gathered once, before timing starts, so the loop measures only
// clearing and drawing the same fixed view.
void BM_FloorDrawnFrame(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no OpenGL ES 3 context");
    BigWave wave(int(state.range(0)));
    render::RenderTarget target(kWidth, kHeight, 1);
    render::Font font;
    std::string error;
    if (!font.load(render::defaultFontPath(), error)) return state.SkipWithError(error.c_str());
    render::SceneView view = render::gatherScene(wave.game.engine(), kWidth, kHeight, font);
    Spheres spheres(view);

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    GLint viewProj = glGetUniformLocation(program, "uViewProj"), color = glGetUniformLocation(program, "uColor");

    std::array<GLuint, 3> instanceBuffers{};
    std::array<DrawnMesh, 3> meshesByDetail;
    glGenBuffers(3, instanceBuffers.data());
    for (size_t i = 0; i < 3; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers[i]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spheres.models[i].size() * sizeof(float)), spheres.models[i].data(),
                     GL_STATIC_DRAW);
        Mesh m = meshes::sphere(2 * spheres.radius, Spheres::kSegments[i], Spheres::kSegments[i] / 2);
        // upload leaves this mesh's array and instance buffer bound, and the pointer calls below
        // record both. Each matrix is 64 bytes, with its columns at offsets 0, 16, 32 and 48.
        meshesByDetail[i] = upload(m, instanceBuffers[i]);
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                  reinterpret_cast<void*>(col * 4 * sizeof(float)));
    }
    // The full-screen quad, in clip space, lit from above.
    Mesh quad;
    // Just inside the far plane, so the quad passes the depth test against the cleared depth and
    // stays behind nearly everything.
    quad.positions = {{-1, -1, 0.999f}, {1, -1, 0.999f}, {1, 1, 0.999f}, {-1, 1, 0.999f}};
    quad.normals.assign(4, Vec3{0, 1, 0});
    quad.indices = {0, 1, 2, 0, 2, 3};
    GLuint quadInstance = 0;
    glGenBuffers(1, &quadInstance);
    Mat4 identity;
    glBindBuffer(GL_ARRAY_BUFFER, quadInstance);
    // The quad goes through the same shader as the spheres, so it needs a model matrix of its own,
    // as a single instance.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 16, identity.m.data(), GL_STATIC_DRAW);
    DrawnMesh quadMesh = upload(quad, quadInstance);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(col * 4 * sizeof(float)));

    int drawn = 0;
    for (auto _ : state) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        // Blending is still on from the pass before, and the quad is opaque.
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, identity.m.data());
        glUniform4f(color, 0.2f, 0.6f, 0.9f, 1);
        glBindVertexArray(quadMesh.vao);
        glDrawElementsInstanced(GL_TRIANGLES, quadMesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        glEnable(GL_BLEND);
        // Source factor one, because the shader has already multiplied the colour by alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The bubbles are drawn unsorted; if they wrote depth, a near one drawn first would hide
        // those behind it instead of tinting them.
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, view.viewProj.m.data());
        glUniform4f(color, 0.8f, 0.9f, 1, 0.3f);
        // Starts again each pass, so the counter reports one frame's instances and not the sum
        // over the run.
        drawn = 0;
        for (size_t i = 0; i < 3; ++i) {
            GLsizei count = GLsizei(spheres.models[i].size() / 16);
            if (count == 0) continue;
            glBindVertexArray(meshesByDetail[i].vao);
            glDrawElementsInstanced(GL_TRIANGLES, meshesByDetail[i].indexCount, GL_UNSIGNED_INT, nullptr, count);
            drawn += count;
        }
        glDisable(GL_CULL_FACE);
        // glClear obeys the depth mask: left off, the next pass would keep the old depth values.
        glDepthMask(GL_TRUE);
        // Waits until the GPU has finished; without it the timing could cover little more than
        // queueing the commands.
        glFinish();
    }
    state.counters["meshInstances"] = drawn;
}
BENCHMARK(BM_FloorDrawnFrame)->Apply(frameOfBigWaves);

}  // namespace
