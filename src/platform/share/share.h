#pragma once
// Sharing a result with the world: a short text and a picture of the result.
#include <functional>
#include <string>

namespace pd {

struct ShareRequest {
    std::string text;   // "I reached wave 37 on Day in Pop Dome"
    int wave = 0;
    int wreath = 0;     // the place of the wreath won, 1 to 3; 0 for none
    std::string level;  // "Day" or "Night"
};

class ShareService {
public:
    virtual ~ShareService() = default;
    // Shares the result; `said` hears, now or later, the one line that tells the player what
    // became of it.
    virtual void share(const ShareRequest& request, std::function<void(const std::string&)> said) = 0;
};

}  // namespace pd
