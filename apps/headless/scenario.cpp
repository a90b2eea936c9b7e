/*
 * Reads a script line by line, looks the first word up in a table of commands and runs the
 * matching entry against the GameDriver. A line is seen in two forms, split into words for the
 * arguments and as written for free text that may hold spaces. Output and failures go to the
 * caller's stream. A failed expectation is counted and the script goes on, while a line that
 * cannot run throws, and the run loop turns that into the result's error and stops there. The line
 * counter set by the loop is what the failure messages print.
 */
#include "headless/scenario.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "headless/autopilot.h"
#include "house_ads/house_ads.h"
#include "platform/engine/screen_geometry.h"
#include "platform/scene/describe_object.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd {

namespace {

// Splits a line into words; a word in double quotes may hold spaces ("Directional Light").
// `end` receives, for each word, the offset just past it.
std::vector<std::string> words(const std::string& s, std::vector<size_t>* end = nullptr) {
    std::vector<std::string> w;
    size_t i = 0;
    while (true) {
        // '\r' counts as a blank, so scripts with Windows line ends split the same way.
        i = s.find_first_not_of(" \t\r", i);
        if (i == std::string::npos) break;
        size_t j;
        if (s[i] == '"') {
            // Quotes matter only at the start of a word: "Directional Light" is one word without
            // its quotes, while a quote inside a word such as 5" is kept as it is.
            j = s.find('"', i + 1);
            if (j == std::string::npos) throw std::runtime_error("unclosed quote");
            w.push_back(s.substr(i + 1, j - i - 1));
            // Steps past the closing quote, so that the recorded end covers it and the search for
            // the next word does not take it for an opening one.
            ++j;
        } else {
            j = s.find_first_of(" \t\r", i);
            if (j == std::string::npos) j = s.size();
            w.push_back(s.substr(i, j - i));
        }
        if (end) end->push_back(j);
        i = j;
    }
    return w;
}

// The text after the first `n` words, as written (one pair of enclosing quotes removed).
std::string restAfter(const std::string& s, int n) {
    // Splits the line again for the offsets alone, so that spaces inside the remaining text
    // survive. For "echo a  b" and n = 1 the first word ends at offset 4, and the result is "a  b"
    // with both spaces.
    std::vector<size_t> end;
    words(s, &end);
    // With no more than n words there is no rest. Past this check another word is sure to follow,
    // so the search below finds a character.
    if (static_cast<int>(end.size()) <= n) return "";
    size_t i = n == 0 ? 0 : end[n - 1];
    i = s.find_first_not_of(" \t", i);
    std::string r = s.substr(i);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\r' || r.back() == '\t')) r.pop_back();
    // Only a pair that encloses the whole text goes. In "a" and "b" the first quote after the
    // opening one is not the last character, so that text stays as written.
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"' && r.find('"', 1) == r.size() - 1)
        r = r.substr(1, r.size() - 2);
    return r;
}

double number(const std::string& s) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so the whole word must have been read:
    // "12px" uses 2 of 4 characters and is refused. A value out of double's range ends here too,
    // with used set back to 0.
    if (used != s.size()) throw std::runtime_error("'" + s + "' is not a number");
    return v;
}

int whole(const std::string& s) {
    double v = number(s);
    // "3.0" and "1e2" pass as 3 and 100, while "2.5" is refused rather than cut to 2. NaN is
    // refused as well, since it never equals itself.
    if (v != std::floor(v)) throw std::runtime_error("'" + s + "' is not a whole number");
    return static_cast<int>(v);
}

// Here n counts the command's own name. Callers index the words without further checks, so this
// has to come first.
void need(const std::vector<std::string>& w, size_t n, const char* usage) {
    if (w.size() < n) throw std::runtime_error(std::string("usage: ") + usage);
}

// Gives the text that scripts compare floats by: 0.1f comes out as "0.1", not as the "0.100000001"
// that nine digits would give.
std::string shortest(float f) {
    std::ostringstream o;
    o << std::setprecision(9) << f;
    std::string s = o.str();
    // Prefer the shortest text that reads back as the same float.
    for (int p = 1; p <= 9; ++p) {
        std::ostringstream t;
        t << std::setprecision(p) << f;
        if (std::stof(t.str()) == f) return t.str();
    }
    // Nine significant digits identify every finite float, so the loop has normally returned by
    // now. NaN gets here, because it compares unequal even to itself.
    return s;
}

