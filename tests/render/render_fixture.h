#pragma once
// Renders an engine's scene offscreen and reads the colour at the screen point of objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "gl/gl_renderer.h"
#include "gl/image.h"
#include "gl/offscreen.h"

namespace pd::testing {

struct RenderTest : ::testing::Test {
    // Made once and kept to the end: Mesa unloads its driver when the display closes, and the
    // leak checker would then blame the driver's own lasting allocations on an unknown module.
    static inline render::OffscreenContext* context = nullptr;
    std::unique_ptr<render::GlRenderer> renderer;

    static void SetUpTestSuite() {
        std::string error;
        if (!context) context = render::OffscreenContext::create(error).release();
        if (!context) std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
    }
    void SetUp() override {
        if (!context) GTEST_SKIP() << "no OpenGL ES 3 context through EGL on this machine";
        renderer = std::make_unique<render::GlRenderer>(render::RenderConfig{POPDOME_SOURCE_ASSETS, ""});
    }

    render::Image draw(Engine& e, int w, int h) {
        render::RenderTarget target(w, h);
        renderer->draw(e, w, h);
        return target.read();
    }
    static Vec3 screenPoint(Engine& e, Vec3 world, int w, int h) {
        return e.mainCameraComponent()->worldToScreenPoint(world, float(w), float(h));
    }
    static render::Rgba at(const render::Image& img, Vec3 screen) { return img.at(int(screen.x), int(screen.y)); }
};

// Colours compared in 0..255 with a tolerance per channel.
inline bool near(render::Rgba c, float r, float g, float b, int tolerance = 24) {
    auto close = [&](uint8_t v, float want) { return std::abs(int(v) - int(want * 255 + 0.5f)) <= tolerance; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}
inline int difference(render::Rgba a, render::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
inline std::string str(render::Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace pd::testing
