/*
 * Plays a long series of games by pressing buttons through one GameDriver and checks the app after
 * each. run() calls playOne(), which starts a game, taps for the autopilot, may interrupt it and,
 * if it reaches game over, notes the result and passes the ad interlude; checkpoint() then
 * measures and compares. The driver and the store live for the whole run, so anything a game
 * leaves behind is carried into the next. Each game has to begin and end on the begin screen. A
 * failed check is noted through fault() and play goes on, while an exception gives up the current
 * game and recover() restarts the app.
 */
#include "soak/soak.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <stdexcept>

#include "headless/autopilot.h"
#include "headless/driver.h"
#include "state/keys.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That query has its own
// nested #if because a preprocessor without it cannot parse the call, even behind a defined() in
// the same condition.
#define POPDOME_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POPDOME_SOAK_ASAN 1
#endif
#endif
#ifdef POPDOME_SOAK_ASAN
// The address sanitizer's own count; its allocator leaves mallinfo2 empty.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pd::soak {

namespace {

// Whole and Short run to game over undisturbed. PauseResume and PauseCloseResume are interrupted
// once and then played to the end. PauseBack and CloseMidGame lose the game, so they add no result
// to the records.
enum class Kind { Whole, Short, PauseResume, PauseCloseResume, PauseBack, CloseMidGame };

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Whole: return "whole";
    case Kind::Short: return "short";
    case Kind::PauseResume: return "pause-resume";
    case Kind::PauseCloseResume: return "pause-close-resume";
    case Kind::PauseBack: return "pause-back";
    case Kind::CloseMidGame: return "closed mid-game";
    }
    // Reached just for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind lacks a name.
    return "?";
}

// As a tapping time this makes "played < tapFor" hold for the whole game, so the autopilot never
// stops.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// Longer than any game: the wave timer is 15 s plus a second per hundred pops.
constexpr double kLongestGame = 7200;
// The heap is compared from this game on, with this much room for the allocator's moods.
constexpr int kWarmGames = 100;
constexpr long kHeapSlackKb = 2048;

// The second number in statm is the resident size in pages. With 4096-byte pages the factor is 4,
// so 5000 pages give 20000 KB. An unreadable file leaves it at 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapKb() {
#ifdef POPDOME_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // uordblks counts the bytes in use in the allocator's arenas, hblkhd those in blocks mapped
    // directly; large allocations would be missed without the second.
    struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#endif
}

// The records of one level as the game keeps them, worked out from its results.
struct Records {
    // Indexed by place, 1 to 5; slot 0 stays unused.
    int count[6] = {};
    int record[6] = {};
    int best = 0;

    // Waves of 75, 50 and 25 are the lower bounds of places 1, 2 and 3: 80 takes first, 60 second,
    // 30 third. Anything below 25 competes for records 4 and 5.
    void add(int r) {
        int place = r >= 75 ? 1 : r >= 50 ? 2 : r >= 25 ? 3 : 0;
        if (place) {
            ++count[place];
            record[place] = std::max(record[place], r);
        } else {
            // Both counters rise for each result under 25, whichever record it sets, even none.
            ++count[4];
            ++count[5];
            // Record 4 holds the better of the two. From 0 and 0, a result of 10 gives 10 and 0;
            // then 20 pushes the 10 down, giving 20 and 10; then 15 gives 20 and 15. A second 20
            // does not beat record 4, so it goes to record 5.
            if (r > record[4]) {
                if (record[4] > record[5]) record[5] = record[4];
                record[4] = r;
            } else if (r > record[5]) {
                record[5] = r;
            }
        }
        best = std::max(best, r);
    }
};

class Soak {
public:
    Soak(const Options& o, std::ostream& log)
        : options_(o), log_(log), rng_(o.seed), driver_(driverOptions(o)) {}

