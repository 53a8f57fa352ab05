#pragma once
// Runs a loaded world headless: fixed-length frames, scripted input, and a JSON line of watched values
// every N physics ticks, as zarbo-sim prints them and scenario tests read them:
//   {"tick":12,"t":0.24,"Zarbo.PlayerControl.directionFromOnScreen":0.4}
//   ...
//   {"end":true,"ticks":500,"t":10.0,"scene":"Level-0","frames":600,"runTime":10.0,
//    "Zarbo.PlayerControl.directionFromOnScreen":0}
// The closing line carries the watched values at the end of the run. While the game is paused (time
// scale 0) no physics step runs, so every such frame gets a line of its own:
//   {"tick":300,"t":6.0,"runTime":7.5,"paused":true,...}
// "t" is game time and "runTime" the sum of frame lengths, both to the microsecond; watched floats are
// in their shortest round-trip form. The same world, input and seed give
// the same text, byte for byte.
//
// A run lasts `seconds` of run time (the sum of frame lengths, which keeps counting while the game is
// paused) or until `ticks` physics ticks have run; it ends with the frame in which that happens. A
// tick-limited run whose ticks stop (time scale 0) with no input left to restart them gives up after
// a minute of run time, with a log line. Frames are at most World::kMaxFrameSeconds long, with at most
// World::kMaxStepsPerFrame physics steps, as in the desktop program, so that a recorded run replays the
// same; a longer frame asked for (a "frame" line) is cut to that.

#include "engine/data/InputScript.h"
#include "engine/data/WatchList.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {

class World;

class HeadlessRunner {
public:
    struct Options {
        float fps = 60.0f;
        std::optional<double> seconds;
        std::optional<uint64_t> ticks;
        int every = 1;
        WatchList watches;
        InputScript input;
        bool measureBox2D = false; // fills Summary::box2dSeconds
    };
    struct Summary {
        uint64_t frames = 0;
        uint64_t ticks = 0;
        double wallSeconds = 0.0;  // spent inside World::Tick
        double box2dSeconds = 0.0; // of that, inside Box2D: its steps and every query
        // Set when the input script stopped the run ("LINE: message: "text""): no closing line then.
        std::string inputError;
    };

    // Call after the first scene is loaded, so that the watch runs after every other system's step.
    static Summary Run(World& world, Options options, std::ostream& out);
};

} // namespace engine
