#pragma once
// The harness program, popdome-headless: scenario scripts, the autopilot and replay checks
// against the real game, and pictures of it after a script.
namespace pd {

// Every form of the command line.
extern const char* const kHeadlessUsage;

int headlessMain(int argc, char** argv);
// The picture forms (--screenshot, --capture), where the desktop is built.
bool asksForPicture(int argc, char** argv);
int pictureMain(int argc, char** argv);

}  // namespace pd
