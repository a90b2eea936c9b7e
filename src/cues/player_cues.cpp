#include "cues/player_cues.h"

#include <algorithm>
#include <vector>

#include "state/keys.h"
#include "state/sound_setting.h"

namespace pd {

namespace {

// A screen's spoken parts in order: a title of its own where its labels carry none, then lines of
// labels read together ("WAVE" "5" as "WAVE 5"). Hidden labels are left out.
struct Spoken {
    const char* screen;
    const char* title;
    std::vector<std::vector<const char*>> lines;
};

const std::vector<Spoken>& spokenScreens() {
    static const std::vector<Spoken> table = {
        {states::onBegin, "", {{"txtAppName"}}},
        {states::onHelp, "", {{"txtHelp"}}},
        {states::onRun, "PLAY", {}},
        {states::onPause, "", {{"txtPause"}}},
        {states::onGameOver,
         "",
         {{"txtGameOver"}, {"txtNewHighScore"}, {"txtRezultScoreCaption", "txtRezultScore"},
          {"txtRezultBestCaption", "txtRezultBest"}}},
        {states::onHighScores,
         "",
         {{"txtHighScoresTitle"}, {"txtHighScoreNeed1", "txtHighScore1"}, {"txtHighScoreNeed2", "txtHighScore2"},
          {"txtHighScoreNeed3", "txtHighScore3"}, {"txtHighScoreNeed4", "txtHighScore4"},
          {"txtHighScoreNeed5", "txtHighScore5"}}},
        {states::onAds, "AD", {}},
        {states::onYouWin, "", {{"txtYouWin"}}},
    };
    return table;
}

// A label's text as seen: empty when the label is missing, inactive or its renderer hidden.
std::string shownText(Engine& engine, const char* name) {
    GameObject* o = engine.scene().find(name);
    auto* label = o ? o->get<TextLabel>() : nullptr;
    if (!label) return "";
    if (auto* r = o->get<Renderer>(); r && !r->visible()) return "";
    std::string text = label->text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void append(std::string& to, const std::string& part, const char* separator) {
    if (part.empty()) return;
    if (!to.empty()) to += separator;
    to += part;
}

}  // namespace

std::string announcementFor(Engine& engine, const std::string& screen) {
    auto it = std::find_if(spokenScreens().begin(), spokenScreens().end(),
                           [&](const Spoken& s) { return screen == s.screen; });
    if (it == spokenScreens().end()) return "";
    std::string said = *it->title ? engine.strings()(it->title) : "";
    for (const auto& line : it->lines) {
        std::string words;
        for (const char* label : line) append(words, shownText(engine, label), " ");
        append(said, words, ". ");
    }
    return said;
}

Cues CueWatch::look(Engine& engine) {
    Prefs& prefs = engine.prefs();
    Cues cues;
    std::string screen = prefs.getString(keys::game_status, values::null);
    int popped = prefs.getInt(keys::whole_bubbles, 0);
    bool newScreen = screen != screen_;
    // The first look sets the scene: a game resumed at start-up brings its count, not a pop.
    if (seen_ && soundIsOn(prefs)) {
        if (newScreen && screen == states::onGameOver) cues.vibrationMs = kGameOverMs;
        else if (popped > popped_) cues.vibrationMs = kPopMs;
    }
    if (newScreen) cues.announcement = announcementFor(engine, screen);
    seen_ = true;
    screen_ = screen;
    popped_ = popped;
    return cues;
}

}  // namespace pd
