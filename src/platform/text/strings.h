#pragma once
// The words a player reads, in the player's language. Each language has one strings file,
// assets/strings/<code>.json, an object from the English text to the text in that language;
// the English file holds every word of the game. A text that is no word of the game (a
// number, the timer, a diagnostic line) is not in the files and is shown as it stands.
#include <map>
#include <string>
#include <vector>

namespace pd {

inline constexpr const char* kEnglish = "en";
// The languages the game speaks, English first.
const std::vector<std::string>& supportedLanguages();

// The first of the player's wishes the game speaks ("de-AT" and "de_DE.UTF-8" both mean "de";
// any Portuguese means "pt-BR"), English when none.
std::string pickLanguage(const std::vector<std::string>& wishes);
// The desktop's wishes from the environment: LC_ALL, then LANG ("C" and "POSIX" say nothing).
std::vector<std::string> localeWishes();

class Strings {
public:
    // Reads assets/strings/<code>.json under `assetsDir` (a language the game does not speak
    // reads as English); throws AssetError naming file, line and field when it is broken.
    void load(const std::string& assetsDir, const std::string& code);
    const std::string& language() const { return language_; }
    // The text in this language; `english` itself when it is no word of the game.
    const std::string& operator()(const std::string& english) const;
    // The text in this language with "{1}", "{2}" ... in it replaced by `values` in order,
    // so a language can put the numbers and names where its sentence needs them.
    std::string fill(const std::string& english, const std::vector<std::string>& values) const;
    const std::map<std::string, std::string>& table() const { return table_; }

private:
    std::string language_ = kEnglish;
    std::map<std::string, std::string> table_;
};

// One strings file as read, for tests and tools; throws AssetError.
std::map<std::string, std::string> readStringsFile(const std::string& path);

}  // namespace pd
