/*
 * Turns keys and pad buttons into the game's actions, and names into keys, buttons or actions
 * through fixed tables. The lookups keep no state; only PadEdges remembers something, the buttons
 * held at its last update, so that a held button counts as one press.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pd {

namespace {

// Compares whole names, case included, so "space" finds no key; an unknown name gives an empty
// result rather than a default.
template <class E, size_t N>
std::optional<E> named(const std::pair<const char*, E> (&table)[N], const std::string& name) {
    auto it = std::find_if(std::begin(table), std::end(table), [&](const auto& p) { return name == p.first; });
    if (it == std::end(table)) return std::nullopt;
    return it->second;
}

constexpr std::pair<const char*, Key> kKeys[] = {
    {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"P", Key::P},
    {"Up", Key::Up},       {"Down", Key::Down},   {"Left", Key::Left},     {"Right", Key::Right}};
constexpr std::pair<const char*, PadButton> kPadButtons[] = {
    {"A", PadButton::A},       {"Start", PadButton::Start}, {"Up", PadButton::Up},
    {"Down", PadButton::Down}, {"Left", PadButton::Left},   {"Right", PadButton::Right}};
constexpr std::pair<const char*, InputAction> kActions[] = {
    {"confirm", InputAction::Confirm}, {"pause", InputAction::Pause}, {"up", InputAction::Up},
    {"down", InputAction::Down},       {"left", InputAction::Left},   {"right", InputAction::Right}};

}  // namespace

InputAction actionOf(Key key) {
    switch (key) {
    case Key::Space:
    case Key::Enter: return InputAction::Confirm;
    case Key::Escape:
    case Key::P: return InputAction::Pause;
    case Key::Up: return InputAction::Up;
    case Key::Down: return InputAction::Down;
    case Key::Left: return InputAction::Left;
    case Key::Right: return InputAction::Right;
    }
    // Reached only by a value that is none of the listed keys, such as one cast from a number.
    return InputAction::Confirm;
}

InputAction actionOf(PadButton button) {
    switch (button) {
    case PadButton::A: return InputAction::Confirm;
    case PadButton::Start: return InputAction::Pause;
    case PadButton::Up: return InputAction::Up;
    case PadButton::Down: return InputAction::Down;
    case PadButton::Left: return InputAction::Left;
    case PadButton::Right: return InputAction::Right;
    }
    return InputAction::Confirm;
}

std::optional<Key> keyNamed(const std::string& name) { return named(kKeys, name); }
std::optional<PadButton> padButtonNamed(const std::string& name) { return named(kPadButtons, name); }
std::optional<InputAction> actionNamed(const std::string& name) { return named(kActions, name); }

// Searches the table that actionNamed reads, so a listed action's name leads back to it. The names
// are literals and outlive the call.
const char* nameOf(InputAction action) {
    for (const auto& [name, a] : kActions)
        if (a == action) return name;
    return "confirm";
}

// Reports a button only when it is held now and was not at the last call: held through three
// calls, it appears once. The index is cast to the button, so the held flags must follow the
// enum's order.
std::vector<PadButton> PadEdges::update(const Held& held) {
    std::vector<PadButton> pressed;
    for (size_t i = 0; i < kButtons; ++i)
        if (held[i] && !last_[i]) pressed.push_back(static_cast<PadButton>(i));
    // Stored after the comparison; stored before it, no press would ever be found.
    last_ = held;
    return pressed;
}

}  // namespace pd
