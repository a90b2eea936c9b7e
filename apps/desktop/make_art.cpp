// Draws the wreath's paints of the high-score screen (platform/pictures): popdome_make_art
// OUT_DIR writes them losslessly into OUT_DIR/wreath.png, and tools/make-art packs them into
// assets/images/ for the page's download.
#include <cstdio>
#include <string>

#include "gl/image.h"
#include "platform/pictures/drawn_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: popdome_make_art OUT_DIR (tools/make-art packs it into assets/)\n");
        return 2;
    }
    pd::Picture paints = pd::wreathPaints();
    std::string path = std::string(argv[1]) + "/wreath.png";
    if (!pd::render::writePng({paints.width, paints.height, std::move(paints.rgba)}, path)) {
        std::fprintf(stderr, "popdome_make_art: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
