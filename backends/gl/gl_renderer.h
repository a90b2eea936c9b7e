#pragma once
// Draws the engine's scene with OpenGL ES 3.0 (WebGL2 on the web): the main camera's view of
// every active object with a visible renderer, the text labels, and the ad overlay.
//
// Conventions: the camera looks along its own +z with +x to the right and +y up on screen, so
// the world is seen left-handed and not mirrored. A text label lies in its object's x-y plane,
// reading along +x with +y up, centred vertically on the middle of its capitals; `align` -1
// starts the text at the object, 1 ends it there. Flat things (labels, quads, discs) show from
// both sides, always reading left to right. Renderers that share a mesh and a material (the
// bubbles of a wave) are drawn in one instanced draw.
#include <memory>
#include <string>

namespace pd {
class Engine;
}  // namespace pd

namespace pd::render {

class PageLayers;

struct RenderConfig {
    std::string assetsDir;  // textures and ad images are read from here
    std::string fontPath;   // labels and captions; empty means the system's DejaVu Sans
    // For players who ask for less motion: the shaders' own clock stands still, so the water's
    // waves and the bubbles' shimmer hold, and a pop's burst fades where it is instead of
    // spreading; the game itself plays the same.
    bool reducedMotion = false;
    // Samples per pixel for smooth edges: with more than the bound framebuffer has, frames are
    // drawn into a multisampled picture of the renderer's own and resolved into it.
    int samples = 0;
    // On screens dense enough that its smooth shading cannot be told apart, the water is drawn
    // at 1/waterShrink of the screen's resolution each way and stretched over it; the rest of
    // the picture stays sharp.
    int waterShrink = 1;
    // Where the page can show a still screen with small water itself; none: the renderer does.
    std::shared_ptr<PageLayers> page = nullptr;
};

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;  // renderers drawn
    int triangles = 0;      // of the meshes drawn, over all their instances
    int texts = 0;          // labels and captions drawn
    // Nothing on screen moved or changed since the last frame but what the shaders animate by
    // themselves (the water): such a picture may be drawn less often.
    bool sameAsLast = false;
};

// Such a picture is drawn once in this many display frames: 30 fps at a 60 Hz display, smooth
// for the water's slow drift at half the drawing cost.
constexpr int kStillPictureFrames = 2;

class GlRenderer {
public:
    // Needs a current OpenGL ES 3 context; throws std::runtime_error with a reason when the font
    // cannot be set up. The shader programs build meanwhile: a draw throws with the compiler's
    // log when one that it needs does not build.
    explicit GlRenderer(RenderConfig config);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the bound framebuffer, which is `width` x `height` pixels.
    void draw(Engine& engine, int width, int height);
    const FrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The font labels are drawn with when the configuration names none.
std::string defaultFontPath();

}  // namespace pd::render
