// popdome_soak [--games N] [--seed S] [--quick] [--prefs PATH] [--report-every N]
// Plays N games on one store and prints the figures; exits 1 when a check failed.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "soak/soak.h"

int main(int argc, char** argv) {
    pd::soak::Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--quick") {
            o.quick = true;
        } else if (v && a == "--games") {
            o.games = std::atoi(argv[++i]);
        } else if (v && a == "--seed") {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (v && a == "--prefs") {
            o.prefsPath = argv[++i];
        } else if (v && a == "--report-every") {
            o.reportEvery = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: popdome_soak [--games N] [--seed S] [--quick] [--prefs PATH|:memory:] "
                         "[--report-every N]\n";
            return 2;
        }
    }
    if (o.games < 1) {
        std::cerr << "popdome_soak: --games needs a number above 0\n";
        return 2;
    }
    pd::soak::Result r = pd::soak::run(o, std::cout);
    pd::soak::print(r, std::cout);
    return r.faults.empty() ? 0 : 1;
}
