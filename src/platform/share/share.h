#pragma once
// Sharing a result with the world: a short text and a picture of the result.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pd {

// What a result card and a share say, in the player's language.
struct ShareRequest {
    std::string text;       // "I reached wave 37 on the Day level of Pop Dome."
    std::string waveLine;   // "WAVE 37"
    std::string levelName;  // "Day"
    int wave = 0;
    int wreath = 0;         // the place of the wreath won, 1 to 3; 0 for none
    // That wreath's picture under assets/ and its paint, as its material has them.
    std::string wreathPicture;
    std::vector<Color> wreathPaint;
    std::string level;      // "Day" or "Night", as the store has it
};

// The one line that tells the player what became of a share, in English with "{1}" in it
// standing for `detail` (a path, a browser's reason); the game says it in the player's language.
using ShareSaid = std::function<void(const std::string& line, const std::string& detail)>;

class ShareService {
public:
    virtual ~ShareService() = default;
    // Shares the result; `said` hears, now or later, the one line that tells the player what
    // became of it.
    virtual void share(const ShareRequest& request, ShareSaid said) = 0;
};

}  // namespace pd
