#pragma once
// Keys and pads on top of the touch game. On the screens that go on by a tap on the water a
// confirm is that tap; pause stops and resumes a run; on the screens with buttons the arrows move
// a focus ring and confirm presses the focused button. Every press it makes is a tap at the
// object's screen point through the event system, so the game cannot tell it from a finger.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pd {

class ZelKeyHelper : public Behaviour {
public:
    void onAction(InputAction action) override;
    void update() override;
    // The focused button's name; empty before the first key on a screen with buttons.
    const std::string& focused() const { return focus_; }

private:
    // The buttons the player sees on that screen, in scene order.
    std::vector<GameObject*> buttonsOn(const std::string& screen);
    GameObject* focusedAmong(const std::vector<GameObject*>& buttons);
    void moveFocus(InputAction direction, const std::vector<GameObject*>& buttons);
    void tapOn(const std::string& name);
    void placeRing();

    std::string focus_;
    std::string focusScreen_;  // the screen the focus was set on
    bool keysUsed_ = false;    // a touch player never sees the ring
};

}  // namespace pd