    Result run() {
        driver_.wait(1);  // the begin screen comes in; its buttons answer 0.2 s after the start
        for (game_ = 1; game_ <= options_.games; ++game_) {
            // An exception costs one game, not the run. checkpoint() stands outside the try and
            // follows both outcomes, since recover() also heads for the begin screen; an exception
            // thrown there does end the run.
            try {
                playOne();
            } catch (const std::exception& e) {
                fault(std::string("stopped: ") + e.what());
                recover();
            }
            checkpoint();
        }
        checkHeap();
        return result_;
    }

private:
    // Static because the constructor calls it while the members are still being initialised. The
    // driver gets the same seed as rng_.
    static DriverOptions driverOptions(const Options& o) {
        DriverOptions d;
        d.seed = o.seed;
        d.prefsPath = o.prefsPath;
        return d;
    }

    Prefs& prefs() { return driver_.prefs(); }
    Engine& engine() { return driver_.engine(); }
    std::string status() { return prefs().getString(keys::game_status, ""); }
    std::string level() { return prefs().getString(keys::myLevelName, values::Day); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    void fault(const std::string& what) {
        // Capped at 50, so a fault that repeats after each game does not flood the report; later
        // ones are dropped.
        if (result_.faults.size() < 50) result_.faults.push_back("game " + std::to_string(game_) + ": " + what);
    }
    void expectStatus(const char* want, const char* when) {
        if (status() != want) fault(std::string(when) + ": the screen is " + status() + ", not " + want);
    }

    // Works out from the store whether the start button is locked, so that startGame() knows which
    // way in to take. On Night with two Day third places, no first place and ClickedOnAds not
    // "yes", the result is true; one first place makes it false.
    bool nightLocked() {
        auto done = [&](int place) {
            return prefs().getInt(keys::high(values::Day, keys::suffix::placeDoneCount(place)), 0);
        };
        bool clicked = prefs().getString(keys::ClickedOnAds, values::no) == values::yes;
        return level() != values::Day && !(clicked && done(3) > 0) && done(1) <= 0;
    }

    Kind chooseKind() {
        if (options_.quick) {
            // Games 1, 11, 21 and so on are whole ones; the others draw from the shorter kinds.
            if (game_ % 10 == 1) return Kind::Whole;
            static constexpr Kind shorter[] = {Kind::Short, Kind::Short, Kind::PauseResume, Kind::PauseCloseResume,
                                               Kind::PauseBack, Kind::CloseMidGame};
            return pick(shorter);
        }
        // A kind listed twice is twice as likely: Whole, Short and PauseCloseResume each have 2
        // chances in 9, the other three 1 in 9.
        static constexpr Kind kinds[] = {Kind::Whole,           Kind::Whole,     Kind::Short,
                                         Kind::Short,           Kind::PauseResume, Kind::PauseCloseResume,
                                         Kind::PauseCloseResume, Kind::PauseBack, Kind::CloseMidGame};
        return pick(kinds);
    }

    // N is deduced from the array, so a list can gain or lose entries without touching the range
    // drawn from.
    template <size_t N>
    Kind pick(const Kind (&kinds)[N]) {
        return kinds[std::uniform_int_distribution<size_t>(0, N - 1)(rng_)];
    }

    // From the begin screen to a running game, on the chosen level.
    void startGame() {
        bool night = chance(0.4);
        // btLevel switches between the two levels, so it is pressed just when the stored level is
        // not the wanted one. This has to come before nightLocked(), whose answer depends on the
        // level.
        if ((level() == values::Night) != night) {
            driver_.press("btLevel");
            driver_.wait(0.4);
        }
        if (nightLocked()) {
            // The hidden unlock: ten sound presses, then the start button opens once.
            for (int i = 0; i < 10; ++i) driver_.press("btSound");
            driver_.wait(2.6);
            ++result_.cheatStarts;
            driver_.press("btStart");
        } else {
            // The panel leads from the begin screen to the help screen just as the start button
            // does; a quarter of the unlocked starts go that way.
            driver_.press(chance(0.25) ? "btPanel" : "btStart");
        }
        expectStatus(states::onHelp, "after start");
        driver_.wait(0.6);
        if (chance(0.1)) {
            driver_.screen(844, 390);
            driver_.frames(1);
            // Remembered so that checkpoint() turns the phone back, also when the game stops on an
            // exception.
            turned_ = true;
            ++result_.turnedGames;
        }
        driver_.press("btPanel");
        // Thrown rather than noted, because without a running game there is nothing to play; run()
        // then recovers.
        if (status() != states::onRun) throw std::runtime_error("the game did not start (" + status() + ")");
        if (level() == values::Night) ++result_.nightGames;
    }

    void playOne() {
        startGame();
        Kind kind = chooseKind();
        // The autopilot stops tapping after this long; the game then ends within 15 s.
        double tapFor = kNoLimit;
        // A short game is tapped for up to 60 s, or 20 s in quick mode. The interrupted kinds get
        // a limit in quick mode alone, and a whole game has none.
        if (kind == Kind::Short) tapFor = uniform(0, options_.quick ? 20 : 60);
        else if (kind != Kind::Whole && options_.quick) tapFor = uniform(0, 20);
        // At most 12 s in, which is inside the first 15 s of the wave timer, so even a game that
        // gets no taps is still running when the interruption comes.
        double interruptAt = uniform(1, 12);
        // Whole and Short count as interrupted from the outset, so the branch in the loop is
        // skipped for them; for the other kinds it runs once.
        bool interrupted = kind == Kind::Whole || kind == Kind::Short;
        Autopilot pilot(driver_);
        double start = engine().time();
        while (status() == states::onRun) {
            double played = engine().time() - start;
            if (!interrupted && played >= interruptAt) {
                interrupted = true;
                if (!interrupt(kind)) return;
                // Moving the start also leaves the pause out of the playing time. Interrupted at 8
                // s, with the new clock at 3 s, start becomes -5 and the next pass carries on from
                // 8 s.
                start = engine().time() - played;  // a restart starts the clock of a new app
            }
            if (played < tapFor && pilot.wantsTap()) driver_.press("btPanel");
            driver_.frames(1);
            if (played > kLongestGame) throw std::runtime_error("the game does not end");
        }
        // The loop ends on any screen other than the running game, so leaving it is not yet proof
        // of a proper end.
        if (status() != states::onGameOver) throw std::runtime_error("the game ended on " + status());
        gameOver(kind);
        interlude();
    }

    // A pause or a closing of the app in the middle of a game; false when the game is lost.
    bool interrupt(Kind kind) {
        // Closing without a pause first means there is nothing to resume: the next start must show
        // the begin screen, and the game is lost.
        if (kind == Kind::CloseMidGame) {
            driver_.restart();
            ++result_.closedMidGame;
            expectStatus(states::onBegin, "a start after closing mid-game");
            return false;
        }
        ++result_.pauses;
        // Taken before the pause and compared after the wait. With PauseCloseResume the comparison
        // also spans the restart, so it checks that the saved counter came back.
        int time = prefs().getInt(keys::timeCount, 0);
        driver_.press("btPause");
        if (kind == Kind::PauseCloseResume) {
            driver_.restart();
            driver_.frames(1);
            ++result_.restoredPauses;
            expectStatus(states::onPause, "a start on a paused game");
            checkRestoredField();
        }
        driver_.wait(uniform(0.5, 3));
        if (prefs().getInt(keys::timeCount, 0) != time) fault("the clock ran while paused");
        if (kind == Kind::PauseBack) {
            driver_.press("btBack");
            ++result_.abandoned;
            // The abandoned countdown runs out on the begin screen, ending nothing.
            driver_.wait(prefs().getInt(keys::timeCount, 0) + 1.5);
            expectStatus(states::onBegin, "after back");
            // False makes playOne() return at once, without a result or an interlude; checkpoint()
            // still runs.
            return false;
        }
        driver_.press("btResume");
        expectStatus(states::onRun, "after resume");
        return true;
    }

    void checkRestoredField() {
        // The bubbles present include the popped ones: with 12 present and 4 popped, the restored
        // field must hold 8.
        int left = prefs().getInt(keys::bubbles_are_present, 0) - prefs().getInt(keys::count_bubble, 0);
        int bubbles = count("(Bubs)");
        if (bubbles != left) fault("restored " + std::to_string(bubbles) + " bubbles of " + std::to_string(left));
        if (count("ZelFlyBase") != 1) fault("the restored field has no fly");
    }

    // Matches the text anywhere in the name. Unlike measure(), it does not ask all() for the
    // inactive objects.
    int count(const std::string& text) {
        int n = 0;
        for (GameObject* o : engine().scene().all())
            n += o->name().find(text) != std::string::npos;
        return n;
    }

    void gameOver(Kind kind) {
        // The number of bubbles present at the end is the game's result: it is what the records
        // rank and what the result label must show.
        int wave = prefs().getInt(keys::bubbles_are_present, 3);
        results_[level()].add(wave);
        ++result_.ranked;
        result_.bestWave = std::max(result_.bestWave, wave);
        GameObject* label = driver_.find("txtRezultScore");
        TextLabel* text = label ? label->get<TextLabel>() : nullptr;
        if (!text || text->text != std::to_string(wave)) fault("the game-over screen does not show the result");
        // reportEvery is tested first, because 0 means no reports and would otherwise be a
        // division by zero.
        if (options_.reportEvery && game_ % options_.reportEvery == 0)
            log_ << "game " << game_ << " (" << kindName(kind) << ", " << level() << "): wave " << wave << "\n";
    }

    void interlude() {
        // Read before the press that brings the interlude, so what appears is judged by the
        // counter as it stood beforehand.
        bool due = prefs().getString(keys::AdsEach2, "1") == "2";
        driver_.wait(1.0);
        driver_.press("btPanel");
        expectStatus(states::onAdMobAds, "the interlude");
        driver_.wait(1.55);
        AdService& ads = engine().ads();
        bool covered = ads.coversScreen();
        bool ownAd = status() == states::onAds;
        // A due ad may come as an interstitial over the screen or as the game's own ad screen.
        // Either satisfies the check, and neither may appear when none is due.
        if (due != (covered || ownAd)) fault(due ? "a due ad did not come" : "an ad came that was not due");
        if (covered) closeInterstitial(ads);
        if (ownAd) closeOwnAdScreen();
    }

    // Needs an interstitial on the screen, which interlude() has just established through
    // coversScreen(). The layout is asked for at the engine's current size, so the taps also land
    // in a turned game.
    void closeInterstitial(AdService& ads) {
        ++result_.interstitials;
        auto overlay = ads.overlay(float(engine().width()), float(engine().height()));
        const ScreenRect& close = overlay.interstitial->closeButton;
        if (chance(0.3)) {
            const ScreenRect& creative = overlay.interstitial->creativeRect;
            driver_.tap(creative.x + creative.width / 2, creative.y + creative.height / 2);
            ++result_.adClicks;
        }
        // Taps the centre: a button at x 340 with width 40 is hit at 360. This follows whether or
        // not the creative was clicked.
        driver_.tap(close.x + close.width / 2, close.y + close.height / 2);
        if (ads.coversScreen()) fault("the interstitial did not close");
    }

    void closeOwnAdScreen() {
        ++result_.ownAdScreens;
        driver_.wait(5.1);
        driver_.press("btCloseAds");
        // Closing the ad can lead to the win screen, which has to be left through its own button,
        // or checkpoint() would not find the begin screen.
        if (status() == states::onYouWin) {
            driver_.wait(1.1);
            driver_.press("btPlayMore");
        }
    }

    // After a fault: a fresh start of the app on the same store.
    void recover() {
        // Cleared before the restart: with the paused flag still "true" the app would come back on
        // the pause screen instead of the begin screen.
        driver_.setPref(keys::paused, std::string(values::False));
        driver_.restart();
    }

    void checkpoint() {
        // The phone goes back to portrait before anything is measured, so a turned game is
        // compared under the same conditions as the first.
        if (turned_) {
            driver_.screen(390, 844);
            turned_ = false;
        }
        driver_.wait(2.2);  // the longest delayed re-enable of a screen change is 2 s
        ++result_.games;
        expectStatus(states::onBegin, "between games");
        for (const char* left : {"(Bubs)", "ZelFlyBase", "TargetToFloat"})
            if (int n = count(left)) fault(std::to_string(n) + " objects named *" + left + "* left between games");
        Figures f = measure();
        if (result_.games == 1) {
            result_.first = f;
        } else {
            // The counts must equal those after game 1 exactly, fewer being as much a fault as
            // more. Comparing with the first game and not the previous one keeps a slow drift from
            // slipping through.
            auto differs = [&](size_t now, size_t first, const char* what) {
                if (now != first)
                    fault(std::to_string(now) + " " + what + ", " + std::to_string(first) + " after game 1");
            };
            differs(f.objects, result_.first.objects, "scene objects");
            differs(f.pending, result_.first.pending, "routines waiting");
        }
        // The sample that checkHeap() later subtracts from the last one.
        if (result_.games == kWarmGames) warm_ = f;
        result_.last = f;
        checkRecords();
        if (options_.reportEvery && game_ % options_.reportEvery == 0)
            log_ << "  after game " << game_ << ": " << f.objects << " objects, " << f.pending << " routines waiting, "
                 << f.residentKb << " KB resident, " << f.heapKb << " KB heap\n";
    }

    Figures measure() {
        Figures f;
        f.game = game_;
        f.objects = engine().scene().all(true).size();
        f.pending = engine().scheduler().pendingCount();
        f.residentKb = residentKb();
        f.heapKb = heapKb();
        return f;
    }

    // Once every cache has filled, the heap in use stays where it was, give or take a little.
    void checkHeap() {
        // Takes at least 200 games, so that the warm sample from game 100 has as many games again
        // behind it; a run of 150 skips the check.
        if (result_.games < 2 * kWarmGames) return;
        long grown = result_.last.heapKb - warm_.heapKb;
        // Growth alone counts: 2048 KB more still passes, and so does a heap that shrank.
        if (grown > kHeapSlackKb)
            fault("the heap in use grew by " + std::to_string(grown) + " KB after game " + std::to_string(kWarmGames));
    }

    // Compares the stored counts and records of both levels with those worked out from the
    // results. results_ begins with no games, so the store has to begin without records too.
    void checkRecords() {
        for (const char* lvl : {values::Day, values::Night}) {
            const Records& want = results_[lvl];
            // A missing key reads as 0, which agrees with the zeroed Records that results_ creates
            // for a level not played yet.
            auto stored = [&](const std::string& suffix) { return prefs().getInt(keys::high(lvl, suffix), 0); };
            auto compare = [&](const std::string& suffix, int expected) {
                if (int got = stored(suffix); got != expected)
                    fault(keys::high(lvl, suffix) + " is " + std::to_string(got) + ", the results make it " +
                          std::to_string(expected));
            };
            for (int place = 1; place <= 5; ++place) {
                compare(keys::suffix::placeDoneCount(place), want.count[place]);
                compare(keys::suffix::place(place), want.record[place]);
            }
            compare(keys::suffix::Score, want.best);
        }
    }

    Options options_;
    std::ostream& log_;
    std::mt19937_64 rng_;
    GameDriver driver_;
    Result result_;
    // By level name; gameOver() adds to it and checkRecords() reads it.
    std::map<std::string, Records> results_;
    // The game being played, from 1. A member because fault() puts it in front of each message.
    int game_ = 0;
    bool turned_ = false;
    // Stays zeroed in a run of fewer than 100 games, where checkHeap() returns before using it.
    Figures warm_;
};

}  // namespace

