#pragma once
// Keys and gamepad buttons, and the few things they mean to the game: confirm (a tap), pause,
// and the four ways a focus can move. Apps turn their key and pad events into these.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pd {

enum class InputAction { Confirm, Pause, Up, Down, Left, Right };
enum class Key { Space, Enter, Escape, P, Up, Down, Left, Right };
enum class PadButton { A, Start, Up, Down, Left, Right };

InputAction actionOf(Key key);
InputAction actionOf(PadButton button);
// Names as a scenario or a replay writes them: "Space", "Escape", "A", "Start", "confirm", ...
std::optional<Key> keyNamed(const std::string& name);
std::optional<PadButton> padButtonNamed(const std::string& name);
std::optional<InputAction> actionNamed(const std::string& name);
const char* nameOf(InputAction action);

// A pad reports which buttons are held; the game hears a button once, when it goes down.
class PadEdges {
public:
    static constexpr size_t kButtons = 6;
    using Held = std::array<bool, kButtons>;  // indexed by PadButton
    std::vector<PadButton> update(const Held& held);

private:
    Held last_{};
};

}  // namespace pd
