#include "headless/headless_app.h"

int main(int argc, char** argv) { return pd::headlessMain(argc, argv); }
