#pragma once

namespace pd {

// A rectangle on the screen: pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float top() const { return y + height; }
    bool contains(float px, float py) const { return px >= x && px <= right() && py >= y && py <= top(); }
    bool overlaps(const ScreenRect& o) const { return x < o.right() && o.x < right() && y < o.top() && o.y < top(); }
    bool inside(const ScreenRect& o) const { return x >= o.x && y >= o.y && right() <= o.right() && top() <= o.top(); }
};

}  // namespace pd
