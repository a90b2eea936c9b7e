/*
 * Renders the result card, keeps the caller's callback in one slot and passes text and picture to
 * the page's script, which shares them or falls back to the clipboard. The browser answers after
 * share has returned: the script calls the exported function, which runs the waiting callback. The
 * slot therefore has to be filled before the script starts.
 */
#include "web/web_share.h"

#include <emscripten.h>

#include <utility>

#include "gl/result_card.h"
#include "web/web_app.h"

namespace {

// The share that has not answered yet; a new one takes its place.
pd::ShareSaid waiting;

// Shares the text and the PNG, or copies the text; the outcome comes back through
// popdome_share_said as one line for the player.
EM_JS(void, shareOrCopy, (const char* textPtr, const unsigned char* png, int size), {
    var text = UTF8ToString(textPtr);
    var bytes = HEAPU8.slice(png, png + size);
    var onHeap = function(text) {
        var n = lengthBytesUTF8(text) + 1;
        var buf = _malloc(n);
        stringToUTF8(text, buf, n);
        return buf;
    };
    var say = function(line, detail) {
        var line8 = onHeap(line), detail8 = onHeap(detail || "");
        // The buffers are freed right after, so both pointers are good only during this call.
        _popdome_share_said(line8, detail8);
        _free(line8);
        _free(detail8);
    };
    var data = {text: text};
    try {
        data.files = [new File([bytes], "popdome.png", {type: "image/png"})];
    } catch (e) {
    }
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).then(function() { say("shared"); }, function(e) {
            if (e && e.name === "AbortError") say("not shared");
            else say("cannot share: {1}", String(e));
        });
        return;
    }
    var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(text)
                                                                        : Promise.reject("no clipboard");
    copied.then(function() { say("no sharing here: the text is copied to the clipboard"); },
                function() { say("no sharing here, and the clipboard refused the text"); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void popdome_share_said(const char* line, const char* detail) {
    // Emptying the slot before the call lets the callback start another share without losing that
    // one's callback, and makes a second answer do nothing.
    if (auto said = std::exchange(waiting, nullptr)) said(line, detail);
}

namespace pd::web {

void WebShareService::share(const ShareRequest& request, ShareSaid said) {
    std::vector<uint8_t> png = render::resultCardPng(request, kAssetsDir, kFontPath);
    waiting = std::move(said);
    // The script copies the text and the PNG bytes before it returns, so png may die here while
    // the share is still open.
    shareOrCopy(request.text.c_str(), png.data(), int(png.size()));
}

}  // namespace pd::web
