/*
 * Plays whole games through a GameDriver and reports the wave each one reached. Every frame the
 * chosen player is asked once whether to tap, the panel is pressed if so, and the driver then
 * advances one frame. Both tapping players read the field into a view and let a FlightPlanner
 * decide; the human player works on an older view and lands its taps later. They count frames by
 * the calls made to them, so wantsTap() must be called exactly once per frame.
 */
#include "headless/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <ostream>
#include <stdexcept>

#include "state/keys.h"
#include "state/object_names.h"

namespace pd {

namespace {

// Slower than this the fly is given a push anyway, so that it keeps sweeping the arena.
constexpr float kKeepMovingSpeed = 10;
// Plans are made afresh this often, in frames.
constexpr int kFramesBetweenLooks = 3;

// Whether to push now, by the plan that reaches a bubble soonest.
bool pushNow(const FlightPlanner& planner, const FieldView& view, const FlightModel& model, int lead) {
    // When a plan is found, a push is due only if its first push falls on step `lead`, the step at
    // which a tap decided now would land. A later first push means waiting and planning again.
    // Without a plan, only the fly's speed decides.
    auto [plan, steps] = planner.best(view, model);
    if (steps > 0) return plan.firstPush == lead;
    return std::hypot(view.vx, view.vz) < kKeepMovingSpeed;
}

// Rounds rather than truncates, so that 0.26 s at a fixed step of 0.02 s is 13 steps even if the
// division comes out just below 13.
int stepsOf(double seconds, GameDriver& driver) { return int(std::lround(seconds / driver.engine().fixedDeltaTime())); }


const char* nameOf(Bot bot) {
    switch (bot) {
        case Bot::Autopilot: return "autopilot";
        case Bot::Human: return "human player";
        case Bot::NeverTap: return "never-tap player";
    }
    return "";
}

}  // namespace

// Both counters start at 1000, so the first call already looks. Returning true restarts the tap
// gap, so the caller has to make the tap.
bool Autopilot::wantsTap() {
    ++framesSinceTap_;
    if (++framesSinceLook_ < kFramesBetweenLooks) return false;
    framesSinceLook_ = 0;
    double gap = kMinStepsBetweenTaps * driver_.engine().fixedDeltaTime();
    // The gap is simulated time, not frames, and the 1e-9 keeps rounding from delaying a tap that
    // is exactly due.
    if (framesSinceTap_ * GameDriver::kFrame < gap - 1e-9 || !readField(driver_, view_, model_)) return false;
    if (view_.bubbles.empty() || !pushNow(planner_, view_, model_, 0)) return false;
    framesSinceTap_ = 0;
    return true;
}

HumanPlayer::HumanPlayer(GameDriver& driver, uint64_t seed)
    : driver_(driver),
      random_(seed),
      planner_(stepsOf(kMinTapGap, driver), stepsOf(kSightDelay + kAimAhead, driver)) {}

// Afterwards the front of seen_ is the newest view at least 0.2 s old, or simply the oldest one
// while none is that old yet.
void HumanPlayer::look() {
    FieldView now;
    if (readField(driver_, now, model_)) seen_.push_back(std::move(now));
    // Keep the newest view that is old enough to be seen, and every later one.
    double seeing = driver_.engine().time() - kSightDelay + 1e-9;
    while (seen_.size() > 1 && seen_[1].time <= seeing) seen_.pop_front();
}

bool HumanPlayer::wantsTap() {
    double now = driver_.engine().time();
    // Runs on every call, even while a tap is pending, so that the history has no holes when
    // planning resumes.
    look();
    // At most one tap is pending: until it lands, nothing new is planned.
    if (due_ < taps_.size()) {
        if (taps_[due_].tapsAt > now) return false;
        ++due_;
        return true;
    }
    if (++framesSinceLook_ < kFramesBetweenLooks) return false;
    framesSinceLook_ = 0;
    // Tests the earliest moment a new tap could land. After a tap at 10.00 s the next is decided
    // no sooner than 10.25 s and lands between 10.25 and 10.37 s, so the 0.25 s gap holds whatever
    // the error.
    bool rested = taps_.empty() || now + kAimAhead - kTimingError >= taps_.back().tapsAt + kMinTapGap;
    // Early in a game even the oldest view is too recent to have been seen.
    if (!rested || seen_.empty() || seen_.front().time > now - kSightDelay + 1e-9) return false;
    const FieldView& view = seen_.front();
    if (view.bubbles.empty() || !pushNow(planner_, view, model_, stepsOf(kSightDelay + kAimAhead, driver_))) return false;
    // Only records the decision; a later call returns true once tapsAt is reached.
    taps_.push_back({view.time, now, now + kAimAhead + random_.range(float(-kTimingError), float(kTimingError))});
    return false;
}

AutopilotGame playAutopilotGame(const AutopilotOptions& options, uint64_t seed) {
    DriverOptions d;
    d.seed = seed;
    d.assetsDir = options.assetsDir;
    d.tape = options.tape;
    if (options.level != values::Day) {
        d.initialStore[keys::myLevelName] = options.level;
        d.initialStore[keys::high(values::Day, keys::suffix::placeDoneCount(1))] = 1;
    }
    GameDriver driver(d);
    auto status = [&] { return driver.prefs().getString(keys::game_status, ""); };
    driver.wait(1);
    driver.press(objects::btStart);
    driver.wait(0.6);
    driver.press(objects::btPanel);
    if (status() != states::onRun) throw std::runtime_error("the game did not start (" + status() + ")");

    AutopilotGame g;
    g.seed = seed;
    Autopilot pilot(driver);
    HumanPlayer human(driver, seed);
    auto wantsTap = [&] {
        switch (options.bot) {
            case Bot::Autopilot: return pilot.wantsTap();
            case Bot::Human: return human.wantsTap();
            case Bot::NeverTap: return false;
        }
        return false;
    };
    // Time runs from here, and the press that started the game is not among the taps.
    double start = driver.engine().time();
    // The time limit ends a game that would otherwise go on; its wave so far then counts as the
    // result.
    while (status() == states::onRun && driver.engine().time() - start < options.maxGameSeconds) {
        if (wantsTap()) {
            driver.press(objects::btPanel);
            ++g.taps;
        }
        driver.frames(1);
    }
    g.wave = driver.prefs().getInt(keys::bubbles_are_present, 0);
    g.seconds = driver.engine().time() - start;
    return g;
}

double runAutopilot(const AutopilotOptions& options, std::ostream& out, bool json) {
    std::vector<int> waves;
    for (int i = 0; i < options.games; ++i) {
        // Each game has its own seed, so game 3 of a run from seed 10 can be repeated alone with
        // seed 12.
        AutopilotGame g = playAutopilotGame(options, options.seed + i);
        waves.push_back(g.wave);
        if (!json)
            out << "game " << (i + 1) << " seed " << g.seed << ": wave " << g.wave << " (" << g.taps << " taps, "
                << std::fixed << std::setprecision(1) << g.seconds << " s)\n";
    }
    // No games give an average of 0 instead of a division by zero.
    double average = waves.empty() ? 0 : std::accumulate(waves.begin(), waves.end(), 0.0) / double(waves.size());
    if (json) {
        out << "{\"games\":" << options.games << ",\"waves\":[";
        for (size_t i = 0; i < waves.size(); ++i) out << (i ? "," : "") << waves[i];
        out << "],\"mean\":" << std::fixed << std::setprecision(2) << average << "}\n";
        return average;
    }
    out << nameOf(options.bot) << ", level " << options.level << ", " << options.games << " games from seed "
        << options.seed << ": average wave " << std::fixed << std::setprecision(2) << average << "\n";
    return average;
}

}  // namespace pd
