#pragma once
// The house ads over the game: the banner across the top, and the interstitial that covers the
// screen with its creative, caption and close button. Drawn in screen pixels after the scene.
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/math/vec.h"
#include "gl/font.h"
#include "gl/gpu_cache.h"
#include "gl/shaders.h"

namespace pd::render {

class AdOverlay {
public:
    AdOverlay(ShaderLibrary& shaders, Font& font, TextureCache& textures);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Returns the number of draw calls made.
    int draw(const AdsOverlay& overlay, int width, int height);

private:
    struct Rect {
        ScreenRect at;
        Color color;
        GLuint texture;
        bool round;
    };
    void banner(const AdsOverlay::Banner& b);
    void interstitial(const AdsOverlay::Interstitial& i);
    // The creative's picture, as large as fits the box.
    void placePicture(const AdsOverlay::Creative& c, const ScreenRect& box);
    // Caption text wrapped into the box, as large as fits up to `cap` pixels.
    void caption(const std::string& text, const ScreenRect& box, float cap, Color color);
    void flush(int width, int height);

    ShaderLibrary& shaders_;
    Font& font_;
    TextureCache& textures_;
    GLuint vao_ = 0, vbo_ = 0;
    QuadIndices quadIndices_;
    std::vector<Rect> rects_;
    std::vector<float> text_;  // text vertices, drawn after the rectangles
    int calls_ = 0;
};

}  // namespace pd::render
