#pragma once
// Sharing on the desktop: the result's picture saved as a PNG into the player's pictures folder.
#include <string>

#include "platform/share/share.h"

namespace pd::desktop {

// $XDG_PICTURES_DIR, else the one named in the user's user-dirs.dirs, else ~/Pictures.
std::string picturesFolder();

class PicturesShareService : public ShareService {
public:
    PicturesShareService(std::string folder, std::string assetsDir)
        : folder_(std::move(folder)), assetsDir_(std::move(assetsDir)) {}
    void share(const ShareRequest& request, ShareSaid said) override;

private:
    std::string folder_, assetsDir_;
};

}  // namespace pd::desktop
