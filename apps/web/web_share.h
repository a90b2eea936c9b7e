#pragma once
// Sharing in a browser: the Web Share API with the result's text and its picture as a PNG
// file; where the browser offers no sharing, the text goes to the clipboard.
#include "platform/share/share.h"

namespace pd::web {

class WebShareService : public ShareService {
public:
    void share(const ShareRequest& request, ShareSaid said) override;
};

}  // namespace pd::web