std::string vecText(Vec3 v) { return shortest(v.x) + "," + shortest(v.y) + "," + shortest(v.z); }

// Compares two "x,y,z" texts with a tolerance of a thousandth of the wanted value, but never less
// than 0.001: a wanted 50 allows 0.05 either way, a wanted 0.2 allows 0.001. Text that does not
// parse counts as different and does not throw. Blanks after the commas are accepted.
bool closeVec(const std::string& got, const std::string& want) {
    auto parse = [](const std::string& s, float out[3]) {
        std::istringstream in(s);
        char c1 = 0, c2 = 0;
        return static_cast<bool>(in >> out[0] >> c1 >> out[1] >> c2 >> out[2]) && c1 == ',' && c2 == ',';
    };
    float a[3], b[3];
    if (!parse(got, a) || !parse(want, b)) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-3f * std::max(1.f, std::fabs(b[i]))) return false;
    return true;
}

// Active objects with `text` in their names.
int activeNamed(GameDriver& driver, const std::string& text) {
    // The match is a plain substring, upper and lower case distinct, so an empty text counts every
    // object the scene lists.
    int n = 0;
    for (GameObject* o : driver.engine().scene().all())
        if (o->name().find(text) != std::string::npos) ++n;
    return n;
}

// The first behaviour on the object that takes presses, or null when it has none. The "enabled"
// field of an object is read from this one.
Behaviour* pressHandler(GameObject& o) {
    for (Behaviour* b : o.getAll<Behaviour>())
        if (b->handlesPress()) return b;
    return nullptr;
}

// A screen rectangle as [x, y, w, h], to a tenth of a pixel.
Json rectJson(const ScreenRect& r) {
    // Rounds in double: 12.34 becomes 123.4, then 123, then 12.3. Dividing in float and widening
    // afterwards would bring stray digits into the JSON.
    auto tenth = [](float v) { return std::round(double(v) * 10) / 10; };
    return Json::array({tenth(r.x), tenth(r.y), tenth(r.width), tenth(r.height)});
}

}  // namespace

ScenarioResult ScenarioRunner::run(std::istream& script, const std::string& scriptName) {
    std::string text;
    for (line_ = 1; std::getline(script, text); ++line_) {
        try {
            runLine(text);
        } catch (const std::exception& e) {
            // The first line that throws ends the script, because later lines would run from a
            // state the script did not intend. Expectations that failed before it stay counted in
            // the result.
            result_.error = scriptName + ":" + std::to_string(line_) + ": " + e.what();
            out_ << "ERROR " << result_.error << "\n";
            break;
        }
    }
    return result_;
}

int runScriptFile(const std::string& path, const std::function<GameDriver&()>& game, std::ostream& out) {
    std::ifstream script(path);
    if (!script) {
        std::fprintf(stderr, "popdome: cannot read script %s\n", path.c_str());
        return 2;
    }
    ScenarioRunner runner(game(), out);
    ScenarioResult r = runner.run(script, path);
    // Checked before the failed expectations: a script that broke off gives 2 even if some had
    // failed by then.
    if (!r.error.empty()) return 2;
    return r.failedExpectations ? 1 : 0;
}

// One command of the scripts: its name, how it is written, the fewest words it takes (its name
// counted) and what it does with the line's words and the line as written.
struct ScenarioRunner::Command {
    const char* name;
    const char* usage;
    size_t words;
    // A plain function pointer, so the entries capture nothing and reach the driver and the output
    // through `r`. They may use the runner's private members because they are written inside one
    // of its own member functions.
    void (*run)(ScenarioRunner& r, const std::vector<std::string>& w, const std::string& line);
};

