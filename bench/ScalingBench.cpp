// What a tick costs as a level fills up: Level-0 with 10 to 2,000 enemy robots, 100 to 3,000 crystals or
// 1,000 to 5,000 static colliders (bench/support/ScaledScenes.h), played by the level's replay, one tick
// per frame. Each run reports its microseconds per tick, the part of them spent inside Box2D (its step
// and every query) and the ratio of the two; the summary after the table gives the cost of each extra
// thing over plain Level-0 (flat means a frame costs what changes, not what exists). Then unloading
// scenes of 1,000 to 5,000 objects (time per object: flat when unloading is linear) and Level-0's load
// to its first tick, headless.
//
//   bench-ScalingBench [--write-scenes DIR]   (the second form writes the scenes and exits, for zarbo-sim)

#include "app/core/GameSession.h"
#include "bench/support/ScaledScenes.h"

#include "engine/data/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kTick = 0.02f;
constexpr int kTicks = 600; // from the robot's arrival to the exit

const std::string& SceneDir() {
    static const std::string dir = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("zarbo-scaling-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

struct RemoveScenes {
    ~RemoveScenes() { std::filesystem::remove_all(SceneDir()); }
} removeScenes;

std::string ScenePath(bench::Extra extra, int count) {
    static std::map<std::pair<int, int>, std::string> written;
    if (count == 0) return "Level-0";
    auto& path = written[{static_cast<int>(extra), count}];
    if (path.empty()) path = bench::WriteScaledScene(extra, count, SceneDir());
    return path;
}

engine::InputScript Replay() {
    std::ifstream in(std::string(ZARBO_ASSETS_DIR) + "/../replays/Level-0.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = engine::InputScript::Parse(text.str(), error);
    return script ? std::move(*script) : engine::InputScript{};
}

std::unique_ptr<app::GameSession> Open(const std::string& scene, std::string& error) {
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    if (!session) return nullptr;
    engine::InputOf(session->World()).SetScreenSize(1280, 720);
    if (!session->LoadFirstScene(scene, error)) return nullptr;
    return session;
}

// Keeps what each run measured, for the summary.
struct Measured {
    double tickUs = 0;
    double box2dUs = 0;
};
std::map<std::string, std::map<int, Measured>>& Results() {
    static std::map<std::string, std::map<int, Measured>> results;
    return results;
}

void Ticks(benchmark::State& state, bench::Extra extra) {
    const int count = static_cast<int>(state.range(0));
    std::string error;
    const std::string scene = ScenePath(extra, count);
    double tickSeconds = 0;
    double box2dSeconds = 0;
    uint64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = Open(scene, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::World& world = session->World();
        engine::Physics2D& physics = world.System<engine::Physics2D>();
        engine::InputScript input = Replay();
        // The robot's arrival first: the level runs from the moment it is shown.
        while (world.GetTime().runTime < 2.0) {
            input.ApplyDue(world, world.GetTime().runTime);
            world.Tick(kTick);
        }
        physics.MeasureBox2D(true);
        const double box2dBefore = physics.Box2DSeconds();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int i = 0; i < kTicks; ++i) {
            input.ApplyDue(world, world.GetTime().runTime);
            world.Tick(kTick);
        }
        tickSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        box2dSeconds += physics.Box2DSeconds() - box2dBefore;
        ticks += kTicks;
        session.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(ticks);
    Measured& m = Results()[bench::NameOf(extra)][count];
    m = {tickSeconds * 1e6 / n, box2dSeconds * 1e6 / n};
    state.counters["us_per_tick"] = m.tickUs;
    state.counters["box2d_us"] = m.box2dUs;
    state.counters["x_box2d"] = m.box2dUs > 0 ? m.tickUs / m.box2dUs : 0;
}

void BM_Enemies(benchmark::State& state) {
    Ticks(state, bench::Extra::Enemies);
}
void BM_Pickups(benchmark::State& state) {
    Ticks(state, bench::Extra::Pickups);
}
void BM_Statics(benchmark::State& state) {
    Ticks(state, bench::Extra::Statics);
}
BENCHMARK(BM_Enemies)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pickups)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statics)->Arg(0)->Arg(1000)->Arg(3000)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Unloading a level of N extra static pieces (each an object with a collider and a mesh).
void BM_Unload(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string scene = ScenePath(bench::Extra::Statics, count);
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = Open(scene, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        session->World().Tick(kTick);
        state.ResumeTiming();
        session.reset();
    }
    state.counters["objects"] = count;
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(count) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Unload)->Arg(1000)->Arg(3000)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Level-0 from nothing to its first tick, headless: files read and parsed, objects built, one frame.
void BM_LoadToFirstTick(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        auto session = Open("Level-0", error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        session->World().Tick(kTick);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToFirstTick)->Iterations(20)->Unit(benchmark::kMillisecond);

void Summary() {
    std::printf("\nper tick (us) | inside Box2D (us) | x Box2D | cost of each extra over Level-0 (us)\n");
    for (const auto& [kind, runs] : Results()) {
        const auto base = runs.find(0);
        for (const auto& [count, m] : runs) {
            std::printf("%-8s %5d: %9.2f | %9.2f | %5.2fx", kind.c_str(), count, m.tickUs, m.box2dUs,
                        m.box2dUs > 0 ? m.tickUs / m.box2dUs : 0.0);
            if (count > 0 && base != runs.end())
                std::printf(" | %.4f (%.4f outside Box2D)", (m.tickUs - base->second.tickUs) / count,
                            ((m.tickUs - m.box2dUs) - (base->second.tickUs - base->second.box2dUs)) / count);
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-scenes") {
        for (int n : {10, 100, 500, 1000, 2000})
            std::puts(bench::WriteScaledScene(bench::Extra::Enemies, n, argv[2]).c_str());
        for (int n : {100, 300, 1000, 2000, 3000})
            std::puts(bench::WriteScaledScene(bench::Extra::Pickups, n, argv[2]).c_str());
        for (int n : {1000, 3000, 5000})
            std::puts(bench::WriteScaledScene(bench::Extra::Statics, n, argv[2]).c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
