#pragma once
// The share buttons of the game-over and high-score screens: the result of the game just over,
// or the level's best, as a short text and a picture, handed to the platform's sharing.
#include "platform/engine/engine.h"

namespace pd {

class ZelShareHelper : public Behaviour {
public:
    bool handlesPress() const override { return true; }
    void onPointerDown(const PressEvent&) override;
    // The line about a share goes with the screen it was made on.
    void update() override;

private:
    std::string sharedOn_;
};

// The text of a shared result in the player's language.
std::string shareText(const Strings& strings, int wave, int wreath, const std::string& level);

}  // namespace pd