// The table is built on the first call and shared by all runners, so an entry must keep no state
// of its own. To add a command, add a row whose word count covers every w[i] that its function
// reads unconditionally.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using Words = const std::vector<std::string>&;
    using Line = const std::string&;
    static const std::vector<Command> table = {
        {"press", "press NAME", 2, [](ScenarioRunner& r, Words, Line line) { r.driver_.press(restAfter(line, 1)); }},
        {"tap", "tap X Y", 3,
         [](ScenarioRunner& r, Words w, Line) { r.driver_.tap(float(number(w[1])), float(number(w[2]))); }},
        {"key", "key NAME", 2,
         [](ScenarioRunner& r, Words w, Line) {
             std::optional<Key> k = keyNamed(w[1]);
             if (!k) throw std::runtime_error("NAME is Space, Enter, Escape, P, Up, Down, Left or Right");
             r.driver_.key(*k);
         }},
        {"pad", "pad BUTTON", 2,
         [](ScenarioRunner& r, Words w, Line) {
             std::optional<PadButton> b = padButtonNamed(w[1]);
             if (!b) throw std::runtime_error("BUTTON is A, Start, Up, Down, Left or Right");
             r.driver_.pad(*b);
         }},
        {"wait", "wait SECONDS", 2, [](ScenarioRunner& r, Words w, Line) { r.driver_.wait(number(w[1])); }},
        {"frames", "frames N", 2, [](ScenarioRunner& r, Words w, Line) { r.driver_.frames(whole(w[1])); }},
        {"steps", "steps N", 2, [](ScenarioRunner& r, Words w, Line) { r.driver_.steps(whole(w[1])); }},
        {"leave", "leave", 1, [](ScenarioRunner& r, Words, Line) { r.driver_.leave(); }},
        {"restart", "restart", 1, [](ScenarioRunner& r, Words, Line) { r.driver_.restart(); }},
        {"screen", "screen W H", 3,
         [](ScenarioRunner& r, Words w, Line) { r.driver_.screen(whole(w[1]), whole(w[2])); }},
        {"set-pref", "set-pref KIND KEY VALUE", 3,
         [](ScenarioRunner& r, Words w, Line line) {
             // Taken from the line and not from w[3], so a string value may hold spaces. "set-pref
             // string KEY" alone stores an empty string.
             std::string value = restAfter(line, 3);
             if (w[1] == "int") r.driver_.setPref(w[2], whole(value));
             else if (w[1] == "float") r.driver_.setPref(w[2], float(number(value)));
             else if (w[1] == "string") r.driver_.setPref(w[2], value);
             else throw std::runtime_error("KIND is int, float or string");
         }},
        {"pref", "pref KIND KEY [DEFAULT]", 3,
         [](ScenarioRunner& r, Words w, Line line) {
             std::string def = restAfter(line, 3);
             Prefs& p = r.driver_.prefs();
             if (w[1] == "int") r.out_ << p.getInt(w[2], def.empty() ? 0 : whole(def)) << "\n";
             else if (w[1] == "float") r.out_ << shortest(p.getFloat(w[2], def.empty() ? 0.f : float(number(def)))) << "\n";
             else if (w[1] == "string") r.out_ << p.getString(w[2], def) << "\n";
             else throw std::runtime_error("KIND is int, float or string");
         }},
        {"object", "object NAME", 2,
         [](ScenarioRunner& r, Words, Line line) { r.out_ << describeObject(r.anyNamed(restAfter(line, 1))).dump() << "\n"; }},
        {"texts", "texts", 1, [](ScenarioRunner& r, Words, Line) { r.out_ << r.textsJson() << "\n"; }},
        {"screen-rect", "screen-rect NAME", 2,
         [](ScenarioRunner& r, Words, Line line) {
             std::string name = restAfter(line, 1);
             auto rect = screenRectOf(r.driver_.engine(), r.anyNamed(name));
             if (!rect) throw std::runtime_error("object " + name + " has no renderer, collider or text in front of the camera");
             r.out_ << rectJson(*rect).dump() << "\n";
         }},
        {"diagnostics", "diagnostics on|off", 2,
         [](ScenarioRunner& r, Words w, Line) {
             if (w[1] != "on" && w[1] != "off") throw std::runtime_error("diagnostics on|off");
             r.driver_.setDiagnostics(w[1] == "on");
         }},
        {"count", "count TEXT", 2,
         [](ScenarioRunner& r, Words, Line line) { r.out_ << activeNamed(r.driver_, restAfter(line, 1)) << "\n"; }},
        {"ads", "ads DELAY FILL", 3,
         [](ScenarioRunner& r, Words w, Line) {
             double delay = number(w[1]), fill = number(w[2]);
             // Both numbers are checked before the driver is touched, so a refused line leaves the
             // ads as they were.
             if (delay < 0 || fill < 0 || fill > 1) throw std::runtime_error("DELAY is 0 or more, FILL from 0 to 1");
             r.driver_.setHouseAds(delay, fill);
         }},
        {"play-until", "play-until KEY N [SECONDS]", 3,
         [](ScenarioRunner& r, Words w, Line) { r.playUntil(w[1], whole(w[2]), w.size() > 3 ? number(w[3]) : 600); }},
        {"expect", "expect pref|object|count|texts|ads ...", 1,
         [](ScenarioRunner& r, Words, Line line) { r.expect(restAfter(line, 1)); }},
        {"echo", "echo TEXT", 1, [](ScenarioRunner& r, Words, Line line) { r.out_ << restAfter(line, 1) << "\n"; }},
    };
    return table;
}

