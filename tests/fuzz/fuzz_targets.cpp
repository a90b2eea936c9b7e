/*
 * Turns raw bytes into work for the snapshot parser, the whole game and the asset loader, and
 * supplies the inputs a fuzzer starts from. The targets that need choices read them front to back
 * through Bytes, so the order of the reads is the layout of an input, and moving one changes what
 * existing inputs mean. A broken promise is thrown as a Finding, while an AssetError that names
 * its place properly is a normal end. The names in targets() and those compared in seeds() must
 * agree.
 */
#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>


#include "bubbles/bubble_snapshot.h"
#include "game/game.h"
#include "headless/driver.h"
#include "platform/resources/json.h"
#include "state/keys.h"

namespace pd::fuzz {

namespace {

// Reads choices and values off the input; past its end every read gives zero.
class Bytes {
public:
    // Keeps only the pointer, so the input must outlive the reader.
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The first byte is the highest: 7f ff ff ff gives 2147483647, and an input that ends after 01
    // 02 gives 0x01020000.
    uint32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }
    int32_t int32() { return static_cast<int32_t>(word()); }
    float float32() {
        uint32_t bits = word();
        float f;
        // Copies the bits instead of converting the number, so infinities and NaN can come out as
        // well; 7f ff ff ff is a NaN.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string text(size_t most) {
        size_t n = std::min<size_t>(byte() % (most + 1), size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    // Leaves the reader at its end, so it has to be the last read that matters; later ones give
    // zero.
    std::string rest() {
        std::string s = at_ < size_ ? std::string(reinterpret_cast<const char*>(data_ + at_), size_ - at_) : "";
        at_ = size_;
        return s;
    }
    // An exhausted input picks the first option. One byte makes the choice, so options past the
    // 256th could not be reached.
    template <class T, size_t N>
    const T& pick(const T (&options)[N]) {
        return options[byte() % N];
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Exact comparison without a tolerance: writing a record must not lose a digit that changes its
// value. A NaN distance or scale would never count as the same.
bool sameRecord(const snapshot::BubbleRecord& a, const snapshot::BubbleRecord& b) {
    return a.distance == b.distance && a.scale == b.scale && a.position == b.position;
}

// A press the player could not make (the object is gone or off screen) is simply not made.
void pressIfThere(GameDriver& game, const std::string& name) {
    try {
        game.press(name);
    } catch (const std::runtime_error&) {
    }
}

// Plays a short session on whatever store the game started with, as the input says.
void session(GameDriver& game, Bytes& in) {
    // btPanel stands twice, so it comes up about twice as often as another button.
    static const char* const buttons[] = {"btStart", "btPanel", "btPanel", "btPause",   "btResume", "btBack",
                                          "btLevel", "btSound", "btScore", "btCloseAds", "btPlayMore", "cubeAds"};
    double waited = 0;
    int restarts = 0;
    // The loop does not stop when the input runs out: the remaining actions read zeros and press
    // btStart.
    for (int action = 0; action < 24; ++action) {
        uint8_t a = in.byte();
        switch (a % 8) {
        case 0: case 1: case 2: case 3: pressIfThere(game, in.pick(buttons)); break;
        case 4: {
            // One wait is at most 255 / 40 = 6.375 s and all of them together 20 s, which bounds
            // the run. After three of the longest, 19.125 s are used and a fourth gets 0.875 s.
            double t = std::min(in.byte() / 40.0, 20 - waited);
            waited += t;
            game.wait(t);
            break;
        }
        case 5: game.tap(static_cast<float>(in.byte()) * 2, static_cast<float>(in.byte()) * 4); break;
        case 6:
            // Restarts past the second are ignored, to bound the cost of one input.
            if (++restarts <= 2) game.restart();
            break;
        // The low three bits chose this case, so the next bit picks the shape: 7 gives portrait,
        // 15 landscape.
        case 7: a & 8 ? game.screen(844, 390) : game.screen(390, 844); break;
        }
    }
    // Gives whatever the last action set off a second to play out.
    game.wait(1);
}

// The list of known values must not be empty, because storedValue takes a remainder by its size.
struct KeySpec {
    std::string key;
    std::vector<PrefValue> known;  // values the game itself writes
};

std::vector<PrefValue> strings(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

std::vector<PrefValue> counts() {
    std::vector<PrefValue> v;
    // Has neighbours such as 14 and 15 or 49 and 50, so a comparison with the higher one is tried
    // on both sides, and -1 for a count below zero.
    for (int n : {0, 1, 2, 3, 5, 9, 10, 14, 15, 24, 25, 36, 49, 50, 74, 75, 120, -1}) v.emplace_back(n);
    return v;
}

// Every key the game reads, with the values it writes there.
const std::vector<KeySpec>& readKeys() {
    // Built once. The order matters: preferences reads a choice for each key in turn, and the
    // seeds are laid out by position in this list, so a new key shifts everything behind it.
    static const std::vector<KeySpec> specs = [] {
        using namespace keys;
        using namespace pd::states;
        std::vector<KeySpec> s = {
            {game_status,
             strings({onBegin, onHelp, onRun, onPause, onGameOver, onHighScores, onAdMobAds, onAds, onYouWin})},
            {first_run, strings({"yes", "no"})},
            {paused, strings({"true", "false"})},
            {myLevelName, strings({"Day", "Night"})},
            {CurrentBubbleType, strings({"Bubble", "Bubble_Night", "Booble"})},
            {SoundOnOff, strings({"On", "Off"})},
            {ScreenOrientation, strings({"Landscape", "Portrait"})},
            {sostoyanie_bubs_arr, strings({"", "21.5 8 3#12#-4.25# _10 6.5 0#12#10# _"})},
            {sostoyanie_figure_bubbles, strings({"yes", "no"})},
            {sostoyanie_CurrentBubbleType, strings({"Bubble", "Bubble_Night", "Booble"})},
            {OnceGetWin, strings({"yes", "no"})},
            {AdsEach2, strings({"1", "2"})},
            {AdsShown, strings({"yes", "no"})},
            {BannerLoaded, strings({"yes", "no"})},
            {ClickedOnAds, strings({"yes", "no"})},
            {BannerClicked, strings({"yes", "no"})},
        };
        for (const char* k : {bubbles_are_present, count_bubble, whole_bubbles, timeCount, time_for_play,
                              cheat_night_level, sostoyanie_timeCount, sostoyanie_time_for_play,
                              sostoyanie_bubbles_are_present, sostoyanie_count_bubble})
            s.push_back({k, counts()});
        for (const char* k : {bug_x, bug_y, bug_z, bug_rotate}) s.push_back({k, {0.5f, 10.f, -3.f, 90.f}});
        for (const char* level : {values::Day, values::Night}) {
            s.push_back({high(level, suffix::Score), counts()});
            for (int place = 1; place <= 5; ++place) {
                s.push_back({high(level, suffix::place(place)), counts()});
                s.push_back({high(level, suffix::placeDoneCount(place)), counts()});
            }
        }
        return s;
    }();
    return specs;
}

// One stored value: absent, one the game writes, or any value of any kind.
std::optional<PrefValue> storedValue(const KeySpec& spec, Bytes& in) {
    // Six cases, of which two take a known value. The last three ignore the kind the key normally
    // holds, so a text key can get a number. A zero byte leaves the key absent, and so does an
    // input that has ended.
    switch (in.byte() % 6) {
    case 0: return std::nullopt;
    case 1: case 2: return spec.known[in.byte() % spec.known.size()];
    case 3: return in.int32();
    case 4: return in.float32();
    default: return in.text(40);
    }
}

// An error is acceptable only if it tells where to look: the name given to parse, a line counted
// from 1 and a field. Anything less becomes a Finding.
void checkAssetError(const AssetError& e) {
    if (e.file != "fuzz.json" || e.line < 1 || e.field.empty())
        throw Finding("an error in fuzz.json named file '" + e.file + "', line " + std::to_string(e.line) +
                      ", field '" + e.field + "': " + e.what());
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are
// on disk.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> assetFiles(const char* folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(POPDOME_SOURCE_ASSETS) / folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no fixed order; sorting keeps the merge order and the numbering of
    // the seeds the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// The paused_game seeds take entries 1, 2 and 3 by index, so new texts belong at the end.
const char* const kSnapshots[] = {
    "",
    "21.5 8 3#12#-4.25# _10 6.5 0#12#10# _",
    "21,5 8 3#12#-4,25# _",
    "0 12 480#12#668# _1.5 9.75 481.5#12#669# _29.999998 5.0000005 455.1#12.000001#690.3# _",
    "1e-07 3.4028235e+38 -0#0.1#-480.125# _",
};

// Built byte by byte so that zeros stay in the string; a C string literal would end at the first
// one.
std::string byteString(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

void snapshotText(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each entry is optional, empty where the text could not be read as a record. The text after
    // the last underscore counts as an entry too, so two underscores give three entries.
    auto records = snapshot::parseSnapshot(text);
    if (records.size() != static_cast<size_t>(std::count(text.begin(), text.end(), '_')) + 1)
        throw Finding("the snapshot did not split into one entry per item");
    std::vector<snapshot::BubbleRecord> kept;
    for (const auto& r : records)
        if (r) kept.push_back(*r);
    // Whatever reads back is written again exactly, and reads back the same.
    std::vector<snapshot::BubbleRecord> inScanOrder(kept.rbegin(), kept.rend());
    // The list goes in reversed because formatSnapshot writes the last record first; the text then
    // has the order of kept, and the loop below can compare by index.
    auto again = snapshot::parseSnapshot(snapshot::formatSnapshot(inScanOrder));
    // The one extra entry is the empty text behind the final underscore. With nothing kept, a
    // single entry must come back.
    if (again.size() != kept.size() + 1) throw Finding("a written snapshot did not read back whole");
    for (size_t i = 0; i < kept.size(); ++i)
        if (!again[i] || !sameRecord(*again[i], kept[i])) throw Finding("a record did not read back as written");
}

void pausedGame(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    DriverOptions o;
    PrefTable& store = o.initialStore;
    store[keys::paused] = std::string(values::True);
    // The remainders and offsets reach a little outside sensible values, such as a count of -8.
    // The first seed starts 5, 10, 14, 15: 5 bubbles, a count of 10 - 8 = 2, a timeCount of 14 - 5
    // = 9 and a time_for_play of 15.
    store[keys::sostoyanie_bubbles_are_present] = static_cast<int32_t>(in.byte() % 64);
    store[keys::sostoyanie_count_bubble] = static_cast<int32_t>(in.byte() % 64) - 8;
    store[keys::sostoyanie_timeCount] = static_cast<int32_t>(in.byte() % 70) - 5;
    store[keys::sostoyanie_time_for_play] = static_cast<int32_t>(in.byte() % 30);
    static const char* const types[] = {"Bubble", "Bubble_Night", "Booble", ""};
    store[keys::sostoyanie_CurrentBubbleType] = std::string(in.pick(types));
    static const char* const figure[] = {"yes", "no", ""};
    store[keys::sostoyanie_figure_bubbles] = std::string(in.pick(figure));
    static const char* const levels[] = {"Day", "Night"};
    store[keys::myLevelName] = std::string(in.pick(levels));
    // A byte divisible by 4 is followed by four more that form a float of any bits; another byte
    // gives a whole number from -20 to 19, so 30 gives 10.
    for (const char* k : {keys::bug_x, keys::bug_y, keys::bug_z, keys::bug_rotate})
        if (uint8_t b = in.byte(); b % 4 == 0) store[k] = in.float32();
        else store[k] = static_cast<float>(b % 40) - 20;
    store[keys::sostoyanie_bubs_arr] = in.rest();
    GameDriver game(o);
    game.frames(2);
    pressIfThere(game, "btResume");
    game.wait(0.5);
    pressIfThere(game, "btPause");
    game.restart();
    game.frames(2);
}

void preferences(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    DriverOptions o;
    // All keys take their bytes first; the session is driven by what is left. An empty input
    // therefore plays on an empty store.
    for (const KeySpec& spec : readKeys())
        if (auto v = storedValue(spec, in)) o.initialStore[spec.key] = *v;
    GameDriver game(o);
    session(game, in);
}

void assetJson(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // An odd first byte means a scene file, an even one a catalogue; the rest is the JSON text.
    bool scene = in.byte() % 2;
    std::shared_ptr<AssetDocument> doc;
    try {
        doc = AssetDocument::parse("fuzz.json", in.rest());
    } catch (const AssetError& e) {
        checkAssetError(e);
        return;
    }
    EngineConfig cfg;
    cfg.assetsDir = POPDOME_SOURCE_ASSETS;
    cfg.prefs = std::make_shared<MemoryPrefsBackend>();
    cfg.behaviours = game::behaviourTypes();
    // The objects to run are to come from the input, not from the real scene.
    cfg.loadScene = false;
    Engine engine(cfg);
    // A scene file builds on the real resources; a catalogue stands alone.
    if (scene) engine.load();
    try {
        AssetNode root = AssetNode::root(doc);
        if (scene) {
            for (const AssetNode& node : root.at("objects").items()) engine.buildObject(node, nullptr);
        } else {
            engine.resources().loadDocument(doc);
            // Members that give no template are passed over.
            for (const auto& [path, node] : root.members())
                if (const Template* t = engine.resources().templ(path)) engine.instantiate(*t, {}, Quat::identity());
        }
    } catch (const AssetError& e) {
        checkAssetError(e);
        return;
    }
    // Runs the behaviours of what was built. This stands outside the try, so an AssetError thrown
    // this late is not accepted as a normal end.
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
}

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"snapshot", snapshotText}, {"paused_game", pausedGame}, {"preferences", preferences}, {"assets", assetJson}};
    return all;
}

// An unknown name gives an empty list, which the test harness reports as a failure.
std::vector<std::string> seeds(const std::string& target) {
    std::vector<std::string> s;
    if (target == "snapshot") {
        s.assign(std::begin(kSnapshots), std::end(kSnapshots));
    } else if (target == "paused_game") {
        // Wave 5 with 2 popped, 9 s left; wave 12 untouched; a pattern wave of 36 with 6 popped.
        s.push_back(byteString({5, 10, 14, 15, 0, 1, 0, 1, 20, 30, 20}) + kSnapshots[3]);
        s.push_back(byteString({12, 8, 20, 15, 1, 1, 1, 2, 20, 30, 21}) + kSnapshots[1]);
        s.push_back(byteString({36, 14, 10, 15, 0, 0, 0, 1, 20, 30, 20}) + kSnapshots[2]);
    } else if (target == "preferences") {
        // An empty store and a player's first game; a paused game on Night; foreign kinds.
        s.push_back(std::string(readKeys().size(), '\0') + byteString({0, 0, 4, 40, 0, 1, 4, 200, 3, 0, 4, 40}));
        std::string night;
        for (size_t i = 0; i < readKeys().size(); ++i) night += byteString({1, static_cast<int>(i % 3)});
        s.push_back(night + byteString({0, 3, 4, 80, 0, 4, 4, 40, 0, 1, 6, 4, 40}));
        std::string foreign;
        for (size_t i = 0; i < readKeys().size(); ++i)
            foreign += byteString({3 + static_cast<int>(i % 3), 0x7f, 0xff, 0xff, 0xff});
        s.push_back(foreign + byteString({0, 0, 4, 40, 0, 1, 4, 40}));
    } else if (target == "assets") {
        // Every catalogue merged into one, and each scene file.
        Json catalogue = Json::object();
        for (const auto& f : assetFiles("resources")) catalogue.merge(Json::parse(readFile(f)));
        // The leading byte is the one assetJson reads to tell the two kinds apart: zero here, one
        // for the scene files below.
        s.push_back(std::string(1, '\0') + catalogue.dump());
        for (const auto& f : assetFiles("scene")) s.push_back("\x01" + readFile(f));
    }
    return s;
}

}  // namespace pd::fuzz
