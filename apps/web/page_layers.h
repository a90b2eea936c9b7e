#pragma once
// The canvas and a layer over it that the browser puts together: on a still screen the kept
// picture is shown in the layer and the canvas holds only the small water, which the page
// stretches; any other frame has the canvas at the screen's size and the layer hidden.
#include "gl/still_picture.h"

namespace pd::web {

class CanvasLayers : public render::PageLayers {
public:
    // The canvas's framebuffer as the GL context was opened; adds the layer to the page.
    CanvasLayers(int width, int height);
    void keep(render::Image picture) override;
    void showSmall(int width, int height) override;
    void showWhole(int width, int height) override;

private:
    void show(int width, int height, bool kept);
    int width_, height_;
    bool keptShown_ = false;
};

}  // namespace pd::web
