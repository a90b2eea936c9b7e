#pragma once
// The headless program: scenario scripts (and the autopilot) against the real game.
namespace pd {

int headlessMain(int argc, char** argv);

}  // namespace pd
