/*
 * Matches language wishes to the supported codes and looks up translated texts. Wishes are reduced
 * to lowercase tags before they are compared; loading a language replaces the table from English
 * texts to translated ones. Single lookups and filled sentences both read that table, and a text
 * without an entry comes back unchanged.
 */
#include "platform/text/strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/resources/asset_node.h"

namespace pd {

namespace {

std::string lower(std::string s) {
    // Taking the character as unsigned matters because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "pt_BR.UTF-8@euro" -> "pt-br".
std::string tagOf(const std::string& wish) {
    std::string tag = lower(wish.substr(0, wish.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace

const std::vector<std::string>& supportedLanguages() {
    static const std::vector<std::string> codes = {kEnglish, "ru", "de", "es", "pt-BR"};
    return codes;
}

std::string pickLanguage(const std::vector<std::string>& wishes) {
    // The order of wishes decides: "fr" then "es_MX.UTF-8" skips French, then turns the second
    // into "es-mx", whose base "es" matches.
    for (const std::string& wish : wishes) {
        std::string tag = tagOf(wish);
        std::string base = tag.substr(0, tag.find('-'));
        for (const std::string& code : supportedLanguages())
            if (lower(code) == tag || lower(code).substr(0, lower(code).find('-')) == base) return code;
    }
    return kEnglish;
}

std::vector<std::string> localeWishes() {
    std::vector<std::string> wishes;
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") wishes.emplace_back(v);
    }
    return wishes;
}

std::map<std::string, std::string> readStringsFile(const std::string& path) {
    auto doc = AssetDocument::load(path);
    AssetNode root = AssetNode::root(doc);
    if (!root.isObject()) throw AssetError(doc->file(), 1, "(root)", "expected an object from English texts to texts");
    std::map<std::string, std::string> table;
    for (auto& [english, text] : root.members()) table[english] = text.asString();
    return table;
}

void Strings::load(const std::string& assetsDir, const std::string& code) {
    const auto& codes = supportedLanguages();
    language_ = std::find(codes.begin(), codes.end(), code) != codes.end() ? code : kEnglish;
    table_ = readStringsFile(assetsDir + "/strings/" + language_ + ".json");
}

const std::string& Strings::operator()(const std::string& english) const {
    auto it = table_.find(english);
    // On a miss the result refers to the argument itself, so it lives no longer than the caller's
    // string.
    return it == table_.end() ? english : it->second;
}

std::string Strings::fill(const std::string& english, const std::vector<std::string>& values) const {
    std::string text = (*this)(english);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        // The search resumes behind the inserted value, so a value that contains its own mark is
        // not replaced again without end.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

}  // namespace pd
