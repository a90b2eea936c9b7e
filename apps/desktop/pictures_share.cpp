/*
 * Finds the player's pictures folder and saves a result's picture there under a name not yet
 * taken. The folder is looked up in the environment, then in user-dirs.dirs, then falls back to a
 * default; share() reports the outcome both on stdout and through the callback it is given.
 */
#include "desktop/pictures_share.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "gl/result_card.h"

namespace pd::desktop {

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as not set.
std::string envOr(const char* name, const std::string& otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? v : otherwise;
}

// The XDG_PICTURES_DIR="$HOME/Pictures" line of user-dirs.dirs, $HOME filled in.
std::string fromUserDirs(const std::string& home) {
    // If the file cannot be opened, the loop reads no line and the result is empty, which sends
    // picturesFolder to its default.
    std::ifstream in(envOr("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        // With home /home/u, "$HOME/Pictures" loses its first five characters and becomes
        // /home/u/Pictures. A path that is still not absolute is passed over and the search goes
        // on.
        if (path.rfind("$HOME", 0) == 0) path = home + path.substr(5);
        if (!path.empty() && path[0] == '/') return path;
    }
    return "";
}

// popdome-Day-wave-28.png, or -2, -3 ... after it when that picture is there already.
fs::path freeName(const fs::path& folder, const ShareRequest& r) {
    std::string stem = "popdome-" + r.level + "-wave-" + std::to_string(r.wave);
    fs::path p = folder / (stem + ".png");
    for (int n = 2; fs::exists(p); ++n) p = folder / (stem + "-" + std::to_string(n) + ".png");
    return p;
}

std::string withHomeShort(const std::string& path) {
    std::string home = envOr("HOME", "");
    // The slash keeps a neighbour such as /home/u2/a.png whole when home is /home/u.
    if (home.empty() || path.rfind(home + "/", 0) != 0) return path;
    return "~" + path.substr(home.size());
}

}  // namespace

std::string picturesFolder() {
    std::string home = envOr("HOME", ".");
    std::string xdg = envOr("XDG_PICTURES_DIR", "");
    if (!xdg.empty()) return xdg;
    std::string listed = fromUserDirs(home);
    return listed.empty() ? home + "/Pictures" : listed;
}

void PicturesShareService::share(const ShareRequest& request, ShareSaid said) {
    std::vector<uint8_t> png = render::resultCardPng(request, assetsDir_, "");
    std::error_code ec;
    // An error here is not reported by itself: without the folder the file does not open, and the
    // write below fails.
    fs::create_directories(folder_, ec);
    fs::path path = freeName(folder_, request);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The flush brings out write errors still hidden in the buffer, so success is not announced
    // too early.
    bool saved = !png.empty() && out.flush();
    std::string line = saved ? "picture saved: " + path.string() : "cannot save the picture in " + folder_;
    std::printf("popdome: %s\n", line.c_str());
    std::fflush(stdout);
    // The screen's line is short enough to fit a phone's width: the home folder reads "~".
    if (saved) said("saved {1}", withHomeShort(path.string()));
    else said("the picture could not be saved", "");
}

}  // namespace pd::desktop
