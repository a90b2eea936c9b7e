#include "openal/sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pd::audio {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(state_ >> 11) / double(1ull << 53) * 2 - 1;
    }

private:
    unsigned long long state_ = 0x9E3779B97F4A7C15ull;
};

// How a voice swells and dies away: up over `attack` seconds, then down by e every `tau`
// seconds; with `wings`, beaten at 38 Hz between 0.6 and 1 of that.
struct Envelope {
    double tau;
    double attack = 0.002;
    bool wings = false;
};

// A point going round a circle by the same angle each sample: sin(start + n * step) from
// two multiplications, for no call of std::sin.
class Turn {
public:
    Turn(double start, double step) : c_(std::cos(start)), s_(std::sin(start)), dc_(std::cos(step)), ds_(std::sin(step)) {}
    double next() {
        double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
        return s_;
    }

private:
    double c_, s_, dc_, ds_;
};

// An envelope sample after sample, the fall kept as a running product.
class Shape {
public:
    explicit Shape(const Envelope& e)
        : e_(e), step_(std::exp(-1.0 / (kRate * e.tau))), wings_(-kTau * 38 / kRate, kTau * 38 / kRate) {}
    double next(double t) {
        double v = std::min(1.0, t / e_.attack) * fall_;
        fall_ *= step_;
        return e_.wings ? v * (0.6 + 0.4 * wings_.next()) : v;
    }

private:
    Envelope e_;
    double step_, fall_ = 1;
    Turn wings_;
};

// A mono sound being built: recipes add voices into it.
struct Sound {
    std::vector<double> s;
    explicit Sound(double seconds) : s(size_t(seconds * kRate), 0.0) {}
    // A sine whose frequency glides from f0 to f1 over `glide` seconds, shaped by `env`.
    void tone(double start, double length, double f0, double f1, double glide, double gain, const Envelope& env) {
        Shape shape(env);
        size_t n = size_t(length * kRate), i = 0;
        double phase = 0;
        for (; i < n && double(i) / kRate < glide; ++i) {
            double t = double(i) / kRate;
            phase += kTau * (f0 + (f1 - f0) * t / glide) / kRate;
            add(start + t, gain * shape.next(t) * std::sin(phase));
        }
        // Past the glide the phase turns by one step a sample.
        Turn wave(phase, kTau * f1 / kRate);
        for (; i < n; ++i) {
            double t = double(i) / kRate;
            add(start + t, gain * shape.next(t) * wave.next());
        }
    }
    // Noise through a one-pole low-pass (cutoff as a 0..1 smoothing factor).
    void noise(double start, double length, double smoothing, double gain, const Envelope& env) {
        Noise n;
        Shape shape(env);
        double y = 0;
        for (size_t i = 0; i < size_t(length * kRate); ++i) {
            double t = double(i) / kRate;
            y += smoothing * (n.next() - y);
            add(start + t, gain * shape.next(t) * y);
        }
    }
    void add(double t, double v) {
        size_t i = size_t(t * kRate);
        if (i < s.size()) s[i] += v;
    }
    Pcm pcm() const;
};

Pcm Sound::pcm() const {
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    Pcm p;
    p.sampleRate = kRate;
    size_t fade = kRate / 200;
    for (size_t i = 0; i < s.size(); ++i) {
        double edge = i + fade > s.size() ? double(s.size() - i) / fade : 1.0;
        p.samples.push_back(int16_t(std::lround(s[i] / peak * 0.8 * edge * 32767)));
    }
    return p;
}

// A button: a bright short tick.
Sound click() {
    Sound s(0.07);
    s.tone(0, 0.07, 2400, 2400, 0, 1.0, Envelope{0.008});
    s.tone(0, 0.07, 900, 700, 0.04, 0.5, Envelope{0.02});
    s.noise(0, 0.02, 0.6, 0.3, Envelope{0.003, 0.0005});
    return s;
}

// A bubble bursting: a snap, then a quick upward "plip".
Sound pop() {
    Sound s(0.14);
    s.noise(0, 0.02, 0.8, 0.6, Envelope{0.004, 0.0003});
    s.tone(0.004, 0.13, 350, 1500, 0.05, 1.0, Envelope{0.03});
    return s;
}

// The source that greets a new wave also closes a game: a soft two-note chime on one level, a
// fifth sounding together, neither rising (a win) nor falling (a loss).
Sound wave() {
    Sound s(0.6);
    for (double f : {587.3, 880.0}) {
        s.tone(0, 0.6, f, f, 0, 1.0, Envelope{0.16, 0.006});
        s.tone(0, 0.3, f * 2, f * 2, 0, 0.15, Envelope{0.06, 0.004});
    }
    return s;
}

// The fly's push: a wing buzz over a puff of air.
Sound thrust() {
    Sound s(0.42);
    const Envelope swell{0.14, 0.04};
    s.noise(0, 0.42, 0.08, 1.0, swell);
    for (int h = 1; h <= 4; ++h)
        s.tone(0, 0.42, 150.0 * h, 120.0 * h, 0.4, 0.35 / h,
               Envelope{swell.tau, swell.attack, true});
    return s;
}

// The end of a game: three falling notes.
Sound gameover() {
    Sound s(1.1);
    const double notes[] = {392.0, 329.6, 261.6};
    for (int i = 0; i < 3; ++i) {
        double len = i == 2 ? 0.5 : 0.3;
        s.tone(0.3 * i, len, notes[i], notes[i], 0, 1.0, Envelope{0.22, 0.01});
        s.tone(0.3 * i, len, notes[i] * 2, notes[i] * 2, 0, 0.25, Envelope{0.12, 0.01});
    }
    return s;
}

// The title: a bright rising bell arpeggio.
Sound title() {
    Sound s(1.3);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    for (int i = 0; i < 4; ++i) {
        s.tone(0.14 * i, 0.8, notes[i], notes[i], 0, 1.0, Envelope{0.25, 0.004});
        s.tone(0.14 * i, 0.5, notes[i] * 2.76, notes[i] * 2.76, 0, 0.2, Envelope{0.08, 0.002});
    }
    return s;
}

}  // namespace

std::map<std::string, Pcm> gameSounds() {
    const std::pair<const char*, Sound (*)()> recipes[] = {
        {"click", click}, {"pop", pop}, {"wave", wave}, {"thrust", thrust}, {"gameover", gameover}, {"title", title}};
    std::map<std::string, Pcm> clips;
    for (auto& [name, make] : recipes) clips[name] = make().pcm();
    return clips;
}

}  // namespace pd::audio