void ScenarioRunner::runLine(const std::string& line) {
    auto w = words(line);
    // A '#' starts a comment only at the beginning of the line's first word; further on it is
    // ordinary text, as in "echo # one".
    if (w.empty() || w[0][0] == '#') return;
    for (const Command& c : commands())
        if (w[0] == c.name) {
            need(w, c.words, c.usage);
            c.run(*this, w, line);
            return;
        }
    throw std::runtime_error("unknown command '" + w[0] + "'");
}

// Turns the driver's null into an exception, so callers can use the reference without a check and
// a misspelled name stops the script.
GameObject& ScenarioRunner::anyNamed(const std::string& name) {
    GameObject* o = driver_.findAny(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
}

void ScenarioRunner::playUntil(const std::string& key, int target, double seconds) {
    Autopilot pilot(driver_);
    Engine& e = driver_.engine();
    // The limit runs on the engine's clock, not the wall clock. The play-until command passes 600
    // when the script gives no SECONDS.
    double end = e.time() + seconds;
    // The target is tested before the game's status, so a run that ends on the very frame that
    // reaches it still succeeds. A preference already at the target returns at once, without a
    // frame.
    while (driver_.prefs().getInt(key, 0) < target) {
        // The autopilot does not start a run: the script must have brought the game to the running
        // state first, and a run lost on the way stops the script here instead of waiting for the
        // time limit.
        if (driver_.prefs().getString(keys::game_status, "") != states::onRun)
            throw std::runtime_error("the game is not running (" + key + " is " +
                                     std::to_string(driver_.prefs().getInt(key, 0)) + ")");
        if (e.time() > end) throw std::runtime_error(key + " did not reach " + std::to_string(target) + " in time");
        // The press comes before the frame it is meant for, and the pilot is asked afresh for
        // every single frame.
        if (pilot.wantsTap()) driver_.press(objects::btPanel);
        driver_.frames(1);
    }
}

// What the player sees of the ads: the banner and the interstitial, each shown or hidden.
std::string ScenarioRunner::adsState(const std::string& which) {
    Engine& e = driver_.engine();
    if (which == "interstitial") return e.ads().coversScreen() ? "shown" : "hidden";
    if (which != "banner") throw std::runtime_error("expect ads banner|interstitial shown|hidden");
    return e.ads().overlay(float(e.width()), float(e.height())).banner ? "shown" : "hidden";
}

std::string ScenarioRunner::objectField(GameObject& o, const std::string& field) {
    if (field == "active") return o.activeInHierarchy() ? "true" : "false";
    if (field == "position") return vecText(o.transform().position());
    if (field == "scale") return vecText(o.transform().localScale());
    if (field == "text") {
        auto* t = o.get<TextLabel>();
        return t ? t->text : "<none>";
    }
    if (field == "color") {
        auto* t = o.get<TextLabel>();
        if (!t) return "<none>";
        return shortest(t->color.r) + "," + shortest(t->color.g) + "," + shortest(t->color.b) + "," +
               shortest(t->color.a);
    }
    if (field == "visible") {
        auto* r = o.get<Renderer>();
        return r ? (r->visible() ? "true" : "false") : "<none>";
    }
    if (field == "material") {
        auto* r = o.get<Renderer>();
        // A renderer without a material reads the same as no renderer at all.
        return r && r->material ? r->material->path : "<none>";
    }
    if (field == "enabled") {
        Behaviour* b = pressHandler(o);
        return b ? (b->enabled() ? "true" : "false") : "<none>";
    }
    throw std::runtime_error("unknown object field '" + field +
                             "' (active, position, scale, text, color, visible, material, enabled)");
}

std::string ScenarioRunner::textsJson() {
    Json all = Json::array();
    for (const VisibleText& t : visibleTexts(driver_.engine()))
        all.push(Json::object({{"name", t.name}, {"text", t.text}, {"rect", rectJson(t.rect)}}));
    return all.dump();
}

bool ScenarioRunner::textShown(const std::string& part) {
    // The part must lie within a single label; a phrase spread over two of them is not found.
    for (const VisibleText& t : visibleTexts(driver_.engine()))
        if (t.text.find(part) != std::string::npos) return true;
    return false;
}

void ScenarioRunner::expect(const std::string& rest) {
    // `rest` starts after the word "expect", so w[0] is the kind of check and the word counts
    // below are one lower than in the full line.
    auto w = words(rest);
    need(w, 1, "expect pref|object|count|texts|ads ...");
    std::string got, want;
    bool same = false;
    if (w[0] == "pref") {
        need(w, 3, "expect pref KIND KEY VALUE");
        want = restAfter(rest, 3);
        // Looks in the stored table instead of calling a getter, whose default would hide a
        // missing key. A key stored as another type than KIND also stays "<absent>".
        const PrefTable& t = driver_.prefs().table();
        auto it = t.find(w[2]);
        got = "<absent>";
        if (it != t.end()) {
            if (w[1] == "int" && std::holds_alternative<int32_t>(it->second))
                got = std::to_string(std::get<int32_t>(it->second));
            else if (w[1] == "float" && std::holds_alternative<float>(it->second))
                got = shortest(std::get<float>(it->second));
            else if (w[1] == "string" && std::holds_alternative<std::string>(it->second))
                got = std::get<std::string>(it->second);
            else if (w[1] != "int" && w[1] != "float" && w[1] != "string")
                throw std::runtime_error("KIND is int, float or string");
        }
        // An exact comparison of texts: a float must be written in its shortest form, "0.5" and
        // not "0.50".
        same = got == want;
    } else if (w[0] == "object") {
        need(w, 3, "expect object NAME FIELD VALUE");
        got = objectField(anyNamed(w[1]), w[2]);
        want = restAfter(rest, 3);
        same = (w[2] == "position" || w[2] == "scale") ? closeVec(got, want) : got == want;
    } else if (w[0] == "count") {
        need(w, 3, "expect count TEXT N");
        want = w.back();
        std::string text = restAfter(rest, 1);
        // N is the last word and TEXT is what stands before it, spaces included. For "count Pipe
        // Top 3" the text "Pipe Top 3" is cut at its last "3", and trimming leaves "Pipe Top".
        // Searching from the end keeps a "3" inside the name from being taken for N.
        text = text.substr(0, text.rfind(want));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        got = std::to_string(activeNamed(driver_, text));
        same = got == want;
    } else if (w[0] == "texts") {
        need(w, 3, "expect texts has|lacks TEXT");
        if (w[1] != "has" && w[1] != "lacks") throw std::runtime_error("expect texts has|lacks TEXT");
        want = restAfter(rest, 2);
        bool shown = textShown(want);
        got = shown ? "shown" : "not shown";
        // "has" holds when the text is shown; "lacks" makes the right side false and so holds when
        // it is not.
        same = shown == (w[1] == "has");
    } else if (w[0] == "ads") {
        need(w, 3, "expect ads banner|interstitial shown|hidden");
        got = adsState(w[1]);
        want = w[2];
        same = got == want;
    } else {
        throw std::runtime_error("expect pref|object|count|texts|ads ...");
    }
    if (!same) {
        // Counted and reported without throwing, so one run can list several failures.
        ++result_.failedExpectations;
        out_ << "FAIL line " << line_ << ": expect " << rest << " (got '" << got << "')\n";
    }
}

}  // namespace pd
