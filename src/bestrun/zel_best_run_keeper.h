#pragma once
// Keeps the app's recording as the level's best run when a game has just raised the level's
// best: once the game is over, so a half-played game is never kept.
#include <map>
#include <string>

#include "platform/engine/engine.h"

namespace pd {

class ZelBestRunKeeper : public Behaviour {
public:
    void start() override;
    void update() override;

private:
    std::map<std::string, int> bests_;
    std::string lastStatus_;
    size_t gameBegan_ = 0;  // the recorded event that brought the help screen of this game
};

}  // namespace pd