// The Soak, with its driver, lasts for this one call; what remains is the Result, returned by
// value.
Result run(const Options& options, std::ostream& log) { return Soak(options, log).run(); }

void print(const Result& r, std::ostream& out) {
    out << r.games << " games: " << r.ranked << " ranked (best wave " << r.bestWave << "), " << r.abandoned
        << " abandoned from the pause screen, " << r.closedMidGame << " lost by closing the app mid-game; "
        << r.pauses << " pauses (" << r.restoredPauses << " closed and restored), " << r.nightGames
        << " on Night (" << r.cheatStarts << " by the hidden unlock), " << r.turnedGames << " in landscape; "
        << r.interstitials << " interstitials (" << r.adClicks << " clicked), " << r.ownAdScreens
        << " own ad screens\n";
    auto figures = [&](const Figures& f) {
        out << "after game " << f.game << ": " << f.objects << " scene objects, " << f.pending
            << " routines and delayed calls waiting, " << f.residentKb << " KB resident, " << f.heapKb
            << " KB heap in use\n";
    };
    // The first and last measurements stand one under the other for comparison. After a run of a
    // single game the two lines are the same.
    figures(r.first);
    figures(r.last);
    for (const std::string& f : r.faults) out << "FAULT " << f << "\n";
}

}  // namespace pd::soak
