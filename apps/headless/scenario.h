#pragma once
// Scenario scripts: one command a line, run against the real scene through GameDriver.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "headless/driver.h"

namespace pd {

struct ScenarioResult {
    int failedExpectations = 0;
    std::string error;  // a line that could not run, with its line number
    bool ok() const { return failedExpectations == 0 && error.empty(); }
};

class ScenarioRunner {
public:
    ScenarioRunner(GameDriver& driver, std::ostream& out) : driver_(driver), out_(out) {}
    ScenarioResult run(std::istream& script, const std::string& scriptName);
    // Runs one line; throws std::runtime_error when it is unknown or malformed.
    void runLine(const std::string& line);

private:
    struct Command;
    // Every command, by name, with its usage and what it does.
    static const std::vector<Command>& commands();
    // The object of that name, inactive ones too; throws when there is none.
    GameObject& anyNamed(const std::string& name);
    void expect(const std::string& rest);
    // The autopilot plays the running game until the int preference `key` reaches `target`.
    void playUntil(const std::string& key, int target, double seconds);
    // Every text a player sees now, as one JSON line; whether one of them holds `part`.
    std::string textsJson();
    bool textShown(const std::string& part);
    std::string adsState(const std::string& which);
    std::string objectField(GameObject& o, const std::string& field);
    GameDriver& driver_;
    std::ostream& out_;
    int line_ = 0;
    ScenarioResult result_;
};

// Runs the script file against the game that `game` starts once the file is open: 0 when every
// line ran and held, 1 when an expectation failed, 2 when a line could not run or the file
// cannot be read (one line on stderr).
int runScriptFile(const std::string& path, const std::function<GameDriver&()>& game, std::ostream& out);

}  // namespace pd
