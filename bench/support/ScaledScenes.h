#pragma once
// Level-0 with many more of one kind of thing, written as scene files for the scaling and render
// benchmarks and for comparing runs of zarbo-sim before and after an engine change. Every extra keeps off
// the robot's path, so the level's replay still rolls the robot to the exit:
//   enemies   enemy robots pacing a long floor far below the level (off screen), children of the host
//   pickups   crystals in a band between the robot's path and the roof, children of the replenisher
//   statics   static boxes, each a polygon collider with its mesh, in a band above the roof
// The first 300 crystals fill the part of the band that the opening view shows.

#include <string>

namespace bench {

enum class Extra { Enemies, Pickups, Statics };

const char* NameOf(Extra extra);

// Writes Level-0 with `count` extras to DIR/Level-0-KIND-COUNT.json and returns its path; empty, with a
// line on stderr, when Level-0 cannot be read.
std::string WriteScaledScene(Extra extra, int count, const std::string& dir);

} // namespace bench
