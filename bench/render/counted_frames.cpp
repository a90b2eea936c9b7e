// Draws frames of the real game with a big wave, as BM_GameFrame does, for an instruction count
// that a busy machine does not blur: Mesa's software renderer drawing on the calling thread,
// callgrind counting only the frames after the first ones (which build the shaders):
//   LP_NUM_THREADS=0 xvfb-run -a valgrind --tool=callgrind --toggle-collect=countedFrames
//       build/release/apps/desktop/popdome_counted_frames [WAVE [WIDTH HEIGHT]]
// and divide the "Collected" figure by kCounted.
#include <string>

#include "gl/gl.h"
#include "gl/gl_renderer.h"
#include "render/big_wave.h"

namespace {

constexpr int kCounted = 5;

void frame(pd::bench::BigWave& wave, pd::render::GlRenderer& renderer, int width, int height) {
    wave.game.engine().frame(1.0 / 60);
    renderer.draw(wave.game.engine(), width, height);
    glFinish();
}

}  // namespace

// Named for callgrind's --toggle-collect: kept whole and out of line.
extern "C" [[gnu::noinline]] void countedFrames(pd::bench::BigWave& wave, pd::render::GlRenderer& renderer, int width,
                                                int height) {
    for (int i = 0; i < kCounted; ++i) frame(wave, renderer, width, height);
}

int main(int argc, char** argv) {
    int size = argc > 1 ? std::stoi(argv[1]) : 400;
    int width = argc > 3 ? std::stoi(argv[2]) : pd::bench::kWidth, height = argc > 3 ? std::stoi(argv[3]) : pd::bench::kHeight;
    if (!pd::bench::context()) return 1;
    pd::bench::BigWave wave(size);
    wave.game.screen(width, height);
    pd::render::RenderTarget target(width, height, 1);
    pd::render::GlRenderer renderer({POPDOME_SOURCE_ASSETS, ""});
    for (int i = 0; i < 3; ++i) frame(wave, renderer, width, height);
    countedFrames(wave, renderer, width, height);
    return 0;
}
