/*
 * Times three costs apart from each other: an engine frame over many small behaviours, a
 * preference read served from memory, and a preference write that goes through to a SQLite file.
 * The first two use a memory backend, so no disk work enters their figures.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "sqlite/sqlite_prefs.h"

namespace pd {
namespace {

class Idler : public Behaviour {
public:
    void fixedUpdate() override { transform().setLocalPosition(transform().localPosition() + Vec3{0, 0.001f, 0}); }
    void update() override { ++updates; }
    void wait() { startRoutine(longWait()); }
    // Outlasts the measurement: at 0.02 s a frame, 1e9 s take 5e10 frames, so the routines stay
    // waiting throughout.
    Routine longWait() { co_await Wait{1e9}; }
    int updates = 0;

private:
    Transform& transform() { return gameObject().transform(); }
};

void FrameOf500ObjectsAnd200Routines(benchmark::State& state) {
    EngineConfig cfg;
    cfg.prefs = std::make_shared<MemoryPrefsBackend>();
    cfg.loadScene = false;
    Engine engine(cfg);
    std::vector<Idler*> idlers;
    for (int i = 0; i < 500; ++i) {
        auto& o = engine.scene().create("object " + std::to_string(i));
        idlers.push_back(&o.addComponent<Idler>());
    }
    engine.frame(0);
    for (int i = 0; i < 200; ++i) idlers[i]->wait();
    for (auto _ : state) engine.frame(0.02);
}
BENCHMARK(FrameOf500ObjectsAnd200Routines);

void PreferenceReadFromMemory(benchmark::State& state) {
    Prefs prefs(std::make_shared<MemoryPrefsBackend>());
    prefs.setInt("bubbles_are_present", 3);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt("bubbles_are_present", 0));
}
BENCHMARK(PreferenceReadFromMemory);

void PreferenceWriteToSqlite(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / ("popdome-bench-" + std::to_string(::getpid()) + ".sqlite");
    {
        // The inner block destroys the backend before the files are removed below.
        Prefs prefs(std::make_shared<SqlitePrefsBackend>(path.string()));
        int32_t i = 0;
        // A new number each pass, so no write repeats the value already stored.
        for (auto _ : state) prefs.setInt("count_bubble", ++i);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(PreferenceWriteToSqlite);

}  // namespace
}  // namespace pd
