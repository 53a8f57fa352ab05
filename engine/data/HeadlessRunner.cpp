/*
 * Drives a world frame by frame and writes what the watches read as lines of Json. Each round of
 * Run checks the limits, lets the input script apply its due events and give the frame length,
 * ticks the world, then prints what WatchSystem gathered. WatchSystem belongs to the world's
 * systems and samples after physics steps, while Run itself tells it about paused frames.
 */
#include "engine/data/HeadlessRunner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace engine {

namespace {
// How long a tick-limited run waits for ticks that have stopped.
constexpr double kStallSeconds = 60.0;

// Clock readings to the microsecond: the clock adds up float steps, and 0.099999994 for the fifth
// tick says nothing that 0.1 does not.
Json Seconds(double s) {
    return std::round(s * 1e6) / 1e6;
}

// Samples the watches after each physics step, once every system has stepped.
class WatchSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Observer;
    explicit WatchSystem(World& world) : world_(world) {}

    void Configure(const WatchList* watches, int every) {
        watches_ = watches;
        every_ = every;
    }
    void AfterPhysicsStep() override {
        // The count is the world's, not the run's: with every_ at 5, a run that starts at tick 7
        // writes its first line at 10. every_ must be at least 1 for the remainder, which Run sees
        // to.
        if (!watches_ || world_.GetTime().fixedStepCount % static_cast<uint64_t>(every_) != 0) return;
        Json line = Json::object();
        line["tick"] = world_.GetTime().fixedStepCount;
        line["t"] = Seconds(world_.GetTime().now);
        Add(line);
    }
    // A frame of a paused game runs no physics step, so it gets a line of its own.
    void AfterPausedFrame(double runTime) {
        if (!watches_ || watches_->Empty()) return;
        Json line = Json::object();
        line["tick"] = world_.GetTime().fixedStepCount;
        line["t"] = Seconds(world_.GetTime().now);
        line["runTime"] = Seconds(runTime);
        line["paused"] = true;
        Add(line);
    }
    // Lines gathered since the last call.
    std::string Take() { return std::exchange(pending_, {}); }

private:
    void Add(Json& line) {
        watches_->Sample(world_, line);
        pending_ += line.dump(-1, ' ', false, Json::error_handler_t::replace);
        pending_ += '\n';
    }

    World& world_;
    const WatchList* watches_ = nullptr;
    int every_ = 1;
    std::string pending_;
};
} // namespace

HeadlessRunner::Summary HeadlessRunner::Run(World& world, Options options, std::ostream& out) {
    world.SetMaxStepsPerFrame(World::kMaxStepsPerFrame);
    WatchSystem& watch = world.System<WatchSystem>();
    Physics2D* physics = options.measureBox2D ? &world.System<Physics2D>() : nullptr;
    // The run's share is a difference of two readings: 3.0 before and 4.2 after gives 1.2.
    const double box2dBefore = physics ? physics->Box2DSeconds() : 0.0;
    if (physics) physics->MeasureBox2D(true);
    watch.Configure(&options.watches, options.every < 1 ? 1 : options.every);
    const Time& time = world.GetTime();
    const uint64_t firstTick = time.fixedStepCount;
    const double start = time.runTime;
    double lastTickAt = start;
    uint64_t lastTicks = 0;
    Summary summary;
    using Clock = std::chrono::steady_clock;
    while (true) {
        const double ran = time.runTime - start;
        // Taken at the top of each round, so the last frame's ticks are already counted when a
        // limit ends the loop.
        summary.ticks = time.fixedStepCount - firstTick;
        // Run time is a sum of frame lengths and may fall just short: 9.9999999995 counts as 10.
        // When both limits are given, the first one reached ends the run.
        if (options.seconds && ran + 1e-9 >= *options.seconds) break;
        if (options.ticks) {
            // Checked between frames only, so the count may pass the limit: asked for 500, a frame
            // of two steps that starts at 499 ends the run at 501.
            if (summary.ticks >= *options.ticks) break;
            if (summary.ticks != lastTicks) {
                lastTicks = summary.ticks;
                lastTickAt = ran;
            } else if (options.input.Finished() && ran - lastTickAt >= kStallSeconds) {
                Log::Error("Sim", "no physics tick for a minute of run time (time scale 0?); stopping");
                break;
            }
        }
        const float frame = options.input.NextFrame(world, ran, options.fps);
        if (!options.input.Error().empty()) {
            // Leaves before the tick, so the frame with the failed event is not run.
            summary.inputError = options.input.Error();
            watch.Configure(nullptr, 1);
            return summary;
        }
        const uint64_t ticksBefore = time.fixedStepCount;
        const auto before = Clock::now();
        world.Tick(frame);
        summary.wallSeconds += std::chrono::duration<double>(Clock::now() - before).count();
        ++summary.frames;
        // Both conditions are needed: at normal time scale a short frame may also run no step, and
        // that is not a pause.
        if (time.fixedStepCount == ticksBefore && time.timeScale == 0.0f)
            watch.AfterPausedFrame(time.runTime - start);
        out << watch.Take();
    }
    // The watch system outlives this call and `options` does not, so its pointer into them is
    // cleared.
    watch.Configure(nullptr, 1);
    if (physics) {
        physics->MeasureBox2D(false);
        summary.box2dSeconds = physics->Box2DSeconds() - box2dBefore;
    }

    Json end = Json::object();
    end["end"] = true;
    end["ticks"] = summary.ticks;
    end["t"] = Seconds(time.now);
    end["scene"] = world.ActiveSceneName();
    end["frames"] = summary.frames;
    end["runTime"] = Seconds(time.runTime - start);
    // Sampled afresh, so the final values appear even when the last tick is not one that `every`
    // picks.
    options.watches.Sample(world, end);
    out << end.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return summary;
}

} // namespace engine
