// The fuzz targets under a seeded random mutator, so that every build of the suite runs them:
// mutations of the seed inputs, the same ones on every run. POPDOME_FUZZ_RUNS=N runs N inputs
// per target instead (a longer search by hand); a failing input is printed to reproduce it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "fuzz/fuzz_targets.h"

namespace pd::fuzz {
namespace {

// Separators of the snapshot text and of JSON, with bytes at the ends of the signed and unsigned
// ranges. There is no terminator, so sizeof is the number of entries.
const char kInteresting[] = {0,   '\xff', '\x7f', '\x80', '_', ' ', '#', '.', ',',
                             '-', 'e',    '"',    '{',    '}', '[', ']', ':', '9'};

// Makes 1 to 8 edits on its own copy. The position may equal the size: in-place edits then do
// nothing, while inserts append, so an emptied string can grow again.
std::string mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
    auto upTo = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    for (size_t edits = 1 + upTo(7); edits > 0; --edits) {
        size_t at = upTo(s.size());
        switch (upTo(6)) {
        case 0: if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << upTo(7))); break;
        case 1: if (at < s.size()) s[at] = kInteresting[upTo(sizeof kInteresting - 1)]; break;
        case 2: s.insert(s.begin() + static_cast<long>(at), static_cast<char>(upTo(255))); break;
        // Stays inside the string: with 10 bytes and at = 8, the bound is min(8, 1), so 1 or 2
        // bytes go.
        case 3: if (at < s.size()) s.erase(at, 1 + upTo(std::min<size_t>(8, s.size() - at - 1))); break;
        case 4: if (at < s.size()) s.insert(at, s.substr(at, 1 + upTo(16))); break;
        case 5: {
            const std::string& other = seeds[upTo(seeds.size() - 1)];
            size_t from = upTo(other.size());
            // A start equal to the size is allowed by substr and gives an empty piece.
            s.insert(at, other.substr(from, upTo(32)));
            break;
        }
        default: s.resize(at); break;
        }
    }
    return s;
}

// The backslash is escaped too, so a printed \x can only come from an escape.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '\\') out += static_cast<char>(c);
        else out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    }
    return out;
}

int runsFor(int normally) {
    const char* env = std::getenv("POPDOME_FUZZ_RUNS");
    // Text that is not a number reads as 0 and is raised to one run.
    return env ? std::max(1, std::atoi(env)) : normally;
}

// The name must be in targets(), since the search result is used unchecked.
void fuzz(const char* name, int runs) {
    const Target& target = *std::find_if(targets().begin(), targets().end(),
                                         [&](const Target& t) { return name == std::string(t.name); });
    std::vector<std::string> seeds = fuzz::seeds(name);
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(20240611);
    for (int i = 0; i < runsFor(runs); ++i) {
        // The seeds run unchanged first, then mutated in turn: with five snapshot seeds, input 7
        // is a mutation of seed 2.
        std::string input = i < static_cast<int>(seeds.size()) ? seeds[i] : mutate(seeds[i % seeds.size()], seeds, rng);
        try {
            target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        } catch (const std::exception& e) {
            FAIL() << name << " input " << i << " \"" << printable(input) << "\": " << e.what();
        }
    }
}

TEST(FuzzHarness, SnapshotText) { fuzz("snapshot", 4000); }
TEST(FuzzHarness, PausedGameRestore) { fuzz("paused_game", 16); }
TEST(FuzzHarness, PreferenceValues) { fuzz("preferences", 24); }
TEST(FuzzHarness, AssetJson) { fuzz("assets", 150); }

}  // namespace
}  // namespace pd::fuzz
