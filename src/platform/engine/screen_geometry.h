#pragma once
// Where things land on the screen: the rectangle of a label's text, of a mesh or a collider, and
// the disc a round object covers. Screen pixels, origin at the bottom left.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/screen_rect.h"

namespace pd {

struct ScreenDisc {
    float x = 0, y = 0, radius = 0;
    bool overlaps(const ScreenRect& r) const;
};

// Width of the widest line, in cap heights of the game's font (DejaVu Sans).
float textWidthInCaps(const std::string& text);
// The block a label's text covers in its own plane (x along the line, y up), in world units:
// {x0, y0, x1, y1}, laid out as the renderer lays it out.
struct TextBlock {
    float x0, y0, x1, y1;
};
TextBlock textBlock(const TextLabel& label);

// The screen rectangle of a label's text; empty when the object has no label or lies behind the camera.
std::optional<ScreenRect> textScreenRect(Engine& engine, GameObject& o);
// The rectangle of everything the object has of a renderer's mesh, a collider and a text,
// whether shown or hidden.
std::optional<ScreenRect> screenRectOf(Engine& engine, GameObject& o);
// The disc a round mesh covers on the screen: centred on the object's position, out to its
// farthest vertex.
std::optional<ScreenDisc> screenDiscOf(Engine& engine, GameObject& o);

// The screen itself, and the part of it no notch or rounded corner covers.
ScreenRect wholeScreen(const Engine& engine);
ScreenRect safeScreen(const Engine& engine);

// Every text a player can see now, at least partly on the screen: an active label with text
// and colour, its renderer shown if it has one, and the caption of every shown face.
struct VisibleText {
    std::string name, text;
    ScreenRect rect;
};
std::vector<VisibleText> visibleTexts(Engine& engine);

}  // namespace pd
