// One fuzz target as a libFuzzer program (the fuzz preset). An empty corpus folder given on the
// command line is first filled with the target's seed inputs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_targets.h"

namespace {

const pd::fuzz::Target* target() {
    for (const pd::fuzz::Target& t : pd::fuzz::targets())
        if (std::string(t.name) == POPDOME_FUZZ_TARGET) return &t;
    return nullptr;
}

void seedEmptyFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || !std::filesystem::is_empty(dir, ec)) return;
    int n = 0;
    for (const std::string& s : pd::fuzz::seeds(POPDOME_FUZZ_TARGET))
        std::ofstream(dir / ("seed-" + std::to_string(++n)), std::ios::binary) << s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-') seedEmptyFolder((*argv)[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        target()->run(data, size);
    } catch (const pd::fuzz::Finding& f) {
        std::fprintf(stderr, "finding: %s\n", f.what());
        std::abort();
    }
    return 0;
}
