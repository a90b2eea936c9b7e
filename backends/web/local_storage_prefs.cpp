#include "web/local_storage_prefs.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/resources/json.h"

namespace pd {

namespace {

// Asked with index -1: how many entries the site's storage holds, as {"length": n}. Otherwise
// entry `index`, as {"key": key without the prefix, "text": text}, or {} for another page's
// entry or one that UTF-8 cannot hold (a lone surrogate). On a refusal, {"error": reason}. One
// entry at a time, so a foreign one costs only itself. The caller frees the result.
EM_JS(char*, storageAsk, (const char* prefix, int index), {
    var p = UTF8ToString(prefix);
    var wellFormed = function(s) {
        try {
            encodeURIComponent(s);
            return true;
        } catch (e) {
            return false;
        }
    };
    var out;
    try {
        var store = window.localStorage;
        if (index < 0) {
            out = JSON.stringify({"length": store.length});
        } else {
            var k = store.key(index);
            var text = k !== null && k.startsWith(p) ? store.getItem(k) : null;
            var ours = text !== null && wellFormed(k) && wellFormed(text);
            out = JSON.stringify(ours ? {"key": k.substring(p.length), "text": text} : {});
        }
    } catch (e) {
        out = JSON.stringify({"error": String(e)});
    }
    var size = lengthBytesUTF8(out) + 1;
    var buf = _malloc(size);
    stringToUTF8(out, buf, size);
    return buf;
});

// Stores one entry; the reason of a refusal, or null. The caller frees a reason.
EM_JS(char*, storageSet, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        var reason = String(e);
        var size = lengthBytesUTF8(reason) + 1;
        var buf = _malloc(size);
        stringToUTF8(reason, buf, size);
        return buf;
    }
});

// One entry's text; null when there is none or storage is refused. The caller frees it.
EM_JS(char*, storageGet, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var buf = _malloc(size);
        stringToUTF8(text, buf, size);
        return buf;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, storageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

constexpr const char* kBestRunPrefix = "popdome-best-run.";

std::string takeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

std::optional<int32_t> parseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<float> parseFloat(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

LocalStoragePrefsBackend::LocalStoragePrefsBackend(std::string prefix) : prefix_(std::move(prefix)) {}

std::string LocalStoragePrefsBackend::encode(const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(*f));  // nine digits read back exactly
        return std::string("f:") + buf;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<PrefValue> LocalStoragePrefsBackend::decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    std::string body = text.substr(2);
    switch (text[0]) {
        case 'i':
            if (auto v = parseInt(body)) return PrefValue{*v};
            return std::nullopt;
        case 'f':
            if (auto v = parseFloat(body)) return PrefValue{*v};
            return std::nullopt;
        case 's':
            return PrefValue{body};
        default:
            return std::nullopt;
    }
}

PrefTable LocalStoragePrefsBackend::load() {
    auto answer = [this](int index) {
        try {
            return Json::parse(takeString(storageAsk(prefix_.c_str(), index)));
        } catch (const JsonSyntaxError&) {
            return Json();
        }
    };
    Json length = answer(-1);
    PrefTable table;
    auto reason = [](const Json& a) { return a.stringOr("error", "no answer"); };
    const Json* count = length.find("length");
    if (!count) return unreadable(reason(length));
    int n = count->isWholeNumber() ? int(count->number()) : 0;
    for (int i = 0; i < n; ++i) {
        Json entry = answer(i);
        if (!entry.isObject() || entry.contains("error")) return unreadable(reason(entry));
        // An entry that does not decode (written by hand, or by another program) is left out.
        const Json* key = entry.find("key");
        const Json* text = entry.find("text");
        if (key && key->isString() && text && text->isString())
            if (auto v = decode(text->string())) table[key->string()] = *v;
    }
    return table;
}

PrefTable LocalStoragePrefsBackend::unreadable(const std::string& reason) {
    // Writing now would replace data this visit never saw.
    readable_ = false;
    refused(reason);
    return {};
}

void LocalStoragePrefsBackend::write(const std::string& key, const PrefValue& value) {
    if (!readable_) return;
    std::string reason = takeString(storageSet((prefix_ + key).c_str(), encode(value).c_str()));
    if (!reason.empty()) refused(reason);
}

void LocalStoragePrefsBackend::refused(const std::string& reason) {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "preferences: the browser refuses storage (%s); settings and records last only this visit\n",
                 reason.c_str());
}

std::optional<std::string> LocalStorageBestRunStore::load(const std::string& level) {
    char* text = storageGet((kBestRunPrefix + level).c_str());
    if (!text) return std::nullopt;
    return takeString(text);
}

void LocalStorageBestRunStore::save(const std::string& level, const std::string& replay) {
    std::string reason = takeString(storageSet((kBestRunPrefix + level).c_str(), replay.c_str()));
    if (!reason.empty()) std::fprintf(stderr, "popdome: the best run of %s is not kept (%s)\n", level.c_str(), reason.c_str());
}

void LocalStorageBestRunStore::drop(const std::string& level) { storageRemove((kBestRunPrefix + level).c_str()); }

}  // namespace pd
