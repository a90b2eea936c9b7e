/*
 * Sends the picture forms to pictureMain where built, everything else to headlessMain.
 */
#include "headless/headless_app.h"

int main(int argc, char** argv) {
#ifdef POPDOME_PICTURES
    if (pd::asksForPicture(argc, argv)) return pd::pictureMain(argc, argv);
#endif
    return pd::headlessMain(argc, argv);
}
